/*
 * Tests the news frame against a loopback web server: which addresses navigation may reach, how
 * the frame acts when a page loads, is blocked or cannot be opened, and what reaches the terminal
 * meanwhile. The fixture gives a test its own frame manager and server; open() creates a frame
 * through the manager and sets its addresses, LoadNews() starts the load and loaded() waits for
 * its end. loaded() sees just the finish signals sent after its spy is connected, so it has to
 * follow the triggering call directly, with no event loop run in between.
 */
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"
#include "shell/news/news_addresses.h"
#include "shell/news/news_frame.h"
#include "support/loopback_server.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

TEST(NewsAddresses, OnlyAllowedSchemeHostAndPathPass)
{
    // The entries differ in form: with a path, with a host alone, without a scheme, with a port,
    // and blank. The one without a scheme admits http and https but not ftp, while a blank one
    // admits none of the targets below.
    const QStringList allowed{S("https://www.movanta.example/news"), S("https://support.example"), S("hilfe.example"),
                              S("http://127.0.0.1:8080/"), S("  ")};
    // A path matches by whole segments, so /news admits /news/2025/april.html but not /newsletter.
    // The host is compared without regard to case, user info is refused even before the right
    // host, and the default port 443 equals no port while 8443 does not.
    const struct {
        const char* target;
        bool allowed;
    } cases[] = {
        {"https://www.movanta.example/news", true},
        {"https://www.movanta.example/news/2025/april.html?x=1", true},
        {"https://WWW.Movanta.example/news/", true},
        {"https://www.movanta.example/newsletter", false},
        {"https://www.movanta.example/", false},
        {"http://www.movanta.example/news", false},
        {"https://evil.example/?x=https://www.movanta.example/news", false},
        {"https://www.movanta.example.evil.example/news", false},
        {"https://www.movanta.example@evil.example/news", false},
        {"https://nutzer@www.movanta.example/news", false},
        {"https://www.movanta.example:8443/news", false},
        {"https://support.example/irgendwas", true},
        {"https://support.example:443/", true},
        {"http://support.example/", false},
        {"http://hilfe.example/seite", true},
        {"https://hilfe.example/seite", true},
        {"ftp://hilfe.example/seite", false},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.0.0.1:8081/x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NavigationAllowed(QUrl(S(c.target)), allowed), c.allowed) << c.target;
    // An empty list and a list with just a null string both refuse an address that passes above,
    // so missing settings close navigation instead of opening it.
    EXPECT_FALSE(NavigationAllowed(QUrl(S("https://www.movanta.example/news")), {}));
    EXPECT_FALSE(NavigationAllowed(QUrl(S("https://www.movanta.example/news")), {QString()}));
}

// The news frame in a location's frame manager, with its page on a web server of the test.
class NewsFrameTest : public ::testing::Test {
public:
    // GoogleTest runs this once for a suite and again for the suite derived below, so
    // RegisterNewsFrame() has to bear a second call in one process. The variable must be set
    // before the first browser starts the engine.
    static void SetUpTestSuite()
    {
        // The browser engine refuses its sandbox to the superuser (test containers).
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        RegisterNewsFrame();
    }

protected:
    void SetUp() override
    {
        area.resize(800, 600);
        manager.SetDefaultParent(&area);
        server.set(
            S("/news/start.html"),
            {200, "<html><body><a id=\"weg\" href=\"/fremd/seite.html\">weg</a></body></html>", -1, "text/html"});
        // The server would deliver this page if asked. Its absence from the request list therefore
        // proves that the navigation was stopped, not that the page was missing.
        server.set(S("/fremd/seite.html"), {200, "<html><body>fremd</body></html>", -1, "text/html"});
    }
    // Objects handed to deleteLater() wait for an event loop that no longer runs here. Sending the
    // events now deletes them while the manager, the parent widget and the server still exist.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Returns null if the manager opens no frame, so callers have to assert the result. The
    // allowed address is /news on the test's own server; a test that uses another port must
    // replace it.
    TFRAME_MovantaNews* open(const QUrl& news, const QString& name = S("FRAME_MovantaNews"))
    {
        TFRAME_MovantaNews* frame = nullptr;
        EXPECT_TRUE(manager.OpenFrame(frame, name, nullptr, true));
        if (!frame)
            return nullptr;
        frame->SetNewsAddress(news);
        frame->SetAllowedAddresses({server.url().toString() + S("/news")});
        return frame;
    }
    // The signal's argument tells whether the load succeeded. A load that ends in an error thus
    // gives false, just as one that has not ended after 30 seconds.
    static bool loaded(TFRAME_MovantaNews* frame)
    {
        QSignalSpy finished(frame->WebBrowser(), &QWebEngineView::loadFinished);
        return finished.wait(30000) && finished.first().first().toBool();
    }

    // Members are destroyed in reverse order, so the manager goes before the widget it was given
    // as default parent.
    QWidget area;
    TZorvDevFrameManager manager;
    LoopbackServer server;
};

TEST_F(NewsFrameTest, ShowsTheNewsAndStaysOnTheAllowedAddresses)
{
    const QUrl news(server.url().toString() + S("/news/start.html"));
    TFRAME_MovantaNews* frame = open(news);
    ASSERT_TRUE(frame);
    frame->LoadNews();
    ASSERT_TRUE(loaded(frame));
    EXPECT_EQ(frame->WebBrowser()->url(), news);

    // Neither a followed link nor the program's own navigation leaves the allowed addresses: each
    // is stopped as it starts.
    int stopped = 0;
    // The condition adds 0 or 1, so stops of other addresses leave the count alone. The waits
    // below can then expect exactly 1 after the link and 2 after the direct load.
    QObject::connect(frame->WebBrowser()->page(), &QWebEnginePage::loadingChanged,
                     [&stopped](const QWebEngineLoadingInfo& info) {
                         stopped += info.status() == QWebEngineLoadingInfo::LoadStoppedStatus &&
                                    info.url().path().startsWith(S("/fremd/"));
                     });
    frame->WebBrowser()->page()->runJavaScript(S("document.getElementById('weg').click();"));
    ASSERT_TRUE(WaitUntil([&stopped] { return stopped == 1; }, 30000));
    // The query contains /news on purpose: an address is judged by its path, not by allowed text
    // standing somewhere in it.
    frame->WebBrowser()->load(QUrl(server.url().toString() + S("/fremd/seite.html?x=/news")));
    ASSERT_TRUE(WaitUntil([&stopped] { return stopped == 2; }, 30000));
    EXPECT_EQ(frame->WebBrowser()->url(), news);
    EXPECT_FALSE(server.requests.join(u' ').contains(S("/fremd/")));

    // F5 loads the page again.
    const int before = server.requests.count(S("GET /news/start.html"));
    frame->ExtRefresh()->trigger();
    ASSERT_TRUE(loaded(frame));
    // One more request shows that the refresh went to the server and was not answered from the
    // engine's cache.
    EXPECT_EQ(server.requests.count(S("GET /news/start.html")), before + 1);
    EXPECT_EQ(manager.FrameCount(), 1);
}

TEST_F(NewsFrameTest, ANewsPageThatCannotBeOpenedClosesTheFrame)
{
    // No news address: the page says so (no browser is started) and the frame stays open, while a
    // news page that cannot be opened closes its frame.
    TFRAME_MovantaNews* blank = open(QUrl());
    ASSERT_TRUE(blank);
    blank->LoadNews();
    auto* note = blank->findChild<QLabel*>(S("Label_KeineNachrichtenquelle"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), S("Keine Nachrichtenquelle eingerichtet."));
    // The parent area is not shown, so isVisible() would be false here. isVisibleTo() asks whether
    // the label would show together with its frame.
    EXPECT_TRUE(note->isVisibleTo(blank));

    // Listening without a port number gets a free one from the system. Once the socket is closed
    // nothing listens there, and the connection fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl news(S("http://127.0.0.1:%1/news/start.html").arg(closed.serverPort()));
    closed.close();
    TFRAME_MovantaNews* frame = open(news, S("FRAME_MovantaNews_2"));
    ASSERT_TRUE(frame);
    ASSERT_NE(frame, blank);
    // The address must be allowed, or the filter would stop the load before the failed connection
    // could close the frame.
    frame->SetAllowedAddresses({S("http://127.0.0.1:%1/news").arg(news.port())});
    frame->LoadNews();
    // The frame closes while events run, so the count falls from 2 to 1 some time after
    // LoadNews(). The pointer to the closed frame is not used after this.
    ASSERT_TRUE(WaitUntil([this] { return manager.FrameCount() == 1; }, 30000));
    EXPECT_EQ(manager.FindFrame(S("FRAME_MovantaNews")), blank);
    EXPECT_FALSE(blank->WebBrowser());
}

// What the process and the engine's own processes write to the terminal, meanwhile.
class TerminalCapture {
public:
    // Redirects the descriptor and not just the stream, because the engine's child processes
    // inherit descriptors. The flush before dup2() keeps text buffered earlier out of the capture.
    TerminalCapture() : m_file(std::tmpfile()), m_saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    // The flush must come before the descriptor is put back, or buffered text of the captured span
    // would still reach the terminal.
    ~TerminalCapture()
    {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        std::fclose(m_file);
    }
    // A copy would restore and close the same descriptors a second time.
    TerminalCapture(const TerminalCapture&) = delete;
    TerminalCapture& operator=(const TerminalCapture&) = delete;
    QString text() const
    {
        std::fflush(stderr);
        QFile file;
        // The duplicate lets QFile close its own handle while m_file stays open. All duplicates
        // share one file offset; reading to the end puts it back behind the last byte, so later
        // output is appended.
        if (!file.open(dup(fileno(m_file)), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) || !file.seek(0))
            return S("<nicht lesbar>");
        return QString::fromLocal8Bit(file.readAll());
    }

private:
    std::FILE* m_file;
    int m_saved;
};

// A suite of its own: the engine starts within the test.
class NewsEngineStart : public NewsFrameTest {};

TEST_F(NewsEngineStart, TheFirstNewsPageLeavesTheTerminalQuiet)
{
    // Has to stand before the frame is opened, so that what the engine writes while starting is
    // captured too.
    const TerminalCapture terminal;
    TFRAME_MovantaNews* frame = open(QUrl(server.url().toString() + S("/news/start.html")));
    ASSERT_TRUE(frame);
    frame->LoadNews();
    ASSERT_TRUE(loaded(frame));
    // A page that writes to its console.
    frame->WebBrowser()->page()->runJavaScript(S("console.error('Fehler der Seite');"));
    // The second load also gives the console message time to arrive before the text is read.
    frame->ExtRefresh()->trigger();
    ASSERT_TRUE(loaded(frame));
    const QString text = terminal.text();
    for (const char* alarming : {"qt.webenginecontext", "ERROR", "GL Type", "js:", "Fehler der Seite"})
        EXPECT_FALSE(text.contains(S(alarming))) << alarming << "\n" << text.toStdString();
}

} // namespace
