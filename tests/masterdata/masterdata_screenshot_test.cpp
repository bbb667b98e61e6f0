// The master data screens on the demo database, in the main window. With
// MOVANTA_WRITE_SCREENSHOTS=1 each picture is kept in docs/ (docs/masterdata.md shows them).
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "masterdata/doctors/bts_dialog.h"
#include "masterdata/doctors/doctor_frame.h"
#include "masterdata/doctors/doctors_list.h"
#include "masterdata/locations/location_frame.h"
#include "masterdata/locations/locations_list.h"
#include "masterdata/places/places_dialog.h"
#include "masterdata/staff/staff_form.h"
#include "masterdata/staff/staff_list.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

using MasterdataScreenshots = MasterdataScreenshotTest;

TEST_F(MasterdataScreenshots, PlacesDialog)
{
    TForm_DLG_Orteverwaltung dialog(&desk->window());
    // locate() searches only the rows already loaded, so the filter has to be set before
    // RefreshOrte() and the place has to be among its hits.
    dialog.findChild<QLineEdit*>(S("Edit_Filter_Ort"))->setText(S("15"));
    ASSERT_TRUE(dialog.RefreshOrte());
    ASSERT_TRUE(dialog.ADOQuery_Orte().locate(S("Ort"), S("Neuenhagen bei Berlin")));
    ASSERT_TRUE(ShowSettled(dialog));
    keep(dialog.grab().toImage(), "masterdata-places.png");
}

TEST_F(MasterdataScreenshots, Locations)
{
    auto* list = desk->open<TFRAME_Standorteliste>(S("FRAME_Standorteliste"));
    ASSERT_TRUE(list);
    keep(window(), "masterdata-locations-list.png");
    // The action hands back no frame, so the opened location is taken from CurrentFrame(). The
    // cast fails if the list is still in front.
    list->Action_Open_Edit_SelectedRecord()->trigger();
    auto* location = qobject_cast<TFRAME_Standort_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(location);
    // The users are loaded along with the location. This keeps a picture with an empty user list
    // from passing unnoticed.
    EXPECT_GT(location->ADOQuery_User().recordCount(), 0);
    keep(window(), "masterdata-location.png");
}

TEST_F(MasterdataScreenshots, Staff)
{
    auto* list = desk->open<TFRAME_DEFAULT_MITARBEITER_LIST>(S("FRAME_MITARBEITER_LIST"));
    ASSERT_TRUE(list);
    keep(window(), "masterdata-staff-list.png");
    // The member is opened by its number, independent of the row selected in the list.
    desk->window().ShowMitarbeiter(S("MA00000004"));
    ASSERT_TRUE(qobject_cast<TFRAME_DEFAULT_MITARBEITER_FORM*>(desk->manager().CurrentFrame()));
    keep(window(), "masterdata-staff.png");
}

TEST_F(MasterdataScreenshots, DoctorsWithTheSiteDialog)
{
    auto* list = desk->open<TFRAME_Aerzte_Uebersicht_ZorvDevCtrl>(S("FRAME_Aerzte_Uebersicht"));
    ASSERT_TRUE(list);
    keep(window(), "masterdata-doctors-list.png");
    desk->window().ShowArzt(S("MD00000004"));
    ASSERT_TRUE(qobject_cast<TFRAME_AerzteStammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame()));
    TFORM_DLG_BTS_EDIT dialog(&desk->window());
    // The same doctor number as in ShowArzt() above, so that the dialog belongs to the doctor
    // whose form is in front. The last argument picks the site BS00000005, and the picture is
    // taken only after it has loaded.
    ASSERT_TRUE(dialog.LoadBTS(nullptr, S("MD00000004"), false, S("BS00000005")));
    const QImage image = withDialog(dialog);
    keep(image, "masterdata-doctor.png");
}

} // namespace
