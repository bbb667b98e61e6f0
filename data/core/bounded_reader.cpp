#include "data/core/bounded_reader.h"

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

QString sizeText(qint64 bytes)
{
    constexpr qint64 Mega = 1024 * 1024;
    if (bytes >= Mega && bytes % Mega == 0)
        return QStringLiteral("%1 MB").arg(bytes / Mega);
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

QString timeText(int milliseconds)
{
    if (milliseconds % 1000 == 0)
        return QStringLiteral("%1 s").arg(milliseconds / 1000);
    return QStringLiteral("%1 ms").arg(milliseconds);
}

QString tooLarge(const ReadBounds& bounds)
{
    return QStringLiteral("größer als ") + sizeText(bounds.bytes);
}

// Why a start element breaks the bounds; empty when it keeps them.
QString boundBroken(const QXmlStreamReader& reader, const ReadBounds& bounds, qint64 depth, qint64 elements,
                    qint64& attributes)
{
    if (depth >= bounds.depth)
        return QStringLiteral("Elemente zu tief verschachtelt");
    if (elements >= bounds.elements)
        return QStringLiteral("zu viele Elemente");
    const qsizetype own = reader.attributes().size() + reader.namespaceDeclarations().size();
    attributes += own;
    if (own > bounds.attributesPerElement || attributes > bounds.attributes)
        return QStringLiteral("zu viele Attribute");
    return {};
}

// The next piece of the text, never ending inside a surrogate pair.
QString nextPiece(const QString& text, qsizetype from, qsizetype length)
{
    qsizetype n = std::min(length, text.size() - from);
    if (from + n < text.size() && text.at(from + n - 1).isHighSurrogate())
        ++n;
    return text.mid(from, n);
}

// Whether the token that starts at `from` and is not yet complete is bounded as text: a tag is
// bounded more tightly, since the reader compares each of its attributes with every other one.
// Text holds no "<"; a CDATA section starts with its mark.
bool unfinishedText(const QString& text, qsizetype from, qsizetype fed, const ReadBounds& bounds)
{
    if (bounds.textLength <= 0)
        return false;
    const QStringView unfinished = QStringView(text).mid(from, fed - from);
    return unfinished.startsWith(u"<![CDATA[") || !unfinished.contains(u'<');
}

void refuseLarger(qint64 size, const QString& what, const ReadBounds& bounds)
{
    if (size > bounds.bytes)
        throw InputRefused(what, tooLarge(bounds));
}

} // namespace

QString DeclaredXmlEncoding(const QByteArray& document)
{
    if (!document.startsWith("<?xml"))
        return {};
    const qsizetype end = document.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression rx(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QRegularExpressionMatch m = rx.match(QString::fromLatin1(document.left(end)));
    return m.hasMatch() ? m.captured(1) : QString();
}

InputRefused::InputRefused(const QString& what, const QString& reason, qint64 line, qint64 column)
    : DataError(line > 0 ? QStringLiteral("%1 wird nicht gelesen: %2 (Zeile %3, Spalte %4).")
                               .arg(what, reason)
                               .arg(line)
                               .arg(column)
                         : QStringLiteral("%1 wird nicht gelesen: %2.").arg(what, reason)),
      m_reason(reason), m_line(line), m_column(column)
{
}

QByteArray ReadBoundedFile(const QString& path, const QString& what, const ReadBounds& bounds)
{
    // Not a device or a pipe, whose reading may never end.
    if (!QFileInfo(path).isFile())
        throw InputRefused(what, QStringLiteral("keine Datei"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputRefused(what, file.errorString());
    // Read one byte past the bound: the size a file states is no promise (a pipe, a growing file).
    refuseLarger(file.size(), what, bounds);
    QByteArray bytes = file.read(bounds.bytes + 1);
    refuseLarger(bytes.size(), what, bounds);
    return bytes;
}

void ReadBoundedXml(const QString& text, const QString& what, const ReadBounds& bounds,
                    const std::function<void(const QXmlStreamReader&)>& onToken)
{
    refuseLarger(text.size(), what, bounds);
    QElapsedTimer clock;
    clock.start();
    // Fed in pieces, so that a tag is refused for its length before the reader has compared each
    // of its attributes with every other one (90,000 of them took seconds).
    QXmlStreamReader reader;
    qsizetype fed = 0;
    qint64 tokenEnd = 0;
    qint64 depth = 0;
    qint64 elements = 0;
    qint64 attributes = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (clock.hasExpired(bounds.milliseconds)) {
            reader.raiseError(QStringLiteral("nicht in %1 gelesen").arg(timeText(bounds.milliseconds)));
            break;
        }
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && fed < text.size()) {
            const bool inText = unfinishedText(text, tokenEnd, fed, bounds);
            if (fed - tokenEnd > (inText ? bounds.textLength : bounds.tokenLength)) {
                reader.raiseError(QStringLiteral("Eintrag zu lang"));
            } else {
                // The reader reads an unfinished token again from its start with every piece: a
                // long text grows its pieces as it grows, or it would cost its length squared.
                constexpr qsizetype PieceLength = 4096;
                const QString piece =
                    nextPiece(text, fed, inText ? std::max<qsizetype>(PieceLength, fed - tokenEnd) : PieceLength);
                reader.addData(piece);
                fed += piece.size();
            }
            continue;
        }
        if (reader.atEnd())
            break;
        // The start of the document is read ahead into its first tag.
        if (token != QXmlStreamReader::StartDocument)
            tokenEnd = reader.characterOffset();
        if (token == QXmlStreamReader::DTD) {
            // Entity definitions are not ours to expand.
            reader.raiseError(QStringLiteral("DTD nicht erlaubt"));
            break;
        }
        if (token == QXmlStreamReader::StartElement) {
            const QString broken = boundBroken(reader, bounds, depth, elements, attributes);
            if (!broken.isEmpty()) {
                reader.raiseError(broken);
                break;
            }
            ++depth;
            ++elements;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
        if (onToken)
            onToken(reader);
    }
    if (!reader.hasError() && elements > 0)
        return;
    QString reason = reader.errorString();
    if (elements == 0 && (!reader.hasError() || reader.error() == QXmlStreamReader::PrematureEndOfDocumentError))
        reason = QStringLiteral("kein Dokument");
    else if (reader.error() != QXmlStreamReader::CustomError)
        reason = QStringLiteral("kein gültiges XML (%1)").arg(reason);
    throw InputRefused(what, reason, reader.lineNumber(), reader.columnNumber());
}

QString DecodeBoundedXml(const QByteArray& document, const QString& what, const ReadBounds& bounds)
{
    refuseLarger(document.size(), what, bounds);
    // A byte-order mark names the encoding (only a mark: no hint is given).
    if (const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(document)) {
        QStringDecoder decoder(*marked);
        return decoder.decode(document);
    }
    const QString encoding = DeclaredXmlEncoding(document);
    if (encoding.isEmpty())
        return QString::fromUtf8(document);
    QStringDecoder decoder(encoding.toLatin1().constData());
    if (!decoder.isValid())
        throw InputRefused(what, QStringLiteral("unbekannter Zeichensatz ") + encoding);
    return decoder.decode(document);
}

QDomDocument ReadBoundedDom(const QByteArray& document, const QString& what, const ReadBounds& bounds)
{
    return ReadBoundedDom(DecodeBoundedXml(document, what, bounds), what, bounds);
}

QDomDocument ReadBoundedDom(const QString& text, const QString& what, const ReadBounds& bounds)
{
    // Checked first: the DOM's own parser is slow past the bounds (deep nesting took minutes).
    ReadBoundedXml(text, what, bounds, {});
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &error, &line, &column))
        throw InputRefused(what, error, line, column);
    return document;
}

QImage ReadBoundedPicture(const QByteArray& bytes, const QString& what, const ReadBounds& bounds)
{
    refuseLarger(bytes.size(), what, bounds);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The decoder's own bound for formats that state no size before they are decoded.
    reader.setAllocationLimit(static_cast<int>(std::min<qint64>(bounds.pixels * 4 / (1024 * 1024) + 1, 2047)));
    const QSize size = reader.size();
    if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > bounds.pixels)
        throw InputRefused(what,
                           QStringLiteral("Bild zu groß (%1 × %2 Bildpunkte)").arg(size.width()).arg(size.height()));
    QImage image = reader.read();
    if (image.isNull())
        throw InputRefused(what, QStringLiteral("kein lesbares Bild (%1)").arg(reader.errorString()));
    return image;
}

QImage ReadBoundedPictureFile(const QString& path, const QString& what, const ReadBounds& bounds)
{
    return ReadBoundedPicture(ReadBoundedFile(path, what, bounds), what, bounds);
}

BoundedStream::BoundedStream(QString what, const ReadBounds& bounds) : m_what(std::move(what)), m_bounds(bounds)
{
    m_clock.start();
}

bool BoundedStream::take(qint64 bytes)
{
    m_taken += bytes;
    if (m_reason.isEmpty() && m_taken > m_bounds.bytes)
        m_reason = tooLarge(m_bounds);
    return m_reason.isEmpty();
}

bool BoundedStream::inTime()
{
    if (m_reason.isEmpty() && m_clock.hasExpired(m_bounds.milliseconds))
        m_reason = QStringLiteral("nicht in %1 beendet").arg(timeText(m_bounds.milliseconds));
    return m_reason.isEmpty();
}

QString BoundedStream::refusal() const
{
    return m_reason.isEmpty() ? QString() : InputRefused(m_what, m_reason).message();
}

int BoundedStream::remainingMs() const
{
    return static_cast<int>(std::clamp<qint64>(m_bounds.milliseconds - m_clock.elapsed(), 1, m_bounds.milliseconds));
}
