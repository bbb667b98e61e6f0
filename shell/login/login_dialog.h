#pragma once

// TFORM_LOGIN ("Anmeldung", login): the login window.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "data/session/connection_profiles.h"

class LoginServices;

namespace Ui {
class TFORM_LOGIN;
}

// "LOGIN": the user picks a connection profile ("Mandant") and a location, types name and
// password; the dialog connects, checks the user, runs the daily contract maintenance, loads the
// lookups and opens the location. Accepted means logged in. No connection stays open while the
// dialog waits for input. A database of another schema version than the program's is refused.
class TFORM_LOGIN : public QDialog {
    Q_OBJECT
public:
    // The class name rights and reports store: a fixed text.
    static QString StaticClassName() { return QStringLiteral("TFORM_LOGIN"); }

    struct StandortEntry {
        int id;
        QString name; // BezeichnungKurz
    };

    // services: nullptr for the installed ones.
    explicit TFORM_LOGIN(LoginServices* services = nullptr, QWidget* parent = nullptr);
    ~TFORM_LOGIN() override;

    // 100 ms, one tick; the program start switches it on before showing the dialog.
    QTimer& Timer_ConnectDB() { return m_timerConnectDB; }

    void LoadConnectionProfiles();
    void SelectProfile();
    void ConnectAndListStandorte();
    [[nodiscard]] bool RunDailyContractCheck();
    // The login button.
    void Login();

    const TDBConnectionDataArray& profiles() const { return m_profiles; }
    const TDBConnectionData* chosenProfile() const { return m_chosen; }
    const QList<StandortEntry>& StandortMap() const { return m_standortMap; }
    bool loginBusy() const { return m_loginBusy; }
    // The text of the progress panel, and every text it showed since the dialog was created.
    QString statusText() const;
    const QStringList& statusHistory() const { return m_statusHistory; }
    // Off: status texts show without their pauses (tests).
    void setStatusPauses(bool on) { m_statusPauses = on; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectTimerTick();
    void manageConnections();
    void showStatus(const QString& text, int milliseconds);
    void setInputEnabled(bool enabled);
    void closeConnection();
    // Shows why not when the database's version isn't the program's.
    [[nodiscard]] bool schemaVersionFits();
    void setWaitCursor(bool on);
    bool handleLoginResult(int result, int standortIndex);
    void loginSucceeded(int standortId, const QString& standortName);

    std::unique_ptr<Ui::TFORM_LOGIN> m_ui;
    LoginServices* m_services;
    QTimer m_timerConnectDB;
    TDBConnectionDataArray m_profiles;
    const TDBConnectionData* m_chosen = nullptr;
    QList<StandortEntry> m_standortMap;
    QStringList m_statusHistory;
    bool m_loginBusy = false;
    bool m_statusPauses = true;
    bool m_waitCursor = false;
};
