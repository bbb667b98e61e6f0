#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class DialogService;
class TFORM_HF;
class TFORM_LOGIN;

// The start check of scripts/run: `movanta --login-check STANDORT BENUTZER` reads the password
// from standard input (never from the command line), logs in through the login dialog as a user
// would (location picked in its list, name and password typed, the login button pressed) and ends
// once the main window has shown. Every message box or dialog on the way is a failure: the check
// answers it with Cancel, prints it and ends with code 1, the reason in German on stderr.
class LoginCheck : public QObject {
    Q_OBJECT
public:
    struct Request {
        QString standort;
        QString benutzer;
        QString passwort;
    };
    // nullopt when the arguments ask for no check; a malformed request gives an empty location
    // and fails at start().
    static std::optional<Request> FromArguments(const QStringList& arguments);

    explicit LoginCheck(Request request, QObject* parent = nullptr);
    ~LoginCheck() override;

    // Watches the login dialog until it has logged in, and then the main window.
    void start(TFORM_LOGIN& login, TFORM_HF& mainWindow);
    void fail(const QString& reason);
    bool failed() const { return !m_reason.isEmpty(); }
    const QString& reason() const { return m_reason; }
    // The exit code after the login dialog ended: 0 only when the main window showed.
    int finish(int code);

private:
    void tick();

    Request m_request;
    TFORM_LOGIN* m_login = nullptr;
    QTimer m_timer;
    QTimer m_deadline;
    bool m_typed = false;
    bool m_shown = false;
    QString m_reason;
    std::unique_ptr<DialogService> m_dialogs;
};
