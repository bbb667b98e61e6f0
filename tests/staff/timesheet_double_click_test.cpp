// A mouse double click on a row of the working-time lists opens that row, as the buttons do: the
// entries of the frame, the areas and the devices.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "data/dataset/dataset.h"
#include "staff/timesheet/azn_areas_dialog.h"
#include "staff/timesheet/azn_devices_dialog.h"
#include "staff/timesheet/azn_editor_dialog.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/dm_azn.h"
#include "staff_test_support.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// Checks that a double click with the mouse on a list row opens that row, in the frame's entry
// list and in the area and device dialogs. Each test inserts what it needs, opens the frame and
// sets a handler for the dialog to come. The helper then sends the mouse events to the first row.
// What the handler saw is carried out in a local variable and checked at the end, so a dialog that
// did not open fails the test.
class TimesheetDoubleClickTest : public TimesheetTest {
protected:
    // Double-clicks the grid's first row with the mouse, as the platform delivers it.
    static void doubleClickFirstRow(TZorvDevDbGrid* grid)
    {
        // An ASSERT leaves only this helper, not the calling test; an empty grid is therefore also
        // reported by the caller's own check.
        ASSERT_GT(grid->model()->rowCount(), 0);
        // The middle of the last column's cell. visualRect() depends on the grid's layout, which
        // is why the callers show the frame or dialog first.
        const QPoint at = grid->visualRect(grid->model()->index(0, grid->model()->columnCount() - 1)).center();
        // The events go to the viewport, because item views receive the mouse there and `at` is in
        // its coordinates. The single click comes first, as in a real double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_F(TimesheetDoubleClickTest, TheEntryListOpensTheEntry)
{
    entry(1, 1, "2024-06-03", 800, 900).customer(S("KN00000001")).insert();
    open();
    frame->show();
    QString opened;
    // Set before the double click, since the editor opens during it. The title is kept because the
    // editor may be gone afterwards; an empty text means it was not opened.
    PresetModal<TFORM_AZN>([&opened](TFORM_AZN& editor) {
        opened = editor.windowTitle();
        return int(QDialog::Rejected);
    });
    doubleClickFirstRow(frame->ZorvDevDbGrid_AZN());
    EXPECT_FALSE(opened.isEmpty()) << "the editor of the entry";
}

TEST_F(TimesheetDoubleClickTest, TheAreasAndDevicesOpenTheirRowForEditing)
{
    // The device belongs to location 1, where the frame opens, so it is the first row of the
    // device list.
    Rows(db())
        .row("tab_azn_geraete")
        .set({{"Geraete_ID", S("GE00000001")},
              {"Geraete_Bezeichnung", S("Pulsuhr")},
              {"Geraete_SerienNr", S("SN-1")},
              {"Bezug_ID", S("1")}})
        .insert();
    open();
    asAdministrator();
    dm().BenutzerRechteLaden();
    bool areas = false, devices = false;
    PresetModal<TFORM_AZN_BEREICHLEISTUNGPROJEKT>([&](TFORM_AZN_BEREICHLEISTUNGPROJEKT& dialog) {
        dialog.show();
        doubleClickFirstRow(dialog.ZorvDevDbGrid_Bereiche());
        // Bearbeitung() returns the panel being edited, so the comparison also shows that it is
        // the area and not another part of the dialog. It is read before saving, which may end
        // that state.
        areas = dialog.Bearbeitung() == dialog.Panel_Bereiche() && dialog.DBEdit_Bereich()->text() == S("Sport");
        EXPECT_TRUE(dialog.BereichSpeichern());
        return int(QDialog::Accepted);
    });
    dm().Action_Anzeigen_BeLePr()->trigger();
    PresetModal<TFORM_AZN_GERAETE>([&](TFORM_AZN_GERAETE& dialog) {
        dialog.show();
        doubleClickFirstRow(dialog.ZorvDevDbGrid_Geraete());
        // Here Bearbeitung() is checked as a plain condition, and the text shows that the clicked
        // row is the one loaded.
        devices = dialog.Bearbeitung() && dialog.DBEdit_Bezeichnung()->text() == S("Pulsuhr");
        return int(QDialog::Accepted);
    });
    dm().Action_Anzeigen_Geraete()->trigger();
    EXPECT_TRUE(areas) << "the area is being edited";
    EXPECT_TRUE(devices) << "the device is being edited";
}

} // namespace
