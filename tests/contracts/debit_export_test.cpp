// The direct-debit export of selected invoices: files, statuses and what happens on failures.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "contracts/invoices/debit_export.h"
#include "contracts/record/contract_values.h"
#include "data/domain/sepa_writer.h"
#include "invoice_db_test.h"
#include "sepa_test_support.h"
#include "support/qstring_print.h"
#include "support/workstation_processes.h"

namespace {

// Selects every selectable row of the list, as the frame's export rule does.
int SelectAll(Dataset& liste)
{
    int selected = 0;
    for (liste.first(); !liste.eof(); liste.next()) {
        if (liste.fieldByName(S("FSEL")).asInteger() != fsAuswaehlbar)
            continue;
        liste.edit();
        liste.fieldByName(S("FSEL")).setValue(int(fsAusgewaehlt));
        liste.post();
        ++selected;
    }
    return selected;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDateTime kServerNow(D("2025-03-10"), QTime(9, 30, 0));

} // namespace

class DebitExportTest : public InvoiceDbTest {
protected:
    void SetUp() override
    {
        InvoiceDbTest::SetUp();
        Rows(db()).globalValue(S("GID_DL00000001_BK00000001"), S("DE98ZZZ09999999999")).insert();
    }

    // The list at the billing date with every selectable row selected.
    void selectDue(const char* datum)
    {
        due(datum);
        SelectAll(liste);
    }

    VertragLastschriftExport exporter()
    {
        VertragLastschriftExport run(db(), liste, auswahl.abrechnungsDatum);
        run.serverNow = [] { return kServerNow; };
        run.msgIdZaehler = &zaehler;
        run.meldung = [this](const QString& text) { meldungen << text; };
        return run;
    }

    // "id status kind" of every stored invoice.
    QStringList stored()
    {
        QStringList out;
        const SqlRows rows = db().select(S("SELECT Vertrag_ID, Status, ZahlungsArt, RechnungsDatum FROM "
                                           "tab_vertraege_rechnungen ORDER BY Vertrag_ID, IntervallEnde"));
        for (size_t i = 0; i < rows.rows.size(); ++i)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(rows.value(i, S("Vertrag_ID")).toString())
                       .arg(rows.value(i, S("Status")).toInt())
                       .arg(rows.value(i, S("ZahlungsArt")).toInt())
                       .arg(rows.value(i, S("RechnungsDatum")).toDate().toString(Qt::ISODate));
        return out;
    }

    QTemporaryDir folder;
    int zaehler = 0;
    QStringList meldungen;
};

TEST_F(DebitExportTest, FirstAndRecurringDebitsInTheirFiles)
{
    customer("KN00000002", "Bernd", "Köhler", "BK00000003", 10020030, "1234567");
    contract("VG00000001", "2025-03-01", 12, "30.00", 12);
    contract("VG00000002", "2025-03-01", 12, "16.45", 12);
    contract("VG00000003", "2025-02-01", 12, "20.00", 12, nullptr, "KN00000002", "BK00000003");
    // Bernd was debited before: recurring from the start.
    InsertRechnung(db(), rechnung("VG00000003", "2025-02-28", "20.00"), rsBezahlt, zaLastschrift, D("2025-02-10"));
    selectDue("2025-03-20");
    ASSERT_EQ(liste.recordCount(), 3);

    const QString name = LastschriftDateiname(folder.path(), kServerNow, S("37040044"), S("532013000"), S(".xml"));
    VertragLastschriftExport run = exporter();
    const QStringList files = run.ExportSEPA(name);
    const QString elas = folder.path() + S("/20250310093000_37040044_532013000_ELAS.xml");
    const QString flas = folder.path() + S("/20250310093000_37040044_532013000_FLAS.xml");
    EXPECT_EQ(files, (QStringList{elas, flas}));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join(u'\n').toStdString();
    EXPECT_EQ(run.bezahlt(), 3);

    const auto first = ReadElements(FileBytes(elas));
    const auto recurring = ReadElements(FileBytes(flas));
    ValidatePain008(FileBytes(elas));
    ValidatePain008(FileBytes(flas));
    const QString tx = S("CstmrDrctDbtInitn/PmtInf/DrctDbtTxInf/");
    EXPECT_EQ(ValuesAt(first, tx + S("PmtId/EndToEndId")), QStringList{S("VG00000001")});
    EXPECT_EQ(ValuesAt(recurring, tx + S("PmtId/EndToEndId")), (QStringList{S("VG00000002"), S("VG00000003")}));
    EXPECT_EQ(ValuesAt(recurring, S("CstmrDrctDbtInitn/GrpHdr/CtrlSum")), QStringList{S("36.45")});
    EXPECT_EQ(ValuesAt(first, tx + S("MndtRltdInf/MndtId")).value(0), QString());
    EXPECT_EQ(ValuesAt(first, tx + S("DrctDbtTx/MndtRltdInf/MndtId")), QStringList{S("KN00000001001")});
    EXPECT_EQ(ValuesAt(first, tx + S("RmtInf/Ustrd")),
              QStringList{S("VERTRAG 0100000001, KOSTEN VON 01.03.25 BIS 31.03.25")});
    EXPECT_EQ(ValuesAt(first, tx + S("Dbtr/Nm")), QStringList{S("Anna Mueller")});
    EXPECT_EQ(ValuesAt(first, S("CstmrDrctDbtInitn/PmtInf/Cdtr/Nm")), QStringList{S("Fitness Sued GmbH")});
    // Message ids differ within one second.
    EXPECT_EQ(ValuesAt(first, S("CstmrDrctDbtInitn/GrpHdr/MsgId")), QStringList{S("Movanta2025-03-10-09:30:00:1")});
    EXPECT_EQ(ValuesAt(recurring, S("CstmrDrctDbtInitn/GrpHdr/MsgId")), QStringList{S("Movanta2025-03-10-09:30:00:2")});
    // Billing date 10 days ahead: collected on it.
    EXPECT_EQ(ValuesAt(first, S("CstmrDrctDbtInitn/PmtInf/ReqdColltnDt")), QStringList{S("2025-03-20")});

    EXPECT_EQ(stored(), (QStringList{S("VG00000001 4 2 2025-03-20"), S("VG00000002 4 2 2025-03-20"),
                                     S("VG00000003 4 2 2025-02-10"), S("VG00000003 4 2 2025-03-20")}));
}

TEST_F(DebitExportTest, ABadDebtorIsLeftOutWithItsReason)
{
    customer("KN00000002", "Bernd", "Köhler", "BK00000003", 10020030, "12X4567");
    contract("VG00000001", "2025-03-01", 12, "30.00", 12);
    contract("VG00000002", "2025-03-01", 12, "30.00", 12, nullptr, "KN00000002", "BK00000003");
    selectDue("2025-03-10");
    VertragLastschriftExport run = exporter();
    const QStringList files = run.ExportSEPA(folder.filePath(S("lastschrift.xml")));
    ASSERT_EQ(files.size(), 1);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].startsWith(S("SEPA-Fehler:\r\n\r\n"))) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].endsWith(S("Die Abrechnung wird nicht in die Lastschrifterstellung übernommen.")));
    EXPECT_EQ(stored(), QStringList{S("VG00000001 4 2 2025-03-10")});
    // A billing date three days ahead is too early: today plus four days.
    EXPECT_EQ(ValuesAt(ReadElements(FileBytes(files[0])), S("CstmrDrctDbtInitn/PmtInf/ReqdColltnDt")),
              QStringList{S("2025-03-14")});
}

TEST_F(DebitExportTest, FailuresStoreNothingAndLeaveNoFile)
{
    contract("VG00000001", "2025-03-01", 12, "30.00", 12);
    contract("VG00000002", "2025-03-01", 12, "30.00", 12);
    InsertRechnung(db(), rechnung("VG00000002", "2025-03-31"), rsGefordert, zaLastschrift, D("2025-03-01"));
    auswahl.abrechnungsDatum = D("2025-03-10");
    DefineRechnungsListe(liste);
    LoadRechnungen(db(), auswahl, liste);
    LoadFaelligeVertraege(db(), auswahl, liste);
    // Stored demanded invoices become selectable when the export is allowed.
    for (liste.first(); !liste.eof(); liste.next()) {
        liste.edit();
        liste.fieldByName(S("FSEL")).setValue(int(fsAusgewaehlt));
        liste.post();
    }
    const QStringList before = stored();
    const struct {
        const char* what;
        std::function<QStringList(VertragLastschriftExport&)> run;
        const char* message;
    } cases[] = {
        {"SEPA into a missing folder",
         [this](VertragLastschriftExport& e) { return e.ExportSEPA(folder.filePath(S("fehlt/l.xml"))); }, nullptr},
        {"DTAUS into a missing folder",
         [this](VertragLastschriftExport& e) {
             return e.ExportDTA(folder.filePath(S("fehlt/l.DTA")), D("2025-03-10"));
         },
         "DTA-Fehler: "},
    };
    for (const auto& c : cases) {
        VertragLastschriftExport run = exporter();
        try {
            c.run(run);
            ADD_FAILURE() << c.what << " succeeded";
        } catch (const DataError& e) {
            if (c.message) {
                EXPECT_TRUE(e.message().startsWith(S(c.message))) << e.message().toStdString();
            }
        }
        EXPECT_EQ(stored(), before) << c.what;
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty()) << c.what;
    }

    // Without a creditor identifier, or with a wrong one, nothing starts.
    const struct {
        const char* gid;
        const char* message;
    } creditors[] = {{"", "Keine Gläubiger-ID vorhanden - kontaktieren Sie den Support"},
                     {"DE98ZZZ09999999998", "Ungültige Gläubiger-ID (DE98ZZZ09999999998)"}};
    for (const auto& c : creditors) {
        db().execute(S("UPDATE systab_global_values SET value = ?"), {S(c.gid)});
        VertragLastschriftExport run = exporter();
        try {
            run.ExportSEPA(folder.filePath(S("l.xml")));
            ADD_FAILURE() << c.gid;
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), S(c.message));
        }
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(DebitExportTest, DtausFileWithRefusedBookings)
{
    customer("KN00000002", "Bernd", "Köhler", "BK00000003", 1002003, "1234567"); // seven-digit bank code
    contract("VG00000001", "2025-03-01", 12, "30.00", 12);
    contract("VG00000002", "2025-03-01", 12, "30.00", 12, nullptr, "KN00000002", "BK00000003");
    selectDue("2025-03-10");
    VertragLastschriftExport run = exporter();
    const QString name = folder.filePath(S("lastschrift.DTA"));
    EXPECT_EQ(run.ExportDTA(name, D("2025-03-11")), QStringList{name});
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0], S("DTA-Fehler:\r\n\r\nUngültige Bankleitzahl\r\n\r\nDie Abrechnung wird nicht in die "
                              "Lastschrifterstellung übernommen."));
    const QByteArray bytes = FileBytes(name);
    ASSERT_EQ(bytes.size(), 128 + 256 + 128);
    EXPECT_EQ(bytes.mid(50, 6), QByteArray("110325"));
    EXPECT_EQ(bytes.mid(128 + 79, 11), QByteArray("00000003000"));
    EXPECT_EQ(stored(), QStringList{S("VG00000001 4 2 2025-03-10")});
}

TEST(DebitExportNames, FileNamesAndCollectionDate)
{
    // Only letters and digits of bank code and account enter the name.
    EXPECT_EQ(LastschriftDateiname(S("/home/a/Desktop"), kServerNow, S("370/400"), S("../53 20"), S(".xml")),
              S("/home/a/Desktop/20250310093000_370400_5320.xml"));
    EXPECT_EQ(SepaDateiname(S("/x/a.xml"), true), S("/x/a_ELAS.xml"));
    EXPECT_EQ(SepaDateiname(S("/x/a.xml.xml"), false), S("/x/a_FLAS.xml.xml"));
    EXPECT_EQ(SepaDateiname(S("/x/lastschrift"), false), S("/x/lastschrift"));
    const QDate today = D("2025-03-10");
    EXPECT_EQ(SepaAusfuehrungsdatum(today.addDays(3), today), today.addDays(4));
    EXPECT_EQ(SepaAusfuehrungsdatum(today.addDays(4), today), today.addDays(4));
    EXPECT_EQ(SepaAusfuehrungsdatum(today.addDays(10), today), today.addDays(10));
    EXPECT_EQ(LastschriftVerwendungszweck(S("0100000001"), D("2025-03-01"), D("2025-03-31")),
              S("VERTRAG 0100000001, KOSTEN VON 01.03.25 BIS 31.03.25"));
}

// Two desks export the same due invoices at once: one wins, the other stores nothing and leaves
// no file.
const bool g_debitRace = RegisterWorkstationRole("contract-debit-export", [](const WorkstationContext& context) {
    DbConnection db(S("mvt_debit_export"));
    db.open(TestServerParams(context.arguments.value(0)));
    RechnungsAuswahl auswahl;
    auswahl.dienstleisterId = S("DL00000001");
    auswahl.bk1 = S("BK00000001");
    auswahl.abrechnungsDatum = D("2025-03-10");
    Dataset liste;
    DefineRechnungsListe(liste);
    LoadFaelligeVertraege(db, auswahl, liste);
    SelectAll(liste);
    const QString file = QDir(context.arguments.value(1)).filePath(QStringLiteral("desk%1.xml").arg(context.index));
    VertragLastschriftExport run(db, liste, auswahl.abrechnungsDatum);
    run.serverNow = [] { return kServerNow; };
    context.ready();
    try {
        const QStringList files = run.ExportSEPA(file);
        context.report(QStringLiteral("won %1").arg(files.size()));
    } catch (const DataError&) {
        context.report(S("lost"));
    }
    return 0;
});

TEST_F(DebitExportTest, TwoDesksNeverDebitTwice)
{
    for (int i = 1; i <= 40; ++i)
        contract(RecordId("VG", i).toUtf8().constData(), "2025-03-01", 12, "30.00", 12);
    const auto runs = RunWorkstationProcesses(S("contract-debit-export"), 2, {databaseName(), folder.path()});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    QStringList lines = ReportedLines(runs);
    lines.sort();
    // The winner's files: Anna's first debit and her recurring ones.
    EXPECT_EQ(lines, (QStringList{S("lost"), S("won 2")}));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_vertraege_rechnungen WHERE Status = 4")).toInt(), 40);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}
