#pragma once

#include <memory>

#include "components/signature/basic_signature_pad.h"

class SignaturePadWindow;

// The default pad of the workstation: the pad screen in a window, signed with mouse or pen.
class ScreenSignaturePad : public BasicSignaturePad {
public:
    explicit ScreenSignaturePad(TZorvDevSigPadType model);
    ~ScreenSignaturePad() override;

    SignaturePadWindow* window() const { return m_window.get(); }

protected:
    bool openDevice() override;
    void closeDevice() override;
    void screenChanged() override;

private:
    std::unique_ptr<SignaturePadWindow> m_window;
};
