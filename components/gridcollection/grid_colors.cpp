/*
 * Stores colour changes, reporting each one through a callback, and takes in check-box pictures
 * only when they are null or 16 x 16.
 */
#include "components/gridcollection/grid_colors.h"

#include "data/core/dialogs.h"

void TZorvDevGridsColors::Assign(const TGridColors& colors)
{
    m_colors = colors;
    Changed();
}

void TZorvDevGridsColors::Set(QColor TGridColors::*field, const QColor& color)
{
    m_colors.*field = color;
    Changed();
}

void TZorvDevGridsColors::Changed()
{
    if (OnChangeColors)
        OnChangeColors();
}

bool TCheckboxImages::Assign(QImage& target, const QImage& image)
{
    if (image.isNull()) {
        target = QImage();
        return true;
    }
    if (image.width() != 16 || image.height() != 16) {
        ShowPlain(QStringLiteral("Nur Bitmaps 16x16 Pixel!"));
        return false;
    }
    // A deep copy, independent of any outside buffer the given QImage wraps.
    target = image.copy();
    return true;
}
