/*
 * Reads back what a frame drew or printed, by counting pixels in a screenshot or by exporting a
 * report to a temporary PDF and extracting its text.
 */
#include "frame_output.h"

#include <QTemporaryDir>

#include <cstdlib>

#include "components/grid/db_grid.h"
#include "prescriptions/prescriptions_test_support.h"
#include "reports/run/frame_reports.h"
#include "reports/run/zorv_dev_report.h"

int CellPixelsNear(const TZorvDevDbGrid& grid, const QImage& shot, int row, const char* field, const QColor& colour,
                   int tolerance)
{
    const TZorvDevColumn* column = grid.Columns().FindByField(QLatin1String(field));
    if (!column)
        return -1;
    // visualRect counts from the viewport, while the screenshot is addressed in the grid's own
    // coordinates, so the cell is shifted by the viewport's offset.
    const QRect cell = grid.visualRect(grid.model()->index(row, column->Index()))
                           .translated(grid.viewport()->mapTo(&grid, QPoint(0, 0)));
    int near = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                tolerance)
                ++near;
        }
    }
    return near;
}

QString BuiltInReportText(const FrameReports& reports, const QString& name)
{
    for (ZorvDevReport* report : reports.Reports()) {
        // The list may hold null entries, which are skipped.
        if (!report || report->ReportName != name)
            continue;
        // The folder is deleted on leaving the block, so the text is read before the return.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        report->ExportPdf(pdf);
        return PdfText(pdf).simplified();
    }
    return {};
}
