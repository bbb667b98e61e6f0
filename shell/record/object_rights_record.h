#pragma once

#include <QDomDocument>
#include <QString>

class DbConnection;

// The stored object rights of the user groups: one row of systab_benutzergruppe_rechte per group
// and owner class (Rootobject) holding what differs from the design-time values.
namespace ObjectRights {

// The group's stored definition for the owner class; empty when there is none. ok is false when
// more than one row holds it.
QString StoredDefinition(DbConnection& db, int groupId, const QString& rootObject, bool* ok = nullptr);

// Stores the difference of working against defaults for the group: deletes the row when nothing
// differs, replaces a changed definition, appends a row when there is none. False (nothing
// written) when more than one row holds the group's definition.
[[nodiscard]] bool Save(DbConnection& db, int groupId, const QString& rootObject, const QDomDocument& defaults,
                        const QDomDocument& working);

} // namespace ObjectRights
