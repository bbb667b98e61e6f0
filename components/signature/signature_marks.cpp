/*
 * Draws the small ink pictures for signed and partly signed rows. One fixed stroke is passed to
 * the signature renderer in the colour of the mark, and the finished pictures go into an image
 * list whose positions match SignatureMarkIndex.
 */
#include "components/signature/signature_marks.h"

#include <QPainter>

#include "components/panels/panel_image_list.h"
#include "components/signature/signature_data.h"
#include "components/signature/signature_renderer.h"

namespace {
// A short written stroke: two loops and a tail, in pad pixels.
const SignatureData& MarkInk()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const SignatureData ink = [] {
        SignatureData data;
        SignatureStroke stroke;
        const double xs[] = {0, 4, 7, 5, 9, 13, 11, 15, 20, 24};
        const double ys[] = {10, 2, 9, 12, 3, 9, 12, 4, 8, 6};
        for (int i = 0; i < 10; ++i)
            stroke.push_back({xs[i], ys[i], 0.6, i * 20});
        data.addStroke(std::move(stroke));
        return data;
    }();
    return ink;
}
} // namespace

QColor SignatureMarkInk(int index)
{
    switch (index) {
    case smSigned:
        return QColor(0, 0, 160);
    case smPartlySigned:
        return QColor(230, 120, 0);
    default:
        return Qt::transparent;
    }
}

QPixmap SignatureMarkImage(int index)
{
    QPixmap image(16, 16);
    // A new QPixmap has undefined content; without the fill, smNone would show it.
    image.fill(Qt::transparent);
    if (index == smSigned || index == smPartlySigned) {
        QPainter painter(&image);
        PaintSignature(painter, MarkInk(), QRectF(0, 2, 16, 12), 1.4, SignatureMarkInk(index));
    }
    return image;
}

PanelImageList* NewSignatureMarkImages(QObject* owner)
{
    auto* images = new PanelImageList(QSize(16, 16), owner);
    images->setObjectName(QStringLiteral("ImageList_Signatur"));
    // The position in the list is the index a column uses, so this order must follow the enum
    // values 0, 1, 2.
    for (const int index : {smNone, smSigned, smPartlySigned})
        images->Add(SignatureMarkImage(index));
    return images;
}
