// The status dialog of an invoice on the real server, offscreen.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "contracts/invoices/debit_export.h"
#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/invoices/invoice_status_dialog.h"
#include "contracts/record/contract_values.h"
#include "data/core/dialogs.h"
#include "invoice_db_test.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/test_environment.h"
#include "support/visit_month_checks.h"
#include "support/workstation_processes.h"

namespace {

QStringList ComboTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Works the dialog: picks the kind by its text and clicks the button of that name.
void AnswerStatusDialog(const char* art, const char* button)
{
    PresetModal<TFORM_DLG_VERTRAG_RECHNUNG_EDIT>([art, button](TFORM_DLG_VERTRAG_RECHNUNG_EDIT& dialog) {
        if (art)
            dialog.findChild<QComboBox*>(S("ComboBoxZahlungsArt"))->setCurrentText(S(art));
        dialog.findChild<QPushButton*>(S(button))->click();
        return dialog.result();
    });
}

const QDate kStatusDatum = QDate(2025, 3, 10);

// The stored invoices and the invoices due at the billing date of the provider's first account.
void LoadListe(DbConnection& db, Dataset& liste)
{
    LoadDeskListe(db, kStatusDatum, liste);
}

// Desk B on its own list: "debit" puts every row into a SEPA file, "kind" bills every row by
// invoice instead (the stored ones keep their status).
const bool g_deskB = RegisterWorkstationRole("contract-invoice-desk-b", [](const WorkstationContext& context) {
    DbConnection db(S("mvt_invoice_desk_b"));
    db.open(TestServerParams(context.arguments.value(0)));
    Dataset liste;
    LoadListe(db, liste);
    context.ready();
    if (context.arguments.value(1) == S("debit")) {
        for (liste.first(); !liste.eof(); liste.next()) {
            liste.edit();
            liste.fieldByName(S("FSEL")).setValue(int(fsAusgewaehlt));
            liste.post();
        }
        VertragLastschriftExport run(db, liste, kStatusDatum);
        run.serverNow = [] { return QDateTime(kStatusDatum, QTime(9, 30)); };
        run.ExportSEPA(QDir(context.arguments.value(2)).filePath(S("b.xml")));
        return run.bezahlt() == liste.recordCount() ? 0 : 1;
    }
    for (liste.first(); !liste.eof(); liste.next()) {
        if (StoreRechnungStatus(db, GezeigteRechnungAusListe(liste), rsGefordert, zaRechnung, kStatusDatum,
                                &ListenZeilenJetzt) != StatusSchreiben::Gespeichert)
            return 1;
    }
    return 0;
});

// Desk B on its own list of the billing date (argument 2), fresh: its action (argument 1) on
// VG00000001's due period ("debit" in a SEPA file, "pay" in cash, "demand" by direct debit) or on
// its latest stored one ("storno"; "redebit" cancels it and debits its period again).
const bool g_periodDeskB =
    RegisterWorkstationRole("contract-invoice-period-desk-b", [](const WorkstationContext& context) {
        DbConnection db(S("mvt_invoice_period_desk_b"));
        db.open(TestServerParams(context.arguments.value(0)));
        QString action = context.arguments.value(1);
        const QDate datum = QDate::fromString(context.arguments.value(2), Qt::ISODate);
        Dataset liste;
        LoadDeskListe(db, datum, liste);
        context.ready();
        const auto findRow = [&liste](bool stored) {
            for (liste.first(); !liste.eof(); liste.next()) {
                const int status = liste.fieldByName(S("Status")).asInteger();
                if (stored ? status > rsFaellig : status == rsFaellig)
                    return true;
            }
            return false;
        };
        if (action == S("redebit")) {
            if (!findRow(true) || StoreRechnungStatus(db, GezeigteRechnungAusListe(liste), rsStorno, zaLastschrift,
                                                      datum, &ListenZeilenJetzt) != StatusSchreiben::Gespeichert)
                return 1;
            LoadDeskListe(db, datum, liste);
            action = S("debit");
        }
        const bool storno = action == S("storno");
        if (!findRow(storno))
            return 2;
        if (action == S("debit")) {
            liste.edit();
            liste.fieldByName(S("FSEL")).setValue(int(fsAusgewaehlt));
            liste.post();
            VertragLastschriftExport run(db, liste, datum);
            run.serverNow = [datum] { return QDateTime(datum, QTime(9, 30)); };
            run.ExportSEPA(QDir(context.arguments.value(3)).filePath(S("b.xml")));
            return run.bezahlt() == 1 ? 0 : 1;
        }
        const int neuerStatus = storno ? int(rsStorno) : action == S("pay") ? int(rsBezahlt) : int(rsGefordert);
        const int art = action == S("pay") ? int(zaBar) : int(zaLastschrift);
        return StoreRechnungStatus(db, GezeigteRechnungAusListe(liste), neuerStatus, art, datum, &ListenZeilenJetzt) ==
                       StatusSchreiben::Gespeichert
                   ? 0
                   : 1;
    });

} // namespace

class InvoiceStatusDialogTest : public InvoiceDbTest {
protected:
    QString storedRow()
    {
        const SqlRows rows = db().select(S("SELECT Status, ZahlungsArt, RechnungsDatum FROM tab_vertraege_rechnungen "
                                           "ORDER BY IntervallEnde DESC LIMIT 1"));
        if (rows.isEmpty())
            return S("none");
        return QStringLiteral("%1 %2 %3")
            .arg(rows.value(0, S("Status")).toInt())
            .arg(rows.value(0, S("ZahlungsArt")).toInt())
            .arg(rows.value(0, S("RechnungsDatum")).toDate().toString(Qt::ISODate));
    }
};

TEST_F(InvoiceStatusDialogTest, OffersAndStoresTheChosenStatus)
{
    contract("VG00000001", "2025-03-01", 12, "30.00", 12);
    db().execute(S("UPDATE tab_vertraege SET Modellname = 'Fitness Basis'"));
    due("2025-03-10");
    ASSERT_EQ(liste.recordCount(), 1);

    TFORM_DLG_VERTRAG_RECHNUNG_EDIT dialog;
    dialog.Load(liste, S("Movanta"), D("2025-03-10"));
    EXPECT_EQ(dialog.windowTitle(), S("Abrechnung bearbeiten"));
    EXPECT_EQ(dialog.findChild<QGroupBox*>(S("GroupBoxAction"))->title(), S("  Status ändern zum 10.03.2025  "));
    EXPECT_EQ(ComboTexts(dialog.findChild<QComboBox*>(S("ComboBoxZahlungsArt"))),
              (QStringList{S("Barzahlung"), S("Lastschrift"), S("per Rechnug"), S("Kartenzahlung")}));
    EXPECT_EQ(dialog.findChild<QComboBox*>(S("ComboBoxZahlungsArt"))->currentText(), S("Lastschrift"));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(S("ButtonStorno"))->isEnabled()); // a due row
    EXPECT_EQ(dialog.findChild<QLabel*>(S("LabelKunde"))->text(), S("Müller, Anna / IBAN: DE12500105170648489890"));
    dialog.resize(640, 220);
    KeepWidgetPicture(dialog, S("contracts-invoice-status.png"), QSize(640, 220));

    // Cancel writes nothing; "Bezahlt" stores the due invoice with its date of payment.
    AnswerStatusDialog(nullptr, "ButtonAbbrechen");
    EXPECT_FALSE(EditRechnungStatus(liste, S("Movanta"), D("2025-03-10")));
    EXPECT_EQ(storedRow(), S("none"));
    AnswerStatusDialog(nullptr, "ButtonBezahlt");
    EXPECT_TRUE(EditRechnungStatus(liste, S("Movanta"), D("2025-03-10")));
    EXPECT_EQ(storedRow(), S("4 2 2025-03-10"));

    // The stored invoice: back to dunned by invoice keeps the date it was paid.
    DefineRechnungsListe(liste);
    LoadRechnungen(db(), auswahl, liste);
    ASSERT_EQ(liste.recordCount(), 1);
    AnswerStatusDialog("per Rechnug", "ButtonGemahnt");
    EXPECT_TRUE(EditRechnungStatus(liste, S("Movanta"), D("2025-03-12")));
    EXPECT_EQ(storedRow(), S("3 3 2025-03-10"));

    // A storno asks first; the contract's latest invoice may be cancelled.
    DefineRechnungsListe(liste);
    LoadRechnungen(db(), auswahl, liste);
    PresetDialogs boxes;
    boxes.answer(DlgButton::Cancel);
    AnswerStatusDialog(nullptr, "ButtonStorno");
    EXPECT_FALSE(EditRechnungStatus(liste, S("Movanta"), D("2025-03-12")));
    EXPECT_TRUE(boxes.wasShown(S("Soll die Abrechnung storniert werden?")));
    EXPECT_EQ(storedRow(), S("3 3 2025-03-10"));
    boxes.answer(DlgButton::Ok);
    AnswerStatusDialog(nullptr, "ButtonStorno");
    EXPECT_TRUE(EditRechnungStatus(liste, S("Movanta"), D("2025-03-12")));
    EXPECT_EQ(storedRow(), S("none"));
}

// Desk A's list stays as it was read while desk B debits its rows or bills them by invoice. Every
// status A then chooses, and A's export of the stored rows, writes nothing and asks to refresh.
TEST_F(InvoiceStatusDialogTest, AStatusWriteNeverUndoesAnotherDesksChange)
{
    Rows(db()).globalValue(S("GID_DL00000001_BK00000001"), S("DE98ZZZ09999999999")).insert();
    contract("VG00000001", "2025-02-01", 12, "30.00", 12);
    contract("VG00000002", "2025-02-01", 12, "16.45", 12);
    const auto table = [] {
        QStringList rows;
        const SqlRows stored = db().select(S("SELECT Vertrag_ID, IntervallEnde, Status, ZahlungsArt, StatusDatum, "
                                             "RechnungsDatum FROM tab_vertraege_rechnungen ORDER BY 1, 2"));
        for (size_t i = 0; i < stored.rows.size(); ++i) {
            QStringList values;
            for (const QVariant& value : stored.rows[i])
                values << value.toString();
            rows << values.join(u' ');
        }
        return rows;
    };
    const QString refresh = S("Bitte aktualisieren Sie die Liste.");
    for (const char* deskB : {"debit", "kind"}) {
        SCOPED_TRACE(deskB);
        db().execute(S("DELETE FROM tab_vertraege_rechnungen"));
        // February demanded by direct debit, March due.
        for (const char* id : {"VG00000001", "VG00000002"})
            InsertRechnung(db(), rechnung(id, "2025-02-28"), rsGefordert, zaLastschrift, D("2025-03-01"));
        LoadListe(db(), liste);
        ASSERT_EQ(liste.recordCount(), 4);
        QTemporaryDir folder;
        ASSERT_TRUE(AllWorkstationsSucceeded(
            RunWorkstationProcesses(S("contract-invoice-desk-b"), 1, {databaseName(), S(deskB), folder.path()})));
        const QStringList afterB = table();
        ASSERT_EQ(afterB.size(), 4);

        for (liste.first(); !liste.eof(); liste.next()) {
            const bool stored = liste.fieldByName(S("Status")).asInteger() > rsFaellig;
            for (const char* button : {"ButtonGefordert", "ButtonGemahnt", "ButtonBezahlt", "ButtonStorno"}) {
                if (!stored && button == std::string("ButtonStorno"))
                    continue;
                PresetDialogs boxes;
                boxes.answer(DlgButton::Ok);
                AnswerStatusDialog("per Rechnug", button);
                EXPECT_FALSE(EditRechnungStatus(liste, S("Movanta"), kStatusDatum)) << button;
                EXPECT_TRUE(boxes.wasShown(refresh))
                    << button << " " << liste.fieldByName(S("Vertrag_ID")).asString().toStdString();
                EXPECT_EQ(table(), afterB) << button;
            }
        }

        // The export of the stored rows as the list showed them.
        for (liste.first(); !liste.eof(); liste.next()) {
            liste.edit();
            liste.fieldByName(S("FSEL")).setValue(
                int(liste.fieldByName(S("Status")).asInteger() > rsFaellig ? fsAusgewaehlt : fsNichtAuswaehlbar));
            liste.post();
        }
        VertragLastschriftExport run(db(), liste, kStatusDatum);
        run.serverNow = [] { return QDateTime(kStatusDatum, QTime(9, 31)); };
        QTemporaryDir ownFolder;
        try {
            run.ExportSEPA(ownFolder.filePath(S("a.xml")));
            ADD_FAILURE() << "desk A's export went through";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().contains(refresh)) << e.message().toStdString();
        }
        EXPECT_EQ(table(), afterB);
        EXPECT_TRUE(QDir(ownFolder.path()).entryList(QDir::Files).isEmpty());
    }
}

// Desk A's list shows December as the contract's latest invoice and January due. Another desk then
// stores January (or January and February as one period) or cancels December. A's storno of
// December would leave a gap the next runs never bill again, A's January (by the status dialog or
// in a direct-debit file) would follow a period that is gone or overlap a stored one: each writes
// nothing and asks to refresh.
TEST_F(InvoiceStatusDialogTest, AWriteHoldsOnlyWhileTheContractsPeriodsAreAsShown)
{
    Rows(db()).globalValue(S("GID_DL00000001_BK00000001"), S("DE98ZZZ09999999999")).insert();
    contract("VG00000001", "2024-12-01", 12, "30.00", 12);
    const auto table = [] {
        QStringList rows;
        const SqlRows stored = db().select(S("SELECT IntervallEnde, Status, ZahlungsArt FROM tab_vertraege_rechnungen "
                                             "ORDER BY IntervallEnde"));
        for (const QVariantList& row : stored.rows)
            rows << row.value(0).toDate().toString(Qt::ISODate) +
                        QStringLiteral(" %1 %2").arg(row.value(1).toInt()).arg(row.value(2).toInt());
        return rows;
    };
    const QDate datum = D("2025-01-10");
    const struct {
        const char* deskB;
        const char* datumB;
        QStringList afterB;
        // What desk A then tries: the row by its period's end, the button.
        std::vector<std::pair<const char*, const char*>> tries;
    } cases[] = {
        {"debit", "2025-01-10", {S("2024-12-31 2 2"), S("2025-01-31 4 2")}, {{"2024-12-31", "ButtonStorno"}}},
        {"pay", "2025-01-10", {S("2024-12-31 2 2"), S("2025-01-31 4 1")}, {{"2024-12-31", "ButtonStorno"}}},
        {"demand", "2025-01-10", {S("2024-12-31 2 2"), S("2025-01-31 2 2")}, {{"2024-12-31", "ButtonStorno"}}},
        // Billed on 10 February: January and February in one period.
        {"demand",
         "2025-02-10",
         {S("2024-12-31 2 2"), S("2025-02-28 2 2")},
         {{"2024-12-31", "ButtonStorno"}, {"2025-01-31", "ButtonGefordert"}, {"2025-01-31", "ButtonBezahlt"}}},
        {"storno", "2025-01-10", {}, {{"2025-01-31", "ButtonGefordert"}, {"2025-01-31", "ButtonBezahlt"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.deskB) + " " + c.datumB);
        db().execute(S("DELETE FROM tab_vertraege_rechnungen"));
        InsertRechnung(db(), rechnung("VG00000001", "2024-12-31"), rsGefordert, zaLastschrift, D("2024-12-10"));
        auswahl.abrechnungsDatum = datum;
        DefineRechnungsListe(liste);
        LoadRechnungen(db(), auswahl, liste);
        LoadFaelligeVertraege(db(), auswahl, liste);
        ASSERT_EQ(liste.recordCount(), 2);
        ASSERT_TRUE(liste.locate(S("IntervallEnde"), D("2024-12-31")));
        ASSERT_TRUE(StornoMoeglich(liste));
        QTemporaryDir folder;
        ASSERT_TRUE(AllWorkstationsSucceeded(RunWorkstationProcesses(
            S("contract-invoice-period-desk-b"), 1, {databaseName(), S(c.deskB), S(c.datumB), folder.path()})));
        ASSERT_EQ(table(), c.afterB);

        for (const auto& [ende, button] : c.tries) {
            ASSERT_TRUE(liste.locate(S("IntervallEnde"), D(ende))) << ende;
            PresetDialogs boxes;
            boxes.answer(DlgButton::Ok);
            AnswerStatusDialog("Lastschrift", button);
            EXPECT_FALSE(EditRechnungStatus(liste, S("Movanta"), datum)) << ende << " " << button;
            EXPECT_TRUE(boxes.wasShown(S("Die Abrechnung wurde inzwischen an einem anderen Arbeitsplatz geändert und "
                                         "nicht gespeichert. Bitte aktualisieren Sie die Liste.")))
                << ende << " " << button;
            EXPECT_EQ(table(), c.afterB) << ende << " " << button;
        }

        // A's export of its due January as the list showed it.
        for (liste.first(); !liste.eof(); liste.next()) {
            liste.edit();
            liste.fieldByName(S("FSEL")).setValue(
                int(liste.fieldByName(S("Status")).asInteger() == rsFaellig ? fsAusgewaehlt : fsNichtAuswaehlbar));
            liste.post();
        }
        VertragLastschriftExport run(db(), liste, datum);
        run.serverNow = [datum] { return QDateTime(datum, QTime(9, 31)); };
        QTemporaryDir ownFolder;
        try {
            run.ExportSEPA(ownFolder.filePath(S("a.xml")));
            ADD_FAILURE() << "desk A's export went through";
        } catch (const DataError& e) {
            EXPECT_TRUE(e.message().contains(S("Bitte aktualisieren Sie die Liste."))) << e.message().toStdString();
        }
        EXPECT_EQ(table(), c.afterB);
        EXPECT_TRUE(QDir(ownFolder.path()).entryList(QDir::Files).isEmpty());
    }

    // Read again, the list shows January as the latest invoice: its storno goes through.
    db().execute(S("DELETE FROM tab_vertraege_rechnungen"));
    InsertRechnung(db(), rechnung("VG00000001", "2024-12-31"), rsGefordert, zaLastschrift, D("2024-12-10"));
    InsertRechnung(db(), rechnung("VG00000001", "2025-01-31"), rsGefordert, zaLastschrift, D("2025-01-10"));
    DefineRechnungsListe(liste);
    LoadRechnungen(db(), auswahl, liste);
    ASSERT_TRUE(liste.locate(S("IntervallEnde"), D("2025-01-31")));
    PresetDialogs boxes;
    boxes.answer(DlgButton::Ok);
    AnswerStatusDialog(nullptr, "ButtonStorno");
    EXPECT_TRUE(EditRechnungStatus(liste, S("Movanta"), datum));
    EXPECT_EQ(table(), QStringList{S("2024-12-31 2 2")});
}

// Desk A's list shows December paid by direct debit. Desk B cancels it and debits December again:
// the row has the same key, status and kind as before, but it is another debit. A's storno or
// status change from its old list writes nothing and asks to refresh, so B's debit keeps its
// invoice and is never offered as due a second time.
TEST_F(InvoiceStatusDialogTest, AWriteHoldsOnlyTheInvoiceShownNotItsPeriodStoredAgain)
{
    Rows(db()).globalValue(S("GID_DL00000001_BK00000001"), S("DE98ZZZ09999999999")).insert();
    contract("VG00000001", "2024-12-01", 12, "30.00", 12);
    const QDate datum = D("2024-12-10");
    const auto table = [] {
        return SortedRows(db(), S("SELECT IntervallEnde, Status, ZahlungsArt, Version FROM tab_vertraege_rechnungen"));
    };
    InsertRechnung(db(), rechnung("VG00000001", "2024-12-31"), rsBezahlt, zaLastschrift, datum);
    LoadDeskListe(db(), datum, liste);
    ASSERT_EQ(liste.recordCount(), 1);
    ASSERT_TRUE(StornoMoeglich(liste));
    const QStringList before = table();
    QTemporaryDir folder;
    ASSERT_TRUE(AllWorkstationsSucceeded(RunWorkstationProcesses(
        S("contract-invoice-period-desk-b"), 1, {databaseName(), S("redebit"), S("2024-12-10"), folder.path()})));
    const QStringList afterB = table();
    ASSERT_EQ(afterB.size(), 1);
    ASSERT_TRUE(afterB.first().startsWith(S("2024-12-31|4|2|")));
    ASSERT_NE(afterB, before);

    for (const char* button : {"ButtonStorno", "ButtonGemahnt"}) {
        PresetDialogs boxes;
        boxes.answer(DlgButton::Ok);
        AnswerStatusDialog("Lastschrift", button);
        EXPECT_FALSE(EditRechnungStatus(liste, S("Movanta"), datum)) << button;
        EXPECT_TRUE(boxes.wasShown(S("Die Abrechnung wurde inzwischen an einem anderen Arbeitsplatz geändert und "
                                     "nicht gespeichert. Bitte aktualisieren Sie die Liste.")))
            << button;
        EXPECT_EQ(table(), afterB) << button;
    }
    // December stays stored: a fresh list offers no period as due.
    LoadDeskListe(db(), datum, liste);
    EXPECT_EQ(liste.recordCount(), 1);
    EXPECT_EQ(liste.fieldByName(S("Status")).asInteger(), int(rsBezahlt));
}
