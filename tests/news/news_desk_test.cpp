#include <QPushButton>
#include <QQuickWidget>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>
#include <unistd.h>

#include "customers/card/customer_card.h"
#include "data/core/registry.h"
#include "shell/news/news_frame.h"
#include "shell/settings/workstation_settings.h"
#include "support/loopback_server.h"
#include "support/shell/desk_window.h"
#include "support/text.h"

namespace {

// The program's main window as it starts, on the demo provider; the news page on a web server of
// the test.
class NewsDeskTest : public MasterdataWindowTest {
public:
    static void SetUpTestSuite()
    {
        MasterdataWindowTest::SetUpTestSuite();
        // The browser engine refuses its sandbox to the superuser (test containers).
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        server.set(S("/news/start.html"), {200, "<html><body>Neuigkeiten</body></html>", -1, "text/html"});
    }
    TFRAME_MovantaNews* news() const
    {
        return qobject_cast<TFRAME_MovantaNews*>(desk->manager().FindFrame(S("FRAME_MovantaNews")));
    }
    // A customer card opened and closed again, as at the desk.
    void openAndCloseCard(const QString& kundenId)
    {
        desk->window().ShowKunde(kundenId);
        auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(
            desk->manager().FindFrame(S("FRAME_KundenstammdatenEx_") + kundenId));
        ASSERT_TRUE(card);
        card->Button_Close()->click();
        FreeClosedMasterdataFrames();
    }
    void expectRasterWindow() const
    {
        TFORM_HF& window = desk->window();
        ASSERT_TRUE(window.windowHandle());
        EXPECT_EQ(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
        // A Quick surface drawn through OpenGL turns its whole top-level window into an OpenGL
        // window for good: the browser's surfaces must draw in software. Offscreen there is no
        // OpenGL and both hold anyway; on a display with OpenGL (Xvfb with QT_QPA_PLATFORM=xcb)
        // they check the drawing for real.
        for (const QQuickWidget* quick : window.findChildren<QQuickWidget*>())
            EXPECT_EQ(quick->quickWindow()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }

    LoopbackServer server;
};

TEST_F(NewsDeskTest, TheNewsPageLeavesTheMainWindowItsRasterDrawing)
{
    // Without a news address the news frame opens at the start with no browser engine behind it.
    desk->window().showMainWindow();
    ASSERT_TRUE(news());
    EXPECT_FALSE(news()->WebBrowser());
    for (const char* kundenId : {"KN00000001", "KN00000002", "KN00000001"})
        openAndCloseCard(S(kundenId));
    EXPECT_TRUE(desk->window().findChildren<QWebEngineView*>().isEmpty());
    expectRasterWindow();

    // With an address the news page shows in its browser, drawn into the main window's picture.
    desk->manager().CloseFrame(news());
    FreeClosedMasterdataFrames();
    const QString allowed = server.url().toString() + S("/news");
    ASSERT_TRUE(
        WriteRegKey(QLatin1String(kNewsAddress.subKey), QLatin1String(kNewsAddress.name), allowed + S("/start.html")));
    ASSERT_TRUE(
        WriteRegKey(QLatin1String(kNewsAllowedAddresses.subKey), QLatin1String(kNewsAllowedAddresses.name), allowed));
    desk->window().action("Action_MovantaNews")->trigger();
    ASSERT_TRUE(news() && news()->WebBrowser());
    QSignalSpy loaded(news()->WebBrowser(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.first().first().toBool());
    ASSERT_FALSE(desk->window().findChildren<QQuickWidget*>().isEmpty());
    openAndCloseCard(S("KN00000003"));
    expectRasterWindow();
}

} // namespace
