/*
 * Provides a time box whose value runs from 00:00 to 24:00, although QTime has no 24:00. Midnight
 * is kept as the time 00:00 plus m_mitternacht: reading the text sets or clears the flag, writing
 * the text and Zeit() use it. m_gemeldet holds the flag as last reported, so that a change of the
 * flag alone still raises ZeitGeaendert. Code that changes the flag must do so before the text is
 * written again.
 */
#include "staff/timesheet/azn_end_time_edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "staff/timesheet/timesheet_rules.h"

namespace {
const QString kMitternacht = QStringLiteral("24:00");
constexpr int kMitternachtZeit = 2400;

// The filter sits on the box's inner line edit, which gets the mouse events, and is a child of the
// box, so it is deleted with it.
class ClickedTimePart : public QObject {
public:
    explicit ClickedTimePart(QTimeEdit* box) : QObject(box), m_box(box)
    {
        if (QLineEdit* text = box->findChild<QLineEdit*>())
            text->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The click placed the cursor in a part; a drag chose text of its own.
        if (event->type() == QEvent::MouseButtonRelease && !static_cast<QLineEdit*>(watched)->hasSelectedText())
            m_box->setSelectedSection(m_box->currentSection());
        // False lets the line edit handle the release as well.
        return false;
    }

private:
    QTimeEdit* m_box;
};
} // namespace

AznEndzeitEdit::AznEndzeitEdit(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm"));
    connect(this, &QTimeEdit::timeChanged, this, [this] { melden(); });
    // 00:00 and 24:00 are the same time of day: only the text tells them apart.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (m_mitternacht != m_gemeldet)
            melden();
    });
}

int AznEndzeitEdit::Zeit() const
{
    return m_mitternacht ? kMitternachtZeit : UhrzeitAlsZeit(time());
}

void AznEndzeitEdit::SetZeit(int hhmm)
{
    const bool mitternacht = hhmm >= kMitternachtZeit;
    const QTime zeit = mitternacht ? QTime(0, 0) : ZeitAlsUhrzeit(hhmm);
    // Going from 0 to 2400 leaves the time at 00:00 and Qt signals no change, so the text and the
    // report are then done by hand.
    const bool gleich = zeit == time();
    m_mitternacht = mitternacht;
    setTime(zeit);
    if (gleich) {
        neuZeigen();
        if (m_mitternacht != m_gemeldet)
            melden();
    }
}

QValidator::State AznEndzeitEdit::validate(QString& text, int& pos) const
{
    if (text == kMitternacht)
        return QValidator::Acceptable;
    return QTimeEdit::validate(text, pos);
}

QDateTime AznEndzeitEdit::dateTimeFromText(const QString& text) const
{
    m_mitternacht = text == kMitternacht;
    if (m_mitternacht)
        return QDateTime(date(), QTime(0, 0));
    return QTimeEdit::dateTimeFromText(text);
}

QString AznEndzeitEdit::textFromDateTime(const QDateTime& dateTime) const
{
    // The flag alone is not enough: it may still be set when the time has moved on to, say, 08:00.
    if (m_mitternacht && dateTime.time() == QTime(0, 0))
        return kMitternacht;
    return QTimeEdit::textFromDateTime(dateTime);
}

void AznEndzeitEdit::keyPressEvent(QKeyEvent* event)
{
    // Hours typed over 24:00 start from 00:00: the sections of a time of day know no 24.
    if (m_mitternacht && currentSection() == HourSection && !event->text().isEmpty() &&
        event->text().front().isDigit()) {
        m_mitternacht = false;
        neuZeigen();
        setSelectedSection(HourSection);
    }
    QTimeEdit::keyPressEvent(event);
}

void AznEndzeitEdit::stepBy(int steps)
{
    if (!m_mitternacht) {
        QTimeEdit::stepBy(steps);
        return;
    }
    if (steps >= 0)
        return;
    // addSecs wraps round the day: one minute down from 24:00 gives 23:59, one hour down gives
    // 23:00.
    const int sekunden = currentSection() == MinuteSection ? 60 : 3600;
    m_mitternacht = false;
    setTime(QTime(0, 0).addSecs(steps * sekunden));
}

QAbstractSpinBox::StepEnabled AznEndzeitEdit::stepEnabled() const
{
    return m_mitternacht ? StepDownEnabled : QTimeEdit::stepEnabled();
}

void AznEndzeitEdit::melden()
{
    // Noted before the signal, so that a text change made by a slot does not report the same state
    // twice.
    m_gemeldet = m_mitternacht;
    Q_EMIT ZeitGeaendert();
}

void AznEndzeitEdit::neuZeigen()
{
    // Setting the format again writes the text anew from the value.
    setDisplayFormat(displayFormat());
}

void TypeOverClickedPart(QTimeEdit* box)
{
    new ClickedTimePart(box);
}
