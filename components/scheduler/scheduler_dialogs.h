#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

// The question hosts ask before they change (kind 0) or delete (kind 1) one occurrence of an
// appointment series. Answers: 6 only this appointment, 7 the series (change it or end it),
// 2 cancel (also when the box is closed).
inline constexpr int SerienAnswerThis = 6;
inline constexpr int SerienAnswerSeries = 7;
inline constexpr int SerienAnswerCancel = 2;

int SerienTerminDialog(int kind);

// The box of that question: at least 400 px wide, three buttons of 100 px in a row that
// starts at half the width minus 150, 8 px apart, so the long captions fit. Ends with
// done(int(DlgButton)); Esc and closing the window reject it.
class SerienTerminBox : public QDialog {
    Q_OBJECT
public:
    explicit SerienTerminBox(int kind, QWidget* parent = nullptr);

    QString text() const;
    // "Diesen Termin", "Serie ändern" or "Serie beenden", "Abbrechen".
    QPushButton* button(int index) const { return m_buttons.at(static_cast<size_t>(index)); }

private:
    QLabel* m_text = nullptr;
    std::array<QPushButton*, 3> m_buttons{};
};
