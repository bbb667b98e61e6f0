#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The plain rules of the day list and its details: how the services text is read and shown,
// the signature state, the check-out state and the texts of the details panel.

// The display name of a contract model by its (negative) number; nullopt when no model has it.
using ContractModelName = std::function<std::optional<QString>(int id)>;

// BereichAnz: the services text of a row as the user reads it, e.g. "R (12)", "PT (6,0)",
// "R (3), Abo(8,2)"; "?" for an unknown contract model, "??" while the model names are not
// loaded (modelName empty), "<interner Fehler>" when the text has 32 entries or more.
QString DayListServicesText(const QString& bereich, const ContractModelName& modelName);

// The lowest remainder of the services text (99 when none): at 5 or less the row is drawn red,
// below 0 its services cell bold as well.
int DayListLowestRemainder(const QString& bereich);

// DS_Display: no value when DS is empty, 0 (unsigned) when DS is exactly "-1", else 1.
QVariant DayListSignatureImage(const QString& ds);

// Ausgecheckt: a check-out time is set and is not 00:00.
bool DayListCheckedOut(const QVariant& ende);

// The changing rooms offered to a customer by salutation: 1 men's and shared rooms, 2 women's
// and shared rooms, any other only shared rooms (as a filter of the room list).
QString ChangingRoomFilter(int anredeId);

// The course numbers of each provider, from the stored map "DL_ID=901+902,DL_ID=..." (course
// numbers are the numeric part of Kurs_ID). Parts that are no whole numbers are left out.
QMap<int, QList<int>> ParseCourseProviderMap(const QString& text);
// The course numbers of the provider joined with ",": "0" when the map has entries but none (or
// none usable) for the provider, empty for an empty map (no restriction).
QString CourseNumbersOfProvider(const QMap<int, QList<int>>& map, int provider);

// The insurance-card validity of the details panel.
struct ValidityText {
    QString text;
    bool red = false;
};
// Empty without open prescriptions; else "Versichertendaten gültig bis " + the month's last day
// of the card's "MMYY" (red when today is after it), or "keine Versichertendaten vorhanden" (red).
ValidityText VKGueltigShow(int anzRez, const QString& vkGueltig, const QDate& heute);

// Durchfuehrung of a service: what is left in the current period ("noch 2 in dieser Woche"),
// with `uebrig` the unit words of the period kind.
QString DurchfuehrungText(const QString& dpzArt, int dpz, int zaehler, int restTotal, const QString& uebrig);
