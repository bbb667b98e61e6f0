#pragma once

// TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB ("Digitale Signatur des Übungsleiters oder
// Leistungserbringers", course leader or provider): the dialog that signs the cases of a run.

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

#include "components/signature/signature_pad.h"
#include "data/domain/check_ar.h"
#include "shell/navigation/business_services.h"

class DbConnection;
class QComboBox;
class QPushButton;
class QTableWidget;
class SignatureView;

namespace Ui {
class TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB;
}

// A case the signature is attached to, with its provided stage as the list showed it (its
// AR_Datum: the day the stage is provided up to).
struct SignatureCase {
    QString rezeptId;
    int standort = 0;
    QString kunde;
    ShownProvision provision;
};

// The course leader (mode 1) or the provider (mode 2) signs once on the pad, and "Übernehmen"
// attaches that signature to the provided stage each case of the dialog showed; a case whose
// stage changed since is left out and named. The main window
// stores the captured signature and forwards the pad's buttons while the dialog is open.
class TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB : public QDialog, public BillingSignatureDialog {
    Q_OBJECT
public:
    explicit TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB(DbConnection& db, QWidget* parent = nullptr);
    ~TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB() override;

    // Captions and the signers of the mode.
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    void SetCases(std::vector<SignatureCase> cases);

    void StartSignatureClick();
    void SaveClick();
    // "Ok" shows the captured signature, "Cancel" closes the dialog.
    void SignaturePadButton(const QString& id) override;

    QComboBox* DBLookupComboBox_MA_Kursleiter() const;
    QTableWidget* ZorvDevDbGrid1() const;
    SignatureView* SignatureDisplay() const { return m_view; }
    QPushButton* BitBtn_StartSignatur() const;
    QPushButton* BitBtn_Save() const;
    QPushButton* BitBtn_Close() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // A pad still connected from an earlier request is let go.
    static void DisconnectPad();

    std::unique_ptr<Ui::TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB> m_ui;
    DbConnection& m_db;
    int m_mode = 0;
    TZorvDevSigPadGUI m_padScreen = TZorvDevSigPadGUI::spsNone;
    std::vector<SignatureCase> m_cases;
    SignatureView* m_view;
};
