/*
 * Turns a prepared report into pixels, a PDF, printed pages or RTF. PaintReportPage draws in
 * report units of 1/96 inch, and its callers scale the painter first, so that image, PDF and
 * printer share one drawing routine. RTF takes a path of its own: ReportRtf writes text, pictures,
 * bars and check boxes as frames at fixed places on the page. PDF and RTF are built whole in
 * memory and then handed to WriteUserOnlyFile; failures to write or to reach the printer are
 * thrown as ReportError.
 */
#include "reports/engine/report_output.h"

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>
#include <set>
#include <vector>

#include "data/core/file_errors.h"
#include "data/core/user_only_file.h"
#include "reports/engine/prepared_report.h"
#include "reports/engine/report_error.h"

namespace {

constexpr double UnitDpi = 96;
// In report units, on each of the four sides: a text box 100 wide leaves 96 for its words.
constexpr double TextPadding = 2;

QFont paintFont(const ReportFont& f, const QPainter& painter)
{
    QFont font(f.family);
    // The painter maps report units to device pixels; the font's points must not be scaled twice.
    font.setPointSizeF(f.size * UnitDpi / painter.device()->logicalDpiY());
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

void paintFrame(QPainter& painter, const QRectF& r, const ReportFrame& frame)
{
    if (!frame.any())
        return;
    // The pen is centred on the edge, so half of the line's width lies outside the box.
    painter.setPen(QPen(frame.color, frame.width));
    if (frame.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frame.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

QRectF fitted(const QSizeF& image, const QRectF& box, bool keepAspect)
{
    // An empty image has no proportions to keep, so the box is returned as it is.
    if (!keepAspect || image.isEmpty())
        return box;
    // A 50 × 50 image in a box of 200 × 100 becomes 100 × 100 and moves 50 to the right, to stand
    // in the middle.
    const QSizeF size = image.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                  size.width(), size.height());
}

// A picture of one bit per pixel (a QR code) is drawn as filled squares: sharp at any scale, never
// smoothed, and lossless in a PDF, which would keep any other picture as a JPEG. The lighter colour
// fills the box; the runs of the darker one are one path, so that no seam shows between rows.
void paintTwoColourPicture(QPainter& painter, const QImage& image, const QRectF& box)
{
    const QList<QRgb> colours = image.colorTable();
    // The colour table may hold the two colours in either order, so the darker is found by its
    // grey value. If both are equal, index 1 counts as dark.
    const int dark = qGray(colours.value(1)) <= qGray(colours.value(0)) ? 1 : 0;
    const QColor light = QColor::fromRgba(colours.value(1 - dark));
    // A fully transparent light colour leaves whatever was painted beneath, such as the fill of
    // the object.
    if (light.alpha() > 0)
        painter.fillRect(box, light);
    // The caller has checked for a depth of one bit, which a null image does not have, so neither
    // side is zero.
    const double w = box.width() / image.width();
    const double h = box.height() / image.height();
    std::vector<QRectF> runs;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            if (image.pixelIndex(x, y) != dark) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && image.pixelIndex(x, y) == dark)
                ++x;
            // One rectangle for each run of dark pixels in a row. With pixels 4 units wide, the
            // row dark, dark, light, dark gives a rectangle 8 wide at 0 and one 4 wide at 12.
            runs.emplace_back(box.x() + start * w, box.y() + y * h, (x - start) * w, h);
        }
    }
    // An outline would widen each dark square into its light neighbours.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colours.value(dark)));
    painter.drawRects(runs.data(), static_cast<int>(runs.size()));
}

QImage barsImage(const ReportPrimitive& p)
{
    // Two dots per unit module edge keeps thin bars readable in RTF viewers.
    constexpr double Scale = 4;
    // Four pixels to a unit: a symbol of 200 × 50 units becomes 800 × 200 pixels. The bars are
    // measured from the corner of their own rectangle, so they need no shift here.
    QImage image((p.rect.size() * Scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(Scale, Scale);
    for (const QRectF& bar : p.bars)
        painter.fillRect(bar, Qt::black);
    return image;
}

// A failed step of writing names the file and why, as the file's writer says it.
void checkWritten(bool ok, const QString& fileName, const QString& reason)
{
    // An empty reason is replaced by the general text of GermanFileError(0), so the message never
    // ends at the colon.
    if (!ok)
        throw ReportError(QStringLiteral("Report_Error: Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(QDir::toNativeSeparators(fileName), reason.isEmpty() ? GermanFileError(0) : reason));
}

} // namespace

void PaintReportPage(QPainter& painter, const PreparedPage& page)
{
    // Primitives are painted in their stored order, so later ones cover earlier ones.
    for (const ReportPrimitive& p : page.primitives) {
        // Each primitive starts from the caller's state. Without the pair of save and restore, the
        // shift made for bars and the pens, brushes and hints set below would carry over to the
        // next one.
        painter.save();
        switch (p.kind) {
        case PrimitiveKind::Text: {
            // The fill goes first and the frame last, so the background cannot hide the text and
            // the text cannot cover the frame.
            if (p.fill.isValid())
                painter.fillRect(p.rect, p.fill);
            painter.setFont(paintFont(p.font, painter));
            painter.setPen(p.color);
            const int flags = static_cast<int>(p.alignment) | (p.wordWrap ? Qt::TextWordWrap : 0);
            painter.drawText(p.rect.adjusted(TextPadding, TextPadding, -TextPadding, -TextPadding), flags, p.text);
            paintFrame(painter, p.rect, p.frame);
            break;
        }
        case PrimitiveKind::Image:
            if (p.fill.isValid())
                painter.fillRect(p.rect, p.fill);
            // Two-colour pictures have to be picked out before the smoothed drawing below, which
            // would blur their edges. A null image is skipped, but its fill and frame are still
            // painted.
            if (p.image.depth() == 1 && p.image.colorCount() == 2) {
                paintTwoColourPicture(painter, p.image, fitted(QSizeF(p.image.size()), p.rect, p.keepAspect));
            } else if (!p.image.isNull()) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(fitted(QSizeF(p.image.size()), p.rect, p.keepAspect), p.image);
            }
            paintFrame(painter, p.rect, p.frame);
            break;
        case PrimitiveKind::Line:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(p.color, p.lineWidth));
            // Width and height may be negative: from (10, 50) with width 100 and height -30 the
            // line runs up to (110, 20).
            painter.drawLine(p.rect.topLeft(), p.rect.topLeft() + QPointF(p.rect.width(), p.rect.height()));
            break;
        case PrimitiveKind::Rect:
            if (p.fill.isValid())
                painter.fillRect(p.rect, p.fill);
            painter.setPen(QPen(p.color, p.lineWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(p.rect);
            break;
        case PrimitiveKind::CheckBox: {
            // The largest square that fits, centred: in 40 × 20 it has sides of 20 and starts 10
            // from the left.
            const double side = std::min(p.rect.width(), p.rect.height());
            const QRectF box(p.rect.x() + (p.rect.width() - side) / 2, p.rect.y() + (p.rect.height() - side) / 2, side,
                             side);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(p.color, 1));
            painter.drawRect(box);
            if (p.checked) {
                // The tick grows with the box, 2.5 units thick at a side of 20, but never gets
                // thinner than one unit. Its two strokes meet at 42 % across and 78 % down.
                painter.setPen(QPen(p.color, std::max(1.0, side / 8)));
                painter.drawLine(QPointF(box.left() + side * 0.2, box.top() + side * 0.55),
                                 QPointF(box.left() + side * 0.42, box.top() + side * 0.78));
                painter.drawLine(QPointF(box.left() + side * 0.42, box.top() + side * 0.78),
                                 QPointF(box.left() + side * 0.82, box.top() + side * 0.22));
            }
            break;
        }
        case PrimitiveKind::Bars:
            // The bars are measured from the corner of their rectangle, so the origin moves there
            // until the restore below.
            painter.translate(p.rect.topLeft());
            for (const QRectF& bar : p.bars)
                painter.fillRect(bar, Qt::black);
            break;
        }
        painter.restore();
    }
}

double BoundedPageZoom(const QSizeF& pageSize, double zoom)
{
    // Four bytes a pixel.
    constexpr double MaxPixels = 16.0 * 1024 * 1024;
    // Zoom counts twice because it stretches both sides. A page of 794 × 1123 at zoom 8 would need
    // about 57 million pixels; the limit is 16,777,216, which is 64 MiB, so the zoom comes back as
    // about 4.34. The shape of the page stays the same.
    const double pixels = pageSize.width() * pageSize.height() * zoom * zoom;
    return pixels > MaxPixels ? zoom * std::sqrt(MaxPixels / pixels) : zoom;
}

QImage RenderReportPage(const PreparedPage& page, double zoom)
{
    // Bounded before anything else, since the size, the resolution and the scale below must all
    // use the same zoom.
    zoom = BoundedPageZoom(page.size, zoom);
    // At least one pixel each way, because a painter cannot draw on an empty image.
    QImage image((page.size * zoom).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // At zoom 1 this is 3780 dots per metre, or 96 dpi. It has to be set before the page is
    // painted, because paintFont divides by the resolution of the image.
    image.setDotsPerMeterX(qRound(UnitDpi * zoom / 0.0254));
    image.setDotsPerMeterY(qRound(UnitDpi * zoom / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(zoom, zoom);
    PaintReportPage(painter, page);
    return image;
}

void WriteReportPdf(const PreparedReport& report, const QString& fileName)
{
    // Made whole in memory first: the file's own writes then say why they fail (a full disk).
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Movanta"));
    writer.setTitle(report.name);
    // Puts the origin at the corner of the paper; the positions of the primitives are counted from
    // there.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Set before begin(), which starts the first page. ExactMatch keeps the size from being
    // swapped for a standard one close to it.
    if (!report.pages.empty())
        writer.setPageSize(QPageSize(report.pages.front().size / UnitDpi, QPageSize::Inch, {}, QPageSize::ExactMatch));
    QPainter painter;
    checkWritten(painter.begin(&writer), fileName, QString());
    for (size_t i = 0; i < report.pages.size(); ++i) {
        const PreparedPage& page = report.pages[i];
        if (i > 0) {
            // The size goes before newPage(), because it applies to pages begun afterwards. Pages
            // of one report may differ in size.
            writer.setPageSize(QPageSize(page.size / UnitDpi, QPageSize::Inch, {}, QPageSize::ExactMatch));
            writer.newPage();
        }
        painter.save();
        // At 1200 dpi this is a factor of 12.5. Scales multiply, so without the restore below the
        // second page would be drawn at 156.25.
        painter.scale(writer.resolution() / UnitDpi, writer.resolution() / UnitDpi);
        PaintReportPage(painter, page);
        painter.restore();
    }
    // Ending the painter completes the PDF in the buffer, so it must come before the bytes are
    // written to the file.
    checkWritten(painter.end(), fileName, QString());
    // Reports print insured persons' data: the file is its user's only.
    QString reason;
    // checkWritten takes the reason by reference, so it reads what the write has put there,
    // although both are arguments of one call.
    checkWritten(WriteUserOnlyFile(fileName, pdf, &reason), fileName, reason);
}

void PrintPreparedReport(const PreparedReport& report, QPrinter& printer)
{
    // Counts positions from the edge of the paper instead of from the printable area.
    printer.setFullPage(true);
    printer.setDocName(report.name);
    // Where the printer makes the copies itself, one pass is enough; otherwise the pages are sent
    // once per copy, and at least once.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    if (!report.pages.empty())
        printer.setPageSize(QPageSize(report.pages.front().size / UnitDpi, QPageSize::Inch, {}, QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Report_Error: Der Drucker kann nicht angesprochen werden."));
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (const PreparedPage& page : report.pages) {
            // The flag spans the copies, so a second copy also opens on a new page. Three pages in
            // two copies need five page changes, and the first page uses the one begin() opened.
            if (!first) {
                printer.setPageSize(QPageSize(page.size / UnitDpi, QPageSize::Inch, {}, QPageSize::ExactMatch));
                printer.newPage();
            }
            first = false;
            painter.save();
            painter.scale(printer.resolution() / UnitDpi, printer.resolution() / UnitDpi);
            PaintReportPage(painter, page);
            painter.restore();
        }
    }
    painter.end();
}

namespace {

constexpr int TwipsPerUnit = 15; // 1440 twips per inch

int twips(double units)
{
    // Rounds to the nearest twip, halves away from zero: 10.5 units are 157.5 twips and become
    // 158.
    return static_cast<int>(std::lround(units * TwipsPerUnit));
}

QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // These three characters are RTF syntax and would open or close groups if written bare.
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c == u'\r') {
            // Dropped so that a Windows line end gives one break and not two.
            continue;
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            out += "\\u" + QByteArray::number(static_cast<short>(u)) + '?';
        }
    }
    return out;
}

QByteArray rtfPicture(const QImage& image, const QRectF& box)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The first pair of sizes is in pixels and the goal pair in twips, so the picture prints at
    // the size of its box whatever its resolution.
    return "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
           QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(box.width())) + "\\pichgoal" +
           QByteArray::number(twips(box.height())) + ' ' + png.toHex() + '}';
}

QByteArray frame(const QRectF& r)
{
    // The position is measured from the page, not from the text. The minus before the height makes
    // it exact, so a box does not grow with its text; at least 1 is written because zero would
    // leave the size to the reader.
    return "\\pard\\pvpg\\phpg\\posx" + QByteArray::number(twips(r.x())) + "\\posy" + QByteArray::number(twips(r.y())) +
           "\\absw" + QByteArray::number(std::max(1, twips(r.width()))) + "\\absh-" +
           QByteArray::number(std::max(1, twips(r.height()))) + ' ';
}

} // namespace

QByteArray ReportRtf(const PreparedReport& report)
{
    // The set removes duplicates. The place of a family in the resulting list is its number in the
    // font table, which the frames of text refer to.
    std::set<QString> families;
    for (const PreparedPage& page : report.pages)
        for (const ReportPrimitive& p : page.primitives)
            if (p.kind == PrimitiveKind::Text)
                families.insert(p.font.family);
    QStringList fontList(families.begin(), families.end());
    // The header names font 0 as the default, so the table needs one entry even without any text.
    if (fontList.isEmpty())
        fontList << QStringLiteral("Arial");

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (int i = 0; i < fontList.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fswiss " + rtfText(fontList[i]) + ";}";
    out += "}\n";
    if (!report.pages.empty()) {
        // The size of the first page is used for the whole document.
        const QSizeF size = report.pages.front().size;
        out += "\\paperw" + QByteArray::number(twips(size.width())) + "\\paperh" +
               QByteArray::number(twips(size.height())) + "\\margl0\\margr0\\margt0\\margb0\n";
    }
    // Frames are placed on the page of the body paragraph around them (Word) or of the next one
    // (LibreOffice): every page closes with an empty paragraph of its own, and the next page opens
    // with one that starts a new page. A break inside a frame's paragraph would go with the frame.
    // (Groups: the frames after them keep the character format they had.)
    constexpr const char* closePage = "{\\pard\\plain\\fs2\\par}\n";
    constexpr const char* openPage = "{\\pard\\plain\\pagebb\\fs2\\par}\n";
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            out += openPage;
        for (const ReportPrimitive& p : report.pages[i].primitives) {
            switch (p.kind) {
            case PrimitiveKind::Text: {
                QByteArray align = "\\ql";
                // Only the horizontal part of the alignment is carried over; without one of these
                // flags the text stands left.
                if (p.alignment & Qt::AlignHCenter)
                    align = "\\qc";
                else if (p.alignment & Qt::AlignRight)
                    align = "\\qr";
                else if (p.alignment & Qt::AlignJustify)
                    align = "\\qj";
                // RTF counts font sizes in half points, so 10.5 is written as 21. Bold and italic
                // are switched off explicitly, because \pard resets the paragraph but not the
                // characters, and a bold text would make the next one bold too. Each family was
                // entered in the list above, so the index is found.
                out += frame(p.rect) + align + "\\f" + QByteArray::number(fontList.indexOf(p.font.family)) + "\\fs" +
                       QByteArray::number(static_cast<int>(std::lround(p.font.size * 2))) +
                       (p.font.bold ? "\\b" : "\\b0") + (p.font.italic ? "\\i" : "\\i0") + ' ' + rtfText(p.text) +
                       "\\par\n";
                break;
            }
            case PrimitiveKind::Image:
                if (!p.image.isNull())
                    out += frame(p.rect) + rtfPicture(p.image, fitted(QSizeF(p.image.size()), p.rect, p.keepAspect)) +
                           "\\par\n";
                break;
            case PrimitiveKind::Bars:
                // Bars go in as a picture, drawn by barsImage and shown at the size of their
                // rectangle.
                out += frame(p.rect) + rtfPicture(barsImage(p), p.rect) + "\\par\n";
                break;
            case PrimitiveKind::CheckBox:
                out += frame(p.rect) + rtfText(p.checked ? QStringLiteral("\u2612") : QStringLiteral("\u2610")) +
                       "\\par\n";
                break;
            case PrimitiveKind::Line:
            case PrimitiveKind::Rect:
                break;
            }
        }
        out += closePage;
    }
    out += "}\n";
    return out;
}

void WriteReportRtf(const PreparedReport& report, const QString& fileName)
{
    QString reason;
    // The document is complete before the file is touched, so a failure while building it leaves
    // an existing file alone.
    checkWritten(WriteUserOnlyFile(fileName, ReportRtf(report), &reason), fileName, reason);
}
