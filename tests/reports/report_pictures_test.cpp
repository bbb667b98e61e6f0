// A report's pictures come from files, fields and the definition itself: each is read within the
// bounds of outside input, and a picture past them stops the report with a message naming it.
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/core/bounded_reader.h"
#include "reports/engine/prepared_report.h"
#include "reports/engine/report_chart.h"
#include "reports/engine/report_error.h"
#include "reports/run/zorv_dev_report.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// A title band with one picture of that source.
QString PictureReport(const QString& source)
{
    return S("<MovantaReport version=\"1\" name=\"Bilder\"><page name=\"Seite1\"><band type=\"ReportTitle\" "
             "name=\"ReportTitle1\" height=\"120\"><picture name=\"Picture_Logo\" left=\"0\" top=\"0\" width=\"100\" "
             "height=\"50\" source=\"") +
           source.toHtmlEscaped() + S("\"/></band></page></MovantaReport>");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(ReportPictures, PicturesPastTheirBoundsStopTheReport)
{
    QTemporaryDir folder;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(folder.filePath(S("logo.png"))));
    // A picture that states 20,000 × 20,000 pixels (1.6 GB decoded) in a file of a few bytes.
    const QByteArray huge = QByteArray("P5\n20000 20000\n255\n") + QByteArray(64, '\x7f');
    WriteBytes(folder.filePath(S("riesig.pgm")), huge);
    WriteBytes(folder.filePath(S("schwer.png")), QByteArray(5 * 1024 * 1024, '\x89'));
    const struct {
        const char* title;
        QString source;
        const char* reason; // nullptr: the picture is read
    } cases[] = {
        {"a picture", S("file:logo.png"), nullptr},
        {"a missing file shows nothing", S("file:fehlt.png"), nullptr},
        {"many pixels", S("file:riesig.pgm"), "Bild zu groß (20000 × 20000 Bildpunkte)"},
        {"many pixels inside the definition",
         S("'data:image/x-portable-graymap;base64,") + QString::fromLatin1(huge.toBase64()) + u'\'',
         "Bild zu groß (20000 × 20000 Bildpunkte)"},
        {"a large file", S("file:schwer.png"), "größer als 4 MB"},
        {"a device", S("file:/dev/zero"), "keine Datei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ZorvDevReport report;
        ASSERT_TRUE(report.LoadDefinition(PictureReport(c.source)));
        report.SetBaseFolder(folder.path());
        QElapsedTimer clock;
        clock.start();
        try {
            const PreparedReport prepared = report.Prepare();
            EXPECT_EQ(c.reason, nullptr) << "no refusal";
        } catch (const ReportError& e) {
            ASSERT_NE(c.reason, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.message(),
                      S("Report_Error: Das Bild „Picture_Logo“ des Berichts wird nicht gelesen: %1.").arg(S(c.reason)));
        }
        EXPECT_LT(clock.elapsed(), 10000);
    }
}

// A chart is drawn finer than its box, yet never into more pixels than a picture may have,
// whatever size the definition gives it.
TEST(ReportPictures, AChartsRasterStaysWithinThePictureBound)
{
    const QStringList categories{S("Bonn"), S("Köln")};
    const std::vector<double> values{3, 5};
    const QImage small = RenderReportChart(S("bar"), S("Kunden"), categories, values, QSizeF(200, 100));
    EXPECT_EQ(small.size(), QSize(600, 300));
    const QImage large = RenderReportChart(S("bar"), S("Kunden"), categories, values, QSizeF(4000, 3000));
    EXPECT_FALSE(large.isNull());
    EXPECT_LE(qint64(large.width()) * large.height(), ReadBounds{}.pixels);
    EXPECT_GE(large.width(), 4000);
}
