// The time and text rules of the working-time records as tables of cases.
#include <gtest/gtest.h>

#include "data/core/db_error.h"
#include "staff/record/timesheet_rows.h"
#include "staff/timesheet/timesheet_rules.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

TEST(TimesheetTexts, TimesWeekdaysAndNames)
{
    // The input is whole minutes: 65 is 1 x 60 + 5. 1500 minutes is 25 x 60 and gives "25:00", so
    // a sum of hours runs past 24 and does not wrap to the next day.
    const std::pair<int, const char*> minutes[] = {{0, "00:00"}, {65, "01:05"}, {485, "08:05"}, {1500, "25:00"}};
    for (const auto& [m, text] : minutes)
        EXPECT_EQ(MinutenAlsText(m), S(text)) << m;

    // Day names from our own table, weeks by ISO 8601, whatever the locale of the machine.
    const std::pair<const char*, const char*> weekdays[] = {
        {"2025-01-05", "So (1)"}, {"2024-12-30", "Mo (1)"}, {"2024-12-29", "So (52)"}, {"2024-06-03", "Mo (23)"}};
    // Monday 2024-12-30 opens the ISO week that holds Thursday 2025-01-02, so it is already week
    // 1, and Sunday 2025-01-05 closes that same week. One day earlier, 2024-12-29 still belongs to
    // week 52.
    for (const auto& [date, text] : weekdays)
        EXPECT_EQ(AznWochentag(D(date)), S(text)) << date;

    // A clock time is kept as the number hours x 100 + minutes, not as minutes: 830 is 08:30,
    // which is 8 x 60 + 30 = 510 minutes. Plain subtraction of two such numbers would not give a
    // duration.
    EXPECT_EQ(ZeitInMinuten(830), 510);
    EXPECT_EQ(ZeitAlsUhrzeit(830), QTime(8, 30));
    EXPECT_EQ(UhrzeitAlsZeit(QTime(17, 5)), 1705);
    // 01:00 to 04:00 on the night the clocks go forward still lasts three hours.
    EXPECT_EQ(DauerText(100, 400), S("03:00"));
    // An end before the start yields a word, not a negative duration.
    EXPECT_EQ(DauerText(800, 700), S("ungültig"));

    // The input is 10 + 300 characters long, and the short form stops at 200.
    EXPECT_EQ(AznBemerkungKurz(S("eins\r\nzwei") + QString(300, u'x')).length(), 200);
    // The carriage return and the line feed each become one blank, which is why two stand between
    // the words.
    EXPECT_EQ(AznBemerkungKurz(S("eins\r\nzwei")), S("eins  zwei"));
    // A count of 0 leaves the bracket out; 8 adds it.
    EXPECT_EQ(AznLeistungUndTN(S("Gruppe"), 0), S("Gruppe"));
    EXPECT_EQ(AznLeistungUndTN(S("Gruppe"), 8), S("Gruppe (8 TN)"));
    // A null name brings the placeholder, with the customer id in the brackets. The id is empty
    // here, so the brackets stay empty too.
    EXPECT_EQ(AznKundeText(QVariant(), QString()), S("Kunde noch nicht angelegt ()"));
    EXPECT_EQ(AznKundeText(S("Muster, Erika"), S("KN00000001")), S("Muster, Erika"));
    // History ids are ten digits without a prefix; customer ids below are the prefix and eight
    // digits.
    EXPECT_EQ(AznVerlaufId(123), S("0000000123"));
    EXPECT_EQ(AznKundenIdAusNummer(S("4711")), S("KN00004711"));
    // Input that is not a number gives an empty id, so no key is made up from a name.
    EXPECT_EQ(AznKundenIdAusNummer(S("Mey")), QString());
}

TEST(TimesheetNumbers, NextIdsFromTheHighestKey)
{
    // A null highest key means there is no record yet, and numbering starts at 1.
    EXPECT_EQ(AznNaechsteId(QVariant(), S("AZ")), S("AZ00000001"));
    // The highest key may come as a bare number or with its prefix. From "BE00000009" the prefix
    // is taken off, 9 becomes 10, and the result is filled up to eight digits again.
    EXPECT_EQ(AznNaechsteId(41, S("AZ")), S("AZ00000042"));
    EXPECT_EQ(AznNaechsteId(S("BE00000009"), S("BE")), S("BE00000010"));
    // A key whose rest is not a number throws instead of restarting at 1, where the new id could
    // meet an existing one.
    EXPECT_THROW(AznNaechsteId(S("BE0000000X"), S("BE")), DataError);
}

TEST(TimesheetOverlaps, TouchingSpansDoNotOverlap)
{
    // The times are clock numbers. Against 800 to 1000, a start at 1000 only touches and is free,
    // while 959 lies one minute inside. Likewise an end at 1200 is free before the span from 1200
    // to 1300, and 1201 is not.
    const struct {
        QList<std::pair<int, int>> others;
        int start;
        int end;
        bool free;
    } cases[] = {
        {{}, 800, 1000, true},
        {{{800, 1000}}, 1000, 1100, true},
        {{{800, 1000}}, 959, 1030, false},
        {{{800, 1000}, {1200, 1300}}, 1030, 1200, true},
        {{{800, 1000}, {1200, 1300}}, 1030, 1201, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AznOhneUeberschneidung(c.others, c.start, c.end), c.free) << c.start << "-" << c.end;
}

TEST(TimesheetPaging, LabelsAndButtons)
{
    // The offset counts from 0 and the label from 1: offset 20 with 20 rows a page reads 21 to 40.
    // The last page ends at the total, 45, not at 60. An empty list says 0 to 0, and page size 0
    // stands for no paging, with both buttons off.
    const struct {
        int total, offset, pageSize;
        const char* text;
        bool next, prior;
    } cases[] = {
        {45, 0, 20, "1 bis 20 von 45 Datensätzen", true, false},
        {45, 20, 20, "21 bis 40 von 45 Datensätzen", true, true},
        {45, 40, 20, "41 bis 45 von 45 Datensätzen", false, true},
        {0, 0, 20, "0 bis 0 von 0 Datensätzen", false, false},
        {45, 0, 0, "Alle Datensätze (45)", false, false},
    };
    for (const auto& c : cases) {
        const AznSeite seite = AznSeitenInfo(c.total, c.offset, c.pageSize);
        EXPECT_EQ(seite.text, S(c.text));
        EXPECT_EQ(seite.naechsteAktiv, c.next) << c.text;
        EXPECT_EQ(seite.vorigeAktiv, c.prior) << c.text;
    }
}

TEST(TimesheetTypeAhead, NothingBelowTheMinimumAndEqualityForNumbers)
{
    // Two typed characters stay below the minimum of three, so there is no search at all.
    EXPECT_FALSE(AznSucheAus(S("Mu"), 3).has_value());
    // Empty text gives no search even when the minimum is 0.
    EXPECT_FALSE(AznSucheAus(QString(), 0).has_value());
    // Text is found whatever its case, umlauts included, and a percent sign is no wildcard as it
    // would be in SQL LIKE.
    const struct {
        const char* typed;
        const char* value;
        bool matches;
    } cases[] = {
        {"123", "KN00000123", false}, // a number compares whole
        {"123", "123", true},         {"müller", "Müller-4, Vorname", true}, {"O'Brien", "O'Brien, Sean", true},
        {"a%b", "axb", false}, // typed text is text
    };
    for (const auto& c : cases) {
        const std::optional<AznSuche> suche = AznSucheAus(S(c.typed), 3);
        // The loop reads the optional's value next, so an empty one has to end the test here.
        ASSERT_TRUE(suche.has_value());
        EXPECT_EQ(AznSucheTrifft(*suche, S(c.value)), c.matches) << c.typed << " " << c.value;
    }
}

TEST(TimesheetPeriods, PresetsFromToday)
{
    // A day in January makes the previous month fall into the previous year.
    const QDate january = D("2025-01-15");
    const struct {
        AznZeitraum preset;
        const char* from;
        const char* to;
    } cases[] = {
        {AznZeitraum::AktuellerMonat, "2025-01-01", "2025-01-31"},
        {AznZeitraum::LetzterMonat, "2024-12-01", "2024-12-31"},
        {AznZeitraum::AktuellesJahr, "2025-01-01", "2025-12-31"},
        {AznZeitraum::LetztesJahr, "2024-01-01", "2024-12-31"},
    };
    for (const auto& c : cases) {
        const auto [from, to] = AznZeitraumVon(c.preset, january);
        EXPECT_EQ(from, D(c.from));
        EXPECT_EQ(to, D(c.to));
    }
}

TEST(TimesheetCompleteness, ListsWhatIsMissing)
{
    // The five flags come first, then the start and the end.
    AznEingabe complete{true, true, true, true, true, QTime(8, 0), QTime(9, 0)};
    EXPECT_EQ(AznFehlendeAngaben(complete), QString());
    AznEingabe same = complete;
    same.ende = QTime(8, 0);
    EXPECT_EQ(AznFehlendeAngaben(same), S(" Startzeit = Endzeit\n"));
    // The one flag left true is the need for a customer, so the missing customer is listed. Two
    // times of 00:00 count as not entered and are not reported as an equal start and end.
    AznEingabe none{false, false, false, true, false, QTime(0, 0), QTime(0, 0)};
    EXPECT_EQ(AznFehlendeAngaben(none), S(" Mitarbeiter\n Bereich\n Leistung\n Kunde\n Zeitangaben fehlen\n"));
    // An end before the start may be work past midnight: it is split there, the day ends at 24:00.
    const QString split =
        S(" Endzeit liegt vor Startzeit\n Arbeit über Mitternacht bitte teilen: bis 24:00 und ab 00:00 am nächsten "
          "Tag\n");
    AznEingabe backwards = complete;
    backwards.ende = QTime(7, 0);
    EXPECT_EQ(AznFehlendeAngaben(backwards), split);
    AznEingabe night = complete;
    night.beginn = QTime(22, 0);
    night.ende = QTime(6, 0);
    EXPECT_EQ(AznFehlendeAngaben(night), split);
    // QTime cannot hold 24:00, so the end of the day is 00:00 together with endeMitternacht.
    night.ende = QTime(0, 0);
    night.endeMitternacht = true;
    EXPECT_EQ(AznFehlendeAngaben(night), QString());
    // An entry of another location needs no customer.
    AznEingabe elsewhere = complete;
    elsewhere.kundeNoetig = false;
    elsewhere.kunde = false;
    EXPECT_EQ(AznFehlendeAngaben(elsewhere), QString());
}

TEST(TimesheetMonth, DayMinutesAndTheMonthsRealLastDay)
{
    // Counted entries come first; a break clears the counted minutes it lies on.
    const struct {
        // 08:00 to 10:00 and 09:00 to 11:00 cover three hours, because the shared hour counts
        // once. A break from 10:00 to 10:30 inside 08:00 to 12:00 leaves 240 - 30 = 210 minutes.
        // The collision flag falls on the later entry of the list, and a break alone neither
        // counts nor collides.
        QList<AznTagesEintrag> day;
        const char* text;
        QList<bool> collisions;
    } days[] = {
        {{}, "---", {}},
        {{{800, 1000, true}, {900, 1100, true}}, "03:00", {false, true}},
        {{{800, 1200, true}, {1000, 1030, false}}, "03:30", {false, true}},
        {{{1000, 1030, false}}, "---", {false}},
        {{{800, 900, true}, {900, 1000, true}}, "02:00", {false, false}},
    };
    for (const auto& c : days) {
        const AznTagesBilanz bilanz = AznTagesMinuten(c.day);
        EXPECT_EQ(AznTagesText(bilanz.minuten), S(c.text)) << c.text;
        EXPECT_EQ(bilanz.kollision, c.collisions) << c.text;
    }

    // The single entry lies on the month's last day, so a month cut short or run on by a day would
    // miss it in the last row.
    const struct {
        int year;
        int month;
        int days;
        const char* last;
    } months[] = {{2025, 4, 30, "30. MI"}, {2024, 2, 29, "29. DO"}, {2025, 2, 28, "28. FR"}, {2024, 12, 31, "31. DI"}};
    for (const auto& m : months) {
        const AznMonatsBild bild = AznMonatsGrafik(m.year, m.month, {{m.days, {800, 900, true}, {}}}, false);
        // One row stands ahead of the days, so the index of a row is the number of its day.
        ASSERT_EQ(bild.zeilen.size(), m.days + 1) << m.year << '-' << m.month;
        EXPECT_EQ(bild.zeilen.last().value(0), S(m.last));
        EXPECT_EQ(bild.zeilen.last().value(2), S("01:00"));
        EXPECT_EQ(bild.gesamt, S("01:00"));
    }
    // A month without entries totals "00:00", unlike the "---" of an empty day.
    EXPECT_EQ(AznMonatsGrafik(2025, 4, {}, false).gesamt, S("00:00"));

    // The second of two overlapping bars is red only when collisions are highlighted; a bar lies
    // at one pixel per two minutes.
    const QList<AznMonatsEintrag> overlap = {{3, {800, 1000, true}, {}}, {3, {900, 1100, true}, {}}};
    const AznMonatsBild plain = AznMonatsGrafik(2025, 4, overlap, false);
    const AznMonatsBild marked = AznMonatsGrafik(2025, 4, overlap, true);
    ASSERT_EQ(marked.balken.size(), 2);
    EXPECT_EQ(plain.balken[1].farbe, AznBalkenFarbe::Gezaehlt);
    EXPECT_EQ(marked.balken[1].farbe, AznBalkenFarbe::Kollision);
    EXPECT_EQ(marked.balken[1].zeile, 3);
    // 09:00 is minute 540, hence pixel 270; the two hours to 11:00 are 120 minutes, hence 60
    // pixels.
    EXPECT_EQ(marked.balken[1].links, 270);
    EXPECT_EQ(marked.balken[1].breite, 60);
}

} // namespace
