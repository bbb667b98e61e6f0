#pragma once

#include <QDomDocument>
#include <QString>

class DbConnection;

// The documents behind the object-rights editor. A group's working document starts as the
// owner's design-time values (the rights component's Defaults) with the group's stored
// definition laid over them; what is stored is only what differs from the design-time values.
namespace ObjectRights {

// A copy of the defaults whose attributes take the stored values where the stored definition
// has the same element and attribute; anything else of the stored text is dropped.
QDomDocument Overlay(const QDomDocument& defaults, const QString& storedDefinition);

// A document with a root named rootName holding, per element, only the attributes whose working
// value differs from the default. count receives the number of attributes copied. Throws
// DataError for a value that is no Boolean text.
QDomDocument Difference(const QDomDocument& defaults, const QDomDocument& working, const QString& rootName,
                        int* count = nullptr);

// "True"/"False" (also any case, "1"/"0"); throws DataError for anything else.
bool BooleanText(const QString& text);

// The group's stored definition for the owner class; empty when there is none. ok is false when
// more than one row holds it.
QString StoredDefinition(DbConnection& db, int groupId, const QString& rootObject, bool* ok = nullptr);

// Stores the difference of working against defaults for the group: deletes the row when nothing
// differs, replaces a changed definition, appends a row when there is none. False (nothing
// written) when more than one row holds the group's definition.
[[nodiscard]] bool Save(DbConnection& db, int groupId, const QString& rootObject, const QDomDocument& defaults,
                        const QDomDocument& working);

} // namespace ObjectRights
