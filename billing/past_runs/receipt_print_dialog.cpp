/*
 * Holds a list of receipts with a tick on each row and prints the ticked numbers through a report.
 * The constructor creates the list, binds the grid to it and adapts the report definition borrowed
 * from the single receipt print. The caller then fills the list with AddReceipt, and the buttons
 * and grid clicks change the ticks. PrintReceiptNumbers filters that same list to the ticked rows
 * while the report runs over it, so grid and report share one cursor and one filter.
 */
#include "billing/past_runs/receipt_print_dialog.h"

#include <QPushButton>

#include "components/grid/db_grid.h"
#include "components/grid/list_grid.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "prescriptions/dialogs/belegnummer_druck_dialog.h"
#include "reports/engine/report_error.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/screen_boundary.h"
#include "ui_receipt_print_dialog.h"

namespace {
const QString kReceiptDataSet = QStringLiteral("Belegnummerndruck");
const QString kReceiptBand = QStringLiteral("Masterdata_Belegnummer");
const QString kReceiptMemo = QStringLiteral("Memo_Belegnummer");
} // namespace

TFORM_DLG_BELEGNUMMERNDRUCK::TFORM_DLG_BELEGNUMMERNDRUCK(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_DLG_BELEGNUMMERNDRUCK>()), m_list(new Dataset(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_BELEGNUMMERNDRUCK"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_list->setObjectName(QStringLiteral("ClientDataSet_Belegnummerndruck"));
    m_list->addField(QStringLiteral("SEL"), FieldType::Integer);
    m_list->addField(QStringLiteral("Belegnummer"), FieldType::String, 30);
    m_list->addField(QStringLiteral("Kunde"), FieldType::String, 50);
    m_list->addField(QStringLiteral("VA"), FieldType::String, 1);
    m_list->addField(QStringLiteral("Ausstellungsdatum"), FieldType::Date);
    m_list->createDataSet();
    m_list->fieldByName(QStringLiteral("Ausstellungsdatum")).setDisplayFormat(QStringLiteral("yyyy-mm-dd"));

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid1;
    SetUpListGrid(grid, m_list,
                  {{{}, QStringLiteral("Nr."), 36},
                   {QStringLiteral("SEL"), QStringLiteral("X"), 22},
                   {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 150},
                   {QStringLiteral("Belegnummer"), QStringLiteral("Belegnummer"), 190},
                   {QStringLiteral("VA"), QStringLiteral("VA"), 30},
                   {QStringLiteral("Ausstellungsdatum"), QStringLiteral("Ausstellungsdatum"), 110}});
    if (TZorvDevColumn* tick = grid->Columns().FindByField(QStringLiteral("SEL"))) {
        tick->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        tick->SetValueChecked(QStringLiteral("1"));
        tick->SetValueUnchecked(QStringLiteral("0"));
        tick->SetAlignment(Qt::AlignCenter);
    }
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("SEL"))
            RunAtScreenBoundary([this] { ToggleRow(); });
    };

    // The single receipt print's page, its memo repeated on a page of its own for every row.
    m_report = new ZorvDevReport(this);
    m_report->setObjectName(QStringLiteral("frxReport_Belegnummerndruck"));
    m_report->ReportName = kReceiptDataSet;
    m_report->Source = ZorvDevReport::SourceNew;
    QString error;
    // The definition belongs to the single receipt print, so a change there also reaches this
    // dialog. If it cannot be loaded, the constructor throws and no dialog comes into being.
    if (!m_report->LoadDefinition(TFORM_DLG_BELEGNUMMER_DRUCK::DefinitionText(), &error))
        throw ReportError(QStringLiteral("Report_Error: ") + error);
    for (ReportPage& page : m_report->Definition().pages) {
        for (ReportBand& band : page.bands) {
            if (!band.findObject(kReceiptMemo))
                continue;
            // PrintReceiptNumbers looks the band up again by the name given here. If no band holds
            // the memo, nothing is renamed and the print ends there with an error message.
            band.type = BandType::MasterData;
            band.name = kReceiptBand;
            band.startNewPage = true;
        }
    }
    m_report->AddDataSet(kReceiptDataSet, m_list);

    const auto select = [this](Selection selection) {
        return [this, selection] { RunAtScreenBoundary([this, selection] { SetSelection(selection); }); };
    };
    connect(m_ui->Button_AlleAuswaehlen, &QPushButton::clicked, this, select(Selection::All));
    connect(m_ui->Button_AuswahlUmkehren, &QPushButton::clicked, this, select(Selection::Invert));
    connect(m_ui->Button_AuswahlEntfernen, &QPushButton::clicked, this, select(Selection::None));
    connect(m_ui->Button_Verordnung, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { PrintReceiptNumbers(QStringLiteral("VO")); }); });
    connect(m_ui->Button_Teilnahmeliste, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { PrintReceiptNumbers(QStringLiteral("TN")); }); });
    connect(m_ui->Button_Beenden, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_BELEGNUMMERNDRUCK::~TFORM_DLG_BELEGNUMMERNDRUCK()
{
    // Grid and list both belong to the dialog and are deleted by its base classes after this body.
    // Detaching first keeps the grid from pointing at a list that is already gone.
    m_ui->ZorvDevDbGrid1->SetDataSource(nullptr);
}

TZorvDevDbGrid* TFORM_DLG_BELEGNUMMERNDRUCK::ZorvDevDbGrid1() const
{
    return m_ui->ZorvDevDbGrid1;
}

void TFORM_DLG_BELEGNUMMERNDRUCK::showEvent(QShowEvent* event)
{
    // Appending moves the current row along, so a freshly filled list would otherwise open at its
    // end.
    QDialog::showEvent(event);
    m_list->first();
}

void TFORM_DLG_BELEGNUMMERNDRUCK::AddReceipt(const QString& belegnummer, const QString& kunde, const QDate& issued,
                                             const QString& kind)
{
    m_list->append();
    m_list->fieldByName(QStringLiteral("SEL")).setValue(1);
    m_list->fieldByName(QStringLiteral("Belegnummer")).setValue(belegnummer);
    // Cut to the 50 characters the field was created with, as VA below is cut to its single one: a
    // kind "ABC" is stored as "A".
    m_list->fieldByName(QStringLiteral("Kunde")).setValue(kunde.left(50));
    m_list->fieldByName(QStringLiteral("VA")).setValue(kind.left(1));
    // An invalid date is stored as an empty value, so the column stays blank.
    m_list->fieldByName(QStringLiteral("Ausstellungsdatum")).setValue(issued.isValid() ? QVariant(issued) : QVariant());
    m_list->post();
}

void TFORM_DLG_BELEGNUMMERNDRUCK::SetSelection(Selection selection)
{
    m_list->checkBrowseMode();
    const Bookmark current = m_list->bookmark();
    m_list->disableControls();
    // Runs on an exception too. The old row is restored before the controls are enabled again, so
    // the grid does not follow the cursor through the loop.
    const ScopeGuard restore([this, current] {
        if (current.isValid())
            m_list->gotoBookmark(current);
        m_list->enableControls();
    });
    // Record numbers start at 1. The print's filter is off by now, so unticked rows are reached as
    // well.
    for (int row = 1; row <= m_list->recordCount(); ++row) {
        m_list->setRecNo(row);
        Field& tick = m_list->fieldByName(QStringLiteral("SEL"));
        // Inverting relies on ticks being 0 or 1: 1 - 1 gives 0 and 1 - 0 gives 1.
        const int ticked = selection == Selection::All ? 1 : selection == Selection::None ? 0 : 1 - tick.asInteger();
        m_list->edit();
        tick.setValue(ticked);
        m_list->post();
    }
}

void TFORM_DLG_BELEGNUMMERNDRUCK::ToggleRow()
{
    if (m_list->isEmpty())
        return;
    Field& tick = m_list->fieldByName(QStringLiteral("SEL"));
    m_list->edit();
    tick.setValue(tick.asInteger() == 1 ? 0 : 1);
    m_list->post();
}

void TFORM_DLG_BELEGNUMMERNDRUCK::PrintReceiptNumbers(const QString& mode)
{
    m_list->checkBrowseMode();
    // The report reads m_list itself, so this filter is what limits the pages to ticked rows: with
    // 3 of 10 rows ticked, 3 pages come out. The guard lifts it on the early returns and on
    // exceptions too; otherwise the unticked rows would stay hidden in the grid.
    m_list->setFilterText(QStringLiteral("SEL = 1"));
    m_list->setFiltered(true);
    const ScopeGuard unfilter([this] { m_list->setFiltered(false); });
    if (m_list->isEmpty()) {
        ShowHint(QStringLiteral("Kein Datensatz für Belegnummerndruck ausgewählt"));
        return;
    }
    ReportBand* band = m_report->Definition().findBand(kReceiptBand);
    ReportObject* memo = m_report->Definition().findObject(kReceiptMemo);
    if (!band || !memo) {
        ShowError(QStringLiteral("Fehler bei der Datenübergabe an den Belegnummerndruck"));
        return;
    }
    // The name must be the one passed to AddDataSet in the constructor, and the memo's expression
    // below uses it too.
    band->dataset = kReceiptDataSet;
    memo->text = QStringLiteral("[Belegnummerndruck.Belegnummer]");
    // The position is set anew for each print, so a "TN" print after a "VO" print does not inherit
    // the earlier place.
    TFORM_DLG_BELEGNUMMER_DRUCK::PlaceBelegnummer(*memo, mode);
    (void)m_report->PrintPrepared(m_report->Prepare());
}
