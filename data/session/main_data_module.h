#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"

// The main data module "DM": the workstation's one database connection and the services
// around it: the wait cursor while a statement runs, the "Verbindungsabbruch" dialog when the
// server connection is lost, the keep-alive that also keeps the server-time cache fresh,
// the table list, enum values of columns and forward-only queries.
class TDM : public QObject, private StatementObserver {
    Q_OBJECT
public:
    // registerAsMain: the program's own module; further ones (tests of other workstations)
    // leave the global references alone.
    explicit TDM(QObject* parent = nullptr, bool registerAsMain = true);
    ~TDM() override;

    // The one instance (created by the connect routine); nullptr before.
    static TDM* instance();

    DbConnection& connection() { return *m_connection; }
    // Opens the connection; throws DbError when the server refuses.
    void connectTo(const ConnectionParams& params);

    // Server time by "SELECT NOW() t"; renews the cache. Invalid when the statement fails.
    QDateTime GetServerTime();
    bool hasServerTimeCache() const { return m_cacheTime.isValid(); }
    QDateTime cachedServerTime() const { return m_cacheTime; }
    quint32 cachedTick() const { return m_cacheTick; }

    // Only the login form may read the table list ("TFORM_LOGIN").
    [[nodiscard]] bool LoadTableList(const QObject* caller);
    bool TableExists(const QString& table) const;
    std::unique_ptr<Dataset> CreateForwardQuery() const;
    QString GetColumnEnumValues(const QString& table, const QString& column);

    // Shows the connection-loss dialog; unless it closes with OK, the program ends from inside any
    // work that runs (see setTerminate).
    void ShowReconnectDialog();
    // The user chose to end the program after a lost connection. Before the program's event loop
    // runs (during the login) nothing ends it from outside: whoever runs then closes on this.
    bool terminationRequested() const { return m_terminationRequested; }

    // One consent declaration for digital signatures per record of the dataset, with the
    // prescription's data, in the report preview. False (with a message) when the dataset is
    // closed or the report printer is not installed.
    [[nodiscard]] bool PrintConsentDeclarations(const Dataset& dataset, const QString& rezeptIdField,
                                                const QString& standortField, const QString& vornameField,
                                                const QString& nachnameField);
    [[nodiscard]] bool PrintConsentDeclaration(const QString& nachname, const QString& vorname,
                                               const QString& versichertenNr, int rezeptArtId, const QString& gueltigAb,
                                               const QString& gueltigBis, const QString& leistungserbringer,
                                               const QString& ik, const QString& anschrift);

    QTimer& Timer_AutoSelect() { return m_keepAlive; }

    // Seams for tests: the millisecond tick and the connection-loss prompt (true = reconnected).
    void setTickSource(std::function<quint32()> tick) { m_tick = std::move(tick); }
    quint32 tick() const { return m_tick(); }
    void setReconnectPrompt(std::function<bool()> prompt) { m_reconnectPrompt = std::move(prompt); }
    // What ends the program after an unrecovered loss. By default every connection of the thread is
    // closed (the work that runs fails at once and takes itself back) and QCoreApplication::exit
    // leaves every event loop, nested ones too, asking no window whether it may close.
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

private:
    void statementStarted() override;
    void statementFinished() override;
    void keepAlive();
    [[nodiscard]] bool runReconnectDialog();

    std::unique_ptr<DbConnection> m_connection;
    QStringList m_tables;
    QTimer m_keepAlive;
    QDateTime m_cacheTime;
    quint32 m_cacheTick = 0;
    int m_cursorDepth = 0;
    std::function<quint32()> m_tick;
    std::function<bool()> m_reconnectPrompt;
    std::function<void()> m_terminate;
    bool m_registered = false;
    bool m_terminationRequested = false;
};
