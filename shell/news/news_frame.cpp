#include "shell/news/news_frame.h"

#include <QQuickWindow>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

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

private:
    const TFRAME_MovantaNews& m_frame;
};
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
    // The browser draws in software into the main window's own picture. Drawn through OpenGL, it
    // would turn the whole main window into an OpenGL window for the rest of the session, and
    // every repaint of every frame would then go through a software renderer on workstations
    // without a graphics driver (terminal servers). Must be set before the first browser.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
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
    if (!m_newsAddress.isValid() || !NavigationAllowed(m_newsAddress, m_allowed))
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
