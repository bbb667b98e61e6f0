#include "shell/news/news_frame.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <utility>

#include "components/panels/panel_control.h"
#include "shell/frames/frame_registry.h"
#include "shell/news/news_addresses.h"

namespace {
// Every navigation, followed link or the page's own, must lead to an allowed address.
class NewsPage : public QWebEnginePage {
public:
    NewsPage(const TFRAME_MovantaNews& frame, QObject* parent) : QWebEnginePage(parent), m_frame(frame) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return NavigationAllowed(url, m_frame.AllowedAddresses());
    }
    // Pages open no windows of their own.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    // What the page writes to its console is for its makers, not for the workstation's terminal.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    const TFRAME_MovantaNews& m_frame;
};

// Read by the browser engine as the first browser starts. The browser draws in software into the
// main window's own picture. Drawn through OpenGL, it would turn the whole main window into an
// OpenGL window for the rest of the session: the window is made anew, in its normal size instead
// of maximised, and every repaint of every frame would then go through a software renderer on
// workstations without a graphics driver (terminal servers). The news page needs no graphics
// processor either, and a normal start leaves the terminal quiet: neither the engine's report of
// its set-up nor its log lines below fatal ones (a page that cannot be opened closes its frame).
void prepareBrowserEngine()
{
    static bool prepared = false;
    if (std::exchange(prepared, true))
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // The workstation's own switches come last and win.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --log-level=3 " + qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}
} // namespace

TFRAME_MovantaNews::TFRAME_MovantaNews(QObject* owner)
    : TFRAME_DEFAULT_FORM_ZorvDevCtrl(owner), m_newsAddress(NewsAddress()), m_allowed(AllowedNewsAddresses())
{
    SetFrameTitle(QStringLiteral("Movanta Informationen und News"));
    ToolBar_Buttons()->hide();
    auto* layout = new QVBoxLayout(ZorvDevPCPanel_Default());
    layout->setContentsMargins(0, 0, 0, 0);
}

TFRAME_MovantaNews::~TFRAME_MovantaNews()
{
    // The page asks this frame for the allowed addresses to its end.
    delete m_browser;
}

QWebEngineView* TFRAME_MovantaNews::Browser()
{
    if (m_browser)
        return m_browser;
    prepareBrowserEngine();
    m_browser = new QWebEngineView(ZorvDevPCPanel_Default());
    m_browser->setObjectName(QStringLiteral("WebBrowser"));
    m_browser->setPage(new NewsPage(*this, m_browser));
    ZorvDevPCPanel_Default()->layout()->addWidget(m_browser);
    // Only the news page failing closes the frame; a load replaced by the next one is no failure.
    connect(m_browser->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (!m_loadingNews || info.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
            info.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
            return;
        m_loadingNews = false;
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            CloseFrame();
    });
    return m_browser;
}

void TFRAME_MovantaNews::LoadNews()
{
    const bool usable = m_newsAddress.isValid() && NavigationAllowed(m_newsAddress, m_allowed);
    if (!usable && !m_noSource) {
        m_noSource = new QLabel(QStringLiteral("Keine Nachrichtenquelle eingerichtet."), ZorvDevPCPanel_Default());
        m_noSource->setObjectName(QStringLiteral("Label_KeineNachrichtenquelle"));
        m_noSource->setAlignment(Qt::AlignCenter);
        ZorvDevPCPanel_Default()->layout()->addWidget(m_noSource);
    }
    if (m_noSource)
        m_noSource->setVisible(!usable);
    if (!usable)
        return;
    m_loadingNews = true;
    Browser()->load(m_newsAddress);
}

void TFRAME_MovantaNews::ExtRefreshExecute()
{
    TFRAME_DEFAULT_FORM_ZorvDevCtrl::ExtRefreshExecute();
    if (m_browser)
        m_browser->reload();
}

void RegisterNewsFrame()
{
    RegisterFrameClass<TFRAME_MovantaNews>();
}
