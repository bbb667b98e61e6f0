/*
 * Logs in through the login dialog without a user and turns the outcome into an exit code.
 * FromArguments() builds the request, the constructor puts its own answers in place of message
 * boxes and modal dialogs, start() arms a poll timer and a deadline, and tick() fills in the
 * fields once they are open and clicks the button. The first reason handed to fail() stays in
 * m_reason and, together with m_shown, decides what finish() prints and returns. Construct the
 * object before a dialog can appear, and call finish() after the event loops have ended.
 */
#include "shell/startup/login_check.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

#include "data/core/dialogs.h"
#include "shell/login/login_dialog.h"
#include "shell/mainwindow/main_window.h"

namespace {

constexpr int kPollMs = 100;
// A first start makes its demo rows and caches; far more than a start takes, far less than CI's limit.
constexpr int kDeadlineMs = 300000;

// Flushed after each line, so the text is out even when the stream is a pipe and the process ends
// soon after.
void PrintLine(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Any box on the way is a finding: the check cannot answer it as a user would.
class CheckDialogService : public DialogService {
public:
    explicit CheckDialogService(LoginCheck& check) : m_check(check) {}

    DlgButton message(DlgType, const QString& caption, const QString& text, DlgButtons, const DlgButtonLabels&,
                      DlgButton) override
    {
        // Both values go into one arg() call, so a "%1" inside the caption or the text is not
        // replaced a second time.
        m_check.fail(caption.isEmpty() ? QStringLiteral("Meldung: ") + text
                                       : QStringLiteral("Meldung „%1“: %2").arg(caption, text));
        // fail() only asks the event loop to end and then returns, so the code that opened the box
        // still needs an answer to go on with.
        return DlgButton::Cancel;
    }
    DlgButton question(QDialog& box, const QString& text, DlgButtons, const DlgButtonLabels&) override
    {
        m_check.fail(QStringLiteral("Frage „%1“: %2").arg(box.windowTitle(), text));
        return DlgButton::Cancel;
    }
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString&) override
    {
        m_check.fail(QStringLiteral("Eingabe „%1“: %2").arg(caption, prompt));
        // nullopt stands for a cancelled input; an empty string would read as a confirmed empty
        // one.
        return std::nullopt;
    }
    QString openFileName(const QString& caption, const QString&, const QString&) override
    {
        m_check.fail(QStringLiteral("Dateiauswahl „%1“").arg(caption));
        return {};
    }
    QString saveFileName(const QString& caption, const QString&, const QString&, QString*) override
    {
        m_check.fail(QStringLiteral("Dateiauswahl „%1“").arg(caption));
        return {};
    }
    QString folderName(const QString& caption, const QString&) override
    {
        m_check.fail(QStringLiteral("Ordnerauswahl „%1“").arg(caption));
        return {};
    }

private:
    LoginCheck& m_check;
};

} // namespace

// With the switch present this reads a line from standard input and waits for it; without the
// switch standard input stays untouched.
std::optional<LoginCheck::Request> LoginCheck::FromArguments(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--login-check"));
    if (at < 0)
        return std::nullopt;
    Request request;
    // "movanta --login-check A B" gives at = 1 and four arguments, so 3 < 4 holds. With one value
    // missing, 3 < 3 fails and both names stay empty, which start() tests for.
    if (at + 2 < arguments.size()) {
        request.standort = arguments.at(at + 1);
        request.benutzer = arguments.at(at + 2);
    }
    std::string line;
    // trimmed() takes off a carriage return left by a Windows line end, with other white space at
    // both ends. At end of input the password stays empty.
    if (std::getline(std::cin, line))
        request.passwort = QString::fromLocal8Bit(line.c_str()).trimmed();
    return request;
}

LoginCheck::LoginCheck(Request request, QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_dialogs(std::make_unique<CheckDialogService>(*this))
{
    SetDialogService(m_dialogs.get());
    // The callback holds this object's pointer, so it may not stay registered longer than the
    // object lives; the destructor replaces it with an empty one.
    PresetAnyModal([this](QDialog& dialog) {
        fail(QStringLiteral("Dialog „%1“ (%2) erschien").arg(dialog.windowTitle(), dialog.objectName()));
        return int(QDialog::Rejected);
    });
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &LoginCheck::tick);
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(kDeadlineMs);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // m_typed tells the two waits apart: before the button was clicked the login was not
        // ready, afterwards the main window is missing. The text shows 300000 / 1000 = 300 s.
        fail(m_typed ? QStringLiteral("Das Hauptfenster erschien nicht innerhalb von %1 s.").arg(kDeadlineMs / 1000)
                     : QStringLiteral("Die Anmeldung war nach %1 s nicht bereit (keine Standorte gelistet).")
                           .arg(kDeadlineMs / 1000));
    });
}

LoginCheck::~LoginCheck()
{
    // Both hooks lead back into this object. They are taken out here, before m_dialogs is
    // destroyed with the other members.
    PresetAnyModal({});
    SetDialogService(nullptr);
}

void LoginCheck::start(TFORM_LOGIN& login, TFORM_HF& mainWindow)
{
    m_login = &login;
    connect(&mainWindow, &TFORM_HF::formShown, this, [this] {
        m_shown = true;
        // The loop that shows the window ends once the show is through.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    });
    if (m_request.standort.isEmpty() || m_request.benutzer.isEmpty()) {
        fail(QStringLiteral("Aufruf: movanta --login-check STANDORT BENUTZER (Passwort auf der Standardeingabe)"));
        return;
    }
    m_timer.start();
    // Started once and not again after the login, so the 300 s cover the login and the appearance
    // of the main window together.
    m_deadline.start();
}

void LoginCheck::fail(const QString& reason)
{
    // The first reason wins, because later failures are often just consequences of it.
    if (m_reason.isEmpty())
        m_reason = reason;
    m_timer.stop();
    if (m_login && m_login->isVisible())
        m_login->reject();
    else
        QCoreApplication::exit(1);
}

int LoginCheck::finish(int code)
{
    m_timer.stop();
    m_deadline.stop();
    // A dialog closed with no failure reported leaves no reason and no shown window; it gets a
    // reason here, so that it does not count as a success.
    if (m_reason.isEmpty() && !m_shown)
        m_reason = QStringLiteral("Die Anmeldung wurde nicht abgeschlossen.");
    if (!m_reason.isEmpty()) {
        PrintLine(stderr, QStringLiteral("Start-Prüfung fehlgeschlagen: ") + m_reason);
        // A code other than 0 is passed on; a 0 from a loop that ended normally becomes 1, since a
        // reason is recorded.
        return code != 0 ? code : 1;
    }
    PrintLine(stdout, QStringLiteral("Start-Prüfung: angemeldet als %1 am Standort %2, Hauptfenster gezeigt.")
                          .arg(m_request.benutzer, m_request.standort));
    return code;
}

void LoginCheck::tick()
{
    if (m_typed || !m_login)
        return;
    // The fields are looked up by object name and type, so renaming one in the dialog means
    // changing it here too.
    auto* standorte = m_login->findChild<QComboBox*>(QStringLiteral("ComboBox_Standort"));
    auto* name = m_login->findChild<QLineEdit*>(QStringLiteral("Edit_Benutzername"));
    auto* passwort = m_login->findChild<QLineEdit*>(QStringLiteral("Edit_Passwort"));
    auto* anmelden = m_login->findChild<QPushButton*>(QStringLiteral("BitBtn_Login"));
    if (!standorte || !name || !passwort || !anmelden) {
        fail(QStringLiteral("Der Anmeldedialog hat nicht die erwarteten Felder."));
        return;
    }
    // The fields take input once the locations of the default profile are listed.
    if (!name->isEnabled() || !anmelden->isEnabled() || standorte->count() == 0) {
        // The connection was tried and left the fields closed: nothing more will come.
        if (!m_login->Timer_ConnectDB().isActive() && m_login->statusHistory().size() > 1 &&
            m_login->statusText() == QStringLiteral("Warten auf Benutzereingabe..."))
            fail(QStringLiteral("Keine Verbindung zur Datenbank des Standardprofils (%1).")
                     .arg(m_login->statusHistory().join(QStringLiteral(" → "))));
        return;
    }
    // findText() compares the whole text with its case by default, so the location has to be given
    // just as the list shows it.
    const int index = standorte->findText(m_request.standort);
    if (index < 0) {
        QStringList listed;
        for (int i = 0; i < standorte->count(); ++i)
            listed << standorte->itemText(i);
        fail(QStringLiteral("Standort „%1“ steht nicht in der Liste (%2).")
                 .arg(m_request.standort, listed.join(QStringLiteral(", "))));
        return;
    }
    // Set before click(), which runs the connected handlers before it returns: events processed
    // during the login then cannot make tick() type a second time. It also switches the deadline
    // to its second message.
    m_typed = true;
    m_timer.stop();
    standorte->setCurrentIndex(index);
    name->setText(m_request.benutzer);
    passwort->setText(m_request.passwort);
    anmelden->click();
}
