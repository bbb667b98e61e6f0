#pragma once

// TFORM_DLG_DIGITALE_SIGNATUR_VIEWER ("Anzeige einer digitalen Signatur", signature viewer): the
// viewer of a stored signature.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

class PanelImageList;
class QLabel;
class SignatureView;
namespace Ui {
class TFORM_DLG_DIGITALE_SIGNATUR_VIEWER;
}

// "SIGNATUR - VIEWER": shows one stored signature (docs/signatures.md) with the signing date and
// reason it carries and the time it was stored. The caller creates the viewer, fills it with one
// of the routines below, shows it modally only when the routine found the signature, and frees it.
// Used by the attendance list of a prescription, the day list and the billing list.
class TFORM_DLG_DIGITALE_SIGNATUR_VIEWER : public QDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_DIGITALE_SIGNATUR_VIEWER(QWidget* parent = nullptr);
    ~TFORM_DLG_DIGITALE_SIGNATUR_VIEWER() override;

    QLabel* Label_am() const;
    QLabel* Label_fuer() const;
    QLabel* Label_Zeitpunkt_Erstellung() const;
    QWidget* Panel_Signatur() const;
    // The display of the signature; nullptr until one was loaded.
    SignatureView* SignatureDisplay() const { return m_view; }

    // Shows the stored text; answers the signer recorded in it (empty when unreadable: the labels
    // then keep their texts).
    QString LoadSignature(const QString& storedText, const QDateTime& erfassungszeitpunkt);

private:
    std::unique_ptr<Ui::TFORM_DLG_DIGITALE_SIGNATUR_VIEWER> m_ui;
    SignatureView* m_view = nullptr;
};

// The attendance signature of a visit; the title reads "Signatur-Viewer [ " + title + " ]".
// False when no signature is stored for the visit at the location (the viewer stays empty).
bool ShowVisitSignature(TFORM_DLG_DIGITALE_SIGNATUR_VIEWER& viewer, const QString& verlaufId, int standort,
                        const QString& title);
// The provider's ("LB") and the course leader's ("UL") confirmation of a billing stage; the title
// names the signer recorded in the signature. False when the id has no stored signature.
bool ShowBillingSignatureLEB(TFORM_DLG_DIGITALE_SIGNATUR_VIEWER& viewer, const QString& signaturId);
bool ShowBillingSignatureUEL(TFORM_DLG_DIGITALE_SIGNATUR_VIEWER& viewer, const QString& signaturId);

// The pictures of a signature column in a list, for "-" (unsigned, image 0) and "1" (signed,
// image 1). One list for the whole program.
PanelImageList* SignatureStateImages();
