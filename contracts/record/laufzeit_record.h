#pragma once

#include <QString>

#include <optional>

class DbConnection;

// The current run-time row of a contract is the one with the highest Laufzeit_ID above 0: the
// daily checks insert rows numbered 0 or below, which never count, even as the only row.
inline const QString kCurrentLaufzeitCondition = QStringLiteral("Laufzeit_ID>0");

// SELECT of every column of the contract's current run-time row (none when it has none).
QString SqlCurrentLaufzeit(const QString& vertragId, int standortId);
// Its Laufzeit_ID; empty when the contract has no current row.
std::optional<int> CurrentLaufzeitId(DbConnection& connection, const QString& vertragId, int standortId);
