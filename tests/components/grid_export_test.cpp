/*
 * Writes a grid's records to CSV and HTML files and compares them with stored golden files or with
 * text built in the test. The fixture fills three records with quotes, umlauts, empty and unset
 * fields, and sets up a grid with a running number, a hidden column and a check box. An export
 * either gets a file name or asks for one in a dialog, whose answers the tests preset; the
 * top-left menu leads to the same export. Besides the contents, the tests check the dataset's
 * position and state afterwards, the files' permissions and what remains after a failure.
 */
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "components/grid/db_grid.h"
#include "components/grid/grid_html.h"
#include "data/core/db_error.h"
#include "data/core/windows1252.h"
#include "data/dataset/dataset.h"
#include "support/file_modes.h"
#include "support/full_disk.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

// A file that cannot be opened yields a marker instead of an empty array, so a missing file is not
// mistaken for an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray golden(const char* name)
{
    return readFile(SourceDir() + S("/tests/components/golden/grid/") + S(name));
}

using Fmt = TZorvDevDbGridExportFormat;

class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ds.addField(S("Name"), FieldType::String, 40);
        ds.addField(S("Ort"), FieldType::String, 40);
        ds.addField(S("Betrag"), FieldType::Currency);
        ds.addField(S("Datum"), FieldType::Date);
        ds.addField(S("Bemerkung"), FieldType::Memo);
        ds.addField(S("Aktiv"), FieldType::String, 1);
        ds.createDataSet();
        // A null pointer or an invalid date leaves the field unset, while an empty string is
        // assigned; the second record has both, an unset Ort and an empty Bemerkung.
        const struct {
            const char* name;
            const char* ort;
            QVariant betrag;
            QDate datum;
            const char* bemerkung;
            const char* aktiv;
        } rows[] = {
            {"Müller \"Mü\"", "Köln; Innenstadt", 1234.5, QDate(2024, 2, 29), "Zeile 1\r\nZeile 2", "1"},
            {"Öztürk & Söhne <GmbH>", nullptr, QVariant(), QDate(), "", "0"},
            {"Weiß", "Straße 5", 0.0, QDate(1999, 12, 31), "€ 5 – günstig, Łódź", nullptr},
        };
        for (const auto& r : rows) {
            ds.append();
            ds.fieldByName(S("Name")).setValue(S(r.name));
            if (r.ort)
                ds.fieldByName(S("Ort")).setValue(S(r.ort));
            ds.fieldByName(S("Betrag")).setValue(r.betrag);
            if (r.datum.isValid())
                ds.fieldByName(S("Datum")).setValue(r.datum);
            ds.fieldByName(S("Bemerkung")).setValue(S(r.bemerkung));
            if (r.aktiv)
                ds.fieldByName(S("Aktiv")).setValue(S(r.aktiv));
            ds.post();
        }
        // Record 2 is neither the first nor the last, so a position that was not restored after an
        // export would show.
        ds.setRecNo(2);

        grid = std::make_unique<TZorvDevDbGrid>();
        grid->SetDataSource(&ds);
        TZorvDevDbGridColumns& columns = grid->Columns();
        TZorvDevColumn* nr = columns.Add(QString(), S("Nr."), 30);
        nr->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
        nr->SetIndexFormat(S("%2.2d")); // shown, not exported
        columns.Add(S("Name"));
        columns.Add(S("Ort"))->SetVisible(false); // exported all the same
        columns.Add(S("Betrag"));
        columns.Add(S("Datum"));
        columns.Add(S("Bemerkung"), S("Bemerkung \"intern\""));
        TZorvDevColumn* x = columns.Add(S("Aktiv"), S("X"), 20);
        x->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        x->SetValueChecked(S("1"));
        x->SetValueUnchecked(S("0"));
        grid->ExportOptions().ExportFileFormats = Fmt::efCSV | Fmt::efHTML;
    }

    QString path(const char* name) const { return dir.filePath(S(name)); }

    PresetDialogs dialogs;
    QTemporaryDir dir;
    Dataset ds;
    // Declared after the dataset, so it is destroyed first and does not outlive its data source.
    std::unique_ptr<TZorvDevDbGrid> grid;
};

TEST_F(GridExportTest, CsvAndHtmlFilesMatchTheGoldenFiles)
{
    // Format 1 stands for CSV and 2 for HTML, which matters when a dialog is shown.
    grid->ExportToFile(1, path("liste.csv"));
    EXPECT_EQ(readFile(path("liste.csv")), golden("export.csv"));
    grid->ExportToFile(1, path("liste.html")); // the extension decides, not the preselection
    EXPECT_EQ(readFile(path("liste.html")), golden("export.html"));
    EXPECT_EQ(ds.recNo(), 2); // the same record as before
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_FALSE(ds.controlsDisabled());

    // Without an open dataset only the captions.
    ds.close();
    grid->ExportToFile(1, path("leer.csv"));
    // Even the hidden Ort column has its caption, and the quotes inside a caption are doubled:
    // "intern" becomes ""intern"".
    EXPECT_EQ(readFile(path("leer.csv")),
              QByteArray("\"Nr.\";\"Name\";\"Ort\";\"Betrag\";\"Datum\";\"Bemerkung \"\"intern\"\"\";\"X\"\r\n"));
}

// A cell a spreadsheet would take for a formula (also behind blanks or line feeds) or a command
// is written as text behind a single quote; a negative amount of a number column stays a number.
TEST_F(GridExportTest, CsvCellsASpreadsheetWouldTakeForAFormulaStayText)
{
    const struct {
        const char* name;
        QVariant betrag;
        // The expected line as the file holds it. The text -12,50 in Name gets the single quote,
        // while the amount -12.5 in Betrag is written as -12,50 € without one.
        const char* csv;
    } cases[] = {
        {"=HYPERLINK(\"http://x.example\";\"Klick\")", -12.5,
         "\"'=HYPERLINK(\"\"http://x.example\"\";\"\"Klick\"\")\";\"-12,50 €\""},
        {"+49 30 123", -1234.5, "\"'+49 30 123\";\"-1.234,50 €\""},
        {"-12,50", 7.0, "\"'-12,50\";\"7,00 €\""},
        {"@SUMME(A1)", QVariant(), "\"'@SUMME(A1)\";\"\""},
        {"\tTab", 0.0, "\"'\tTab\";\"0,00 €\""},
        {"\rWagen", 0.0, "\"'\rWagen\";\"0,00 €\""},
        {"Müller-Lüdenscheidt", 1.0, "\"Müller-Lüdenscheidt\";\"1,00 €\""},
        // Blanks, no-break spaces and line feeds before the sign: a spreadsheet skips them.
        {"  =1+2", 0.0, "\"'  =1+2\";\"0,00 €\""},
        {"\u00a0+49 30 123", 0.0, "\"'\u00a0+49 30 123\";\"0,00 €\""},
        {"\n-5", 0.0, "\"'\n-5\";\"0,00 €\""},
        {" \u00a0\n@SUMME(A1)", 0.0, "\"' \u00a0\n@SUMME(A1)\";\"0,00 €\""},
        {"|cmd", 0.0, "\"'|cmd\";\"0,00 €\""},
        {" Anna", 0.0, "\" Anna\";\"0,00 €\""},
    };
    Dataset list;
    list.addField(S("Name"), FieldType::String, 60);
    list.addField(S("Betrag"), FieldType::Currency);
    list.createDataSet();
    QString expected = S("\"Name\";\"Betrag\"\r\n");
    for (const auto& c : cases) {
        list.append();
        list.fieldByName(S("Name")).setValue(S(c.name));
        list.fieldByName(S("Betrag")).setValue(c.betrag);
        list.post();
        expected += S(c.csv) + S("\r\n");
    }
    TZorvDevDbGrid listGrid;
    listGrid.SetDataSource(&list);
    listGrid.Columns().Add(S("Name"));
    listGrid.Columns().Add(S("Betrag"));
    listGrid.ExportOptions().ExportFileFormats = Fmt::efCSV;
    listGrid.SetTopLeftMenuEnabled(true);
    listGrid.SetTopLeftMenuLabelExporting(S("Exportieren"));

    dialogs.answerFile(path("formeln.csv"));
    // The first menu entry is the export submenu, and its first entry is CSV. The menu is a
    // temporary that lives to the end of the full expression, long enough for the action to run.
    listGrid.CreateTopLeftMenu()->actions()[0]->menu()->actions()[0]->trigger();
    // The file is in Windows-1252, where € is the single byte 0x80, so it is decoded before it is
    // compared with the expected Unicode text.
    EXPECT_EQ(DecodeWindows1252(readFile(path("formeln.csv"))), expected);
}

// Lists hold insured persons' data: whatever the umask, a written file is its user's only, also
// where it replaces a file others could read.
TEST_F(GridExportTest, ExportedFilesAreTheUsersOnly)
{
    // With this umask a file created in the plain way gets 0666 & ~022 = 0644, readable by others.
    // The 0600 expected below therefore has to come from the export.
    const Umask usual(022);
    QFile readable(path("alt.csv"));
    ASSERT_TRUE(readable.open(QIODevice::WriteOnly));
    readable.write("alt");
    readable.close();
    // Set explicitly, so the old file is surely readable by others before it is replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(path("alt.csv")).constData(), 0644), 0);
    grid->SetTopLeftMenuEnabled(true);
    grid->SetTopLeftMenuLabelExporting(S("Exportieren"));
    const struct {
        const char* file;
        int entry;
    } cases[] = {{"neu.csv", 0}, {"alt.csv", 0}, {"neu.html", 1}};
    for (const auto& c : cases) {
        dialogs.answerFile(path(c.file));
        grid->CreateTopLeftMenu()->actions()[0]->menu()->actions()[c.entry]->trigger();
        EXPECT_EQ(FileMode(path(c.file)), 0600) << c.file;
    }
    EXPECT_EQ(readFile(path("alt.csv")), golden("export.csv"));
    // Hidden files are listed too, because a temporary file could have a name with a leading dot.
    // Three cases leave three files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary file left
}

// A full disk, for a list of a few rows as for a long one written part-way: the message names the
// file and says why in German, and nothing of the file is left.
TEST_F(GridExportTest, AFullDiskIsNamedWithTheFile)
{
    Dataset longList;
    longList.addField(S("Name"), FieldType::String, 40);
    longList.createDataSet();
    // 3000 names of 21 to 24 characters, plus quotes and line ends, make about 83,000 bytes of
    // CSV.
    for (int i = 0; i < 3000; ++i) {
        longList.append();
        longList.fieldByName(S("Name")).setValue(S("Teilnehmerin Nummer %1").arg(i));
        longList.post();
    }
    TZorvDevDbGrid longGrid;
    longGrid.SetDataSource(&longList);
    longGrid.Columns().Add(S("Name"));
    longGrid.ExportOptions().ExportFileFormats = Fmt::efCSV | Fmt::efHTML;
    const struct {
        const char* what;
        TZorvDevDbGrid* grid;
        const char* file;
        int entry;
    } cases[] = {
        {"a few rows as CSV", grid.get(), "kurz.csv", 0},
        {"a long list as CSV", &longGrid, "lang.csv", 0},
        {"a long list as HTML", &longGrid, "lang.html", 1},
    };
    const FullDisk disk;
    for (const auto& c : cases) {
        c.grid->SetTopLeftMenuEnabled(true);
        c.grid->SetTopLeftMenuLabelExporting(S("Exportieren"));
        // Drops what earlier cases showed, so a message found below belongs to this case.
        dialogs.clear();
        const QString file = disk.filePath(S(c.file));
        dialogs.answerFile(file);
        disk.run([&] { c.grid->CreateTopLeftMenu()->actions()[0]->menu()->actions()[c.entry]->trigger(); });
        const QString expected = S("Fehler beim Schreiben der Datei '%1': %2").arg(file, disk.reason());
        const std::vector<QString> shown = dialogs.texts();
        EXPECT_TRUE(dialogs.wasShown(expected))
            << c.what << ": " << QStringList(shown.begin(), shown.end()).join(u'|').toStdString();
        EXPECT_FALSE(QFile::exists(file)) << c.what;
    }
}

TEST_F(GridExportTest, HtmlEscapingWorksOnTheAnsiBytes)
{
    // Escapes use the number of the Windows-1252 byte, not the Unicode code point: € is byte 0x80
    // and gives 128, where its code point would give 8364. Characters the code page lacks turn
    // into question marks, one each. Empty text and text of nothing but white space become a
    // no-break space.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", "&nbsp;"},
        {"\r\n\t", "&nbsp;"},
        {"a\"b&c<d>e", "a&#34;b&#38;c&#60;d&#62;e"},
        {"Grüße €", "Gr&#252;&#223;e &#128;"},
        {"\x7f", "&#127;"},
        {"日本", "??"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeHtmlText(S(c.text)), S(c.escaped)) << c.text;
    EXPECT_EQ(EncodeWindows1252(S("„Ä“ ‰ ž")), QByteArray("\x84\xC4\x93 \x89 \x9E"));
    // Byte 0x81 has no character in Windows-1252 and is decoded to the code point of the same
    // number instead of being lost.
    EXPECT_EQ(DecodeWindows1252(QByteArray("\x80\x81\xFC")), S("€\u0081ü"));
}

TEST_F(GridExportTest, WalkingTheRecordsRaisesTheExportingFlagAndRestoresThePosition)
{
    int scrolls = 0;
    bool flagSeen = true;
    // flagSeen is combined with the flag on each scroll, so one scroll with the flag down is
    // enough to turn it false for good.
    ds.AfterScroll = [&](Dataset&) {
        ++scrolls;
        flagSeen = flagSeen && grid->Exporting();
    };
    const QString text = grid->BuildCsvText();
    EXPECT_TRUE(text.startsWith(S("\"Nr.\";")));
    // At least one scroll for each of the three records; going back to the old position may add
    // more.
    EXPECT_GE(scrolls, 3);
    EXPECT_TRUE(flagSeen);
    EXPECT_FALSE(grid->Exporting());
    EXPECT_EQ(ds.recNo(), 2);

    // A failure on the way: controls back, flag down, the error passed on, the old file kept.
    QFile old(path("alt.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    ds.AfterScroll = [&](Dataset& d) {
        // Breaks the export at the last record, when part of the data has been read. The check of
        // the flag leaves scrolls outside an export alone.
        if (grid->Exporting() && d.recNo() == 3)
            throw DataError(S("Detail nicht lesbar"));
    };
    EXPECT_THROW(grid->ExportToFile(1, path("alt.csv")), DataError);
    EXPECT_FALSE(grid->Exporting());
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(readFile(path("alt.csv")), QByteArray("alt"));
}

TEST_F(GridExportTest, FileNamesFromTheDialogAndUnusableExtensions)
{
    // No name: the dialog asks with the format's filter preselected; a name typed without
    // extension gets the extension of the filter the user ended on.
    const QString csvFilter = S("CSV-Datei (*.csv)"), htmlFilter = S("HTML-Tabelle (*.html)");
    dialogs.answerFile(path("ohne"));
    grid->ExportToFile(2);
    EXPECT_EQ(dialogs.shown().back().filter, htmlFilter);
    EXPECT_TRUE(QFile::exists(path("ohne.html")));
    dialogs.answerFile(path("ohne2"));
    grid->ExportToFile(1);
    EXPECT_EQ(dialogs.shown().back().filter, csvFilter);
    EXPECT_TRUE(QFile::exists(path("ohne2.csv")));
    // The dialog starts on the CSV filter and the user switches to HTML, so the extension follows
    // the filter chosen last and not the format passed in.
    dialogs.answerFile(path("umgestellt"), htmlFilter);
    grid->ExportToFile(1);
    EXPECT_TRUE(QFile::exists(path("umgestellt.html")));
    EXPECT_FALSE(QFile::exists(path("umgestellt.csv")));
    dialogs.answerFile(path("umgestellt2"), csvFilter);
    grid->ExportToFile(2);
    EXPECT_EQ(readFile(path("umgestellt2.csv")), golden("export.csv"));

    // Cancelled: nothing happens.
    grid->ExportToFile(1);
    // No answer was preset for the call above, so its dialog counts as cancelled.
    EXPECT_TRUE(dialogs.allAnswersUsed());

    // With a dialog title the dialog is shown even for a given name.
    grid->ExportOptions().ExportDialogTitle = S("Exportieren");
    dialogs.answerFile(path("gewaehlt.csv"));
    grid->ExportToFile(1, path("vorgabe.csv"));
    EXPECT_TRUE(QFile::exists(path("gewaehlt.csv")));
    EXPECT_FALSE(QFile::exists(path("vorgabe.csv")));
    // Cleared again, as otherwise the calls below would open a dialog instead of using their
    // names.
    grid->ExportOptions().ExportDialogTitle.clear();

    // Only CSV allowed: ".html" fails before any file is touched; ".htm" is no HTML name.
    QFile existing(path("bestand.html"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("bestand");
    existing.close();
    grid->ExportOptions().ExportFileFormats = Fmt::efCSV;
    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"bestand.html", "Unbekanntes Export-Format '.html'"},
                   {"liste.HTM", "Unbekanntes Export-Format '.htm'"},
                   {"liste", "Unbekanntes Export-Format ''"}};
    for (const auto& r : refused) {
        // Caught by hand, because the text of the error matters as well. The extension is reported
        // in lower case, .HTM as .htm, and a name without one gives an empty pair of quotes.
        try {
            grid->ExportToFile(1, path(r.name));
            ADD_FAILURE() << "no error for " << r.name;
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), S(r.message));
        }
    }
    EXPECT_EQ(readFile(path("bestand.html")), QByteArray("bestand"));

    // A folder that does not exist: the error reaches the caller, no file is left.
    EXPECT_THROW(grid->ExportToFile(1, path("fehlt/liste.csv")), DataError);
    EXPECT_FALSE(QFile::exists(path("fehlt/liste.csv")));
}

TEST_F(GridExportTest, TopLeftMenuEntriesAndTheirStates)
{
    grid->SetTopLeftMenuEnabled(true);
    grid->SetTopLeftMenuLabelExporting(S("Exportieren"));
    grid->SetTopLeftMenuLabelSorting(S("Sortieren"));
    grid->SetTopLeftMenuLabelUser(1, S("Eigener Befehl"));
    grid->SetTopLeftMenuLabelUser(2, S("Ohne Handler"));
    grid->SetSortByTitleClick(true);
    // Lets a second column join the sort order instead of replacing the first, which the combined
    // sort text below needs.
    grid->SetSortExclusive(false);
    grid->Columns().Items(1)->SetSortState(TZorvDevSorting::ssAscending);
    QObject* userSender = nullptr;
    grid->OnTopLeftMenuUser1Click = [&](QObject* sender) { userSender = sender; };

    std::unique_ptr<QMenu> menu = grid->CreateTopLeftMenu();
    QList<QAction*> actions = menu->actions();
    // Export, sorting, a separator and the two user entries.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), S("Exportieren"));
    ASSERT_TRUE(actions[0]->menu());
    QStringList formats;
    for (QAction* a : actions[0]->menu()->actions())
        formats << a->text();
    EXPECT_EQ(formats, (QStringList{S("CSV-Datei (*.csv)"), S("HTML-Tabelle (*.html)")}));

    ASSERT_TRUE(actions[1]->menu());
    const QList<QAction*> columns = actions[1]->menu()->actions();
    // All seven grid columns are listed, the hidden Ort included, so index 4 is Datum.
    ASSERT_EQ(columns.size(), 7);
    EXPECT_FALSE(columns[0]->isEnabled()); // the running number cannot be sorted
    EXPECT_EQ(columns[1]->text(), S("Name"));
    const QList<QAction*> states = columns[1]->menu()->actions();
    ASSERT_EQ(states.size(), 3);
    EXPECT_EQ(states[1]->text(), S("Aufsteigend"));
    EXPECT_TRUE(states[1]->isChecked());
    columns[4]->menu()->actions()[2]->trigger(); // Datum, descending, as the last rank
    EXPECT_EQ(grid->GetSortText(), S("Name ASC,Datum DESC"));

    EXPECT_TRUE(actions[2]->isSeparator());
    // The first user entry has a handler and is enabled; the second has a label but no handler.
    EXPECT_TRUE(actions[3]->isEnabled());
    EXPECT_FALSE(actions[4]->isEnabled());
    actions[3]->trigger();
    EXPECT_EQ(userSender, actions[3]);

    // The export menu item, through a preset file name.
    dialogs.answerFile(path("menue.csv"));
    actions[0]->menu()->actions()[0]->trigger();
    EXPECT_EQ(readFile(path("menue.csv")), golden("export.csv"));
    // An error of a menu command is shown, not thrown.
    grid->ExportOptions().ExportFileFormats = Fmt::efHTML;
    dialogs.answerFile(path("falsch.csv"));
    // The menu was built while CSV was allowed and its action still exists, but the formats are
    // checked when the export runs.
    actions[0]->menu()->actions()[0]->trigger();
    EXPECT_TRUE(dialogs.wasShown(S("Unbekanntes Export-Format '.csv'")));

    // Disabled entries without formats, without sorting by title or with the dataset closed;
    // the separator stays even when nothing follows it.
    grid->ExportOptions().ExportFileFormats = {};
    grid->SetSortByTitleClick(false);
    for (int n = 1; n <= 2; ++n)
        grid->SetTopLeftMenuLabelUser(n, QString());
    // Entry states are worked out when a menu is created, so a new one is needed to see the
    // changes. The assignment deletes the old menu, and the actions list is stale until it is
    // refilled.
    menu = grid->CreateTopLeftMenu();
    actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_EQ(actions[0]->menu(), nullptr);
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isSeparator());
    grid->ExportOptions().ExportFileFormats = Fmt::efCSV;
    // CSV is allowed again here, so the closed dataset alone disables the entry.
    ds.close();
    EXPECT_FALSE(grid->CreateTopLeftMenu()->actions()[0]->isEnabled());
}

} // namespace
