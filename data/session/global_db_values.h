#pragma once

#include <QHash>
#include <QString>

class DbConnection;

// Named text values shared by all workstations (systab_global_values), cached for the run;
// a name that has no row stays empty for the rest of the run as well.
class TGlobalDbValues {
public:
    explicit TGlobalDbValues(DbConnection* connection = nullptr) : m_connection(connection) {}

    QString GetValue(const QString& name);
    // Replaces the row (all locations) when the value differs from the cached one.
    void SetValue(const QString& name, const QString& value);
    // The next number of the series of that name, shared by all workstations: no two calls anywhere
    // answer the same one (a call inside a transaction that is rolled back gives its number back).
    // The first call of a series answers 1. Throws DataError without a connection.
    qint64 NextNumber(const QString& name);
    QString GetMandantId();
    bool FixLegacyARFields();
    bool IgnoreAnzahlProWoche();
    // Forgets the cache (a new login may see other values).
    void clearCache() { m_cache.clear(); }

private:
    DbConnection* connection() const;
    DbConnection* m_connection;
    QHash<QString, QString> m_cache; // keys in lower case: names compare without regard to case
};

// The program's one instance.
TGlobalDbValues& GlobalDbValues();
