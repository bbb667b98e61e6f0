/*
 * Turns the text of a date box into a day, an optional time and a verdict: empty, complete,
 * unfinished or impossible. Two patterns, one with separators and one for bare digits, deliver
 * day, month and year in the same captures, so the checks after them are shared. The verdict is
 * used in two ways, by an event filter when the box loses the focus and by a direct call that
 * takes the date. Both word their complaint from that reading and send the user back into the box.
 */
#include "data/core/typed_dates.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

#include "data/core/dialogs.h"

namespace {
// Day, month and year with separators, or the digits alone.
const QRegularExpression& separatedDate()
{
    // The year group takes any number of digits, even none, because ReadTypedDate judges its
    // length.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})[.,/\\- ](\\d{1,2})[.,/\\- ](\\d*)(?:\\s+(\\S.*))?$"));
    return pattern;
}

const QRegularExpression& digitsOnly()
{
    // Day and month need two digits here, since 1122026 could mean 1.12. or 11.2.; it is split
    // into 11, 22 and 026 and ends as an unfinished year.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})(\\d{2})(\\d*)$"));
    return pattern;
}

// A date's start that the user has not finished: "01.12", "01.", "0112".
const QRegularExpression& startOfDate()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,2}([.,/\\- ]\\d{0,2}[.,/\\- ]?)?$|^\\d{1,7}$"));
    return pattern;
}
} // namespace

TypedDate ReadTypedDate(const QString& text, TwoDigitYears years)
{
    TypedDate read;
    const QString t = text.trimmed();
    // A masked box without digits shows its separators alone.
    if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit() || c.isLetter(); }))
        return read;
    QRegularExpressionMatch match = separatedDate().match(t);
    if (!match.hasMatch())
        match = digitsOnly().match(t);
    if (!match.hasMatch()) {
        read.kind = startOfDate().match(t).hasMatch() ? TypedDate::Kind::Incomplete : TypedDate::Kind::Impossible;
        return read;
    }
    const QString yearText = match.captured(3);
    const bool twoDigits = yearText.size() == 2 && years == TwoDigitYears::Allowed;
    // For 01.12.26 the year is Incomplete when two digits are refused and goes on as 2026 when
    // they are allowed; 01.12.20261 is Impossible, as typing more cannot complete it.
    if (yearText.size() != 4 && !twoDigits) {
        read.kind = yearText.size() < 4 ? TypedDate::Kind::Incomplete : TypedDate::Kind::Impossible;
        return read;
    }
    int year = yearText.toInt();
    if (twoDigits)
        year += year < 70 ? 2000 : 1900;
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    QTime time;
    // The bare-digits pattern has no fourth group and the other one's is optional, hence the look
    // at the index first.
    if (match.lastCapturedIndex() >= 4 && !match.captured(4).isEmpty()) {
        time = ReadTypedTime(match.captured(4));
        if (!time.isValid()) {
            read.kind = TypedDate::Kind::Impossible;
            return read;
        }
    }
    // A day such as 31.02. makes the QDate invalid; the bound on the year catches four digits with
    // leading zeros, as in 0026.
    if (!date.isValid() || year < 1000) {
        read.kind = TypedDate::Kind::Impossible;
        return read;
    }
    read.kind = TypedDate::Kind::Complete;
    read.date = date;
    read.time = time;
    return read;
}

QTime ReadTypedTime(const QString& text)
{
    // The hour gives back a digit when the minutes need it: 830 becomes 8 and 30. Seconds need
    // their separator, so 083015 does not match.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})[:.]?(\\d{2})(?:[:.](\\d{2}))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    return QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                 match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
}

QString TypedDateMessage(const QString& text, const TypedDate& read, TwoDigitYears years)
{
    const QString form =
        years == TwoDigitYears::Allowed ? QStringLiteral("TT.MM.JJ oder TT.MM.JJJJ") : QStringLiteral("TT.MM.JJJJ");
    const QString shown = text.trimmed();
    if (read.kind == TypedDate::Kind::Empty)
        return QStringLiteral("Bitte ein Datum als %1 eingeben.").arg(form);
    const QString what = read.kind == TypedDate::Kind::Incomplete ? QStringLiteral("kein vollständiges Datum")
                                                                  : QStringLiteral("kein gültiges Datum");
    return QStringLiteral("„%1“ ist %2. Bitte als %3 eingeben.").arg(shown, what, form);
}

QString WidestDateText(const QString& displayFormat)
{
    QString widest;
    bool quoted = false;
    for (const QChar c : displayFormat) {
        // The quote marks themselves are dropped: dd.MM.yyyy 'Uhr' gives 88.88.8888 Uhr.
        if (c == u'\'')
            quoted = !quoted;
        else
            widest += !quoted && QStringView(u"dMyHhmsz").contains(c) ? QChar(u'8') : c;
    }
    return widest;
}

// ---- plain text boxes

namespace {
class TypedDateOnLeaving : public QObject {
public:
    TypedDateOnLeaving(QLineEdit* box, TwoDigitYears years) : QObject(box), m_box(box), m_years(years)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::FocusOut)
            return false;
        // A message or another window takes the focus for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        const TypedDate read = ReadTypedDate(m_box->text(), m_years);
        // Empty passes, so a box may be left blank. The message is queued because the focus is
        // still moving while this event is handled.
        if (read.kind == TypedDate::Kind::Incomplete || read.kind == TypedDate::Kind::Impossible)
            KeepUserInBox(m_box, TypedDateMessage(m_box->text(), read, m_years), true);
        return false;
    }

private:
    QLineEdit* m_box;
    TwoDigitYears m_years;
};
} // namespace

void KeepUserInBox(QLineEdit* box, const QString& message, bool later)
{
    const QPointer<QLineEdit> keep = box;
    const auto back = [keep, message] {
        if (!keep)
            return;
        if (!message.isEmpty())
            ShowError(message);
        // The message lets events run: a grid may have closed its cell meanwhile.
        if (!keep)
            return;
        keep->setFocus(Qt::OtherFocusReason);
        keep->selectAll();
    };
    // With the box as context, Qt drops the queued call if the box is destroyed first.
    if (later)
        QMetaObject::invokeMethod(box, back, Qt::QueuedConnection);
    else
        back();
}

void CheckTypedDateOnLeaving(QLineEdit* box, TwoDigitYears years)
{
    new TypedDateOnLeaving(box, years);
}

std::optional<QDate> TakeTypedDate(QLineEdit* box, TwoDigitYears years)
{
    const TypedDate read = ReadTypedDate(box->text(), years);
    if (read.kind == TypedDate::Kind::Empty)
        return QDate();
    if (read.kind == TypedDate::Kind::Complete)
        return read.date;
    // An invalid QDate above means a blank box; nullopt tells the caller that the text could not
    // be taken.
    KeepUserInBox(box, TypedDateMessage(box->text(), read, years), false);
    return std::nullopt;
}
