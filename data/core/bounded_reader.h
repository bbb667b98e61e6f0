#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <functional>

#include "data/core/db_error.h"

class QDomDocument;
class QImage;
class QXmlStreamReader;

// What one read of input from outside the program may take: a file, a centre's reply, a
// download, a tool's output, a document kept in the database. Past any bound the input is
// refused before it costs more; a document type definition (and with it every entity definition)
// is never read.
struct ReadBounds {
    qint64 bytes = 4 * 1024 * 1024;
    int depth = 64;
    qint64 elements = 100000;
    int attributesPerElement = 64; // namespace declarations included
    qint64 attributes = 100000;
    // A tag, text or comment; refused within one piece of reading (4096 characters) beyond it.
    qint64 tokenLength = 64 * 1024;
    // Text and CDATA sections, whose reading costs no more than their length, where a tag's
    // costs its length squared; refused within as much again beyond it. 0: as tokenLength.
    qint64 textLength = 0;
    int milliseconds = 10000;
    // The pixels of a picture, decoded.
    qint64 pixels = 25 * 1000 * 1000;
};

// Input refused by its bounds or as unreadable. The message names what was read (as the caller
// put it: "Die Anmeldedatei „logindata.xml“") and why.
class InputRefused : public DataError {
public:
    InputRefused(const QString& what, const QString& reason, qint64 line = 0, qint64 column = 0);
    const QString& reason() const { return m_reason; }
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }

private:
    QString m_reason;
    qint64 m_line;
    qint64 m_column;
};

// The bytes of the file at `path`, at most bounds.bytes of them; throws InputRefused.
QByteArray ReadBoundedFile(const QString& path, const QString& what, const ReadBounds& bounds = {});

// Reads the XML text within the bounds and hands each token to `onToken` (may be empty); throws
// InputRefused for a text past a bound, with a DTD, without a document element or not well-formed.
void ReadBoundedXml(const QString& text, const QString& what, const ReadBounds& bounds,
                    const std::function<void(const QXmlStreamReader&)>& onToken);
// The XML text of bytes decoded by their byte-order mark or declaration (UTF-8 when neither names
// one); throws InputRefused for an encoding unknown here or more bytes than the bounds allow.
QString DecodeBoundedXml(const QByteArray& document, const QString& what, const ReadBounds& bounds = {});
// The encoding an XML declaration at the start of the bytes names, as it is written; empty for none.
QString DeclaredXmlEncoding(const QByteArray& document);
// The document of bytes or text read within the bounds; throws InputRefused.
QDomDocument ReadBoundedDom(const QByteArray& document, const QString& what, const ReadBounds& bounds = {});
QDomDocument ReadBoundedDom(const QString& text, const QString& what, const ReadBounds& bounds = {});

// A picture from bytes or a file: at most bounds.bytes, and refused by its stated size before
// it is decoded when it would have more than bounds.pixels. Throws InputRefused.
QImage ReadBoundedPicture(const QByteArray& bytes, const QString& what, const ReadBounds& bounds = {});
QImage ReadBoundedPictureFile(const QString& path, const QString& what, const ReadBounds& bounds = {});

// A stream read piece by piece (a tool's output, a download), counted against the bytes and the
// time of its bounds from the moment it is made.
class BoundedStream {
public:
    BoundedStream(QString what, const ReadBounds& bounds);
    // Counts `bytes` more; false once a bound is passed (and from then on).
    [[nodiscard]] bool take(qint64 bytes);
    // False once the time is up (and from then on).
    [[nodiscard]] bool inTime();
    bool refused() const { return !m_reason.isEmpty(); }
    // What was passed, as InputRefused would say it; empty while within the bounds.
    QString refusal() const;
    // Milliseconds left of the time (at least 1 while within it).
    int remainingMs() const;

private:
    QString m_what;
    ReadBounds m_bounds;
    QElapsedTimer m_clock;
    qint64 m_taken = 0;
    QString m_reason;
};
