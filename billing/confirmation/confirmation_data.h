#pragma once

#include <QString>

class DbConnection;

// What the attendance confirmation reads beyond the case itself. Statement errors raise DbError.

// Additional information: each trimmed entry followed by LF and CR.
struct AdditionalInfo {
    int count = 0;
    QString text;
};
AdditionalInfo ARZusatzinfosQuery(DbConnection& db, const QString& id1, const QString& id2, int standort);

// KK_Name of the insurer of the IK; empty when none.
QString InsurerNameOfIK(DbConnection& db, const QString& insurerIk);
struct ProviderNameAndAddress {
    QString name;
    QString address;
};
ProviderNameAndAddress GetProviderNameAndAddress(DbConnection& db, const QString& billingIk, const QString& rezeptId,
                                                 int standort);
