/*
 * Stacks a page's bands below one another on the design canvas, each with a caption strip above
 * its area, and finds a band's slot by point or by name.
 */
#include "reports/designer/design_layout.h"

#include <algorithm>

#include "reports/engine/report_definition.h"

const DesignBandSlot* DesignPageLayout::slotAt(QPointF point) const
{
    if (point.x() < paper.left() || point.x() > paper.right())
        return nullptr;
    // A slot includes its caption's top but not its area's bottom; a point in the gap between
    // bands finds nothing. The pointer returned leads into bands and holds only while that vector
    // is unchanged.
    for (const DesignBandSlot& s : bands)
        if (point.y() >= s.caption.top() && point.y() < s.area.bottom())
            return &s;
    return nullptr;
}

const DesignBandSlot* DesignPageLayout::slot(const QString& band) const
{
    for (const DesignBandSlot& s : bands)
        if (s.band == band)
            return &s;
    return nullptr;
}

DesignPageLayout LayoutDesignPage(const ReportPage& page)
{
    DesignPageLayout layout;
    const QSizeF paper = page.pageSizeMm() * UnitsPerMm;
    const QMarginsF margins = page.margins * UnitsPerMm;
    // Margins wider than the paper still leave a width of 1.
    const double width = std::max(paper.width() - margins.left() - margins.right(), 1.0);
    double y = margins.top();
    for (const ReportBand& band : page.bands) {
        DesignBandSlot slot;
        slot.band = band.name;
        slot.caption = QRectF(margins.left(), y, width, BandCaptionHeight);
        y += BandCaptionHeight;
        slot.area = QRectF(margins.left(), y, width, std::max(band.height, 0.0));
        y += slot.area.height() + BandGap;
        layout.bands.push_back(slot);
    }
    // The paper grows when the bands need more room: at height 1000, with y at 1100 and a bottom
    // margin of 50, it becomes 1150.
    layout.paper = QRectF(0, 0, paper.width(), std::max(paper.height(), y + margins.bottom()));
    layout.content =
        QRectF(margins.left(), margins.top(), width, layout.paper.height() - margins.top() - margins.bottom());
    return layout;
}
