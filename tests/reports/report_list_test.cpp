// The report list of a frame: stored reports of all locations and of the current one, by name;
// the list and the preview opened again and again.
#include <QFile>
#include <QMenu>
#include <QPixmapCache>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "report_test_support.h"
#include "reports/engine/prepared_report.h"
#include "reports/ui/print_reports_dialog.h"
#include "reports/ui/report_preview.h"
#include "support/full_disk.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/waiting.h"

class ReportList : public DbTest {};

TEST_F(ReportList, ListsLocationZeroAndTheCurrentOneByName)
{
    truncate({S("systab_reports")});
    const struct {
        const char* id;
        const char* name;
        const char* beschreibung;
        const char* frame;
        int standort;
    } reports[] = {
        {"RP00000001", "Zahlungen", "alle Standorte", "TFRAME_Kundenuebersicht", 0},
        {"RP00000002", "adressliste", "hier", "TFRAME_Kundenuebersicht", 1},
        {"RP00000003", "Anwesenheit", "anderer Standort", "TFRAME_Kundenuebersicht", 2},
        {"RP00000004", "Ärzte", "hier", "TFRAME_Kundenuebersicht", 1},
        {"RP00000005", "Fremd", "andere Maske", "TFRAME_Verordnungen", 0},
        {"RP00000006", "Adressliste", "alle Standorte", "TFRAME_Kundenuebersicht", 0},
    };
    for (const auto& r : reports)
        Rows(db()).report(r.id, r.name, r.frame).at(r.standort).set("Beschreibung", r.beschreibung).insert();
    StubReportFrame frame(S("TFRAME_Kundenuebersicht"), 1);
    TForm_Print_Reports_Dlg dialog(&frame);
    EXPECT_EQ(dialog.windowTitle(), S("Druckreports - Kundenübersicht"));
    dialog.LoadDatabaseReports(&frame);
    dialog.FillReportList();

    auto* list = dialog.findChild<QTreeWidget*>(S("ListView_Reports"));
    ASSERT_NE(list, nullptr);
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + u'|' + list->topLevelItem(i)->text(1);
    EXPECT_EQ(rows, QStringList({S("Neuen Report erstellen|"), S("adressliste|hier"), S("Adressliste|alle Standorte"),
                                 S("Ärzte|hier"), S("Zahlungen|alle Standorte")}));
    EXPECT_EQ(dialog.reportOfRow(4)->objectName(), S("Report_RP00000001_0"));
    EXPECT_EQ(dialog.reportOfRow(4)->LocationId, S("0"));

    // A second print finds the same report objects again.
    TForm_Print_Reports_Dlg again(&frame);
    again.LoadDatabaseReports(&frame);
    again.FillReportList();
    EXPECT_EQ(frame.Reports().Reports().size(), 4u);
    EXPECT_EQ(again.reportOfRow(1), dialog.reportOfRow(1));

    // Preview and print only for a report row; the designer for every row.
    auto* preview = dialog.findChild<QPushButton*>(S("BitBtn_Preview"));
    auto* print = dialog.findChild<QPushButton*>(S("BitBtn_Print"));
    auto* designer = dialog.findChild<QPushButton*>(S("BitBtn_ReportDesigner"));
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_TRUE(designer->isEnabled());
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_TRUE(print->isEnabled());
}

TEST_F(ReportList, AFrameWithoutReportsOffersOnlyANewOneAndErrorsAreShown)
{
    truncate({S("systab_reports")});
    StubReportFrame frame(S("TFRAME_Leer"), 1);
    TForm_Print_Reports_Dlg dialog(&frame);
    dialog.LoadDatabaseReports(&frame);
    dialog.FillReportList();
    auto* list = dialog.findChild<QTreeWidget*>(S("ListView_Reports"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_FALSE(dialog.findChild<QPushButton*>(S("BitBtn_Preview"))->isEnabled());

    PresetDialogs dialogs;
    db().execute(S("RENAME TABLE systab_reports TO systab_reports_weg"));
    dialog.LoadDatabaseReports(&frame);
    db().execute(S("RENAME TABLE systab_reports_weg TO systab_reports"));
    EXPECT_TRUE(dialogs.wasShown(S("Fehler beim Laden der Datenbankreports!\n")));
}

TEST_F(ReportList, FirstRowAndDoubleClickOpenTheDesigner)
{
    truncate({S("systab_reports"), S("systab_reports_data")});
    Rows(db()).report("RP00000001", "Liste", "TFRAME_Kundenuebersicht").set("Beschreibung", "alle").insert();
    Rows(db()).reportData("RP00000001", SimpleDefinition({})).insert();
    StubReportFrame frame(S("TFRAME_Kundenuebersicht"), 1);
    ASSERT_TRUE(frame.Reports().CanPrint());
    RecordingDesigner designer;
    CapturedOutput output;
    const auto openDialog = [&frame] {
        auto dialog = std::make_unique<TForm_Print_Reports_Dlg>(&frame);
        dialog->LoadDatabaseReports(&frame);
        dialog->FillReportList();
        return dialog;
    };
    const auto activate = [](TForm_Print_Reports_Dlg& dialog, int row) {
        auto* list = dialog.findChild<QTreeWidget*>(S("ListView_Reports"));
        list->setCurrentItem(list->topLevelItem(row));
        Q_EMIT list->itemActivated(list->topLevelItem(row), 0);
    };

    // "Neuen Report erstellen" by the button and by a double click: a fresh, empty report each time.
    auto dialog = openDialog();
    auto* list = dialog->findChild<QTreeWidget*>(S("ListView_Reports"));
    EXPECT_EQ(list->topLevelItem(0)->text(0), S("Neuen Report erstellen"));
    list->setCurrentItem(list->topLevelItem(0));
    dialog->findChild<QPushButton*>(S("BitBtn_ReportDesigner"))->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    activate(*openDialog(), 0);
    ASSERT_EQ(designer.newReports, (std::vector<bool>{true, true}));
    EXPECT_TRUE(designer.definitions[0].pages.empty());

    // A double click on a stored report previews it; the button opens it in the designer.
    activate(*openDialog(), 1);
    EXPECT_EQ(output.previews.size(), 1u);
    EXPECT_EQ(designer.newReports.size(), 2u);
    dialog = openDialog();
    list = dialog->findChild<QTreeWidget*>(S("ListView_Reports"));
    list->setCurrentItem(list->topLevelItem(1));
    dialog->findChild<QPushButton*>(S("BitBtn_ReportDesigner"))->click();
    ASSERT_EQ(designer.newReports, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(designer.names.back(), S("Liste"));
    EXPECT_NE(designer.definitions.back().findBand(S("MasterData1")), nullptr);
}

namespace {

// The preview of a report of one page with one line of text, shown, and its export button.
class OneLinePreview {
public:
    OneLinePreview(const QString& name, const QString& text)
    {
        AddFrameReport(&m_frame, name, S("alle"), ZorvDevReport::SourceDatabase, S("0"), S("RP00000001"));
        ReportPrimitive line;
        line.text = text;
        line.rect = QRectF(57, 57, 600, 18);
        line.font.family = S("Arial");
        line.font.size = 10;
        PreparedReport prepared;
        prepared.pages.push_back({QSizeF(794, 1123), {line}});
        m_preview = std::make_unique<ReportPreviewDialog>(*m_frame.Reports().Reports().front(), prepared);
    }
    // The export button of the preview once it is shown; null when it is missing.
    QToolButton* exportButton()
    {
        if (!ShowSettled(*m_preview))
            return nullptr;
        for (QToolButton* button : m_preview->findChildren<QToolButton*>()) {
            if (button->text() == S("E&xport"))
                return button;
        }
        return nullptr;
    }

private:
    StubReportFrame m_frame;
    std::unique_ptr<ReportPreviewDialog> m_preview;
};

} // namespace

// The preview's PDF or RTF export onto a full disk: the message names the file and says why in
// German, and nothing of the file is left.
TEST(ReportWindows, AnExportOntoAFullDiskNamesTheFileAndWhy)
{
    OneLinePreview preview(S("Teilnehmer"), S("Teilnehmerliste"));
    QToolButton* exportButton = preview.exportButton();
    ASSERT_NE(exportButton, nullptr);
    const FullDisk disk;
    for (const char* name : {"liste.pdf", "liste.rtf"}) {
        PresetDialogs dialogs;
        const QString file = disk.filePath(S(name));
        dialogs.answerFile(file);
        const QList<QAction*> entries = exportButton->menu()->actions();
        disk.run([&] { entries[QString::fromLatin1(name).endsWith(S(".pdf")) ? 0 : 1]->trigger(); });
        const QString expected =
            S("Report_Error: Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(file, disk.reason());
        const std::vector<QString> shown = dialogs.texts();
        EXPECT_TRUE(dialogs.wasShown(expected))
            << name << ": " << QStringList(shown.begin(), shown.end()).join(u'|').toStdString();
        EXPECT_FALSE(QFile::exists(file)) << name;
    }
}

// The preview's export saves a name typed without its ending as the kind of file chosen.
TEST(ReportWindows, AnExportTypedWithoutEndingIsSavedWithTheKindsEnding)
{
    OneLinePreview preview(S("Tagesliste"), S("Tagesliste"));
    QToolButton* exportButton = preview.exportButton();
    ASSERT_NE(exportButton, nullptr);
    QTemporaryDir folder;
    const struct {
        int entry;
        const char* saved;
        const char* begins;
    } cases[] = {{0, "tagesliste_heute.pdf", "%PDF"}, {1, "tagesliste_heute.rtf", "{\\rtf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        PresetDialogs dialogs;
        dialogs.answerFile(folder.filePath(S("tagesliste_heute")));
        exportButton->menu()->actions()[c.entry]->trigger();
        QFile file(folder.filePath(S(c.saved)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.begins));
        EXPECT_FALSE(QFile::exists(folder.filePath(S("tagesliste_heute"))));
    }
}

// Every painting of an icon made anew put another set of its pixmaps into Qt's pixmap cache, where
// no later window found them again: with a long report list the program grew by some 28 KB a
// preview, up to the cache's limit. Opened again, the list and the preview find everything they
// paint in the cache: a picture put there after the first opening stays in a cache of 1 MB.
TEST(ReportWindows, OpenedAgainTheyAddNothingToThePixmapCache)
{
    StubReportFrame frame;
    for (int i = 1; i <= 30; ++i)
        AddFrameReport(&frame, S("Liste %1").arg(i), S("alle"), ZorvDevReport::SourceDatabase, S("0"),
                       S("RP%1").arg(i, 8, 10, QLatin1Char('0')));
    PreparedReport prepared;
    prepared.pages.push_back({QSizeF(794, 1123), {}});
    const auto openBoth = [&frame, &prepared] {
        TForm_Print_Reports_Dlg list(&frame);
        list.FillReportList();
        ASSERT_TRUE(ShowSettled(list));
        ReportPreviewDialog preview(*frame.Reports().Reports().front(), prepared);
        ASSERT_TRUE(ShowSettled(preview));
    };
    const int limit = QPixmapCache::cacheLimit();
    const auto restore = qScopeGuard([limit] { QPixmapCache::setCacheLimit(limit); });
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(1024);
    openBoth();
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    const QPixmapCache::Key kept = QPixmapCache::insert(picture);
    for (int i = 0; i < 60; ++i)
        openBoth();
    EXPECT_TRUE(QPixmapCache::find(kept, &picture));
}
