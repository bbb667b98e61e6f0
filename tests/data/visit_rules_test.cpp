/*
 * Checks the rules for entering a visit, in C++ and in the SQL form the statements use. The week
 * tests compare IsoYearWeek and SameVisitWeek with the database server's answers over long runs of
 * days, because both sides must agree on what counts as one week. The CheckVisitPost tests start
 * from one sample prescription, change a few fields and look at the verdict, rule number and
 * message. They need no database, and today's date is part of the input.
 */
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/domain/prescription_visit_rules.h"
#include "data/domain/visit_records.h"
#include "data/domain/visit_week.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

QDateTime At(int y, int m, int d, int h = 9)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// A rehabilitation-sport prescription issued 06.05.2024 with 2 units a week, billed up to
// 31.05.2024, and visits on Monday and Wednesday of the week of 10.06.2024.
VisitPostCheck BilledPrescriptionCheck()
{
    // The date to be entered, datum, is left for the caller to set before CheckVisitPost.
    VisitPostCheck check;
    check.rezeptArtId = 1;
    check.ausstellungsdatum = QDate(2024, 5, 6);
    check.billedUntil = QDate(2024, 5, 31);
    check.unitsPerWeek = 2;
    // A fixed Friday, so the results do not depend on the clock. The two visits of that week
    // already use up its 2 units.
    check.today = QDate(2024, 6, 14);
    check.visits = {{S("V0"), At(2024, 5, 6, 0), S("VD")},
                    {S("V1"), At(2024, 5, 7, 0), S("VD")},
                    {S("BV00000001"), At(2024, 5, 27, 17), S("RR")},
                    {S("BV00000002"), At(2024, 6, 10, 17), S("RD")},
                    {S("BV00000003"), At(2024, 6, 12, 17), S("RD")}};
    return check;
}

} // namespace

// Our ISO weeks are the server's YEARWEEK(d, 3) for every day from 2000 to 2040.
class VisitWeekServer : public DbTest {};

TEST_F(VisitWeekServer, IsoWeeksEqualTheServersForEveryDay2000To2040)
{
    // The recursion takes one step per day, 14976 in all; a limit below that would end the series
    // early.
    db().execute(S("SET SESSION max_recursive_iterations = 100000"));
    const SqlRows rows = db().select(S("WITH RECURSIVE d(x) AS (SELECT DATE'2000-01-01' UNION ALL "
                                       "SELECT x + INTERVAL 1 DAY FROM d WHERE x < DATE'2040-12-31') "
                                       "SELECT x, YEARWEEK(x, 3) FROM d"));
    // daysTo leaves out the first day, hence the + 1. Without this check a shortened series would
    // pass unnoticed.
    ASSERT_EQ(rows.rows.size(), size_t(QDate(2000, 1, 1).daysTo(QDate(2040, 12, 31)) + 1));
    int differences = 0;
    for (const QVariantList& row : rows.rows) {
        const QDate day = row.at(0).toDate();
        // Every difference is counted, but only the first five are printed, so a systematic error
        // does not flood the output.
        if (IsoYearWeek(day) != row.at(1).toInt() && ++differences <= 5)
            ADD_FAILURE() << day.toString(Qt::ISODate).toStdString() << ": " << IsoYearWeek(day)
                          << " != " << row.at(1).toInt();
    }
    EXPECT_EQ(differences, 0);
}

TEST(VisitWeek, SameIsoWeekAndSameCalendarYear)
{
    struct Case {
        QDate a, b;
        bool same;
    };
    const Case cases[] = {
        {QDate(2024, 6, 10), QDate(2024, 6, 16), true},  // Monday and Sunday
        {QDate(2024, 6, 9), QDate(2024, 6, 10), false},  // Sunday and the next Monday
        {QDate(2024, 12, 30), QDate(2024, 1, 1), false}, // both ISO week 1, of 2025 and 2024
        {QDate(2024, 12, 30), QDate(2024, 1, 5), false},
        {QDate(2024, 12, 30), QDate(2024, 12, 31), true}, // week 1 of 2025, both in 2024
        {QDate(2024, 12, 31), QDate(2025, 1, 1), false},  // one ISO week, two calendar years
        {QDate(2020, 12, 31), QDate(2021, 1, 3), false},  // week 53 of 2020 across New Year
        {QDate(2021, 1, 1), QDate(2021, 1, 3), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameVisitWeek(c.a, c.b), c.same)
            << c.a.toString(Qt::ISODate).toStdString() << " " << c.b.toString(Qt::ISODate).toStdString();
    // The value is ISO year * 100 + week. 30.12.2024 is a Monday whose Thursday falls on
    // 02.01.2025, so it belongs to week 1 of 2025: 2025 * 100 + 1.
    EXPECT_EQ(IsoYearWeek(QDate(2024, 12, 30)), 202501);
}

// The statements' form of the week answers as the rule does, around New Year too.
TEST_F(VisitWeekServer, TheStatementWeekIsTheRule)
{
    const QDate firsts[] = {QDate(2024, 6, 10),  QDate(2024, 6, 9),   QDate(2024, 12, 30),
                            QDate(2024, 12, 31), QDate(2020, 12, 31), QDate(2021, 1, 1)};
    const QDate seconds[] = {QDate(2024, 6, 16),  QDate(2024, 6, 10), QDate(2024, 1, 1), QDate(2024, 1, 5),
                             QDate(2024, 12, 31), QDate(2025, 1, 1),  QDate(2021, 1, 3), QDate(2025, 1, 5)};
    for (const QDate& a : firsts) {
        for (const QDate& b : seconds) {
            // Both dates go in as SQL literals, so the server evaluates the expression by itself
            // for all 48 pairs.
            const QString same = SqlSameVisitWeek(S("DATE'%1'").arg(a.toString(Qt::ISODate)),
                                                  S("DATE'%1'").arg(b.toString(Qt::ISODate)));
            EXPECT_EQ(db().scalar(S("SELECT ") + same).toInt() == 1, SameVisitWeek(a, b))
                << a.toString(Qt::ISODate).toStdString() << " " << b.toString(Qt::ISODate).toStdString();
        }
    }
}

// The same for every day of 2024 to 2026 (30.12.2024 in week 1 of 2025, 28.12.2026 to
// 03.01.2027 in week 53) against each day of the week before and after it and a year on.
TEST_F(VisitWeekServer, TheStatementWeekIsTheRuleOnEveryDayOfThreeYears)
{
    db().execute(S("SET SESSION max_recursive_iterations = 100000"));
    const SqlRows rows =
        db().select(S("WITH RECURSIVE d(x) AS (SELECT DATE'2024-01-01' UNION ALL SELECT x + INTERVAL 1 DAY FROM d "
                      "WHERE x < DATE'2026-12-31'), o(n) AS (SELECT -7 UNION ALL SELECT n + 1 FROM o WHERE n < 7) "
                      "SELECT a, b, %1 FROM (SELECT x a, x + INTERVAL n DAY b FROM d, "
                      "(SELECT n FROM o UNION ALL SELECT 364 UNION ALL SELECT 371) k) p")
                        .arg(SqlSameVisitWeek(S("a"), S("b"))));
    // Each of the 1096 days meets 17 others: offsets -7 to 7 are 15, plus 364 and 371, which are
    // 52 and 53 whole weeks. 01.01.2024 + 364 days is 30.12.2024: week 1 both times and one
    // calendar year, yet not the same week.
    ASSERT_EQ(rows.rows.size(), size_t(QDate(2024, 1, 1).daysTo(QDate(2026, 12, 31)) + 1) * 17);
    int differences = 0;
    for (const QVariantList& row : rows.rows) {
        const QDate a = row.at(0).toDate();
        const QDate b = row.at(1).toDate();
        if ((row.at(2).toInt() == 1) != SameVisitWeek(a, b) && ++differences <= 5)
            ADD_FAILURE() << a.toString(Qt::ISODate).toStdString() << " " << b.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(differences, 0);
}

// The used unit and the letter on the server, on a visit alias as the statements use them.
TEST_F(VisitWeekServer, UsedUnitAndVisitLetterOnTheServer)
{
    const struct {
        int leistung;
        const char* letter;
    } cases[] = {{0, "?"}, {1, "K"}, {2, "A"}, {66, "A"}, {3, "?"}, {128, "E"}, {129, "U"}, {130, "?"}, {255, "?"}};
    for (const auto& c : cases) {
        // The inner SELECT stands in for a visit row under the alias v. The two-argument arg fills
        // %1 and %2 in one pass, and the number then takes %3.
        const SqlRows rows = db().select(S("SELECT %1 u, %2 l FROM (SELECT %3 Leistung) v")
                                             .arg(SqlUsedUnit(S("v")), SqlVisitLetter(S("v")))
                                             .arg(c.leistung));
        // The C++ function supplies the expected value here, so this checks that both forms agree;
        // the letters are compared with the table.
        EXPECT_EQ(rows.value(0, S("u")).toInt() == 1, IsUsedUnit(c.leistung)) << c.leistung;
        EXPECT_EQ(rows.value(0, S("l")).toString(), S(c.letter)) << c.leistung;
    }
}

TEST(VisitPostRules, EachRuleRefusesWithItsMessageInOrder)
{
    // The change is applied to a fresh sample prescription, so no case sees what another one
    // altered.
    struct Case {
        const char* what;
        std::function<void(VisitPostCheck&)> change;
        int rule;
        const char* message;
    };
    // Some dates break two rules and so fix the order. 05.05. also lies in the billed period, but
    // rule 3 answers before rule 4. 12.06. at 08:00 would also be the third visit of its week, but
    // the message is the one for the day.
    const Case cases[] = {
        {"no date", [](VisitPostCheck& c) { c.datum = QDateTime(); }, 1, "Besuchsverlauf: Bitte ein Datum angeben"},
        {"functional training without units",
         [](VisitPostCheck& c) {
             c.rezeptArtId = 2;
             c.remainingUnits = 0;
         },
         2, "Besuchsverlauf: Die verordnete Anzahl wurden bereits erreicht oder noch nicht eingetragen"},
        {"the day before the issue", [](VisitPostCheck& c) { c.datum = At(2024, 5, 5, 18); }, 3,
         "Besuchsverlauf: Das Datum liegt vor dem Ausstellungsdatum"},
        {"09:00 on the last billed day", [](VisitPostCheck& c) { c.datum = At(2024, 5, 31, 9); }, 4,
         "Besuchsverlauf: Das Datum ist bereits abgerechnet oder ungültig"},
        {"the day of the latest provision while corrected",
         [](VisitPostCheck& c) {
             c.correctionDate = QDate(2024, 6, 3);
             c.datum = At(2024, 6, 3, 20);
         },
         5, "Besuchsverlauf: Datum liegt im korrigierten Zeitraum"},
        {"a second visit the same day at another hour", [](VisitPostCheck& c) { c.datum = At(2024, 6, 12, 8); }, 6,
         "Besuchsverlauf: Nur ein Eintrag pro Tag erlaubt"},
        {"a third visit in the week", [](VisitPostCheck& c) { c.datum = At(2024, 6, 14, 10); }, 6,
         "Besuchsverlauf: zu viele Besuche pro Woche"},
    };
    for (const Case& c : cases) {
        VisitPostCheck check = BilledPrescriptionCheck();
        // A Tuesday after the billed period, before today and in a week without visits, so the
        // refusal comes from the change made next.
        check.datum = At(2024, 6, 4);
        c.change(check);
        const VisitPostResult result = CheckVisitPost(check);
        EXPECT_EQ(result.verdict, VisitPostVerdict::Refuse) << c.what;
        EXPECT_EQ(result.rule, c.rule) << c.what;
        // Rule 6 has two messages, so the number alone would not tell the day limit from the week
        // limit.
        EXPECT_EQ(result.message, S(c.message)) << c.what;
    }
}

TEST(VisitPostRules, AcceptsTheIssueDayTheDayAfterBillingAndAsksForTheFuture)
{
    VisitPostCheck check = BilledPrescriptionCheck();
    // Otherwise the issue day would lie in the billed period and be refused by rule 4.
    check.billedUntil = QDate();
    // Keeps the two "VD" rows of 06.05. and 07.05. That the date is still accepted shows they
    // count neither as the day's entry nor towards the 2 units of the week.
    check.visits.resize(2);
    check.datum = At(2024, 5, 6, 8); // on the issue day
    EXPECT_EQ(CheckVisitPost(check).verdict, VisitPostVerdict::Accept);

    check = BilledPrescriptionCheck();
    // The first moment past the limit; 09:00 on 31.05. is still refused above. The week has one
    // visit, on 27.05., so this makes the second of 2.
    check.datum = At(2024, 6, 1, 0); // the day after the billed period, at midnight
    EXPECT_EQ(CheckVisitPost(check).verdict, VisitPostVerdict::Accept);

    // The week from 17.06. is empty, so no refusal comes first and the future date leads to a
    // question instead.
    check.datum = At(2024, 6, 18, 10); // after today
    const VisitPostResult future = CheckVisitPost(check);
    EXPECT_EQ(future.verdict, VisitPostVerdict::AskFuture);
    EXPECT_EQ(future.message,
              S("Besuchsverlauf: Das Datum liegt in der Zukunft!\r\n\r\nSoll der Eintrag gepeichert werden?"));

    // Functional training is limited by its remaining units, not by the rows listed.
    check = BilledPrescriptionCheck();
    check.rezeptArtId = 2;
    // One remaining unit is enough; with 0 the same type is refused by rule 2.
    check.remainingUnits = 1;
    check.datum = At(2024, 6, 4);
    EXPECT_EQ(CheckVisitPost(check).verdict, VisitPostVerdict::Accept);
    // With 50 as the last argument, type 1 reaches its limit at 52 and not yet at 51, while type 2
    // does not reach it even at 200.
    EXPECT_TRUE(ApprovedUnitsReached(1, 52, 50));
    EXPECT_FALSE(ApprovedUnitsReached(1, 51, 50));
    EXPECT_FALSE(ApprovedUnitsReached(2, 200, 50));
}

TEST(VisitPostRules, TheEditedVisitAndTheWeekSwitchAndBothYearEdges)
{
    // Moving the Wednesday visit within its week counts itself only once.
    VisitPostCheck check = BilledPrescriptionCheck();
    // Names the visit being edited, which is then left out of the count: 10.06. and the new 13.06.
    // make 2. Counted at its old date as well, it would make 3 and be refused.
    check.verlaufId = S("BV00000003");
    check.datum = At(2024, 6, 13, 10);
    EXPECT_EQ(CheckVisitPost(check).verdict, VisitPostVerdict::Accept);

    // With "Ignore_AnzahlProWoche" the week is free, the day is not.
    check = BilledPrescriptionCheck();
    check.ignoreUnitsPerWeek = true;
    check.datum = At(2024, 6, 14, 10);
    EXPECT_EQ(CheckVisitPost(check).verdict, VisitPostVerdict::Accept);
    // 10.06. already has a visit at 17:00, and another hour does not make it another day.
    check.datum = At(2024, 6, 10, 8);
    EXPECT_EQ(CheckVisitPost(check).rule, 6);

    // Two visits on 30. and 31.12.2024 (ISO week 1 of 2025): 01.01.2025 is another calendar
    // year, 02.01.2024 another ISO week-year; neither makes a third visit of that week.
    check = BilledPrescriptionCheck();
    // Issue date, billing and today are moved out of the way, so dates from January 2024 to
    // January 2025 reach the week rule.
    check.ausstellungsdatum = QDate(2023, 12, 1);
    check.billedUntil = QDate();
    check.today = QDate(2025, 1, 10);
    check.visits = {{S("BV1"), At(2024, 12, 30), S("RD")},
                    {S("BV2"), At(2024, 12, 31), S("RD")},
                    {S("BV3"), At(2024, 1, 2), S("RD")}};
    check.datum = At(2025, 1, 1);
    EXPECT_EQ(CheckVisitPost(check).verdict, VisitPostVerdict::Accept);
    check.visits.resize(1);
    check.datum = At(2024, 1, 3);
    EXPECT_EQ(CheckVisitPost(check).verdict, VisitPostVerdict::Accept);
    // If weeks began on Sunday, 29.12. would share one with both visits and be the third.
    // Beginning on Monday, it falls in week 52 of 2024.
    check.visits = {{S("BV1"), At(2024, 12, 30), S("RD")}, {S("BV2"), At(2024, 12, 31), S("RD")}};
    check.datum = At(2024, 12, 29); // Sunday of the week before
    EXPECT_EQ(CheckVisitPost(check).verdict, VisitPostVerdict::Accept);
}
