#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

#include "reports/engine/report_definition.h"

// A prepared report: pages of positioned primitives, in units of 1/96 inch from the page's
// top-left corner. Painting, printing and every export read only this.

enum class PrimitiveKind { Text, Image, Line, Rect, CheckBox, Bars };

struct ReportPrimitive {
    PrimitiveKind kind = PrimitiveKind::Text;
    QString objectName;
    QRectF rect;

    // Text
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    QColor color = Qt::black;
    QColor fill; // invalid: none
    ReportFrame frame;

    // Line (from rect.topLeft() to rect.bottomRight()), Rect, CheckBox
    double lineWidth = 1;
    bool checked = false;

    // Image: a picture fitted into rect (kept aspect when keepAspect)
    QImage image;
    bool keepAspect = true;

    // Bars: filled rectangles of a barcode, relative to rect.topLeft()
    std::vector<QRectF> bars;
};

struct PreparedPage {
    QSizeF size; // units
    std::vector<ReportPrimitive> primitives;
};

struct PreparedReport {
    QString name;
    std::vector<PreparedPage> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The texts of a page, top to bottom and left to right (find in the preview, tests).
    QStringList pageTexts(int page) const;
};

// The primitive of an object placed in the rectangle: its kind and look, its text as written.
// A preparation fills in the values, pictures and bars; the designer draws it as it stands.
ReportPrimitive ObjectPrimitive(const ReportObject& object, const QRectF& rect);
