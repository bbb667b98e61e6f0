// The direct-debit export of selected invoices: files, statuses and what happens on failures.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

#include "contracts/invoices/debit_export.h"
#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/record/contract_values.h"
#include "data/domain/sepa_writer.h"
#include "invoice_db_test.h"
#include "sepa_test_support.h"
#include "support/file_modes.h"
#include "support/full_disk.h"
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

// Group and others may neither read nor write a file with bank data.
constexpr QFileDevice::Permissions kNotTheUsers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                  QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther | QFileDevice::ExeOther;

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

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

    // The stored and the due invoices at the billing date, every one selected: stored demanded
    // invoices become selectable when the export is allowed.
    void selectStoredAndDue(const char* datum)
    {
        auswahl.abrechnungsDatum = D(datum);
        DefineRechnungsListe(liste);
        LoadRechnungen(db(), auswahl, liste);
        LoadFaelligeVertraege(db(), auswahl, liste);
        for (liste.first(); !liste.eof(); liste.next()) {
            liste.edit();
            liste.fieldByName(S("FSEL")).setValue(int(fsAusgewaehlt));
            liste.post();
        }
    }

    VertragLastschriftExport exporter()
    {
        VertragLastschriftExport run(db(), liste, auswahl.abrechnungsDatum);
        run.serverNow = [] { return kServerNow; };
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
    // Message and payment block ids differ within one second: the server numbers them.
    EXPECT_EQ(ValuesAt(first, S("CstmrDrctDbtInitn/GrpHdr/MsgId")), QStringList{S("Movanta-20250310093000-1")});
    EXPECT_EQ(ValuesAt(recurring, S("CstmrDrctDbtInitn/GrpHdr/MsgId")), QStringList{S("Movanta-20250310093000-2")});
    EXPECT_EQ(ValuesAt(first, S("CstmrDrctDbtInitn/PmtInf/PmtInfId")), QStringList{S("Movanta-20250310093000-1-FRST")});
    EXPECT_EQ(ValuesAt(recurring, S("CstmrDrctDbtInitn/PmtInf/PmtInfId")),
              QStringList{S("Movanta-20250310093000-2-RCUR")});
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
    selectStoredAndDue("2025-03-10");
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

    // Onto a full disk: the message names the file and says why in German.
    const FullDisk disk;
    for (const bool sepa : {true, false}) {
        VertragLastschriftExport run = exporter();
        const QString file = disk.filePath(sepa ? S("l.xml") : S("l.DTA"));
        try {
            disk.run([&] { sepa ? run.ExportSEPA(file) : run.ExportDTA(file, D("2025-03-10")); });
            ADD_FAILURE() << "written onto a full disk";
        } catch (const DataError& e) {
            static const QRegularExpression named(S("Die Datei \"([^\"]*)\" kann nicht geschrieben werden: (.*)$"));
            const QRegularExpressionMatch match = named.match(e.message());
            EXPECT_TRUE(match.hasMatch()) << e.message().toStdString();
            EXPECT_TRUE(match.captured(1).startsWith(disk.filePath(S("l")))) << e.message().toStdString();
            EXPECT_EQ(match.captured(2), disk.reason());
        }
        EXPECT_EQ(stored(), before);
    }
    EXPECT_EQ(
        QDir(disk.filePath(S("."))).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(S("^\\.?l[._]"))),
        QStringList());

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
    // The submitter's reference: a number of the server's series, as the SEPA message ids take.
    EXPECT_EQ(bytes.mid(70, 10), QByteArray("0000000001"));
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

// Desk B on a fresh list of 10 March: "debit <contract>" puts the contract's due invoice into a SEPA
// file, "storno <contract>" cancels its latest stored invoice.
const bool g_debitCustomer = RegisterWorkstationRole("contract-debit-customer", [](const WorkstationContext& context) {
    DbConnection db(S("mvt_debit_customer"));
    db.open(TestServerParams(context.arguments.value(0)));
    const QStringList action = context.arguments.value(2).split(u' ');
    const QDate datum = D("2025-03-10");
    Dataset liste;
    LoadDeskListe(db, datum, liste);
    context.ready();
    const bool debit = action.value(0) == S("debit");
    for (liste.first(); !liste.eof(); liste.next()) {
        const bool faellig = liste.fieldByName(S("Status")).asInteger() == rsFaellig;
        if (liste.fieldByName(S("Vertrag_ID")).asString() == action.value(1) && faellig == debit)
            break;
    }
    if (liste.eof())
        return 2;
    if (!debit)
        return StoreRechnungStatus(db, GezeigteRechnungAusListe(liste), rsStorno, zaLastschrift, datum,
                                   &ListenZeilenJetzt) == StatusSchreiben::Gespeichert
                   ? 0
                   : 1;
    liste.edit();
    liste.fieldByName(S("FSEL")).setValue(int(fsAusgewaehlt));
    liste.post();
    VertragLastschriftExport run(db, liste, datum);
    run.serverNow = [] { return kServerNow; };
    run.ExportSEPA(QDir(context.arguments.value(1)).filePath(S("b.xml")));
    return run.bezahlt() == 1 ? 0 : 1;
});

// Anna's debits go into desk A's file as her first (FRST) or as recurring ones (RCUR) by what A read
// before the walk. While A's export runs, desk B debits her for the first time with another
// contract, or cancels the one debit she had: A's file would then say FRST a second time, or RCUR
// without a debit before. A's export stores nothing and leaves no file; read again, it goes through
// with the right one.
TEST_F(DebitExportTest, AFirstDebitGoesOnlyWhileNoOtherDeskDebitedTheCustomer)
{
    contract("VG00000001", "2025-02-01", 12, "30.00", 12);
    contract("VG00000002", "2025-03-01", 12, "16.45", 12);
    const struct {
        const char* what;
        bool debitedInFebruary; // VG00000001's February, paid by direct debit
        const char* deskA;      // the contract A debits
        const char* deskB;
        const char* fileAfterRefresh;
    } cases[] = {
        {"B debits Anna first", false, "VG00000001", "debit VG00000002", "_FLAS.xml"},
        {"B cancels Anna's only debit", true, "VG00000002", "storno VG00000001", "_ELAS.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(S("DELETE FROM tab_vertraege_rechnungen"));
        if (c.debitedInFebruary)
            InsertRechnung(db(), rechnung("VG00000001", "2025-02-28"), rsBezahlt, zaLastschrift, D("2025-02-10"));
        const auto selectA = [this, &c] {
            due("2025-03-10");
            for (liste.first(); !liste.eof(); liste.next()) {
                liste.edit();
                liste.fieldByName(S("FSEL")).setValue(
                    int(liste.fieldByName(S("Vertrag_ID")).asString() == S(c.deskA) ? fsAusgewaehlt : fsAuswaehlbar));
                liste.post();
            }
        };
        selectA();
        QTemporaryDir shared;
        QTemporaryDir own;
        VertragLastschriftExport run = exporter();
        // The other desk works while A's walk lets events run (its progress).
        run.fortschritt = [&](int) {
            EXPECT_TRUE(AllWorkstationsSucceeded(
                RunWorkstationProcesses(S("contract-debit-customer"), 1, {databaseName(), shared.path(), S(c.deskB)})));
        };
        const QStringList afterB = [&] {
            try {
                run.ExportSEPA(own.filePath(S("a.xml")));
                ADD_FAILURE() << "desk A's export went through: " << FilesIn(own.path()).join(u' ').toStdString();
            } catch (const DataError& e) {
                EXPECT_TRUE(e.message().contains(S("Bitte aktualisieren Sie die Liste."))) << e.message().toStdString();
            }
            return stored();
        }();
        EXPECT_TRUE(FilesIn(own.path()).isEmpty());
        EXPECT_EQ(afterB.filter(S(c.deskA)).filter(S("2025-03-10")), QStringList());

        selectA();
        VertragLastschriftExport again = exporter();
        try {
            EXPECT_EQ(again.ExportSEPA(own.filePath(S("a.xml"))),
                      QStringList{own.filePath(S("a") + S(c.fileAfterRefresh))});
        } catch (const DataError& e) {
            ADD_FAILURE() << "read again: " << e.message().toStdString();
        }
    }
}

// Names beyond the character sets of the banks: other Latin letters lose their marks, letters of
// other scripts are transliterated in a SEPA file (DTAUS has no such rule), any other character is
// replaced, and a name with nothing left is refused. The SEPA files pass the schema and hold only
// letters, digits, blanks and / - ? : ( ) . , ' +.
TEST_F(DebitExportTest, NamesInTheCharacterSetsOfTheBanks)
{
    const struct {
        const char* vorname;
        const char* nachname;
        const char* sepa; // nullptr: refused
        const char* dta;
    } names[] = {
        {"René", "Lefèvre", "Rene Lefevre", "RENE LEFEVRE"},
        {"Paweł", "Łukasz", "Pawel Lukasz", "PAWEL LUKASZ"},
        {"Anna", "<Test>", "Anna Test", "ANNA  TEST"},
        {"Jo", "\"Jojo\" Meier", "Jo Jojo Meier", "JO  JOJO  MEIER"},
        {"Lea 😀", "Kühn", "Lea Kuehn", "LEA   K]HN"},
        {"Rəşad", "Əliyev", "Rasad Aliyev", "RASAD ALIYEV"},
        {"Luca", "D’Angelo", "Luca D'Angelo", "LUCA D ANGELO"},
        {"Jens", "Mül\u00ADler-Ørsted", "Jens Mueller-Orsted", "JENS M]LLER-ORSTED"},
        {"Иван", "Петров", "Ivan Petrov", nullptr},
        {"Γιώργος", "Παπάς", "Giorgos Papas", nullptr},
        {"Ελένη", "Müller", "Eleni Mueller", "M]LLER"},
        {"😀", "🙂", nullptr, nullptr},
    };
    int n = 2;
    for (const auto& c : names) {
        const QByteArray kunde = RecordId("KN", n).toUtf8();
        const QByteArray bk = RecordId("BK", n + 10).toUtf8();
        customer(kunde.constData(), c.vorname, c.nachname, bk.constData(), 50010517, "648489890");
        contract(RecordId("VG", n).toUtf8().constData(), "2025-03-01", 12, "30.00", 12, nullptr, kunde.constData(),
                 bk.constData());
        ++n;
    }
    QSet<QString> sepaNames;
    QSet<QString> dtaNames;
    for (const auto& c : names) {
        if (c.sepa)
            sepaNames << QString::fromUtf8(c.sepa);
        if (c.dta)
            dtaNames << QString::fromUtf8(c.dta);
    }

    selectDue("2025-03-10");
    VertragLastschriftExport sepa = exporter();
    const QStringList files = sepa.ExportSEPA(folder.filePath(S("l.xml")));
    ASSERT_FALSE(files.isEmpty());
    QSet<QString> written;
    const QString allowed = S("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 /-?:().,'+ÄÖÜäöüß");
    for (const QString& file : files) {
        const QByteArray xml = FileBytes(file);
        ValidatePain008(xml);
        for (const auto& [path, text] : ReadElements(xml)) {
            if (path.endsWith(S("/Nm")) || path.endsWith(S("/Ustrd"))) {
                for (const QChar ch : text)
                    EXPECT_TRUE(allowed.contains(ch)) << path.toStdString() << ": " << text.toStdString();
            }
            if (path.endsWith(S("Dbtr/Nm")))
                written << text;
        }
    }
    EXPECT_EQ(written, sepaNames);
    EXPECT_EQ(sepa.bezahlt(), sepaNames.size());
    ASSERT_EQ(sepa.abgewiesen().size(), 1);
    for (const AbgewieseneLastschrift& a : sepa.abgewiesen())
        EXPECT_EQ(a.grund, S("Kein Name des Zahlungspflichtigen"));

    // DTAUS: the same names within its own set, a refused one stays due.
    db().execute(S("DELETE FROM tab_vertraege_rechnungen"));
    meldungen.clear();
    selectDue("2025-03-10");
    VertragLastschriftExport dta = exporter();
    const QString dtaFile = folder.filePath(S("l.DTA"));
    ASSERT_EQ(dta.ExportDTA(dtaFile, D("2025-03-10")), QStringList{dtaFile});
    const QByteArray bytes = FileBytes(dtaFile);
    const QByteArray dtaSet(" $%&*+,-./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]~");
    for (const char ch : bytes)
        EXPECT_TRUE(dtaSet.contains(ch)) << ch;
    QSet<QString> booked;
    for (qsizetype at = 128; at + 256 + 128 <= bytes.size(); at += 256)
        booked << QString::fromLatin1(bytes.mid(at + 93, 27)).trimmed();
    EXPECT_EQ(booked, dtaNames);
    ASSERT_EQ(meldungen.size(), 3);
    for (const QString& meldung : meldungen)
        EXPECT_TRUE(meldung.contains(S("Ungültiger Name"))) << meldung.toStdString();
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_vertraege_rechnungen")).toInt(), dtaNames.size());
}

// Holders of other scripts are transliterated with their vowel signs and points (each sign
// belongs to its consonant), and a name that transliterates long is cut to the EPC's 70
// characters, the creditor's in both headers too: 27 Han characters make 188 Latin ones. Every
// file passes the schema, and every debit is paid.
TEST_F(DebitExportTest, HoldersOfEveryScriptMakeFilesThatPassTheSchema)
{
    const QString han = S("庄双爽窗床装霜闯撞创状壮庄双爽窗床装霜闯撞创状壮庄双爽");
    ASSERT_EQ(han.size(), 27);
    // 188 characters in Latin letters, cut to 70.
    EXPECT_GT(SepaText(han).size(), 140);
    const QString hanLatin = S("zhuang shuang shuang chuang chuang zhuang shuang chuang zhuang chuang");
    const struct {
        QString holder;
        const char* sepa;
    } names[] = {
        {han, "zhuang shuang shuang chuang chuang zhuang shuang chuang zhuang chuang"},
        {S("सुनील शर्मा"), "sunila sarma"},
        {S("สุดา ศรีสุข"), "suda srisukh"},
        {S("முருகன் செல்வம்"), "murukan celvam"},
        {S("דָּוִד כֹּהֵן"), "dawid kohen"},
        {S("Žofie Łęczyńska-Ørsted"), "Zofie Leczynska-Orsted"},
    };
    db().execute(S("UPDATE tab_bankverbindungen SET Kontoinhaber = ? WHERE BK_ID = 'BK00000001'"), {han});
    int n = 2;
    QSet<QString> expected;
    for (const auto& c : names) {
        const QString kunde = RecordId("KN", n);
        const QString bk = RecordId("BK", n + 10);
        Rows rows(db());
        rows.customer(kunde, S("Kunde"), QString::number(n)).insert();
        rows.bankAccount(bk, kunde)
            .set({{"BLZ", 50010517}, {"Kontonummer", S("648489890")}, {"Kontoinhaber", c.holder}})
            .insert();
        contract(RecordId("VG", n).toUtf8().constData(), "2025-03-01", 12, "30.00", 12, nullptr,
                 kunde.toUtf8().constData(), bk.toUtf8().constData());
        expected << S(c.sepa);
        ++n;
    }

    selectDue("2025-03-10");
    VertragLastschriftExport run = exporter();
    const QStringList files = run.ExportSEPA(folder.filePath(S("l.xml")));
    ASSERT_FALSE(files.isEmpty());
    QSet<QString> written;
    for (const QString& file : files) {
        const QByteArray xml = FileBytes(file);
        EXPECT_EQ(ValidatePain008(xml), 0) << file.toStdString();
        const auto elements = ReadElements(xml);
        for (const char* creditor : {"CstmrDrctDbtInitn/GrpHdr/InitgPty/Nm", "CstmrDrctDbtInitn/PmtInf/Cdtr/Nm"})
            EXPECT_EQ(ValuesAt(elements, S(creditor)), QStringList{hanLatin}) << creditor;
        for (const QString& name : ValuesAt(elements, S("CstmrDrctDbtInitn/PmtInf/DrctDbtTxInf/Dbtr/Nm")))
            written << name;
    }
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join(u'\n').toStdString();
    EXPECT_EQ(run.bezahlt(), int(std::size(names)));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_vertraege_rechnungen WHERE Status = 4")).toInt(),
              int(std::size(names)));
}

// A file that breaks a rule of the banks (here an amount beyond 999999999.99 euros) is refused
// whole before anything counts as paid: it is removed, no invoice is stored, and the message names
// the contract and the field.
TEST_F(DebitExportTest, AFileBreakingARuleOfTheBanksIsRemovedAndNothingIsStored)
{
    contract("VG00000001", "2025-03-01", 12, "30.00", 12);
    contract("VG00000002", "2025-03-01", 12, "30.00", 12);
    InsertRechnung(db(), rechnung("VG00000002", "2025-03-31", "1000000000.00"), rsGefordert, zaLastschrift,
                   D("2025-03-01"));
    selectStoredAndDue("2025-03-10");
    const QStringList before = stored();
    VertragLastschriftExport run = exporter();
    try {
        run.ExportSEPA(folder.filePath(S("l.xml")));
        ADD_FAILURE() << "the export went through";
    } catch (const DataError& e) {
        EXPECT_TRUE(
            e.message().contains(S("Vertr.Nr. 0100000002 (Müller, Anna), Betrag (PmtInf/DrctDbtTxInf/InstdAmt): "
                                   "ungültiger Betrag \"1000000000\"")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(S("0100000001 "))) << e.message().toStdString();
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(FilesIn(folder.path()), QStringList());
}

// A file of the proposed name, another export's, stays as it is: the export takes the next free
// name, writes its file readable by the user only and, when it fails afterwards, removes only
// its own.
TEST_F(DebitExportTest, FilesAreTheUsersOwnAndNeverReplaceAnother)
{
    const Umask usual(022);
    contract("VG00000001", "2025-03-01", 12, "30.00", 12);
    const struct {
        const char* what;
        const char* taken;
        const char* own;
        std::function<QStringList(VertragLastschriftExport&, const QString&)> run;
    } cases[] = {
        {"SEPA", "l_ELAS.xml", "l_ELAS_2.xml",
         [](VertragLastschriftExport& e, const QString& name) { return e.ExportSEPA(name + S(".xml")); }},
        {"DTAUS", "l.DTA", "l_2.DTA",
         [](VertragLastschriftExport& e, const QString& name) {
             return e.ExportDTA(name + S(".DTA"), D("2025-03-10"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(S("DELETE FROM tab_vertraege_rechnungen"));
        QTemporaryDir shared;
        const QString taken = shared.filePath(S(c.taken));
        {
            QFile other(taken);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("andere Lastschrift");
        }
        const QString name = shared.filePath(S("l"));
        selectDue("2025-03-10");
        VertragLastschriftExport run = exporter();
        EXPECT_EQ(c.run(run, name), QStringList{shared.filePath(S(c.own))});
        EXPECT_EQ(FileBytes(taken), QByteArray("andere Lastschrift"));
        EXPECT_EQ(QFileInfo(shared.filePath(S(c.own))).permissions() & kNotTheUsers, QFileDevice::Permissions());

        // Another desk stores the period meanwhile (paid in cash): the run fails and takes back its
        // own file alone.
        db().execute(S("DELETE FROM tab_vertraege_rechnungen"));
        selectDue("2025-03-10");
        InsertRechnung(db(), rechnung("VG00000001", "2025-03-31"), rsBezahlt, zaBar, D("2025-03-09"));
        VertragLastschriftExport failing = exporter();
        EXPECT_THROW(c.run(failing, name), DataError);
        QStringList left = FilesIn(shared.path());
        left.sort();
        QStringList expected{S(c.own), S(c.taken)};
        expected.sort();
        EXPECT_EQ(left, expected);
        EXPECT_EQ(FileBytes(taken), QByteArray("andere Lastschrift"));
    }
}

// Two desks export under one name into a shared folder in the same second. Neither replaces or
// removes the other's files: every invoice stored as paid is in exactly one file of the folder,
// and every debit of a file is stored as paid.
const bool g_debitSameName = RegisterWorkstationRole("contract-debit-same-name", [](const WorkstationContext& context) {
    ::umask(022);
    DbConnection db(S("mvt_debit_same_name"));
    db.open(TestServerParams(context.arguments.value(0)));
    RechnungsAuswahl auswahl;
    auswahl.dienstleisterId = S("DL00000001");
    auswahl.bk1 = S("BK00000001");
    auswahl.abrechnungsDatum = QDate::fromString(context.arguments.value(2), Qt::ISODate);
    Dataset liste;
    DefineRechnungsListe(liste);
    LoadFaelligeVertraege(db, auswahl, liste);
    // "half": each desk its own contracts (odd or even numbers), "all": both the same ones.
    const bool half = context.arguments.value(3) == S("half");
    for (liste.first(); !liste.eof(); liste.next()) {
        const int number = liste.fieldByName(S("Vertrag_ID")).asString().right(8).toInt();
        liste.edit();
        liste.fieldByName(S("FSEL")).setValue(
            int(!half || number % 2 == context.index ? fsAusgewaehlt : fsNichtAuswaehlbar));
        liste.post();
    }
    VertragLastschriftExport run(db, liste, auswahl.abrechnungsDatum);
    run.serverNow = [] { return kServerNow; };
    context.ready();
    try {
        const QStringList files = run.ExportSEPA(QDir(context.arguments.value(1)).filePath(S("lastschrift.xml")));
        context.report(QStringLiteral("won %1").arg(files.size()));
    } catch (const DataError&) {
        context.report(S("lost"));
    }
    return 0;
});

TEST_F(DebitExportTest, TwoDesksExportingUnderOneNameKeepEachOthersFiles)
{
    // Anna's contracts have odd numbers, Bernd's even ones: with "half" each desk debits one of them.
    customer("KN00000002", "Bernd", "Köhler", "BK00000003", 10020030, "1234567");
    for (int i = 1; i <= 40; ++i)
        contract(RecordId("VG", i).toUtf8().constData(), "2025-03-01", 12, "30.00", 12, nullptr,
                 i % 2 ? "KN00000001" : "KN00000002", i % 2 ? "BK00000002" : "BK00000003");
    // The debits of the folder's files against the invoices stored as paid, by contract and period.
    const auto checkFolder = [this] {
        QStringList inFiles;
        for (const QString& name : FilesIn(folder.path())) {
            const QString path = folder.filePath(name);
            EXPECT_EQ(QFileInfo(path).permissions() & kNotTheUsers, QFileDevice::Permissions()) << name.toStdString();
            const QByteArray xml = FileBytes(path);
            ValidatePain008(xml);
            inFiles << ValuesAt(ReadElements(xml), S("CstmrDrctDbtInitn/PmtInf/DrctDbtTxInf/RmtInf/Ustrd"));
        }
        QStringList paid;
        const SqlRows rows = db().select(S("SELECT Vertrag_ID, IntervallEnde FROM tab_vertraege_rechnungen "
                                           "WHERE Status = 4"));
        for (size_t i = 0; i < rows.rows.size(); ++i) {
            const QDate ende = rows.value(i, S("IntervallEnde")).toDate();
            paid << LastschriftVerwendungszweck(S("01") + rows.value(i, S("Vertrag_ID")).toString().right(8),
                                                QDate(ende.year(), ende.month(), 1), ende);
        }
        inFiles.sort();
        paid.sort();
        EXPECT_EQ(inFiles, paid);
        return inFiles.size();
    };
    const struct {
        const char* datum;
        const char* selection;
        QStringList outcome;
        int paid;
    } rounds[] = {
        // Different invoices: both win, each with its own first and recurring file.
        {"2025-03-10", "half", {S("won 2"), S("won 2")}, 40},
        // The same invoices: one wins, the other leaves nothing behind.
        {"2025-04-10", "all", {S("lost"), S("won 1")}, 80},
    };
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.selection);
        const auto runs = RunWorkstationProcesses(S("contract-debit-same-name"), 2,
                                                  {databaseName(), folder.path(), S(r.datum), S(r.selection)});
        ASSERT_TRUE(AllWorkstationsSucceeded(runs));
        QStringList lines = ReportedLines(runs);
        lines.sort();
        EXPECT_EQ(lines, r.outcome);
        EXPECT_EQ(checkFolder(), r.paid);
    }
    // The files of both desks, written in one second, each have a message id and a payment block id
    // of their own, within the 35 characters and the character set the banks take.
    QStringList ids;
    for (const QString& name : FilesIn(folder.path())) {
        const auto elements = ReadElements(FileBytes(folder.filePath(name)));
        ids << ValuesAt(elements, S("CstmrDrctDbtInitn/GrpHdr/MsgId"))
            << ValuesAt(elements, S("CstmrDrctDbtInitn/PmtInf/PmtInfId"));
    }
    EXPECT_EQ(ids.size(), 2 * FilesIn(folder.path()).size());
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(u' ').toStdString();
    static const QRegularExpression allowed(S("^[A-Za-z0-9-]{1,35}$"));
    for (const QString& id : ids)
        EXPECT_TRUE(allowed.match(id).hasMatch()) << id.toStdString();
}
