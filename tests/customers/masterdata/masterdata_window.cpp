/*
 * Sets up a real main window on a test database, logs a user in and takes it all down again. The
 * fixture builds a new desk for each test and logs in as admin before the test body runs.
 */
#include "masterdata_window.h"

#include <QCoreApplication>
#include <QPushButton>

#include "customers/customers_library.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "support/login_test_support.h"
#include "support/test_database.h"

MasterdataDesk::MasterdataDesk(const QString& database)
{
    RegisterCustomersLibrary();
    ClearWorkstationSettings();
    m_dm = std::make_unique<TDM>(nullptr, true);
    m_dm->connectTo(TestServerParams(database));
    m_window = std::make_unique<TFORM_HF>();
    m_window->SetSwitchPauses(false);
    SetMainWindow(m_window.get());
    SetLoginServices(m_window.get());
}

MasterdataDesk::~MasterdataDesk()
{
    // The window goes first and its frames waiting for deletion are freed next, while the data
    // module still exists.
    m_window.reset();
    FreeClosedMasterdataFrames();
    SetMainWindow(nullptr);
    SetLoginServices(nullptr);
    m_dm.reset();
}

bool MasterdataDesk::logIn(const QString& user)
{
    TFORM_HF& w = *m_window;
    if (CheckUserLogin(user, TestPassword(), 1, w.currentUser()) != LoginOk)
        return false;
    // A temporary button named like the login button stands in for the click on it.
    QPushButton login;
    login.setObjectName(QStringLiteral("BitBtn_Login"));
    w.enableMainWindow();
    w.SetLoginUserID(&login, w.currentUser().Benutzer_ID);
    w.helper().setCurrentUser(w.currentUser().Benutzer_ID);
    w.standorte().OpenStandort(1, QStringLiteral("Mitte"), true);
    return true;
}

TZorvDevFrameManager& MasterdataDesk::manager()
{
    return *m_window->CurrentFrameManager();
}

void MasterdataWindowTest::SetUp()
{
    desk = std::make_unique<MasterdataDesk>(databaseName());
    ASSERT_TRUE(desk->logIn(QStringLiteral("admin")));
}

void MasterdataWindowTest::TearDown()
{
    desk.reset();
    // The desk had a connection of its own, so the fixture's becomes the main one again.
    DbConnection::setMain(&db());
}

void FreeClosedMasterdataFrames()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
