#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// A chart ("bar", "line", "pie") of one value per category for a box of the given size in
// report units, drawn at three times the report resolution so it prints sharp.
QImage RenderReportChart(const QString& kind, const QString& title, const QStringList& categories,
                         const std::vector<double>& values, const QSizeF& size);
