#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

#include "data/core/db_error.h"

class ReadLimit;
struct ConnectionParams {
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    QString unixSocket; // empty: connect over TCP
    // QMYSQL, or kVerifiedTlsDriver (data/core/verified_tls_driver.h) where the host name must be checked.
    QString driver = QStringLiteral("QMYSQL");
    // TLS (PEM files): the client's key and certificate and the CA that signed the server's certificate.
    QString sslKey;
    QString sslCert;
    QString sslCa;
};

// Notified around every statement (the main data module shows the wait cursor).
class StatementObserver {
public:
    virtual ~StatementObserver() = default;
    virtual void statementStarted() = 0;
    virtual void statementFinished() = 0;
};

// A materialised result: column names and rows of values.
struct SqlRows {
    QStringList columns;
    std::vector<QVariantList> rows;

    bool isEmpty() const { return rows.empty(); }
    int columnIndex(const QString& name) const;
    QVariant value(size_t row, const QString& column) const;
};

// The one exec path of the program. Every statement runs through here: the observer
// (wait cursor), lost-connection handling, tracing (MOVANTA_SQL_TRACE=1) and the
// statement counter that tests read.
class DbConnection : public QObject {
    Q_OBJECT
public:
    explicit DbConnection(const QString& connectionName = QStringLiteral("movanta"), QObject* parent = nullptr);
    ~DbConnection() override;

    // The connection every screen uses; set by the connect routine.
    static DbConnection* main();
    static void setMain(DbConnection* connection);
    static DbConnection& mainOrThrow();

    // Opens the connection and pins sql_mode and utf8mb4; throws DbError on failure.
    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const;
    const ConnectionParams& params() const { return m_params; }
    QString connectionName() const { return m_name; }

    // Runs one statement and answers the affected-row count.
    qint64 execute(const QString& sql, const QVariantList& binds = {});
    // Runs one statement and reads all rows.
    SqlRows select(const QString& sql, const QVariantList& binds = {});
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    QVariant lastInsertId() const { return m_lastInsertId; }

    // For the dataset layer of data/: an executed query positioned before the first row. While a
    // ReadLimit is set, a forward-only statement without bound values reads its rows one at a time
    // as they are walked, counted against the limit (read_limit.h); walk it to its end, then call
    // checkReadComplete.
    QSqlQuery run(const QString& sql, const QVariantList& binds = {}, bool forwardOnly = true);
    // The same, forward only, with the rows read one at a time as they are walked whether a limit
    // is set or not: the walk converts rows while the server still sends them. No other statement
    // may run on the connection until the walk has ended.
    QSqlQuery runRowByRow(const QString& sql);
    // After the rows of a query from run() were walked: raises what ended a walk under a read limit
    // early, the limit (ReadLimitExceeded) or an error of the server while the rows arrived (DbError).
    void checkReadComplete(const QSqlQuery& query, const QString& sql);

    // Reads count against `limit` while it is set (ScopedReadLimit); nullptr ends it.
    void setReadLimit(ReadLimit* limit) { m_readLimit = limit; }
    ReadLimit* readLimit() const { return m_readLimit; }

    void setObserver(StatementObserver* observer) { m_observer = observer; }
    StatementObserver* observer() const { return m_observer; }
    // Called once per lost connection (server codes 2006/2013) before the error is raised.
    void setConnectionLostHandler(std::function<void(const DbError&)> handler) { m_lostHandler = std::move(handler); }

    // Statements run in this process since start (all connections).
    static qint64 statementCount();

    // Sees every statement of the process before it runs, with its connection and binds (the
    // benchmarks run them again alone as their floor); an empty function ends it.
    using StatementSink = std::function<void(DbConnection& connection, const QString& sql, const QVariantList& binds)>;
    static void setStatementSink(StatementSink sink);

    // Server-side id of this session (for tests that kill it).
    qint64 sessionId();

    // True from the start of a transaction of the Transaction guards to its commit or rollback.
    bool inTransaction() const { return m_transactionOpen; }
    // True while a transaction of the Transaction guards is open on any connection of this thread.
    // Events wait meanwhile (ProcessMessages lets none run): a handler they start (a card's
    // check-in, a timer) would join the open transaction and go with its rollback, or wait for its
    // locks while the work waits for the handler to return.
    static bool transactionOpenInThread();
    // Posts `call` as an event of its own once no transaction is open in this thread (at once when
    // none is); nothing happens when the context is gone by then.
    static void whenNoTransaction(QObject* context, std::function<void()> call);
    // Closes every connection of this thread: the server takes back what their open transactions
    // wrote, and every later statement fails at once (the program ends after a lost connection).
    static void closeAllOfThread();
    // A named server lock (its SQL name expression) given up inside a transaction is freed only
    // when the transaction ends: rows written under it stay unseen until then, and a rival that
    // took the lock at once would wait on them while this session waits for the lock again.
    void releaseLockAtTransactionEnd(const QString& nameExpression) { m_locksToRelease << nameExpression; }
    // Work that stands only once the outermost transaction has committed (a dataset forgets
    // the changes it wrote): runs at once outside a transaction, is dropped by a rollback.
    void whenCommitted(std::function<void()> done);
    // Work that belongs to the outermost transaction and runs inside it just before its commit
    // (rows that several writes of one transaction add to, written once); runs at once outside a
    // transaction, is dropped by a rollback. An error it raises rolls the transaction back.
    void beforeCommit(std::function<void()> work);

    QSqlDatabase database() const;

private:
    friend class Transaction;
    QSqlQuery prepareAndRun(const QString& sql, const QVariantList& binds, bool forwardOnly, bool rowByRow = false);
    [[noreturn]] void raise(const QSqlError& error, const QString& sql);
    void releaseLocksOfTransaction();
    void setTransactionOpen(bool open);

    QString m_name;
    ConnectionParams m_params;
    StatementObserver* m_observer = nullptr;
    ReadLimit* m_readLimit = nullptr;
    std::function<void(const DbError&)> m_lostHandler;
    QVariant m_lastInsertId;
    bool m_lostReported = false;
    bool m_trace = false;
    int m_transactionDepth = 0;  // open Transaction guards on this connection
    bool m_rollbackOnly = false; // an inner guard ended without commit
    bool m_transactionOpen = false;
    QStringList m_locksToRelease; // server locks held until the transaction ends
    std::vector<std::function<void()>> m_beforeCommit;
    std::vector<std::function<void()>> m_afterCommit;
};

// Several rows of one operation are written together: rolls back unless committed.
// Nested guards join the outer transaction of their connection; an inner guard that ends
// without commit spoils the whole of it, and the outer commit then rolls back and raises.
// What the reads of a transaction see. Committed: each read sees what was committed when it runs
// and locks no gaps between rows, for writes that lock their rows first and check what they hold
// after; it takes effect where the guard opens the transaction.
enum class TransactionReads { Snapshot, Committed };

class Transaction {
public:
    explicit Transaction(DbConnection& connection, TransactionReads reads = TransactionReads::Snapshot);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    void rollback();

    DbConnection& m_connection;
    bool m_outer = false;
    bool m_done = false;
};
