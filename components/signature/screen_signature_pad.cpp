#include "components/signature/screen_signature_pad.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

#include "components/signature/signature_pad_window.h"

ScreenSignaturePad::ScreenSignaturePad(TZorvDevSigPadType model, QWidget* owner)
    : BasicSignaturePad(model), m_owner(owner)
{
}

ScreenSignaturePad::~ScreenSignaturePad() = default;

bool ScreenSignaturePad::openDevice()
{
    // A window needs a GUI application; without one there is no pad.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    if (!m_window) {
        m_window = std::make_unique<SignaturePadWindow>(this);
        m_window->setWindowTitle(QStringLiteral("Signaturpad %1").arg(PadModelText(model())));
    }
    return true;
}

void ScreenSignaturePad::closeDevice()
{
    if (m_window)
        m_window->hide();
}

void ScreenSignaturePad::screenChanged()
{
    if (!m_window)
        return;
    if (isDisplayed() && isConnected() && !m_window->isVisible()) {
        m_window->centreOn(m_owner);
        m_window->show();
        // Platforms without a window manager (offscreen, minimal) cannot raise a window.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            m_window->raise();
    }
    joinModalOwner();
    m_window->update();
}

void ScreenSignaturePad::setModalOwner(QWidget* dialog)
{
    m_modalOwner = dialog;
    joinModalOwner();
}

void ScreenSignaturePad::joinModalOwner()
{
    if (!m_window || !m_window->isVisible())
        return;
    (void)m_window->winId();
    QWindow* pad = m_window->windowHandle();
    // Without a dialog named for it, the pad opened from a running dialog is one of that dialog's.
    QWidget* dialog = m_modalOwner ? m_modalOwner.data() : QApplication::activeModalWidget();
    QWindow* owner = nullptr;
    if (dialog) {
        (void)dialog->window()->winId();
        owner = dialog->window()->windowHandle();
    }
    // A dialog opened over the pad may already count the pad among its own: no circle.
    if (owner && pad->isAncestorOf(owner, QWindow::IncludeTransients))
        return;
    pad->setTransientParent(owner);
}
