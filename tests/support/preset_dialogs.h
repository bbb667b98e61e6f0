#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "data/core/dialogs.h"

// Answers message and input boxes from a queue and records what was shown. A message box or a
// question's own box is shown as the program shows it, and the answer clicks its button there.
// Installed for its lifetime.
class PresetDialogs : public DialogService {
public:
    struct Shown {
        DlgType type;
        QString caption;
        QString text;
        DlgButtons buttons;
        DlgButtonLabels labels;
        QString filter; // a save dialog: the filter it preselected
        DlgButton defaultButton = DlgButton::None;
    };

    PresetDialogs();
    ~PresetDialogs() override;

    // The next box with more than one button answers this; `work` first works the box as shown
    // (chooses an option of a question's own box).
    using BoxWork = std::function<void(QDialog& box)>;
    PresetDialogs& answer(DlgButton button, BoxWork work = {});
    // The next input box answers this text (nullopt: cancelled).
    PresetDialogs& answerInput(std::optional<QString> text);
    // Answers the next input box with the text its prompt computes from the prompt shown.
    PresetDialogs& answerInputWith(std::function<std::optional<QString>(const QString& prompt)> answer);
    // The next file dialog answers this path; a save dialog also reports `filter` as the one
    // chosen (empty: the preselected one stays) and, as the program's dialog, gives a path without
    // an ending the chosen filter's.
    PresetDialogs& answerFile(const QString& path, const QString& filter = {});

    const std::vector<Shown>& shown() const { return m_shown; }
    std::vector<QString> texts() const;
    bool wasShown(const QString& textPart) const;
    void clear() { m_shown.clear(); }
    bool allAnswersUsed() const { return m_buttons.empty() && m_inputs.empty() && m_files.empty(); }

    DlgButton message(DlgType type, const QString& caption, const QString& text, DlgButtons buttons,
                      const DlgButtonLabels& labels = {}, DlgButton defaultButton = DlgButton::None) override;
    DlgButton question(QDialog& box, const QString& text, DlgButtons buttons, const DlgButtonLabels& labels) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter,
                         QString* selectedFilter = nullptr) override;
    QString folderName(const QString& caption, const QString& folder) override;

protected:
    // Answers the box about to be shown before every queued answer.
    void answerFirst(DlgButton button, BoxWork work = {}) { m_buttons.push_front({button, std::move(work)}); }

private:
    // The button the next box is answered with; nullopt: an unexpected question, closed unanswered.
    struct Answer {
        DlgButton button;
        BoxWork work;
    };
    std::optional<Answer> nextAnswer(const QString& text, DlgButtons buttons);
    QString fileName(const QString& caption, const QString& folder, const QString& filter, QString* selectedFilter);

    std::vector<Shown> m_shown;
    std::deque<Answer> m_buttons;
    std::deque<std::function<std::optional<QString>(const QString&)>> m_inputs;
    struct File {
        QString path;
        QString filter;
    };
    std::deque<File> m_files;
};
