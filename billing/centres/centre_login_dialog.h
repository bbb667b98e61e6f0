#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "billing/centres/centre_settings.h"

class DbConnection;
class QCheckBox;
class QLabel;

namespace Ui {
class TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN;
}

// The access data a billing data centre gave the provider. For SRZH the dialog opens the centre's
// database connection (TLS with the client key, the server's certificate checked); for AS-Bremen and
// ARNI it only collects customer number and access code, which the caller compares with the
// centre's login file. The typed code is neither shown nor stored.
class TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN : public QDialog {
    Q_OBJECT
public:
    explicit TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN(QWidget* parent = nullptr);
    ~TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN() override;

    // Caption, contact labels, the label texts and whether the prescriptions may go along.
    void SetCentre(CentreKind centre);
    CentreKind Centre() const { return m_centre; }
    // The connection opened for SRZH; it outlives the dialog and belongs to the caller.
    void SetCentreConnection(DbConnection* connection) { m_connection = connection; }

    // "Anmelden und Daten übertragen": for SRZH opens the connection; closes with OK when it stands.
    void Login();
    void ShowStatus(const QString& text, int milliseconds);
    // Opens the centre's connection as the typed customer; DbError when the server refuses it.
    bool OpenCentreConnection();

    QString UserName() const;
    QString Password() const;
    bool TransferVO() const;
    QCheckBox* checkBoxTransferVO() const;
    QString statusText() const;

private:
    std::unique_ptr<Ui::TForm_DLG_ABRECHNUNG_Rechenzentrum_LOGIN> m_ui;
    QLabel* m_statusPanel = nullptr;
    CentreKind m_centre = CentreKind::Srzh;
    DbConnection* m_connection = nullptr;
};

// The PEM text of an RSA private key in DER form (PKCS#1 or PKCS#8); empty when it is neither.
QByteArray PrivateKeyPem(const QByteArray& der);
