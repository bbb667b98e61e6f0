/*
 * Checks free helper functions that convert dates, weekday bits, numbers, colours, versions and
 * keys, and the two confirmation questions. Most tests run a table of inputs against expected
 * results and print the input when one fails. The confirmation tests install PresetDialogs, which
 * supplies prepared answers in order and records what was shown, so no real box opens. Answers
 * must be queued before the call that consumes them.
 */
#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>
#include <gtest/gtest.h>

#include "data/core/conversions.h"
#include "data/core/db_error.h"
#include "data/core/questions.h"
#include "data/dataset/dataset_helpers.h"
#include "support/preset_dialogs.h"
#include "support/text.h"

// The text is read as two digits of month and two of year. Years up to 69 fall in the 2000s and 70
// begins the 1900s. An unreadable or zero month becomes January, and an unreadable year becomes
// 2000, so input without digits still yields a date.
TEST(FunctionsGlobal, MonthYearToEndOfMonth)
{
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"1325", QDate(2025, 1, 31)}, // month 13 counts as 1
        {"0269", QDate(2069, 2, 28)},  {"0270", QDate(1970, 2, 28)}, {"0224", QDate(2024, 2, 29)},
        {"1299", QDate(1999, 12, 31)}, {"0000", QDate(2000, 1, 31)}, {"xx12", QDate(2012, 1, 31)},
        {"04ab", QDate(2000, 4, 30)},  {"", QDate(2000, 1, 31)},
    };
    for (const auto& c : cases) {
        const QDateTime end = MonthYearToEndOfMonth(S(c.text));
        // The end is the last millisecond of the last day, so any time within the month compares
        // as not later. For "0224" that is 29 February 2024.
        EXPECT_EQ(end, QDateTime(c.date, QTime(23, 59, 59, 999))) << c.text;
    }
}

// Text that is not made of digits gives an invalid date, but eight digits that name no calendar
// day raise an error. Callers have to handle both.
TEST(FunctionsGlobal, DatesAndTimesAsText)
{
    EXPECT_EQ(TextToDateDDMMYYYY(S("01022024")), QDate(2024, 2, 1));
    EXPECT_FALSE(TextToDateDDMMYYYY(S("0a022024")).isValid());
    EXPECT_FALSE(TextToDateDDMMYYYY(S("")).isValid());
    EXPECT_THROW(TextToDateDDMMYYYY(S("30022024")), DataError);

    EXPECT_EQ(DateToText(QDate(2024, 3, 5)), S("05.03.2024"));
    EXPECT_EQ(DateToText(QDate()), S("k.A."));
    EXPECT_EQ(DateToText(QDateTime()), S("k.A."));
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9));
    // The first argument drops the seconds.
    EXPECT_EQ(TimeToText(true, t), S("07:08"));
    EXPECT_EQ(TimeToText(false, t), S("07:08:09"));
    EXPECT_EQ(TimeToText(true, QDateTime()), S("k.A."));
}

// Bits 1 to 7 stand for Sunday to Saturday, so 20 = 4 + 16 is Monday and Wednesday. Named ranges
// replace the list for some exact values: 131 = 128 + 2 + 1 reads "Wochenende", while 130, without
// bit 0, is listed day by day.
TEST(FunctionsGlobal, WeekdaysToText)
{
    const struct {
        int bits;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, ""}, // bit 0 is no day
        {20, "Mo , Mi "},
        {21, "Mo , Mi "},
        {124, "Montag bis Freitag"},
        {131, "Wochenende"},
        {195, "Freitag bis Sonntag"},
        {130, "So , Sa "},
        {254, "So , Mo , Di , Mi , Do , Fr , Sa "},
        {256, "!interner Fehler WT!"},
        {-1, "!interner Fehler WT!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeekdaysToText(c.bits), S(c.text)) << c.bits;
}

TEST(FunctionsGlobal, StatusSupplementAndBits)
{
    for (const char* ok : {"0", "9", "A", "X", "K"})
        EXPECT_TRUE(IsValidStatusSupplement(S(ok))) << ok;
    // Exactly one character is accepted and case matters.
    for (const char* bad : {"a", "x", "99", "", "B", "2", " "})
        EXPECT_FALSE(IsValidStatusSupplement(S(bad))) << bad;

    EXPECT_TRUE(IsBitSet(0x80000000LL, 31));
    // -1 has each bit set, yet positions 32 and -1 count as not set because they lie outside the
    // accepted range.
    EXPECT_FALSE(IsBitSet(-1, 32));
    EXPECT_FALSE(IsBitSet(-1, -1));
}

// The result tells whether the list was empty before, not whether appending worked. The last
// argument puts a blank after the comma, which is why "b" and "c" are joined differently.
TEST(FunctionsGlobal, AppendCommaList)
{
    QString list;
    EXPECT_TRUE(AppendCommaList(list, S("a"), true));
    EXPECT_FALSE(AppendCommaList(list, S("b"), true));
    EXPECT_FALSE(AppendCommaList(list, S("c"), false));
    EXPECT_EQ(list, S("a, b,c"));
}

// NaN entries are skipped and the first of equal values wins, so the two sevens give index 2. The
// maximum considers only values above zero: -2 and -5 have a minimum but no maximum, reported as
// NaN with index -1.
TEST(FunctionsGlobal, MinMaxOfDoubles)
{
    const double nan = std::nan("");
    const struct {
        QList<double> values;
        double min;
        int minIndex;
        double max;
        int maxIndex;
    } cases[] = {
        {{-2, -5}, -5, 1, nan, -1}, {{nan, 3, 7, 7, -1}, -1, 4, 7, 2}, {{0, 0}, 0, 0, nan, -1},
        {{}, nan, -1, nan, -1},     {{nan}, nan, -1, nan, -1},
    };
    for (const auto& c : cases) {
        const DoubleMinMax r = MinMaxOfDoubles(c.values);
        EXPECT_EQ(r.minIndex, c.minIndex);
        EXPECT_EQ(r.maxIndex, c.maxIndex);
        // NaN is not equal to itself, so a missing result needs isnan instead of EXPECT_EQ.
        if (c.minIndex >= 0)
            EXPECT_EQ(r.min, c.min);
        else
            EXPECT_TRUE(std::isnan(r.min));
        if (c.maxIndex >= 0)
            EXPECT_EQ(r.max, c.max);
        else
            EXPECT_TRUE(std::isnan(r.max));
    }
}

TEST(FunctionsGlobal, ProgramVersionHasFourParts)
{
    // The version is global to the application, so it is put back for the tests that follow.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(S("3.1.4"));
    // Three parts are padded with ".0", whereas an empty version stays empty and does not turn
    // into zeros.
    EXPECT_EQ(GetProgramVersion(), S("3.1.4.0"));
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(GetProgramVersion(), QString());
    QCoreApplication::setApplicationVersion(saved);
}

TEST(FunctionsGlobal, Colours)
{
    // Channels are averaged with integer division: (10 + 21) / 2 gives 15.
    EXPECT_EQ(MixColors(QColor(255, 0, 10), QColor(0, 255, 21)), QColor(127, 127, 15));
    // At 255 each channel is averaged with white: (100 + 255) / 2 gives 177.
    EXPECT_EQ(LightenColor(QColor(0, 100, 255), 255), QColor(127, 177, 255));
}

// A key is two letters and eight digits, in upper or lower case. VR and PA are refused although
// their shape fits, and a plus sign or blank is refused although number parsing may tolerate it.
TEST(FunctionsGlobal, ValidateRecordKey)
{
    for (const char* ok : {"KN00000017", "VG00000003", "PR12345678", "ER99999999", "xy00000000"})
        EXPECT_NO_THROW(ValidateRecordKey(S(ok))) << ok;
    for (const char* bad :
         {"VR00000003", "PA00000001", "RR0000001", "RR000000001", "KN+0000017", "KN 0000017", "KN0000001A", ""}) {
        try {
            ValidateRecordKey(S(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), S("Ungültiger Key: \"") + S(bad) + u'"');
        }
    }
}

TEST(FunctionsGlobal, ConfirmDeleteTexts)
{
    PresetDialogs dialogs;
    // Two answers serve four calls, because without the right to delete only a notice appears and
    // nothing is asked.
    dialogs.answer(DlgButton::Yes).answer(DlgButton::No);
    EXPECT_TRUE(ConfirmDelete(0, true));
    EXPECT_FALSE(ConfirmDelete(4, true));
    EXPECT_FALSE(ConfirmDelete(4, false));
    EXPECT_FALSE(ConfirmDelete(2, false));
    ASSERT_EQ(dialogs.shown().size(), 4u);
    EXPECT_EQ(dialogs.shown()[0].text, S("Diesen Besuch löschen?"));
    EXPECT_EQ(dialogs.shown()[0].buttons, DlgButton::Yes | DlgButton::No);
    EXPECT_EQ(dialogs.shown()[1].text, S("Diese Kurszuordnung löschen?"));
    EXPECT_EQ(dialogs.shown()[2].text, S("Sie haben nicht die nötigen Rechte um diese Kurszuordnung zu löschen!"));
    EXPECT_EQ(dialogs.shown()[3].text, S("Sie haben nicht die nötigen Rechte um diesen Vertrag zu löschen!"));
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

namespace {
// The code shown at the end of the prompt.
QString codeIn(const QString& prompt)
{
    // Anchored at the end, so digits elsewhere in the prompt cannot be taken for the code. Without
    // a match the result is empty and the size check in the test fails.
    static const QRegularExpression rx(QStringLiteral("\nCode: (\\d{4})$"));
    const auto m = rx.match(prompt);
    return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

// The code is not known beforehand, so the prepared input is a function that reads it from the
// prompt at the moment of asking.
TEST(FunctionsGlobal, ConfirmByCode)
{
    {
        PresetDialogs dialogs;
        dialogs.answerInputWith([](const QString& prompt) { return codeIn(prompt); });
        EXPECT_TRUE(ConfirmByCode(S("Vertrag löschen"), S("Um den Vertrag zu löschen")));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].caption, S("Vertrag löschen"));
        const QString code = codeIn(dialogs.shown()[0].text);
        ASSERT_EQ(code.size(), 4);
        EXPECT_EQ(dialogs.shown()[0].text,
                  S("Um den Vertrag zu löschen\ngeben Sie nachfolgenden Code ein!\n\nCode: ") + code);
    }
    {
        // Wrong, Retry with a new code, the old code typed again is wrong too, Retry, right.
        PresetDialogs dialogs;
        QString first, second, third;
        dialogs
            .answerInputWith([&](const QString& prompt) {
                first = codeIn(prompt);
                // Five characters can never equal a four-digit code, so this answer is certainly
                // wrong.
                return QString(first).append(u'0');
            })
            .answer(DlgButton::Retry)
            .answerInputWith([&](const QString& prompt) {
                second = codeIn(prompt);
                return first;
            })
            .answer(DlgButton::Retry)
            .answerInputWith([&](const QString& prompt) {
                third = codeIn(prompt);
                return third;
            });
        EXPECT_TRUE(ConfirmByCode(S("Fertigstatus setzen"), S("Um den Status zu setzen")));
        // Each retry must ask for a different code, or the old one typed again would be accepted.
        EXPECT_NE(first, second);
        EXPECT_NE(second, third);
        EXPECT_TRUE(dialogs.allAnswersUsed());
        // Three prompts with two error boxes between them; index 1 is the first error.
        ASSERT_EQ(dialogs.shown().size(), 5u);
        EXPECT_EQ(dialogs.shown()[1].type, DlgType::Error);
        EXPECT_EQ(dialogs.shown()[1].text, S("Code nicht korrekt"));
        EXPECT_EQ(dialogs.shown()[1].buttons, DlgButton::Abort | DlgButton::Retry);
    }
    {
        PresetDialogs dialogs;
        dialogs.answerInput(S("falsch")).answer(DlgButton::Abort);
        EXPECT_FALSE(ConfirmByCode(S("x"), S("y")));
        // Cancelling the input ends the question without an error box, so only one dialog joins
        // the two from the wrong code and Abort.
        dialogs.answerInput(std::nullopt);
        EXPECT_FALSE(ConfirmByCode(S("x"), S("y")));
        EXPECT_TRUE(dialogs.allAnswersUsed());
        EXPECT_EQ(dialogs.shown().size(), 3u);
    }
}
