// "Übersicht Controlling" on the demo database: the drop-down, the period bar, the IBAN made on
// the workstation, the turnover read row by row, the column layout and the CSV text of the grid.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFontMetrics>

#include <algorithm>
#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "contracts/controlling/controlling_frame.h"
#include "contracts/controlling/controlling_sql.h"
#include "contracts_desk_test.h"
#include "data/dataset/dataset.h"
#include "support/drop_downs.h"
#include "support/qstring_print.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

using ControllingFrameTest = ContractsDeskTest;

// One frame goes through three evaluations and back to none, so each block starts from what the
// block before it left, including the period that is set once at the beginning.
TEST_F(ControllingFrameTest, EvaluationsOfTheDemo)
{
    auto* frame = desk->open<TFRAME_CONTROLLING>(S("FRAME_CONTROLLING"));
    ASSERT_TRUE(frame);
    // The prompt counts as an entry beside the three evaluations, and while it is the current one
    // the query stays closed.
    EXPECT_EQ(frame->ComboBox_Abfrage()->count(), 4);
    EXPECT_EQ(frame->ComboBox_Abfrage()->currentText(), S("--- Bitte Abfrage auswählen ---"));
    EXPECT_FALSE(frame->ADOQuery_Controlling().active());

    const QDate today = QDate::currentDate();
    frame->SetZeitraum(today.addYears(-2), today.addYears(1));
    // Attached before the first evaluation, the tester follows the grid's model through the later
    // switches; in Fatal mode an inconsistent model ends the test program at once.
    QAbstractItemModelTester tester(frame->ZorvDevDbGrid_Masterdata()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    frame->ChooseAbfrage(ControllingAbfrage::Debitoren);
    // A reference to the frame's own dataset: each later ChooseAbfrage changes what it delivers,
    // so counts and values are read again after a switch.
    Dataset& rows = frame->ADOQuery_Controlling();
    ASSERT_GT(rows.recordCount(), 0);
    EXPECT_FALSE(frame->Panel_Filterbar()->isHidden());
    int mitKonto = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString iban = rows.fieldByName(S("IBAN")).asString();
        // Without a BLZ there is no account and the IBAN must stay empty. The counter proves that
        // the other branch ran, since a list without accounts would pass the loop unnoticed.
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
    // Taken row by row as the server sends them: the rows, values and order of a read at once.
    Dataset atOnce;
    atOnce.setConnection(&db());
    // Taking the text from the frame's dataset gives both reads the same evaluation and period.
    atOnce.setCommandText(rows.commandText());
    atOnce.open();
    ASSERT_GT(atOnce.recordCount(), 0);
    // Counts and field names are asserted first because the loops address both datasets by
    // position; a shorter second result would be indexed past its end.
    ASSERT_EQ(rows.recordCount(), atOnce.recordCount());
    ASSERT_EQ(rows.fieldNames(), atOnce.fieldNames());
    for (int row = 0; row < rows.recordCount(); ++row)
        for (int f = 0; f < rows.fieldCount(); ++f)
            ASSERT_EQ(rows.rowValue(row, rows.field(f)), atOnce.rowValue(row, atOnce.field(f)))
                << "row " << row << ", " << rows.field(f).fieldName().toStdString();
    frame->ChooseAbfrage(ControllingAbfrage::Keine);
    EXPECT_FALSE(rows.active());
}

// The columns a user reads cut neither their title nor a value: the drop-down picks each evaluation.
TEST_F(ControllingFrameTest, NoColumnCutsItsTitleOrItsValues)
{
    auto* frame = desk->open<TFRAME_CONTROLLING>(S("FRAME_CONTROLLING"));
    ASSERT_TRUE(frame);
    // Qt polishes a widget's style and font by the time it is first shown, so the window is up
    // before the font metrics are taken.
    ASSERT_TRUE(ShowSettled(desk->window()));
    const QDate today = QDate::currentDate();
    frame->SetZeitraum(today.addYears(-2), today.addYears(1));
    TZorvDevDbGrid* grid = frame->ZorvDevDbGrid_Masterdata();
    const QFontMetrics titles(grid->TitleFont());
    const QFontMetrics cells(grid->font());
    Dataset& rows = frame->ADOQuery_Controlling();
    for (const ControllingAbfrage abfrage :
         {ControllingAbfrage::Einnahmen, ControllingAbfrage::Debitoren, ControllingAbfrage::Umsaetze}) {
        const QString entry = ControllingAbfrageText(abfrage);
        ASSERT_TRUE(PickFromDropDown(frame->ComboBox_Abfrage(), entry));
        ASSERT_GT(rows.recordCount(), 0) << entry.toStdString();
        // Gathers the columns that are too narrow, so that one failure names them together, for
        // example "Betrag 55 < 61".
        QStringList cut;
        for (int i = 0; i < grid->Columns().Count(); ++i) {
            const TZorvDevColumn* column = grid->Columns().Items(i);
            // Title and cell text keep a few pixels to the lines and frame of their cell.
            int needed = titles.horizontalAdvance(column->TitleCaption()) + 6;
            const Field& field = rows.fieldByName(column->FieldName());
            // The widest text decides: a title of 40 pixels and a longest value of 52 give max(46,
            // 56) = 56 as the least width.
            for (int row = 0; row < rows.recordCount(); ++row)
                needed = std::max(needed, cells.horizontalAdvance(rows.rowDisplayText(row, field)) + 4);
            if (column->Width() < needed)
                cut << QStringLiteral("%1 %2 < %3").arg(column->FieldName()).arg(column->Width()).arg(needed);
        }
        EXPECT_EQ(cut, QStringList()) << entry.toStdString();
    }
}

} // namespace
