// Receipt numbers of a run printed one per page where the forms want them, read back from the PDF.
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/past_runs/receipt_print_dialog.h"
#include "data/domain/receipt_number.h"
#include "reports/run/zorv_dev_report.h"
#include "runs_list_fixture.h"
#include "support/qstring_print.h"

namespace {

// The print test joins the texts of a page to rebuild the receipt number and measures only the
// corner of the first word.
struct PdfWord {
    QString text;
    double x = 0;
    double y = 0;
};

// Per page the words pdftotext -bbox finds, with the top left corner of each in points.
std::vector<std::vector<PdfWord>> PageWords(const QString& file)
{
    QProcess tool;
    tool.start(S("pdftotext"), {S("-bbox"), file, S("-")});
    tool.waitForFinished(30000);
    // If the tool cannot be started the output is empty and so is the result, which the caller's
    // check of the page count then reports.
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    // The page alternative has no groups, so a page match leaves all three captures empty, while a
    // word match fills x, y and text.
    static const QRegularExpression pageOrWord(
        S("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<std::vector<PdfWord>> pages;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Matches come in document order, so a word belongs to the page opened last. The prefix
        // check keeps a word tag with empty text from opening a page.
        if (m.captured(3).isEmpty() && m.captured(0).startsWith(S("<page")))
            pages.emplace_back();
        else if (!pages.empty())
            pages.back().push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return pages;
}

int PdfPages(const QString& file)
{
    QProcess tool;
    tool.start(S("pdfinfo"), {file});
    tool.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression(S("Pages:\\s+(\\d+)")).match(QString::fromUtf8(tool.readAllStandardOutput()));
    // No real page count is -1, so a tool that gave no answer fails the comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Sends the report to a PDF file instead of a printer, with the target taken from the field pdf.
class ReceiptPrint : public RunsList {
protected:
    void SetUp() override
    {
        RunsList::SetUp();
        // The lambda reads pdf at the time of printing, so a test has to set the path before each
        // print.
        ZorvDevReport::SetPrinterSetup([this](QPrinter& printer, ZorvDevReport&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
    }
    void TearDown() override
    {
        // The setup holds the fixture's this pointer and is set on the class ZorvDevReport, so it
        // must be cleared before the fixture is destroyed.
        ZorvDevReport::SetPrinterSetup({});
        RunsList::TearDown();
    }
    QTemporaryDir folder;
    QString pdf;
};

TEST_F(ReceiptPrint, TickedReceiptsPrintOnePerPageWhereTheFormWantsThem)
{
    TFORM_DLG_BELEGNUMMERNDRUCK dialog;
    QStringList numbers;
    for (int i = 1; i <= 5; ++i) {
        // The number contains blanks, so the PDF yields it as several words, which are joined with
        // blanks again below.
        numbers << S("2600 0001 1RR %1").arg(i);
        dialog.AddReceipt(numbers.back(), S("Kunde %1").arg(i), QDate(2024, 3, i), S("R"));
    }
    Dataset& list = dialog.ClientDataSet_Belegnummerndruck();
    // Record numbers count from 1. Rows start ticked, so toggling 2 and 4 leaves 1, 3 and 5 to
    // print.
    for (const int row : {2, 4}) {
        list.setRecNo(row);
        dialog.ToggleRow();
    }
    const double margin = 10 / 25.4 * 72; // 10 mm in points
    const double inset = 2 * 0.75;        // the engine insets a text by 2 units within its memo
    const struct {
        const char* mode;
        double left;
        double top;
    } forms[] = {{"VO", 310, 160}, {"TN", 515, 80}, {"VO", 310, 160}};
    int printing = 0;
    for (const auto& form : forms) {
        // The counter gives VO-1, TN-2 and VO-3, so the second VO print cannot be mistaken for the
        // first. Repeating VO after TN shows that no position of the other form lingers.
        pdf = folder.filePath(S("%1-%2.pdf").arg(S(form.mode)).arg(++printing));
        dialog.PrintReceiptNumbers(S(form.mode));
        ASSERT_EQ(PdfPages(pdf), 3) << form.mode;
        const auto pages = PageWords(pdf);
        ASSERT_EQ(pages.size(), 3U) << form.mode;
        const int printed[] = {1, 3, 5};
        for (size_t page = 0; page < pages.size(); ++page) {
            QStringList words;
            for (const PdfWord& word : pages[page])
                words << word.text;
            EXPECT_EQ(words.join(u' '), numbers[printed[page] - 1]) << form.mode;
            ASSERT_FALSE(pages[page].empty());
            // A form unit is 0.75 points. For VO, x is 28.35 + 310 * 0.75 + 1.5 = 262.35; for TN
            // it is 416.1. One point of tolerance absorbs rounding.
            EXPECT_NEAR(pages[page].front().x, margin + form.left * 0.75 + inset, 1.0) << form.mode;
            EXPECT_NEAR(pages[page].front().y, margin + form.top * 0.75 + inset, 1.0) << form.mode;
        }
    }
    // The ticks stay; the current row too.
    EXPECT_EQ(column(list, "SEL"), (QStringList{S("1"), S("0"), S("1"), S("0"), S("1")}));

    // Row 3 lies in the middle, so a selection that leaves the cursor on the first or last row is
    // noticed.
    list.setRecNo(3);
    const struct {
        TFORM_DLG_BELEGNUMMERNDRUCK::Selection selection;
        QStringList ticks;
    } selections[] = {
        {TFORM_DLG_BELEGNUMMERNDRUCK::Selection::Invert, {S("0"), S("1"), S("0"), S("1"), S("0")}},
        {TFORM_DLG_BELEGNUMMERNDRUCK::Selection::All, {S("1"), S("1"), S("1"), S("1"), S("1")}},
        {TFORM_DLG_BELEGNUMMERNDRUCK::Selection::Invert, {S("0"), S("0"), S("0"), S("0"), S("0")}},
    };
    // Each step starts from the ticks of the one before: 1,0,1,0,1 inverted, then all set, then
    // inverted to none, which the empty print below relies on.
    for (const auto& s : selections) {
        dialog.SetSelection(s.selection);
        EXPECT_EQ(column(list, "SEL"), s.ticks);
        EXPECT_EQ(list.recNo(), 3);
    }
    pdf = folder.filePath(S("none.pdf"));
    dialog.PrintReceiptNumbers(S("VO"));
    EXPECT_TRUE(dialogs->wasShown(S("Kein Datensatz für Belegnummerndruck ausgewählt")));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(list.recordCount(), 5);
}

TEST_F(ReceiptPrint, TheRunsListHandsOverItsCasesByCustomer)
{
    const auto frame = openList();
    QStringList rows;
    // The rows are copied to text inside the callback, so the checks below need no dialog. Rows
    // count from 0 here, unlike setRecNo.
    PresetModal<TFORM_DLG_BELEGNUMMERNDRUCK>([&rows](TFORM_DLG_BELEGNUMMERNDRUCK& dialog) {
        Dataset& list = dialog.ClientDataSet_Belegnummerndruck();
        for (int row = 0; row < list.recordCount(); ++row) {
            QStringList values;
            for (const char* field : {"SEL", "Kunde", "Belegnummer", "VA", "Ausstellungsdatum"})
                values << list.rowDisplayText(row, list.fieldByName(S(field)));
            rows << values.join(u'|');
        }
        return 0;
    });
    frame->PrintReceipts();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(
        rows[0].startsWith(S("1|Albers, Bernd|") + BuildBelegnummer(S("260000011"), S("RR00000002"), 1) + S("|R|")))
        << qPrintable(rows[0]);
    EXPECT_TRUE(rows[1].startsWith(S("1|Müller, Anna|"))) << qPrintable(rows[1]);
    EXPECT_TRUE(rows[2].startsWith(S("1|Zander, Clara|"))) << qPrintable(rows[2]);

    // A run without cases has nothing to print.
    frame->CheckBoxListItemAnyRn()->setChecked(false);
    // With the box unchecked, cases holding an RN are not listed, so giving the run's stages one
    // empties its case list.
    db().execute(S("UPDATE tab_rezepte_ar SET RN='X' WHERE AR_Datum='2024-06-14 09:30:15'"));
    frame->RefreshList();
    frame->PrintReceipts();
    EXPECT_TRUE(dialogs->wasShown(S("Keine Daten für Belegnummerndruck vorhanden")));
}

} // namespace
