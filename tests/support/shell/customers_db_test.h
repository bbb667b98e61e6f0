/*
 * Builds the state the customer suites share in a fixed order: rows first, then the data module
 * and helper, then the lookup, which loads the places and insurers already inserted. Two
 * connections to the same database are in play, the fixture's behind db() and the module's own.
 * TearDown takes the pieces down in reverse and makes the fixture's connection the main one again.
 */
#pragma once

#include <QDateTime>

#include <gtest/gtest.h>
#include <memory>

#include "data/core/db_connection.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "shell/session/session_context.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"

// A suite on a fresh database with the customer tables emptied, two locations, the places and
// insurers of the lookup module, and a context of user 7 at location 1 whose server clock
// stands at 15.06.2024 10:00; the screens' Session() answers `context` while a test runs.
class CustomersDbTest : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("systab_sperrtabelle"), S("tab_kunden"), S("tab_kunden_details"), S("tab_kundendaten_kvk"),
                  S("tab_kontakte"), S("tab_bankverbindungen"), S("tab_orte"), S("tab_krankenkassen_daten"),
                  S("tab_standorte"), S("tab_rezepte"), S("tab_kunden_bemerkungen")});
        const Rows rows(db());
        rows.location(1, "Mitte", "Standort Mitte").insert();
        rows.location(2, "Nord", "Standort Nord").insert();
        rows.place(1, "12345", "Altstadt").insert();
        rows.place(2, "12399", "Bergdorf").insert();
        rows.place(3, "54321", "Zell").insert();
        rows.insurer("1234567", "AOK Test").insert();
        rows.insurer("7654321", "BKK Beispiel").insert();
        m_dm = std::make_unique<TDM>(nullptr, false);
        m_dm->connectTo(TestServerParams(databaseName()));
        m_helper = std::make_unique<TZorvHelperClass>(m_dm.get());
        m_helper->setCurrentUser(7);
        m_helper->setStandorte(m_standorte);
        m_standorte.OpenStandort(1, S("Mitte"), true);
        m_lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        ASSERT_TRUE(m_lookup->LoadOrte());
        ASSERT_TRUE(m_lookup->LoadKassen());
        setClock(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        context = SessionContext{&m_dm->connection(), 1, 7, m_helper.get()};
        // The lambda copies the member at each call, so a test that changes context changes what
        // the next call gets.
        SetSessionSource([this] { return context; });
    }
    void TearDown() override
    {
        // The source goes first: its lambda captures this, and context holds raw pointers into
        // m_helper and m_dm, which are freed below.
        SetSessionSource({});
        m_lookup.reset();
        m_helper.reset();
        m_dm.reset();
        DbConnection::setMain(&db());
    }
    // Moves the clock of the module's connection only; NOW() in a statement sent through db() is
    // not affected.
    void setClock(const QDateTime& moment) { SetServerClock(m_dm->connection(), moment); }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }

    TZorvDevStandorte m_standorte;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TZorvHelperClass> m_helper;
    std::unique_ptr<TDM_GlobalLookup> m_lookup;
    SessionContext context;
};
