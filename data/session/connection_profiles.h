#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "data/core/db_connection.h"

// One stored connection profile ("Mandant") of the workstation.
class TDBConnectionData {
public:
    TDBConnectionData() = default;
    TDBConnectionData(const QString& driver, const QString& profileName, const QString& description,
                      const QString& host, const QString& port, const QString& database, const QString& user,
                      const QString& password, bool isDefault);

    QString Driver;
    QString ProfileName;
    QString Description;
    QString Host;
    QString Port;
    QString Database;
    QString User;
    QString Password; // in memory only
    bool IsDefault = false;
    QString DBData; // the scrambled bundle as stored
    // The stored bundle could not be read (another key, damaged): it is kept as it is.
    bool Unreadable = false;
};

using TDBConnectionDataArray = std::vector<std::unique_ptr<TDBConnectionData>>;

// The parameters of the connection being opened.
struct TDBConnection {
    QString DriverName;
    QString Provider;
    QString DriverPart;
    QString ConnectionOption;
    QString Server;
    QString Port;
    QString User;
    QString Password;
    QString Database;
    QStringList Extra;
};

TDBConnection& ActiveConnection();

void PackDBData(TDBConnectionData& profile);
void UnpackDBData(TDBConnectionData& profile);
void ReadConnectionProfiles(TDBConnectionDataArray& profiles);
// Replaces every stored profile in one step; false (stored profiles untouched) on failure.
[[nodiscard]] bool SaveConnectionProfiles(const TDBConnectionDataArray& profiles);
void BuildDBConnection(const TDBConnectionData* profile);
// The QMYSQL parameters of a connection record (host, port, database, user, password set one by one).
ConnectionParams ConnectionParamsOf(const TDBConnection& connection);
// Opens the main data module's connection (creating the module when needed); throws DbError.
[[nodiscard]] bool ConnectDatabase(const TDBConnection& connection);
