#include "attendance/common/attendance_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/dataset/dataset.h"

void SetUpAttendanceGrid(TZorvDevDbGrid* grid, Dataset* dataset, const QList<AttendanceGridColumn>& columns)
{
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->SetReadOnly(true);
    grid->SetOptions(grid->Options() | TDBGridOption::dgRowSelect | TDBGridOption::dgAlwaysShowSelection);
    grid->Columns().Clear();
    for (const AttendanceGridColumn& c : columns) {
        TZorvDevColumn* column = grid->Columns().Add(c.field, c.caption, c.width);
        if (c.field.isEmpty()) {
            column->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
            column->SetIndexFormat(QStringLiteral("%2.2d"));
        }
    }
    grid->SetDataSource(dataset);
    grid->EndLoad();
    grid->horizontalHeader()->setStretchLastSection(true);
}

void SetAttendanceCellStyle(TZorvDevDbGrid* grid, AttendanceCellStyle style)
{
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [grid, style = std::move(style)](QObject*, const QRect& rect, int dataCol,
                                                              TZorvDevColumn* column, TGridDrawState state) {
        if (column && style)
            style(*grid, *column, grid->Canvas());
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
}

QPixmap SignatureStateImage(int index)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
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
