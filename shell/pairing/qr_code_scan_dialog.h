#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

#include "shell/settings/workstation_settings.h"

class DbConnection;
class ZorvQRCode;

namespace Ui {
class TForm_QRCodeScan;
}

// "QR-Code für die Movanta APP": after the user has typed the own password again, shows the code
// with which the companion app signs in to the database of the workstation.
class TForm_QRCodeScan : public QDialog {
    Q_OBJECT
public:
    // The logged-in user's name is remembered here; the keys are those shared with the app.
    TForm_QRCodeScan(const QString& benutzername, const AppPairingKeys& keys, QWidget* parent = nullptr);
    ~TForm_QRCodeScan() override;

    // The remembered user exists once, is not blocked, and the typed password is theirs. The
    // password never enters statement text. Database errors raise.
    bool CheckPassword();
    // "QR-Code generieren": a new code control on the panel after a passed check, for an
    // administrator only (the code unscrambles to the database login).
    void Button_QRCodeClick();

    // The code controls made so far, the newest last.
    QList<ZorvQRCode*> Codes() const;

private:
    std::unique_ptr<Ui::TForm_QRCodeScan> m_ui;
    QString m_benutzername;
    AppPairingKeys m_keys;
    // Set by a passed CheckPassword.
    bool m_administrator = false;
    QList<QPointer<ZorvQRCode>> m_codes;
};
