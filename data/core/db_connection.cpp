#include "data/core/db_connection.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <utility>

#include "data/core/lock_wait.h"
#include "data/core/read_limit.h"
#include "data/core/scope_guard.h"
#include "data/core/streamed_read.h"
#include "data/core/verified_tls_driver.h"
#include "data/core/waiting_calls.h"

namespace {
std::atomic<qint64> g_statementCount{0};
DbConnection* g_main = nullptr;
DbConnection::StatementSink g_statementSink;

// Every connection of the process, for closing those of a thread at once. Never freed: a
// connection may outlive the other statics of the process.
struct Connections {
    QMutex mutex;
    std::vector<DbConnection*> list;
};

Connections& connections()
{
    static auto* all = new Connections;
    return *all;
}

// The transactions open on the connections of a thread, and what waits for their end.
struct ThreadTransactions {
    int open = 0;
    WaitingCalls waiting;
};

ThreadTransactions& threadTransactions()
{
    thread_local ThreadTransactions transactions;
    return transactions;
}

// Pinned for every session: the literal routines rely on double-quoted strings and
// backslash escapes, and the course statements group without listing every column. Without
// SIMULTANEOUS_ASSIGNMENT an UPDATE assigns left to right: closing a billing case counts its visits
// up to the AR_Bis set earlier in the same statement.
const char* const kSqlMode = "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION";

// The editors keep text within its column; what still gets through (text set by the program)
// reaches the user in German, with the column the server named ("... for column 'X' at row 1").
QString dataTooLongText(const QString& serverText)
{
    static const QRegularExpression column(QStringLiteral("'([^']+)'"));
    const QRegularExpressionMatch match = column.match(serverText);
    if (!match.hasMatch())
        return QStringLiteral("Ein Text ist zu lang für sein Feld und kann so nicht gespeichert werden.");
    return QStringLiteral("Der Text im Feld „%1“ ist zu lang und kann so nicht gespeichert werden.")
        .arg(match.captured(1));
}

// What the server says reaches the user inside a sentence of ours: alone, "Lock wait timeout
// exceeded; try restarting transaction" tells a desk nothing it can act on. Where another desk's
// lock stopped the statement, our sentence says all there is, and the server's English is left out.
QString serverErrorText(int code, const QString& serverText)
{
    QString sentence;
    switch (code) {
    case 1205: // ER_LOCK_WAIT_TIMEOUT
    case 1467: // ER_AUTOINC_READ_FAILED: the wait for a table's auto-increment lock failed
        return QStringLiteral("Die Daten werden gerade an einem anderen Arbeitsplatz bearbeitet, und das Warten "
                              "auf sie hat zu lange gedauert. Bitte versuchen Sie es gleich noch einmal.");
    case 1213: // ER_LOCK_DEADLOCK
        return QStringLiteral("Ein anderer Arbeitsplatz hat dieselben Daten zur selben Zeit geändert. Bitte "
                              "versuchen Sie es noch einmal.");
    case 2006: // CR_SERVER_GONE_ERROR
    case 2013: // CR_SERVER_LOST
        sentence = QStringLiteral("Die Verbindung zum Datenbankserver ist abgebrochen.");
        break;
    case 1317: // ER_QUERY_INTERRUPTED
    case 1927: // ER_CONNECTION_KILLED
        sentence = QStringLiteral("Die Anweisung wurde am Datenbankserver abgebrochen.");
        break;
    default:
        sentence = QStringLiteral("Der Datenbankserver hat die Anweisung nicht ausgeführt.");
        break;
    }
    return sentence + QStringLiteral(" (Meldung des Datenbankservers: „%1“)").arg(serverText.trimmed());
}
} // namespace

int SqlRows::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SqlRows::value(size_t row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0 || row >= rows.size())
        return {};
    return rows[row].value(c);
}

DbConnection::DbConnection(const QString& connectionName, QObject* parent) : QObject(parent), m_name(connectionName)
{
    m_trace = qEnvironmentVariableIntValue("MOVANTA_SQL_TRACE") != 0;
    const QMutexLocker lock(&connections().mutex);
    connections().list.push_back(this);
}

DbConnection::~DbConnection()
{
    {
        const QMutexLocker lock(&connections().mutex);
        std::erase(connections().list, this);
    }
    setTransactionOpen(false);
    if (g_main == this)
        g_main = nullptr;
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

DbConnection* DbConnection::main()
{
    return g_main;
}

void DbConnection::setMain(DbConnection* connection)
{
    g_main = connection;
}

DbConnection& DbConnection::mainOrThrow()
{
    if (!g_main)
        throw DataError(QStringLiteral("Keine Datenbankverbindung vorhanden."));
    return *g_main;
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void DbConnection::open(const ConnectionParams& params)
{
    m_params = params;
    if (params.driver == kVerifiedTlsDriver)
        RegisterVerifiedTlsDriver();
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(params.driver, m_name);
    db.close();
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setDatabaseName(params.database);
    db.setUserName(params.user);
    db.setPassword(params.password);
    // Found rows: "exactly one row" checks of updates hold when the values did not change.
    QString options = QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=10");
    if (!params.unixSocket.isEmpty())
        options += QStringLiteral(";UNIX_SOCKET=") + params.unixSocket;
    const std::pair<const char*, QString> tls[] = {
        {"SSL_KEY", params.sslKey}, {"SSL_CERT", params.sslCert}, {"SSL_CA", params.sslCa}};
    for (const auto& [option, file] : tls) {
        if (file.isEmpty())
            continue;
        // The driver splits its options at ";": a path must not add one of its own.
        if (file.contains(QLatin1Char(';')))
            throw DbError(QStringLiteral("Verbindung zur Datenbank fehlgeschlagen: ungültiger Dateiname ") + file, 0);
        options += QLatin1Char(';') + QLatin1String(option) + QLatin1Char('=') + file;
    }
    db.setConnectOptions(options);
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        throw DbError(QStringLiteral("Verbindung zur Datenbank fehlgeschlagen: ") + error.text(),
                      error.nativeErrorCode().toInt());
    }
    m_lostReported = false;
    execute(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci"));
    // The lock wait (lock_wait.h): the server's is 50 s by default. Long work gets no more than the
    // desk: the billing run's own connection writes its cases at its end in the same thread, and
    // while it waited it would hold the prescriptions it closed before, which every desk's check-ins
    // update.
    execute(QStringLiteral("SET SESSION sql_mode='") + QLatin1String(kSqlMode) +
            QStringLiteral("', innodb_lock_wait_timeout = ") + QString::number(kLockWaitSeconds));
    // The isolation level stays the server's default REPEATABLE READ: a transaction's reads see one
    // snapshot. Writes that lock their row first and check what they read after it ask for reads
    // of what is committed (TransactionReads::Committed), which lock no gaps.
}

void DbConnection::close()
{
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
}

bool DbConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

qint64 DbConnection::statementCount()
{
    return g_statementCount.load();
}

void DbConnection::setStatementSink(StatementSink sink)
{
    g_statementSink = std::move(sink);
}

void DbConnection::raise(const QSqlError& error, const QString& sql)
{
    const int code = error.nativeErrorCode().toInt();
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    text = code == kServerDataTooLong ? dataTooLongText(text) : serverErrorText(code, text);
    DbError dbError(text, code, sql);
    if (dbError.isConnectionLost()) {
        // One dialog per lost connection, not one per failing statement.
        if (!m_lostReported && m_lostHandler) {
            m_lostReported = true;
            m_lostHandler(dbError);
        }
    }
    throw dbError;
}

QSqlQuery DbConnection::prepareAndRun(const QString& sql, const QVariantList& binds, bool forwardOnly, bool rowByRow)
{
    QSqlDatabase db = database();
    if (!db.isValid() || !db.isOpen())
        throw DbError(QStringLiteral("Keine Verbindung zum Datenbankserver."), 2006, sql);

    // Under a read limit (or asked row by row) the rows stay on the server until walked, and those
    // past a limit never come.
    const bool streamed = (m_readLimit || rowByRow) && binds.isEmpty() && forwardOnly;
    if (streamed && m_readLimit && m_readLimit->exceeded())
        m_readLimit->raise();

    ++g_statementCount;
    if (g_statementSink)
        g_statementSink(*this, sql, binds);
    QElapsedTimer timer;
    if (m_trace)
        timer.start();
    QSqlQuery query = streamed ? StreamedQuery(db, m_readLimit) : QSqlQuery(db);
    query.setForwardOnly(forwardOnly);
    bool ok;
    {
        StatementObserver* observer = m_observer;
        if (observer)
            observer->statementStarted();
        // The wait cursor goes back however the statement ends.
        ScopeGuard finished([observer] {
            if (observer)
                observer->statementFinished();
        });
        if (binds.isEmpty()) {
            ok = query.exec(sql);
        } else {
            ok = query.prepare(sql);
            if (ok) {
                for (int i = 0; i < binds.size(); ++i)
                    query.bindValue(i, binds[i]);
                ok = query.exec();
            }
        }
    }
    if (m_trace) {
        std::fprintf(stderr, "[sql %lld ms] %s%s\n", static_cast<long long>(timer.elapsed()),
                     sql.simplified().toUtf8().constData(), ok ? "" : "  -- FAILED");
    }
    if (!ok)
        raise(query.lastError(), sql);
    m_lastInsertId = query.lastInsertId();
    return query;
}

QSqlQuery DbConnection::run(const QString& sql, const QVariantList& binds, bool forwardOnly)
{
    return prepareAndRun(sql, binds, forwardOnly);
}

QSqlQuery DbConnection::runRowByRow(const QString& sql)
{
    return prepareAndRun(sql, {}, true, true);
}

void DbConnection::checkReadComplete(const QSqlQuery& query, const QString& sql)
{
    // A stored result was read whole before its first row.
    const QSqlError error = query.lastError();
    if (error.type() == QSqlError::NoError || !IsStreamedQuery(query))
        return;
    if (m_readLimit && m_readLimit->exceeded())
        m_readLimit->raise();
    raise(error, sql);
}

qint64 DbConnection::execute(const QString& sql, const QVariantList& binds)
{
    QSqlQuery query = prepareAndRun(sql, binds, true);
    return query.numRowsAffected();
}

SqlRows DbConnection::select(const QString& sql, const QVariantList& binds)
{
    QSqlQuery query = prepareAndRun(sql, binds, true);
    SqlRows result;
    const QSqlRecord record = query.record();
    const int count = record.count();
    for (int i = 0; i < count; ++i)
        result.columns << record.fieldName(i);
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << query.value(i);
        result.rows.push_back(std::move(row));
    }
    checkReadComplete(query, sql);
    return result;
}

QVariant DbConnection::scalar(const QString& sql, const QVariantList& binds)
{
    QSqlQuery query = prepareAndRun(sql, binds, true);
    if (query.next())
        return query.value(0);
    checkReadComplete(query, sql);
    return {};
}

qint64 DbConnection::sessionId()
{
    return scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
}

bool DbConnection::transactionOpenInThread()
{
    return threadTransactions().open > 0;
}

void DbConnection::whenNoTransaction(QObject* context, std::function<void()> call)
{
    threadTransactions().waiting.addOrPost(transactionOpenInThread(), context, std::move(call));
}

void DbConnection::closeAllOfThread()
{
    std::vector<DbConnection*> own;
    {
        const QMutexLocker lock(&connections().mutex);
        std::copy_if(connections().list.begin(), connections().list.end(), std::back_inserter(own),
                     [](const DbConnection* connection) { return connection->thread() == QThread::currentThread(); });
    }
    for (DbConnection* connection : own)
        connection->close();
}

void DbConnection::setTransactionOpen(bool open)
{
    if (open == m_transactionOpen)
        return;
    m_transactionOpen = open;
    ThreadTransactions& transactions = threadTransactions();
    transactions.open += open ? 1 : -1;
    if (transactions.open == 0)
        transactions.waiting.postAll();
}

void DbConnection::releaseLocksOfTransaction()
{
    setTransactionOpen(false);
    if (m_locksToRelease.isEmpty())
        return;
    QStringList releases;
    for (const QString& name : std::as_const(m_locksToRelease))
        releases << QStringLiteral("RELEASE_LOCK(") + name + u')';
    m_locksToRelease.clear();
    try {
        execute(QStringLiteral("DO ") + releases.join(u','));
    } catch (const DataError&) {
        // The session is gone and its locks with it.
    }
}

void DbConnection::whenCommitted(std::function<void()> done)
{
    if (m_transactionDepth == 0)
        done();
    else
        m_afterCommit.push_back(std::move(done));
}

void DbConnection::beforeCommit(std::function<void()> work)
{
    if (m_transactionDepth == 0)
        work();
    else
        m_beforeCommit.push_back(std::move(work));
}

Transaction::Transaction(DbConnection& connection, TransactionReads reads) : m_connection(connection)
{
    m_outer = connection.m_transactionDepth == 0;
    if (m_outer) {
        // For the next transaction only: the session's other work keeps its snapshot.
        if (reads == TransactionReads::Committed)
            m_connection.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        m_connection.execute(QStringLiteral("START TRANSACTION"));
        m_connection.m_rollbackOnly = false;
        m_connection.setTransactionOpen(true);
    }
    ++m_connection.m_transactionDepth;
}

Transaction::~Transaction()
{
    --m_connection.m_transactionDepth;
    if (m_done)
        return;
    if (m_outer)
        rollback();
    else
        m_connection.m_rollbackOnly = true; // the outer guard must not commit half the work
}

void Transaction::rollback()
{
    m_connection.m_beforeCommit.clear();
    m_connection.m_afterCommit.clear();
    try {
        m_connection.execute(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // The connection is gone; the server rolls back by itself.
    }
    m_connection.releaseLocksOfTransaction();
}

void Transaction::commit()
{
    if (m_done)
        return;
    if (m_outer && m_connection.m_rollbackOnly) {
        m_done = true;
        rollback();
        throw DataError(QStringLiteral("Die Änderungen wurden zurückgenommen, weil ein Teilschritt nicht abgeschlossen "
                                       "wurde. Es wurde nichts gespeichert."));
    }
    if (!m_outer) {
        m_done = true;
        return;
    }
    // An error of the last work leaves the guard open: its end rolls everything back.
    for (const auto& work : std::exchange(m_connection.m_beforeCommit, {}))
        work();
    m_connection.execute(QStringLiteral("COMMIT"));
    m_connection.releaseLocksOfTransaction();
    m_done = true;
    const std::vector<std::function<void()>> done = std::exchange(m_connection.m_afterCommit, {});
    for (const auto& step : done)
        step();
}
