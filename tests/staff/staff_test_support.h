#pragma once

#include <QWidget>

#include "data/session/login_check.h"
#include "shell/frames/frame_manager.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/shell/test_main_window.h"

class TDM_AZN;
class TFRAME_AZN_HF;

// One working-time entry of tab_azn; the times are HHMM.
class AznEntryRow : public RowOf<AznEntryRow> {
public:
    using RowOf::RowOf;
    AznEntryRow& customer(const QVariant& kundenId) { return set("Kunden_ID", kundenId); }
    AznEntryRow& area(const QString& bereichId, const QString& leistungsId)
    {
        return set({{"Bereich_ID", bereichId}, {"Leistungs_ID", leistungsId}});
    }
    AznEntryRow& device(const QString& geraeteId) { return set("Geraete_ID", geraeteId); }
    AznEntryRow& receipt(const QString& belegNr) { return set("BelegNr", belegNr); }
};

// The staff library's frames on a fresh database (CustomersDbTest), with the stand-in main window
// and a frame manager; user 7 may work at locations 1 and 2.
class StaffFramesTest : public CustomersDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TZorvBenutzerClass user;
    TestMainWindow window;
    PresetDialogs dialogs;
    QWidget area;
    TZorvDevFrameManager manager;
};

// The working-time records on a fresh database: locations 1 "Mitte" and 2 "Nord", the employees
// MA00000001 Anna Arbeit (user 7 "anna", no administrator) and MA00000002 Bert Boss (user 8 "bert",
// administrator), an area "Sport" (match code "SP") with the service "Gruppe" ("GR") and a course
// at location 1; the session is user 7 at location 1 on 15.06.2024.
class TimesheetTest : public StaffFramesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    AznEntryRow entry(int standort, int aznId, const char* datum, int beginn, int ende,
                      const char* mitarbeiterId = "MA00000001") const;
    // Works as user 8, the administrator.
    void asAdministrator();
    // Opens the frame as a favourite would, with the module it brings.
    TFRAME_AZN_HF* open();
    TDM_AZN& dm() const;
    int count(const QString& sql) const { return db().scalar(sql).toInt(); }

    TFRAME_AZN_HF* frame = nullptr;
};
