#include "support/locking_desk.h"

#include <QRegularExpression>

#include "data/core/db_connection.h"
#include "support/test_database.h"
#include "support/waiting.h"

namespace {

// A session of this database, other than the desk's own two, that waits for a table's metadata lock
// or a row lock; 0 for none. Row lock waits are read from the engine's own report: its
// INNODB_TRX table missed them while the suites' other sessions worked.
qint64 WaitingSession(DbConnection& watch, qint64 holder)
{
    const QString ofThisDatabase = QStringLiteral(
        "SELECT ID FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND ID NOT IN (?, CONNECTION_ID())");
    const qint64 onTable =
        watch.scalar(ofThisDatabase + QStringLiteral(" AND STATE LIKE '%metadata lock%' LIMIT 1"), {holder})
            .toLongLong();
    if (onTable != 0)
        return onTable;
    static const QRegularExpression waiting(QStringLiteral("\\nLOCK WAIT [^\\n]*\\nMariaDB thread id (\\d+),"));
    const QString report =
        watch.select(QStringLiteral("SHOW ENGINE INNODB STATUS")).value(0, QStringLiteral("Status")).toString();
    for (const QRegularExpressionMatch& match : waiting.globalMatch(report)) {
        const qint64 session = match.captured(1).toLongLong();
        if (watch.scalar(ofThisDatabase + QStringLiteral(" AND ID = ?"), {holder, session}).toLongLong() == session)
            return session;
    }
    return 0;
}

// Arguments: the database, the ending (its number), the statements.
const bool g_lockingDesk = RegisterWorkstationRole("locking-desk", [](const WorkstationContext& context) {
    const QString database = context.arguments.value(0);
    const auto ending = static_cast<LockingDesk::Ending>(context.arguments.value(1).toInt());
    DbConnection holder(QStringLiteral("mvt_locking_desk"));
    holder.open(TestServerParams(database));
    DbConnection watch(QStringLiteral("mvt_locking_watch"));
    watch.open(TestServerParams(database));
    const qint64 holderId = holder.sessionId();
    holder.execute(QStringLiteral("START TRANSACTION"));
    QStringList statements = context.arguments.mid(2);
    const QString last = ending == LockingDesk::Ending::RunsLastThenCommits ? statements.takeLast() : QString();
    for (const QString& statement : statements)
        holder.execute(statement);
    context.ready();
    qint64 waiting = 0;
    if (!WaitUntil([&] { return (waiting = WaitingSession(watch, holderId)) != 0; }, 30000)) {
        context.report(QStringLiteral("nobody waited"));
        return 1;
    }
    context.report(QStringLiteral("waited"));
    switch (ending) {
    case LockingDesk::Ending::ServerTimeout:
        if (!WaitUntil([&] { return WaitingSession(watch, holderId) == 0; }, 30000))
            return 1;
        context.report(QStringLiteral("timed out"));
        break;
    case LockingDesk::Ending::EndsStatement:
        watch.execute(QStringLiteral("KILL QUERY %1").arg(waiting));
        context.report(QStringLiteral("statement ended"));
        break;
    case LockingDesk::Ending::Commits:
        holder.execute(QStringLiteral("COMMIT"));
        context.report(QStringLiteral("committed"));
        break;
    case LockingDesk::Ending::RunsLastThenCommits:
        try {
            holder.execute(last);
            context.report(QStringLiteral("ran last"));
        } catch (const DbError& e) {
            context.report(QStringLiteral("failed %1").arg(e.nativeCode()));
        }
        holder.execute(QStringLiteral("COMMIT"));
        context.report(QStringLiteral("committed"));
        break;
    }
    // Closing gives every lock up and takes back what the transaction wrote.
    holder.close();
    return 0;
});

} // namespace

LockingDesk::LockingDesk(const QString& database, Ending ending, const QStringList& statements)
    : m_process(QStringLiteral("locking-desk"),
                QStringList{database, QString::number(static_cast<int>(ending))} + statements)
{
    // Named here, so that the role's registration is linked wherever the class is used.
    (void)g_lockingDesk;
}
