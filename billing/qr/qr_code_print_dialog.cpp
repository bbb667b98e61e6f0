/*
 * Turns the prescriptions billed in one run into sheets of QR codes with a report preview.
 * SetBillingRun opens the run's list and keeps its number and time. PrintCodes needs both to read
 * the billed visits in one statement, so it has to come first. Between the two, clicks in the grid
 * sort the list and flip ticks. For each ticked row fillPlace builds a document from the row and
 * its visits, encodes it and writes it into one of six places in the print dataset, where one
 * record is one page.
 */
#include "billing/qr/qr_code_print_dialog.h"

#include <QBuffer>
#include <QFile>
#include <QPushButton>

#include <map>
#include <utility>

#include "billing/qr/qr_code_print_sql.h"
#include "billing/qr/vo_generator.h"
#include "components/grid/db_grid.h"
#include "components/grid/list_grid.h"
#include "components/qr/qr_encoder.h"
#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "reports/engine/report_error.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/screen_boundary.h"
#include "ui_qr_code_print_dialog.h"

namespace {
// Codes on one sheet.
constexpr int kPlacesPerPage = 6;
// The name under which the report knows the print dataset; it differs from the dataset's object
// name.
const QString kQrCodesDataSet = QStringLiteral("QRCodes");
// Holds 1 for ticked and 0 for not ticked; the grid's check box, ToggleRow and PrintCodes all go
// by these values.
const QString kQrTick = QStringLiteral("SEL");
// Where the sheets come from, in every code.
const QString kQrApplication = QStringLiteral("Movanta®");
// The practice-site number of a prescription without one.
const QString kNoPracticeSite = QStringLiteral("999999999");

// The PNG bytes the report's picture reads.
QByteArray QrPictureBytes(const QImage& code)
{
    // Declared before the buffer that writes into it, so that it outlives the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    code.save(&buffer, "PNG");
    return bytes;
}
} // namespace

// Outside the anonymous namespace: the macro declares the resource's own function.
static void initQrCodeReports()
{
    // Registers the resource explicitly, because a linker may drop its automatic registration when
    // it comes from a static library.
    Q_INIT_RESOURCE(qr_code_reports);
}

// The datasets and the report are children of the dialog, so Qt deletes them with it. No list is
// opened here; that is left to SetBillingRun.
TForm_DLG_QRCodePrint::TForm_DLG_QRCodePrint(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_QRCodePrint>()), m_list(new TZorvDevADODataSet(this)),
      m_print(new Dataset(this)), m_report(new ZorvDevReport(this))
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_DLG_QRCodePrint"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_list->setObjectName(QStringLiteral("ADOQuery_QRCode_Print"));
    // No update table: the ticks stay in the list.
    m_list->setLockType(LockType::Optimistic);
    // Set as a hook because SetBillingRun can open the list again with another statement. Only the
    // tick stays writable.
    m_list->AfterOpen = [](Dataset& list) {
        for (Field* field : list.fields())
            field->setReadOnly(field->fieldName() != kQrTick);
    };

    m_print->setObjectName(QStringLiteral("ClientDataSet_QRCode_Print"));
    // One set of fields for each place on the page, told apart by the suffix 1 to 6. fillPlace
    // puts together the same names, so a field renamed here must be renamed there too.
    for (int place = 1; place <= kPlacesPerPage; ++place) {
        const QString n = QString::number(place);
        m_print->addField(QStringLiteral("QRCode_") + n, FieldType::Blob);
        m_print->addField(QStringLiteral("Kunde_") + n, FieldType::String, 120);
        m_print->addField(QStringLiteral("AD_") + n, FieldType::Date);
        m_print->addField(QStringLiteral("AB_") + n, FieldType::Currency);
        m_print->addField(QStringLiteral("HM_") + n, FieldType::Integer);
        m_print->addField(QStringLiteral("Lfd_Nr_") + n, FieldType::Integer);
    }
    // Without a suffix, as the six places of a record share one page.
    m_print->addField(QStringLiteral("CurrentPage"), FieldType::String, 40);

    m_report->setObjectName(QStringLiteral("frxReport_QRCode"));
    m_report->ReportName = QStringLiteral("QRCode");
    m_report->Source = ZorvDevReport::SourceNew;
    QString error;
    // Ends the construction, so a dialog that exists has its definition loaded.
    if (!m_report->LoadDefinition(DefinitionText(), &error))
        throw ReportError(QStringLiteral("Report_Error: ") + error);
    m_report->AddDataSet(kQrCodesDataSet, m_print);

    TQRCodePrintGrid* grid = m_ui->ZorvDevDbGrid_QRCode_Print;
    SetUpListGrid(grid, m_list,
                  {{kQrTick, kQrTick, 22},
                   {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 250},
                   {QStringLiteral("Kostentraeger"), QStringLiteral("Kostenträger"), 200}});
    if (TZorvDevColumn* tick = grid->Columns().FindByField(kQrTick)) {
        tick->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        tick->SetValueChecked(QStringLiteral("1"));
        tick->SetValueUnchecked(QStringLiteral("0"));
        tick->SetAlignment(Qt::AlignCenter);
    }
    grid->SetTopLeftMenuEnabled(true);
    grid->SetTopLeftMenuLabelExporting(QStringLiteral("Exportieren"));
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == kQrTick)
            RunAtScreenBoundary([this] { ToggleRow(); });
    };
    // The grid calls this after its own title handling, so the sort chosen here is the last one
    // set.
    grid->OnColumnTitleClick = [this](TZorvDevColumn* column) {
        if (column)
            RunAtScreenBoundary([this, column] { ZorvDevDbGrid_QRCode_PrintTitleClick(column->FieldName()); });
    };

    connect(m_ui->Button_PrintPreview, &QPushButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { PrintCodes(); }); });
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// The grid and its list are both children of the dialog. Parting them first keeps the grid from
// reaching for a list that Qt has already deleted.
TForm_DLG_QRCodePrint::~TForm_DLG_QRCodePrint()
{
    m_ui->ZorvDevDbGrid_QRCode_Print->SetDataSource(nullptr);
}

TZorvDevDbGrid* TForm_DLG_QRCodePrint::ZorvDevDbGrid_QRCode_Print() const
{
    return m_ui->ZorvDevDbGrid_QRCode_Print;
}

// Returns an empty text when the resource cannot be opened; the constructor leaves it to
// LoadDefinition to report that.
QString TForm_DLG_QRCodePrint::DefinitionText()
{
    initQrCodeReports();
    QFile file(QStringLiteral(":/billing/qr/qrcode.xml"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The time is kept twice: as text for the report's variable and parsed for the statements. A text
// in another format parses to an invalid QDateTime.
void TForm_DLG_QRCodePrint::SetBillingRun(const QString& billingDateTime, const QString& ik,
                                          const QString& ikDescription)
{
    const QDateTime runTime = QDateTime::fromString(billingDateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_list->close();
    m_list->setCommandText(SqlQRCodePrintList(ik, runTime));
    m_list->open();
    m_list->setIndexFieldNames(QStringLiteral("Kunde"));
    m_list->first();
    if (m_list->isEmpty())
        return;
    m_billingDateTime = billingDateTime;
    m_runTime = runTime;
    m_ik = ik;
    m_ikDescription = ikDescription;
}

// Reads a single stage with its own statement, while PrintCodes reads the whole run at once. The
// fees are added up from whole cents, so nothing is rounded. Without rows there are no dates and
// the sum keeps its default.
TForm_DLG_QRCodePrint::BilledVisits TForm_DLG_QRCodePrint::OpenBilledVisits(const QString& rezeptId, int standort,
                                                                            const QDate& arBis,
                                                                            const QDateTime& arDatum)
{
    TZorvDevADODataSet query;
    query.setCommandText(SqlBilledVisits(rezeptId, standort, arBis, arDatum));
    query.open();
    BilledVisits visits;
    for (query.first(); !query.eof(); query.next()) {
        visits.dates << query.fieldByName(QStringLiteral("Datum")).asDateTime();
        visits.sum += Money::fromCents(query.fieldByName(QStringLiteral("WertInCent")).asLargeInt());
    }
    return visits;
}

namespace {
using RunVisits = std::map<std::pair<QString, int>, TForm_DLG_QRCodePrint::BilledVisits>;

// The visits of every billed stage of the run in one statement, by prescription and location.
RunVisits OpenBilledVisitsOfRun(const QString& ik, const QDateTime& runTime)
{
    // Saves PrintCodes a statement per ticked row. The visits of unticked prescriptions are read
    // along and simply not looked up.
    TZorvDevADODataSet query;
    query.setCommandText(SqlBilledVisitsOfRun(ik, runTime));
    query.open();
    RunVisits visits;
    const Field& rezeptId = query.fieldByName(QStringLiteral("Rezept_ID"));
    const Field& standort = query.fieldByName(QStringLiteral("Standort_ID"));
    const Field& datum = query.fieldByName(QStringLiteral("Datum"));
    const Field& wert = query.fieldByName(QStringLiteral("WertInCent"));
    for (query.first(); !query.eof(); query.next()) {
        // The first row of a pair creates its entry and later rows add to it: three visits of 500,
        // 500 and 700 cents give three dates and 1700 cents. The location is part of the key, so
        // equal prescription numbers at two locations stay apart.
        TForm_DLG_QRCodePrint::BilledVisits& stage = visits[{rezeptId.asString(), standort.asInteger()}];
        stage.dates << datum.asDateTime();
        stage.sum += Money::fromCents(wert.asLargeInt());
    }
    return visits;
}
} // namespace

void TForm_DLG_QRCodePrint::ZorvDevDbGrid_QRCode_PrintTitleClick(const QString& fieldName)
{
    if (!m_list->active() || m_list->isEmpty() || fieldName.isEmpty())
        return;
    const QList<SortKey>& keys = m_list->sortKeys();
    // With the list sorted by "Kunde" ascending, a click on "Kunde" gives descending and the next
    // click ascending again. Only the first key counts, and the new sort replaces all the keys.
    const bool descending =
        !keys.isEmpty() && keys.first().field.compare(fieldName, Qt::CaseInsensitive) == 0 && !keys.first().descending;
    m_list->setSortKeys({SortKey{fieldName, descending}});
}

void TForm_DLG_QRCodePrint::ToggleRow()
{
    if (!m_list->active() || m_list->isEmpty())
        return;
    Field& tick = m_list->fieldByName(kQrTick);
    // Posted at once, so the row does not stay in edit mode. Any value other than 1 turns into 1.
    m_list->edit();
    tick.setValue(tick.asInteger() == 1 ? 0 : 1);
    m_list->post();
}

void TForm_DLG_QRCodePrint::PrintCodes()
{
    // Whatever happens, the dialog ends with the print.
    const ScopeGuard done([this] { accept(); });
    const QrEncoder& encoder = QRCodeEncoder();
    // The guard is already set, so this return closes the dialog too, without a preview.
    if (!encoder.Usable())
        return;

    m_print->close();
    m_print->createDataSet();
    int ticked = 0;
    if (m_list->active()) {
        // Ends a pending edit before the ticks are counted. The count reads by row index from 0
        // and leaves the current row alone.
        m_list->checkBrowseMode();
        for (int row = 0; row < m_list->recordCount(); ++row)
            ticked += m_list->rowValue(row, m_list->fieldByName(kQrTick)).toInt() == 1 ? 1 : 0;
    }
    // Rounds up: 12 ticks give 17 / 6 = 2 pages, 13 give 18 / 6 = 3 and none gives 0. It is needed
    // before the first place is filled, as each page names the total.
    const int pages = (ticked + kPlacesPerPage - 1) / kPlacesPerPage;
    if (ticked > 0) {
        const Bookmark current = m_list->bookmark();
        m_list->disableControls();
        // Runs at the end of this block, before the preview, and also when a code fails. It
        // returns to the user's row while the controls are still disabled, so the grid does not
        // follow the jumps.
        const ScopeGuard restore([this, current] {
            if (m_list->bookmarkValid(current))
                m_list->gotoBookmark(current);
            m_list->enableControls();
        });
        const RunVisits visits = OpenBilledVisitsOfRun(m_ik, m_runTime);
        int printed = 0;
        // Record numbers start at 1. The walk follows the list's current sort, so a click on a
        // title also changes the order of the codes.
        for (int row = 1; row <= m_list->recordCount(); ++row) {
            m_list->setRecNo(row);
            if (m_list->fieldByName(kQrTick).asInteger() != 1)
                continue;
            // The codes printed so far, 0 to 5, go to places 1 to 6 of page 1; the seventh code
            // has printed = 6 and starts page 2 at place 1.
            const int place = printed % kPlacesPerPage + 1;
            if (place == 1)
                m_print->append();
            // A prescription without visits in the run still gets its code, with no dates and a
            // default sum.
            const auto stage = visits.find({m_list->fieldByName(QStringLiteral("Rezept_ID")).asString(),
                                            m_list->fieldByName(QStringLiteral("Standort_ID")).asInteger()});
            fillPlace(place, row, printed / kPlacesPerPage + 1, pages,
                      stage == visits.end() ? BilledVisits() : stage->second);
            ++printed;
            // A page is posted when it is full or holds the last code: 8 ticks post after the
            // sixth and the eighth. This relies on the count above matching the rows met here.
            if (place == kPlacesPerPage || printed == ticked)
                m_print->post();
        }
    }
    // Set before Prepare builds the pages. With nothing ticked the report is still prepared, from
    // an empty dataset.
    m_report->SetVariable(QStringLiteral("LEB"), m_ikDescription);
    m_report->SetVariable(QStringLiteral("IK_LEB"), m_ik);
    m_report->SetVariable(QStringLiteral("AR_Datum"), m_billingDateTime);
    m_report->ShowPrepared(m_report->Prepare());
}

// Reads the list's current row and writes into the open record of the print dataset. The caller
// must have moved to the row and appended the record, and posts it afterwards. The running number
// is the row's position in the whole list, so unticked rows leave gaps.
void TForm_DLG_QRCodePrint::fillPlace(int place, int runningNumber, int page, int pages, const BilledVisits& visits)
{
    const auto text = [this](const char* field) { return m_list->fieldByName(QLatin1String(field)).asString(); };
    const auto date = [this](const char* field) { return m_list->fieldByName(QLatin1String(field)).asDate(); };
    const QString kunde = text("Kunde");
    const QString position = text("RehaPosNr").trimmed();
    // Everything that does not begin with 70, an empty position included, takes the Rehasport
    // form.
    const auto create =
        position.startsWith(QLatin1String("70")) ? &TVOXml::CreateFunktionstrainingVO : &TVOXml::CreateRehasportVO;
    std::unique_ptr<TVOGenerator> act =
        (VOXml.*create)(position, static_cast<int>(visits.dates.size()), visits.dates, date("gueltigAb"),
                        date("gueltigBis"), date("Ausstellungsdatum"));
    act->HealthInsurance = QStringLiteral("10") + text("KK_Nummer");
    act->Customer = VOXml.CreateCustomer(kunde, text("VersichertenNr"), date("Geburtsdatum"), 1, 8, nullptr);
    // Trimmed first, so that a number of blanks counts as missing as well.
    const QString bsnr = text("BSNR").trimmed();
    act->Doctor = VOXml.CreateDoctor(text("VertragsarztNr"), bsnr.isEmpty() ? kNoPracticeSite : bsnr,
                                     QStringLiteral("-"), nullptr);
    act->Price = visits.sum;
    act->Praxis =
        VOXml.CreatePraxis(m_ik, 12, position.startsWith(QLatin1String("60")) ? 61 : 62, {},
                           VOXml.CreateAddress(QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")));
    // Joined without a separator: prescription 4711 billed on 2024-03-05 at 14:07:09 gives
    // 471120240305140709.
    act->Reference =
        text("Rezept_ID") +
        m_list->fieldByName(QStringLiteral("AR_Datum")).asDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    act->Application = kQrApplication;
    // Comes after every part of the document has been set, since GetXml writes them out.
    const QImage code = QRCodeEncoder().Encode(act->GetXml(), kunde);

    const QString n = QString::number(place);
    m_print->fieldByName(QStringLiteral("QRCode_") + n).setValue(QrPictureBytes(code));
    m_print->fieldByName(QStringLiteral("Kunde_") + n).setValue(kunde);
    const QDate issued = date("Ausstellungsdatum");
    // An invalid date is stored as null.
    m_print->fieldByName(QStringLiteral("AD_") + n).setValue(issued.isValid() ? QVariant(issued) : QVariant());
    m_print->fieldByName(QStringLiteral("AB_") + n).setMoney(visits.sum);
    // A position that is not a number is stored as 0 here, while the code carries its text.
    m_print->fieldByName(QStringLiteral("HM_") + n).setValue(position.toInt());
    m_print->fieldByName(QStringLiteral("Lfd_Nr_") + n).setValue(runningNumber);
    // Each place of a page writes the same text again, such as "Seite 2 von 3".
    m_print->fieldByName(QStringLiteral("CurrentPage"))
        .setValue(QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
}
