#pragma once

#include <QByteArray>
#include <QString>

#include "components/cardreader/card_records.h"

// Maps the eGK's personal data (PD), insurance data (VD) and protected insurance data (GVD) onto
// the insurance record. Elements are matched by their local name, so namespace prefixes of any
// schema version read the same; ISO-8859-15 and UTF-8 documents are decoded by their declaration.
// Throws CardDataError for a document that is not well-formed, carries a DTD or breaks the limits
// below, and for personal data without an insurance number.
void ParseEGKData(const TZorvDevCTAPI_EGK& egk, TZorvDevCTAPI_KVK& kvk);

// Far above what a card's documents hold (depth 6, some 25 elements, 2 attributes, tags of 120
// characters); a document beyond them is refused before it costs time. A tag, text or comment
// longer than the token length is refused within one piece of reading (4096 characters).
inline constexpr qint64 MaxXmlBytes = 1024 * 1024;
inline constexpr int MaxXmlDepth = 64;
inline constexpr int MaxXmlElements = 10000;
inline constexpr int MaxXmlAttributesPerElement = 64; // namespace declarations included
inline constexpr int MaxXmlAttributes = 10000;
inline constexpr int MaxXmlTokenLength = 16 * 1024;

// The text of an XML document decoded by its declaration (UTF-8 when it names none).
QString DecodeXmlDocument(const QByteArray& document);
