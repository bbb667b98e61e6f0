#pragma once

#include <QByteArray>
#include <QString>

#include "components/cardreader/card_records.h"

// Maps the eGK's personal data (PD), insurance data (VD) and protected insurance data (GVD) onto
// the insurance record. Elements are matched by their local name, so namespace prefixes of any
// schema version read the same; ISO-8859-15 and UTF-8 documents are decoded by their declaration.
// Throws CardDataError for a document that is not well-formed or carries a DTD, and for personal
// data without an insurance number.
void ParseEGKData(const TZorvDevCTAPI_EGK& egk, TZorvDevCTAPI_KVK& kvk);

// The text of an XML document decoded by its declaration (UTF-8 when it names none).
QString DecodeXmlDocument(const QByteArray& document);
