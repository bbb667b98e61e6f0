/*
 * Edits one contract model in a dialog: its own fields, the services assigned to it and its costs.
 * The constructor wires controls to three datasets, and LoadVertragsmodell fills them, so it has
 * to run before anything can be edited or saved. Service and cost changes are cached in memory.
 * SaveVertragsmodell checks the model row, posts open rows, reserves an id for a new model and
 * writes everything in one transaction, with writeServiceRow and writeCostRow called back per
 * changed row. m_vmId ties the rows to their model and stays empty until a new model is saved.
 * m_geld decides whether costs and account are read at all.
 */
#include "contracts/models/contract_model_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "contracts/models/contract_models_sql.h"
#include "contracts/models/lookup_cell_delegate.h"
#include "contracts/models/model_cost_rules.h"
#include "contracts/models/model_fields.h"
#include "contracts/record/contract_costs.h"
#include "contracts/record/contract_values.h"
#include "contracts/widgets/service_controls.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/field_link.h"
#include "data/dataset/statement_builders.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_contract_model_dialog.h"

namespace {
// The box for the whole week comes first, then Sunday to Saturday. setUpServices creates
// m_weekdayLinks in this same order and updateWochentage hands both lists over together, so a box
// moved here moves its link as well.
const QStringList kWeekdayBoxes = {QStringLiteral("DBCheckBox_WT_Aktiv"), QStringLiteral("DBCheckBox_WT_So"),
                                   QStringLiteral("DBCheckBox_WT_Mo"),    QStringLiteral("DBCheckBox_WT_Di"),
                                   QStringLiteral("DBCheckBox_WT_Mi"),    QStringLiteral("DBCheckBox_WT_Do"),
                                   QStringLiteral("DBCheckBox_WT_Fr"),    QStringLiteral("DBCheckBox_WT_Sa")};
// Required fields of a model; the message names them by their field names.
const QStringList kRequiredModelFields = {QStringLiteral("Modellname"), QStringLiteral("AktivAb"),
                                          QStringLiteral("Dienstleister_ID")};

// Puts the key in column 0 and the shown text in column 1. The setListSource calls and the cell
// delegates of the cost grid rely on these positions when they pass 0 and 1.
DatasetModel* listModel(Dataset& dataset, const QString& key, const QString& text, QObject* parent)
{
    auto* model = new DatasetModel(&dataset, parent);
    model->setColumns({key, text});
    return model;
}

// The server writes a default as SQL: 'text', a number, NULL.
QVariant columnDefault(const QVariant& written)
{
    // An invalid result means "no default", and applyColumnDefaults then leaves the field alone.
    // NULL is compared before the quotes are removed, so the quoted text 'NULL' remains a real
    // default.
    if (written.isNull())
        return {};
    QString text = written.toString();
    if (text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    // Strips the outer quotes and turns doubled quotes into single ones: 'it''s' becomes it's,
    // while 0 passes unchanged. The length test keeps a lone quote, which both starts and ends
    // with one, from being cut.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return text;
}
} // namespace

// Builds the controls first, because the three setUp methods look them up, then the tabs and the
// buttons. No data is read here; that is left to LoadVertragsmodell.
TFORM_DLG_NEW_VERTRAGSMODELL::TFORM_DLG_NEW_VERTRAGSMODELL(QWidget* owner)
    : QDialog(owner), m_ui(std::make_unique<Ui::TFORM_DLG_NEW_VERTRAGSMODELL>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_NEW_VERTRAGSMODELL"));
    setUpModel();
    setUpServices();
    setUpCosts();

    TZorvDevTabsControl* tabs = m_ui->TabSet_Vertragsmodell;
    for (const char* caption : {"Leistungen", "Zahlungsdetails", "Kosten"})
        tabs->AddTab(QString::fromUtf8(caption), true);
    // The tab index is used directly as the page index, so the captions must stand in the order of
    // the pages. "Kosten" is last, which lets showMoney drop it without shifting the other two.
    // The handler is set before the first SetTabIndex so that the page can follow it.
    tabs->OnChange = [this](QObject*, int index) { m_ui->PageControl_Vertragsmodell->setCurrentIndex(index); };
    tabs->SetTabIndex(0);

    // Both saving buttons take the same path: Schliessen closes after a successful save,
    // Uebernehmen reloads the stored model and stays open. Abbrechen rejects without saving, so
    // the cached service and cost changes are dropped.
    connect(m_ui->BitBtn_Schliessen, &QPushButton::clicked, this, [this] { saveAndThen(false); });
    connect(m_ui->BitBtn_Uebernehmen, &QPushButton::clicked, this, [this] { saveAndThen(true); });
    connect(m_ui->BitBtn_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TFORM_DLG_NEW_VERTRAGSMODELL::~TFORM_DLG_NEW_VERTRAGSMODELL()
{
    // The account list is shared by every screen: give it back unfiltered.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance())
        lookup->ADOQueryDienstleisterKonten().setFiltered(false);
}

// Binds the model row to its controls and the lists behind them. Only the connections are made
// here; the datasets are opened later, so the links must cope with being attached to closed ones.
void TFORM_DLG_NEW_VERTRAGSMODELL::setUpModel()
{
    m_model.setObjectName(QStringLiteral("ADOQuery_Vertragsmodell"));
    m_model.setParent(this);
    m_providers.setObjectName(QStringLiteral("ADOQuery_Dienstleister"));
    m_providers.setParent(this);
    m_providers.setReadOnly(true);
    // The list shows one text column, so both name parts are joined into a calculated field. It
    // exists only in memory and has to be added before the dataset is opened.
    m_providers.addField(QStringLiteral("Dienstleister"), FieldType::String, 101, FieldKind::Calculated);
    m_providers.OnCalcFields = [](Dataset& row) {
        row.fieldByName(QStringLiteral("Dienstleister"))
            .setValue(QString(row.fieldByName(QStringLiteral("Name_1")).asString() + u' ' +
                              row.fieldByName(QStringLiteral("Name_2")).asString()));
    };
    m_providerList = listModel(m_providers, QStringLiteral("Dienstleister_ID"), QStringLiteral("Dienstleister"), this);

    new FieldLink(m_ui->DBEdit_Modellname, &m_model, QStringLiteral("Modellname"), this);
    new FieldLink(m_ui->DBEdit_Beschreibung, &m_model, QStringLiteral("Beschreibung"), this);
    new FieldLink(m_ui->DBEdit_AnzeigeTagesliste, &m_model, QStringLiteral("AnzeigeTagesliste"), this);
    (new FieldLink(m_ui->DBLookupComboBox_Dienstleister, &m_model, QStringLiteral("Dienstleister_ID"), this))
        ->setListSource(m_providerList, 0, 1);
    // Both dates may be emptied in the picker. That AktivAb is required is enforced only on
    // saving, by checkModelRow; AktivBis may stay empty.
    for (auto [picker, field] : {std::pair{m_ui->DBDateTimePicker_AktivAb, "AktivAb"},
                                 std::pair{m_ui->DBDateTimePicker_AktivBis, "AktivBis"}}) {
        picker->SetFormat(QStringLiteral("dd.MM.yyyy"));
        picker->SetNullAllowed(true);
        picker->SetConfirmDelete(false);
        picker->SetDataField(QLatin1String(field));
        picker->SetDataSource(&m_model);
    }

    // The lists of the payment page come from the lookup module.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        m_intervalList = listModel(lookup->ClientDataSet_Vertrag_Zahlungsintervall(),
                                   QStringLiteral("IntervallWertJetzt"), QStringLiteral("IntervallBez"), this);
        m_dayList = listModel(lookup->ClientDataSet_Vertrag_AbrechnenAm(), QStringLiteral("Abrechnung_Am"),
                              QStringLiteral("AnzeigeText"), this);
        m_reasonList = listModel(lookup->ADOQuery_Vertrag_KostenGruende(), QStringLiteral("Kosten_Grund"),
                                 QStringLiteral("Bezeichnung"), this);
        (new FieldLink(m_ui->DBLookupComboBox_Zahlweise, &m_model, QStringLiteral("ZahlungsIntervall"), this))
            ->setListSource(m_intervalList, 0, 1);
        (new FieldLink(m_ui->DBLookupComboBox_AbrechnenAm, &m_model, QStringLiteral("Abrechnung_Am"), this))
            ->setListSource(m_dayList, 0, 1);
    }
    // The four payment kinds act as one choice: a ticked box holds its kind, unticking leaves none.
    const std::pair<QCheckBox*, int> kinds[] = {{m_ui->DBCheckBox_Bar, zaBar},
                                                {m_ui->DBCheckBox_Lastschrift, zaLastschrift},
                                                {m_ui->DBCheckBox_Rechnung, zaRechnung},
                                                {m_ui->DBCheckBox_Kreditkarte, zaKreditkarte}};
    // Four links share the one field ZahlungsArt, each with its own checked value and the common
    // unchecked value zaKeine. Ticking a second box overwrites the kind of the first, so two kinds
    // can't be stored together.
    for (const auto& [box, kind] : kinds)
        (new FieldLink(box, &m_model, QStringLiteral("ZahlungsArt"), this))->setCheckValues(kind, zaKeine);

    connect(&m_model, &Dataset::stateChanged, this, &TFORM_DLG_NEW_VERTRAGSMODELL::updateCaption);
    // The accounts on offer depend on the provider, so a new choice refilters them at once. A
    // freshly loaded row need not raise this signal, which is why LoadVertragsmodell calls
    // filterAccounts itself.
    connect(&m_model, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Dienstleister_ID"))
            filterAccounts();
    });
}

// Prepares the two service lists, assigned and available, and the availability group, which edits
// the current row of the assigned list.
void TFORM_DLG_NEW_VERTRAGSMODELL::setUpServices()
{
    m_available.setObjectName(QStringLiteral("ADOQuery_All_Vertragsleistungen"));
    m_available.setParent(this);
    m_available.setReadOnly(true);
    m_leistungen.setObjectName(QStringLiteral("ClientDataSet_VM_Leistungen"));
    m_leistungen.setParent(this);
    // Posted changes stay in memory until SaveVertragsmodell calls applyUpdates, which hands each
    // changed row to writeServiceRow. Cancelling the dialog therefore leaves the stored services
    // untouched.
    m_leistungen.setUpdateMode(UpdateMode::Cached);
    m_leistungen.BeforeUpdateRecord = [this](Dataset& rows, UpdateKind kind) { return writeServiceRow(rows, kind); };
    // The controls of the availability group describe a single row, so moving to another service
    // has to refill them, including the combo box, which has no field link.
    m_leistungen.AfterScroll = [this](Dataset&) { updateAvailability(); };

    TZorvDevDbGrid* assigned = m_ui->ZorvDevDbGrid_Zugewiesen;
    assigned->Columns()
        .Add(QStringLiteral("Dienstleistung_ID"), QStringLiteral("Nr."), 34)
        ->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
    assigned->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Leistung"), 200)->SetAutoWidth(true);
    // Whole rows are selected and nothing is typed into the grid: a service is changed through the
    // buttons and the availability group only.
    assigned->SetOptions((assigned->Options() | TDBGridOption::dgRowSelect) &
                         ~TDBGridOptions(TDBGridOption::dgEditing));
    assigned->SetDataSource(&m_leistungen);
    TZorvDevDbGrid* available = m_ui->ZorvDevDbGrid_Verfuegbar;
    available->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Leistung"), 200)->SetAutoWidth(true);
    available->SetOptions((available->Options() | TDBGridOption::dgRowSelect) &
                          ~TDBGridOptions(TDBGridOption::dgEditing));
    available->SetDataSource(&m_available);

    // "<" on mouse-down, or Enter and Space; Ctrl replaces the selected service.
    connect(m_ui->Button_LeistungHinzu, &QPushButton::pressed, this,
            [this] { RunAtScreenBoundary([this] { AddLeistung(IsCtrlDown()); }); });
    connect(m_ui->Button_LeistungEntfernen, &QPushButton::pressed, this,
            [this] { RunAtScreenBoundary([this] { RemoveLeistung(); }); });

    new FieldLink(m_ui->DBEdit_DPZ, &m_leistungen, QStringLiteral("DPZ"), this);
    for (const QString& name : kWeekdayBoxes)
        m_weekdayLinks.push_back(
            new FieldLink(findChild<QCheckBox*>(name), &m_leistungen, QStringLiteral("Wochentage"), this));
    // clicked is emitted for the user's action but not for setChecked, so showing another row
    // can't overwrite its weekdays. Ticking sets every weekday, unticking sets 0, and both only
    // while the row is being edited.
    connect(m_ui->DBCheckBox_WT_Aktiv, &QCheckBox::clicked, this, [this](bool checked) {
        if (IsEditing(m_leistungen))
            m_leistungen.fieldByName(QStringLiteral("Wochentage")).setValue(checked ? kWochentageAlle : 0);
    });
    // All the weekday boxes show parts of one value. When any of them changes it, the others and
    // the box for the whole week have to be shown anew.
    connect(&m_leistungen, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Wochentage"))
            updateWochentage();
    });
    // activated comes from the user only, so the setCurrentText in updateAvailability doesn't lead
    // back here. The box has no field link: the row is put into editing by hand, the text stored
    // and the rule for DPZ applied to the new kind.
    connect(m_ui->DBComboBox_DPZ_Art, &QComboBox::activated, this, [this](int index) {
        if (!m_leistungen.active() || m_leistungen.isEmpty())
            return;
        if (!IsEditing(m_leistungen))
            m_leistungen.edit();
        m_leistungen.fieldByName(QStringLiteral("DPZ_Art")).setValue(m_ui->DBComboBox_DPZ_Art->itemText(index));
        applyDpzRule();
    });
}

// Prepares the cost rows and the grid they are typed into. The grid shows the interval and its two
// flags in separate columns, while the table holds them merged in Kosten_IntervallArt; the merging
// happens before each post.
void TFORM_DLG_NEW_VERTRAGSMODELL::setUpCosts()
{
    m_kosten.setObjectName(QStringLiteral("ClientDataSet_VM_Kosten"));
    m_kosten.setParent(this);
    m_kosten.setUpdateMode(UpdateMode::Cached);
    m_kosten.BeforeUpdateRecord = [this](Dataset& rows, UpdateKind kind) { return writeCostRow(rows, kind); };
    // Runs for every posted row, whether the user leaves it or SaveVertragsmodell posts it. Abort
    // ends the post and the row stays in editing; during a save the resulting AbortOperation is
    // caught there and nothing is written.
    m_kosten.BeforePost = [this](Dataset& row) {
        row.fieldByName(QStringLiteral("VM_ID")).setValue(m_vmId);
        Field& text = row.fieldByName(QStringLiteral("Kosten_Bezeichnung"));
        if (!text.isNull())
            text.setValue(text.asString().trimmed());
        if (!KostenBetragGueltig(row.fieldByName(QStringLiteral("Kosten_Betrag")).asMoney())) {
            ShowError(QStringLiteral("Kalkulation: Kostenbetrag ungültig"));
            Abort();
        }
        // The three grid columns become the one number that writeCostRow stores. Code that changes
        // Kosten_Intervall, IV or IG must therefore do so before the row is posted, or the stored
        // number keeps the former choice.
        const KostenIntervallTeile teile{row.fieldByName(QStringLiteral("Kosten_Intervall")).asInteger(),
                                         row.fieldByName(QStringLiteral("IV")).asInteger(),
                                         row.fieldByName(QStringLiteral("IG")).asInteger()};
        row.fieldByName(QStringLiteral("Kosten_IntervallArt")).setValue(MergeKostenIntervall(teile));
        row.fieldByName(QStringLiteral("VM_ID_calc")).setValue(m_vmId);
        row.fieldByName(QStringLiteral("Kosten_LFN_calc"))
            .setValue(row.fieldByName(QStringLiteral("Kosten_LFN")).value());
    };
    // Read-only is a property of the whole column, not of a cell, so it has to be set again for
    // each row the user moves to.
    m_kosten.AfterScroll = [this](Dataset&) { lockCostFlags(); };

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Kosten;
    // The two key columns show their list's text: left-aligned as text.
    grid->Columns().Add(QStringLiteral("Kosten_Grund"), QStringLiteral("Kostenart"), 150)->SetAlignment(Qt::AlignLeft);
    grid->Columns().Add(QStringLiteral("Kosten_Bezeichnung"), QStringLiteral("Beschreibung"), 170)->SetAutoWidth(true);
    grid->Columns().Add(QStringLiteral("Kosten_Betrag"), QStringLiteral("Betrag (EUR)"), 90);
    grid->Columns()
        .Add(QStringLiteral("Kosten_Intervall"), QStringLiteral("Intervall"), 110)
        ->SetAlignment(Qt::AlignLeft);
    // The checked values differ on purpose: a ticked IV holds 1 and a ticked IG holds 2, both hold
    // 0 when unticked. MergeKostenIntervall receives exactly these numbers.
    const std::tuple<const char*, const char*, const char*> flags[] = {{"IV", "1", "Kosten im Voraus"},
                                                                       {"IG", "2", "Kosten in ganzen Intervallen"}};
    for (const auto& [field, checked, hint] : flags) {
        TZorvDevColumn* column = grid->Columns().Add(QLatin1String(field), QLatin1String(field), 30);
        column->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        column->SetValueChecked(QLatin1String(checked));
        column->SetValueUnchecked(QStringLiteral("0"));
        column->SetDescription(QString::fromUtf8(hint));
    }
    // The grid is read-only until told otherwise; the costs are typed into it.
    grid->SetReadOnly(false);
    grid->SetDataSource(&m_kosten);
    // The delegates are bound by column position: 0 is Kosten_Grund and 3 is Kosten_Intervall, in
    // the order of the Add calls above. Inserting a column before them means changing these
    // numbers. Without the lookup module there are no lists and the delegates are left out.
    if (m_reasonList)
        grid->setItemDelegateForColumn(
            0, new LookupCellDelegate(&m_kosten, QStringLiteral("Kosten_Grund"), m_reasonList, 0, 1, grid));
    if (m_intervalList)
        grid->setItemDelegateForColumn(
            3, new LookupCellDelegate(&m_kosten, QStringLiteral("Kosten_Intervall"), m_intervalList, 0, 1, grid));

    connect(m_ui->ToolButton_NeuerEintrag, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { NewKostenEintrag(); }); });
    connect(m_ui->ToolButton_EintragLoeschen, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { DeleteKostenEintrag(); }); });
    // costIntervalChanged writes IV and IG, which raises this signal again. Reacting to
    // Kosten_Intervall alone keeps that from running in a circle.
    connect(&m_kosten, &Dataset::fieldChanged, this, [this](Field* field) {
        if (field && field->fieldName() == QLatin1String("Kosten_Intervall"))
            costIntervalChanged();
    });
    connect(&m_kosten, &Dataset::viewReset, this,
            [this] { m_ui->ToolButton_EintragLoeschen->setEnabled(m_kosten.active() && !m_kosten.isEmpty()); });
    connect(&m_kosten, &Dataset::rowInserted, this, [this] { m_ui->ToolButton_EintragLoeschen->setEnabled(true); });
    connect(&m_kosten, &Dataset::rowRemoved, this,
            [this] { m_ui->ToolButton_EintragLoeschen->setEnabled(!m_kosten.isEmpty()); });
}

// Opens everything for one model, or starts a new one, and returns false when the dialog can't be
// used. It also runs a second time on the same dialog after Uebernehmen, so each step closes or
// clears what an earlier load left behind.
bool TFORM_DLG_NEW_VERTRAGSMODELL::LoadVertragsmodell(const QString& vmId, const QString& dienstleisterId, bool isNew)
{
    TDM* dm = TDM::instance();
    // The choices for DPZ_Art come from the column's own list of permitted values, separated by
    // commas: "Tag,Woche" would give two entries. Without them the load ends before any dataset is
    // opened.
    const QString arten =
        dm ? dm->GetColumnEnumValues(QStringLiteral("tab_vm_dienstleistungen"), QStringLiteral("DPZ_Art")) : QString();
    if (arten.isEmpty())
        return false;
    m_ui->DBComboBox_DPZ_Art->clear();
    m_ui->DBComboBox_DPZ_Art->addItems(arten.split(u','));
    // Must come before the cost rows: it sets m_geld, which decides below whether they are opened
    // or kept closed.
    showMoney(Session().may(Right::UseMoneyScreens));
    try {
        m_providers.close();
        m_providers.setCommandText(SqlModelProviders());
        m_providers.open();
        m_model.close();
        m_model.setCommandText(SqlModelRow(vmId, isNew));
        m_model.open();
        m_isNew = isNew;
        // After a save vmId refers to m_vmId itself, as saveAndThen passes it in. The assignment
        // keeps its value for a stored model; clearing m_vmId first would also empty vmId for the
        // service query further down.
        m_vmId = isNew ? QString() : vmId;
        // A new model has no id that a service row could carry, so the buttons are off and the
        // assigned list stays closed until the first save. Costs can be entered earlier, because
        // writeCostRow takes the id at the time of writing.
        m_ui->Button_LeistungHinzu->setEnabled(!isNew);
        m_ui->Button_LeistungEntfernen->setEnabled(!isNew);
        m_available.close();
        m_available.setCommandText(SqlAvailableServices());
        m_available.open();
        if (m_geld)
            openCostRows(m_vmId);
        else
            m_kosten.close();
        m_leistungen.close();
        if (!isNew) {
            m_leistungen.setCommandText(SqlModelServiceRows(vmId));
            m_leistungen.open();
        }
        if (isNew) {
            // Defaults come first and the caller's provider second, so the provider wins over a
            // column default. Without a given provider the field is cleared and the user has to
            // choose one.
            m_model.append();
            applyColumnDefaults();
            Field& provider = m_model.fieldByName(QStringLiteral("Dienstleister_ID"));
            dienstleisterId.isEmpty() ? provider.clear() : provider.setValue(dienstleisterId);
        } else if (m_model.isEmpty()) {
            return false;
        }
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
    filterAccounts();
    updateCaption();
    updateAvailability();
    m_ui->DBEdit_Modellname->setFocus();
    return true;
}

// Offers or hides whatever needs the money right. It has to give the same result when called
// again, as each load does.
void TFORM_DLG_NEW_VERTRAGSMODELL::showMoney(bool geld)
{
    // The prices and the provider's accounts are the money right's: without it the page "Kosten"
    // and the account are not offered, and neither is read.
    m_geld = geld;
    m_ui->Label_Konto->setVisible(geld);
    m_ui->DBLookupComboBox_Konto->setVisible(geld);
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    // The account list and its link are made once, on the first load with the right. The test for
    // m_accountList keeps a reload from attaching a second link to the same combo box.
    if (geld && lookup && !m_accountList) {
        m_accountList =
            listModel(lookup->ADOQueryDienstleisterKonten(), QStringLiteral("BK_ID"), QStringLiteral("Konto"), this);
        (new FieldLink(m_ui->DBLookupComboBox_Konto, &m_model, QStringLiteral("BK_ID_Dienstleister"), this))
            ->setListSource(m_accountList, 0, 1);
    }
    QStringList captions{QStringLiteral("Leistungen"), QStringLiteral("Zahlungsdetails")};
    if (geld)
        captions << QStringLiteral("Kosten");
    TZorvDevTabsControl* tabs = m_ui->TabSet_Vertragsmodell;
    // The tabs are rebuilt only when the captions differ. With the right, the three from the
    // constructor match and a reload keeps the user on the current tab; without it, two remain and
    // the first is selected.
    if (tabs->TabItems() != captions) {
        tabs->SetTabItems(captions);
        tabs->SetTabIndex(0);
    }
}

// True when cost changes are pending or the account really differs from the one read. Comparing
// old and new value means that choosing another account and going back doesn't count as a change.
// Closed datasets count as unchanged.
bool TFORM_DLG_NEW_VERTRAGSMODELL::moneyChanged() const
{
    const Field* konto = m_model.active() ? m_model.findField(QStringLiteral("BK_ID_Dienstleister")) : nullptr;
    return (m_kosten.active() && m_kosten.changeCount() > 0) ||
           (konto && konto->hasNewValue() && !FieldValuesEqual(konto->oldValue(), konto->value()));
}

// An empty vmId is passed for a new model: the dataset still has to be open so that costs can be
// entered before the first save.
void TFORM_DLG_NEW_VERTRAGSMODELL::openCostRows(const QString& vmId)
{
    m_kosten.close();
    // The lookup fields are added by hand on every load. Without clearing the list first, a reload
    // would add them a second time.
    m_kosten.clearFields();
    AddKostenLookupFields(m_kosten, QStringLiteral("Kosten_Intervall"));
    m_kosten.setCommandText(SqlModelCostRows(vmId));
    m_kosten.open();
    lockCostFlags();
    m_ui->ToolButton_EintragLoeschen->setEnabled(!m_kosten.isEmpty());
}

void TFORM_DLG_NEW_VERTRAGSMODELL::applyColumnDefaults()
{
    // A new row is written with all its fields: it starts with what the table would put there.
    const SqlRows defaults = Session().connection().select(SqlColumnDefaults(kVertragsmodelle));
    // Each row holds a column name and its written default. Columns without a default, or without
    // a matching field in the model row, are passed over; the others are set as text and converted
    // by the field.
    for (const QVariantList& row : defaults.rows) {
        Field* field = m_model.findField(row.value(0).toString());
        const QVariant value = columnDefault(row.value(1));
        if (field && value.isValid())
            field->setAsString(value.toString());
    }
}

// Runs on each state change of the model row and after a load. The name is read from the row, so
// the title shows the entered name once the state changes, not at each keystroke.
void TFORM_DLG_NEW_VERTRAGSMODELL::updateCaption()
{
    if (!m_model.active())
        return;
    if (m_model.state() == DatasetState::Insert)
        setWindowTitle(QStringLiteral("Neues Vertragsmodell erfassen..."));
    else if (!m_model.isEmpty())
        setWindowTitle(QStringLiteral("Vertragsmodell - [ ") +
                       m_model.fieldByName(QStringLiteral("Modellname")).asString() + QStringLiteral(" ]"));
}

// Narrows the shared account list to the provider of the current model. Without the money right
// the list is left alone, and the destructor removes the filter again because other screens read
// the same dataset.
void TFORM_DLG_NEW_VERTRAGSMODELL::filterAccounts()
{
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    if (!lookup || !m_model.active() || m_model.isEmpty())
        return;
    Dataset& accounts = lookup->ADOQueryDienstleisterKonten();
    if (!m_geld || !accounts.active())
        return;
    accounts.setFilterText(QStringLiteral("Dienstleister_ID=") +
                           sqlfQuoted(m_model.fieldByName(QStringLiteral("Dienstleister_ID")).asString()));
    accounts.setFiltered(true);
}

// ---------------------------------------------------------------- services

void TFORM_DLG_NEW_VERTRAGSMODELL::beep()
{
    ++m_beeps;
    QApplication::beep();
}

// Takes over the service selected on the right, either as a new row or, with replace, in place of
// the selected one. Each service may be assigned once. With replace and an empty list there is
// nothing to exchange, so the service is simply added.
void TFORM_DLG_NEW_VERTRAGSMODELL::AddLeistung(bool replace)
{
    if (!m_leistungen.active() || !m_available.active() || m_available.isEmpty()) {
        beep();
        return;
    }
    const int id = m_available.fieldByName(QStringLiteral("Dienstleistung_ID")).asInteger();
    const QString name = m_available.fieldByName(QStringLiteral("Bezeichnung")).asString();
    // Ends any editing in progress, so that the search and the count below work on posted rows.
    m_leistungen.checkBrowseMode();
    // Searches the assigned rows for the service and asks for their VM_ID; a null answer means it
    // isn't assigned. This relies on VM_ID being filled in every row, as the append below does.
    const bool assigned =
        !m_leistungen.lookup(QStringLiteral("Dienstleistung_ID"), {id}, QStringLiteral("VM_ID")).isNull();
    if (replace && !m_leistungen.isEmpty()) {
        // Replacing by a service that is already in the list would make it appear twice. The
        // cursor moves to the existing row instead, without a question.
        if (assigned) {
            m_leistungen.locate(QStringLiteral("Dienstleistung_ID"), id);
            return;
        }
        const QString current = m_leistungen.fieldByName(QStringLiteral("Bezeichnung")).asString();
        if (!AskYesNo(QStringLiteral("Soll die Leistung '") + current + QStringLiteral("'\r\ndurch die Leistung '") +
                      name + QStringLiteral("'\r\nersetzt werden?")))
            return;
        // Only id and name are exchanged; DPZ, DPZ_Art and the weekdays of the old service carry
        // over to the new one. The row count stays the same, so the upper limit isn't tested on
        // this path.
        m_leistungen.edit();
        m_leistungen.fieldByName(QStringLiteral("Dienstleistung_ID")).setValue(id);
        m_leistungen.fieldByName(QStringLiteral("Bezeichnung")).setValue(name);
        m_leistungen.post();
        return;
    }
    if (m_leistungen.recordCount() >= kMaxVertragLeistungen || assigned) {
        beep();
        return;
    }
    m_leistungen.append();
    m_leistungen.fieldByName(QStringLiteral("VM_ID")).setValue(m_vmId);
    m_leistungen.fieldByName(QStringLiteral("Dienstleistung_ID")).setValue(id);
    m_leistungen.fieldByName(QStringLiteral("Bezeichnung")).setValue(name);
    // A new service starts as once per "Woche" on every weekday, until the user narrows it in the
    // availability group.
    m_leistungen.fieldByName(QStringLiteral("DPZ")).setValue(1);
    m_leistungen.fieldByName(QStringLiteral("DPZ_Art")).setValue(QStringLiteral("Woche"));
    m_leistungen.fieldByName(QStringLiteral("Wochentage")).setValue(kWochentageAlle);
    m_leistungen.post();
    // The append moved the cursor before the fields had values, so the group is filled once more
    // from the finished row.
    updateAvailability();
}

void TFORM_DLG_NEW_VERTRAGSMODELL::RemoveLeistung()
{
    if (m_leistungen.active() && !m_leistungen.isEmpty())
        m_leistungen.deleteRecord();
    // Needed after the last row is gone too: the group is then disabled and loses the name of the
    // removed service.
    updateAvailability();
}

// Brings the availability group in line with the current service, or disables it when there is
// none. It has to be called after each change that AfterScroll doesn't report with the final
// values.
void TFORM_DLG_NEW_VERTRAGSMODELL::updateAvailability()
{
    const bool any = m_leistungen.active() && !m_leistungen.isEmpty();
    QGroupBox* group = m_ui->GroupBox_Verfuegbarkeit;
    group->setEnabled(any);
    QPalette palette = group->palette();
    // The title colour is set by hand to grey the title along with the group. It is taken from the
    // application's palette, not the group's, so the normal colour returns after a greyed state.
    palette.setColor(QPalette::WindowText, QApplication::palette().color(any ? QPalette::WindowText : QPalette::Mid));
    group->setPalette(palette);
    group->setTitle(any ? QStringLiteral(" Verfügbarkeit für '") +
                              m_leistungen.fieldByName(QStringLiteral("Bezeichnung")).asString() + QStringLiteral("' ")
                        : QStringLiteral(" Verfügbarkeiten "));
    if (!any)
        return;
    m_ui->DBComboBox_DPZ_Art->setCurrentText(m_leistungen.fieldByName(QStringLiteral("DPZ_Art")).asString());
    updateWochentage();
    applyDpzRule();
}

void TFORM_DLG_NEW_VERTRAGSMODELL::updateWochentage()
{
    ShowWochentage(this, m_leistungen, kWeekdayBoxes, m_weekdayLinks, kWochentageAn);
}

void TFORM_DLG_NEW_VERTRAGSMODELL::applyDpzRule()
{
    ApplyDpzRule(m_leistungen, m_ui->DBEdit_DPZ);
}

// Called by applyUpdates for each changed row, inside the transaction of SaveVertragsmodell. A
// failing statement leaves by exception and ends the whole save; true means the row has been
// written here.
bool TFORM_DLG_NEW_VERTRAGSMODELL::writeServiceRow(Dataset& rows, UpdateKind kind)
{
    // Only the table's own columns are listed. Bezeichnung is kept in the row for display and must
    // stay out of the statements.
    static const QStringList written = {QStringLiteral("VM_ID"), QStringLiteral("Dienstleistung_ID"),
                                        QStringLiteral("DPZ"), QStringLiteral("DPZ_Art"), QStringLiteral("Wochentage")};
    DbConnection& db = Session().connection();
    // The key is taken from the old values because a replaced service changes its own key: if 5
    // was exchanged for 8, the stored row is still found under 5 and then set to 8.
    const QString vmId = rows.fieldByName(QStringLiteral("VM_ID")).oldValue().toString();
    const int dienstleistungId = rows.fieldByName(QStringLiteral("Dienstleistung_ID")).oldValue().toInt();
    switch (kind) {
    case UpdateKind::Modify: {
        const QString update = BuildUpdateSql(kVmDienstleistungen, &rows, written);
        // The text is empty when none of the written columns changed. Adding the condition to it
        // would then give a statement consisting of a condition alone.
        if (!update.isEmpty())
            db.execute(update + ModelServiceWhere(vmId, dienstleistungId));
        break;
    }
    case UpdateKind::Insert:
        db.execute(BuildInsertSql(kVmDienstleistungen, &rows, written));
        break;
    case UpdateKind::Delete:
        db.execute(SqlDeleteModelService(vmId, dienstleistungId));
        break;
    }
    return true;
}

// ---------------------------------------------------------------- costs

void TFORM_DLG_NEW_VERTRAGSMODELL::NewKostenEintrag()
{
    if (!m_kosten.active())
        return;
    m_kosten.append();
    m_kosten.fieldByName(QStringLiteral("Kosten_Grund")).setValue(0);
    m_kosten.fieldByName(QStringLiteral("Kosten_Betrag")).setMoney(Money());
    m_kosten.fieldByName(QStringLiteral("Kosten_Intervall")).setValue(kIntervallEinmalig);
    m_kosten.fieldByName(QStringLiteral("IV")).setValue(0);
    m_kosten.fieldByName(QStringLiteral("IG")).setValue(0);
    m_ui->ZorvDevDbGrid_Kosten->setFocus();
    m_ui->ZorvDevDbGrid_Kosten->SetSelectedIndex(0);
}

void TFORM_DLG_NEW_VERTRAGSMODELL::DeleteKostenEintrag()
{
    if (m_kosten.active() && !m_kosten.isEmpty())
        m_kosten.deleteRecord();
}

void TFORM_DLG_NEW_VERTRAGSMODELL::costIntervalChanged()
{
    // Only a row in editing is adjusted, so the signal can't turn a row that is merely shown into
    // a changed one.
    if (!IsEditing(m_kosten))
        return;
    const bool oneOff = m_kosten.fieldByName(QStringLiteral("Kosten_Intervall")).asInteger() == kIntervallEinmalig;
    for (const char* flag : {"IV", "IG"}) {
        Field& field = m_kosten.fieldByName(QLatin1String(flag));
        // A one-off cost has no use for the flags, so both get the mark "not applicable". Back on
        // a repeating interval that mark becomes 0, while a flag of 1 or 2 survives a change from
        // one repeating interval to another.
        if (oneOff)
            field.setValue(kKostenNichtAnwendbar);
        else if (field.asInteger() == kKostenNichtAnwendbar)
            field.setValue(0);
    }
    lockCostFlags();
}

void TFORM_DLG_NEW_VERTRAGSMODELL::lockCostFlags()
{
    // A one-off cost is stored as 10 whatever the flags say: they cannot be ticked.
    const bool oneOff = m_kosten.active() && !m_kosten.isEmpty() &&
                        m_kosten.fieldByName(QStringLiteral("Kosten_Intervall")).asInteger() == kIntervallEinmalig;
    TZorvDevDbGridColumns& columns = m_ui->ZorvDevDbGrid_Kosten->Columns();
    for (const char* flag : {"IV", "IG"}) {
        if (TZorvDevColumn* column = columns.FindByField(QLatin1String(flag)))
            column->SetReadOnly(oneOff);
    }
}

// Counterpart of writeServiceRow for the costs, called by applyUpdates. The model id comes from
// m_vmId and not from the row, since rows of a new model were posted while it was still empty.
bool TFORM_DLG_NEW_VERTRAGSMODELL::writeCostRow(Dataset& rows, UpdateKind kind)
{
    DbConnection& db = Session().connection();
    const ModelCostValues values{rows.fieldByName(QStringLiteral("Kosten_Grund")).asInteger(),
                                 rows.fieldByName(QStringLiteral("Kosten_Bezeichnung")).asString(),
                                 rows.fieldByName(QStringLiteral("Kosten_Betrag")).asMoney(),
                                 rows.fieldByName(QStringLiteral("Kosten_IntervallArt")).asInteger()};
    switch (kind) {
    case UpdateKind::Modify:
        db.execute(SqlUpdateModelCost(m_vmId, rows.fieldByName(QStringLiteral("Kosten_LFN_calc")).asInteger(), values));
        break;
    case UpdateKind::Insert: {
        // Rows entered before the model's first save are written under its new id.
        const int lfn = db.scalar(SqlNextCostLfn(m_vmId)).toInt() + 1;
        db.execute(SqlInsertModelCost(m_vmId, lfn, values));
        break;
    }
    case UpdateKind::Delete:
        db.execute(SqlDeleteModelCost(m_vmId, rows.fieldByName(QStringLiteral("Kosten_LFN")).asInteger()));
        break;
    }
    return true;
}

// ---------------------------------------------------------------- saving

bool TFORM_DLG_NEW_VERTRAGSMODELL::checkModelRow()
{
    if (!IsEditing(m_model))
        return true;
    m_model.updateRecord();
    Field& provider = m_model.fieldByName(QStringLiteral("Dienstleister_ID"));
    // The list's entry for "no provider" is a value of its own. It is cleared first so that the
    // check below reports the provider as missing: with an empty name as well, the message lists
    // both Modellname and Dienstleister_ID.
    if (provider.asString() == kKeinDienstleister)
        provider.clear();
    QStringList missing;
    for (const QString& name : kRequiredModelFields) {
        const Field& field = m_model.fieldByName(name);
        if (field.isNull() || field.asString().isEmpty())
            missing << name;
    }
    if (missing.isEmpty())
        return true;
    ShowError(QStringLiteral("Ergänzen Sie nachfolgende Angaben\n\n") + missing.join(u'\n'));
    return false;
}

// Writes the row while it is still in editing; SaveVertragsmodell posts it only after the commit.
// A new model is inserted with all its fields, a stored one is updated only if something changed.
void TFORM_DLG_NEW_VERTRAGSMODELL::writeModelRow(bool isNew)
{
    DbConnection& db = Session().connection();
    if (isNew) {
        db.execute(BuildInsertSql(kVertragsmodelle, &m_model, m_model.fieldNames()));
        return;
    }
    const QString update = BuildUpdateSql(kVertragsmodelle, &m_model, m_model.fieldNames());
    if (!update.isEmpty())
        db.execute(update + ModelRowWhere(m_vmId));
}

// Returns true only after the commit. Every check that can refuse the save comes before the id is
// reserved, so a refused save takes no number.
bool TFORM_DLG_NEW_VERTRAGSMODELL::SaveVertragsmodell()
{
    if (!m_model.active() || m_model.isEmpty() || !checkModelRow())
        return false;
    // Besides checking the amounts, posting here makes the last typed row part of the cached
    // changes. moneyChanged below counts those and applyUpdates writes them.
    try {
        // A row still in editing is posted first: an amount out of range stops the save here.
        for (Dataset* rows : {&m_kosten, &m_leistungen}) {
            if (rows->active())
                rows->checkBrowseMode();
        }
    } catch (const AbortOperation&) {
        return false;
    }

    const SessionContext session = Session();
    // Asked of the user who saves, whoever loaded the dialog.
    if (moneyChanged() && !session.may(Right::UseMoneyScreens)) {
        ShowError(QStringLiteral("Die Kosten und das Konto eines Vertragsmodells ändert nur, wer die Abrechnungen "
                                 "öffnen darf. Es wurde nichts gespeichert."));
        return false;
    }
    // Read from the dataset once, before anything is written, because the post at the end takes
    // the row out of the insert state.
    const bool isNew = m_model.state() == DatasetState::Insert;
    // Reserved before the transaction and given back after it: inside it, the reservation would
    // be invisible to the other desks, and a release before the commit would free the id of a
    // row nobody sees yet.
    QString reserved;
    if (isNew) {
        reserved = session.nextRecordId(kVertragsmodelle, QStringLiteral("VM"), 1);
        if (reserved.isEmpty()) {
            ShowError(QStringLiteral("Es konnte keine neue Nummer für das Vertragsmodell vergeben werden."));
            return false;
        }
    }
    // Runs on every way out from here, failure included, and does nothing for a stored model. It
    // stands before the Transaction, which is destroyed first, so the id is released only when the
    // transaction is over.
    const ScopeGuard release([&reserved] {
        if (!reserved.isEmpty())
            Session().unlockRecord(kVertragsmodelle, reserved, -1);
    });
    const QString storedId = m_vmId;
    try {
        // The id must be in m_vmId before applyUpdates runs, because writeCostRow reads it there,
        // and in the row before writeModelRow builds the insert.
        if (isNew) {
            m_vmId = reserved;
            m_model.fieldByName(QStringLiteral("VM_ID")).setValue(reserved);
        }
        Transaction transaction(session.connection());
        if (IsEditing(m_model))
            writeModelRow(isNew);
        // The model row is written first, then its services and costs, all under one commit: an
        // error in the last cost row also takes back the model row.
        for (Dataset* rows : {&m_leistungen, &m_kosten}) {
            if (rows->active())
                rows->applyUpdates();
        }
        transaction.commit();
    } catch (const DataError& e) {
        // Nothing was stored: a new model stays new and every change stays pending.
        m_vmId = storedId;
        if (isNew)
            m_model.fieldByName(QStringLiteral("VM_ID")).clear();
        ShowError(e.message());
        return false;
    }
    // The row leaves editing only when the data is stored. Posting before the commit would end the
    // insert state, and a second try after an error would no longer see the model as new.
    if (IsEditing(m_model))
        m_model.post();
    m_isNew = false;
    return true;
}

// Shared end of both saving buttons. When the save is refused or fails, the dialog stays open with
// the entries as they are, so the user can correct them and try again.
void TFORM_DLG_NEW_VERTRAGSMODELL::saveAndThen(bool reload)
{
    RunAtScreenBoundary([this, reload] {
        if (!SaveVertragsmodell())
            return;
        if (!reload) {
            accept();
            return;
        }
        // A new model becomes a stored one and can take services now.
        LoadVertragsmodell(m_vmId, QString(), false);
    });
}
