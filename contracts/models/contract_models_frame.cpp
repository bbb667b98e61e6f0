/*
 * Shows the contract models of the provider picked in a drop-down and, for the model under the
 * cursor, its services and cost rows. The choice is held in the one-row dataset m_target: a change
 * of its id runs providerChosen, which sets the title and reloads m_models, and moving through
 * that list reloads the two detail datasets through loadDetails. The lists themselves are
 * read-only; changes are made by the model dialog or by a delete statement, and the list is read
 * again afterwards. m_target has to be open before a provider can be selected, so
 * AfterConstruction opens it ahead of the first refresh.
 */
#include "contracts/models/contract_models_frame.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "contracts/models/contract_model_dialog.h"
#include "contracts/models/contract_models_sql.h"
#include "contracts/models/model_fields.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_sql.h"
#include "data/session/global_lookup.h"
#include "masterdata/catalogues/common/catalogue_support.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"

namespace {
// Each tuple gives a field name, a UTF-8 caption and a width. The grid belongs to parent, while
// rows is passed on as a pointer and stays the caller's.
TZorvDevDbGrid* detailGrid(QWidget* parent, const char* name, Dataset* rows,
                           std::initializer_list<std::tuple<const char*, const char*, int>> columns)
{
    auto* grid = new TZorvDevDbGrid(parent);
    grid->setObjectName(QLatin1String(name));
    for (const auto& [field, caption, width] : columns)
        grid->Columns().Add(QLatin1String(field), QString::fromUtf8(caption), width);
    // Row selection is added and cell editing masked out; the grid's other default options stay as
    // they were.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(rows);
    return grid;
}
} // namespace

TFRAME_Vertragsmodelle_ZorvDevCtrl::TFRAME_Vertragsmodelle_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Vertragsmodelle"));
    for (auto [dataset, name] :
         {std::pair{&m_providers, "ADOQuery_Dienstleister"}, std::pair{&m_target, "ADOQuery_Dienstleister_Auswahl"},
          std::pair{&m_models, "ADOQuery_Vertragsmodelle"}, std::pair{&m_services, "ADOQuery_VM_Leistungen"},
          std::pair{&m_costs, "ADOQuery_VM_Kosten"}}) {
        dataset->setObjectName(QLatin1String(name));
        // The datasets are members and children at once. Members are destroyed before the QObject
        // base deletes its children, and each one leaves the child list as it goes, so none is
        // deleted twice.
        dataset->setParent(this);
    }
    // m_target is left out because the drop-down's link and SelectDienstleister write the chosen
    // id into it.
    for (Dataset* readOnly : {&m_providers, &m_models, &m_services, &m_costs})
        readOnly->setReadOnly(true);
    // The placeholder "#" would make the column one character wide: a provider picked with the
    // mouse must fit.
    m_target.addField(QStringLiteral("Dienstleister_ID"), FieldType::String, 10);
    m_models.AfterScroll = [this](Dataset&) { loadDetails(); };
    // Closing the models closes the details too, so no rows of a former model stay on screen.
    m_models.AfterClose = [this](Dataset&) {
        m_services.close();
        m_costs.close();
    };
    // SqlModelCostDetails delivers the interval as a number in Intervall; this field finds the
    // text for it in the global interval list. The cost grid's column Intervall_Anzeige depends on
    // it.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance())
        m_costs.addField(ModelLookupField(
            QStringLiteral("Intervall_Anzeige"), &lookup->ClientDataSet_Vertrag_Zahlungsintervall(),
            QStringLiteral("Intervall"), QStringLiteral("IntervallWertJetzt"), QStringLiteral("IntervallBez")));

    // The provider drop-down in front of the search edit.
    m_providerList = new DatasetModel(&m_providers, this);
    // The order matters: setListSource below addresses these columns by number, 0 for the id and 1
    // for the name.
    m_providerList->setColumns({QStringLiteral("Dienstleister_ID"), QStringLiteral("Dienstleister")});
    m_providerBox = new QComboBox(Panel_Suchen_Buttons());
    m_providerBox->setObjectName(QStringLiteral("DBLookupComboBox_Dienstleister"));
    m_providerBox->setMinimumWidth(240);
    // The cast is unchecked, so the search panel must keep a box layout; insertWidget does not
    // exist on the plain QLayout.
    static_cast<QBoxLayout*>(Panel_Suchen_Buttons()->layout())->insertWidget(0, m_providerBox);
    (new FieldLink(m_providerBox, &m_target, QStringLiteral("Dienstleister_ID"), this))
        ->setListSource(m_providerList, 0, 1);
    // Reacts to a pick in the drop-down and to SelectDienstleister alike, since both change this
    // field. The signal can come without a field, hence the null test.
    connect(&m_target, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Dienstleister_ID"))
            RunAtScreenBoundary([this] { providerChosen(); });
    });
    // Typing filters the rows already loaded; no query is sent.
    connect(Edit_Suchen(), &QLineEdit::textChanged, this,
            [this] { RunAtScreenBoundary([this] { Action_SearchExecute(); }); });

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->Columns()
        .Add(QStringLiteral("AnzeigeTagesliste"), QStringLiteral("ATL"), 60)
        ->SetDescription(QStringLiteral("Anzeige in Tagesliste"));
    grid->Columns().Add(QStringLiteral("Modellname"), QStringLiteral("Modellname"), 240)->SetAutoWidth(true);
    grid->Columns().Add(QStringLiteral("AktivAb"), QStringLiteral("Von"), 80);
    grid->Columns().Add(QStringLiteral("AktivBis"), QStringLiteral("Bis"), 80);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_models);
    // Expired models are drawn faded, then as every cell is.
    grid->SetDefaultDrawing(false);
    // The text colour must be changed before DefaultDrawColumnCell paints the cell. DrawingRow is
    // the row being painted, which is usually not the selected one.
    grid->OnDrawColumnCell = [this, grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                          TGridDrawState state) {
        TGridCanvas& canvas = grid->Canvas();
        canvas.FontColor = RowTextColor(grid->DrawingRow(), canvas.FontColor, canvas.Brush);
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    grid->OnCellDblClick = [this](TZorvDevColumn*) { RunAtScreenBoundary([this] { editSelected(); }); };
    grid->OnIndicatorsDblClick = [this](QObject*) { RunAtScreenBoundary([this] { editSelected(); }); };
    // Ctrl+Del is caught in eventFilter before the grid sees the key.
    grid->installEventFilter(this);

    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("Panel_Details"));
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(4, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Leistungen"), details));
    // DPZA is the text form of DPZ made by SqlModelServiceDetails, where 0 reads "-".
    column->addWidget(detailGrid(details, "ZorvDevDbGrid_Leistungen", &m_services,
                                 {{"Bezeichnung", "Leistung", 200}, {"DPZA", "DPZ", 40}, {"DPZ_Art", "Intervall", 80}}),
                      1);
    m_costsCaption = new QLabel(QStringLiteral("Kosten"), details);
    m_costsCaption->setObjectName(QStringLiteral("Label_Kosten"));
    column->addWidget(m_costsCaption);
    // Kept in a member, like its caption, because loadDetails hides both from a user without the
    // money right.
    m_costsGrid = detailGrid(details, "ZorvDevDbGrid_Kosten", &m_costs,
                             {{"Bezeichnung", "Kosten-Position", 180},
                              {"Intervall_Anzeige", "Intervall", 100},
                              {"Kosten_Betrag", "Betrag (EUR)", 80}});
    column->addWidget(m_costsGrid, 1);
    Splitter_Filterpanel()->addWidget(details);
    Splitter_Filterpanel()->setStretchFactor(0, 3);
    Splitter_Filterpanel()->setStretchFactor(2, 2);

    QWidget* row = ToolBar_Buttons();
    m_actionNew = AddToolAction(row, "Action_New_Vertragsmodell", "ToolButton_New_Vertragsmodell",
                                QStringLiteral("Neues Vertragsmodell anlegen"),
                                [this] { ShowVertragsmodellDialog(QString(), selectedProvider(), true); });
    m_actionEdit = AddToolAction(row, "Action_Edit_Vertragsmodell", "ToolButton_Edit_Vertragsmodell",
                                 QStringLiteral("Vertragsmodell bearbeiten"), [this] { editSelected(); });
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
}

TFRAME_Vertragsmodelle_ZorvDevCtrl::~TFRAME_Vertragsmodelle_ZorvDevCtrl() = default;

void TFRAME_Vertragsmodelle_ZorvDevCtrl::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    // The row starts with "#", no provider, so the first SelectDienstleister finds its id already
    // set and goes straight to providerChosen.
    m_target.setCommandText(SqlProviderChoice());
    m_target.open();
    ExtRefreshExecute();
}

// Reads the provider list again. The chosen provider lives in m_target and so survives a refresh;
// it is set to none just on the first opening. wasOpen must be taken before close, which would
// make it false every time.
void TFRAME_Vertragsmodelle_ZorvDevCtrl::ExtRefreshExecute()
{
    const bool wasOpen = m_providers.active();
    m_providers.close();
    m_providers.setCommandText(SqlProviderPickList());
    m_providers.open();
    if (!wasOpen)
        SelectDienstleister(kKeinDienstleister);
}

// A different id is written to m_target, whose change signal then runs providerChosen. The id is
// not checked against the provider list.
void TFRAME_Vertragsmodelle_ZorvDevCtrl::SelectDienstleister(const QString& dienstleisterId)
{
    if (!m_target.active())
        return;
    const QString before = m_target.fieldByName(QStringLiteral("Dienstleister_ID")).asString();
    if (before != dienstleisterId) {
        m_target.edit();
        m_target.fieldByName(QStringLiteral("Dienstleister_ID")).setValue(dienstleisterId);
        m_target.post();
    } else {
        // The same id would bring no change to react to, so the reload is started directly;
        // selecting the present provider again therefore works as a refresh of its models.
        providerChosen();
    }
}

// Empty while m_target is closed; otherwise an id, which is "#" when no provider is chosen.
QString TFRAME_Vertragsmodelle_ZorvDevCtrl::selectedProvider() const
{
    return m_target.active() ? m_target.fieldByName(QStringLiteral("Dienstleister_ID")).asString() : QString();
}

// Empty when the list is closed or has no rows; callers take that as "no model selected".
QString TFRAME_Vertragsmodelle_ZorvDevCtrl::selectedModel() const
{
    return m_models.active() && !m_models.isEmpty() ? m_models.fieldByName(QStringLiteral("VM_ID")).asString()
                                                    : QString();
}

void TFRAME_Vertragsmodelle_ZorvDevCtrl::providerChosen()
{
    const QString id = selectedProvider();
    QString title = QStringLiteral("Vertragsmodelle");
    const QVariant name = m_providers.active() ? m_providers.lookup(QStringLiteral("Dienstleister_ID"), {id},
                                                                    QStringLiteral("Dienstleister"))
                                               : QVariant();
    // Both tests are needed: "#" has a row of its own in the pick list, so its lookup finds the
    // prompt text, which must not get into the title. An id that is not in the list gives null and
    // leaves the plain title.
    if (id != kKeinDienstleister && !name.isNull())
        title += QStringLiteral("  -  ") + name.toString();
    SetFrameTitle(title);
    LoadVertragsmodelle();
}

void TFRAME_Vertragsmodelle_ZorvDevCtrl::LoadVertragsmodelle()
{
    // Must be read before close, after which selectedModel is empty. The id is used to return to
    // the same model; if it was deleted or belongs to another provider, locate finds nothing.
    const QString keep = selectedModel();
    m_models.close();
    if (!m_providers.active())
        return;
    OpenQuerySQL(&m_models, SqlModelList(selectedProvider()));
    if (!keep.isEmpty())
        m_models.locate(QStringLiteral("VM_ID"), keep);
    // Applies the search text to the newly read rows and updates the record count.
    Action_SearchExecute();
    // Called directly so that the details are right whether or not opening, locating or filtering
    // raised AfterScroll.
    loadDetails();
}

// Both datasets are closed first, so an early return leaves no rows of the previous model behind.
// Caption and grid are shown or hidden before the first return, which keeps the money rule in
// force for an empty list too.
void TFRAME_Vertragsmodelle_ZorvDevCtrl::loadDetails()
{
    const QString vmId = selectedModel();
    m_services.close();
    m_costs.close();
    // A model's prices are the money right's: without it they are neither read nor shown.
    const bool geld = Session().may(Right::UseMoneyScreens);
    m_costsCaption->setVisible(geld);
    m_costsGrid->setVisible(geld);
    if (vmId.isEmpty())
        return;
    m_services.setCommandText(SqlModelServiceDetails(vmId));
    m_services.open();
    if (!geld)
        return;
    m_costs.setCommandText(SqlModelCostDetails(vmId));
    m_costs.open();
}

void TFRAME_Vertragsmodelle_ZorvDevCtrl::Action_SearchExecute()
{
    if (!m_models.active())
        return;
    const QString text = Edit_Suchen()->text();
    if (text.isEmpty()) {
        m_models.setFiltered(false);
    } else {
        m_models.setFilterText(FilterLikeExpr(&m_models, QStringLiteral("Modellname"), text));
        m_models.setFiltered(true);
    }
    ShowRecordCount(&m_models);
}

// viewRow counts the rows as shown, from 0 to recordCount - 1; outside that range, or without the
// field aktiv, the colour is returned unchanged. The value is read by row number and not from the
// current record, because painting covers rows other than the selected one. aktiv comes from
// SqlModelList: a model whose AktivBis was yesterday has 0 and is faded, one ending today has 1
// and is not.
QColor TFRAME_Vertragsmodelle_ZorvDevCtrl::RowTextColor(int viewRow, const QColor& text, const QColor& background) const
{
    if (!m_models.active() || viewRow < 0 || viewRow >= m_models.recordCount())
        return text;
    const Field* aktiv = m_models.findField(QStringLiteral("aktiv"));
    if (!aktiv || m_models.rowValue(viewRow, *aktiv).toInt() != 0)
        return text;
    // The canvas may carry unset colours; the palette's text and base colours stand in, so that
    // the mix has two valid colours.
    return MixColors(text.isValid() ? text : palette().color(QPalette::Text),
                     background.isValid() ? background : palette().color(QPalette::Base));
}

void TFRAME_Vertragsmodelle_ZorvDevCtrl::editSelected()
{
    const QString vmId = selectedModel();
    if (!vmId.isEmpty())
        ShowVertragsmodellDialog(vmId, QString(), false);
}

bool TFRAME_Vertragsmodelle_ZorvDevCtrl::ShowVertragsmodellDialog(const QString& vmId, const QString& dienstleisterId,
                                                                  bool isNew)
{
    TFORM_DLG_NEW_VERTRAGSMODELL dialog(this);
    // Loading comes before the modal run, so a dialog without its data is not shown. A cancelled
    // dialog still answers true.
    if (!dialog.LoadVertragsmodell(vmId, dienstleisterId, isNew))
        return false;
    if (RunModal(dialog) == QDialog::Accepted)
        LoadVertragsmodelle();
    return true;
}

bool TFRAME_Vertragsmodelle_ZorvDevCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ZorvDevDbGrid_Masterdata() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must equal Ctrl exactly, so Ctrl+Shift+Del is passed on. Without a
        // selected model the key goes on to the base class as well.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier && !selectedModel().isEmpty()) {
            // The id is copied into the lambda, so the delete applies to the model selected at the
            // key press.
            const QString vmId = selectedModel();
            RunAtScreenBoundary([this, vmId] { DeleteVertragsmodell(vmId); });
            return true;
        }
    }
    return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
}

// The checks run from right to use to confirmation, and each refusal returns before anything is
// deleted. They sit here and not in the key handler, so a direct call of this public method passes
// them too.
void TFRAME_Vertragsmodelle_ZorvDevCtrl::DeleteVertragsmodell(const QString& vmId)
{
    const SessionContext session = Session();
    if (!session.isAdmin()) {
        ShowHint(QStringLiteral("Löschen nur durch Administratoren!"));
        return;
    }
    DbConnection& db = session.connection();
    const SqlRows use = db.select(SqlModelUseCount(vmId));
    const int contracts = use.value(0, QStringLiteral("c")).toInt();
    const int locations = use.value(0, QStringLiteral("cStID")).toInt();
    // Contracts already finished are not counted and do not block the delete. Three running
    // contracts at two locations read "noch 3 aktive Verträge (an 2 Standorten)"; with one
    // location the bracket is left out.
    if (contracts > 0) {
        QString text = QStringLiteral("Zu diesem Vertragsmodell gibt es noch %1 aktive Verträge").arg(contracts);
        if (locations != 1)
            text += QStringLiteral(" (an %1 Standorten)").arg(locations);
        ShowHint(text + QStringLiteral(".\n\rLöschen daher nicht möglich!"));
        return;
    }
    if (!ConfirmByCode(QStringLiteral("Löschen bestätigen"), QString()))
        return;
    // One statement removes the model together with its services and cost rows.
    db.execute(SqlDeleteModel(vmId));
    LoadVertragsmodelle();
}
