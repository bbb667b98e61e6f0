/*
 * Pins the rules that turn prescription kinds, form versions and approval codes into tables, unit
 * counts and dates, and the text form of the heart group data. The tests are plain functions of
 * their arguments, with no fixture, database or clock. Most rules hang together through the issue
 * date: it chooses the form version, which with the kind and code chooses the count and the
 * months.
 */
#include <gtest/gtest.h>

#include "data/domain/prescription_kinds.h"
#include "prescriptions/record/heart_group_data.h"
#include "prescriptions/record/prescription_codes.h"
#include "support/text.h"

TEST(PrescriptionRecord, KindsTablesAndFormVersions)
{
    EXPECT_EQ(PrescriptionTable(1), S("tab_rezepte"));
    EXPECT_EQ(PrescriptionTable(5), S("tab_rezepte_pt"));
    EXPECT_EQ(PrescriptionTable(4), QString());
    // The two names differ by one letter: kind 2 has no "s" in the middle, kind 3 has one. SQL
    // built with the wrong spelling would name a column the table lacks.
    EXPECT_EQ(CreationColumn(2), S("Erfassungdatum"));
    EXPECT_EQ(CreationColumn(3), S("Erfassungsdatum"));
    // The prefix decides the kind, and one that stands for none of them gives 0.
    EXPECT_EQ(KindOfRezeptId(S("ER00000001")), 5);
    EXPECT_EQ(KindOfRezeptId(S("VG00000001")), 0);
    EXPECT_EQ(KindText(2, true), S("Die Verordnung "));
    EXPECT_EQ(KindText(3, false), S("das Rezept "));
    // The form changes with 01.07.2011, and that day itself already counts as version 2.
    EXPECT_EQ(FormVersionForIssueDate(QDate(2011, 6, 30)), 1);
    EXPECT_EQ(FormVersionForIssueDate(QDate(2011, 7, 1)), 2);
}

// For kind 2 the count is weekly events times weeks: code 1 gives 3 x 52 = 156, code 2 gives 2 x
// 104 = 208, and without a weekly number there is no count. For kind 1 the code alone fixes it, so
// 0 a week still gives 50.
TEST(PrescriptionRecord, CodesGiveTheApprovedUnits)
{
    struct Case {
        int kind, version, code, perWeek;
        std::optional<int> anzahl;
    };
    const Case approvals[] = {
        {2, 2, 1, 3, 156},          {2, 2, 2, 2, 208},          {2, 2, 1, 0, std::nullopt}, {2, 2, 5, 2, std::nullopt},
        {1, 2, 1, 0, 50},           {1, 2, 3, 0, 90},           {1, 2, 4, 0, 120},          {1, 2, 6, 0, 45},
        {1, 1, 6, 0, std::nullopt}, {1, 2, 5, 0, std::nullopt},
    };
    for (const Case& c : approvals)
        EXPECT_EQ(AnzahlForApproval(c.kind, c.version, c.code, c.perWeek), c.anzahl)
            << c.kind << "/" << c.version << " code " << c.code;
    // The 33 passed along is a free count that codes 0 to 9 must ignore.
    const std::pair<int, int> recommendations[] = {{0, 0},   {1, 50}, {2, 120}, {3, 120}, {4, 50},
                                                   {5, 120}, {6, 50}, {7, 28},  {8, 45},  {9, 45}};
    for (const auto& [code, anzahl] : recommendations)
        EXPECT_EQ(AnzahlForRecommendation(code, 33), anzahl) << "recommendation " << code;
    // Code 10 is the one that hands the free count back.
    EXPECT_EQ(AnzahlForRecommendation(10, 33), 33);
    // Functional training with a free run time: 2 a week over 10 whole weeks.
    EXPECT_EQ(FunktionstrainingAnzahlAtSave(5, 2, QDate(2024, 4, 1), QDate(2024, 6, 12)), 20);
    // Code 2 keeps its fixed 104 weeks although the same dates span just ten.
    EXPECT_EQ(FunktionstrainingAnzahlAtSave(2, 2, QDate(2024, 4, 1), QDate(2024, 6, 12)), 208);
    // With no start date the result is 0, not an empty optional.
    EXPECT_EQ(FunktionstrainingAnzahlAtSave(5, 2, QDate(), QDate(2024, 6, 12)), 0);
}

// The issue date 15.03.2012 falls under form version 2, where code 3 runs 24 months, hence the end
// on 15.03.2014.
TEST(PrescriptionRecord, DefaultMonthsEndTheApprovedPeriod)
{
    // Rehabilitation sport code 3 (form version 2) from an issue on 15.03.2012.
    const ApprovalChange change = ApplyApprovalCode(1, 3, 0, QDate(2012, 3, 15), true);
    EXPECT_EQ(change.gueltigBis, QDate(2014, 3, 15));
    EXPECT_EQ(change.anzahl, 90);
    // With false as the last argument no end date is proposed.
    EXPECT_FALSE(ApplyApprovalCode(1, 3, 0, QDate(2012, 3, 15), false).gueltigBis.isValid());
    // Form version 1, code 3: 30 months; the end of a month is clamped.
    EXPECT_EQ(AddMonthsClamped(QDate(2010, 1, 31), *DefaultMonths(1, 1, 3)), QDate(2012, 7, 31));
    // August 2011 plus 18 months is February 2013, which has no 31st, so the 28th is taken.
    EXPECT_EQ(AddMonthsClamped(QDate(2011, 8, 31), 18), QDate(2013, 2, 28));
    EXPECT_EQ(DefaultMonths(2, 2, 2), 24);
    EXPECT_EQ(DefaultMonths(1, 1, 6), std::nullopt);
}

// Two-digit years below 70 belong to 20YY, the rest to 19YY: 69 gives 2069, 70 gives 1970. An
// error is reported only for an impossible month in a complete entry; unfinished or non-numeric
// text gives neither date nor error.
TEST(PrescriptionRecord, FirstParticipationAsMonthAndYear)
{
    struct Case {
        const char* text;
        QDate date;
        bool error;
    };
    const Case cases[] = {{"07.12", QDate(2012, 7, 1), false},
                          {"07.85", QDate(1985, 7, 1), false},
                          {"01.69", QDate(2069, 1, 1), false},
                          {"01.70", QDate(1970, 1, 1), false},
                          {"13.12", QDate(), true},
                          {"00.12", QDate(), true},
                          {"ab.12", QDate(), false},
                          {"07.__", QDate(), false}};
    for (const Case& c : cases) {
        // Declared inside the loop, so a message from one case cannot count for the next.
        QString error;
        const std::optional<QDate> date = FirstOfMonthFromMonthYear(S(c.text), &error);
        EXPECT_EQ(date.value_or(QDate()), c.date) << c.text;
        EXPECT_EQ(!error.isEmpty(), c.error) << c.text;
    }
    EXPECT_EQ(MonthYearText(QDate(2012, 7, 1)), S("07.12"));
}

// Quotes and backslashes are doubled in the text and restored on reading. Line breaks inside a
// value are lost, so the result is compared with an adjusted copy, not with data itself.
TEST(PrescriptionRecord, HeartGroupDataRoundTrip)
{
    HeartGroupData data;
    data.bfd = QDate(2024, 3, 1);
    data.efr = 55;
    data.mbl = 125.5;
    data.mpl = 140;
    data.mhg = 190;
    data.db1 = 1.25;
    data.db2 = 0.8;
    data.abr = S("Dyspnoe \"stark\"; Abbruch\r\nbei C:\\Test");
    data.med = S("null");
    const QString text = data.toText();
    EXPECT_TRUE(text.startsWith(S("BFD=\"2024-03-01\"\r\nEFR=\"55.0\"\r\nMBL=\"125.5\"")));
    EXPECT_TRUE(text.contains(S("DB1=\"1.25\"")));
    EXPECT_TRUE(text.contains(S("ABR=\"Dyspnoe \"\"stark\"\"; Abbruch bei C:\\\\Test\"")));
    HeartGroupData expected = data;
    expected.abr = S("Dyspnoe \"stark\"; Abbruch bei C:\\Test"); // line breaks become blanks
    EXPECT_EQ(HeartGroupData::fromText(text), expected);

    // ";" in place of the line breaks; "null" as the date is no date, as a text it stays a text.
    QString semicolons = text;
    // Replaces just the breaks that follow a closing quote. The value of ABR itself contains a
    // doubled quote followed by ";", so the reader has to tell that from the end of a field.
    semicolons.replace(S("\"\r\n"), S("\";"));
    EXPECT_EQ(HeartGroupData::fromText(semicolons), expected);
    // Unset values must come back unset and not as zero or today.
    HeartGroupData empty;
    EXPECT_EQ(HeartGroupData::fromText(empty.toText()), empty);
    EXPECT_TRUE(empty.toText().startsWith(S("BFD=\"null\"")));
}
