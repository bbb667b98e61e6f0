// The status dialog of an invoice on the real server, offscreen.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "contracts/invoices/invoice_status_dialog.h"
#include "data/core/dialogs.h"
#include "invoice_db_test.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/test_environment.h"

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
