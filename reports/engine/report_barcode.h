#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// The dark modules of a barcode ("qr", "datamatrix", "code128", "ean13", "code39") fitted
// into a box of the given size: 2D codes keep square modules and are centred, bar codes
// fill the box. Empty with the reason when the data does not fit the symbology.
std::vector<QRectF> BarcodeBars(const QString& symbology, const QString& data, const QSizeF& box,
                                QString* error = nullptr);
