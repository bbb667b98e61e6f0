#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/shell/test_main_window.h"
#include "support/test_database.h"

class QSize;
class QWidget;
class TDM_GlobalLookup;
class TFRAME_DEFAULT;

// The attendance screens' main window: user 5 ("empfang", Sabine Krüger) without delete rights,
// with the program's data module.
std::unique_ptr<TestMainWindow> MakeAttendanceWindow();

// A fresh database per suite with the attendance screens' main window: user 5 ("empfang") at
// location 1 without delete rights; the server clock of both connections stands at Today() 10:00.
class AttendanceTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static QDate Today() { return QDate(2026, 3, 12); } // a Thursday
    // Pins NOW() and CURDATE() of the test's and the program's connection.
    void setClock(const QDateTime& moment);
    void exec(const QString& sql) { db().execute(sql); }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }
    QString text(const QString& sql) { return db().scalar(sql).toString(); }
    void grantDelete(bool admin, bool visits, bool remarks);
    // The demo provider as made on the day (its rows that depend on today follow it), with the
    // named parts of db/demo-daily.d/.
    static void loadDemoOn(const QDate& day, const QStringList& dailyParts);

    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
};

// Locations, users and groups, customers (one female, one male, one company), a place and the
// contract model every attendance test may use; the tables they are written to.
void StoreAttendanceBasics(DbConnection& db);
QStringList AttendanceBasicsTables();

// Runs the frame's report of that name into a PDF and answers its text (pdftotext -layout); empty
// when the frame has no such report or its parameters refuse.
QString PrintedText(TFRAME_DEFAULT& frame, const QString& reportName);

// The desk of a benchmark: the window on the database at Mitte, the server clock standing at `now`,
// digital signatures on, the main window set; answers the lookups the screens read (DataError
// when they cannot be read).
std::unique_ptr<TDM_GlobalLookup> OpenBenchDesk(TestMainWindow& window, const QString& database, const QDateTime& now);
