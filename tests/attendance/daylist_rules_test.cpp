/*
 * Checks the day list's rules as plain functions, without a database or a window: texts and
 * numbers go in, and the text, number or flag the list would show comes out. Much of the input is
 * a comma-separated record list, which TFetchList reads item by item and the services functions
 * turn into the text of a row or its lowest remainder. Other tests cover signatures, check-out,
 * rooms, courses, card validity, what is left of a service, and visit codes. They share no state,
 * so their order does not matter.
 */
#include <QTime>

#include <gtest/gtest.h>

#include "attendance/common/fetch_list.h"
#include "attendance/daylist/daylist_rules.h"
#include "attendance/history/visit_history_dialog.h"
#include "data/domain/visit_records.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// Gives the three answers a lookup of contract models can have: a name with blanks around it,
// which are trimmed when shown; an empty name, which hides the record; and no model at all, which
// shows as "?".
std::optional<QString> modelName(int id)
{
    if (id == -1)
        return S(" Abo ");
    if (id == -2)
        return QString();
    return std::nullopt;
}

TEST(TFetchList, ReadsItemsTextsAndNumbers)
{
    TFetchList list;
    // The comma inside the quotes belongs to the text, so the list has four items, not five. A
    // failed NextInt still uses up its item, which keeps later reads in step.
    list.SetText(S("1,\"Sauna, klein\",x,-7"));
    QString text;
    int number = 0;
    EXPECT_TRUE(list.NextInt(number));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(list.NextText(text));
    EXPECT_EQ(text, S("Sauna, klein"));
    EXPECT_FALSE(list.NextInt(number)) << "no number, the cursor moves on";
    EXPECT_TRUE(list.NextInt(number));
    EXPECT_EQ(number, -7);
    EXPECT_FALSE(list.Skip());
    EXPECT_FALSE(list.NextText(text));
    EXPECT_EQ(text, S("?"));
}

TEST(DayListServicesText, ShowsEachRecordOfTheRow)
{
    QString many;
    for (int i = 0; i < 32; ++i)
        many += S("1,5,");
    const struct {
        const char* bereich;
        bool modelsLoaded;
        const char* shown;
    } cases[] = {
        {"1,12", true, "R (12)"},
        {"2,3", true, "Fkt (3)"},
        {"3,6,0", true, "PT (6,0)"},
        {"5,2,-1", true, "ER (2,-1)"},
        {"1,3,-1,8,2,|", true, "R (3), Abo(8,2)"},
        {"-1,|", true, "Abo"},
        {"-9,4,|", true, "?(4)"},
        {"-1,8,|", false, "?\?(8)"},
        {"-2,8,|,1,4", true, "R (4)"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        const ContractModelName names = c.modelsLoaded ? ContractModelName(modelName) : ContractModelName();
        EXPECT_EQ(DayListServicesText(S(c.bereich), names), S(c.shown)) << c.bereich;
    }
    // 32 records are too many for one row and give an error text instead of a shortened list.
    EXPECT_EQ(DayListServicesText(many, modelName), S("<interner Fehler>"));
    // Here a single contract record is followed by 64 numbers. replace() changes many itself, so
    // this check has to come after the one above.
    EXPECT_EQ(DayListServicesText(S("1,3,-1,") + many.replace(u'1', u'7'), modelName), S("<interner Fehler>"));
}

TEST(DayListServicesText, LowestRemainderColoursTheRow)
{
    // 99 is the result when nothing counts, as for an empty list or physiotherapy alone. In the
    // fourth case -1 names the model, while 8 and -2 are its remainders, so an overdrawn quota
    // gives a negative result.
    const struct {
        const char* bereich;
        int lowest;
    } cases[] = {{"1,12", 12}, {"1,12,2,5", 5}, {"3,-4,0", 99}, {"1,9,-1,8,-2,|", -2}, {"", 99}};
    for (const auto& c : cases)
        EXPECT_EQ(DayListLowestRemainder(S(c.bereich)), c.lowest) << c.bereich;
}

TEST(DayListRow, SignatureImageAndCheckOut)
{
    EXPECT_FALSE(DayListSignatureImage(QString()).isValid());
    EXPECT_EQ(DayListSignatureImage(S("-1")), QVariant(0));
    EXPECT_EQ(DayListSignatureImage(S("BV00000001")), QVariant(1));
    EXPECT_EQ(DayListSignatureImage(S("-1,-1")), QVariant(1)) << "only exactly -1 is unsigned";
    EXPECT_FALSE(DayListCheckedOut(QVariant()));
    EXPECT_FALSE(DayListCheckedOut(QTime(0, 0))) << "00:00 counts as not checked out";
    EXPECT_TRUE(DayListCheckedOut(QTime(0, 1)));
    EXPECT_EQ(ChangingRoomFilter(1), S("Geschlecht = 1 or Geschlecht = 3"));
    EXPECT_EQ(ChangingRoomFilter(2), S("Geschlecht = 2 or Geschlecht = 3"));
    EXPECT_EQ(ChangingRoomFilter(3), S("Geschlecht = 3"));
}

TEST(DayListRow, CourseProviderMapTakesWholeNumbersOnly)
{
    // Provider -3 keeps 7 and 8 and loses only the x between them; provider 2 is left with nothing
    // usable.
    const QMap<int, QList<int>> map = ParseCourseProviderMap(S("1=901+902,-3=7+x+8,abc,2=5) OR (1=1,4=y"));
    EXPECT_EQ(CourseNumbersOfProvider(map, 1), S("901,902"));
    EXPECT_EQ(CourseNumbersOfProvider(map, -3), S("7,8"));
    EXPECT_EQ(CourseNumbersOfProvider(map, 2), S("0")) << "nothing usable for it: no course";
    EXPECT_EQ(CourseNumbersOfProvider(map, 4), S("0"));
    EXPECT_EQ(CourseNumbersOfProvider(map, 9), S("0"));
    EXPECT_EQ(CourseNumbersOfProvider({}, 9), QString()) << "an empty map restricts nothing";
}

TEST(DayListDetails, InsuranceCardValidity)
{
    const QDate today(2026, 3, 12);
    // The month counts up to its last day, so 0326 is still good on 12 March while 0226 is not.
    // Without prescriptions nothing is shown, even for an expired card.
    const struct {
        int prescriptions;
        const char* gueltig;
        const char* text;
        bool red;
    } cases[] = {
        {0, "0226", "", false},
        {1, "0326", "Versichertendaten gültig bis 31.03.2026", false},
        {2, "0226", "Versichertendaten gültig bis 28.02.2026", true},
        {1, "", "keine Versichertendaten vorhanden", true},
    };
    for (const auto& c : cases) {
        const ValidityText shown = VKGueltigShow(c.prescriptions, S(c.gueltig), today);
        EXPECT_EQ(shown.text, S(c.text)) << c.gueltig;
        EXPECT_EQ(shown.red, c.red) << c.gueltig;
    }
}

TEST(DayListDetails, WhatIsLeftOfAService)
{
    // A remainder of 0 wins over a free place in the week, and a full week wins over units left: 2
    // allowed and 2 used gives no further visit although 20 remain. The words start with a blank
    // because they are appended to "noch 1".
    const struct {
        const char* art;
        int dpz, zaehler, rest;
        const char* words;
        const char* text;
    } cases[] = {
        {"Flatrate", 0, 7, 999999, " (Flatrate)", "Flatrate"},
        {"Woche", 2, 1, 20, " in dieser Woche", "noch 1 in dieser Woche"},
        {"Woche", 2, 1, 0, " in dieser Woche", "alle Einheiten aufgebraucht"},
        {"Woche", 2, 2, 20, " in dieser Woche", "keine weiteren Teilnahmen in dieser Woche"},
        {"Einheiten", 10, 10, 999999, " Einheiten", "alle Einheiten aufgebraucht"},
        {"Woche", 0, 0, 20, " in dieser Woche", "keine Durchführung pro Woche angegeben"},
        {"Monat", 0, 1, 999999, " in diesem Monat", "keine Durchführung je Zeitraum angegeben"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurchfuehrungText(S(c.art), c.dpz, c.zaehler, c.rest, S(c.words)), S(c.text)) << c.text;
}

TEST(VisitHistory, ServicesTextOfAVisit)
{
    EXPECT_EQ(HistoryServicesText(S("1,12,2,3")), S("R (12), Fkt (3)"));
    // The last record carries its count before a quoted name, whose comma must not split it.
    EXPECT_EQ(HistoryServicesText(S("3,5,2,6,4,\"Sauna, klein\"")), S("PT (5,2), Sauna, klein (4. TN)"));
}

TEST(VisitRecords, LetterAndUsedUnit)
{
    // 129 is 128 and 1 together and has a letter of its own. Only the values containing 2, here 2
    // and 6, use up a unit.
    const struct {
        int leistung;
        char letter;
        bool unit;
    } cases[] = {{2, 'A', true}, {1, 'K', false}, {128, 'E', false}, {129, 'U', false}, {6, 'A', true}};
    for (const auto& c : cases) {
        EXPECT_EQ(VisitLetter(c.leistung), QChar::fromLatin1(c.letter)) << c.leistung;
        EXPECT_EQ(IsUsedUnit(c.leistung), c.unit) << c.leistung;
    }
    // Both kinds of quotes are removed and empty items skipped; an item whose quote is never
    // closed is kept as it stands.
    EXPECT_EQ(ParseVisitIdList(S("'BV00000001', \"BV00000002\",,'BV0000")),
              (QStringList{S("BV00000001"), S("BV00000002"), S("'BV0000")}));
}

} // namespace
