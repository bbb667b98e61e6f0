#pragma once

#include <QTimeEdit>

class QKeyEvent;

// The end of a working-time entry: a time of day, or 24:00 for work until midnight (typed with the
// hours 24), so that the day's last entry counts its last minute. Times are HHMM (2400 midnight).
class AznEndzeitEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit AznEndzeitEdit(QWidget* parent = nullptr);

    int Zeit() const;
    void SetZeit(int hhmm);

Q_SIGNALS:
    // The end changed, also from 00:00 to 24:00, where time() stays as it was.
    void ZeitGeaendert();

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    void melden();
    // Shows the time again after the midnight state changed alone.
    void neuZeigen();

    // Set while the text is read (a const step of the spin box), so it is mutable.
    mutable bool m_mitternacht = false;
    bool m_gemeldet = false;
};

// Digits typed after a click into a part of the time replace that part, as after Tab: Qt's box
// would insert them beside the part's digits and drop them.
void TypeOverClickedPart(QTimeEdit* box);
