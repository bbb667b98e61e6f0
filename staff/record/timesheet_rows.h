#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>

// The working-time rows as the record numbers and reads them: their keys and the month
// overview's entries (times stored as HHMM integers, 830 is 08:30).

// The history key of an entry: its AZN_ID padded to 10 digits.
QString AznVerlaufId(int aznId);

// NaechsteID: prefix + 8 digits, one above the highest key (its last 8 characters); "00000001"
// after none. Raises DataError when those characters are no number.
QString AznNaechsteId(const QVariant& maximum, const QString& prefix);

// The first and the real last day of the month (30.04., 29.02. in a leap year).
std::pair<QDate, QDate> AznMonatsSpanne(int year, int month);

struct AznTagesEintrag {
    int beginn = 0; // HHMM
    int ende = 0;
    bool gezaehlt = false; // the service's Abzurechnen is 1
};
struct AznMonatsEintrag {
    int tag = 0; // day of the month
    AznTagesEintrag zeit;
    QString taetigkeit;
};
struct AznStatistikZeile {
    int anzahl = 0;
    QString leistung;
    int summe = 0; // minutes
};
