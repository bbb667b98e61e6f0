#include "support/preset_dialogs.h"

#include <gtest/gtest.h>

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

PresetDialogs& PresetDialogs::answerFile(const QString& path)
{
    m_files.push_back(path);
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
                                 const DlgButtonLabels& labels)
{
    m_shown.push_back({type, caption, text, buttons, labels});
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

std::optional<QString> PresetDialogs::inputText(const QString& caption, const QString& prompt, const QString&)
{
    m_shown.push_back({DlgType::Plain, caption, prompt, DlgButton::Ok | DlgButton::Cancel, {}});
    if (m_inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    auto answer = m_inputs.front();
    m_inputs.pop_front();
    return answer(prompt);
}

QString PresetDialogs::openFileName(const QString& caption, const QString&, const QString&)
{
    m_shown.push_back({DlgType::Plain, caption, QString(), DlgButton::Ok, {}});
    if (m_files.empty())
        return {};
    const QString f = m_files.front();
    m_files.pop_front();
    return f;
}

QString PresetDialogs::saveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return openFileName(caption, folder, filter);
}

QString PresetDialogs::folderName(const QString& caption, const QString& folder)
{
    return openFileName(caption, folder, {});
}
