#include "support/preset_dialogs.h"

#include <QDialog>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"

namespace {
// The program shows no box while a transaction is open in the thread: a box lets events run, and
// what they start (a card's check-in at the desk) would join the transaction.
void ExpectNoOpenTransaction(const QString& box)
{
    if (DbConnection::transactionOpenInThread())
        ADD_FAILURE() << "a box while a transaction is open: " << box.toStdString();
}
} // namespace

PresetDialogs::PresetDialogs()
{
    SetDialogService(this);
}

PresetDialogs::~PresetDialogs()
{
    SetDialogService(nullptr);
}

PresetDialogs& PresetDialogs::answer(DlgButton button)
{
    m_buttons.push_back(button);
    return *this;
}

PresetDialogs& PresetDialogs::answerInput(std::optional<QString> text)
{
    m_inputs.push_back([text](const QString&) { return text; });
    return *this;
}

PresetDialogs& PresetDialogs::answerInputWith(std::function<std::optional<QString>(const QString&)> answer)
{
    m_inputs.push_back(std::move(answer));
    return *this;
}

PresetDialogs& PresetDialogs::answerFile(const QString& path, const QString& filter)
{
    m_files.push_back({path, filter});
    return *this;
}

std::vector<QString> PresetDialogs::texts() const
{
    std::vector<QString> result;
    for (const Shown& s : m_shown)
        result.push_back(s.text);
    return result;
}

bool PresetDialogs::wasShown(const QString& textPart) const
{
    for (const Shown& s : m_shown) {
        if (s.text.contains(textPart))
            return true;
    }
    return false;
}

DlgButton PresetDialogs::message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                                 const DlgButtonLabels& labels, DlgButton defaultButton)
{
    ExpectNoOpenTransaction(text);
    m_shown.push_back({type, caption, text, buttons, labels, QString(), defaultButton});
    const bool question = buttons != DlgButtons(DlgButton::Ok) && buttons != DlgButtons();
    if (!question)
        return DlgButton::Ok;
    if (m_buttons.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return buttons.testFlag(DlgButton::Cancel) ? DlgButton::Cancel : DlgButton::No;
    }
    const DlgButton b = m_buttons.front();
    m_buttons.pop_front();
    return b;
}

DlgButton PresetDialogs::question(QDialog& box, const QString& text, DlgButtons buttons, const DlgButtonLabels& labels)
{
    return message(DlgType::Confirmation, box.windowTitle(), text, buttons, labels);
}

std::optional<QString> PresetDialogs::inputText(const QString& caption, const QString& prompt, const QString&)
{
    ExpectNoOpenTransaction(prompt);
    m_shown.push_back({DlgType::Plain, caption, prompt, DlgButton::Ok | DlgButton::Cancel, {}, QString(), {}});
    if (m_inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    auto answer = m_inputs.front();
    m_inputs.pop_front();
    return answer(prompt);
}

QString PresetDialogs::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return fileName(caption, folder, filter, nullptr);
}

QString PresetDialogs::saveFileName(const QString& caption, const QString& folder, const QString& filter,
                                    QString* selectedFilter)
{
    return fileName(caption, folder, filter, selectedFilter);
}

QString PresetDialogs::fileName(const QString& caption, const QString&, const QString&, QString* selectedFilter)
{
    ExpectNoOpenTransaction(caption);
    m_shown.push_back(
        {DlgType::Plain, caption, QString(), DlgButton::Ok, {}, selectedFilter ? *selectedFilter : QString()});
    if (m_files.empty())
        return {};
    const File f = m_files.front();
    m_files.pop_front();
    if (selectedFilter && !f.filter.isEmpty())
        *selectedFilter = f.filter;
    return f.path;
}

QString PresetDialogs::folderName(const QString& caption, const QString& folder)
{
    return openFileName(caption, folder, {});
}
