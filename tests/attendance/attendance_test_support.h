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

class QWidget;

// What the attendance screens ask of the main window, without one: the user, the opened
// locations, ids, locks and the server clock on the program's own connection, and the
// digital-signature switch.
class AttendanceTestWindow : public MainWindowServices {
public:
    AttendanceTestWindow();
    ~AttendanceTestWindow() override;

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
    bool LoadSignatureSettings() override { return signaturesOn; }
    bool DigitalSignaturesOn() const override { return signaturesOn; }
    void SetDigitalSignaturesOn(bool on) override { signaturesOn = on; }

    TDM dm;
    TZorvBenutzerClass user;
    TZorvDevStandorte standorte;
    std::unique_ptr<TZorvHelperClass> helper;
    bool signaturesOn = false;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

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

    std::unique_ptr<AttendanceTestWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
};

// Locations, users and groups, customers (one female, one male, one company), a place and the
// contract model every attendance test may use.
void StoreAttendanceBasics(DbConnection& db);
