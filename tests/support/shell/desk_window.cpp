/*
 * Assembles a workstation from the program's own parts: the data module connects first, then the
 * main window is created and registered as the process's main window and login services. logIn()
 * checks the user, hands the id to window and helper and opens the location. The fixtures hold one
 * such desk per test, and the screenshot suite also shows the window and grabs pictures of it. The
 * free functions imitate the user's clicks and finish the freeing of closed frames.
 */
#include "support/shell/desk_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "components/panels/panel_control.h"
#include "data/core/db_error.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "shell/login/login_dialog.h"
#include "support/login_test_support.h"
#include "support/test_database.h"
#include "support/test_environment.h"
#include "support/waiting.h"

MasterdataDesk::MasterdataDesk(const QString& database)
{
    RegisterDeskFrames();
    ClearWorkstationSettings();
    m_dm = std::make_unique<TDM>(nullptr, true);
    m_dm->connectTo(TestServerParams(database));
    {
        // The table list, as the login reads it for the program.
        TestLoginServices services;
        TFORM_LOGIN login(&services);
        // A throw here means the destructor will not run; m_dm is freed as a finished member, and
        // the window has not been registered anywhere yet.
        if (!m_dm->LoadTableList(&login))
            throw DataError(QStringLiteral("Die Tabellenliste fehlt"));
    }
    m_window = std::make_unique<TFORM_HF>();
    m_window->SetSwitchPauses(false);
    SetMainWindow(m_window.get());
    SetLoginServices(m_window.get());
}

MasterdataDesk::~MasterdataDesk()
{
    // The window goes while the data module still exists, and the frames still waiting for
    // deletion are freed before m_dm takes the connection away.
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
    w.currentUser().DBName = m_dm->connection().params().database;
    w.currentUser().DBServer = QStringLiteral("localhost");
    QPushButton login;
    login.setObjectName(QStringLiteral("BitBtn_Login"));
    w.enableMainWindow();
    w.SetLoginUserID(&login, w.currentUser().Benutzer_ID);
    w.helper().setCurrentUser(w.currentUser().Benutzer_ID);
    w.standorte().OpenStandort(1, QStringLiteral("Mitte"), true);
    return true;
}

DbConnection& MasterdataDesk::connection()
{
    return m_dm->connection();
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
    // The desk made its own connection the main one, and that is gone with it, so the fixture's
    // takes its place again.
    DbConnection::setMain(&db());
}

void MasterdataScreenshotTest::SetUp()
{
    MasterdataWindowTest::SetUp();
    desk->window().resize(1280, 800);
    desk->window().show();
}

void MasterdataScreenshotTest::keep(const QImage& image, const char* name)
{
    // A failed ASSERT leaves only this helper; the calling test goes on without the picture.
    ASSERT_FALSE(image.isNull()) << name;
    KeepScreenshot(image, QString::fromUtf8(name));
}

QImage MasterdataScreenshotTest::window()
{
    EXPECT_TRUE(ShowSettled(desk->window()));
    return desk->window().grab().toImage();
}

QImage MasterdataScreenshotTest::withDialog(QWidget& dialog)
{
    QImage image = window();
    EXPECT_TRUE(ShowSettled(dialog));
    QPainter painter(&image);
    const QImage shown = dialog.grab().toImage();
    // The dialog is grabbed on its own and painted in, so its real position on the screen does not
    // matter. A 400 x 300 dialog over a 1280 x 800 window lands at (440, 250).
    painter.drawImage(QPoint((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
    painter.end();
    return image;
}

void FreeClosedMasterdataFrames()
{
    // Delivers deferred deletions only, for whichever objects wait for one; clicks and other
    // queued events stay in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QueueClick(QWidget& window, QPoint point)
{
    QWindow* handle = window.windowHandle();
    // A widget has a window handle only once its native window exists; before that the click is
    // dropped silently.
    if (!handle)
        return;
    const QPointF local(point);
    const QPointF global(window.mapToGlobal(point));
    QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    // Qt takes ownership of posted events. The release names the left button as its cause but
    // reports no button as still held.
    QCoreApplication::postEvent(handle, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

QPoint FrameClosePoint(TFRAME_DEFAULT& frame, QWidget& window)
{
    QPushButton* close = frame.Button_Close();
    if (close->isVisible())
        return close->mapTo(&window, close->rect().center());
    for (auto* container : frame.findChildren<TZorvDevPanelControl*>()) {
        if (container->isVisible() && !container->HeaderButtonRect(hbsClose).isEmpty())
            return container->mapTo(&window, container->HeaderButtonRect(hbsClose).center());
    }
    return {};
}
