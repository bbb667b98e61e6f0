#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

class QLineEdit;

// A date as the user typed it into a box: TT.MM.JJJJ, also T.M.JJJJ, with a comma, slash, hyphen
// or blank between the parts, or TTMMJJJJ without them. A box takes the text whole when the user
// leaves it or saves: a year of fewer digits is no date here, so nothing is stored that the user
// did not type.

// Where a screen's box takes two-digit years: below 70 they are 20YY, from 70 on 19YY.
enum class TwoDigitYears { Refused, Allowed };

struct TypedDate {
    enum class Kind { Empty, Complete, Incomplete, Impossible };
    Kind kind = Kind::Empty;
    QDate date; // valid only for Complete
    QTime time; // a time typed after the date ("01.12.2026 08:30"); invalid when none
};

TypedDate ReadTypedDate(const QString& text, TwoDigitYears years = TwoDigitYears::Refused);
// A time as typed: HH:MM, also H:MM, HH.MM or HHMM, seconds optional.
QTime ReadTypedTime(const QString& text);

// The message for text that is no complete or no possible date, naming the text as typed:
// "„01.12.26“ ist kein vollständiges Datum. Bitte als TT.MM.JJJJ eingeben."
QString TypedDateMessage(const QString& text, const TypedDate& read, TwoDigitYears years = TwoDigitYears::Refused);

// A box's text at its widest for a Qt display format, each part in digits: "88.88.8888" for
// "dd.MM.yyyy"; quoted text as it stands.
QString WidestDateText(const QString& displayFormat);

// ---- plain text boxes for a date (a masked field of a dialog, a field link's line edit)

// Shows the message (at once, or once the focus has moved on: later), then puts the user back
// into the box with its text selected.
void KeepUserInBox(QLineEdit* box, const QString& message, bool later);
// The box checks a typed date each time the user leaves it.
void CheckTypedDateOnLeaving(QLineEdit* box, TwoDigitYears years = TwoDigitYears::Refused);
// The date typed into the box, invalid for an empty box; nullopt, after the message and with the
// user back in the box, for text that is no complete date.
std::optional<QDate> TakeTypedDate(QLineEdit* box, TwoDigitYears years = TwoDigitYears::Refused);
