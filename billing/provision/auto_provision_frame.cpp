/*
 * Lists the prescriptions a query offers for billing and provides the ticked ones as a partial or
 * a final billing. The constructor builds the controls before the grids, and AfterConstruction
 * then fills the location box. RefreshList runs when the frame is shown or a query filter is used:
 * it opens the statement made from CurrentQuery, adds new payers to the in-memory payer list and
 * applies m_filterText. Ticks in the payer list change m_filterText, which hides rows without a
 * new query. ProvideSelected copies the ticked rows, inserts them one by one, then refreshes and
 * reports the outcome.
 */
#include "billing/provision/auto_provision_frame.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QSplitter>
#include <QToolButton>

#include "billing/provision/auto_provision_sql.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset_helpers.h"
#include "data/domain/check_ar.h"
#include "data/session/login_check.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {

// Text for the note box only. The six-month rule itself is applied by the statement, through
// sixMonthRule in CurrentQuery, so a change of wording here changes no selection.
const QString kRuleNote = QStringLiteral(
    "Hinweis zur gesetzlichen Regelung der Abrechnung:\r\n"
    "Nach der Rahmenvereinbarung wird eine Verordnung frühestens 6 Monate nach dem Genehmigungsdatum zum "
    "ersten Mal abgerechnet, jede weitere Teilabrechnung frühestens 6 Monate nach der vorherigen. Die "
    "Endabrechnung erfolgt sofort, wenn die Verordnung aufgebraucht ist, ihr Genehmigungszeitraum geendet hat "
    "oder der Versicherte die Teilnahme beendet hat.\r\n"
    "Mit dem Häkchen werden nur Verordnungen angezeigt, deren Frist abgelaufen ist.");

// Has to run after the grid's columns are added, since it looks SEL up among them; a grid without
// that column is left as it is. The checked and unchecked values are the text forms of the 1 and 0
// that FlipSel and SetPayerShown write.
void SetUpCheckColumn(TZorvDevDbGrid* grid)
{
    if (TZorvDevColumn* sel = grid->Columns().FindByField(QStringLiteral("SEL"))) {
        sel->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        sel->SetValueChecked(QStringLiteral("1"));
        sel->SetValueUnchecked(QStringLiteral("0"));
        sel->SetAlignment(Qt::AlignCenter);
    }
}

// Works on the current row of the data set, so the caller makes sure that there is one. A value
// other than 1 counts as unticked and becomes 1.
void FlipSel(Dataset& dataset)
{
    Field& sel = dataset.fieldByName(QStringLiteral("SEL"));
    dataset.edit();
    sel.setValue(sel.asInteger() == 1 ? 0 : 1);
    dataset.post();
}

} // namespace

// Decides between the final ("EA") and the partial ("TA") stage. The order matters: a VRE below 1
// makes the billing final even when no end of validity is known. With VRE 5, GueltigBis 30 June,
// LTND 15 May and a server time of 20 May the result is partial; with VRE 0 and the same dates it
// is final.
bool AutoProvisionIsFinal(int vre, const QDate& gueltigBis, const QDate& ltnd, const QDateTime& serverNow)
{
    if (vre < 1)
        return true;
    // Without an end date neither comparison below has a meaning, so the case stays partial as
    // long as VRE is at least 1.
    if (!gueltigBis.isValid())
        return false;
    // The comparison is with the start of the last valid day, so that day itself already counts as
    // ended: with GueltigBis 30 June the result is final from just after midnight on 30 June, not
    // from 1 July. A billing that reaches to the end of validity is final whatever the clock says.
    return gueltigBis <= ltnd || gueltigBis.startOfDay() < serverNow;
}

// Builds up to three parts and leaves out those with a zero count. One provided and two failed
// prescriptions give a line for the one, then a line with the count 2, then the two entries of the
// list on lines of their own. The singular is used for exactly 1.
QString AutoProvisionMessage(int provided, int alreadyProvided, const QStringList& notProvided)
{
    QStringList parts;
    if (provided > 0)
        parts << QString::number(provided) +
                     (provided == 1 ? QStringLiteral(" Verordung wurde") : QStringLiteral(" Verordungen wurden")) +
                     QStringLiteral(" bereitgestellt");
    // Provided elsewhere after the list was read: not counted, but said.
    if (alreadyProvided > 0)
        parts << QString::number(alreadyProvided) +
                     (alreadyProvided == 1 ? QStringLiteral(" Verordnung war")
                                           : QStringLiteral(" Verordnungen waren")) +
                     QStringLiteral(" bereits bereitgestellt");
    if (!notProvided.isEmpty())
        parts << QString::number(notProvided.size()) +
                     (notProvided.size() == 1 ? QStringLiteral(" Verordnung wurde")
                                              : QStringLiteral(" Verordnungen wurden")) +
                     QStringLiteral(" nicht bereitgestellt:\r\n") + notProvided.join(QStringLiteral("\r\n"));
    // With nothing to report the result is an empty string, which ProvideSelected takes as the
    // sign to show no message.
    return parts.join(QStringLiteral("\r\n"));
}

TAutoBereitstellungAR::TAutoBereitstellungAR(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner), m_payers(new Dataset(this))
{
    setObjectName(QStringLiteral("FRAME_AutoBereistellungAR"));
    SetFrameTitle(QStringLiteral(
        "Automatische Bereitstellung von Verordnungen zur Abrechnung - mit ausschließlich DIGITALEN Unterschriften"));
    m_rows.setObjectName(QStringLiteral("ADOQuery_Bereitstellung"));
    m_rows.setParent(this);
    // Runs at each opening, because the formats belong to fields the opened statement delivers. A
    // date column the statement lacks is passed over.
    m_rows.AfterOpen = [](Dataset& rows) {
        for (const char* name : {"LTND", "LARD", "GueltigAb", "GueltigBis", "Ausstellungsdatum"}) {
            if (Field* field = rows.findField(QLatin1String(name)))
                field->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        }
    };
    // The payer list lives in memory and is filled by FillPayerFilter. Its fields are declared
    // before createDataSet, and the index keeps the payers sorted by name whatever order they are
    // appended in.
    Dataset& payers = *m_payers;
    payers.setObjectName(QStringLiteral("ClientDataSet_KostentragerFilter"));
    payers.addField(QStringLiteral("SEL"), FieldType::Integer);
    payers.addField(QStringLiteral("Kostentraeger"), FieldType::String, 100);
    payers.addField(QStringLiteral("KK_IK"), FieldType::String, 10);
    payers.createDataSet();
    payers.setIndexFieldNames(QStringLiteral("Kostentraeger"));
    SetupControls();
    SetupGrids();
}

// Members of this class are destroyed before its base class part, so the grids are taken off their
// data sets first; otherwise a grid could still point to m_rows after it is gone.
TAutoBereitstellungAR::~TAutoBereitstellungAR()
{
    ZorvDevDbGrid_Masterdata()->SetDataSource(nullptr);
    if (m_payerGrid)
        m_payerGrid->SetDataSource(nullptr);
}

void TAutoBereitstellungAR::SetupControls()
{
    QWidget* panel = Panel_Filter();
    panel->show();
    CheckBox_Filter_Enabled()->hide();
    panel->setMinimumWidth(260);
    panel->setMaximumWidth(340);
    Splitter_Filterpanel()->setStretchFactor(0, 1);
    Splitter_Filterpanel()->setStretchFactor(1, 0);
    auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
    // Inserts before the layout's last item, which therefore stays at the bottom. The controls
    // appear from top to bottom in the order of the add calls.
    const auto add = [layout](QWidget* widget) { layout->insertWidget(layout->count() - 1, widget); };

    m_standorte = new QComboBox(panel);
    m_standorte->setObjectName(QStringLiteral("ComboBox_Standorte"));
    add(m_standorte);

    auto* row = new QWidget(panel);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Neue TN:"), row);
    label->setObjectName(QStringLiteral("Label_NTN"));
    m_ntn = new QLineEdit(QStringLiteral("1"), row);
    m_ntn->setObjectName(QStringLiteral("Edit_NTN"));
    // Digits only, since CurrentQuery hands the text on as it is typed. The pattern also accepts
    // an empty field, so Enter still emits returnPressed and refreshes then.
    m_ntn->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_ntn));
    label->setBuddy(m_ntn);
    rowLayout->addWidget(label);
    rowLayout->addWidget(m_ntn);
    add(row);

    auto* digital =
        new QLabel(QStringLiteral("Abrechenbare Verordnungen, die ausschließlich DIGITAL unterschrieben sind!"), panel);
    digital->setObjectName(QStringLiteral("Label_Digital"));
    digital->setWordWrap(true);
    add(digital);

    m_sixMonths = new QCheckBox(QStringLiteral("6 monatige Abrechnungsregelung berücksichtigen"), panel);
    m_sixMonths->setObjectName(QStringLiteral("CheckBox_6_Monatsregel"));
    m_sixMonths->setChecked(true);
    add(m_sixMonths);

    m_note = new QPlainTextEdit(kRuleNote, panel);
    m_note->setObjectName(QStringLiteral("Memo_Hinweis"));
    m_note->setReadOnly(true);
    m_note->setMaximumHeight(150);
    add(m_note);

    m_payerGrid = new TZorvDevDbGrid(panel);
    m_payerGrid->setObjectName(QStringLiteral("ZorvDevDbGrid_KostentraegerFilter"));
    add(m_payerGrid);

    m_provide = new QToolButton(ToolBar_Buttons());
    m_provide->setObjectName(QStringLiteral("ToolButton_Bereitstellung"));
    m_provide->setText(QStringLiteral("Bereitstellen"));
    m_provide->setToolTip(QStringLiteral("Automatische Bereitstellung durchführen"));
    if (auto* bar = ToolBar_Buttons()->layout())
        bar->addWidget(m_provide);

    // The signals connected to it for the location box and the check box, activated and clicked,
    // come from the user's action alone. Setting the index in LoadLocations thus starts no
    // refresh.
    auto refresh = [this] { RunAtScreenBoundary([this] { RefreshList(); }); };
    connect(m_standorte, &QComboBox::activated, this, refresh);
    connect(m_sixMonths, &QCheckBox::clicked, this, refresh);
    connect(m_ntn, &QLineEdit::returnPressed, this, refresh);
    connect(m_provide, &QToolButton::clicked, this, [this] { RunAtScreenBoundary([this] { ProvideSelected(); }); });
}

// Needs m_payerGrid from SetupControls. Both grids get their columns, check column and data source
// between BeginLoad and EndLoad.
void TAutoBereitstellungAR::SetupGrids()
{
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->Columns().Add(QStringLiteral("SEL"), QStringLiteral("X"), 22);
    grid->Columns().Add(QStringLiteral("Kunde"), QStringLiteral("Kunde"), 190);
    grid->Columns().Add(QStringLiteral("LTND"), QStringLiteral("AR Bis"), 80);
    grid->Columns().Add(QStringLiteral("ANZNT"), QStringLiteral("TN"), 40);
    grid->Columns().Add(QStringLiteral("GueltigBis"), QStringLiteral("Gültig Bis"), 80);
    grid->Columns().Add(QStringLiteral("VRE"), QStringLiteral("VRE"), 40);
    grid->Columns().Add(QStringLiteral("Kostentraeger"), QStringLiteral("Kostenträger"), 190);
    grid->Columns().Add(QStringLiteral("Standort"), QStringLiteral("Standort"), 100);
    SetUpCheckColumn(grid);
    // Cell editing is off in both grids; a tick changes through OnCellClick, which calls the
    // toggle methods. For a payer this matters beyond the tick, as the row filter has to change
    // with it.
    grid->SetOptions(grid->Options() & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_rows);
    grid->EndLoad();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->ExportOptions().ExportDialogTitle = QStringLiteral("Automatische Bereistellung - Datenexport");
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("SEL"))
            RunAtScreenBoundary([this] { ToggleRow(); });
    };
    grid->OnCellsDblClick = [this](QObject*) { RunAtScreenBoundary([this] { OpenCustomer(); }); };

    m_payerGrid->BeginLoad();
    m_payerGrid->Columns().Add(QStringLiteral("SEL"), QStringLiteral("X"), 22);
    m_payerGrid->Columns().Add(QStringLiteral("Kostentraeger"), QStringLiteral("Kostenträger"), 200);
    SetUpCheckColumn(m_payerGrid);
    m_payerGrid->SetOptions(m_payerGrid->Options() & ~TDBGridOptions(TDBGridOption::dgEditing));
    m_payerGrid->SetDataSource(m_payers);
    m_payerGrid->EndLoad();
    m_payerGrid->horizontalHeader()->setStretchLastSection(true);
    m_payerGrid->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("SEL"))
            RunAtScreenBoundary([this] { TogglePayer(); });
    };
}

// The location box is filled here and not in the constructor, after the base class has finished
// its own step.
void TAutoBereitstellungAR::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    LoadLocations();
}

void TAutoBereitstellungAR::FrameShown()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::FrameShown();
    RunAtScreenBoundary([this] { RefreshList(); });
}

void TAutoBereitstellungAR::LoadLocations()
{
    // The entry for all locations goes in first: as the first item of an emptied box it becomes
    // the current one, so CurrentQuery below asks with location 0.
    m_standorte->clear();
    m_standorte->addItem(QStringLiteral("--- Alle Standorte ---"), 0);
    const SqlRows locations = Session().connection().select(SqlProvisionUserLocations(CurrentQuery()));
    for (const QVariantList& location : locations.rows)
        m_standorte->addItem(location.value(1).toString(), location.value(0));
    m_standorte->setCurrentIndex(0);
}

// Reads the controls anew at each call, so nothing has to be kept in step with them. Without a
// logged-in user the list of permitted locations stays empty.
AutoProvisionQuery TAutoBereitstellungAR::CurrentQuery() const
{
    const SessionContext session = Session();
    AutoProvisionQuery query;
    query.standort = m_standorte->currentData().toInt();
    query.admin = session.isAdmin();
    if (session.user)
        query.erlaubteStandorte = session.user->StandortListe;
    query.minNewVisits = m_ntn->text();
    query.sixMonthRule = m_sixMonths->isChecked();
    return query;
}

void TAutoBereitstellungAR::RefreshList()
{
    // A call that arrives while the list is already loading returns at once instead of reopening
    // m_rows under the running one. ScopedValue resets the flag on leaving, also by an exception.
    if (m_loading)
        return;
    const ScopedValue<bool> loading(m_loading, true);
    // The old filter comes off before the opening and goes on again in ApplyPayerFilter. In
    // between FillPayerFilter goes through the rows of hidden payers too.
    m_rows.setFiltered(false);
    OpenQuerySQL(&m_rows, SqlBuildAutoProvision(CurrentQuery()));
    FillPayerFilter();
    ApplyPayerFilter();
}

// Adds payers and removes none, so the user's ticks survive a refresh, and a payer without rows in
// the new result stays listed.
void TAutoBereitstellungAR::FillPayerFilter()
{
    if (!m_rows.active())
        return;
    const Field& kkIk = m_rows.fieldByName(QStringLiteral("KK_IK"));
    const Field& name = m_rows.fieldByName(QStringLiteral("Kostentraeger"));
    // Thousands of rows share a few payers: each is looked for in the filter once.
    QSet<QString> seen;
    for (int row = 0; row < m_rows.recordCount(); ++row) {
        const QString number = m_rows.rowValue(row, kkIk).toString();
        if (seen.contains(number))
            continue;
        seen.insert(number);
        // `seen` covers repeats within this pass, the lookup covers payers kept from earlier
        // refreshes; these keep their tick.
        if (m_payers->locate(QStringLiteral("KK_IK"), number))
            continue;
        m_payers->append();
        // A new payer starts ticked: its rows are shown until SetPayerShown adds a clause for it.
        m_payers->fieldByName(QStringLiteral("SEL")).setValue(1);
        m_payers->fieldByName(QStringLiteral("Kostentraeger")).setValue(m_rows.rowValue(row, name));
        m_payers->fieldByName(QStringLiteral("KK_IK")).setValue(number);
        m_payers->post();
    }
    m_payers->first();
}

// Each hidden payer has one clause in m_filterText. Hiding 123 and 456 appends " AND KK_IK <>
// '123' AND KK_IK <> '456'"; showing 123 again removes the first clause and leaves the second.
// Adding and removing must build exactly the same text, and the closing quote keeps the clause for
// 12 from matching inside the one for 123.
void TAutoBereitstellungAR::SetPayerShown(const QString& kkIk, bool shown)
{
    // The number comes from the insurer table; the filter still takes it as a quoted literal.
    const QString clause = QStringLiteral(" AND KK_IK <> '") + QString(kkIk).remove(u'\'') + QLatin1Char('\'');
    if (shown)
        m_filterText.remove(clause);
    else if (!m_filterText.contains(clause))
        m_filterText += clause;
    // Brings the tick in line with the filter for a caller other than the payer grid as well. A
    // row that already has the right value is not edited.
    if (m_payers->locate(QStringLiteral("KK_IK"), kkIk) &&
        m_payers->fieldByName(QStringLiteral("SEL")).asInteger() != (shown ? 1 : 0)) {
        m_payers->edit();
        m_payers->fieldByName(QStringLiteral("SEL")).setValue(shown ? 1 : 0);
        m_payers->post();
    }
    ApplyPayerFilter();
}

void TAutoBereitstellungAR::ApplyPayerFilter()
{
    if (!m_rows.active())
        return;
    // The text is set before the filter is switched on, and the count is shown last so that it
    // follows the filtering.
    m_rows.setFilterText(m_filterText);
    m_rows.setFiltered(true);
    m_rows.first();
    ShowRecordCount(&m_rows);
}

void TAutoBereitstellungAR::TogglePayer()
{
    if (!m_payers->active() || m_payers->isEmpty())
        return;
    // The new state is worked out from the tick but not written here: SetPayerShown changes filter
    // and tick together.
    const bool shown = m_payers->fieldByName(QStringLiteral("SEL")).asInteger() != 1;
    SetPayerShown(m_payers->fieldByName(QStringLiteral("KK_IK")).asString(), shown);
}

void TAutoBereitstellungAR::ToggleRow()
{
    if (m_rows.active() && !m_rows.isEmpty())
        FlipSel(m_rows);
}

void TAutoBereitstellungAR::ExtSelectAllExecute()
{
    if (m_rows.active() && !m_rows.isEmpty())
        ToggleAllFlags(&m_rows, &m_rows.fieldByName(QStringLiteral("SEL")));
}

void TAutoBereitstellungAR::OpenCustomer()
{
    if (!m_rows.active() || m_rows.isEmpty())
        return;
    (void)RequireMainWindow().ShowKundeWithVerordnung(m_rows.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                                      m_rows.fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                                                      m_rows.fieldByName(QStringLiteral("Rezept_ID")).asString());
}

// Any stage but "EA" is passed on as a partial billing. The last billed day goes along as the list
// showed it; a result of Changed is what ProvideSelected reports as billing data altered at
// another desk.
ProvisionResult TAutoBereitstellungAR::InsertProvision(const QString& rezeptId, int standortId, int ikLfd,
                                                       const QDate& date, const QString& stage,
                                                       const QDate& billedUntil)
{
    return InsertProvisionOnce(Session().connection(), rezeptId, standortId, ikLfd, stage == QLatin1String("EA"), date,
                               0, ShownForProvision{billedUntil});
}

void TAutoBereitstellungAR::ProvideSelected()
{
    if (!m_rows.active() || m_rows.isEmpty())
        return;
    // A closing asked for while the rows are provided follows the work, maybe while its message is
    // up: the frame stays until this call has returned.
    const Call call(*this);
    // The question comes before the ticks are looked at, so it also appears when no row is ticked;
    // in that case the list is refreshed and no message follows. Any answer but Yes leaves
    // everything as it was.
    if (Dialogs().message(DlgType::Confirmation, {},
                          QStringLiteral("Ausgewählte Verordnungen zur Abrechnung bereitstellen?"),
                          DlgButton::Yes | DlgButton::Abort) != DlgButton::Yes)
        return;
    // Rows are read by key first: the list is refreshed afterwards, whatever happens.
    struct Selected {
        QString rezeptId;
        int standort;
        int ikLfd;
        QDate ltnd;
        QString stage;
        QDate billedUntil; // as listed; invalid: never billed
        QString kunde;
    };
    const SessionContext session = Session();
    // Read once, so that all rows are judged against the same moment, and from the server, so that
    // a desk's own clock cannot change the stage.
    const QDateTime now = session.serverNow();
    std::vector<Selected> selected;
    auto field = [this](const char* name) -> const Field& { return m_rows.fieldByName(QLatin1String(name)); };
    for (int row = 0; row < m_rows.recordCount(); ++row) {
        if (m_rows.rowValue(row, field("SEL")).toInt() != 1)
            continue;
        const QDate ltnd = m_rows.rowValue(row, field("LTND")).toDate();
        const bool final = AutoProvisionIsFinal(m_rows.rowValue(row, field("VRE")).toInt(),
                                                m_rows.rowValue(row, field("GueltigBis")).toDate(), ltnd, now);
        // The list's day of no billing is none.
        const QDate lard = m_rows.rowValue(row, field("LARD")).toDate();
        selected.push_back(
            {m_rows.rowValue(row, field("Rezept_ID")).toString(), m_rows.rowValue(row, field("Standort_ID")).toInt(),
             m_rows.rowValue(row, field("IK_lfd")).toInt(), ltnd, final ? QStringLiteral("EA") : QStringLiteral("TA"),
             lard == QDate(1899, 12, 31) ? QDate() : lard, m_rows.rowValue(row, field("Kunde")).toString()});
    }
    int provided = 0;
    int alreadyProvided = 0;
    // A prescription that could not be provided (another desk holds it) is listed with the reason,
    // and the next one goes on.
    QStringList notProvided;
    // Once set, the remaining rows are no longer tried but listed with this same reason. If the
    // connection breaks at the third of five rows, two may be provided and three are reported, the
    // third by the handler below and the others by the check at the top of the loop.
    QString connectionLost;
    for (const Selected& row : selected) {
        // The desk knows a prescription by its customer.
        const QString which = row.rezeptId + QStringLiteral(" (") + row.kunde + QStringLiteral("): ");
        if (!connectionLost.isEmpty()) {
            notProvided << which + connectionLost;
            continue;
        }
        // The try block encloses a single row, so a failed insert is noted and the loop goes on.
        try {
            switch (InsertProvision(row.rezeptId, row.standort, row.ikLfd, row.ltnd, row.stage, row.billedUntil)) {
            case ProvisionResult::Provided:
                ++provided;
                break;
            case ProvisionResult::AlreadyProvided:
                ++alreadyProvided;
                break;
            case ProvisionResult::Changed:
                notProvided << which + QStringLiteral("Die Abrechnungsdaten wurden inzwischen an einem anderen "
                                                      "Arbeitsplatz geändert.");
                break;
            }
        } catch (const DbError& error) {
            // Other database errors concern this row alone and do not stop the attempts for the
            // next ones.
            if (error.isConnectionLost())
                connectionLost = error.message();
            notProvided << which + error.message();
        } catch (const DataError& error) {
            notProvided << which + error.message();
        }
        // Lets the window handle events between two inserts. The user may refresh or filter the
        // list at this point, which is why the loop works on the copied rows and not on m_rows.
        ProcessMessages();
    }
    // Refreshed before the message, so the list behind it already shows the new state.
    RefreshList();
    const QString text = AutoProvisionMessage(provided, alreadyProvided, notProvided);
    // One failed row is enough for a warning, even when others were provided. Rows that were
    // already provided do not count as failures and lead to the plain information.
    if (!notProvided.isEmpty())
        ShowWarning(text);
    else if (!text.isEmpty())
        ShowInfo(text);
}
