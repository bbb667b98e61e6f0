// One fixture report (title with picture and QR code, master, detail, group, child band,
// "Seite x von y") rendered to PDF and read back with the standard tools of the format.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "report_test_support.h"
#include "reports/engine/report_output.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

// Runs a command line tool and returns its standard output. A tool that does not start, takes over
// 60 seconds or exits non-zero yields its name and error output in angle brackets instead, so the
// caller's text comparison fails with the reason in its message.
QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return S("<") + program + S(" failed: ") + QString::fromUtf8(process.readAllStandardError()) + u'>';
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString fixture(const QString& name)
{
    return SourceDir() + S("/tests/reports/") + name;
}

// A file that cannot be opened reads as empty text, so a missing golden file shows up as a
// mismatch with the PDF's text.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The fixture's data: customers in three towns, most with one or two prescriptions.
void addCustomers(ZorvDevReport& report)
{
    auto kunden = std::make_unique<TableReportSource>(
        S("Kunden"),
        QStringList{S("Kunden_ID"), S("Nachname"), S("Vorname"), S("PLZ"), S("Ort"), S("Aktiv"), S("Verordnungen")});
    auto rezepte = std::make_unique<TableReportSource>(
        S("Rezepte"), QStringList{S("Kunden_ID"), S("Rezept_ID"), S("GueltigBis"), S("Wert")});
    const QStringList towns = {S("Bonn"), S("Köln"), S("Münster")};
    const QStringList plz = {S("53111"), S("50667"), S("48143")};
    const QStringList last = {S("Becker"), S("Müller"), S("Özdemir"), S("Schäfer"), S("Weiß"), S("Krüger")};
    const QStringList first = {S("Anna"), S("Jürgen"), S("Sören"), S("Ute"), S("Gisela")};
    int id = 0;
    int rezept = 0;
    for (int t = 0; t < towns.size(); ++t) {
        for (int i = 0; i < 11; ++i) {
            const QString kid = QStringLiteral("KD%1").arg(++id, 8, 10, QLatin1Char('0'));
            // Every fourth customer has no prescription, other even ids have one and odd ids two:
            // over ids 1 to 33 that makes 8 + 34 = 42 rows.
            const int count = id % 4 == 0 ? 0 : 1 + id % 2;
            kunden->addRow(
                {kid, last[id % last.size()], first[id % first.size()], plz[t], towns[t], id % 5 ? 1 : 0, count});
            // The number is raised before the date and the value use it, since a braced list is
            // evaluated from left to right: the first row is RR00000001, 28 February 2025, 124.45.
            // Day 28 exists in every month.
            for (int r = 0; r < count; ++r)
                rezepte->addRow({kid, QStringLiteral("RR%1").arg(++rezept, 8, 10, QLatin1Char('0')),
                                 QDate(2025, 1 + rezept % 12, 28), 123.45 + rezept});
        }
    }
    auto orte = std::make_unique<TableReportSource>(S("Orte"), QStringList{S("Ort"), S("Kunden")});
    // The 11 repeats the inner loop's count above; change both together, along with the total of
    // 33 expected in the RTF.
    for (const QString& town : towns)
        orte->addRow({town, 11});
    report.AddDataSource(std::move(kunden));
    report.AddDataSource(std::move(rezepte));
    report.AddDataSource(std::move(orte));
}

} // namespace

TEST(ReportGolden, FixtureReportToPdf)
{
    QTemporaryDir dir;
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(QColor(0x1f, 0x5f, 0x9f));
    {
        // The painter must end before the image is saved, hence the scope of its own.
        QPainter p(&logo);
        p.fillRect(20, 20, 160, 60, Qt::white);
    }
    ASSERT_TRUE(logo.save(dir.filePath(S("logo.png"))));

    StubReportFrame frame(S("TFRAME_Kundenuebersicht"), 1);
    ZorvDevReport report(&frame);
    report.Frame = &frame;
    QString error;
    ASSERT_TRUE(report.LoadDefinition(readText(fixture(S("fixtures/kundenliste.mvr"))), &error)) << error.toStdString();
    frame.RegisterScriptFunctions(report);
    report.SetVariable(S("Stichtag"), QDate(2025, 3, 1));
    report.SetBaseFolder(dir.path());
    addCustomers(report);

    const PreparedReport prepared = report.Prepare();
    const QString pdf = dir.filePath(S("kundenliste.pdf"));
    WriteReportPdf(prepared, pdf);

    const QString info = run(S("pdfinfo"), {pdf});
    // The line break in the pattern keeps a count of 2 from matching 21 pages.
    EXPECT_TRUE(info.contains(QRegularExpression(S("Pages:\\s+%1\\n").arg(prepared.pageCount()))))
        << info.toStdString();
    EXPECT_GE(prepared.pageCount(), 2);
    EXPECT_TRUE(info.contains(S("Kundenliste mit Verordnungen")));
    // A4 is 595.28 x 841.89 points; the pattern takes both the exact and the rounded height.
    EXPECT_TRUE(info.contains(QRegularExpression(S("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();
    // Every font is embedded (column "emb" of pdffonts).
    const QStringList fontLines = run(S("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // Without this, an empty list would pass the loop below unchecked.
    EXPECT_FALSE(fontLines.isEmpty());
    for (const QString& line : fontLines) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        // Counted from the end, because a font type such as "CID TrueType" contains spaces: emb,
        // sub, uni and the two numbers of the object ID come last.
        EXPECT_EQ(columns.value(columns.size() - 5), S("yes")) << line.toStdString();
    }

    // The text of every page against the golden file (MOVANTA_UPDATE_GOLDEN=1 writes it anew).
    const QString text = run(S("pdftotext"), {S("-layout"), pdf, S("-")});
    const QString golden = fixture(S("golden/kundenliste.txt"));
    if (qEnvironmentVariableIntValue("MOVANTA_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(golden).absolutePath());
        // Leaving the block closes the file, so the comparison below reads the complete new text.
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    EXPECT_EQ(text, readText(golden));
    // Independent of the golden file, so the page numbers are checked even in a run that has just
    // rewritten it.
    for (int page = 1; page <= prepared.pageCount(); ++page)
        EXPECT_TRUE(text.contains(S("Seite %1 von %2").arg(page).arg(prepared.pageCount())));

    // The QR code of the title reads back.
    const QString png = dir.filePath(S("seite"));
    // With -singlefile the picture's name gets no page number, only ".png". If this step fails,
    // zbarimg finds no picture and the next check reports it.
    run(S("pdftoppm"), {S("-r"), S("150"), S("-png"), S("-f"), S("1"), S("-l"), S("1"), S("-singlefile"), pdf, png});
    EXPECT_EQ(run(S("zbarimg"), {S("--quiet"), S("--raw"), png + S(".png")}).trimmed(), S("Kundenliste Standort 1"));

    // The picture is on the first page, and RTF carries texts and pictures.
    const auto& first = prepared.pages.front().primitives;
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const ReportPrimitive& p) {
        return p.objectName == S("Picture_Logo") && p.image.size() == QSize(200, 100);
    }));
    // The chart of the summary is drawn into a picture of its box.
    const auto& last = prepared.pages.back().primitives;
    const auto chart = std::find_if(last.begin(), last.end(),
                                    [](const ReportPrimitive& p) { return p.objectName == S("Chart_Orte"); });
    // Stops the test here, as the lines below dereference the iterator.
    ASSERT_NE(chart, last.end());
    EXPECT_EQ(chart->image.size(), QSize(1380, 570));
    int ink = 0;
    // Every fifth pixel each way gives 276 x 114 = 31,464 samples, of which more than 500, about
    // 1.6 %, must not be white.
    for (int y = 0; y < chart->image.height(); y += 5)
        for (int x = 0; x < chart->image.width(); x += 5)
            ink += chart->image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(ink, 500) << "bars, axes and title are drawn";
    const QByteArray rtf = ReportRtf(prepared);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\pngblip"));
    EXPECT_TRUE(rtf.contains("Kunden gesamt: 33"));
    // RTF writes ü as its decimal code 252, followed by "?" for readers without Unicode.
    EXPECT_TRUE(rtf.contains("M\\u252?nster"));
}
