#pragma once

// TFRAME_MovantaNews ("Movanta News", the maker's news): the news screen.

#include <QStringList>
#include <QUrl>

#include "shell/frames/frame_form_ctrl.h"
#include "shell/navigation/frame_interfaces.h"

class QLabel;
class QWebEngineView;

// "Movanta Informationen und News": the maker's news page in an embedded browser that shows only
// the allowed addresses. The browser engine starts with the first news page to show, not before.
class TFRAME_MovantaNews : public TFRAME_DEFAULT_FORM_ZorvDevCtrl, public NewsFrame {
    Q_OBJECT
    Q_INTERFACES(NewsFrame)
public:
    explicit TFRAME_MovantaNews(QObject* owner = nullptr);
    ~TFRAME_MovantaNews() override;

    static QString StaticClassName() { return QStringLiteral("TFRAME_MovantaNews"); }
    QString ClassName() const override { return StaticClassName(); }

    // Opens the news address; without a usable one the page says so. When the page cannot be
    // opened the frame closes itself.
    void LoadNews() override;
    // Read from the installation's settings when the frame is made.
    void SetNewsAddress(const QUrl& address) { m_newsAddress = address; }
    void SetAllowedAddresses(const QStringList& addresses) { m_allowed = addresses; }
    const QStringList& AllowedAddresses() const { return m_allowed; }

    // nullptr until a news page was opened.
    QWebEngineView* WebBrowser() const { return m_browser; }

protected:
    // F5: the page is loaded again.
    void ExtRefreshExecute() override;

private:
    QWebEngineView* Browser();

    QWebEngineView* m_browser = nullptr;
    QLabel* m_noSource = nullptr;
    QUrl m_newsAddress;
    QStringList m_allowed;
    bool m_loadingNews = false;
};

// Makes the news frame available to the program.
void RegisterNewsFrame();
