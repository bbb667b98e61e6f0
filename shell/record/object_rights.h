#pragma once

#include <QDomDocument>
#include <QString>

// The documents behind the object-rights editor. A group's working document starts as the
// owner's design-time values (the rights component's Defaults) with the group's stored
// definition laid over them; what is stored is only what differs from the design-time values
// (the rows are in shell/record/object_rights_record.h).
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

} // namespace ObjectRights
