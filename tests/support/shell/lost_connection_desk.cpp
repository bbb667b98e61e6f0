/*
 * Plays a workstation whose main database session is ended by the server while its work runs. The
 * constructor logs the desk in and opens a second connection, through which the main session is
 * later killed by its id. A caller checks ready(), queues its start through runUntilTheEnd, and
 * the loop then ends either by the answered reconnect dialog or by a timeout.
 */
#include "support/shell/lost_connection_desk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdlib>

#include "data/core/dialogs.h"
#include "data/session/reconnect_dialog.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/workstation_processes.h"

LostConnectionDesk::LostConnectionDesk(const QString& database)
    : m_desk(database), m_server(QStringLiteral("mvt_ends_the_session"))
{
    m_loggedIn = m_desk.logIn(QStringLiteral("admin"));
    m_desk.window().SetDigitalSignaturesOn(false);
    SetServerClock(m_desk.connection(), QDateTime(QDate::currentDate(), QTime(9, 30)));
    m_reader = std::make_unique<DeskCardReader>(m_desk.window());
    m_server.open(TestServerParams(database));
    // Read after the login, since the KILL needs the id of the session the desk really works on.
    m_session = m_desk.connection().sessionId();
}

LostConnectionDesk::~LostConnectionDesk() = default;

bool LostConnectionDesk::ready() const
{
    return m_loggedIn && m_reader->polling();
}

bool LostConnectionDesk::loseConnectionAndPutIn(const std::string& card)
{
    // Sent on the second connection, so the desk's own connection learns of the loss only at its
    // next use.
    m_server.execute(QStringLiteral("KILL %1").arg(m_session));
    return m_reader->putInSeen(card);
}

void LostConnectionDesk::runUntilTheEnd(const WorkstationContext& context, const std::function<void()>& start)
{
    // Set before the loop starts, because the dialog comes up inside it.
    PresetModal<TFORM_DLG_ReConnectDB>([](TFORM_DLG_ReConnectDB& dialog) {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("Programm beenden") && button->isVisible())
                button->click();
        }
        return dialog.result();
    });
    QTimer::singleShot(0, qApp, start);
    // Capturing the context by reference holds because exec() keeps this call on the stack;
    // std::exit(4) leaves without reporting "ended".
    QTimer::singleShot(20000, qApp, [&context] {
        context.report(QStringLiteral("still running"));
        std::exit(4);
    });
    QApplication::exec();
    context.report(QStringLiteral("ended"));
}
