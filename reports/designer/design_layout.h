#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

struct ReportPage;

// Where the designer draws a page: the paper and the bands one below the other, each with its
// caption strip above it, in report units (96 per inch).

// Height of a band's caption strip.
constexpr double BandCaptionHeight = 18;
// Room between one band and the next caption.
constexpr double BandGap = 4;

struct DesignBandSlot {
    QString band;
    QRectF caption;
    QRectF area; // the band's own area: objects are placed relative to its top-left corner
};

struct DesignPageLayout {
    QRectF paper;
    QRectF content; // the paper inside the margins
    std::vector<DesignBandSlot> bands;

    // The band at a point of the page (caption or area); nullptr between bands and outside.
    const DesignBandSlot* slotAt(QPointF point) const;
    const DesignBandSlot* slot(const QString& band) const;
};

// The paper grows downwards when the bands need more room than one sheet.
DesignPageLayout LayoutDesignPage(const ReportPage& page);
