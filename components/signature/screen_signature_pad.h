#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "components/signature/basic_signature_pad.h"

class SignaturePadWindow;

// The default pad of the workstation: the pad screen in a window, signed with mouse or pen.
// The window opens over the middle of the owner's window (the main window).
class ScreenSignaturePad : public BasicSignaturePad {
public:
    explicit ScreenSignaturePad(TZorvDevSigPadType model, QWidget* owner = nullptr);
    ~ScreenSignaturePad() override;

    SignaturePadWindow* window() const { return m_window.get(); }
    // A modal dialog blocks every window that is not one of its own: while `dialog` runs, the
    // pad's window counts as one of its windows. For a dialog that opens after the pad; without
    // one the pad joins the modal dialog running when it shows. nullptr: no dialog named again.
    void setModalOwner(QWidget* dialog);

protected:
    bool openDevice() override;
    void closeDevice() override;
    void screenChanged() override;

private:
    void joinModalOwner();

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_modalOwner;
    std::unique_ptr<SignaturePadWindow> m_window;
};
