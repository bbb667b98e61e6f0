#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "qstring_print.h"
#include "shell/mainwindow/main_window_services.h"
#include "support/preset_dialogs.h"
#include "support/test_database.h"

// What the course screens ask of the main window, without one: the user, the opened locations
// (the first is the login location), ids, locks and the server clock on the program's connection.
class CourseTestWindow : public MainWindowServices {
public:
    CourseTestWindow();
    ~CourseTestWindow() override;

    int GetBenutzerID() const override { return user.Benutzer_ID; }
    TZorvBenutzerClass& Benutzer() override { return user; }
    TZorvDevStandorte& ZorvDevStandorte() override { return standorte; }
    TZorvDevFrameManager* CurrentFrameManager() const override { return nullptr; }
    TZorvHelperClass& ZorvHelper() override { return *helper; }
    QTimer& Timer_ActiveFrame() override;
    void CountActiveFrames() override {}
    QWidget* Panel_Bereich() const override { return nullptr; }
    QTreeWidget* TreeView_AktiveVorgaenge() const override { return nullptr; }
    QTreeWidgetItem* ActiveFramesRoot() const override { return nullptr; }
    void CurrentFrameRefresh() override {}
    void CurrentFrameSave() override {}
    void CurrentFrameSelectAll() override {}
    void CurrentFrameInitNewData() override {}
    void UpdateMainCaption() override {}
    QTreeWidget* TreeView_Arbeitsplatz_Termine() const override { return nullptr; }
    QCalendarWidget* MonthCalendar_Aufgaben_MA() const override { return nullptr; }
    QComboBox* ComboBox_Aufgaben_MA_Zeitraum() const override { return nullptr; }
    QCheckBox* CheckBox_ueberfaellige() const override { return nullptr; }
    QCheckBox* CheckBox_nur_eigene_Aufgaben() const override { return nullptr; }
    QCheckBox* CheckBox_Erledigte_Abrufen() const override { return nullptr; }
    TZorvDevJingle* Jingle() const override { return nullptr; }
    const TCheckInSettings& CheckInSettings() const override;
    bool LoadSignatureSettings() override { return false; }
    bool DigitalSignaturesOn() const override { return false; }
    void SetDigitalSignaturesOn(bool) override {}

    TDM dm;
    TZorvBenutzerClass user;
    TZorvDevStandorte standorte;
    std::unique_ptr<TZorvHelperClass> helper;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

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

    std::unique_ptr<CourseTestWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
};

// Whether the grid draws the field's cell of the view row with red text (the widget is shown).
bool CellIsRed(class TZorvDevDbGrid& grid, int viewRow, const QString& fieldName);

// Rows most course tests need: locations 1 and 2, places, two leaders, a heart-group doctor,
// customers with prescriptions, a physiotherapy prescription and a contract.
void StoreCourseMasterData(DbConnection& db);
