/*
 * Records payments, payment dates and remarks for the rows of one billing. The edits live in
 * m_list alone: ticking, booking and clearing change its rows and the sums shown. ApplyChanges
 * writes them through ApplyRow in one transaction, and a changed row is written only while the
 * database still holds what the list read. OpenList then reads everything anew; Discard does the
 * same without writing. Work over all rows runs inside a RowPass, which mutes the handlers for
 * single rows, so sums and controls are refreshed after it has ended.
 */
#include "billing/past_runs/payments_dialog.h"

#include <QAbstractItemDelegate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "billing/past_runs/payments_sql.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/money.h"
#include "data/core/questions.h"
#include "data/core/scope_guard.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/field_link.h"
#include "data/domain/check_ar.h"
#include "data/domain/domain_sql.h"
#include "data/domain/stage_writes_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_payments_dialog.h"

namespace {
const QString kPaid = QStringLiteral("Zahlung_Betrag");
const QString kPaidOn = QStringLiteral("Zahlung_Am");
const QString kValue = QStringLiteral("AR_Wert");
const QString kDiff = QStringLiteral("Zahlung_Diff");
const QString kTick = QStringLiteral("SEL");
const QString kRemark = QStringLiteral("Bemerkung");
const QColor kGrey(128, 128, 128);

Money AmountOf(const QVariant& value)
{
    // Null or a value of another type counts as zero, so sums and colours need no test of their
    // own.
    return IsMoneyValue(value) ? value.value<Money>() : Money();
}

// "%8.2n EUR" at a German desk.
QString PaymentSumText(const QString& caption, Money amount)
{
    // Pads the amount on the left to eight characters: "12,50" gets three blanks. A longer amount
    // is not cut.
    return caption + QStringLiteral("%1 EUR").arg(amount.format(QStringLiteral("#,##0.00")), 8);
}

QString TrimmedText(const QVariant& value)
{
    // Null, empty and blank text all become empty, which is how ApplyRow tells whether there is a
    // remark at all.
    return IsNullValue(value) ? QString() : value.toString().trimmed();
}

// A pass over all rows: BeginIteration now, EndIteration when the scope ends.
class RowPass {
public:
    // If a pass is already running, BeginIteration throws and this destructor never runs, so the
    // outer pass stays in force.
    explicit RowPass(TFORM_Dlg_AR_Kuerzungen& dialog) : m_dialog(dialog) { m_dialog.BeginIteration(); }
    // EndIteration can throw. Without noexcept(false) a destructor is noexcept, and the exception
    // would end the program.
    ~RowPass() noexcept(false) { m_dialog.EndIteration(); }
    RowPass(const RowPass&) = delete;
    RowPass& operator=(const RowPass&) = delete;

private:
    TFORM_Dlg_AR_Kuerzungen& m_dialog;
};
} // namespace

std::unique_ptr<TFORM_Dlg_AR_Kuerzungen> TFORM_Dlg_AR_Kuerzungen::Create(QWidget* owner, const QString& ikNummer,
                                                                         const QDateTime& runTime, const QString& rn)
{
    // The right is checked before anything is built or read; the caller must expect nullptr.
    if (!Session().may(Right::ChangeReceivables)) {
        ShowError(QStringLiteral("Für diese Funktion benötigen Sie Sonderrechte!"));
        return nullptr;
    }
    std::unique_ptr<TFORM_Dlg_AR_Kuerzungen> dialog(new TFORM_Dlg_AR_Kuerzungen(owner, ikNummer, runTime, rn));
    dialog->OpenList();
    return dialog;
}

TFORM_Dlg_AR_Kuerzungen::TFORM_Dlg_AR_Kuerzungen(QWidget* owner, const QString& ikNummer, const QDateTime& runTime,
                                                 const QString& rn)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_Dlg_AR_Kuerzungen>()), m_list(new TZorvDevADODataSet(this)),
      m_ikNummer(ikNummer), m_runTime(runTime), m_rn(rn)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_Dlg_AR_Kuerzungen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Abrechnung vom ") + runTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) +
                   QStringLiteral(" Rechnungsnummer: \"") + rn + u'"');
    const QDate today = Session().serverDate();
    // The server's day, not the desk's clock, is the latest payment date that can be chosen.
    m_ui->DateTimePicker_ZahlungAm->setMaximumDate(today);
    m_ui->DateTimePicker_ZahlungAm->setDate(today);

    m_list->setObjectName(QStringLiteral("ADOQueryListe"));
    // No update table: the edits stay in the list until ApplyChanges writes them.
    m_list->setLockType(LockType::Optimistic);
    m_list->addField(kDiff, FieldType::Bcd, 0, FieldKind::Calculated);
    // A value of 100.00 with 80.00 paid gives -20.00. Without an amount the difference is zero,
    // not the whole value, so an open row does not look like a shortfall.
    m_list->OnCalcFields = [](Dataset& list) {
        const Field& paid = list.fieldByName(kPaid);
        list.fieldByName(kDiff).setMoney(paid.isNull() ? Money() : paid.asMoney() - list.fieldByName(kValue).asMoney());
    };
    m_list->AfterOpen = [](Dataset& list) {
        // Only the tick, the amount, the date and the remark take input. The other fields include
        // the keys and the old values that ApplyRow relies on, so they must stay as read.
        for (Field* field : list.fields()) {
            const QString& name = field->fieldName();
            field->setReadOnly(name != kTick && name != kPaid && name != kPaidOn && name != kRemark);
        }
        for (const QString& name : {kValue, kPaid, kDiff})
            list.fieldByName(name).setDisplayFormat(QStringLiteral("0.00"));
        list.fieldByName(kPaidOn).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    };
    // Keeps the row's values in field order, as IsRecordModified compares them by index.
    m_list->BeforeEdit = [this](Dataset& list) {
        m_editStart.clear();
        for (Field* field : list.fields())
            m_editStart << field->value();
    };
    // During a pass this would add up the whole list once per row; the methods that run a pass
    // refresh the sums themselves.
    m_list->AfterPost = [this](Dataset&) {
        if (!m_iterating)
            ShowSums();
    };
    m_list->AfterScroll = [this](Dataset&) {
        if (!m_iterating)
            UpdateEditing();
    };
    new FieldLink(m_ui->DBEditBemerkung, m_list, kRemark, this);

    // The panels' order is fixed by ShowSums: invoice amount, difference, amount paid.
    for (int i = 0; i < 3; ++i) {
        m_sums[i] = new QLabel(this);
        m_sums[i]->setObjectName(QStringLiteral("StatusPanel_%1").arg(i));
        m_sums[i]->setMinimumWidth(200);
        m_ui->StatusBar_Summen->addWidget(m_sums[i]);
    }
    SetUpGrid();

    const auto atBoundary = [this](void (TFORM_Dlg_AR_Kuerzungen::*step)()) {
        return [this, step] { RunAtScreenBoundary([this, step] { (this->*step)(); }); };
    };
    connect(m_ui->Edit_Suche, &QLineEdit::textChanged, this,
            [this](const QString& text) { RunAtScreenBoundary([this, text] { SetSearch(text); }); });
    connect(m_ui->Button_Verbuchen, &QPushButton::clicked, this, atBoundary(&TFORM_Dlg_AR_Kuerzungen::BookPayments));
    connect(m_ui->Button_Uebernehmen, &QPushButton::clicked, this, atBoundary(&TFORM_Dlg_AR_Kuerzungen::ApplyChanges));
    connect(m_ui->Button_Verwerfen, &QPushButton::clicked, this, atBoundary(&TFORM_Dlg_AR_Kuerzungen::Discard));
    connect(m_ui->Button_Schliessen, &QPushButton::clicked, this, atBoundary(&TFORM_Dlg_AR_Kuerzungen::CloseClicked));
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_Dlg_AR_Kuerzungen::~TFORM_Dlg_AR_Kuerzungen()
{
    // The grid lets go of the list while both still exist; the base class deletes the dialog's
    // children only later.
    m_ui->ZorvDevDbGrid->SetDataSource(nullptr);
}

void TFORM_Dlg_AR_Kuerzungen::SetUpGrid()
{
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid;
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    TZorvDevColumn* number = grid->Columns().Add(QString(), QStringLiteral("lfdNr"), 40);
    number->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
    number->SetIndexFormat(QStringLiteral("%2.2d"));
    TZorvDevColumn* tick = grid->Columns().Add(kTick, QStringLiteral("X"), 22);
    tick->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    // The texts match the 1 and 0 that ToggleRow, ToggleAll and BookPayments store in the tick
    // field.
    tick->SetValueChecked(QStringLiteral("1"));
    tick->SetValueUnchecked(QStringLiteral("0"));
    tick->SetAlignment(Qt::AlignCenter);
    grid->Columns().Add(QStringLiteral("Kunde"), QStringLiteral("Kunde"), 180);
    grid->Columns().Add(QStringLiteral("BN"), QStringLiteral("BelegNr"), 80);
    for (const auto& [field, caption] :
         {std::pair{kValue, QStringLiteral("AR Wert")}, std::pair{kPaidOn, QStringLiteral("Zahlung Am")},
          std::pair{kPaid, QStringLiteral("gezahlt")}, std::pair{kDiff, QStringLiteral("Differenz")}}) {
        TZorvDevColumn* column = grid->Columns().Add(field, caption, 80);
        if (field != kPaidOn)
            column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grid->Columns().Add(kRemark, QStringLiteral("Bemerkung"), 200);
    // Only the amount is typed in the grid, and UpdateEditing opens that column just for rows with
    // a payment date. Ticks change by click or key, remarks in the edit field below the FieldLink.
    for (int i = 0; i < grid->Columns().Count(); ++i)
        grid->Columns().Items(i)->SetReadOnly(grid->Columns().Items(i)->FieldName() != kPaid);
    grid->SetOptions(grid->Options() | TDBGridOption::dgEditing);
    grid->SetReadOnly(false);
    grid->SetDataSource(m_list);
    grid->EndLoad();
    grid->horizontalHeader()->setStretchLastSection(true);
    // With default drawing off, the handler must paint each cell itself: either by hand or through
    // DefaultDrawColumnCell.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        TGridCanvas& canvas = grid->Canvas();
        const QString field = column ? column->FieldName() : QString();
        // Grey for zero, which includes rows without an amount; red for too much as well as too
        // little.
        if (field == kDiff)
            canvas.FontColor = AmountOf(grid->DrawingValue(kDiff)).isZero() ? kGrey : QColor(Qt::red);
        // Without an amount the cell shows the value, grey until a payment date is set.
        if (field == kPaid && IsNullValue(grid->DrawingValue(kPaid)) && canvas.Painter) {
            QPainter& p = *canvas.Painter;
            p.fillRect(rect, canvas.Brush);
            p.setFont(canvas.Font);
            p.setPen(IsNullValue(grid->DrawingValue(kPaidOn)) ? kGrey : canvas.FontColor);
            p.drawText(rect.adjusted(2, 2, -3, -1), Qt::AlignRight | Qt::AlignVCenter,
                       AmountOf(grid->DrawingValue(kValue)).format(QStringLiteral("0.00")));
            // The default drawing must not follow here: it would paint the empty amount over the
            // value just drawn.
            return;
        }
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        RunAtScreenBoundary([this, column] {
            // ToggleRow refreshes the controls itself. A click elsewhere does it here, which also
            // ends the remark rule that ToggleAll leaves behind.
            if (column && column->FieldName() == kTick && m_list->active() && !m_list->isEmpty())
                ToggleRow();
            else
                EnableSelectionControls(false);
            UpdateEditing();
        });
    };
    grid->OnTitlesClick = [this](QObject*) { RunAtScreenBoundary([this] { ToggleAll(); }); };
    connect(grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, [this] { UpdateEditing(); });
    // Return in a cell stores the row at once; the cell is committed just before.
    connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Qt's delegate sends this hint for Return. Tab and Escape close the editor with
                // other hints, so they do not store the row here.
                if (hint == QAbstractItemDelegate::SubmitModelCache && m_list->state() == DatasetState::Edit)
                    RunAtScreenBoundary([this] { m_list->post(); });
            });
    // Sends the grid's key presses through eventFilter before the grid sees them.
    grid->installEventFilter(this);
}

TZorvDevDbGrid* TFORM_Dlg_AR_Kuerzungen::ZorvDevDbGrid() const
{
    return m_ui->ZorvDevDbGrid;
}

QDateEdit* TFORM_Dlg_AR_Kuerzungen::DateTimePicker_ZahlungAm() const
{
    return m_ui->DateTimePicker_ZahlungAm;
}

QLineEdit* TFORM_Dlg_AR_Kuerzungen::DBEditBemerkung() const
{
    return m_ui->DBEditBemerkung;
}

QLineEdit* TFORM_Dlg_AR_Kuerzungen::Edit_Suche() const
{
    return m_ui->Edit_Suche;
}

QPushButton* TFORM_Dlg_AR_Kuerzungen::Button_Verbuchen() const
{
    return m_ui->Button_Verbuchen;
}

QString TFORM_Dlg_AR_Kuerzungen::CountText() const
{
    return m_ui->Panel_Anzahl->text();
}

QString TFORM_Dlg_AR_Kuerzungen::SumText(int panel) const
{
    // An index outside 0 to 2 gives an empty text.
    return panel >= 0 && panel < 3 ? m_sums[panel]->text() : QString();
}

void TFORM_Dlg_AR_Kuerzungen::BeginIteration()
{
    // Passes do not nest. The check comes first, so a refused start leaves the running pass and
    // the controls untouched.
    if (m_iterating)
        throw DataError(QStringLiteral("Stapelaufruf nicht erlaubt!"));
    m_iterating = true;
    m_list->disableControls();
    m_ui->ZorvDevDbGrid->setUpdatesEnabled(false);
}

void TFORM_Dlg_AR_Kuerzungen::EndIteration()
{
    if (!m_iterating)
        throw DataError(QStringLiteral("Keine Iteration gestartet!"));
    m_iterating = false;
    m_list->enableControls();
    m_ui->ZorvDevDbGrid->setUpdatesEnabled(true);
}

void TFORM_Dlg_AR_Kuerzungen::OpenList()
{
    {
        // The inner scope ends the pass before the controls, count and sums below are refreshed.
        RowPass pass(*this);
        // The receipt number finds the current row again after the reload, since row positions may
        // have changed. If it is gone or hidden by the search, the first row is chosen.
        const QVariant current =
            m_list->active() && !m_list->isEmpty() ? m_list->fieldByName(QStringLiteral("BN")).value() : QVariant();
        m_list->close();
        m_list->setFiltered(false);
        m_list->setCommandText(SqlBuildPayments(m_ikNummer, m_runTime, m_rn));
        m_list->open();
        m_list->setIndexFieldNames(QStringLiteral("Kunde"));
        // Taken while no filter is set: ShowCount needs the full number for texts such as "3 von
        // 120 Datensätzen".
        m_allRows = m_list->recordCount();
        if (!m_search.isEmpty()) {
            m_list->setFilterText(FilterLikeExpr(m_list, QStringLiteral("Kunde"), m_search) + QStringLiteral(" OR ") +
                                  FilterLikeExpr(m_list, QStringLiteral("BN"), m_search));
            m_list->setFiltered(true);
        }
        if (current.isNull() || !m_list->locate(QStringLiteral("BN"), current))
            m_list->first();
    }
    EnableSelectionControls(false);
    ShowCount();
    UpdateEditing();
}

void TFORM_Dlg_AR_Kuerzungen::SetSearch(const QString& text)
{
    // A row in edit is settled before the filter changes which rows are visible.
    m_list->checkBrowseMode();
    // A search of blanks only counts as none and shows all rows again.
    m_search = text.trimmed();
    if (m_search.isEmpty()) {
        m_list->setFiltered(false);
    } else {
        m_list->setFilterText(FilterLikeExpr(m_list, QStringLiteral("Kunde"), m_search) + QStringLiteral(" OR ") +
                              FilterLikeExpr(m_list, QStringLiteral("BN"), m_search));
        m_list->setFiltered(true);
    }
    ShowCount();
}

void TFORM_Dlg_AR_Kuerzungen::ShowCount()
{
    if (!m_list->active())
        m_ui->Panel_Anzahl->setText(QStringLiteral("keine Daten verfügbar"));
    else if (m_list->recordCount() == m_allRows)
        m_ui->Panel_Anzahl->setText(QString::number(m_allRows) + QStringLiteral(" Datensätze"));
    else
        m_ui->Panel_Anzahl->setText(QString::number(m_list->recordCount()) + QStringLiteral(" von ") +
                                    QString::number(m_allRows) + QStringLiteral(" Datensätzen"));
    // The sums cover the rows the search leaves, so they change together with the count.
    ShowSums();
}

void TFORM_Dlg_AR_Kuerzungen::ShowSums()
{
    // While a row is being edited the sums keep their last state; AfterPost brings them up to
    // date.
    if (m_list->state() != DatasetState::Browse)
        return;
    Money value;
    Money diff;
    Money paid;
    const Field& valueField = m_list->fieldByName(kValue);
    const Field& paidField = m_list->fieldByName(kPaid);
    // rowValue reads by index and leaves the current row where it is, so nothing scrolls.
    for (int row = 0; row < m_list->recordCount(); ++row) {
        const Money rowValue = AmountOf(m_list->rowValue(row, valueField));
        const QVariant rowPaid = m_list->rowValue(row, paidField);
        value += rowValue;
        // Rows without an amount add to the invoice amount only. With 100.00 paid at 80.00 and
        // 50.00 still open, the panels show 150.00, -20.00 and 80.00.
        if (!IsNullValue(rowPaid)) {
            paid += AmountOf(rowPaid);
            diff += AmountOf(rowPaid) - rowValue;
        }
    }
    m_sums[0]->setText(PaymentSumText(QStringLiteral("Rechnungsbetrag: "), value));
    m_sums[1]->setText(PaymentSumText(QStringLiteral("Differenz: "), diff));
    m_sums[2]->setText(PaymentSumText(QStringLiteral("Zahlbetrag: "), paid));
}

bool TFORM_Dlg_AR_Kuerzungen::AnyTicked() const
{
    if (!m_list->active())
        return false;
    const Field& tick = m_list->fieldByName(kTick);
    // Looks at the rows the search shows, the same ones BookPayments goes through.
    for (int row = 0; row < m_list->recordCount(); ++row) {
        if (m_list->rowValue(row, tick).toInt() == 1)
            return true;
    }
    return false;
}

void TFORM_Dlg_AR_Kuerzungen::EnableSelectionControls(bool remarkWhenTicked)
{
    // Booking and its date need at least one tick. With remarkWhenTicked false the remark is open
    // only while nothing is ticked; with true, as after ToggleAll, only while something is.
    const bool ticked = AnyTicked();
    m_ui->Button_Verbuchen->setEnabled(ticked);
    m_ui->DateTimePicker_ZahlungAm->setEnabled(ticked);
    m_ui->DBEditBemerkung->setEnabled(remarkWhenTicked ? ticked : !ticked);
}

void TFORM_Dlg_AR_Kuerzungen::UpdateEditing()
{
    TZorvDevColumn* paid = m_ui->ZorvDevDbGrid->Columns().FindByField(kPaid);
    // An amount needs a payment date first: on a row without one the column is read-only, and it
    // opens once BookPayments has set the date.
    const bool editable = m_list->active() && !m_list->isEmpty() && !m_list->fieldByName(kPaidOn).isNull();
    // Set only on a change: the grid lays itself out again, which reports the column anew.
    if (paid && paid->ReadOnly() == editable)
        paid->SetReadOnly(!editable);
}

void TFORM_Dlg_AR_Kuerzungen::ToggleRow()
{
    if (!m_list->active() || m_list->isEmpty())
        return;
    Field& tick = m_list->fieldByName(kTick);
    m_list->edit();
    // Anything but 1 becomes 1, so a second click takes the tick back.
    tick.setValue(tick.asInteger() == 1 ? 0 : 1);
    m_list->post();
    EnableSelectionControls(false);
}

void TFORM_Dlg_AR_Kuerzungen::ToggleAll()
{
    if (!m_list->active())
        return;
    m_list->checkBrowseMode();
    {
        RowPass pass(*this);
        // The loop moves the current row, so its place is kept and restored inside the pass, where
        // AfterScroll stays mute.
        const Bookmark current = m_list->bookmark();
        // Record numbers start at 1, unlike the index of rowValue, which starts at 0.
        for (int row = 1; row <= m_list->recordCount(); ++row) {
            m_list->setRecNo(row);
            Field& tick = m_list->fieldByName(kTick);
            m_list->edit();
            // Inverts each visible row instead of ticking all: 1, 0, 0 becomes 0, 1, 1.
            tick.setValue(tick.asInteger() == 1 ? 0 : 1);
            m_list->post();
        }
        if (current.isValid())
            m_list->gotoBookmark(current);
    }
    EnableSelectionControls(true);
}

void TFORM_Dlg_AR_Kuerzungen::BookPayments()
{
    // Nothing is booked without a tick, or when the date field does not accept what was typed.
    if (!AnyTicked() || !m_ui->DateTimePicker_ZahlungAm->TakeTypedDate())
        return;
    m_list->checkBrowseMode();
    const QDate paidOn = m_ui->DateTimePicker_ZahlungAm->date();
    {
        RowPass pass(*this);
        const Bookmark current = m_list->bookmark();
        for (int row = 1; row <= m_list->recordCount(); ++row) {
            m_list->setRecNo(row);
            if (m_list->fieldByName(kTick).asInteger() != 1)
                continue;
            m_list->edit();
            m_list->fieldByName(kPaidOn).setValue(paidOn);
            // Books the full value, so the difference becomes zero; an amount already entered is
            // replaced. A part payment is typed into the cell afterwards.
            m_list->fieldByName(kPaid).setValue(m_list->fieldByName(kValue).value());
            // Clearing the tick keeps a second click from booking the same row again.
            m_list->fieldByName(kTick).setValue(0);
            m_list->post();
        }
        if (current.isValid())
            m_list->gotoBookmark(current);
    }
    EnableSelectionControls(false);
    // AfterPost and AfterScroll were mute during the pass, so the sums and the amount column are
    // refreshed here.
    ShowSums();
    UpdateEditing();
}

void TFORM_Dlg_AR_Kuerzungen::ClearPayment()
{
    if (!m_list->active() || m_list->isEmpty())
        return;
    // Without a date and an amount there is nothing to clear, so no question is asked.
    if (m_list->fieldByName(kPaidOn).isNull() && m_list->fieldByName(kPaid).isNull())
        return;
    if (!ConfirmDelete(3, true))
        return;
    m_list->edit();
    // Date and amount go together. The database keeps both until ApplyRow writes the NULLs.
    m_list->fieldByName(kPaidOn).clear();
    m_list->fieldByName(kPaid).clear();
    m_list->post();
    // The row has lost its date, so its amount may no longer be typed.
    UpdateEditing();
}

// Writes the current row's differences from the "_Alt" values read with it. Payment and remark are
// judged separately, and a row without a change counts as Written without touching the database.
ShownWrite TFORM_Dlg_AR_Kuerzungen::ApplyRow(DbConnection& db)
{
    const BilledStageKey key{m_list->fieldByName(QStringLiteral("Rezept_ID")).asString(),
                             m_list->fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                             m_list->fieldByName(QStringLiteral("AR_bis")).asDate(),
                             m_list->fieldByName(QStringLiteral("Stufe")).asString(), m_runTime};
    const QVariant remark = m_list->fieldByName(kRemark).value();
    const QVariant oldRemark = m_list->fieldByName(QStringLiteral("Bemerkung_Alt")).value();
    // Null and an empty text count as different here.
    const auto sameText = [](const QVariant& a, const QVariant& b) {
        return IsNullValue(a) == IsNullValue(b) && a.toString() == b.toString();
    };
    const bool remarkChanged = !sameText(remark, oldRemark);

    QStringList assignments;
    const QDate paidOn = m_list->fieldByName(kPaidOn).asDate();
    const QDate oldPaidOn = m_list->fieldByName(QStringLiteral("Zahlung_Am_Alt")).asDate();
    if (paidOn != oldPaidOn)
        assignments << PaymentDateAssignment(paidOn);
    const Field& paid = m_list->fieldByName(kPaid);
    // Amounts are compared as whole cents, 80.00 as 8000. No amount is nullopt, so it stays
    // distinct from a payment of zero.
    const std::optional<qint64> cents = paid.isNull() ? std::nullopt : std::optional(paid.asMoney().cents());
    const Field& oldPaid = m_list->fieldByName(QStringLiteral("Zahlung_Cent_Alt"));
    const std::optional<qint64> oldCents = oldPaid.isNull() ? std::nullopt : std::optional(oldPaid.asLargeInt());
    if (cents != oldCents)
        assignments << PaymentAmountAssignment(cents);
    // A cleared date or amount is written as NULL too: else a cleared payment would come back.
    const bool paymentChanged = (cents || oldCents) && !assignments.isEmpty();
    // A date changed on a row with no amount before or after is no payment change, so it is not
    // written by itself.
    if (!remarkChanged && !paymentChanged)
        return ShownWrite::Written;

    // Under the stages' locks the columns written must still hold what the list read: another
    // desk's payment or remark is never overwritten nor cleared.
    const auto holds = [&] {
        const SqlRows stored = db.select(SqlLockedStagePayment(key));
        // The stage is no longer stored, so there is nothing left to write on.
        if (stored.isEmpty())
            return false;
        // Only what will be written is compared: another desk's new remark does not stop a
        // payment. If the list read no amount and 5000 cents are stored now, the row is refused.
        if (paymentChanged) {
            const QVariant storedCents = stored.value(0, QStringLiteral("Zahlung_Betrag"));
            // The stored column holds cents, while the list's field of the same name holds money.
            const std::optional<qint64> nowCents =
                IsNullValue(storedCents) ? std::nullopt : std::optional(storedCents.toLongLong());
            if (stored.value(0, QStringLiteral("Zahlung_Am")).toDate() != oldPaidOn || nowCents != oldCents)
                return false;
        }
        return !remarkChanged || sameText(stored.value(0, QStringLiteral("Bemerkung")), oldRemark);
    };
    const auto write = [&] {
        if (remarkChanged) {
            const int user = Session().benutzerId;
            // The trimmed texts choose the statement: blank now deletes, blank before inserts,
            // otherwise the remark is updated. The text itself is saved as typed.
            if (TrimmedText(remark).isEmpty())
                db.execute(SqlDeleteStageRemark(key));
            else if (TrimmedText(oldRemark).isEmpty())
                db.execute(SqlInsertStageRemark(key, remark.toString(), user));
            else
                db.execute(SqlUpdateStageRemark(key, remark.toString(), user));
        }
        if (paymentChanged)
            db.execute(SqlUpdateStagePayment(key, assignments));
    };
    // The billing the payment was typed for, not another one of the same period: the totals
    // carry no payment.
    TCheckAr checkAr(key.standort, key.rezeptId, Session().benutzerId, &db);
    return checkAr.WriteOnBilling({m_runTime, key.stufe, m_rn}, ProvisionBeside::Allowed, holds, write, false);
}

void TFORM_Dlg_AR_Kuerzungen::ApplyChanges()
{
    if (!m_list->active())
        return;
    m_list->checkBrowseMode();
    DbConnection& db = Session().connection();
    QString refused;
    ShownWrite outcome = ShownWrite::Written;
    {
        // Every row is written, also those the search hides; all of them or none.
        RowPass pass(*this);
        m_list->setFiltered(false);
        // Each row's write locks its prescription first: reads of what is committed lock no gaps,
        // so the rows of other prescriptions stay free for the desks.
        Transaction transaction(db, TransactionReads::Committed);
        // Stops at the first row that is not written, so refused names its prescription. If row 3
        // of 10 is refused, rows 4 to 10 are not tried.
        for (int row = 1; row <= m_list->recordCount() && outcome == ShownWrite::Written; ++row) {
            m_list->setRecNo(row);
            outcome = ApplyRow(db);
            refused = m_list->fieldByName(QStringLiteral("Rezept_ID")).asString();
        }
        // Without the commit, leaving the scope also gives up the rows written before. The
        // transaction is declared after the pass, so it ends first.
        if (outcome == ShownWrite::Written)
            transaction.commit();
    }
    if (outcome == ShownWrite::Changed) {
        // The typed values stay in the list; only Discard or a successful write reloads it.
        ShowError(StagesChangedElsewhereText(refused));
        return;
    }
    if (outcome == ShownWrite::Failed)
        throw DataError(QStringLiteral("Die Zahlungen konnten nicht gespeichert werden (Verordnung %1). Es wurde "
                                       "nichts gespeichert.")
                            .arg(refused));
    // Reading anew brings fresh "_Alt" values. With the old ones the next ApplyRow would take this
    // desk's own payments for another's.
    OpenList();
}

void TFORM_Dlg_AR_Kuerzungen::Discard()
{
    // Leaves the row in edit first; the reload then drops the posted edits too.
    m_list->cancel();
    OpenList();
}

bool TFORM_Dlg_AR_Kuerzungen::IsRecordModified() const
{
    // Only a row in edit can be modified in this sense; its values are held against those
    // BeforeEdit kept.
    if (m_list->state() != DatasetState::Edit)
        return false;
    const QList<Field*> fields = m_list->fields();
    for (int i = 0; i < fields.size() && i < m_editStart.size(); ++i) {
        // Calculated fields are left out, as they merely follow from the others.
        if (fields[i]->isDataField() && fields[i]->value() != m_editStart[i])
            return true;
    }
    return false;
}

void TFORM_Dlg_AR_Kuerzungen::CloseClicked()
{
    // Asks only when the row in edit was changed; any answer but Ok keeps the dialog open.
    if (IsRecordModified() && Dialogs().message(DlgType::Warning, {}, QStringLiteral("Die Änderungen gehen verloren"),
                                                DlgButton::Ok | DlgButton::Abort) != DlgButton::Ok)
        return;
    m_list->cancel();
    accept();
}

void TFORM_Dlg_AR_Kuerzungen::reject()
{
    // The cancel button and, in Qt, Escape end here. The row in edit is dropped without a
    // question.
    m_list->cancel();
    QDialog::reject();
}

bool TFORM_Dlg_AR_Kuerzungen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ZorvDevDbGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt marks keypad keys with a modifier of their own; without this step the keypad's Enter
        // would not count as a plain key.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_A) {
            RunAtScreenBoundary([this] { ToggleAll(); });
            // Returning true keeps the key from the grid, which would otherwise handle Ctrl+A
            // itself.
            return true;
        }
        if (mods == Qt::ControlModifier && key->key() == Qt::Key_Delete) {
            RunAtScreenBoundary([this] { ClearPayment(); });
            return true;
        }
        // Return is taken only while a row is in edit, and stores it; otherwise the key goes on to
        // the grid.
        if (mods == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            m_list->state() == DatasetState::Edit) {
            RunAtScreenBoundary([this] { m_list->post(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
