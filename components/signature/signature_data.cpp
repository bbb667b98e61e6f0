/*
 * Keeps a signature as strokes plus signer, reason, time and area, and converts it to and from a
 * text of lines. toText writes the tag, the key=value lines that have content, one line per stroke
 * and a closing "end". fromText checks that frame first, then each line in turn, and hands out a
 * signature only when the whole text was accepted. The helpers escape and round on the way out and
 * check ranges on the way in, so a change to one direction needs its counterpart in the other.
 */
#include "components/signature/signature_data.h"

#include <QStringList>

#include <cmath>

namespace {

// Limits keep a damaged or hostile column value from eating the workstation's memory.
constexpr qsizetype MaxTextLength = 8 * 1024 * 1024;
constexpr int MaxStrokes = 20000;
constexpr int MaxPoints = 500000;
constexpr double MaxCoordinate = 1.0e6;
// One day, 86,400,000 ms, which fits an int. toText clamps to the same limit, so a written time is
// within the range that parseStroke accepts.
constexpr int MaxTimeMs = 24 * 60 * 60 * 1000;
constexpr int MaxAreaSide = 100000;
// Shared by toText and fromText; a change here makes times stored earlier unreadable.
const QString WhenFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Keeps a value on one line, because fromText splits at line breaks before it looks at escapes.
// The backslash is doubled so that a typed backslash followed by "n" does not come back as a line
// break.
QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20)
            continue; // other control characters carry nothing a reader needs
        else
            out += c;
    }
    return out;
}

// Reverses escapeValue. A backslash at the end or before an unknown letter makes the whole value
// invalid.
std::optional<QString> unescapeValue(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        // Steps onto the letter after the backslash; the loop's own increment then moves past it.
        if (++i >= value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case '\\':
            out += u'\\';
            break;
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        case 't':
            out += u'\t';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

QString formatNumber(double v)
{
    // One decimal is finer than any pad's screen; whole numbers go without ".0".
    const double rounded = std::round(v * 10.0) / 10.0;
    // 12.34 is rounded to 12.3 and written so; 12.04 becomes 12 and takes the integer path. That
    // path also turns -0.04 into "0" instead of "-0".
    if (rounded == std::floor(rounded))
        return QString::number(static_cast<qint64>(rounded));
    return QString::number(rounded, 'f', 1);
}

bool parseCoordinate(QStringView text, double* out)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > MaxCoordinate)
        return false;
    *out = v;
    return true;
}

bool parseInt(QStringView text, int min, int max, int* out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max)
        return false;
    *out = v;
    return true;
}

bool parseStroke(QStringView text, SignatureStroke* stroke, int* pointBudget)
{
    if (text.isEmpty())
        return false;
    for (QStringView point : text.split(u';')) {
        if (--*pointBudget < 0)
            return false;
        const auto fields = point.split(u',');
        if (fields.size() != 4)
            return false;
        SignaturePoint p;
        int pressure = 0;
        if (!parseCoordinate(fields[0], &p.x) || !parseCoordinate(fields[1], &p.y) ||
            !parseInt(fields[2], 0, 1000, &pressure) || !parseInt(fields[3], 0, MaxTimeMs, &p.timeMs))
            return false;
        p.pressure = pressure / 1000.0;
        stroke->push_back(p);
    }
    return true;
}

} // namespace

// The area alone does not count as content. An opened stroke without points does, so isEmpty and
// hasInk can both be false.
bool SignatureData::isEmpty() const
{
    return m_strokes.empty() && m_who.isEmpty() && m_why.isEmpty() && !m_when.isValid();
}

bool SignatureData::hasInk() const
{
    for (const auto& s : m_strokes)
        if (!s.empty())
            return true;
    return false;
}

int SignatureData::pointCount() const
{
    int n = 0;
    for (const auto& s : m_strokes)
        n += static_cast<int>(s.size());
    return n;
}

void SignatureData::clear()
{
    *this = SignatureData();
}

void SignatureData::addStroke(SignatureStroke stroke)
{
    if (!stroke.empty())
        m_strokes.push_back(std::move(stroke));
}

void SignatureData::beginStroke()
{
    // A trailing stroke that is still empty is reused, so repeated calls do not pile up empty
    // strokes.
    if (m_strokes.empty() || !m_strokes.back().empty())
        m_strokes.emplace_back();
}

void SignatureData::appendPoint(const SignaturePoint& point)
{
    if (m_strokes.empty())
        m_strokes.emplace_back();
    m_strokes.back().push_back(point);
}

void SignatureData::setWhen(const QDateTime& when)
{
    // Stored to the second; keeping more would make a reloaded signature differ from the live one.
    QDateTime t = when;
    // 10:15:30.750 becomes 10:15:30; an invalid value is kept as it is, meaning not signed.
    if (t.isValid())
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    m_when = t;
}

QRectF SignatureData::inkBounds() const
{
    bool first = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& s : m_strokes) {
        for (const auto& p : s) {
            // The first sample sets all four edges. Starting from the zeros would stretch the box
            // to the origin, so ink from x 50 to 80 would seem to begin at 0.
            if (first) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                first = false;
            } else {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
    }
    if (first)
        return {};
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QString SignatureData::toText() const
{
    if (isEmpty())
        return {};
    QStringList lines;
    lines << QString::fromLatin1(FormatTag);
    // A default QSize is -1 by -1 and thus not valid, so an area that was never set gets no line.
    if (m_area.isValid())
        lines << QStringLiteral("area=%1,%2").arg(m_area.width()).arg(m_area.height());
    if (!m_who.isEmpty())
        lines << QStringLiteral("who=") + escapeValue(m_who);
    if (!m_why.isEmpty())
        lines << QStringLiteral("why=") + escapeValue(m_why);
    if (m_when.isValid())
        lines << QStringLiteral("when=") + m_when.toString(WhenFormat);
    for (const auto& s : m_strokes) {
        // parseStroke rejects an empty value, so a stroke without points must not be written.
        if (s.empty())
            continue;
        QStringList points;
        points.reserve(static_cast<qsizetype>(s.size()));
        for (const auto& p : s) {
            // Clamping comes before scaling, which keeps the number in the 0 to 1000 that
            // parseStroke allows: 0.5 gives 500, 1.3 gives 1000.
            const int pressure = static_cast<int>(std::lround(std::clamp(p.pressure, 0.0, 1.0) * 1000.0));
            points << formatNumber(p.x) + u',' + formatNumber(p.y) + u',' + QString::number(pressure) + u',' +
                          QString::number(std::clamp(p.timeMs, 0, MaxTimeMs));
        }
        lines << QStringLiteral("stroke=") + points.join(u';');
    }
    lines << QStringLiteral("end");
    return lines.join(u'\n') + u'\n';
}

std::optional<SignatureData> SignatureData::fromText(const QString& text, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<SignatureData> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (error)
        error->clear();
    if (text.trimmed().isEmpty())
        return SignatureData();
    if (text.size() > MaxTextLength)
        return fail(QStringLiteral("Signatur zu groß"));

    // The lines are views into `text`, not copies, so `text` must stay unchanged while they are in
    // use.
    QList<QStringView> lines = QStringView(text).split(u'\n');
    // Line ends of the form CR LF are accepted too.
    for (auto& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // toText ends with a line break, which leaves an empty last element; it has to go before "end"
    // can be looked for.
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();

    if (lines.isEmpty() || lines.front() != QLatin1String(FormatTag))
        return fail(QStringLiteral("Unbekanntes Signaturformat"));
    // The closing "end" reveals a text that was cut off, even when the cut falls exactly between
    // two lines.
    if (lines.size() < 2 || lines.back() != QLatin1String("end"))
        return fail(QStringLiteral("Signatur unvollständig"));

    SignatureData sig;
    bool seenWho = false, seenWhy = false, seenWhen = false, seenArea = false;
    int strokeBudget = MaxStrokes;
    int pointBudget = MaxPoints;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QStringView line = lines[i];
        const qsizetype eq = line.indexOf(u'=');
        // Refuses a line without "=" and one with an empty key. Only the first "=" separates, so a
        // value may contain more of them.
        if (eq <= 0)
            return fail(QStringLiteral("Zeile %1 ist fehlerhaft").arg(i + 1));
        const QStringView key = line.left(eq);
        const QStringView value = line.mid(eq + 1);
        if (key == u"stroke") {
            if (--strokeBudget < 0)
                return fail(QStringLiteral("Zu viele Striche"));
            SignatureStroke stroke;
            if (!parseStroke(value, &stroke, &pointBudget))
                return fail(QStringLiteral("Strich in Zeile %1 ist fehlerhaft").arg(i + 1));
            sig.m_strokes.push_back(std::move(stroke));
        } else if (key == u"who" || key == u"why") {
            bool& seen = key == u"who" ? seenWho : seenWhy;
            const auto v = unescapeValue(value);
            // The flag, not the stored string, detects a repeated key, so a second line is refused
            // even when the first value was empty.
            if (seen || !v)
                return fail(QStringLiteral("Zeile %1 ist fehlerhaft").arg(i + 1));
            seen = true;
            (key == u"who" ? sig.m_who : sig.m_why) = *v;
        } else if (key == u"when") {
            const QDateTime when = QDateTime::fromString(value.toString(), WhenFormat);
            if (seenWhen || !when.isValid())
                return fail(QStringLiteral("Zeitpunkt der Signatur ist fehlerhaft"));
            seenWhen = true;
            sig.m_when = when;
        } else if (key == u"area") {
            const auto parts = value.split(u',');
            int w = 0, h = 0;
            if (seenArea || parts.size() != 2 || !parseInt(parts[0], 1, MaxAreaSide, &w) ||
                !parseInt(parts[1], 1, MaxAreaSide, &h))
                return fail(QStringLiteral("Größe der Signaturfläche ist fehlerhaft"));
            seenArea = true;
            sig.m_area = QSize(w, h);
        }
        // Other keys belong to later revisions of this version and are skipped.
    }
    return sig;
}
