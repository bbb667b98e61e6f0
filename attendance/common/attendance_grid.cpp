/*
 * Adapts the general list grid to the attendance screens and paints the small signature state
 * pictures in code, without image resources.
 */
#include "attendance/common/attendance_grid.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

#include "components/grid/db_grid.h"
#include "data/dataset/dataset.h"

void SetUpAttendanceGrid(TZorvDevDbGrid* grid, Dataset* dataset, const QList<AttendanceGridColumn>& columns)
{
    SetUpListGrid(grid, dataset, columns);
}

void SetAttendanceCellStyle(TZorvDevDbGrid* grid, AttendanceCellStyle style)
{
    // The lambda owns the style and drops the draw state, which attendance styles do not receive.
    // An empty style is allowed; calling it unchecked would throw std::bad_function_call.
    SetListGridCellStyle(grid, [style = std::move(style)](TZorvDevDbGrid& g, const TZorvDevColumn& column,
                                                          TGridCanvas& canvas, TGridDrawState) {
        if (style)
            style(g, column, canvas);
    });
}

QPixmap SignatureStateImage(int index)
{
    QPixmap image(16, 16);
    // A new QPixmap has undefined content, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Any index other than 1 gets the cross, not just 0.
    if (index == 1) {
        p.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return image;
}
