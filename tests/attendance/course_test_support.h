#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/test_main_window.h"
#include "support/test_database.h"

// The course screens' main window: user 7 ("kurse", Kurt Planer) with the program's data module.
std::unique_ptr<TestMainWindow> MakeCourseWindow();

// A fresh database per suite with the course screens' main window: user 7 ("kurse") logged in at
// location 1, with location 2 opened beside it; the server clock stands at `Today()` 10:00.
class CourseScreenTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static QDate Today() { return QDate(2025, 6, 11); } // a Wednesday
    // Pins the clock of both connections (the test's and the program's).
    void setClock(const QDateTime& moment);
    void exec(const QString& sql) { db().execute(sql); }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    // Empties the tables of the course screens and stores the master data below.
    void storeMasterData();
    // Reservations still held in the lock table.
    int reservations() { return count(QStringLiteral("SELECT COUNT(*) FROM systab_sperrtabelle")); }

    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
};

// Whether the grid draws the field's cell of the view row with red text (the widget is shown).
bool CellIsRed(class TZorvDevDbGrid& grid, int viewRow, const QString& fieldName);

// Rows most course tests need: locations 1 and 2, places, two leaders, a heart-group doctor,
// customers with prescriptions, a physiotherapy prescription and a contract.
void StoreCourseMasterData(DbConnection& db);
