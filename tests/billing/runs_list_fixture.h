/*
 * Gives the tests of the past billing runs a filled database and a main window to run in. SetUp
 * writes the rows through the fixture's own connection, then connects a TestMainWindow to the same
 * database and registers it, which has to happen before openList builds a frame. The static
 * helpers work on datasets of the frame, while storedInvoiceNumbers asks the database itself, so a
 * test can tell a typed number from a saved one.
 */
#pragma once

#include <QDateTime>

#include <memory>

#include "billing/past_runs/runs_list_frame.h"
#include "billing_run_fixture.h"
#include "shell/window/main_window_services.h"
#include "support/preset_dialogs.h"
#include "support/shell/test_main_window.h"

inline const QDateTime kOlderRun(QDate(2024, 5, 2), QTime(8, 0));

// Three cases billed in the run of 14.06.2024 at location 1 (the second with an invoice number),
// and an older run whose one case has its invoice number; every prescription marked corrected.
class RunsList : public BillingRunDb {
protected:
    void SetUp() override
    {
        BillingRunDb::SetUp();
        db().execute(S("DELETE FROM tab_rezepte_ar"));
        truncate({S("tab_standorte"), S("systab_sperrtabelle")});
        Rows(db()).location(1, S("MI"), S("Mitte")).insert();
        db().execute(S("UPDATE tab_iknummern SET Beschreibung='Reha-Sport Köln'"));
        person("KN00000002", "KV00000002", "Bernd", "Albers");
        person("KN00000003", "KV00000003", "Clara", "Zander");
        person("KN00000004", "KV00000004", "Dora", "Berger");
        for (const char* id : {"2", "3", "4"})
            prescription(qPrintable(S("RR0000000") + S(id)), qPrintable(S("KN0000000") + S(id)),
                         qPrintable(S("KV0000000") + S(id)))
                .insert();
        // The first prescription has a visit on each side of the April price change (8,50 + 8,51 =
        // 17,01), the third a single later one (8,51), and the second none, so its value stays
        // empty.
        Rows(db()).visits({{"BV00000001", "RR00000001", "2024-03-05 10:00:00"},
                           {"BV00000002", "RR00000001", "2024-05-10 10:00:00"},
                           {"BV00000003", "RR00000003", "2024-05-20 10:00:00"}});
        stage("RR00000001", kRunTime, "05000001", {});
        stage("RR00000002", kRunTime, "05000002", S("R-1"));
        stage("RR00000003", kRunTime, "05000003", {});
        stage("RR00000004", kOlderRun, "05000004", S("R-0"));
        // Has to follow the inserts, as it marks only rows that exist; saving is later judged by
        // which marks are gone.
        db().execute(S("UPDATE tab_rezepte SET korrigiert=1"));
        window = std::make_unique<TestMainWindow>(5, S("empfang"));
        window->connectTo(databaseName());
        window->user.StandortListe = {S("1")};
        SetServerClock(window->dm->connection(), QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
        (void)window->helper->ServerNow(true);
        SetMainWindow(window.get());
        dialogs = std::make_unique<PresetDialogs>();
    }
    void TearDown() override
    {
        dialogs.reset();
        // Unregistered before the window is destroyed, so the global pointer never dangles.
        SetMainWindow(nullptr);
        window.reset();
        DbConnection::setMain(&db());
        BillingRunDb::TearDown();
    }
    static void stage(const char* rezeptId, const QDateTime& runTime, const char* bn, const QVariant& rn)
    {
        // The date handed to billingStage lies 14 days before the run: 31.05.2024 for the run of
        // 14.06.2024.
        Rows(db())
            .billingStage(S(rezeptId), S("TA"), runTime.date().addDays(-14))
            .on(runTime)
            .set({{"IK_lfd", 1}, {"BN", S(bn)}})
            .invoice(rn)
            .insert();
    }
    std::unique_ptr<TFRAME_VerordnungenRechnungsnummern_Liste> openList(bool admin = true)
    {
        // Set before the frame exists, and kept in the window's user until the next call
        // overwrites it.
        window->user.IstAdmin = admin;
        auto frame = std::make_unique<TFRAME_VerordnungenRechnungsnummern_Liste>();
        frame->AfterConstruction();
        frame->RefreshList();
        return frame;
    }
    static QStringList column(Dataset& rows, const char* field)
    {
        // Collects the formatted text, so expectations read "17,01" and not a raw number.
        QStringList values;
        for (int row = 0; row < rows.recordCount(); ++row)
            values << rows.rowDisplayText(row, rows.fieldByName(S(field)));
        return values;
    }
    static bool selectCase(TFRAME_VerordnungenRechnungsnummern_Liste& frame, const char* bn)
    {
        return frame.ADOQuery_ListItem().locate(S("QBN"), S(bn));
    }
    // Changes the current record, so selectCase has to come first.
    static void tick(Dataset& cases)
    {
        cases.edit();
        cases.fieldByName(S("SEL")).setValue(1);
        cases.post();
    }
    QStringList storedInvoiceNumbers()
    {
        QStringList numbers;
        // A missing number comes back as '-', giving "05000001=-"; the older run is left out.
        const SqlRows rows =
            db().select(S("SELECT BN,IFNULL(RN,'-') FROM tab_rezepte_ar WHERE AR_Datum='2024-06-14 09:30:15' "
                          "ORDER BY BN"));
        for (const QVariantList& row : rows.rows)
            numbers << row.value(0).toString() + u'=' + row.value(1).toString();
        return numbers;
    }

    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
};
