// A debit goes only as the stored rows make it at the write: desk A loads its list, desk B (a process
// of its own) changes a contract, its costs or an account, and A's SEPA export, DTAUS export or status
// dialog then leaves that contract out, naming it and what changed, and stores and writes nothing of it.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "contracts/invoices/debit_export.h"
#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/invoices/invoice_status_dialog.h"
#include "data/core/dialogs.h"
#include "invoice_db_test.h"
#include "sepa_test_support.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/workstation_processes.h"

namespace {

// Desk B's change of contract VG00000001 (or of the provider's account both contracts credit), as the
// contract editor, its cost page or the bank details store it: argument 1 is the statement.
const bool g_asStoredChange =
    RegisterWorkstationRole("contract-debit-as-stored", [](const WorkstationContext& context) {
        DbConnection db(S("mvt_debit_as_stored"));
        db.open(TestServerParams(context.arguments.value(0)));
        context.ready();
        return db.execute(context.arguments.value(1)) == 1 ? 0 : 1;
    });

QByteArray AsStoredBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDate kAsStoredDatum(2025, 3, 10);

} // namespace

class DebitAsStoredTest : public InvoiceDbTest {
protected:
    // Anna's VG00000001 (25.00 a month) and Ben's VG00000002 (16.45), both by direct debit to the
    // provider's account BK00000001; Anna has a second account, the provider another one.
    void SetUp() override
    {
        InvoiceDbTest::SetUp();
        Rows rows(db());
        rows.globalValue(S("GID_DL00000001_BK00000001"), S("DE98ZZZ09999999999")).insert();
        contract("VG00000001", "2025-03-01", 12, "25.00", 12);
        customer("KN00000002", "Ben", "Schulz", "BK00000004", 10070000, "12345678");
        contract("VG00000002", "2025-03-01", 12, "16.45", 12, nullptr, "KN00000002", "BK00000004");
        rows.bankAccount(S("BK00000003"), S("KN00000001"))
            .set({{"BLZ", 10010010}, {"Kontonummer", S("87654321")}, {"Kontoinhaber", S("Anna Müller")}})
            .insert();
        rows.bankAccount(S("BK00000005"), S("DL00000001"))
            .set({{"BLZ", 37040044}, {"Kontonummer", S("532013001")}, {"Kontoinhaber", S("Fitness Süd GmbH")}})
            .insert();
    }

    // Desk A's list of 10 March with both due rows selected.
    void loadDeskA()
    {
        due("2025-03-10");
        for (liste.first(); !liste.eof(); liste.next()) {
            liste.edit();
            liste.fieldByName(S("FSEL")).setValue(int(fsAusgewaehlt));
            liste.post();
        }
    }

    QStringList stored()
    {
        QStringList out;
        const SqlRows rows = db().select(S("SELECT Vertrag_ID, Status, ZahlungsBetrag FROM tab_vertraege_rechnungen "
                                           "ORDER BY Vertrag_ID"));
        for (size_t i = 0; i < rows.rows.size(); ++i)
            out << QStringLiteral("%1 %2 %3")
                       .arg(rows.value(i, S("Vertrag_ID")).toString())
                       .arg(rows.value(i, S("Status")).toInt())
                       .arg(rows.value(i, S("ZahlungsBetrag")).toString());
        return out;
    }
};

TEST_F(DebitAsStoredTest, AContractChangedAfterTheListIsLeftOutWithWhatChanged)
{
    const QString vg1 = S(" WHERE Rezept_ID = 'VG00000001'");
    const struct {
        const char* what;
        QString change;
        bool both;          // the provider's account changed: both contracts credit it
        const char* reason; // part of what the refusal names
    } cases[] = {
        {"price", S("UPDATE tab_vertraege_kosten SET Kosten_Betrag = 40.00 WHERE Vertrag_ID = 'VG00000001'"), false,
         "Betrag: 25.00 EUR → 40.00 EUR"},
        {"two weeks", S("UPDATE tab_vertraege SET ZahlungsIntervall = 17") + vg1, false, "Zahlungsintervall: "},
        {"another provider account", S("UPDATE tab_vertraege SET BK_ID_Dienstleister = 'BK00000005'") + vg1, false,
         "Konto des Dienstleisters: BK00000001"},
        {"provider account number",
         S("UPDATE tab_bankverbindungen SET Kontonummer = '532013002' WHERE BK_ID = "
           "'BK00000001'"),
         true, "Konto des Dienstleisters: BK00000001 (IBAN DE"},
        {"provider account inactive", S("UPDATE tab_bankverbindungen SET aktive = 0 WHERE BK_ID = 'BK00000001'"), true,
         "Fitness Süd GmbH, aktiv) → BK00000001 (IBAN DE89370400440532013000, Fitness Süd GmbH, inaktiv)"},
        {"customer account inactive", S("UPDATE tab_bankverbindungen SET aktive = 0 WHERE BK_ID = 'BK00000002'"), false,
         "Anna Müller, aktiv) → BK00000002 (IBAN DE12500105170648489890, Anna Müller, inaktiv)"},
        {"customer account number",
         S("UPDATE tab_bankverbindungen SET Kontonummer = '1234567' WHERE BK_ID = "
           "'BK00000002'"),
         false, "Konto des Kunden: BK00000002"},
        {"another customer account", S("UPDATE tab_vertraege SET BK_ID = 'BK00000003'") + vg1, false,
         "Konto des Kunden: BK00000002"},
        {"mandate revoked", S("UPDATE tab_vertraege SET LastschriftErteilt = 0") + vg1, false, "Lastschriftmandat: "},
        {"paid by invoice", S("UPDATE tab_vertraege SET ZahlungsArt = 3") + vg1, false, "Zahlungsart: Lastschrift"},
        {"contract ended", S("UPDATE tab_vertraege SET GueltigBis = '2025-03-05'") + vg1, false, "Laufzeit: "},
    };
    for (const auto& c : cases) {
        for (const char* weg : {"SEPA", "DTA", "Status"}) {
            SCOPED_TRACE(std::string(c.what) + " / " + weg);
            SetUp();
            loadDeskA();
            ASSERT_EQ(liste.recordCount(), 2);
            ASSERT_TRUE(AllWorkstationsSucceeded(
                RunWorkstationProcesses(S("contract-debit-as-stored"), 1, {databaseName(), c.change})));
            const QString grund = S("Der Vertrag wurde inzwischen an einem anderen Arbeitsplatz geändert (");
            const QStringList bleibt = c.both ? QStringList() : QStringList{S("VG00000002 4 16.45")};

            if (weg == std::string("Status")) {
                ASSERT_TRUE(liste.locate(S("Vertrag_ID"), S("VG00000001")));
                PresetDialogs boxes;
                PresetModal<TFORM_DLG_VERTRAG_RECHNUNG_EDIT>([](TFORM_DLG_VERTRAG_RECHNUNG_EDIT& dialog) {
                    dialog.findChild<QPushButton*>(S("ButtonBezahlt"))->click();
                    return dialog.result();
                });
                EXPECT_FALSE(EditRechnungStatus(liste, S("Movanta"), kAsStoredDatum));
                const std::vector<QString> texte = boxes.texts();
                const std::string gezeigt = QStringList(texte.begin(), texte.end()).join(u'\n').toStdString();
                EXPECT_TRUE(boxes.wasShown(grund)) << gezeigt;
                EXPECT_TRUE(boxes.wasShown(S(c.reason))) << gezeigt;
                EXPECT_EQ(stored(), QStringList());
                continue;
            }

            QTemporaryDir own;
            VertragLastschriftExport run(db(), liste, kAsStoredDatum);
            run.serverNow = [] { return QDateTime(kAsStoredDatum, QTime(9, 30)); };
            const bool sepa = weg == std::string("SEPA");
            const QStringList files = sepa ? run.ExportSEPA(own.filePath(S("a.xml")))
                                           : run.ExportDTA(own.filePath(S("a.DTA")), kAsStoredDatum);
            EXPECT_EQ(stored(), bleibt);
            EXPECT_EQ(run.bezahlt(), bleibt.size());
            EXPECT_EQ(QDir(own.path()).entryList(QDir::Files).size(), files.size());
            // Anna's contract is named with what changed; Ben's goes into the file unless his
            // creditor changed too.
            EXPECT_EQ(run.abgewiesen().size(), c.both ? 2 : 1);
            if (run.abgewiesen().isEmpty())
                continue;
            EXPECT_EQ(run.abgewiesen()[0].vertragNr, S("0100000001"));
            EXPECT_EQ(run.abgewiesen()[0].kunde, S("Müller, Anna"));
            const QString& warum = run.abgewiesen()[0].grund;
            EXPECT_TRUE(warum.startsWith(grund)) << warum.toStdString();
            EXPECT_TRUE(warum.contains(S(c.reason))) << warum.toStdString();
            if (c.both) {
                EXPECT_EQ(files, QStringList());
                continue;
            }
            EXPECT_EQ(files.size(), 1);
            if (files.size() != 1)
                continue;
            const QByteArray bytes = AsStoredBytes(files[0]);
            if (sepa) {
                ValidatePain008(bytes);
                EXPECT_EQ(ValuesAt(ReadElements(bytes), S("CstmrDrctDbtInitn/PmtInf/DrctDbtTxInf/PmtId/EndToEndId")),
                          QStringList{S("VG00000002")});
            } else {
                // A, one C record of Ben's 16.45 and E.
                ASSERT_EQ(bytes.size(), 128 + 256 + 128);
                EXPECT_EQ(bytes.mid(128 + 79, 11), QByteArray("00000001645"));
            }
        }
    }
}

// A SEPA file carries the creditor identifier its account has when the debits are stored: desk B
// stores another one while A's export walks its rows, and A's export leaves both contracts out with
// the change named, stores nothing and writes no file. Read again, the file carries the new one.
TEST_F(DebitAsStoredTest, ACreditorIdChangedWhileTheExportWalksLeavesItsDebitsOut)
{
    loadDeskA();
    ASSERT_EQ(liste.recordCount(), 2);
    QTemporaryDir own;
    VertragLastschriftExport run(db(), liste, kAsStoredDatum);
    run.serverNow = [] { return QDateTime(kAsStoredDatum, QTime(9, 30)); };
    bool changed = false;
    run.fortschritt = [&](int) {
        if (std::exchange(changed, true))
            return;
        EXPECT_TRUE(AllWorkstationsSucceeded(RunWorkstationProcesses(
            S("contract-debit-as-stored"), 1,
            {databaseName(), S("UPDATE systab_global_values SET value = 'DE79ZZZ01234567890' WHERE name = "
                               "'GID_DL00000001_BK00000001'")})));
    };
    EXPECT_EQ(run.ExportSEPA(own.filePath(S("a.xml"))), QStringList());
    EXPECT_TRUE(changed);
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(run.bezahlt(), 0);
    EXPECT_TRUE(QDir(own.path()).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(run.abgewiesen().size(), 2);
    for (const AbgewieseneLastschrift& a : run.abgewiesen())
        EXPECT_TRUE(a.grund.contains(S("Gläubiger-ID: DE98ZZZ09999999999 → DE79ZZZ01234567890")))
            << a.grund.toStdString();

    loadDeskA();
    VertragLastschriftExport again(db(), liste, kAsStoredDatum);
    again.serverNow = run.serverNow;
    const QStringList files = again.ExportSEPA(own.filePath(S("b.xml")));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(stored(), (QStringList{S("VG00000001 4 25"), S("VG00000002 4 16.45")}));
    EXPECT_EQ(
        ValuesAt(ReadElements(AsStoredBytes(files[0])), S("CstmrDrctDbtInitn/PmtInf/CdtrSchmeId/Id/PrvtId/Othr/Id")),
        QStringList{S("DE79ZZZ01234567890")});
}
