// The invoice run and the statements of stored invoices on the real server.
#include <gtest/gtest.h>

#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/invoices/invoice_run.h"
#include "contracts/record/contract_values.h"
#include "contracts/record/invoice_record.h"
#include "contracts/record/invoice_values.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "invoice_db_test.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

// Adds nothing to its base, whose contract(), rechnung() and due() the tests below share together
// with the members auswahl and liste. due() fills liste, so a test can still read single fields of
// the rows after the call.
class InvoiceRunTest : public InvoiceDbTest {};

// Walks one contract after another through billing dates. The expected texts hold contract,
// period, amount, payment kind and selection state, so a change in period or rounding rules shows
// up here first.
TEST_F(InvoiceRunTest, DuePeriodsAndAmounts)
{
    // The contract starts in mid-month, so its first period has 17 of January's 31 days: 30.00 *
    // 17 / 31 = 16.4516, billed as 16.45.
    contract("VG00000001", "2025-01-15", 12, "30.00", 12);
    // Half of January's 16.45 is billed, the rest of the period follows once stored.
    EXPECT_EQ(due("2025-01-20"), QStringList{S("VG00000001 2025-01-15-2025-01-31 16.45 LS 0")});
    InsertRechnung(db(), rechnung("VG00000001", "2025-01-31", "16.45"), rsGefordert, zaLastschrift, D("2025-01-20"));
    // With January stored, the next period would begin on 1 February, which is after this billing
    // date, so nothing is due yet. One day later the full February is.
    EXPECT_EQ(due("2025-01-31"), QStringList{});
    EXPECT_EQ(due("2025-02-01"), QStringList{S("VG00000001 2025-02-01-2025-02-28 30.00 LS 0")});

    // A contract year from 15.03.2024 billed on 01.06.2025: the first year end not before it.
    contract("VG00000002", "2024-03-15", 16, "120.00", 16);
    // The returned texts are not needed here; the call is made to fill liste. The year ending
    // 2025-03-14 lies before the billing date, so the period runs on to 2026-03-14 and covers two
    // contract years at once.
    due("2025-06-01");
    // The first contract is still in the tables and can be due as well, so the row has to be
    // looked up by its contract.
    ASSERT_TRUE(liste.locate(S("Vertrag_ID"), S("VG00000002")));
    EXPECT_EQ(liste.fieldByName(S("IntervallBeginn")).asDate(), D("2024-03-15"));
    EXPECT_EQ(liste.fieldByName(S("IntervallEnde")).asDate(), D("2026-03-14"));

    // 1.01 monthly for 1 to 15 April: 0.505, rounded once half to even.
    truncate({S("tab_vertraege"), S("tab_vertraege_kosten"), S("tab_vertraege_rechnungen")});
    contract("VG00000003", "2025-04-01", 12, "1.01", 12, "2025-04-15");
    // 1.01 * 15 / 30 is exactly 0.505. Half to even keeps the even cent 50, where rounding half up
    // would give 0.51.
    EXPECT_EQ(due("2025-04-20"), QStringList{S("VG00000003 2025-04-01-2025-04-15 0.50 LS 0")});
    // Ended before the day after its last invoice: nothing more.
    InsertRechnung(db(), rechnung("VG00000003", "2025-04-15", "0.50"), rsBezahlt, zaLastschrift, D("2025-04-20"));
    EXPECT_EQ(due("2025-05-20"), QStringList{});
    // A one-off cost of April sums to 0 in May: no row.
    contract("VG00000004", "2025-04-01", 12, "19.00", 10);
    // Only the cost row is limited to April; the contract itself runs on. May is therefore a
    // period with no cost in it, not a period after the contract's end.
    db().execute(S("UPDATE tab_vertraege_kosten SET Kosten_Von = '2025-04-01', Kosten_Bis = '2025-04-30' "
                   "WHERE Vertrag_ID = 'VG00000004'"));
    EXPECT_EQ(due("2025-04-20"), QStringList{S("VG00000004 2025-04-01-2025-04-30 19.00 LS 0")});
    InsertRechnung(db(), rechnung("VG00000004", "2025-04-30", "19.00"), rsBezahlt, zaLastschrift, D("2025-04-20"));
    EXPECT_EQ(due("2025-05-20"), QStringList{});
}

// Each case changes one contract away from a valid direct debit and checks the payment kind and
// selection state that come out. A debit that cannot be made falls back to another kind and is not
// selectable.
TEST_F(InvoiceRunTest, PaymentKindAndSelectability)
{
    // change holds the columns that differ from what contract() stores, row the end of the
    // expected text: the payment kind, then 0 for a selectable row or 2 for one that is not. The
    // mandate that ended on 2025-03-09 is one day short of the billing date 2025-03-10.
    const struct {
        const char* what;
        const char* id;
        Columns change;
        const char* row;
    } cases[] = {
        {"valid mandate", "VG00000001", {}, "LS 0"},
        {"mandate ended", "VG00000002", {{"LastschriftBis", S("2025-03-09")}}, "RE 2"},
        {"mandate not given", "VG00000003", {{"LastschriftErteilt", 0}}, "RE 2"},
        {"no provider account", "VG00000004", {{"BK_ID_Dienstleister", S(" ")}}, "BZ 2"},
        {"no customer account", "VG00000005", {{"BK_ID", QVariant()}}, "RE 2"},
        {"card", "VG00000006", {{"ZahlungsArt", 4}}, "KK 2"},
        {"cash", "VG00000007", {{"ZahlungsArt", 1}}, "BZ 2"},
        // A debit needs both accounts active; a missing one is not.
        {"customer account inactive", "VG00000008", {{"BK_ID", S("BK00000007")}}, "RE 2"},
        {"provider account inactive", "VG00000009", {{"BK_ID_Dienstleister", S("BK00000008")}}, "RE 2"},
        {"customer account missing", "VG00000010", {{"BK_ID", S("BK00000099")}}, "RE 2"},
    };
    // Both accounts are complete except for aktive = 0, so only their inactivity can turn the
    // debit into an invoice. BK00000099 gets no row here, which makes it the missing account.
    const Rows konten(db());
    konten.bankAccount(S("BK00000007"), S("KN00000001"))
        .set({{"BLZ", 50010517}, {"Kontonummer", S("1234567")}, {"Kontoinhaber", S("Anna Müller")}, {"aktive", 0}})
        .insert();
    konten.bankAccount(S("BK00000008"), S("DL00000001"))
        .set({{"BLZ", 37040044}, {"Kontonummer", S("532013001")}, {"Kontoinhaber", S("Fitness Süd")}, {"aktive", 0}})
        .insert();
    for (const auto& c : cases) {
        contract(c.id, "2025-03-01", 12, "30.00", 12);
        QStringList sets;
        QVariantList binds;
        // Builds the SET list and its bound values in step, because the placeholders are filled by
        // position. The contract id for the WHERE clause has to come last.
        for (const auto& [column, value] : c.change) {
            sets << column + S(" = ?");
            binds << value;
        }
        // The valid mandate changes nothing, and an UPDATE with an empty SET list would be invalid
        // SQL.
        if (!sets.isEmpty())
            db().execute(S("UPDATE tab_vertraege SET ") + sets.join(S(", ")) + S(" WHERE Rezept_ID = ?"),
                         binds + QVariantList{S(c.id)});
    }
    // One run bills all the contracts together. The size check matters besides the single lookups,
    // as it would catch a contract listed twice or an unexpected extra row.
    const QStringList rows = due("2025-03-10");
    ASSERT_EQ(rows.size(), std::size(cases));
    for (const auto& c : cases)
        EXPECT_TRUE(rows.contains(S(c.id) + S(" 2025-03-01-2025-03-31 30.00 ") + S(c.row)))
            << c.what << "\n"
            << rows.join(u'\n').toStdString();
}

// Checks which contracts the account switches of the selection let through. A contract without a
// provider account passes under every combination, even with all switches off.
TEST_F(InvoiceRunTest, AccountConditionOfTheProvider)
{
    // One contract for each kind of account: none, the one behind konto1, the one behind konto2,
    // and one that only andereKonten lets through.
    const struct {
        const char* id;
        QVariant bk;
    } contracts[] = {{"VG00000001", QVariant()},
                     {"VG00000002", S("BK00000001")},
                     {"VG00000003", S("BK00000009")},
                     {"VG00000004", S("BK00000077")}};
    for (const auto& c : contracts) {
        contract(c.id, "2025-03-01", 12, "30.00", 12);
        // An empty QVariant is bound as NULL, so the first contract has no account at all rather
        // than an empty text.
        db().execute(S("UPDATE tab_vertraege SET BK_ID_Dienstleister = ? WHERE Rezept_ID = ?"), {c.bk, S(c.id)});
    }
    const struct {
        bool k1, k2, k3, andere;
        QStringList ids;
    } cases[] = {
        {true, true, true, true, {S("VG00000001"), S("VG00000002"), S("VG00000003"), S("VG00000004")}},
        {true, false, false, false, {S("VG00000001"), S("VG00000002")}},
        {false, true, false, false, {S("VG00000001"), S("VG00000003")}},
        {false, false, false, true, {S("VG00000001"), S("VG00000004")}},
        {false, false, false, false, {S("VG00000001")}},
    };
    // All four switches are set anew in each round, since auswahl lives through the whole test and
    // would carry over the values of the round before.
    for (const auto& c : cases) {
        auswahl.konto1 = c.k1;
        auswahl.konto2 = c.k2;
        auswahl.konto3 = c.k3;
        auswahl.andereKonten = c.andere;
        QStringList ids;
        // The contract id is the first ten characters of a row: two letters and eight digits.
        for (const QString& row : due("2025-03-10"))
            ids << row.left(10);
        // The order of the list is not under test here, so both sides are compared sorted.
        ids.sort();
        EXPECT_EQ(ids, c.ids) << c.k1 << c.k2 << c.k3 << c.andere;
    }
}

// Guards against one cost query per contract: the number of statements must not grow with the
// number of due contracts.
TEST_F(InvoiceRunTest, CostRowsOfAllDueContractsInOneStatement)
{
    // Starts from empty tables with the given number of contracts and returns how many statements
    // the loading alone took.
    auto statementsFor = [this](int contracts) {
        truncate({S("tab_vertraege"), S("tab_vertraege_kosten")});
        for (int i = 1; i <= contracts; ++i)
            contract(RecordId("VG", i).toUtf8().constData(), "2025-03-01", 12, "30.00", 12);
        auswahl.abrechnungsDatum = D("2025-03-10");
        DefineRechnungsListe(liste);
        // Read after the contracts are inserted and the list is defined, so that none of the setup
        // is counted.
        const qint64 before = DbConnection::statementCount();
        EXPECT_EQ(LoadFaelligeVertraege(db(), auswahl, liste), contracts);
        return DbConnection::statementCount() - before;
    };
    // The small run sets the measure and has its own upper limit. Without that limit, two equally
    // wasteful runs would pass the comparison below.
    const qint64 few = statementsFor(10);
    EXPECT_LE(few, 2);
    EXPECT_EQ(statementsFor(500), few); // five packages of contract ids, still one query
}

// Follows one invoice through its statuses, then through debit payments that must hold only while
// the stored row is as the list showed it. The steps build on each other, so their order cannot be
// changed.
TEST_F(InvoiceRunTest, StoredStatusesAndTheirDates)
{
    contract("VG00000001", "2025-01-01", 12, "30.00", 12);
    const VertragRechnung januar = rechnung("VG00000001", "2025-01-31");
    // Reads the first row without a WHERE or ORDER BY, so it tells something definite only while a
    // single invoice is stored. An empty text stands for no invoice.
    auto stored = [] {
        const SqlRows rows = db().select(S("SELECT Status, ZahlungsArt, ZahlungsBetrag, StatusDatum, RechnungsDatum, "
                                           "BKID_Kunde FROM tab_vertraege_rechnungen"));
        if (rows.isEmpty())
            return QString();
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(rows.value(0, S("Status")).toInt())
            .arg(rows.value(0, S("ZahlungsArt")).toInt())
            .arg(MoneyFromVariant(rows.value(0, S("ZahlungsBetrag")))->toDecimalText(),
                 rows.value(0, S("StatusDatum")).toDate().toString(Qt::ISODate),
                 rows.value(0, S("RechnungsDatum")).toDate().toString(Qt::ISODate),
                 rows.value(0, S("BKID_Kunde")).toString());
    };
    InsertRechnung(db(), januar, rsGefordert, zaLastschrift, D("2025-02-01"));
    // The two blanks in a row are the empty RechnungsDatum: an invoice that was only demanded has
    // no date of payment yet.
    EXPECT_EQ(stored(), S("2 2 30.00 2025-02-01  BK00000002"));
    // Paying sets both dates, and the payment kind changes along with the status.
    UpdateRechnung(db(), januar, rsBezahlt, zaRechnung, D("2025-02-10"));
    EXPECT_EQ(stored(), S("4 3 30.00 2025-02-10 2025-02-10 BK00000002"));
    // Back to demanded: the date it was paid stays.
    UpdateRechnung(db(), januar, rsGefordert, zaRechnung, D("2025-02-12"));
    // Only StatusDatum moves on to 12 February; RechnungsDatum keeps the 10th from the payment.
    EXPECT_EQ(stored(), S("2 3 30.00 2025-02-12 2025-02-10 BK00000002"));

    // The stored invoice shows in the list with its period and the contract's latest end.
    auswahl.abrechnungsDatum = D("2025-02-12");
    DefineRechnungsListe(liste);
    LoadRechnungen(db(), auswahl, liste);
    ASSERT_EQ(liste.recordCount(), 1);
    EXPECT_EQ(liste.fieldByName(S("FSEL")).asInteger(), int(fsNichtAuswaehlbar));
    // No earlier invoice exists, so the period begins with the contract.
    EXPECT_EQ(liste.fieldByName(S("IntervallBeginn")).asDate(), D("2025-01-01"));
    EXPECT_EQ(liste.fieldByName(S("EndOfLastIntervall")).asDate(), D("2025-01-31"));
    EXPECT_EQ(liste.fieldByName(S("ZahlungsBetrag")).asMoney(), Money::fromCents(3000));
    EXPECT_EQ(liste.fieldByName(S("Kunde")).asString(), S("Müller, Anna"));
    EXPECT_EQ(liste.fieldByName(S("VertragNr")).asString(), S("0100000001"));
    EXPECT_EQ(liste.fieldByName(S("KIHDL")).asString(), S("Fitness Süd GmbH"));
    EXPECT_EQ(liste.fieldByName(S("KTOKD")).asString(), S("648489890"));

    // Paid by direct debit only while it has the status the list showed; the contract and the
    // invoice's version as the list shows them.
    const auto shown = [this](const VertragRechnung& r, int status, int art, const QDate& letztesEnde) {
        // Starts from the list's current row, which supplies the version and the contract's data,
        // and replaces just what a case varies.
        GezeigteRechnung gezeigt = GezeigteRechnungAusListe(liste);
        gezeigt.rechnung = r;
        gezeigt.listenStatus = status;
        gezeigt.listenArt = art;
        gezeigt.letztesEnde = letztesEnde;
        if (status == rsFaellig) {
            // A due row has no version, and its period follows the latest one.
            gezeigt.version = 0;
            // After 2025-01-31 the due period begins on 2025-02-01. Without an earlier invoice
            // letztesEnde is null, and addDays leaves it null.
            gezeigt.intervallBeginn = letztesEnde.addDays(1);
        }
        return gezeigt;
    };
    const QDate januarEnde = D("2025-01-31");
    // The invoice is stored as demanded, not as dunned, so the shown status does not match and the
    // payment is refused.
    EXPECT_FALSE(RechnungLastschriftBezahlt(db(), shown(januar, rsGemahnt, zaRechnung, januarEnde), D("2025-02-15"),
                                            &ListenZeilenJetzt));
    EXPECT_TRUE(RechnungLastschriftBezahlt(db(), shown(januar, rsGefordert, zaRechnung, januarEnde), D("2025-02-15"),
                                           &ListenZeilenJetzt));
    EXPECT_EQ(stored(), S("4 2 30.00 2025-02-15 2025-02-15 BK00000002"));
    // The same call as the successful one before: the invoice is paid by now, so the shown status
    // is out of date and a second payment is refused.
    EXPECT_FALSE(RechnungLastschriftBezahlt(db(), shown(januar, rsGefordert, zaRechnung, januarEnde), D("2025-02-16"),
                                            &ListenZeilenJetzt));
    // A due row another desk stored meanwhile is not stored twice.
    EXPECT_FALSE(RechnungLastschriftBezahlt(db(), shown(januar, rsFaellig, zaLastschrift, {}), D("2025-02-16"),
                                            &ListenZeilenJetzt));
    EXPECT_TRUE(RechnungLastschriftBezahlt(
        db(), shown(rechnung("VG00000001", "2025-02-28"), rsFaellig, zaLastschrift, januarEnde), D("2025-02-16"),
        &ListenZeilenJetzt));

    // The next period begins the day after the previous invoice.
    LoadRechnungen(db(), auswahl, liste);
    // February was stored from a due row, without a start date of its own in the check: the list
    // has to derive its beginning from January's end.
    ASSERT_TRUE(liste.locate(S("IntervallEnde"), D("2025-02-28")));
    EXPECT_EQ(liste.fieldByName(S("IntervallBeginn")).asDate(), D("2025-02-01"));

    DeleteRechnung(db(), januar);
    // Only January is deleted; February of the same contract stays.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_vertraege_rechnungen")).toInt(), 1);
}

// Without "bezahlt" only the open invoices are read, through their status: each with the same
// period and the same latest end of its contract as the list of every invoice shows.
TEST_F(InvoiceRunTest, OpenInvoicesAloneAsInTheListOfAll)
{
    contract("VG00000001", "2025-01-01", 12, "30.00", 12);
    contract("VG00000002", "2025-01-15", 12, "30.00", 12);
    // The open February lies between two paid months on purpose. Its beginning depends on paid
    // January and the latest end on paid March, so both would come out wrong if they were worked
    // out from the open rows alone.
    const struct {
        const char* id;
        const char* ende;
        RechnungStatus status;
    } stored[] = {{"VG00000001", "2025-01-31", rsBezahlt},
                  {"VG00000001", "2025-02-28", rsGemahnt},
                  {"VG00000001", "2025-03-31", rsBezahlt},
                  {"VG00000002", "2025-01-31", rsGefordert}};
    for (const auto& r : stored)
        InsertRechnung(db(), rechnung(r.id, r.ende), r.status, zaLastschrift, D("2025-04-01"));
    // Loads the list with or without the paid invoices and writes out the open ones, so both ways
    // of reading can be compared directly.
    const auto rows = [this](bool bezahlte) {
        auswahl.bezahlte = bezahlte;
        DefineRechnungsListe(liste);
        LoadRechnungen(db(), auswahl, liste);
        QStringList out;
        for (liste.first(); !liste.eof(); liste.next()) {
            // Needed for the list of all invoices; with bezahlte off there should be nothing to
            // skip.
            if (liste.fieldByName(S("Status")).asInteger() == rsBezahlt)
                continue;
            out << QStringLiteral("%1 %2-%3 last %4")
                       .arg(liste.fieldByName(S("Vertrag_ID")).asString(),
                            liste.fieldByName(S("IntervallBeginn")).asDate().toString(Qt::ISODate),
                            liste.fieldByName(S("IntervallEnde")).asDate().toString(Qt::ISODate),
                            liste.fieldByName(S("EndOfLastIntervall")).asDate().toString(Qt::ISODate));
        }
        return out;
    };
    // Compared unsorted, so both ways must also give the same order: the period ending in January
    // comes before the one ending in February, although its contract id is higher.
    const QStringList open{S("VG00000002 2025-01-15-2025-01-31 last 2025-01-31"),
                           S("VG00000001 2025-02-01-2025-02-28 last 2025-03-31")};
    EXPECT_EQ(rows(true), open);
    EXPECT_EQ(rows(false), open);
    // liste still holds the load without paid invoices. The count shows they were not read at all,
    // which the lambda's own skipping would otherwise hide.
    EXPECT_EQ(liste.recordCount(), 2);
}

// A customer's debit counts as the first until one of their invoices is stored as a direct debit,
// whichever contract it belongs to.
TEST_F(InvoiceRunTest, FirstDebitAndCreditorIdentifier)
{
    contract("VG00000001", "2025-01-01", 12, "30.00", 12);
    contract("VG00000002", "2025-01-01", 12, "30.00", 12);
    EXPECT_TRUE(IsErstlastschrift(db(), 1, S("KN00000001")));
    InsertRechnung(db(), rechnung("VG00000002", "2025-01-31"), rsGefordert, zaRechnung, D("2025-02-01"));
    EXPECT_TRUE(IsErstlastschrift(db(), 1, S("KN00000001"))); // stored by invoice: not a debit
    InsertRechnung(db(), rechnung("VG00000002", "2025-02-28"), rsGefordert, zaLastschrift, D("2025-03-01"));
    EXPECT_FALSE(IsErstlastschrift(db(), 1, S("KN00000001"))); // any contract of the customer counts
    // The same customer with another second argument: the debit found under 1 does not count here.
    EXPECT_TRUE(IsErstlastschrift(db(), 2, S("KN00000001")));

    // Without a stored value the result is empty, not an error.
    EXPECT_EQ(GetGlaeubigerID(db(), S("DL00000001"), S("BK00000001")), QString());
    // The key joins the provider's and the account's id. The blanks around the value are there to
    // show that the identifier is returned trimmed.
    Rows(db()).globalValue(S("GID_DL00000001_BK00000001"), S(" DE98ZZZ09999999999 ")).insert();
    EXPECT_EQ(GetGlaeubigerID(db(), S("DL00000001"), S("BK00000001")), S("DE98ZZZ09999999999"));
}

// Needs no database: checks the texts for the codes and the rule for a period's end on plain
// values.
TEST(InvoiceValues, TextsAndPeriodEnds)
{
    // The same number is tried as a status and as a payment kind, which are separate codes. 0 and
    // 5 lie outside both ranges and give dashes.
    const struct {
        int code;
        const char* status;
        const char* za;
    } texts[] = {{1, "Fällig", "BZ"},  {2, "Gefordert", "LS"}, {3, "Gemahnt", "RE"},
                 {4, "Bezahlt", "KK"}, {5, "---", "--"},       {0, "---", "--"}};
    for (const auto& c : texts) {
        EXPECT_EQ(StatusText(c.code), S(c.status));
        EXPECT_EQ(ZahlungWie(c.code), S(c.za));
    }
    // Each row gives the interval, the contract's start, the period's start, the billing date and
    // the expected end. Interval 13 ends with the calendar quarter: billed on 20 May, it runs to
    // 30 June. Interval 18 counts blocks of four weeks from the Monday of the starting week: 3 to
    // 30 March, then 31 March to 27 April, so a billing date of 1 April gives 27 April.
    const struct {
        int intervall;
        const char* gueltigAb;
        const char* von;
        const char* datum;
        const char* bis;
    } ends[] = {
        {12, "2025-01-15", "2025-01-15", "2025-01-20", "2025-01-31"},
        {42, "2025-01-15", "2025-01-15", "2025-02-20", "2025-02-28"}, // the tens digit plays no part
        {13, "2025-01-15", "2025-01-15", "2025-05-20", "2025-06-30"},
        {16, "2024-03-15", "2024-03-15", "2025-06-01", "2026-03-14"},
        {16, "2024-03-15", "2026-03-15", "2025-06-01", "2027-03-14"}, // billed ahead: the end after von
        {17, "2025-03-05", "2025-03-05", "2025-03-20", "2025-03-30"}, // weeks from Monday 3 March
        {18, "2025-03-05", "2025-03-05", "2025-03-20", "2025-03-30"},
        {18, "2025-03-05", "2025-03-05", "2025-04-01", "2025-04-27"},
    };
    for (const auto& c : ends)
        EXPECT_EQ(RechnungsBis(c.intervall, D(c.gueltigAb), D(c.von), D(c.datum)), D(c.bis))
            << c.intervall << " " << c.datum;
}

// Built on DbTest directly, so the test below has to supply its own selection and list.
class InvoiceDemoTest : public DbTest {};

// Runs both loaders over the demo data and compares a small range of contracts, each standing for
// a different payment situation.
TEST_F(InvoiceDemoTest, EveryPaymentSituationOfTheDemo)
{
    loadDemo();
    RechnungsAuswahl auswahl;
    auswahl.dienstleisterId = S("DL00000001");
    // The accounts are read from the provider's row instead of being written down here, so the
    // selection follows the demo data.
    const SqlRows konten = db().select(S("SELECT BK1_ID, BK2_ID, BK3_ID FROM tab_vertrag_dienstleister WHERE "
                                         "Dienstleister_ID = 'DL00000001'"));
    auswahl.bk1 = konten.value(0, S("BK1_ID")).toString();
    auswahl.bk2 = konten.value(0, S("BK2_ID")).toString();
    auswahl.bk3 = konten.value(0, S("BK3_ID")).toString();
    // The server's date, not the test machine's, decides what is due. The expected rows therefore
    // contain no dates.
    auswahl.abrechnungsDatum = db().scalar(S("SELECT CURDATE()")).toDate();
    Dataset liste;
    DefineRechnungsListe(liste);
    LoadRechnungen(db(), auswahl, liste);
    // Adds the due periods to the stored invoices already in liste, so a contract can appear with
    // several rows.
    LoadFaelligeVertraege(db(), auswahl, liste);
    QStringList rows;
    for (liste.first(); !liste.eof(); liste.next()) {
        const QString id = liste.fieldByName(S("Vertrag_ID")).asString();
        // Comparing as text works because the ids have the same length and leading zeros.
        if (id < S("VG00000661") || id > S("VG00000667"))
            continue;
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(id, StatusText(liste.fieldByName(S("Status")).asInteger()),
                         ZahlungWie(liste.fieldByName(S("ZahlungsArt")).asInteger()))
                    .arg(liste.fieldByName(S("FSEL")).asInteger())
                    .arg(liste.fieldByName(S("ZahlungsBetrag")).asMoney().toDecimalText());
    }
    // Sorted by the whole text: by contract first, then by the status text.
    rows.sort();
    // 79.80 is two months of 39.90. Among the rows of VG00000661 only the due debit has state 0;
    // its stored debits cannot be selected.
    EXPECT_EQ(rows, (QStringList{
                        S("VG00000661 Bezahlt LS 2 39.90"), S("VG00000661 Fällig LS 0 39.90"),
                        S("VG00000661 Gefordert RE 2 39.90"), S("VG00000661 Gemahnt LS 2 39.90"),
                        S("VG00000662 Fällig RE 2 79.80"), // the mandate has ended; two months unbilled
                        S("VG00000663 Fällig RE 2 39.90"), // no account of the customer
                        S("VG00000664 Bezahlt BZ 2 39.90"), S("VG00000664 Fällig BZ 2 79.80"),
                        S("VG00000665 Fällig RE 2 79.80"), S("VG00000665 Gefordert RE 2 39.90"),
                        S("VG00000666 Bezahlt KK 2 39.90"), S("VG00000666 Fällig KK 2 39.90"),
                        S("VG00000667 Fällig LS 0 58.90"), // with the one-off admission fee
                    }))
        << rows.join(u'\n').toStdString();
}
