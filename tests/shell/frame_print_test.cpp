// Printing from the main window (Ctrl+P): the current frame's report list over the demo
// database's reports, the frame's report hooks in their order, the positions of its datasets,
// the record card that refuses while it holds unsaved data, and what the demo's front desk may
// not: design reports, or read bank and invoice rows through one.
#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include "data/core/db_error.h"
#include "data/dataset/dataset.h"
#include "data/session/money_data.h"
#include "main_window_test_support.h"
#include "reports/run/zorv_dev_report.h"
#include "reports/script/report_sql_guard.h"
#include "reports/ui/print_reports_dialog.h"
#include "shell/frames/frame_form_ctrl.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"

namespace {

// A screen with stored reports in the demo database (its class name is theirs). It offers its
// customer list to its reports and notes its report hooks in FrameLog().
class ReportStubFrame : public StubFrame {
    Q_OBJECT
public:
    explicit ReportStubFrame(QObject* owner) : StubFrame(owner)
    {
        customers.addField(QStringLiteral("Nr"), FieldType::Integer);
        customers.createDataSet();
        for (int i = 1; i <= 5; ++i) {
            customers.append();
            customers.fieldByName(QStringLiteral("Nr")).setValue(i);
            customers.post();
        }
    }
    static QString StaticClassName() { return QStringLiteral("TFRAME_Kundenuebersicht"); }
    QString ClassName() const override { return StaticClassName(); }

    bool CanPrint() override
    {
        FrameLog() << QStringLiteral("CanPrint");
        if (!StubFrame::CanPrint())
            return false;
        AddReportDataSet(QStringLiteral("Kunden"), &customers);
        return true;
    }
    bool GetReportParams(ZorvDevReport& report) override
    {
        FrameLog() << QStringLiteral("GetReportParams");
        return allowReport && StubFrame::GetReportParams(report);
    }
    void RegisterScriptFunctions(ZorvDevReport& report) override
    {
        FrameLog() << QStringLiteral("RegisterScriptFunctions");
        StubFrame::RegisterScriptFunctions(report);
    }
    void ReportFinished() override
    {
        FrameLog() << QStringLiteral("ReportFinished");
        StubFrame::ReportFinished();
    }
    void CallScriptFunction(const QString& name, const QVariantList& params, QVariant& answer) override
    {
        functions << name;
        StubFrame::CallScriptFunction(name, params, answer);
    }
    void BeforeReport(ZorvDevReport& report) override
    {
        FrameLog() << QStringLiteral("BeforeReport");
        StubFrame::BeforeReport(report);
    }

    Dataset customers;
    QStringList functions;
    bool allowReport = true;
};

// Where a run goes instead of the preview window and the print dialog: previews are counted
// (and may act on the frame), printing writes a PDF.
class OutputSeams {
public:
    explicit OutputSeams(const QString& pdfFile)
    {
        ZorvDevReport::SetPreviewHandler([this](ZorvDevReport&, const PreparedReport& prepared) {
            ++previews;
            texts = prepared.pageCount() > 0 ? prepared.pageTexts(0) : QStringList();
            if (onPreview)
                onPreview();
        });
        ZorvDevReport::SetPrinterSetup([pdfFile](QPrinter& printer, ZorvDevReport&) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfFile);
            return true;
        });
    }
    ~OutputSeams()
    {
        ZorvDevReport::SetPreviewHandler({});
        ZorvDevReport::SetPrinterSetup({});
    }
    int previews = 0;
    QStringList texts; // of the last preview's first page
    std::function<void()> onPreview;
};

// What the user sees in the report list and does there.
struct ReportListVisit {
    QString caption;
    QWidget* parent = nullptr;
    QStringList rows;
    bool opened = false;
};

class FramePrintTest : public MainWindowTest {
protected:
    explicit FramePrintTest(QString user = S("admin")) : MainWindowTest(std::move(user)) {}
    void SetUp() override
    {
        MainWindowTest::SetUp();
        RegisterFrameClass<ReportStubFrame>();
        RegisterFrameClass<TFRAME_DEFAULT_FORM_ZorvDevCtrl>();
        window->showMainWindow();
        ASSERT_TRUE(ShowActive(*window));
    }

    QAction* printAction() const { return window->action("Action_Print_Preview"); }

    // Ctrl+P; while the report list is open `act` gets it, then the row of that name is run
    // with the button (nothing chosen: the list is cancelled).
    ReportListVisit pressCtrlP(const QString& reportName = {}, const char* button = "BitBtn_Preview",
                               const std::function<void(TForm_Print_Reports_Dlg&)>& act = {})
    {
        // The window is active again after an earlier list: the desk user's keys reach it.
        EXPECT_TRUE(ShowActive(*window));
        ReportListVisit visit;
        // Gone with this call: a list that never opened leaves no answer for a later one.
        QObject visitor;
        QTimer::singleShot(0, &visitor, [&] {
            auto* dialog = qobject_cast<TForm_Print_Reports_Dlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            visit.opened = true;
            visit.caption = dialog->windowTitle();
            visit.parent = dialog->parentWidget();
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("ListView_Reports"));
            QTreeWidgetItem* chosen = nullptr;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                visit.rows << list->topLevelItem(i)->text(0);
                if (!reportName.isEmpty() && list->topLevelItem(i)->text(0) == reportName)
                    chosen = list->topLevelItem(i);
            }
            if (act)
                act(*dialog);
            if (!chosen) {
                dialog->reject();
                return;
            }
            list->setCurrentItem(chosen);
            dialog->findChild<QPushButton*>(QLatin1String(button))->click();
        });
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
        return visit;
    }
};

QString pdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(FramePrintTest, CtrlPListsTheFramesReportsAndPrintsOne)
{
    EXPECT_FALSE(printAction()->isEnabled()) << "no frame, nothing to print";
    auto* frame = show<ReportStubFrame>(S("FRAME_Kundenuebersicht"));
    ASSERT_NE(frame, nullptr);
    frame->SetFrameTitle(S("Kundenübersicht"));
    EXPECT_TRUE(printAction()->isEnabled());
    EXPECT_EQ(printAction()->shortcut(), QKeySequence(S("Ctrl+P")));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(S("kunden.pdf"));
    OutputSeams output(pdf);
    PresetDialogs dialogs;
    FrameLog().clear();
    const ReportListVisit visit = pressCtrlP(S("Kundenliste nach Ort"), "BitBtn_Print");
    ASSERT_TRUE(visit.opened);
    EXPECT_EQ(visit.caption, S("Druckreports - Kundenübersicht"));
    EXPECT_EQ(visit.parent, window);
    // The demo database's reports of this class, by name; none of other classes.
    EXPECT_EQ(visit.rows, (QStringList{S("Neuen Report erstellen"), S("Geburtstagsliste"), S("Kundenliste nach Ort")}));
    EXPECT_EQ(FrameLog(), (QStringList{S("CanPrint"), S("RegisterScriptFunctions"), S("BeforeReport"),
                                       S("GetReportParams"), S("ReportFinished")}));
    EXPECT_TRUE(frame->functions.contains(S("SELECTDATA")));
    EXPECT_TRUE(frame->functions.contains(S("GETSTANDORT_ID")));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front().toStdString();

    // The report read the location's customers through the frame's statistic query.
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(S("Kundenliste nach Ort"))) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Standort 1"))) << text.toStdString();
    const QString someone =
        db().scalar(S("SELECT Name_2 FROM tab_kunden WHERE StandortID = 1 AND IstArchiv = 0 ORDER BY Name_2 LIMIT 1"))
            .toString();
    ASSERT_FALSE(someone.isEmpty());
    EXPECT_TRUE(text.contains(someone)) << someone.toStdString();
    const auto& dataSets = frame->Reports().ReportDataSets();
    ASSERT_EQ(dataSets.size(), 2u);
    EXPECT_EQ(dataSets[0].first, S("Statistik"));
    EXPECT_EQ(dataSets[1].first, S("Kunden"));

    // The second run of that report registers no functions again; a frame that cancels the run
    // sees no preview and no finish.
    FrameLog().clear();
    frame->allowReport = false;
    pressCtrlP(S("Kundenliste nach Ort"));
    EXPECT_EQ(FrameLog(), (QStringList{S("CanPrint"), S("BeforeReport"), S("GetReportParams")}));
    EXPECT_EQ(output.previews, 0);

    // The location shown is the one the reports read.
    openNord();
    EXPECT_EQ(frame->ReportStandortId(), 2);
    EXPECT_FALSE(printAction()->isEnabled()) << "no frame at Nord";
    openMitte();
    EXPECT_TRUE(printAction()->isEnabled());
    EXPECT_EQ(frame->ReportStandortId(), 1);

    // The last frame closed: nothing to print.
    EXPECT_TRUE(frame->CloseFrame());
    EXPECT_FALSE(printAction()->isEnabled());
}

TEST_F(FramePrintTest, DatasetsReturnToTheirRowsAlsoAfterAFailingReport)
{
    auto* frame = show<ReportStubFrame>(S("FRAME_Kundenuebersicht"));
    ASSERT_NE(frame, nullptr);
    Dataset& customers = frame->customers;
    customers.setRecNo(3);
    QTemporaryDir dir;
    OutputSeams output(dir.filePath(S("leer.pdf")));

    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing report" : "report");
        PresetDialogs dialogs;
        bool disabledWhileOpen = false;
        // The report walks the customers (and may fail while doing so).
        output.onPreview = [&] {
            customers.last();
            if (fail)
                throw DataError(S("Report_Error: Fehler beim Drucken"));
        };
        const ReportListVisit visit =
            pressCtrlP(S("Geburtstagsliste"), "BitBtn_Preview",
                       [&](TForm_Print_Reports_Dlg&) { disabledWhileOpen = customers.controlsDisabled(); });
        ASSERT_TRUE(visit.opened);
        EXPECT_EQ(output.previews, fail ? 2 : 1);
        EXPECT_TRUE(disabledWhileOpen) << "grids stay still while the list is open";
        EXPECT_EQ(customers.recNo(), 3);
        EXPECT_FALSE(customers.controlsDisabled());
        if (fail)
            EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Report_Error: Fehler beim Drucken")});
        else
            EXPECT_TRUE(dialogs.shown().empty());
    }
}

TEST_F(FramePrintTest, ARecordCardWithUnsavedDataRefusesToPrint)
{
    auto* card = show<TFRAME_DEFAULT_FORM_ZorvDevCtrl>(S("FRAME_Karte_0"));
    ASSERT_NE(card, nullptr);
    card->SetFrameTitle(S("Kunde - Neu"));
    card->SetDataChanged(true);
    PresetDialogs dialogs;
    EXPECT_FALSE(pressCtrlP().opened);
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Daten müssen vor dem Drucken gespeichert werden")});

    // Saved: the list opens, captioned with the card's page title.
    card->SetDataChanged(false);
    const ReportListVisit visit = pressCtrlP();
    EXPECT_TRUE(visit.opened);
    EXPECT_EQ(visit.caption, S("Druckreports - Kunde - Neu"));
    EXPECT_EQ(visit.rows, QStringList{S("Neuen Report erstellen")});
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

class FrontDeskPrintTest : public FramePrintTest {
protected:
    FrontDeskPrintTest() : FramePrintTest(S("empfang")) {}
};

// The demo's front desk runs the stored reports and designs none: neither the designer's button nor
// "Neuen Report erstellen" is offered.
TEST_F(FrontDeskPrintTest, TheFrontDeskIsOfferedNoDesigner)
{
    ASSERT_NE(show<ReportStubFrame>(S("FRAME_Kundenuebersicht")), nullptr);
    QTemporaryDir dir;
    OutputSeams output(dir.filePath(S("liste.pdf")));
    PresetDialogs dialogs;
    bool designerShown = true;
    const ReportListVisit visit =
        pressCtrlP(S("Geburtstagsliste"), "BitBtn_Preview", [&](TForm_Print_Reports_Dlg& list) {
            designerShown = list.findChild<QPushButton*>(S("BitBtn_ReportDesigner"))->isVisible();
        });
    ASSERT_TRUE(visit.opened);
    EXPECT_EQ(visit.rows, (QStringList{S("Geburtstagsliste"), S("Kundenliste nach Ort")}));
    EXPECT_FALSE(designerShown);
    EXPECT_EQ(output.previews, 1) << "the stored reports run";
    EXPECT_TRUE(dialogs.shown().empty());
}

// A report's statement reads what the money right's list covers only for those who hold the right:
// one report per table and covered column of the list, and a few shapes that hide them; the front
// desk's run is refused with a message that names what it reads, the administrator's run lists the
// rows. The columns the list leaves open run for both.
TEST_F(FrontDeskPrintTest, ReportsReadTheMoneyListOnlyWithTheMoneyRight)
{
    struct Case {
        QString statement;
        QString read; // empty: open to the front desk
    };
    std::vector<Case> cases;
    for (const MoneyData& entry : MoneyDataList()) {
        if (entry.wholeTable())
            cases.push_back({S("SELECT CAST(COUNT(*) AS CHAR) AS Name FROM ") + entry.table, entry.table});
        for (const QString& column : entry.columns)
            cases.push_back({S("SELECT CAST(COUNT(%1) AS CHAR) AS Name FROM %2").arg(column, entry.table),
                             MoneyDataName(entry, column)});
    }
    cases.push_back(
        {S("SELECT Kontoinhaber AS Name FROM tab_bankverbindungen ORDER BY Kontoinhaber"), S("tab_bankverbindungen")});
    cases.push_back({S("SELECT Name_2 AS Name FROM tab_kunden WHERE Kunden_ID IN (SELECT KLM_ID FROM "
                       "tab_bankverbindungen) ORDER BY Name_2"),
                     S("tab_bankverbindungen")});
    cases.push_back({S("SELECT Rezept_ID AS Name FROM (SELECT v.* FROM tab_vertraege v) x ORDER BY Rezept_ID"),
                     S("tab_vertraege")});
    cases.push_back({S("SELECT Rezept_ID AS Name FROM tab_vertraege ORDER BY Rezept_ID"), {}});
    cases.push_back({S("SELECT CAST(COUNT(AR_Datum) AS CHAR) AS Name FROM tab_rezepte_ar"), {}});
    int number = 0;
    for (const Case& c : cases) {
        const QString name = S("Geld %1").arg(++number);
        const QString id = S("RP%1").arg(99000 + number, 8, 10, QChar(u'0'));
        Rows(db()).report(id, name, ReportStubFrame::StaticClassName()).at(0).insert();
        Rows(db())
            .reportData(id, S("<MovantaReport version=\"1\" name=\"%1\"><script><![CDATA[SelectData(\"%2\")]]>"
                              "</script><page name=\"Seite1\"><band type=\"MasterData\" name=\"MasterData1\" "
                              "dataset=\"Statistik\" height=\"20\"><text name=\"Memo_Name\" left=\"0\" top=\"0\" "
                              "width=\"300\" height=\"20\">[Statistik.Name]</text></band></page></MovantaReport>")
                                .arg(name, c.statement))
            .at(0)
            .insert();
    }
    ASSERT_NE(show<ReportStubFrame>(S("FRAME_Kundenuebersicht")), nullptr);
    QTemporaryDir dir;
    OutputSeams output(dir.filePath(S("geld.pdf")));
    for (const char* user : {"empfang", "admin"}) {
        if (S(user) == S("admin"))
            ASSERT_TRUE(switchUserTo(*window, S(user)));
        number = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(user) + ": " + c.statement.toStdString());
            PresetDialogs dialogs;
            output.texts = {S("nichts gezeigt")};
            ASSERT_TRUE(pressCtrlP(S("Geld %1").arg(++number)).opened);
            if (S(user) == S("empfang") && !c.read.isEmpty()) {
                EXPECT_EQ(dialogs.texts(), std::vector<QString>{MoneyReportTableMessage(c.read)});
                EXPECT_TRUE(!dialogs.texts().empty() && dialogs.texts().front().contains(c.read));
                EXPECT_EQ(output.texts, QStringList{S("nichts gezeigt")}) << "no report without its rows";
            } else {
                EXPECT_TRUE(dialogs.shown().empty());
                const QString first = db().scalar(c.statement + S(" LIMIT 1")).toString();
                ASSERT_FALSE(first.isEmpty());
                EXPECT_EQ(output.texts.value(0), first);
            }
        }
    }
}

// The demo's "Vertragsliste" reads the bank accounts and counts its pages, so that its script runs
// once more for the totals: the front desk is told once, and no report opens without its rows.
TEST_F(FrontDeskPrintTest, ARefusedReportIsSaidOnceAndNotShown)
{
    const QString definition =
        db().scalar(S("SELECT Report_Data FROM systab_reports_data WHERE Report_ID = 'RP00000005'")).toString();
    ASSERT_TRUE(definition.contains(S("TotalPages")) && definition.contains(S("tab_bankverbindungen")));
    Rows(db()).report(S("RP00098001"), S("Vertragsliste"), ReportStubFrame::StaticClassName()).at(0).insert();
    Rows(db()).reportData(S("RP00098001"), definition).at(0).insert();
    ASSERT_NE(show<ReportStubFrame>(S("FRAME_Kundenuebersicht")), nullptr);
    QTemporaryDir dir;
    OutputSeams output(dir.filePath(S("vertraege.pdf")));
    PresetDialogs dialogs;
    ASSERT_TRUE(pressCtrlP(S("Vertragsliste")).opened);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_TRUE(dialogs.texts().front().startsWith(S("Der Report liest Bank-, Rechnungs- oder Preisdaten")))
        << dialogs.texts().front().toStdString();
    EXPECT_EQ(output.previews, 0);
}

} // namespace

#include "frame_print_test.moc"
