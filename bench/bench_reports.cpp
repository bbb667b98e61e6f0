// A list report of 5,000 rows (about 100 pages, "Seite x von y" in two passes) prepared and
// written as PDF. Goal: at most 3 s and 300 MB peak memory (docs/performance.md). The floor is the
// same texts written into a PDF of as many pages by QPainter alone. No server needed. The scripted
// variant computes one text of every row in the script engine.
#include <QDate>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "data/dataset/dataset.h"
#include "reports/engine/prepared_report.h"
#include "reports/engine/report_output.h"
#include "reports/run/zorv_dev_report.h"
#include "support/bench_main.h"

namespace {

// Times a report's whole way from a dataset in memory to a finished PDF. The XML definition below
// holds one %1, and the two benchmarks differ only in the expression they put there. Both go
// through listReportToPdf, which fills the dataset once and then, in each iteration, prepares the
// report, writes it and hands the same prepared pages to the floor, so that both PDFs are drawn
// from the same texts. Page count and peak memory are read after the last iteration.
constexpr int RowCount = 5000;

QString S_(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The dataset name Kunden and the field names in brackets have to match what prepare registers and
// fill creates. Heading and data share their column edges: 240 + 220 + 120 + 110 = 690 units,
// which is also where the page footer ends (490 + 200).
const char* Definition = R"(<MovantaReport version="1" name="Kundenliste">
  <page name="Seite1" marginLeft="15" marginTop="12" marginRight="10" marginBottom="12">
    <band type="ReportTitle" name="Titel" height="40">
      <text name="Memo_Titel" left="0" top="0" width="500" height="30" size="16" bold="1">Kundenliste</text>
    </band>
    <band type="ColumnHeader" name="Kopf" height="22">
      <text name="H1" left="0" top="0" width="240" height="20" bold="1" frame="b">Name</text>
      <text name="H2" left="240" top="0" width="220" height="20" bold="1" frame="b">Ort</text>
      <text name="H3" left="460" top="0" width="120" height="20" bold="1" frame="b">Geboren</text>
      <text name="H4" left="580" top="0" width="110" height="20" bold="1" frame="b" align="right">Beitrag</text>
    </band>
    <band type="MasterData" name="Daten" dataset="Kunden" height="18">
      <text name="M1" left="0" top="0" width="240" height="18" size="9">[Line]. [Kunden.Nachname], [Kunden.Vorname]</text>
      <text name="M2" left="240" top="0" width="220" height="18" size="9">[Kunden.PLZ] [Kunden.Ort]</text>
      <text name="M3" left="460" top="0" width="120" height="18" size="9">%1</text>
      <text name="M4" left="580" top="0" width="110" height="18" size="9" align="right" format="currency">[Kunden.Beitrag]</text>
    </band>
    <band type="ReportSummary" name="Summe" height="30">
      <text name="S1" left="0" top="6" width="500" height="20" bold="1">[COUNT()] Kunden, Beiträge [FormatCurrency(SUM(Kunden.Beitrag))]</text>
    </band>
    <band type="PageFooter" name="Fuss" height="22">
      <text name="F1" left="490" top="2" width="200" height="18" size="8" align="right">Seite [Page] von [TotalPages]</text>
    </band>
  </page>
</MovantaReport>)";

// The rows are written by field index, so the order of the addField calls must fit the numbers in
// the loop: 0 is Nachname, 5 is Beitrag.
void fill(Dataset& ds)
{
    ds.addField(S_("Nachname"), FieldType::String, 40);
    ds.addField(S_("Vorname"), FieldType::String, 40);
    ds.addField(S_("PLZ"), FieldType::String, 5);
    ds.addField(S_("Ort"), FieldType::String, 40);
    ds.addField(S_("Geburtsdatum"), FieldType::Date);
    ds.addField(S_("Beitrag"), FieldType::Currency);
    ds.createDataSet();
    const QStringList last = {S_("Müller"), S_("Schmidt"), S_("Schäfer"), S_("Weiß"), S_("Öztürk"), S_("Becker")};
    const QStringList first = {S_("Anna"), S_("Jürgen"), S_("Birgit"), S_("Sören"), S_("Ute")};
    const QStringList towns = {S_("Köln"), S_("Bonn"), S_("Düsseldorf"), S_("Münster")};
    // The remainders give the same rows on every run. Surname, first name and town repeat together
    // after 60 rows (lists of 6, 5 and 4); the postcode runs from 50000 to 50899 and so fits its
    // five characters.
    for (int i = 0; i < RowCount; ++i) {
        ds.append();
        ds.field(0).setValue(last[i % last.size()]);
        ds.field(1).setValue(first[i % first.size()]);
        ds.field(2).setValue(QStringLiteral("%1").arg(50000 + i % 900));
        ds.field(3).setValue(towns[i % towns.size()]);
        ds.field(4).setValue(QDate(1940, 1, 1).addDays(i * 7));
        ds.field(5).setValue(19.9 + i % 7);
        ds.post();
    }
}

// Linux gives ru_maxrss in kilobytes, hence the division. It is the high-water mark of the whole
// process and never falls: the benchmark that runs second reports at least the peak of the first,
// and the floor's work counts too.
qint64 peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

PreparedReport prepare(benchmark::State& state, Dataset& rows, const QString& birthDate)
{
    ZorvDevReport report;
    // The expression enters the XML unescaped, so it must not contain an ampersand or an opening
    // angle bracket. The single quotes of the scripted variant are allowed in element text.
    if (!report.LoadDefinition(QString::fromUtf8(Definition).arg(birthDate)))
        state.SkipWithError("definition");
    report.AddDataSet(S_("Kunden"), &rows);
    return report.Prepare();
}

// The bare output: the finished texts of the pages drawn at their places in the default font,
// page by page into a PDF, without bands, expressions, formats, frames or the second pass.
void writeTexts(const PreparedReport& prepared, const QString& fileName)
{
    constexpr double UnitsPerInch = 96;
    QPdfWriter writer(fileName);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // All pages take the size of the first, so there must be at least one. A width of 960 units
    // becomes 10 inches; ExactMatch keeps Qt from replacing the size with a similar standard
    // format.
    writer.setPageSize(
        QPageSize(prepared.pages.front().size / UnitsPerInch, QPageSize::Inch, {}, QPageSize::ExactMatch));
    QPainter painter(&writer);
    // Lets the rects be used in report units: at 1200 dots per inch the factor is 12.5.
    painter.scale(writer.resolution() / UnitsPerInch, writer.resolution() / UnitsPerInch);
    for (size_t i = 0; i < prepared.pages.size(); ++i) {
        // The writer starts with a page already open; a call before the first one would leave a
        // blank sheet in front.
        if (i > 0)
            writer.newPage();
        for (const ReportPrimitive& p : prepared.pages[i].primitives) {
            if (p.kind == PrimitiveKind::Text)
                painter.drawText(p.rect, static_cast<int>(p.alignment), p.text);
        }
    }
}

void listReportToPdf(benchmark::State& state, const QString& birthDate)
{
    Dataset rows;
    fill(rows);
    QTemporaryDir dir;
    Floor floor(state);
    int pages = 0;
    for (auto _ : state) {
        const PreparedReport prepared = prepare(state, rows, birthDate);
        pages = prepared.pageCount();
        WriteReportPdf(prepared, dir.filePath(S_("liste.pdf")));
        floor.measure([&] { writeTexts(prepared, dir.filePath(S_("texte.pdf"))); });
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = static_cast<double>(peakMegabytes());
}

void BM_ListReportToPdf(benchmark::State& state)
{
    listReportToPdf(state, S_("[Kunden.Geburtsdatum]"));
}
BENCHMARK(BM_ListReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScriptedListReportToPdf(benchmark::State& state)
{
    listReportToPdf(state, S_("[FormatDate(Kunden.Geburtsdatum, 'dd.MM.yy')]"));
}
BENCHMARK(BM_ScriptedListReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(
        argc, argv, [] {}, [] {});
}
