/*
 * Checks the SQL behind the contracts overview, from the small building blocks up to the rows the
 * statements return. The first test needs no database and looks at the location condition, the
 * period shortcuts and the column set-up. The others fill the tables with five contracts chosen so
 * that modes, locations and dates tell them apart. They build a VertraegeAuswahl, turn it into a
 * statement with SqlVertraege and compare the rows as short strings, with the period fixed to
 * March 2026. The customer's details come from a statement of their own, SqlVertragDetails.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "contracts/overview/vertraege_sql.h"
#include "data/core/db_connection.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

TEST(VertraegeOverview, LocationsAndPeriods)
{
    // The first member of the pair lifts the restriction whatever ids follow, hence the condition
    // "1", which holds for all rows. Without ids the result is "0", which holds for none; an empty
    // IN() would not be valid SQL.
    EXPECT_EQ(StandortCondition(S("Standort_ID"), {true, {1}}), S("1"));
    EXPECT_EQ(StandortCondition(S("Standort_ID"), {false, {}}), S("0"));
    EXPECT_EQ(StandortCondition(S("Standort_ID"), {false, {2}}), S("Standort_ID=2"));
    EXPECT_EQ(StandortCondition(S("Standort_ID"), {false, {1, 3}}), S("Standort_ID IN(1,3)"));
    // Counted from 17 March 2026: 0 is the current month, 1 the month before, 2 the current year
    // and 3 the year before. Both ends belong to the period, and shortcut 1 has to find that
    // February 2026 ends on the 28th.
    const struct {
        int shortcut;
        const char* von;
        const char* bis;
    } periods[] = {{0, "2026-03-01", "2026-03-31"},
                   {1, "2026-02-01", "2026-02-28"},
                   {2, "2026-01-01", "2026-12-31"},
                   {3, "2025-01-01", "2025-12-31"}};
    for (const auto& p : periods)
        EXPECT_EQ(VertraegeZeitraum(p.shortcut, D("2026-03-17")), std::pair(D(p.von), D(p.bis))) << p.shortcut;
    EXPECT_FALSE(SetupFlexColumn(VertraegeModus::Alle).visible);
    // Open amounts are listed whatever their date, so this mode offers no period.
    EXPECT_FALSE(SetupFlexColumn(VertraegeModus::OffenePosten).period);
    EXPECT_EQ(SetupFlexColumn(VertraegeModus::OffenePosten).alignment, Qt::AlignRight);
}

// Contracts at locations 1 to 3 (the user may see 1 and 2), the period is March 2026:
// VG01 Müller concluded in March by Eva Engel, running January to June with the service "Geräte";
// VG02 Becker concluded in March by an unknown employee, open-ended, no services;
// VG03 Schulz at 2 concluded in February, begun 2 March, whose service begins in April;
// VG04 Zorn ended 15 March with two open invoices and a paid one; VG05 Vogel at 3.
class VertraegeOverviewDb : public DbTest {
protected:
    void SetUp() override
    {
        // The tests compare complete lists, so rows left by other tests would break them.
        truncate({S("tab_vertraege"), S("tab_vertraege_laufzeit"), S("tab_vertrag_leistungen"),
                  S("tab_vertrag_dienstleistungen"), S("tab_vertragsmodelle"), S("tab_vertraege_rechnungen"),
                  S("tab_kunden"), S("tab_mitarbeiter")});
        Rows rows(db());
        rows.staff(S("MA00000001"), S("Eva"), S("Engel")).insert();
        rows.contractModel(S("VM00000001"), S("Fit")).insert();
        rows.row(S("tab_vertrag_dienstleistungen"))
            .set({{"Dienstleistung_ID", 1}, {"Bezeichnung", S("Geräte")}})
            .insert();
        // A null bis stands for an open-ended contract.
        const struct {
            const char* id;
            int standort;
            const char* kunde;
            const char* name1;
            const char* name2;
            const char* abschluss;
            const char* ab;
            const char* bis;
        } contracts[] = {
            {"VG00000001", 1, "KN00000001", "Anna", "Müller", "2026-03-05", "2026-01-01", "2026-06-30"},
            {"VG00000002", 1, "KN00000002", "Bert", "Becker", "2026-03-20", "2026-02-01", nullptr},
            {"VG00000003", 2, "KN00000003", "Carl", "Schulz", "2026-02-10", "2026-03-02", nullptr},
            {"VG00000004", 1, "KN00000004", "Dora", "Zorn", "2025-03-01", "2025-03-16", "2026-03-15"},
            {"VG00000005", 3, "KN00000005", "Vera", "Vogel", "2026-03-10", "2026-03-10", nullptr},
        };
        for (const auto& c : contracts) {
            // Customer and contract go to the same location, because a contract finds its customer
            // by id and location together.
            rows.customer(S(c.kunde), S(c.name1), S(c.name2)).at(c.standort).insert();
            rows.contract(S(c.id), S(c.kunde))
                .at(c.standort)
                .signedOn(D(c.abschluss))
                .valid(D(c.ab), D(c.bis))
                .insert();
        }
        db().execute(
            S("UPDATE tab_vertraege SET Erfass_ID='MA00000001', VM_ID='VM00000001' WHERE Rezept_ID='VG00000001'"));
        // No employee has this id, which is how VG02 comes to show "k. A." in the mode Abschluss.
        // It also has no model, with the same result in Modelle.
        db().execute(S("UPDATE tab_vertraege SET Erfass_ID='MA00000099' WHERE Rezept_ID='VG00000002'"));
        db().execute(S("UPDATE tab_vertraege SET istFertig=1, FertigDatum='2026-03-15' WHERE Rezept_ID='VG00000004'"));
        rows.contractService(S("VG00000001"), 1).service(1).insert();
        // 1 April is the day after the period's end, the nearest date at which the service must
        // not count.
        rows.contractService(S("VG00000003"), 1).at(2).service(1).set("GueltigAb", D("2026-04-01")).insert();
        // The two open invoices add up to 30.00 + 20.50 = 50.50, listed as 5050 cents. The third
        // one has status 4 and must not raise the sum to 6050.
        rows.invoice(S("VG00000004"), D("2026-01-31")).set({{"Status", 2}, {"ZahlungsBetrag", S("30.00")}}).insert();
        rows.invoice(S("VG00000004"), D("2026-02-28")).set({{"Status", 3}, {"ZahlungsBetrag", S("20.50")}}).insert();
        rows.invoice(S("VG00000004"), D("2025-12-31")).set({{"Status", 4}, {"ZahlungsBetrag", S("10.00")}}).insert();
    }

    // "Vertrag_ID flx" of the listed contracts, by contract id.
    static QStringList listed(VertraegeAuswahl a)
    {
        a.von = D("2026-03-01");
        a.bis = D("2026-03-31");
        // Fills in the usual user's locations when the caller gave none. An empty list of ids can
        // therefore not be tested through this helper.
        if (a.standorte.ids.isEmpty())
            a.standorte.ids = {1, 2};
        QStringList out;
        // The order is appended here, so the statement must end where an ORDER BY may follow.
        // Without it the comparison would depend on the server's row order.
        const SqlRows rows = db().select(SqlVertraege(a) + S(" ORDER BY Vertrag_ID"));
        for (size_t i = 0; i < rows.rows.size(); ++i)
            out << QString(rows.value(i, S("Vertrag_ID")).toString() + u' ' + rows.value(i, S("flx")).toString())
                       .trimmed();
        return out;
    }
};

TEST_F(VertraegeOverviewDb, EveryModeListsItsContracts)
{
    // VG05 was concluded in March but is at location 3, outside the ids 1 and 2, so it appears
    // nowhere here. VG03 is in Alle but not in Zeitraum: it began on 2 March, and Zeitraum wants
    // contracts that run through the whole period. VG04 is finished and shows up only under
    // Beendet and OffenePosten.
    const struct {
        VertraegeModus modus;
        QStringList expected;
    } cases[] = {
        {VertraegeModus::Abschluss, {S("VG00000001 Eva Engel"), S("VG00000002 k. A.")}},
        {VertraegeModus::Alle, {S("VG00000001"), S("VG00000002"), S("VG00000003")}},
        {VertraegeModus::Beendet, {S("VG00000004 15.03.2026")}},
        // Schulz's service begins after the period: not listed, though the contract has no end.
        {VertraegeModus::Leistungen, {S("VG00000001 Geräte")}},
        {VertraegeModus::Modelle, {S("VG00000001 Fit"), S("VG00000002 k. A.")}},
        {VertraegeModus::OffenePosten, {S("VG00000004 5050")}},
        {VertraegeModus::Zeitraum, {S("VG00000001"), S("VG00000002")}},
    };
    for (const auto& c : cases) {
        VertraegeAuswahl a;
        a.modus = c.modus;
        a.geld = true;
        EXPECT_EQ(listed(a), c.expected) << VertraegeModusText(c.modus).toStdString();
    }
}

TEST_F(VertraegeOverviewDb, LocationsFilterAndNameSearch)
{
    // listed() still adds the ids 1 and 2 for a supervisor, but standorte.every overrides them.
    // That is why VG05 at location 3 appears in the first case.
    const auto alle = [](int standort, bool supervisor, const QString& flex, const QString& name,
                         VertraegeModus modus = VertraegeModus::Alle) {
        VertraegeAuswahl a;
        a.modus = modus;
        a.standort = standort;
        a.standorte.every = supervisor;
        a.flex = flex;
        a.name = name;
        return listed(a);
    };
    EXPECT_EQ(alle(0, true, {}, {}), (QStringList{S("VG00000001"), S("VG00000002"), S("VG00000003"), S("VG00000005")}));
    EXPECT_EQ(alle(2, false, {}, {}), QStringList{S("VG00000003")});
    // The filter works on the text shown in the column, ignores case and matches inside it: "eng"
    // finds "Eva Engel".
    EXPECT_EQ(alle(0, false, S("eng"), {}, VertraegeModus::Abschluss), QStringList{S("VG00000001 Eva Engel")});
    EXPECT_EQ(alle(0, false, {}, S("müll")), QStringList{S("VG00000001")}) << "case-free";
    // Tried with both kinds of quote, since either can delimit a literal. The backslash in front
    // must not swallow the escaping of the quote.
    EXPECT_TRUE(alle(0, false, {}, S("x\\' OR 1=1 --")).isEmpty());
    EXPECT_TRUE(alle(0, false, {}, S("x\\\" OR 1=1 --")).isEmpty());
}

TEST_F(VertraegeOverviewDb, DetailsOfTheCustomer)
{
    // The mobile number is stored first and has the lower contact id, yet the telephone must come
    // first in the result. The order therefore cannot be that of storing.
    Rows(db()).contact(S("KO00000001"), S("KN00000004"), 2, S("0170 123")).insert();
    Rows(db()).contact(S("KO00000002"), S("KN00000004"), 1, S("030 456")).insert();
    const SqlRows rows = db().select(SqlVertragDetails(S("KN00000004"), 1, true));
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.value(0, S("Kontakt")).toString(), S("Telefon 030 456\r\nMobil 0170 123"));
    // The same two open invoices as in the list, here in euros and not in cents.
    EXPECT_DOUBLE_EQ(rows.value(0, S("OP")).toDouble(), 50.5);
    // A customer without open invoices gets null and not 0; the frame hides its amount panel on
    // that.
    EXPECT_TRUE(db().select(SqlVertragDetails(S("KN00000001"), 1, true)).value(0, S("OP")).isNull());
}

} // namespace
