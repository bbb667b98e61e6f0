/*
 * Lets the user pick one service among a customer's visits and the period for which it is to move.
 * The constructor reads the visits and builds one grid row for each; ticks and radio buttons then
 * run updateControls, which enables OK once both choices are made. Confirm checks the choices and
 * leaves the result in m_rkvId, m_verlaufId, m_from and m_to. With a single visit these are
 * already filled by the constructor, so a result exists without showing the dialog.
 */
#include "attendance/courses/course_move_dialog.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "attendance/courses/assignment_at_date_sql.h"
#include "attendance/courses/course_grid.h"
#include "components/calendar/db_date_time_picker.h"
#include "components/gridcollection/grid_collection.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_course_move_dialog.h"

TForm_DLG_KuZu_Leistung::TForm_DLG_KuZu_Leistung(QWidget* owner, const QDateTime& kursbeginn, const QString& serienId,
                                                 const QString& kunde, const QString& vids, int standort)
    : QDialog(owner), m_ui(std::make_unique<Ui::TForm_DLG_KuZu_Leistung>()), m_period(new Dataset(this)),
      m_kursbeginn(kursbeginn), m_serienId(serienId), m_kunde(kunde), m_standort(standort)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Form_DLG_KuZu_Leistung"));

    const SqlRows rows = Session().connection().select(SqlRowVisits(standort, vids));
    // The values are taken by position, so the order here has to match the columns of
    // SqlRowVisits.
    for (const QVariantList& row : rows.rows) {
        Visit visit;
        visit.rkvId = row.value(0).toString();
        visit.verlaufId = row.value(1).toString();
        visit.standort = standort;
        visit.leistung = row.value(2).toString();
        visit.gueltigAb = row.value(3).toDate();
        visit.gueltigBis = row.value(4).toDate();
        m_visits.push_back(visit);
    }
    m_today = Session().serverDate();
    if (m_visits.size() == 1) {
        // Without a choice the single visit's record moves for today alone.
        m_rkvId = m_visits.front().rkvId;
        m_verlaufId = m_visits.front().verlaufId;
        m_from = m_today;
        m_to = m_today;
    }

    // A dataset in memory with a single row gives the two date pickers something to bind to;
    // nothing of it goes to the database.
    m_period->setObjectName(QStringLiteral("ClientDataSet_Zeitraum"));
    m_period->addField(QStringLiteral("DT_FROM"), FieldType::Date);
    m_period->addField(QStringLiteral("DT_TO"), FieldType::Date);
    m_period->createDataSet();
    m_period->append();
    m_period->fieldByName(QStringLiteral("DT_FROM")).setValue(m_today);
    // An empty DT_TO stands for an open end, which Confirm accepts.
    m_period->fieldByName(QStringLiteral("DT_TO")).setValue(SeveralVisits() ? QVariant() : QVariant(m_today));
    m_period->post();
    for (auto [picker, field] :
         {std::pair{m_ui->DateTimePicker_Von, "DT_FROM"}, std::pair{m_ui->DateTimePicker_Bis, "DT_TO"}}) {
        picker->SetFormat(QStringLiteral("dd.MM.yyyy"));
        picker->SetDataSource(m_period);
        picker->SetDataField(QLatin1String(field));
    }
    WidenDatePickers(this);
    auto* open = new QAction(QStringLiteral("Zeitraum offen"), this);
    open->setObjectName(QStringLiteral("Action_ZeitraumOffen"));
    // Keeps the start and empties the end, which gives the picker's context menu a way to choose
    // an open period.
    connect(open, &QAction::triggered, this,
            [this] { SetChosenDates(m_period->fieldByName(QStringLiteral("DT_FROM")).asDate(), {}); });
    m_ui->DateTimePicker_Bis->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_ui->DateTimePicker_Bis->addAction(open);

    TZorvDevGridCollection* collection = m_ui->ZorvDevGridCollection_Leistungen;
    collection->OnCellClick = [this](QObject*, TGridCell* cell) { cellClicked(cell); };
    // Refuses each request to close the grid, as the dialog cannot work without its only one.
    collection->OnGridCloseQuery = [](QObject*, bool& mayClose) { mayClose = false; };

    for (QRadioButton* button : {m_ui->RadioButton_NurHeute, m_ui->RadioButton_AbHeute, m_ui->RadioButton_Zeitraum})
        connect(button, &QRadioButton::toggled, this, [this] { updateControls(); });
    connect(m_ui->Button_OK, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { (void)Confirm(); }); });
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    fillGrid();
    updateControls();
}

TForm_DLG_KuZu_Leistung::~TForm_DLG_KuZu_Leistung() = default;

TZorvDevGridCollection* TForm_DLG_KuZu_Leistung::GridCollection() const
{
    return m_ui->ZorvDevGridCollection_Leistungen;
}

// Builds the rows once; m_filled turns a second call into nothing.
void TForm_DLG_KuZu_Leistung::fillGrid()
{
    if (m_filled)
        return;
    m_filled = true;
    TGridControl* grid = m_ui->ZorvDevGridCollection_Leistungen->AddGrid(m_kunde);
    grid->AddColumn(QStringLiteral("X"), 24, {}, gcaCenter);
    grid->AddColumn(QStringLiteral("Leistung"), 200, {}, gcaLeft, true);
    grid->AddColumn(QStringLiteral("Gültig ab"), 70, {}, gcaCenter);
    grid->AddColumn(QStringLiteral("Gültig bis"), 70, {}, gcaCenter);
    for (Visit& visit : m_visits) {
        TGridRow* row = grid->AddRowEx(false);
        TGridCell* tick = row->AddCell(gckCheckBox);
        // The cell keeps a pointer into m_visits, so that list must not grow or be replaced after
        // this.
        tick->SetData(&visit);
        // m_ticks runs parallel to m_visits: the number found by tickedRow is used in Confirm as
        // the index of the visit.
        m_ticks.push_back(tick);
        row->AddCell(gckText, visit.leistung);
        row->AddCell(gckText, DateToText(visit.gueltigAb));
        row->AddCell(gckText, DateToText(visit.gueltigBis));
    }
    m_ui->ZorvDevGridCollection_Leistungen->ArrangeGrids();
}

void TForm_DLG_KuZu_Leistung::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Arranged again because the widgets' sizes are not final before the dialog is shown.
    m_ui->ZorvDevGridCollection_Leistungen->ArrangeGrids();
}

QString TForm_DLG_KuZu_Leistung::ServiceText(int row) const
{
    return row >= 0 && row < ServiceCount() ? m_visits.at(row).leistung : QString();
}

// Ticking a row clears the others, so the check boxes behave like radio buttons, except that
// unticking the last one leaves none chosen.
void TForm_DLG_KuZu_Leistung::cellClicked(TGridCell* cell)
{
    if (cell && cell->State() == gcsChecked) {
        // One service at a time.
        for (TGridCell* other : m_ticks) {
            if (other != cell && other->State() != gcsUnchecked)
                other->SetChecked(gcsUnchecked);
        }
    }
    m_ui->ZorvDevGridCollection_Leistungen->update();
    updateControls();
}

// Ticks a row by way of the grid's own click, as a user would. A row out of range or already
// ticked is left alone.
void TForm_DLG_KuZu_Leistung::TickService(int row)
{
    if (row < 0 || row >= static_cast<int>(m_ticks.size()))
        return;
    TGridControl* grid = m_ui->ZorvDevGridCollection_Leistungen->GetGrid(0);
    if (grid && m_ticks.at(row)->State() != gcsChecked)
        grid->ClickCheckCell(m_ticks.at(row));
}

// The first ticked row, or -1 when there is none.
int TForm_DLG_KuZu_Leistung::tickedRow() const
{
    for (size_t row = 0; row < m_ticks.size(); ++row) {
        if (m_ticks.at(row)->State() == gcsChecked)
            return static_cast<int>(row);
    }
    return -1;
}

TForm_DLG_KuZu_Leistung::Period TForm_DLG_KuZu_Leistung::period() const
{
    if (m_ui->RadioButton_NurHeute->isChecked())
        return OnlyToday;
    if (m_ui->RadioButton_AbHeute->isChecked())
        return FromToday;
    if (m_ui->RadioButton_Zeitraum->isChecked())
        return ChosenPeriod;
    return NoPeriod;
}

// NoPeriod leaves the radio buttons as they are; it does not undo an earlier choice.
void TForm_DLG_KuZu_Leistung::SetPeriod(Period value)
{
    switch (value) {
    case OnlyToday:
        m_ui->RadioButton_NurHeute->setChecked(true);
        break;
    case FromToday:
        m_ui->RadioButton_AbHeute->setChecked(true);
        break;
    case ChosenPeriod:
        m_ui->RadioButton_Zeitraum->setChecked(true);
        break;
    case NoPeriod:
        break;
    }
    updateControls();
}

// An invalid date is stored as NULL: an open end for the second date, while Confirm refuses a
// missing first one.
void TForm_DLG_KuZu_Leistung::SetChosenDates(const QDate& from, const QDate& to)
{
    m_period->edit();
    m_period->fieldByName(QStringLiteral("DT_FROM")).setValue(from.isValid() ? QVariant(from) : QVariant());
    m_period->fieldByName(QStringLiteral("DT_TO")).setValue(to.isValid() ? QVariant(to) : QVariant());
    m_period->post();
}

bool TForm_DLG_KuZu_Leistung::OkEnabled() const
{
    return period() != NoPeriod && tickedRow() >= 0;
}

void TForm_DLG_KuZu_Leistung::updateControls()
{
    m_ui->Panel_Zeitraum->setVisible(period() == ChosenPeriod);
    m_ui->Button_OK->setEnabled(OkEnabled());
}

// Checks the period first, then the service. The result members are set only after all checks, so
// a refusal leaves them as they were and the dialog open.
bool TForm_DLG_KuZu_Leistung::Confirm()
{
    QDate from;
    QDate to;
    switch (period()) {
    case NoPeriod:
        ShowInfo(QStringLiteral("Bitte erst eine Zuordnung vornehmen!"));
        return false;
    case OnlyToday:
        from = to = m_today;
        break;
    case FromToday:
        // The end stays invalid, which means open.
        from = m_today;
        break;
    case ChosenPeriod:
        // Takes over what is still being typed in the pickers before the row is posted; the other
        // way round that input would be missing from the dates read below.
        m_period->updateRecord();
        m_period->checkBrowseMode();
        from = m_period->fieldByName(QStringLiteral("DT_FROM")).asDate();
        to = m_period->fieldByName(QStringLiteral("DT_TO")).asDate();
        break;
    }
    if (!from.isValid()) {
        ShowInfo(QStringLiteral("Bitte ein Startdatum angeben!"));
        return false;
    }
    // Today to today passes, as only a start after the end is refused; an open end is not
    // compared.
    if (to.isValid() && from > to) {
        ShowInfo(QStringLiteral("Bitte einen gültigen Zeitraum auswählen!"));
        return false;
    }
    const int row = tickedRow();
    if (row < 0) {
        ShowInfo(QStringLiteral("Bitte erst eine Leistung auswählen!"));
        return false;
    }
    const Visit& visit = m_visits.at(row);
    ValidateRecordKey(visit.rkvId);
    m_rkvId = visit.rkvId;
    m_verlaufId = visit.verlaufId;
    m_from = from;
    m_to = to;
    accept();
    return true;
}
