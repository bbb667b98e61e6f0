/*
 * Draws signature strokes with QPainter, either on the caller's painter or into a new image that
 * can become PNG bytes or a file. The calls are stacked: the file writer asks for PNG bytes, these
 * come from the image, and the image is painted by the routine that also takes an outside painter.
 * A failure travels back up as a null image, empty bytes and then false. No state is kept between
 * calls.
 */
#include "components/signature/signature_renderer.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/signature/signature_data.h"

namespace {

constexpr int MaxPictureSide = 10000;

double penWidth(double inkWidth, double pressure)
{
    // Pressure thickens the line around the given ink width (mid pressure draws it as given).
    return std::max(0.1, inkWidth * (0.5 + std::clamp(pressure, 0.0, 1.0)));
}

} // namespace

QColor ColorFromWindowsValue(quint32 bgr)
{
    // 0x00FF8000 gives red 0, green 128, blue 255; the top byte is ignored and the colour is
    // opaque.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void PaintSignature(QPainter& painter, const SignatureData& signature, const QRectF& target, double inkWidth,
                    const QColor& inkColor, const QRectF& frame)
{
    if (!signature.hasInk() || target.width() <= 0 || target.height() <= 0)
        return;
    const QRectF bounds = frame.isValid() ? frame : signature.inkBounds();
    // Keep the thickest line inside the target.
    const double margin = std::min({penWidth(inkWidth, 1.0) / 2.0, target.width() / 4.0, target.height() / 4.0});
    // At ink width 2 the widest line is 3, so the margin is 1.5. The quarter limits keep at least
    // half of a tiny target for the ink.
    const QRectF area = target.adjusted(margin, margin, -margin, -margin);

    constexpr double inf = std::numeric_limits<double>::infinity();
    // A flat extent must not decide the scale: a purely horizontal line has sy infinite and is
    // fitted by sx. A single dot makes both infinite and is drawn at scale 1.
    const double sx = bounds.width() > 0 ? area.width() / bounds.width() : inf;
    const double sy = bounds.height() > 0 ? area.height() / bounds.height() : inf;
    double scale = std::min(sx, sy);
    if (!std::isfinite(scale))
        scale = 1.0;
    const QPointF offset = area.center() - QPointF(bounds.center().x() * scale, bounds.center().y() * scale);
    auto map = [&](const SignaturePoint& p) { return QPointF(p.x * scale, p.y * scale) + offset; };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // With a frame given, ink may lie outside it and would otherwise be drawn beyond the target.
    painter.setClipRect(target);
    QPen pen(inkColor);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    for (const auto& stroke : signature.strokes()) {
        if (stroke.empty())
            continue;
        if (stroke.size() == 1) {
            pen.setWidthF(penWidth(inkWidth, stroke.front().pressure));
            painter.setPen(pen);
            painter.drawPoint(map(stroke.front()));
            continue;
        }
        for (size_t i = 1; i < stroke.size(); ++i) {
            // The width changes along a stroke, so each segment gets its own pen, using the mean
            // pressure of its two ends.
            pen.setWidthF(penWidth(inkWidth, (stroke[i - 1].pressure + stroke[i].pressure) / 2.0));
            painter.setPen(pen);
            painter.drawLine(map(stroke[i - 1]), map(stroke[i]));
        }
    }
    painter.restore();
}

QImage RenderSignature(const SignatureData& signature, const SignatureRenderOptions& options)
{
    if (options.width < 1 || options.height < 1 || options.width > MaxPictureSide || options.height > MaxPictureSide)
        return {};
    QImage image(options.width, options.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(options.background);
    QPainter painter(&image);
    // Padding larger than the picture leaves a one-pixel area rather than a negative one.
    const int px = std::clamp(options.paddingX, 0, (options.width - 1) / 2);
    // Height 100 allows at most 49 and leaves 2 rows; height 101 allows 50 and leaves 1. The size
    // check above keeps the upper limit from going below 0, as std::clamp requires.
    const int py = std::clamp(options.paddingY, 0, (options.height - 1) / 2);
    const QRectF target(px, py, options.width - 2 * px, options.height - 2 * py);
    PaintSignature(painter, signature, target, options.inkWidth, options.inkColor);
    painter.end();
    return image;
}

QByteArray SignaturePng(const SignatureData& signature, const SignatureRenderOptions& options)
{
    const QImage image = RenderSignature(signature, options);
    // Only a failed picture ends here; a signature without ink still gives a PNG of the plain
    // background.
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

bool WriteSignaturePng(const SignatureData& signature, const QString& fileName, const SignatureRenderOptions& options)
{
    // Encoded before the file is opened, so a picture that cannot be made leaves an existing file
    // untouched.
    const QByteArray bytes = SignaturePng(signature, options);
    if (bytes.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // QFile buffers writes, so a full disk may show only at the flush.
    return file.write(bytes) == bytes.size() && file.flush();
}
