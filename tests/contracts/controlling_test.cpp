/*
 * Runs the statements that SqlControlling builds for the three evaluations against a test database
 * and checks the rows they return. The ControllingTest fixture empties the tables and stores a
 * small March 2026 before each test; the tests add invoices, fees, prescriptions and visits of
 * their own, and most read the outcome through result() as joined strings. The turnover is checked
 * in two ways: against amounts worked out by hand, and against SqlTurnoverOfVisits, a second
 * statement that must give the same rows for a period. The last test repeats that comparison on
 * the demo data.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "contracts/controlling/controlling_sql.h"
#include "data/core/db_connection.h"
#include "support/demo_database.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/visit_month_checks.h"

namespace {

// March 2026 at "Standort Mitte": Anna Müller (Frau) with a contract of the model "Fit" and an
// account, Bert Becker (Herr) with a contract without model and account.
class ControllingTest : public DbTest {
protected:
    void SetUp() override
    {
        // The tests compare complete result lists, so a row left behind by an earlier test would
        // appear as an extra line or change a sum.
        truncate({S("tab_vertraege"), S("tab_vertraege_rechnungen"), S("tab_vertragsmodelle"), S("tab_kunden"),
                  S("tab_orte"), S("tab_standorte"), S("tab_bankverbindungen"), S("tab_kontakte"), S("tab_rezepte"),
                  S("tab_besuchsverlauf"), S("tab_hmk_rehakatalog")});
        Rows rows(db());
        rows.location(1, S("Mitte"), S("Standort Mitte")).insert();
        rows.place(1, S("12345"), S("Altstadt")).insert();
        rows.customer(S("KN00000001"), S("Anna"), S("Müller"))
            .set({{"Anrede_ID", 2}, {"Ort_ID", 1}, {"Strasse", S("Hauptstraße 1")}})
            .insert();
        rows.customer(S("KN00000002"), S("Bert"), S("Becker")).set({{"Anrede_ID", 1}, {"Ort_ID", 1}}).insert();
        rows.contractModel(S("VM00000001"), S("Fit"))
            .set({{"Dienstleister_ID", S("DL00000001")}, {"Beschreibung", S("Gerätetraining")}})
            .insert();
        // The two contracts carry the first and the last day of March, the edges of the period
        // that result() asks for. Both must appear among the debtors, so neither edge may be
        // excluded.
        rows.contract(S("VG00000001"), S("KN00000001"))
            .model(S("VM00000001"))
            .provider(S("DL00000001"))
            .valid(D("2026-03-01"))
            .set("BK_ID", S("BK00000001"))
            .insert();
        rows.contract(S("VG00000002"), S("KN00000002")).valid(D("2026-03-31")).insert();
        rows.bankAccount(S("BK00000001"), S("KN00000001"))
            .set({{"BLZ", 37040044}, {"Kontonummer", S("532013000")}, {"Kontoinhaber", S("Anna Müller")}})
            .insert();
        // The higher contact number is stored first on purpose: the debtors must show "030 1" from
        // KO00000001, which proves that the number decides and not the order of insertion. Kind 1
        // is expected as Telefon and kind 3 as EMail, while Mobil stays empty.
        rows.contact(S("KO00000002"), S("KN00000001"), 1, S("030 2")).insert();
        rows.contact(S("KO00000001"), S("KN00000001"), 1, S("030 1")).insert();
        rows.contact(S("KO00000003"), S("KN00000001"), 3, S("anna@example.org")).insert();
    }

    // The rows of the evaluation over March, the named columns joined by "|".
    static QStringList result(ControllingAbfrage abfrage, const QStringList& columns)
    {
        QStringList out;
        // The period is fixed to March 2026, so test data has to lie around that month. Row order
        // is kept as the server returns it, which lets callers check the sorting; those who don't
        // care about it sort the list themselves.
        const SqlRows rows = db().select(SqlControlling(abfrage, D("2026-03-01"), D("2026-03-31")));
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            QStringList cells;
            for (const QString& c : columns) {
                const QVariant v = rows.value(i, c);
                // A null becomes an empty cell, so a missing value shows as two bars side by side.
                // Numbers lose trailing zeros on the way to text: 39.90 is expected as "39.9" and
                // 20.00 as "20".
                cells << (v.isNull() ? QString() : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(ControllingTest, PaidInvoicesByDayOfPaymentThenName)
{
    // Three of the five rows count: status 4 with a StatusDatum in March. The fourth was changed
    // in March but has status 2, and the fifth was paid on 27 February. The billed periods of the
    // three end in January or February, so the day of payment selects them and not the period
    // billed.
    const struct {
        const char* vertrag;
        const char* ende;
        const char* betrag;
        int status;
        const char* bezahlt;
    } invoices[] = {{"VG00000001", "2026-02-28", "39.90", 4, "2026-03-10 09:00:00"},
                    {"VG00000001", "2026-01-31", "39.90", 4, "2026-03-05 09:00:00"},
                    {"VG00000002", "2026-02-28", "12.35", 4, "2026-03-05 18:00:00"},
                    {"VG00000002", "2026-03-31", "12.35", 2, "2026-03-06 09:00:00"},
                    {"VG00000002", "2026-01-31", "12.35", 4, "2026-02-27 09:00:00"}};
    for (const auto& i : invoices)
        Rows(db())
            .invoice(S(i.vertrag), D(i.ende))
            .set({{"ZahlungsBetrag", S(i.betrag)},
                  {"Status", i.status},
                  {"StatusDatum", S(i.bezahlt)},
                  {"RechnungsDatum", D(i.ende)}})
            .insert();
    // On 5 March Becker paid at 18:00 and Müller at 09:00, yet Becker comes first: the time of day
    // must not take part in the sorting, only the day and then the name. Becker's contract has no
    // model, which leaves Vertragsart and Vertragsbeschreibung empty but must not drop the row.
    EXPECT_EQ(result(ControllingAbfrage::Einnahmen, {S("Zahlungseingang"), S("Nachname"), S("Betrag"), S("Vertragsart"),
                                                     S("PLZ"), S("Standort"), S("SID"), S("Vertragsbeschreibung")}),
              (QStringList{S("2026-03-05|Becker|12.35||12345|Standort Mitte|1|"),
                           S("2026-03-05|Müller|39.9|Fit|12345|Standort Mitte|1|Gerätetraining"),
                           S("2026-03-10|Müller|39.9|Fit|12345|Standort Mitte|1|Gerätetraining")}));
}

TEST_F(ControllingTest, DebtorsWithTheirAccountAndFirstContacts)
{
    QStringList rows = result(ControllingAbfrage::Debitoren, {S("Vertragsnummer"), S("Anrede"), S("Nachname"), S("BLZ"),
                                                              S("Kontonummer"), S("Telefon"), S("Mobil"), S("EMail")});
    // No order is promised for the debtors here, so the list is sorted before the comparison.
    // Becker stays in it with empty account and contact cells, because a missing account or
    // contact must not remove a debtor.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{S("VG00000001|Frau|Müller|37040044|532013000|030 1||anna@example.org"),
                                 S("VG00000002|Herr|Becker|||||")}));
    // The IBAN doesn't come from the statement but from this function. It joins DE, the check
    // digits 89, the eight digits of the BLZ and the account number filled up to ten digits:
    // 532013000 becomes 0532013000.
    EXPECT_EQ(ControllingIban(S("37040044"), S("532013000")), S("DE89370400440532013000"));
    EXPECT_EQ(ControllingIban({}, {}), QString()) << "no account, no IBAN";
}

TEST_F(ControllingTest, PrescriptionVisitsAtTheFeeOfTheirDay)
{
    Rows rows(db());
    rows.rehaFee(1, 604503, D("2026-01-01")).worth(S("12.50"), 1250).insert();
    rows.rehaFee(1, 604503, D("2026-03-15")).worth(S("13.10"), 1310).insert();
    rows.rehaFee(1, 604504, D("2026-03-25")).worth(S("20.00"), 2000).insert();
    rows.prescription(S("RR00000001"), S("KN00000001")).set({{"RehaKatNr", 1}, {"RehaPosNr", S("604503")}}).insert();
    rows.prescription(S("RR00000002"), S("KN00000002")).set({{"RehaKatNr", 1}, {"RehaPosNr", S("604504")}}).insert();
    const struct {
        const char* id;
        const char* rkv;
        const char* datum;
        int leistung;
    } visits[] = {{"BV00000001", "RR00000001", "2026-03-10 10:00:00", 2},
                  {"BV00000002", "RR00000001", "2026-03-20 10:00:00", 2},
                  // An absence is a visit row too: the evaluation prices every row.
                  {"BV00000003", "RR00000001", "2026-03-21 10:00:00", 1},
                  {"BV00000004", "RR00000001", "2026-02-27 10:00:00", 2},
                  // No fee of its position is valid yet on the day: left out.
                  {"BV00000005", "RR00000002", "2026-03-20 10:00:00", 2}};
    for (const auto& v : visits)
        rows.visit(S(v.id), S(v.rkv), S(v.datum)).leistung(v.leistung).insert();
    // The visit of 10 March costs 12.50 and those of 20 and 21 March 13.10 each, together 38.70
    // for 3 visits; 27 February lies before the period. Becker's only visit has no valid fee, so
    // his prescription gives no row at all instead of one with the amount 0.
    EXPECT_EQ(
        result(ControllingAbfrage::Umsaetze, {S("Kundennummer"), S("Nachname"), S("Rezept_ID"), S("Betrag"), S("ATN")}),
        QStringList{S("KN00000001|Müller|RR00000001|38.7|3")});
}

// A month with a fee change inside it and after it, visits on the first and last second of the
// month and of a fee, two locations using the same prescription number, and visits that have no
// priced prescription with a customer: pins the turnover whatever way the statement reaches it.
TEST_F(ControllingTest, TurnoverOfAMonthAcrossFeeChangesAndLocations)
{
    Rows rows(db());
    rows.customer(S("KN00000003"), S("Clara"), S("Zander")).at(2).insert();
    rows.rehaFee(1, 604503, D("2026-01-01")).worth(S("12.50"), 1250).insert();
    rows.rehaFee(1, 604503, D("2026-03-15")).worth(S("13.10"), 1310).insert();
    // This fee starts the day after the period. A statement that took the newest fee instead of
    // the one valid on the day of the visit would charge 14.00 for March visits.
    rows.rehaFee(1, 604503, D("2026-04-01")).worth(S("14.00"), 1400).insert();
    rows.rehaFee(1, 604504, D("2026-03-25")).worth(S("20.00"), 2000).insert();
    // RR00000001 exists at location 1 with position 604503 and at location 2 with 604504, so
    // number and location together identify a prescription. KN00000099 is not stored as a
    // customer, and the empty position leaves both RehaKatNr and RehaPosNr null.
    const struct {
        const char* id;
        const char* kunde;
        int standort;
        QVariant position;
    } prescriptions[] = {{"RR00000001", "KN00000001", 1, 604503},     {"FR00000003", "KN00000001", 1, 604504},
                         {"RR00000002", "KN00000002", 1, 604503},     {"RR00000001", "KN00000003", 2, 604504},
                         {"RR00000004", "KN00000002", 1, QVariant()}, {"RR00000005", "KN00000099", 1, 604503}};
    for (const auto& p : prescriptions)
        rows.prescription(S(p.id), S(p.kunde))
            .at(p.standort)
            .set({{"RehaKatNr", p.position.isNull() ? QVariant() : QVariant(1)},
                  {"RehaPosNr", p.position.isNull() ? QVariant() : QVariant(p.position.toString())}})
            .insert();
    // The optional values after the time are the kind of visit and the location. For Müller's
    // RR00000001 the rows add up to 12.50 + 12.50 + 13.10 + 13.10 = 51.20 over 4 visits; the two
    // visits just outside March would raise both figures if an edge were off by one second.
    rows.visits({
        {"BV00000001", "RR00000001", S("2026-02-28 23:59:59")},       // the day before the month
        {"BV00000002", "RR00000001", S("2026-03-01 00:00:00")},       // 12.50
        {"BV00000003", "RR00000001", S("2026-03-14 23:59:59")},       // 12.50
        {"BV00000004", "RR00000001", S("2026-03-15 00:00:00")},       // 13.10
        {"BV00000005", "RR00000001", S("2026-03-31 23:59:59"), 1},    // an absence, 13.10
        {"BV00000006", "RR00000001", S("2026-04-01 00:00:00")},       // the day after
        {"BV00000007", "FR00000003", S("2026-03-24 23:59:59")},       // no fee yet
        {"BV00000008", "FR00000003", S("2026-03-25 00:00:00")},       // 20.00
        {"BV00000009", "RR00000002", S("2026-03-15 08:00:00")},       // 13.10
        {"BV00000010", "RR00000001", S("2026-03-31 12:00:00"), 2, 2}, // 20.00 at "Nord"
        {"BV00000011", "RR00000004", S("2026-03-10 10:00:00")},       // no fee position
        {"BV00000012", "RR00000005", S("2026-03-10 10:00:00")},       // no customer
        {"BV00000013", "VG00000001", S("2026-03-10 10:00:00")},       // a contract's visit
        {"BV00000014", "RR00000002", S("2026-03-10 10:00:00"), 2, 2}, // no such prescription at "Nord"
    });
    QStringList turnover = result(ControllingAbfrage::Umsaetze, {S("Nachname"), S("Kundennummer"), S("Vorname"),
                                                                 S("Rezept_ID"), S("Betrag"), S("ATN")});
    // The surnames are taken out before the list is sorted, since only they have a fixed order in
    // this test. The full rows are compared after sorting, so the order of Müller's two
    // prescriptions doesn't matter.
    QStringList names;
    for (const QString& row : turnover)
        names << row.section(u'|', 0, 0);
    EXPECT_EQ(names, (QStringList{S("Becker"), S("Müller"), S("Müller"), S("Zander")})) << "ordered by name";
    turnover.sort();
    EXPECT_EQ(
        turnover,
        (QStringList{S("Becker|KN00000002|Bert|RR00000002|13.1|1"), S("Müller|KN00000001|Anna|FR00000003|20|1"),
                     S("Müller|KN00000001|Anna|RR00000001|51.2|4"), S("Zander|KN00000003|Clara|RR00000001|20|1")}));
}

// The list runs by surname across all locations, as the server's collation compares them ("Muller"
// is "Müller"); the same surname by customer number, the same number by location, and a
// customer's prescriptions one after the other.
TEST_F(ControllingTest, TurnoverBySurnameThenNumberAcrossLocations)
{
    Rows rows(db());
    rows.rehaFee(1, 604503, D("2026-01-01")).worth(S("12.50"), 1250).insert();
    const struct {
        const char* kunde;
        int standort;
        const char* vorname;
        const char* nachname;
    } customers[] = {{"KN00000003", 3, "Dora", "Becker"},
                     {"KN00000004", 2, "Emil", "Müller"},
                     {"KN00000004", 1, "Fritz", "Müller"},
                     {"KN00000005", 1, "Carl", "Muller"},
                     {"KN00000006", 1, "Anton", "Zander"}};
    for (const auto& c : customers)
        rows.customer(S(c.kunde), S(c.vorname), S(c.nachname)).at(c.standort).insert();
    // The prescriptions are stored with the last customers first, so the order of insertion can't
    // produce the expected list by chance. KN00000004 stands for two different people, Emil at
    // location 2 and Fritz at location 1.
    const struct {
        const char* rezept;
        const char* kunde;
        int standort;
    } prescriptions[] = {{"RR00000006", "KN00000006", 1}, {"RR00000005", "KN00000005", 1},
                         {"RR00000042", "KN00000004", 2}, {"RR00000041", "KN00000004", 1},
                         {"RR00000003", "KN00000003", 3}, {"RR00000002", "KN00000002", 1},
                         {"RR00000001", "KN00000001", 1}, {"FR00000001", "KN00000001", 1}};
    int number = 0;
    for (const auto& p : prescriptions) {
        rows.prescription(S(p.rezept), S(p.kunde)).at(p.standort).fee(1, S("604503")).insert();
        // The counter is filled up to eight digits, giving BV00000001, BV00000002 and so on. Each
        // prescription gets one priced visit in March, because one without such a visit would be
        // absent from the turnover.
        rows.visit(S("BV%1").arg(++number, 8, 10, QLatin1Char('0')), S(p.rezept), S("2026-03-10 10:00:00"))
            .at(p.standort)
            .insert();
    }
    const QStringList turnover =
        result(ControllingAbfrage::Umsaetze, {S("Nachname"), S("Kundennummer"), S("Vorname"), S("Rezept_ID")});
    QStringList customersInOrder;
    // Only surname, number and first name are compared: which of Anna's two prescriptions comes
    // first is left open. The complete rows still appear in the failure message.
    for (const QString& row : turnover)
        customersInOrder << row.section(u'|', 0, 2);
    // Carl Muller shows the collation at work: compared byte by byte he would stand before the
    // Müllers, but as an equal surname he follows KN00000004 by his number. Fritz precedes Emil
    // because location 1 comes before 2.
    EXPECT_EQ(customersInOrder,
              (QStringList{S("Becker|KN00000002|Bert"), S("Becker|KN00000003|Dora"), S("Müller|KN00000001|Anna"),
                           S("Müller|KN00000001|Anna"), S("Müller|KN00000004|Fritz"), S("Müller|KN00000004|Emil"),
                           S("Muller|KN00000005|Carl"), S("Zander|KN00000006|Anton")}))
        << turnover.join(u'\n').toStdString();
}

// The turnover from the month counts against the visits grouped, over periods that cut months and
// fees anywhere: fees of 604503 from 01.01., 14.03. and 03.04.2026, of 604504 from 26.03.2026, and
// visits every fourth day (14.03., 26.03. and 03.04. among them) at the first or last second of
// their day, at two locations.
TEST_F(ControllingTest, TurnoverEqualsTheVisitsGroupedOverAnyPeriod)
{
    Rows rows(db());
    rows.customer(S("KN00000003"), S("Clara"), S("Zander")).at(2).insert();
    rows.rehaFee(1, 604503, D("2026-01-01")).worth(S("12.50"), 1250).insert();
    rows.rehaFee(1, 604503, D("2026-03-14")).worth(S("13.10"), 1310).insert();
    rows.rehaFee(1, 604503, D("2026-04-03")).worth(S("14.00"), 1400).insert();
    rows.rehaFee(1, 604504, D("2026-03-26")).worth(S("20.00"), 2000).insert();
    rows.prescription(S("RR00000001"), S("KN00000001")).fee(1, S("604503")).insert();
    rows.prescription(S("FR00000002"), S("KN00000002")).fee(1, S("604504")).insert();
    rows.prescription(S("RR00000001"), S("KN00000003")).at(2).fee(1, S("604503")).insert();
    int number = 0;
    for (QDate day = D("2025-12-20"); day <= D("2026-04-20"); day = day.addDays(4)) {
        // Three visits are stored per day, so the counter is 0, 3, 6 and so on here and its parity
        // changes daily: midnight on 20 December, 23:59:59 on the 24th. That puts 14 March on the
        // last second of its day, and 26 March and 3 April on the first.
        const QTime time = number % 2 ? QTime(23, 59, 59) : QTime(0, 0);
        for (const auto& [rkv, standort] : {std::pair{"RR00000001", 1}, {"FR00000002", 1}, {"RR00000001", 2}})
            rows.visit(S("BV%1").arg(++number, 8, 10, QLatin1Char('0')), S(rkv), QDateTime(day, time))
                .at(standort)
                .insert();
    }
    // The last value is the number of turnover rows expected. From 10 to 20 March it is 2, because
    // 604504 has no fee before the 26th and only RR00000001 at its two locations counts. Periods
    // without a priced visit, and one whose end lies before its start, must give an empty list and
    // not an error.
    const struct {
        const char* name;
        const char* von;
        const char* bis;
        int prescriptions;
    } periods[] = {
        {"a month with a fee change", "2026-03-01", "2026-03-31", 3},
        {"the screen's period on 12 April", "2026-03-01", "2026-04-12", 3},
        {"within a month across the change", "2026-03-10", "2026-03-20", 2},
        {"the day of a change", "2026-03-14", "2026-03-14", 2},
        {"a day without visits", "2026-03-15", "2026-03-15", 0},
        {"a day into each neighbouring month", "2026-02-28", "2026-04-01", 3},
        {"over the turn of the year", "2025-12-01", "2026-01-31", 2},
        {"from the day after a month's first visit", "2026-01-02", "2026-01-31", 2},
        {"before any fee", "2025-12-01", "2025-12-31", 0},
        {"backwards", "2026-03-20", "2026-03-10", 0},
    };
    for (const auto& p : periods) {
        SCOPED_TRACE(p.name);
        const QString counted = SqlControlling(ControllingAbfrage::Umsaetze, D(p.von), D(p.bis));
        const QStringList turnover = SortedRows(db(), counted);
        EXPECT_EQ(turnover, SortedRows(db(), SqlTurnoverOfVisits(D(p.von), D(p.bis))));
        // Two statements that both returned nothing would agree with each other; the expected
        // count rules that out.
        EXPECT_EQ(turnover.size(), p.prescriptions);
        // Names and order of the columns have to match as well, even for the periods that return
        // no rows.
        EXPECT_EQ(db().select(counted).columns, db().select(SqlTurnoverOfVisits(D(p.von), D(p.bis))).columns);
    }
}

// The demo provider: its month counts as its parts and today's rows leave them, and the turnover of
// the screen's period and of each month of the last year as the visits grouped give it.
class ControllingDemoTest : public DemoDbTest {};

TEST_F(ControllingDemoTest, TurnoverEqualsTheVisitsGrouped)
{
    // An empty list means that the stored month counts agree with the visits. The check runs
    // before and after the day's rows are loaded, so a difference can be traced to the demo data
    // or to the loading.
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    // Read once and used for both the clock and the periods, so that a run across midnight still
    // works with one date.
    const QDate today = QDate::currentDate();
    // With the server's clock at 10:40, a script that asks for the time gets the same hour
    // whenever the test runs.
    SetServerClock(db(), QDateTime(today, QTime(10, 40)));
    loadDemoDay({S("45-daylist.sql"), S("46-course-attendance.sql"), S("50-checkin.sql")});
    SetServerClock(db(), QDateTime());
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());

    // Month steps start from the first of the month because addMonths shortens a day that the
    // target month lacks: 31 March minus one month would give the end of February.
    const QDate first(today.year(), today.month(), 1);
    std::vector<std::pair<QDate, QDate>> periods{{first.addMonths(-1), today}, {first.addYears(-3), today}};
    // Adds the twelve full months before the current one. With today on 12 April 2026, back = 1
    // gives 1 to 31 March 2026 and back = 12 gives 1 to 30 April 2025; the current month is
    // covered only by the two periods ending today.
    for (int back = 1; back <= 12; ++back)
        periods.emplace_back(first.addMonths(-back), first.addMonths(1 - back).addDays(-1));
    int rowsSeen = 0;
    for (const auto& [von, bis] : periods) {
        SCOPED_TRACE(von.toString(Qt::ISODate).toStdString());
        const QStringList turnover = SortedRows(db(), SqlControlling(ControllingAbfrage::Umsaetze, von, bis));
        EXPECT_EQ(turnover, SortedRows(db(), SqlTurnoverOfVisits(von, bis)));
        rowsSeen += int(turnover.size());
    }
    // Guards against comparing empty lists throughout. The sum runs over the periods, so a
    // prescription counts once for each period in which it has turnover.
    EXPECT_GT(rowsSeen, 20);
}

} // namespace
