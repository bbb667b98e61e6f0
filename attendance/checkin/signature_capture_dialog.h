#pragma once

// TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT ("Digitale Signatur neu erfassen"): the dialog that captures
// a participant's signature on the pad.

#include <QDialog>
#include <QString>

#include <memory>

#include "shell/navigation/business_services.h"

class QLabel;
class QPushButton;
class SignatureView;
class TZorvDevSignature;

namespace Ui {
class TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT;
}

// "SIGNATUR - ERFASSUNG": the participant confirms a visit on the signature pad. Shows whom and
// what the pending signature request is for and, once the capture has ended, the signature with
// its signer and time. The pad's own buttons reach it through the main window: "Ok" finishes the
// capture (the close button then reads "OK"), "Cancel" ends it (the button reads "Abbrechen", and
// the dialog says that the visit stays without a signature). Closing while the pad still captures
// asks first.
class TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT : public QDialog, public SignatureCaptureDialog {
    Q_OBJECT
public:
    // The results the dialog closes with.
    enum CaptureResult { crCancel = QDialog::Rejected, crOk = QDialog::Accepted, crAbort = kCancelledOnPad };

    explicit TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT(QWidget* parent = nullptr);
    ~TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT() override;

    // Binds the main window's pad (the two pad models get a signature display in Panel_Signatur)
    // and fills the texts from the pending request; nothing without a main window.
    void InitSignaturCapture() override;
    int exec() override;
    void PadButtonPressed(const QString& id) override;

    // "Erfassung beenden": ends the capture on the pad (or only refreshes the day list when the pad
    // has ended already) and shows the signature.
    void FinishCapture();
    // The close button: asks while the pad captures, else closes with the result it carries.
    void CloseClicked();

    SignatureView* SignatureDisplay() const { return m_view; }
    QLabel* Label_Kunde() const;
    QLabel* Label_Signaturgrund() const;
    QLabel* Label_am_1() const;
    QLabel* Label_fuer() const;
    QLabel* Label_am_2() const;
    QLabel* Label_Signaturerfassung() const;
    QWidget* Panel_Signatur() const;
    QPushButton* Button_Wiederholen() const;
    QPushButton* Button_ErfassungBeenden() const;
    QPushButton* Button_Close() const;

protected:
    void reject() override;

private:
    bool capturing() const;
    void setCloseButton(const QString& text, int result);

    std::unique_ptr<Ui::TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT> m_ui;
    TZorvDevSignature* m_pad = nullptr;
    SignatureView* m_view = nullptr;
    QString m_kundenname;
    int m_result = crCancel;
    bool m_finishing = false;
};
