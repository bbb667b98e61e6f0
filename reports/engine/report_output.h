#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

class QPainter;
class QPrinter;
struct PreparedPage;
struct PreparedReport;

// Paints one prepared page. The painter's coordinates must be report units (1/96 inch):
// the caller scales from units to the device.
void PaintReportPage(QPainter& painter, const PreparedPage& page);

// The page as a picture, zoom 1 being 96 dots per inch (preview, screenshots), at most at the
// zoom BoundedPageZoom allows.
QImage RenderReportPage(const PreparedPage& page, double zoom);
// The zoom, lowered where the page's picture would take more than a preview may (64 MB).
double BoundedPageZoom(const QSizeF& pageSize, double zoom);

// PDF with embedded fonts, one PDF page per prepared page; throws ReportError.
void WriteReportPdf(const PreparedReport& report, const QString& fileName);

// Prints every page; copies the printer cannot make itself are printed one after the other.
// Throws ReportError when the printer cannot start.
void PrintPreparedReport(const PreparedReport& report, QPrinter& printer);

// RTF with one positioned frame per text, pictures for images and barcodes; throws ReportError.
void WriteReportRtf(const PreparedReport& report, const QString& fileName);
QByteArray ReportRtf(const PreparedReport& report);
