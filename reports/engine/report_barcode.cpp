/*
 * Encodes data with Zint and scales the resulting vector rectangles into a box. The symbology name
 * yields both the Zint code and whether the symbol is two-dimensional, which decides between one
 * common scale and separate ones for width and height. An encoding failure gives an empty list and
 * a reason.
 */
#include "reports/engine/report_barcode.h"

#include <memory>
#include <zint.h>

#include "reports/engine/engine_texts.h"

namespace {

// Frees the symbol on every return path. Its vector goes with it, so the bars are copied out
// first.
struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Returns 0 for an unknown name. Case does not matter: "QR" equals "qr".
int symbologyCode(const QString& name, bool& twoDimensional)
{
    const QString n = name.toLower();
    twoDimensional = true;
    if (n == QLatin1String("qr"))
        return BARCODE_QRCODE;
    if (n == QLatin1String("datamatrix"))
        return BARCODE_DATAMATRIX;
    twoDimensional = false;
    if (n == QLatin1String("ean13"))
        return BARCODE_EANX;
    if (n == QLatin1String("code39"))
        return BARCODE_CODE39;
    if (n == QLatin1String("code128"))
        return BARCODE_CODE128;
    return 0;
}

} // namespace

std::vector<QRectF> BarcodeBars(const QString& symbology, const QString& data, const QSizeF& box, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::vector<QRectF>();
    };
    bool twoDimensional = false;
    const int code = symbologyCode(symbology, twoDimensional);
    if (code == 0)
        return fail(QStringLiteral("Unbekannte Barcodeart \"%1\"").arg(symbology));
    // Nothing to draw counts as no error, so *error stays unwritten.
    if (data.isEmpty() || box.isEmpty())
        return {};
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = code;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;
    // Zint reads UTF-8 in UNICODE_MODE. The named array keeps the bytes alive during the call.
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings that still leave a usable symbol.
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return fail(QStringLiteral("Barcode kann nicht erzeugt werden: ") + GermanBarcodeError(rc));

    const double w = symbol->vector->width;
    const double h = symbol->vector->height;
    double sx = box.width() / w;
    double sy = box.height() / h;
    double ox = 0;
    double oy = 0;
    // A 50 x 50 vector in a 200 x 100 box gets the scale min(4, 2) = 2, so it is 100 wide and
    // starts at ox = 50, oy = 0.
    if (twoDimensional) {
        sx = sy = std::min(sx, sy);
        ox = (box.width() - w * sx) / 2;
        oy = (box.height() - h * sy) / 2;
    }
    std::vector<QRectF> bars;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        if (r->colour != -1 && r->colour != 7)
            continue;
        bars.emplace_back(ox + r->x * sx, oy + r->y * sy, r->width * sx, r->height * sy);
    }
    return bars;
}
