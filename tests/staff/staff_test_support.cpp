/*
 * Prepares and clears the state that the staff screen tests share. The base fixture supplies user,
 * main window and frame manager; the timesheet fixture fills its tables on top of that. Each SetUp
 * runs its base first, because it needs the database and context from there, and each TearDown
 * undoes its own part before the base's. The main window and the timesheet module are reached
 * through globals, so they must be released after each test.
 */
#include "staff_test_support.h"

#include "shell/window/main_window_services.h"
#include "staff/staff_library.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/dm_azn.h"
#include "support/text.h"

void StaffFramesTest::SetUp()
{
    CustomersDbTest::SetUp();
    user.Benutzer_ID = 7;
    user.StandortListe = QStringList{S("1"), S("2")};
    // The context points to the fixture's user, so a test that changes user later, such as its
    // locations, changes the session with it.
    context.user = &user;
    SetMainWindow(&window);
    RegisterStaffLibrary();
    manager.SetDefaultParent(&area);
}

void StaffFramesTest::TearDown()
{
    // The window is a member of the fixture and is destroyed after this, so the global pointer has
    // to go first.
    SetMainWindow(nullptr);
    CustomersDbTest::TearDown();
}

void TimesheetTest::SetUp()
{
    StaffFramesTest::SetUp();
    // Emptied first, because the rows below use fixed ids that would otherwise meet rows already
    // there.
    truncate({S("tab_azn"), S("tab_azn_verlauf"), S("tab_azn_bereiche"), S("tab_azn_leistungen"), S("tab_azn_geraete"),
              S("tab_azn_bereichleistungen"), S("tab_azn_bereichprojekte"), S("tab_azn_configuser"), S("tab_kursliste"),
              S("tab_mitarbeiter"), S("systab_benutzer")});
    const Rows rows(db());
    rows.staff("MA00000001", "Anna", "Arbeit").insert();
    rows.staff("MA00000002", "Bert", "Boss").insert();
    // Carl is archived, which gives the tests an employee who exists but is no longer current.
    rows.staff("MA00000003", "Carl", "Clever").set("istArchiv", 1).insert();
    // Mitarbeiter_ID ties the login to the employee: user 7 is Anna and user 8 is Bert.
    rows.user(7, "anna", "Anna", "Arbeit")
        .set({{"Mitarbeiter_ID", S("MA00000001")}, {"gueltig_von", S("2020-01-01")}})
        .insert();
    rows.user(8, "bert", "Bert", "Boss")
        .set({{"Mitarbeiter_ID", S("MA00000002")}, {"gueltig_von", S("2020-01-01")}, {"IstAdmin", 1}})
        .insert();
    rows.row("tab_azn_bereiche")
        .set({{"Bereich_ID", S("BE00000001")}, {"Bereich_Bezeichnung", S("Sport")}, {"Matchcode", S("SP")}})
        .insert();
    rows.row("tab_azn_leistungen")
        .set({{"Leistungs_ID", S("LE00000001")},
              {"Leistungs_Bezeichnung", S("Gruppe")},
              {"MatchCode", S("GR")},
              {"AnzTN_Default1", 1}})
        .insert();
    rows.row("tab_azn_bereichleistungen")
        .set({{"Bereich_ID", S("BE00000001")}, {"Leistungs_ID", S("LE00000001")}})
        .insert();
    rows.row("tab_kursliste", "StandortID")
        .set({{"Kurs_ID", S("KU00000001")}, {"Kursbezeichnung", S("Rückenfit")}})
        .insert();
    // Projekt_ID takes the course's Kurs_ID, which is how the course becomes a project of the area
    // "Sport".
    rows.row("tab_azn_bereichprojekte", "Standort_ID")
        .set({{"Bereich_ID", S("BE00000001")}, {"Projekt_ID", S("KU00000001")}})
        .insert();
    rows.customer("KN00000001", "Erika", "Muster").insert();
}

void TimesheetTest::TearDown()
{
    // The frame is closed before its module is deleted, since it works on the module's datasets. A
    // test that opened no frame skips this, and deleting a null instance does nothing.
    if (frame)
        manager.CloseFrame(frame);
    frame = nullptr;
    delete TDM_AZN::Instance();
    StaffFramesTest::TearDown();
}

// Returns the row without inserting it, so a test can add a customer, device or receipt first and
// must call insert() itself.
AznEntryRow TimesheetTest::entry(int standort, int aznId, const char* datum, int beginn, int ende,
                                 const char* mitarbeiterId) const
{
    return AznEntryRow(db(), S("tab_azn"), S("Standort_ID"))
        .at(standort)
        .set({{"AZN_ID", aznId},
              {"Datum", D(datum)},
              {"Zeit_Beginn", beginn},
              {"Zeit_Ende", ende},
              {"Mitarbeiter_ID", S(mitarbeiterId)},
              {"Bereich_ID", S("BE00000001")},
              {"Leistungs_ID", S("LE00000001")}});
}

void TimesheetTest::asAdministrator()
{
    // The user number is held in both the user object and the context, so the two have to change
    // together.
    user.Benutzer_ID = 8;
    context.benutzerId = 8;
}

TFRAME_AZN_HF* TimesheetTest::open()
{
    // Stores the frame in the member, which is how TearDown knows what to close.
    EXPECT_TRUE(manager.OpenFrame(frame, S("FRAME_AZN"), nullptr, true));
    return frame;
}

TDM_AZN& TimesheetTest::dm() const
{
    // Needs the module to exist, so call open() first.
    return *TDM_AZN::Instance();
}
