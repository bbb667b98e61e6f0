// The service counters under the card's contract list, on the demo database with the server
// clock pinned around New Year: what is left of each service in its period, and the same counts
// in the day list and the check-in, which share the period rule.
#include <QMap>

#include <gtest/gtest.h>

#include "attendance/checkin/checkin_sql.h"
#include "attendance/daylist/daylist_sql.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "contracts/details/contract_details_frame.h"
#include "contracts/details/contract_details_sql.h"
#include "contracts_desk_test.h"
#include "data/core/db_connection.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/text.h"

namespace {

// SetUp looks for this contract by the same id written out in its SQL, so the two have to change
// together.
const QString kCountedKunde = QStringLiteral("KN00000951");
const QString kCountedVertrag = QStringLiteral("VG00000951");

// Adds one customer whose contract has a service for each kind of period, and reads the uses
// counted by three screens' statements into maps of the same shape, so that they can be compared
// directly.
class ContractCounters : public ContractsDeskTest {
protected:
    void SetUp() override
    {
        ContractsDeskTest::SetUp();
        // The rows may still be there from an earlier test; inserting them again would repeat the
        // ids and double the counts.
        if (db().scalar(S("SELECT COUNT(*) FROM tab_vertraege WHERE Rezept_ID='VG00000951'")).toInt() > 0)
            return;
        const Rows rows(db());
        rows.customer(kCountedKunde, S("Zähler"), S("Zora")).at(1).insert();
        // Valid from the start of 2024, so that the visit of 30 December 2024 falls within the
        // contract too.
        rows.contract(kCountedVertrag, kCountedKunde).at(1).valid(S("2024-01-01")).insert();
        // Position, service (Gerätetraining … Sauna), uses and period.
        const struct {
            int leistung;
            int dienstleistung;
            // Uses allowed per period. The flat rate has no limit and carries 0.
            int dpz;
            const char* art;
        } services[] = {
            {1, 1, 2, "Woche"}, {2, 2, 1, "Tag"}, {3, 3, 4, "Monat"}, {4, 4, 0, "Flatrate"}, {5, 5, 10, "Einheiten"}};
        for (const auto& s : services)
            rows.contractService(kCountedVertrag, s.leistung)
                .at(1)
                .service(s.dienstleistung)
                .quota(s.dpz, S(s.art))
                .insert();
        // Bit n of Leistung: the visit used position n.
        const struct {
            const char* id;
            const char* datum;
            // Position 1 is value 2 and position 5 is value 32, so 2 | 4 is one visit that used
            // positions 1 and 2. Bit 0 stands for no position here.
            int leistung;
        } visits[] = {
            {"BV00000951", "2025-01-02 10:00:00", 2},     // week 1 of 2025: not the week of 30.12.2025
            {"BV00000952", "2025-12-29 09:00:00", 2 | 4}, // Monday of week 1 of 2026, still 2025
            {"BV00000953", "2025-12-30 08:00:00", 2 | 4 | 8 | 16},
            {"BV00000954", "2025-12-01 08:00:00", 8 | 32},
            {"BV00000955", "2024-12-30 08:00:00", 8 | 32}, // December, a year before
            {"BV00000956", "2026-01-01 11:00:00", 2 | 8},  // week 1 of 2026 in 2026
        };
        for (const auto& v : visits)
            rows.visit(S(v.id), kCountedVertrag, S(v.datum)).at(1).leistung(v.leistung).insert();
    }

    void pin(const QDateTime& moment) { SetServerClock(desk->connection(), moment); }

    // Zaehler by service name, as each screen's statement counts it.
    QMap<QString, int> details()
    {
        QMap<QString, int> counts;
        const SqlRows rows = desk->connection().select(SqlVertragLeistungenZaehler(kCountedVertrag, 1));
        for (size_t i = 0; i < rows.rows.size(); ++i)
            counts[rows.value(i, S("Dienstleistung")).toString()] = rows.value(i, S("Zaehler")).toInt();
        return counts;
    }
    // The statement asks by customer, so rows of other contracts are left out before the counts
    // are compared. Without a moment as argument, it depends on the pinned server clock.
    QMap<QString, int> dayList()
    {
        QMap<QString, int> counts;
        const SqlRows rows = desk->connection().select(SqlCustomerServices(kCountedKunde, 1));
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            if (rows.value(i, S("Rezept_ID")).toString() == kCountedVertrag)
                counts[rows.value(i, S("Leistungen")).toString()] = rows.value(i, S("Zaehler")).toInt();
        }
        return counts;
    }
    // Takes the moment as an argument, unlike the other two, so callers must pass the one the
    // clock is pinned to, or the periods differ.
    QMap<QString, int> checkIn(const QDateTime& moment)
    {
        QMap<QString, int> counts;
        const SqlRows rows = desk->connection().select(SqlCheckInServices(kCountedKunde, 1, moment, false));
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            if (rows.value(i, S("Rezept_ID")).toString() == kCountedVertrag)
                counts[rows.value(i, S("HM")).toString()] = rows.value(i, S("Z")).toInt();
        }
        return counts;
    }
    // Moves the frame's own cursor through the rows. DurchfuehrungenRed() takes no row and has to
    // be asked while the cursor stands on the one it is meant for.
    static QStringList shown(TFrame_Vertrag_Details& frame)
    {
        QStringList lines;
        Dataset& rows = frame.ADOQuery_Vertrag_Details();
        for (rows.first(); !rows.eof(); rows.next())
            lines << rows.fieldByName(S("LNr_Dienstleistung")).asString() + S(" | ") +
                         rows.fieldByName(S("Durchfuehrungen")).asString() +
                         (frame.DurchfuehrungenRed() ? S(" | rot") : QString());
        return lines;
    }
};

// On 30 December the visits of the 29th and 30th use up the weekly 2, and two December visits
// leave 2 of 4 for the month. On 2 January only the visit of 1 January counts for week and month,
// leaving 1 and 3. Units have no period: the visits of December 2024 and 2025 both count each
// time, 10 - 2 = 8.
TEST_F(ContractCounters, EachPeriodCountsAroundNewYearAlikeInEveryScreen)
{
    const struct {
        QDateTime now;
        QStringList shown;
    } days[] = {
        // Tuesday of ISO week 1 of 2026, still in 2025: 1 and 2 January 2025 were week 1 of 2025.
        {QDateTime(QDate(2025, 12, 30), QTime(15, 0)),
         {S("1. Gerätetraining | noch 0 von 2 in dieser Woche | rot"), S("2. Kursteilnahme | noch 0 von 1 heute | rot"),
          S("3. Rückenschule | noch 2 von 4 in diesem Monat"), S("4. Aquafitness | Flatrate"),
          S("5. Sauna | noch 8 von 10 Einheiten")}},
        // Friday of the same ISO week, in 2026: the week's days in 2025 no longer count.
        {QDateTime(QDate(2026, 1, 2), QTime(9, 0)),
         {S("1. Gerätetraining | noch 1 von 2 in dieser Woche"), S("2. Kursteilnahme | noch 1 von 1 heute"),
          S("3. Rückenschule | noch 3 von 4 in diesem Monat"), S("4. Aquafitness | Flatrate"),
          S("5. Sauna | noch 8 von 10 Einheiten")}},
    };
    TFrame_Vertrag_Details frame;
    auto* grid = frame.findChild<TZorvDevDbGrid*>(S("ZorvDevDbGrid_Kunde_Vertrag_Aktuell_Leistungen"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Columns().Items(1)->TitleCaption(), S("Durchfuehrungen"));
    for (const auto& day : days) {
        SCOPED_TRACE(day.now.toString(Qt::ISODate).toStdString());
        // Must come before the loading, since the rows are counted against the server's time at
        // that moment.
        pin(day.now);
        frame.LoadLeistungen(kCountedVertrag, 1);
        EXPECT_EQ(shown(frame), day.shown);
        const QMap<QString, int> counted = details();
        // Comparing whole maps also fails when a screen lacks a service or names it differently,
        // not just when a number is off.
        EXPECT_EQ(dayList(), counted);
        EXPECT_EQ(checkIn(day.now), counted);
    }
    // An empty id empties the list.
    frame.LoadLeistungen(QString(), 0);
    EXPECT_FALSE(frame.ADOQuery_Vertrag_Details().active());
}

TEST_F(ContractCounters, APeriodWithoutItsTextShowsRed)
{
    pin(QDateTime(QDate(2025, 12, 30), QTime(15, 0)));
    // Takes away the text for monthly periods before the frame loads, while the contract still has
    // a monthly service.
    db().execute(S("DELETE FROM tab_intervalle_bez WHERE Intervall_Art='Monat'"));
    TFrame_Vertrag_Details frame;
    frame.LoadLeistungen(kCountedVertrag, 1);
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // later tests would miss the text. The frame keeps what it has loaded. The leading blank
    // belongs to the text, which is appended straight after the number.
    db().execute(S("INSERT INTO tab_intervalle_bez (Intervall_Art, Uebrig) VALUES ('Monat', ' in diesem Monat')"));
    ASSERT_TRUE(frame.ADOQuery_Vertrag_Details().locate(S("Dienstleistung"), S("Rückenschule")));
    EXPECT_EQ(frame.ADOQuery_Vertrag_Details().fieldByName(S("Durchfuehrungen")).asString(),
              S("fehlende Intervallangabe"));
    // Red comes from the missing text alone: at this moment 2 of the 4 monthly uses are still
    // left.
    EXPECT_TRUE(frame.DurchfuehrungenRed());
}

// Checks the text and its colour without a database. Uses beyond the quota show as a negative
// rest, 2 - 3 = -1, and are not cut off at 0.
TEST(ContractCounterTexts, TextAndColourOfTheUses)
{
    const struct {
        const char* beschreibung;
        int dpz;
        int zaehler;
        const char* text;
        bool red;
    } cases[] = {
        {" in dieser Woche", 2, 1, "noch 1 von 2 in dieser Woche", false},
        {" in dieser Woche", 2, 3, "noch -1 von 2 in dieser Woche", true},
        {"Flatrate", 0, 5, "Flatrate", false},
        {"", 1, 0, "fehlende Intervallangabe", true},
    };
    for (const auto& c : cases) {
        const QString text = DurchfuehrungenText(S(c.beschreibung), c.dpz, c.zaehler);
        EXPECT_EQ(text, S(c.text));
        // The colour depends on the finished text as well as the numbers: a flat rate with 0
        // allowed and 5 used is not red, while the missing period text is red although 1 - 0 = 1
        // use is left.
        EXPECT_EQ(DurchfuehrungenInRed(text, c.dpz, c.zaehler), c.red) << c.text;
    }
}

} // namespace
