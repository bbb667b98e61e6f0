#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The coded values of rehabilitation-sport (kind 1) and functional-training (kind 2)
// prescriptions and the rules that derive the approved units (Anzahl) and the end of the
// approved period from them.

// ---- the insurer's approval: EinheitenUndLaufzeit

// Anzahl for an approval code: kind 1 a fixed count (form version 1: 1 → 50, 2 and 4 → 120,
// 3 → 90; version 2 also 6 → 45); kind 2 the approved events per week × 52 (code 1) or × 104
// (code 2) while events are set. nullopt where the code sets nothing (free counts, code 5).
std::optional<int> AnzahlForApproval(int rezeptArtId, int formVersion, int code, int durchfuehrungProWoche);

// Months from the issue date to the end of the approved period ("längstens bis") for a code:
// kind 1 version 1: 18, 36, 30, 36 for codes 1-4; version 2: 18, 36, 24, 24 for 1-4 and 12 for 6;
// kind 2: 12 and 24 for codes 1 and 2. nullopt for the others.
std::optional<int> DefaultMonths(int rezeptArtId, int formVersion, int code);

// The date so many calendar months later; a day beyond the month's end becomes its last day.
QDate AddMonthsClamped(const QDate& date, int months);

// What ticking an approval code changes in the form-version-2 editor: Anzahl by the code and,
// when "längstens bis" was empty at the start of the edit, the end of the period from the issue
// date. Fields left empty here stay as they are.
struct ApprovalChange {
    std::optional<int> anzahl;
    QDate gueltigBis; // invalid: unchanged
};
ApprovalChange ApplyApprovalCode(int rezeptArtId, int code, int durchfuehrungProWoche, const QDate& ausstellungsdatum,
                                 bool gueltigBisEmptyAtStart);

// Functional training at saving (form version 2): the events per week × the whole weeks of the
// period for code 5, × 52 for code 1, × 104 for code 2; 0 when nothing follows (Anzahl stays).
int FunktionstrainingAnzahlAtSave(int code, int durchfuehrungProWoche, const QDate& gueltigAb, const QDate& gueltigBis);

// ---- the doctor's recommendation: UebungseinheitenEmpfohlen (form version 2)

// Anzahl for a recommended-units code: 0 → 0, 1 → 50, 2, 3, 5 → 120, 4, 6 → 50, 7 → 28, 8, 9 → 45,
// 10 → the free recommended count.
int AnzahlForRecommendation(int code, int anzEmpfohlen);
constexpr int kRecommendationFreeCount = 10;
constexpr int kApprovalFreeCount = 5;

// ---- bit sets (bit n = the n-th text)

// Sportart of kind 1 (form version 2 texts) and kind 2.
QStringList SportartTexts(int rezeptArtId);
// Sonderfaelle: kind 1 the 20 illnesses of the form-version-2 grid, kind 2 the 7 illnesses.
QStringList SonderfaelleTexts(int rezeptArtId);

// ---- first participation typed as "MM.YY"

// Characters 1-2 are the month, 4-5 the year (below 70: 20YY, else 19YY); the first of that month.
// Parts that are no numbers give nullopt without an error; a month outside 1..12 gives nullopt
// and the reason in `error`.
std::optional<QDate> FirstOfMonthFromMonthYear(const QString& text, QString* error = nullptr);
// The date as "MM.YY"; empty for no date.
QString MonthYearText(const QDate& date);
