/*
 * Builds a Qt chart off screen and renders it into an image. The kind picks the series, with bars
 * for whatever is neither "pie" nor "line", and the bar and line branches share the axis setup. A
 * local scene then takes the chart, lays it out in report units and paints it enlarged into the
 * raster.
 */
#include "reports/engine/report_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "data/core/bounded_reader.h"

namespace {

// A value axis from 0 to a little above the largest value, with the series bound to both axes.
void attachAxes(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, double top)
{
    // The series must already be in the chart, and the axes must be added to it before the series
    // can attach to them. The chart takes ownership of both axes.
    auto* y = new QValueAxis;
    y->setRange(0, top * 1.1);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

QImage RenderReportChart(const QString& kind, const QString& title, const QStringList& categories,
                         const std::vector<double>& values, const QSizeF& size)
{
    auto* chart = new QChart;
    // The scene is rendered once, right away, so an animation would be caught at its start.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setTitle(title);
    chart->legend()->setVisible(kind == QLatin1String("pie"));
    chart->legend()->setAlignment(Qt::AlignRight);
    // At least 1, so that empty or all-zero values still give the axis a height.
    const double top = values.empty() ? 1 : std::max(1.0, *std::max_element(values.begin(), values.end()));
    if (kind == QLatin1String("pie")) {
        auto* series = new QPieSeries;
        // value() gives an empty label when there are fewer categories than values.
        for (size_t i = 0; i < values.size(); ++i)
            series->append(categories.value(static_cast<int>(i)), values[i]);
        chart->addSeries(series);
    } else if (kind == QLatin1String("line")) {
        auto* series = new QLineSeries;
        for (size_t i = 0; i < values.size(); ++i)
            series->append(static_cast<double>(i), values[i]);
        chart->addSeries(series);
        auto* x = new QValueAxis;
        // Points sit at 0 to n - 1: five values give the range 0 to 4. A single value would give 0
        // to 0, hence the minimum of 1.
        x->setRange(0, std::max<double>(1, static_cast<double>(values.size()) - 1));
        x->setLabelFormat(QStringLiteral("%d"));
        attachAxes(chart, series, x, top);
    } else {
        auto* set = new QBarSet(title);
        for (double v : values)
            *set << v;
        auto* series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        auto* x = new QBarCategoryAxis;
        x->append(categories);
        attachAxes(chart, series, x, top);
    }
    QGraphicsScene scene;
    scene.addItem(chart); // the scene owns the chart
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    // Three times as fine as drawn, yet never more pixels than a picture may have, whatever size
    // the definition gives the chart.
    const double area = std::max(1.0, size.width() * size.height());
    // If 480000 pixels were allowed, a 400 x 300 box would get sqrt(480000 / 120000) = 2 instead
    // of 3, an image of 800 x 600.
    const double oversampling = std::min(3.0, std::sqrt(static_cast<double>(ReadBounds{}.pixels) / area));
    const QSize raster(static_cast<int>(size.width() * oversampling), static_cast<int>(size.height() * oversampling));
    // A tiny box can truncate to 0 pixels, and a painter cannot paint on a null image.
    QImage image(raster.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}
