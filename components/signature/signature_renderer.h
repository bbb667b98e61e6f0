#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class SignatureData;

// How a signature is drawn into a picture. Sizes are output pixels.
struct SignatureRenderOptions {
    int width = 400;
    int height = 100;
    double inkWidth = 1.0;
    QColor inkColor = Qt::black;
    QColor background = Qt::white; // may be transparent
    int paddingX = 0;
    int paddingY = 0;
};

// A colour given as 0x00BBGGRR (blue in the highest byte), the notation the billing forms use.
QColor ColorFromWindowsValue(quint32 bgr);

// Draws the ink scaled to fit `target` (aspect kept, centred); nothing for no ink.
// With `frame` valid the ink is placed by that rectangle of pad coordinates instead of by its own
// bounds, so a live capture does not jump while the signer writes.
void PaintSignature(QPainter& painter, const SignatureData& signature, const QRectF& target, double inkWidth,
                    const QColor& inkColor, const QRectF& frame = {});

// Antialiased picture of exactly options.width x options.height; a null image for a size below 1.
QImage RenderSignature(const SignatureData& signature, const SignatureRenderOptions& options);
// The same picture as PNG bytes; empty when it cannot be made.
QByteArray SignaturePng(const SignatureData& signature, const SignatureRenderOptions& options);
// Writes the PNG file; false when the picture cannot be made or written.
[[nodiscard]] bool WriteSignaturePng(const SignatureData& signature, const QString& fileName,
                                     const SignatureRenderOptions& options);
