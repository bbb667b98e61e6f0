// "Übersicht Controlling" on the demo database: the drop-down, the period bar, the IBAN made on
// the workstation, the column layout and the CSV text of the grid.
#include <QAbstractItemModelTester>
#include <QComboBox>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "contracts/controlling/controlling_frame.h"
#include "contracts_desk_test.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

using ControllingFrameTest = ContractsDeskTest;

TEST_F(ControllingFrameTest, EvaluationsOfTheDemo)
{
    auto* frame = desk->open<TFRAME_CONTROLLING>(S("FRAME_CONTROLLING"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->ComboBox_Abfrage()->count(), 4);
    EXPECT_EQ(frame->ComboBox_Abfrage()->currentText(), S("--- Bitte Abfrage auswählen ---"));
    EXPECT_FALSE(frame->ADOQuery_Controlling().active());

    const QDate today = QDate::currentDate();
    frame->SetZeitraum(today.addYears(-2), today.addYears(1));
    QAbstractItemModelTester tester(frame->ZorvDevDbGrid_Masterdata()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    frame->ChooseAbfrage(ControllingAbfrage::Debitoren);
    Dataset& rows = frame->ADOQuery_Controlling();
    ASSERT_GT(rows.recordCount(), 0);
    EXPECT_FALSE(frame->Panel_Filterbar()->isHidden());
    int mitKonto = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString iban = rows.fieldByName(S("IBAN")).asString();
        if (rows.fieldByName(S("BLZ")).isNull()) {
            EXPECT_TRUE(iban.isEmpty()) << rows.fieldByName(S("Vertragsnummer")).asString().toStdString();
        } else {
            EXPECT_TRUE(iban.startsWith(S("DE"))) << iban.toStdString();
            ++mitKonto;
        }
    }
    EXPECT_GT(mitKonto, 0);

    frame->ChooseAbfrage(ControllingAbfrage::Einnahmen);
    ASSERT_GT(rows.recordCount(), 0);
    TZorvDevColumn* betrag = frame->ZorvDevDbGrid_Masterdata()->Columns().FindByField(S("Betrag"));
    ASSERT_TRUE(betrag);
    EXPECT_EQ(betrag->Width(), 55);
    EXPECT_EQ(betrag->Alignment(), Qt::AlignRight);
    const QString csv = frame->ZorvDevDbGrid_Masterdata()->BuildCsvText();
    EXPECT_TRUE(csv.section(u'\n', 0, 0).contains(S("Zahlungseingang"))) << csv.left(200).toStdString();

    frame->ChooseAbfrage(ControllingAbfrage::Umsaetze);
    EXPECT_TRUE(frame->Panel_Filterbar()->isHidden()) << "the period last set still counts";
    EXPECT_TRUE(rows.active());
    frame->ChooseAbfrage(ControllingAbfrage::Keine);
    EXPECT_FALSE(rows.active());
}

} // namespace
