// The billing screens on the demo provider, drawn offscreen. With MOVANTA_WRITE_SCREENSHOTS=1 the
// pictures are kept as docs/billing-<name>.png.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/cases/case_data.h"
#include "billing/cases/case_data_sql.h"
#include "billing/check/errors_dialog.h"
#include "billing/check/prebilling_check.h"
#include "billing/confirmation/attendance_confirmation.h"
#include "billing/confirmation/confirmation_qr.h"
#include "billing/past_runs/payments_dialog.h"
#include "billing/past_runs/receipt_print_dialog.h"
#include "billing/past_runs/runs_list_frame.h"
#include "billing/prepared/prepared_cases_frame.h"
#include "billing/provision/auto_provision_frame.h"
#include "billing/qr/qr_code_print_dialog.h"
#include "billing/run/billing_run.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/edl/edl_export.h"
#include "billing/run/edl/edl_work_folder.h"
#include "billing/run/external/external_provision.h"
#include "components/gridcollection/grid_collection.h"
#include "data/domain/check_ar.h"
#include "pdf_codes.h"
#include "prescriptions/prescriptions_test_support.h"
#include "reports/engine/prepared_report.h"
#include "reports/engine/report_output.h"
#include "reports/run/zorv_dev_report.h"
#include "support/preset_dialogs.h"
#include "support/test_environment.h"

namespace {

// A run of demo cases at the server's time, the billing date the day before.
BillingRunData DemoRun(const char* ik, std::vector<BillingCase> cases, const QString& folder = {}, int ikModus = 0)
{
    BillingRunData data;
    data.billingIk = S(ik);
    data.runKind = 1;
    data.ikModus = ikModus;
    data.runTime = DbConnection::mainOrThrow().scalar(S("SELECT NOW()")).toDateTime();
    data.billingDate = data.runTime.date().addDays(-1);
    data.cases = std::move(cases);
    data.exportFolder = folder;
    return data;
}

// The demo's billing rows are dated from the real day: the screens see that day too.
class BillingDemo : public PrescriptionDemoTest {
protected:
    QDateTime DemoClock() const override { return QDateTime::currentDateTime(); }
    void SetUp() override
    {
        PrescriptionDemoTest::SetUp();
        // The demo administrator sees every location.
        window->user.Benutzer_ID = 1;
        window->user.IstAdmin = true;
    }
    void TearDown() override
    {
        check.FreeErrorList();
        PrescriptionDemoTest::TearDown();
    }
    // Runs the check as the editor does; the errors' codes in the order listed.
    QList<int> checked(const char* rezeptId)
    {
        check.FreeErrorList();
        TCheckAr checker(1, S(rezeptId), 1);
        TCheckArState state;
        EXPECT_TRUE(checker.GetBillingState(state));
        EXPECT_TRUE(check.OpenCheckData(checker));
        (void)check.CheckPrescription(checker);
        QList<int> codes;
        if (TForm_Errors* list = check.Form_Errors()) {
            for (int c = 0; c < list->Errors().CategoryCount(); ++c)
                for (int e = 0; e < list->Errors().Category(c).ErrorCount(); ++e)
                    codes << list->Errors().Category(c).Error(e).Code();
        }
        return codes;
    }

    TPreBillingCheck check;
};

TEST_F(BillingDemo, CheckedPrescriptionsPassWarnAndFail)
{
    EXPECT_EQ(checked("RR00006201"), QList<int>());
    EXPECT_EQ(checked("RR00006202"), (QList<int>{4, 16}));
    const QList<int> blocked = checked("RR00006203");
    EXPECT_TRUE(blocked.contains(5));

    // The list of the warned prescription: the notice ticked, the doubled day to tick.
    checked("RR00006202");
    TForm_Errors* list = check.Form_Errors();
    ASSERT_NE(list, nullptr);
    list->SetGridCaption(S("Fehlerhafte Angaben in der Verordnung vom ") +
                         QDate::currentDate().addDays(-210).toString(S("dd.MM.yyyy")));
    list->FillGrid();
    list->UpdateOkButton();
    EXPECT_FALSE(list->Button_OK()->isEnabled());
    TGridControl* grid = list->ZorvDevGridCollection()->GetGrid(0);
    ASSERT_NE(grid, nullptr);
    grid->ClickCheckCell(grid->GetCell(1, 1));
    EXPECT_TRUE(list->Button_OK()->isEnabled());
    grid->ClickCheckCell(grid->GetCell(1, 1));
    EXPECT_TRUE(KeepWidgetPicture(*list, S("billing-fehlerliste.png"), QSize(499, 484)));
}

TEST_F(BillingDemo, AutomaticProvisionListsTheSignedPrescriptions)
{
    TAutoBereitstellungAR frame;
    frame.AfterConstruction();
    frame.RefreshList();
    Dataset& rows = frame.ADOQuery_Bereitstellung();
    QStringList ids;
    for (int row = 0; row < rows.recordCount(); ++row)
        ids << rows.rowValue(row, rows.fieldByName(S("Rezept_ID"))).toString();
    for (const char* id : {"RR00006201", "RR00006203", "RR00006204", "RR00006205", "RR00006206"})
        EXPECT_TRUE(ids.contains(S(id))) << id;
    EXPECT_FALSE(ids.contains(S("RR00006202"))) << "an unsigned visit";
    EXPECT_TRUE(frame.ClientDataSet_KostentragerFilter().locate(S("KK_IK"), S("5830016")));
    EXPECT_TRUE(KeepWidgetPicture(frame, S("billing-automatische-bereitstellung.png"), QSize(1280, 720)));
}

// The provided cases of Nord under their IK: all selected, every visit since the last billing
// signed, the course leader's and the provider's signatures still missing.
TEST_F(BillingDemo, PreparedCasesOfNord)
{
    TFRAME_Verordnungsabrechnungen_Liste frame;
    frame.AfterConstruction();
    frame.OpenList(1);
    // Shown first: coming to the front refreshes, which lets an IK go.
    frame.resize(1280, 720);
    frame.show();
    const int nord = frame.ComboBoxIK()->findText(S("260000022"));
    ASSERT_GT(nord, 0);
    frame.ComboBoxIK()->setCurrentIndex(nord);
    frame.IkChosen();
    Dataset& rows = frame.ADOQuery_RezepteAR();
    QStringList cases;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const auto value = [&](const char* name) { return rows.rowValue(row, rows.fieldByName(S(name))).toString(); };
        cases << value("Rezept_ID") + u' ' + value("AR_Label") + u' ' + value("CountAR") + u' ' + value("DS_Display") +
                     value("UEL_Display") + value("SEL");
    }
    // Signed by the participants and, since the demo's confirmations, by the course leader; Berger and
    // Hartmann wait for a data centre's run.
    EXPECT_EQ(cases, (QStringList{S("RR00006242 1.AR 11 111"), S("RR00006241 1.AR 11 111"), S("RR00006211 1.AR 13 111"),
                                  S("RR00006212 1EAR 13 111"), S("RR00006213 2.AR 13 111")}));
    EXPECT_TRUE(frame.Action_Abrechnungslauf()->isEnabled());
    EXPECT_TRUE(KeepWidgetPicture(frame, S("billing-verordnungsabrechnung.png"), QSize(1280, 720)));
    EXPECT_TRUE(frame.CanCloseFrame());
}

// The runs so far with last week's run open: its two cases still wait for their invoice number.
TEST_F(BillingDemo, RunsListShowsTheDemoRuns)
{
    TFRAME_VerordnungenRechnungsnummern_Liste frame;
    frame.AfterConstruction();
    frame.CheckBoxListItemWithDetails()->setChecked(true);
    frame.RefreshList();
    Dataset& runs = frame.ADOQuery_Liste();
    EXPECT_GE(runs.recordCount(), 6);
    Dataset& cases = frame.ADOQuery_ListItem();
    ASSERT_TRUE(cases.active());
    EXPECT_EQ(cases.recordCount(), 2);
    EXPECT_TRUE(cases.fieldByName(S("QRN")).isNull());
    EXPECT_TRUE(KeepWidgetPicture(frame, S("billing-bisherige-abrechnungen.png"), QSize(1280, 720)));
    EXPECT_TRUE(frame.CanCloseFrame());
}

// The payments of an earlier invoice: paid less than billed, with the remark on the reduction.
TEST_F(BillingDemo, PaymentsOfAnInvoice)
{
    window->user.AendForderungsmanagement = true;
    const SqlRows run = DbConnection::mainOrThrow().select(
        S("SELECT i.IK_Nummer,a.AR_Datum FROM tab_rezepte_ar a JOIN tab_iknummern i ON i.IK_lfd=a.IK_lfd AND "
          "i.Standort_ID=a.Standort_ID WHERE a.RN='R-3101-01'"));
    ASSERT_EQ(run.rows.size(), 1U);
    const auto dialog = TFORM_Dlg_AR_Kuerzungen::Create(nullptr, run.rows[0].value(0).toString(),
                                                        run.rows[0].value(1).toDateTime(), S("R-3101-01"));
    ASSERT_TRUE(dialog);
    Dataset& rows = dialog->ADOQueryListe();
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.fieldByName(S("Zahlung_Betrag")).displayText(), S("72,00"));
    EXPECT_TRUE(rows.fieldByName(S("Zahlung_Diff")).asMoney().isNegative());
    EXPECT_EQ(rows.fieldByName(S("Bemerkung")).asString(), S("Kürzung: eine Teilnahme ohne Unterschrift"));
    EXPECT_TRUE(KeepWidgetPicture(*dialog, S("billing-zahlungen.png"), QSize(900, 420)));
}

// The receipt numbers of last week's run, ready to print on the prescription forms.
TEST_F(BillingDemo, ReceiptPrintOfLastWeeksRun)
{
    TFRAME_VerordnungenRechnungsnummern_Liste frame;
    frame.AfterConstruction();
    frame.RefreshList();
    int rows = 0;
    bool kept = false;
    PresetModal<TFORM_DLG_BELEGNUMMERNDRUCK>([&](TFORM_DLG_BELEGNUMMERNDRUCK& dialog) {
        rows = dialog.ClientDataSet_Belegnummerndruck().recordCount();
        kept = KeepWidgetPicture(dialog, S("billing-belegnummerndruck.png"), QSize(760, 360));
        return 0;
    });
    frame.PrintReceipts();
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(frame.CanCloseFrame());
}

// The QR sheets of last week's run from the runs list's menu: both codes on one page.
TEST_F(BillingDemo, QrSheetsOfLastWeeksRun)
{
    TFRAME_VerordnungenRechnungsnummern_Liste frame;
    frame.AfterConstruction();
    frame.RefreshList();
    const PresetDialogs messages;
    int pages = 0;
    QStringList texts;
    ZorvDevReport::SetPreviewHandler([&](ZorvDevReport&, const PreparedReport& prepared) {
        pages = prepared.pageCount();
        texts = prepared.pageTexts(0);
        KeepScreenshot(RenderReportPage(prepared.pages.front(), 1.0), S("billing-qrcode-begleitzettel.png"));
    });
    PresetModal<TForm_DLG_QRCodePrint>([](TForm_DLG_QRCodePrint& dialog) {
        dialog.PrintCodes();
        return 0;
    });
    frame.findChild<QAction*>(S("Action_QRCodeBegleitzettel"))->trigger();
    ZorvDevReport::SetPreviewHandler({});
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(texts.contains(S("Seite 1 von 1"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(frame.CanCloseFrame());
}

// A DMRZ run of the demo's provided case at Mitte: its receipt number follows the demo's numbers
// of the year under IK_ID 1, which four demo IKs share.
TEST_F(BillingDemo, DmrzRunOfTheProvidedCase)
{
    DbConnection& connection = DbConnection::mainOrThrow();
    const qint64 highest =
        connection
            .scalar(S("SELECT IFNULL(MAX(CAST(BN AS UNSIGNED)),1000000) FROM tab_rezepte_ar WHERE BN REGEXP "
                      "'^[0-9]{8}$' AND BN LIKE '01%' AND YEAR(AR_Datum)=YEAR(NOW())"))
            .toLongLong();
    QTemporaryDir folder;
    const BillingRunData data = DemoRun("260000011", {{S("RR00003101"), 1, 1}}, folder.path());
    const QDateTime runTime = data.runTime;
    BillingRun run(connection, data);
    QString hints;
    run.addHint = [&hints](const QString& text) { hints += text; };
    run.CaseIndex = 0;
    ExportDmrzCsv(run);
    EXPECT_TRUE(hints.startsWith(S("Die Abrechnungsdaten wurden zur Übertragung an das DMRZ bereitgestellt")))
        << hints.toStdString();
    const QString bn = connection
                           .scalar(S("SELECT BN FROM tab_rezepte_ar WHERE Rezept_ID='RR00003101' AND Stufe='TA' "
                                     "AND AR_Datum=?"),
                                   {runTime})
                           .toString();
    EXPECT_EQ(bn, QStringLiteral("%1").arg(highest + 1, 8, 10, QLatin1Char('0')));
}

// Vogel's case at Nord goes to the outside billing service beside Krüger's of two weeks ago, with
// the placeholder receipt number of IK_ID 3.
TEST_F(BillingDemo, ExternalProvisionOfThePankowCase)
{
    DbConnection& connection = DbConnection::mainOrThrow();
    BillingRun run(connection, DemoRun("260000077", {{S("RR00006222"), 2, 0}}, {}, 1));
    QString hints;
    run.addHint = [&hints](const QString& text) { hints += text; };
    run.CaseIndex = 0;
    ProvideExternal(run);
    EXPECT_EQ(hints, S("Die Abrechnungsdaten wurden zur externen Abrechnung bereitgestellt."));
    EXPECT_EQ(connection
                  .scalar(S("SELECT GROUP_CONCAT(DISTINCT BN ORDER BY BN) FROM tab_rezepte_ar WHERE IK_lfd=3 AND "
                            "Standort_ID=2 AND Stufe='TA'"))
                  .toString(),
              S("00000003"));
    EXPECT_EQ(connection.scalar(S("SELECT COUNT(*) FROM tab_ars_leistungen WHERE Mandant_ID='MV00012345'")).toInt(),
              13 + 9);
}

// The confirmations of Nord's provided cases: Wendt's two pages pictured, Lorenz's with his two
// notes for the insurer on a page of their own, Brandt's for functional training; then an AZH run
// of the rehabilitation-sport cases writes its file and the confirmations into the export folder.
TEST_F(BillingDemo, AttendanceConfirmationsAndAzhRunOfNord)
{
    DbConnection& connection = DbConnection::mainOrThrow();
    const QDateTime runTime = connection.scalar(S("SELECT NOW()")).toDateTime();
    // With the codes of the ADH channel, as the pictures show them.
    const AttendanceConfirmation confirmation(connection, InstalledConfirmationQr());
    const auto prepared = [&](const char* rezeptId) {
        const SqlRows insured = connection.select(InsuredDataSql(S(rezeptId), 2));
        const CaseVisits visits = ARTeilnahmenQuery(connection, S(rezeptId), 2, true);
        const std::unique_ptr<ZorvDevReport> report =
            confirmation.Fill({S("260000022"), S(rezeptId), 2, runTime, &insured, &visits}, nullptr);
        return report ? report->Prepare() : PreparedReport();
    };
    const PreparedReport wendt = prepared("RR00006212");
    ASSERT_EQ(wendt.pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        const QSizeF size = wendt.pages[size_t(page)].size;
        QImage image(size.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReportPage(painter, wendt.pages[size_t(page)]);
        painter.end();
        KeepScreenshot(image, QStringLiteral("billing-teilnahmebestaetigung-%1.png").arg(page + 1));
    }
    EXPECT_TRUE(wendt.pageTexts(0).join(u' ').contains(S("Abbruch der Maßnahme auf Wunsch des Versicherten.")));
    const PreparedReport lorenz = prepared("RR00006211");
    ASSERT_EQ(lorenz.pageCount(), 3);
    EXPECT_TRUE(lorenz.pageTexts(1).join(u' ').contains(S("Zwei Übungseinheiten wurden")));
    EXPECT_TRUE(lorenz.pageTexts(1).join(u' ').contains(S("KU-DEMO-0623")));
    EXPECT_TRUE(prepared("FR00006231").pageTexts(0).join(u' ').contains(S("Teilnahmebestätigung Funktionstraining")));

    QTemporaryDir folder;
    BillingRun run(connection, DemoRun("260000022", {{S("RR00006211"), 2, 0}, {S("RR00006212"), 2, 0}}, folder.path()));
    QString hints;
    run.addHint = [&hints](const QString& text) { hints += text; };
    run.CaseIndex = 0;
    ExportXmlChannel(run, kEdlAzh);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3) << hints.toStdString();
    EXPECT_EQ(
        connection.scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Standort_ID=2 AND RN LIKE 'AZH%'")).toInt(), 2);
}

// Every receipt number of the demo's runs belongs to one run: a number of the year of an IK_ID is
// never given twice.
TEST_F(BillingDemo, ReceiptNumbersAreUniquePerYear)
{
    const SqlRows twice = DbConnection::mainOrThrow().select(
        S("SELECT BN FROM tab_rezepte_ar WHERE BN REGEXP '^[0-9]{8}$' AND BN NOT LIKE '000000__' "
          "GROUP BY BN, YEAR(AR_Datum) HAVING COUNT(DISTINCT Rezept_ID, AR_Datum) > 1"));
    QStringList numbers;
    for (const QVariantList& row : twice.rows)
        numbers << row.value(0).toString();
    EXPECT_EQ(numbers, QStringList());
}

// The demo's ADH run of Nord's provided heart-group cases in a database of its own: every
// confirmation carries its prescription's code, and so does the run's QR sheet, each read back at
// 300 dots per inch as printed.
class BillingDemoAdhRun : public BillingDemo {};

TEST_F(BillingDemoAdhRun, EveryCodeOfTheRunAndOfItsSheetReadsBack)
{
    DbConnection& connection = DbConnection::mainOrThrow();
    QTemporaryDir folder;
    ASSERT_TRUE(SetBillingWorkFolder(folder.path()));
    const QStringList ids = {S("RR00006211"), S("RR00006212"), S("RR00006213"), S("RR00006241"), S("RR00006242")};
    std::vector<BillingCase> cases;
    for (const QString& id : ids)
        cases.push_back({id, 2, 0});
    BillingRun run(connection, DemoRun("260000022", cases));
    QString hints;
    run.addHint = [&hints](const QString& text) { hints += text; };
    run.CaseIndex = 0;
    ExportXmlChannel(run, kEdlAdh);
    EXPECT_FALSE(hints.contains(kConfirmationQrFailedText)) << hints.toStdString();
    // The reference of a code begins with its prescription.
    const auto prescriptionsOf = [](const QList<QByteArray>& codes) {
        QStringList references;
        for (const QByteArray& code : codes)
            references << QString::fromUtf8(code).section(S("<Reference>"), 1).left(10);
        references.sort();
        return references;
    };
    QList<QByteArray> codes;
    QDirIterator confirmations(folder.path(), {S("ZRW_*.PDF")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (confirmations.hasNext()) {
        const QString pdf = confirmations.next();
        const QList<QByteArray> read = QrCodesOfPdf(pdf);
        EXPECT_EQ(read.size(), 1) << pdf.toStdString();
        codes << read;
        ++count;
    }
    EXPECT_EQ(count, 5);
    EXPECT_EQ(prescriptionsOf(codes), ids);

    const QString sheets = QDir(folder.path()).filePath(S("sheets.pdf"));
    ZorvDevReport::SetPreviewHandler(
        [&sheets](ZorvDevReport&, const PreparedReport& prepared) { WriteReportPdf(prepared, sheets); });
    const PresetDialogs messages;
    TForm_DLG_QRCodePrint dialog;
    dialog.SetBillingRun(run.data().runTime.toString(S("yyyy-MM-dd hh:mm:ss")), S("260000022"), S("Nord"));
    dialog.PrintCodes();
    ZorvDevReport::SetPreviewHandler({});
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();
    EXPECT_EQ(prescriptionsOf(QrCodesOfPdf(sheets)), ids);
}
} // namespace
