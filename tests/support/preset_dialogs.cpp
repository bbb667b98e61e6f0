/*
 * Takes the place of the program's dialog service while it lives and answers boxes from queues the
 * test fills beforehand, in the order the boxes will come. For messages and questions it arms a
 * click and then opens the real box through WidgetDialogs, which blocks until that click closes
 * it. Input, file and folder requests show nothing and return the next queued entry at once.
 * Requests are recorded in m_shown, which texts() and wasShown() read afterwards.
 */
#include "support/preset_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"

namespace {
// The program shows no box while a transaction is open in the thread: a box lets events run, and
// what they start (a card's check-in at the desk) would join the transaction.
void ExpectNoOpenTransaction(const QString& box)
{
    // The failure is not fatal: the box is still shown and answered, so the test runs on to its
    // end.
    if (DbConnection::transactionOpenInThread())
        ADD_FAILURE() << "a box while a transaction is open: " << box.toStdString();
}

QString withoutMnemonic(QString text)
{
    // Button texts mark their shortcut key with '&'; without it "&Ja" and "Ja" compare as equal.
    return text.remove(QLatin1Char('&'));
}

QAbstractButton* buttonNamed(QWidget& box, const QString& label)
{
    for (QAbstractButton* b : box.findChildren<QAbstractButton*>()) {
        // isVisibleTo leaves out buttons that the box has hidden, so a hidden one with the same
        // text is not taken.
        if (b->isVisibleTo(&box) && withoutMnemonic(b->text()) == withoutMnemonic(label))
            return b;
    }
    return nullptr;
}

// Once the box is on screen, clicks its button `label` as the user does (an empty label: closes the
// box as the user's Escape does). A box without that button, or with it disabled, fails the test.
void ClickWhenShown(std::function<QDialog*()> box, QString label, QString text, PresetDialogs::BoxWork work = {})
{
    // The timer fires in the event loop that the modal box runs, so this must be called before the
    // box opens; the call that opens it does not return until it is closed.
    QTimer::singleShot(
        0, qApp, [box = std::move(box), label = std::move(label), text = std::move(text), work = std::move(work)] {
            QDialog* shown = box();
            // The box may not be up yet when the timer fires; the same click is then armed again
            // for a later turn of the event loop.
            if (!shown || !shown->isVisible()) {
                ClickWhenShown(box, label, text, work);
                return;
            }
            // Runs while the box is open and before the button is looked up, so it may fill in
            // fields that enable the button. It must leave the box alive, as the box is used again
            // below.
            if (work)
                work(*shown);
            if (label.isEmpty()) {
                shown->reject();
                return;
            }
            QAbstractButton* button = buttonNamed(*shown, label);
            if (button && button->isEnabled()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
            ADD_FAILURE() << "the box shows no button \"" << withoutMnemonic(label).toStdString()
                          << "\" to press: " << text.toStdString();
            // Closing the box ends its modal loop; otherwise the test would hang after the
            // failure.
            shown->reject();
        });
}

// A window manager gives the activation back to the window a box came from once the box closes;
// the offscreen platform has none, and the focus would stay nowhere.
class ActivationGivenBack {
public:
    ~ActivationGivenBack()
    {
        // Steps in only when no visible window is active, so a window that the program activated
        // itself keeps the focus.
        const QWidget* now = QApplication::activeWindow();
        if (m_before && m_before->isVisible() && (!now || !now->isVisible()))
            QApplication::setActiveWindow(m_before);
    }

private:
    // Taken when the guard is made, before the box opens; the QPointer becomes null if that window
    // is deleted meanwhile.
    QPointer<QWidget> m_before = QApplication::activeWindow();
};

QString labelOf(DlgButton button, const DlgButtonLabels& labels)
{
    // A label given for this box goes before the button's standard text, so the click looks for
    // what the box really shows.
    return labels.value(button, DlgButtonText(button));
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

PresetDialogs& PresetDialogs::answer(DlgButton button, BoxWork work)
{
    m_buttons.push_back({button, std::move(work)});
    return *this;
}

PresetDialogs& PresetDialogs::answerInput(std::optional<QString> text)
{
    // The prompt is ignored here; an empty optional is handed to the program as the answer, just
    // as it was queued.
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

// Looks for part of the text, with case. File and folder requests are recorded with an empty text,
// so their captions are not searched.
bool PresetDialogs::wasShown(const QString& textPart) const
{
    for (const Shown& s : m_shown) {
        if (s.text.contains(textPart))
            return true;
    }
    return false;
}

std::optional<PresetDialogs::Answer> PresetDialogs::nextAnswer(const QString& text, DlgButtons buttons)
{
    // A box with only Ok, or with no buttons named, is a notice: it is answered with Ok and uses
    // up no queued answer. Yes and No together make a question and take one.
    const bool question = buttons != DlgButtons(DlgButton::Ok) && buttons != DlgButtons();
    if (!question)
        return Answer{DlgButton::Ok, {}};
    if (m_buttons.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        // Without an answer the callers pass an empty label, which makes ClickWhenShown reject the
        // box, so the test can go on.
        return std::nullopt;
    }
    Answer a = m_buttons.front();
    m_buttons.pop_front();
    return a;
}

DlgButton PresetDialogs::message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                                 const DlgButtonLabels& labels, DlgButton defaultButton)
{
    ExpectNoOpenTransaction(text);
    m_shown.push_back({type, caption, text, buttons, labels, QString(), defaultButton});
    const std::optional<Answer> answer = nextAnswer(text, buttons);
    // The message box is created inside WidgetDialogs, so it can only be found as the active modal
    // widget; question() is handed its box and needs no search.
    ClickWhenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                   answer ? labelOf(answer->button, labels) : QString(), text, answer ? answer->work : BoxWork());
    // Made before the box opens and destroyed after it has closed, which is when the activation
    // must be given back.
    const ActivationGivenBack givenBack;
    return WidgetDialogs().message(type, caption, text, buttons, labels, defaultButton);
}

DlgButton PresetDialogs::question(QDialog& box, const QString& text, DlgButtons buttons, const DlgButtonLabels& labels)
{
    ExpectNoOpenTransaction(text);
    m_shown.push_back({DlgType::Confirmation, box.windowTitle(), text, buttons, labels, QString(), {}});
    const std::optional<Answer> answer = nextAnswer(text, buttons);
    ClickWhenShown([&box] { return &box; }, answer ? labelOf(answer->button, labels) : QString(), text,
                   answer ? answer->work : BoxWork());
    const ActivationGivenBack givenBack;
    return WidgetDialogs().question(box, text, buttons, labels);
}

std::optional<QString> PresetDialogs::inputText(const QString& caption, const QString& prompt, const QString&)
{
    ExpectNoOpenTransaction(prompt);
    m_shown.push_back({DlgType::Plain, caption, prompt, DlgButton::Ok | DlgButton::Cancel, {}, QString(), {}});
    if (m_inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    // Taken off the queue before it is called, so that an answer that itself leads to another
    // input box leaves the next entry for it.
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
    const QString shown = ShownNameFilter(filter, selectedFilter ? *selectedFilter : QString());
    QString chosen = shown;
    // Read before fileName() runs, because that takes the entry off the queue. A filter queued
    // with the path goes before the one the dialog would show.
    if (!m_files.empty() && !m_files.front().filter.isEmpty())
        chosen = m_files.front().filter;
    // A typed name without an ending takes the chosen filter's, as the program's own dialog gives it.
    return WithNameFilterSuffix(fileName(caption, folder, filter, selectedFilter), chosen);
}

QString PresetDialogs::fileName(const QString& caption, const QString&, const QString&, QString* selectedFilter)
{
    ExpectNoOpenTransaction(caption);
    // Records the filter as the caller preset it, before the queued one overwrites it below.
    m_shown.push_back(
        {DlgType::Plain, caption, QString(), DlgButton::Ok, {}, selectedFilter ? *selectedFilter : QString()});
    // An empty queue gives an empty path and, unlike an unexpected question or input box, no test
    // failure.
    if (m_files.empty())
        return {};
    const File f = m_files.front();
    m_files.pop_front();
    // An entry without a filter leaves the caller's selection as it was.
    if (selectedFilter && !f.filter.isEmpty())
        *selectedFilter = f.filter;
    return f.path;
}

QString PresetDialogs::folderName(const QString& caption, const QString& folder)
{
    // Folders come from the same queue as files, so answerFile() must be called in the order in
    // which both kinds are asked for.
    return openFileName(caption, folder, {});
}
