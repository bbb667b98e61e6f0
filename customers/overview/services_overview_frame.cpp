/*
 * Builds the services screen around a read-only list query, a second query for the details and a
 * one-record filter dataset in memory. A chosen filter is written to that record, the dependent
 * choices are refilled, and the list statement is built from the record, the search text or letter
 * tab, and the check box. Each load also computes one look per row, which the cell painter reads
 * by row index. Moving to another row refreshes the actions and, while the panel is expanded, the
 * details; a flag suspends this during loading. The actions pass the current row's keys to the
 * main window, data module or installed services.
 */
#include "customers/overview/services_overview_frame.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "components/grid/db_grid.h"
#include "components/grid/list_grid.h"
#include "components/panels/chevron_panel.h"
#include "components/panels/panel_control.h"
#include "components/panels/tabs_control.h"
#include "customers/interfaces/contracts.h"
#include "customers/interfaces/receipt_number.h"
#include "customers/reports/customer_reports.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/domain/domain_records.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/main_data_module.h"
#include "shell/devices/check_in_engine.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/filter_tab_set.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_services_overview.h"

namespace {

// Field names the cell painter compares with to decide whether a cell belongs to the customer part
// of a row; they have to match the grid columns set in setUpList.
const QStringList kCustomerColumns{QStringLiteral("Anrede"), QStringLiteral("Kunde"), QStringLiteral("Strasse"),
                                   QStringLiteral("Ort"), QStringLiteral("PLZ")};

// The kinds to choose from: every service, the prescription kinds, the contracts.
QList<std::pair<QString, QString>> kindChoices()
{
    // The first value is the key stored in LAID, a string field of length 1, so a key has to stay
    // a single character.
    QList<std::pair<QString, QString>> choices{{QStringLiteral("0"), QStringLiteral("(alle Leistungen)")}};
    for (int kind : {raRehasport, raFunktionstraining, raPhysiotherapie, raErgotherapie})
        choices.append({QString::number(kind), FullKindName(kind)});
    choices.append({QStringLiteral("6"), QStringLiteral("Verträge")});
    return choices;
}

// Selects by the stored key, not the shown text. An unknown key gives index -1 and an empty box,
// so LoadFilterLists makes sure the key exists before it calls this.
void selectKey(QComboBox* box, const QString& key)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findData(key));
}

} // namespace

// Only assembles widgets, datasets and actions; the list is first loaded in AfterConstruction. The
// tabs and the check box are created before that, because Filter() reads both.
TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl>())
{
    SetFrameTitle(QStringLiteral("Leistungsübersicht der Kunden"));
    // The filters join the search row, the details and the letter tabs go below the list.
    QWidget holder;
    // The holder is only a temporary parent. Adding a widget to a layout of the page reparents it
    // there; whatever stays in the holder is destroyed with it when the constructor ends.
    m_ui->setupUi(&holder);
    auto* searchRow = static_cast<QBoxLayout*>(Panel_Suchen_Buttons()->layout());
    // Inserts before the last item of the row: with 3 items the index is 2, and the former last
    // item moves to 3.
    searchRow->insertWidget(searchRow->count() - 1, m_ui->Panel_Filter_Leistungen);
    auto* page = static_cast<QGridLayout*>(GridPanel_Default()->layout());
    // rowCount() is the first free row. If the page has 2 rows, the details go to row 2; the later
    // call then returns 3, which places the tabs below the details.
    page->addWidget(m_ui->ZorvDevChevronPanel_Kundendetails, page->rowCount(), 0);

    auto* tabsRow = new QWidget(GridPanel_Default());
    tabsRow->setObjectName(QStringLiteral("Panel_FilterTabSet"));
    auto* tabsLayout = new QHBoxLayout(tabsRow);
    tabsLayout->setContentsMargins(0, 0, 4, 0);
    m_tabs = new TFrame_FilterTabSet(tabsRow, Edit_Suchen(), Action_Search());
    tabsLayout->addWidget(m_tabs, 1);
    m_finished = new QCheckBox(QStringLiteral("abgeschlossene Leistungen"), tabsRow);
    m_finished->setObjectName(QStringLiteral("CheckBox_Abgeschlossen"));
    m_finished->setToolTip(QStringLiteral("auch bereits abgeschlossene Leistungen des Kunden anzeigen"));
    tabsLayout->addWidget(m_finished);
    page->addWidget(tabsRow, page->rowCount(), 0);
    // Reloads the list alone, as the choices in the filter boxes do not depend on this check box.
    connect(m_finished, &QCheckBox::toggled, this, [this] { RunAtScreenBoundary([this] { LoadList(); }); });

    setUpList();
    setUpFilters();
    setUpDetails();
    setUpActions();
    Edit_Suchen()->clear();
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
    AddCustomerReport(*this, QStringLiteral("leistungsuebersicht.xml"));
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::~TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl() = default;

QComboBox* TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::DBLookupComboBox_Leistungsart() const
{
    return m_ui->DBLookupComboBox_Leistungsart;
}

QComboBox* TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::DBLookupComboBox_Dienstleister() const
{
    return m_ui->DBLookupComboBox_Dienstleister;
}

QComboBox* TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::DBLookupComboBox_Vertragsmodell() const
{
    return m_ui->DBLookupComboBox_Vertragsmodell;
}

TZorvDevChevronPanel* TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::ZorvDevChevronPanel_Kundendetails() const
{
    return m_ui->ZorvDevChevronPanel_Kundendetails;
}

QPlainTextEdit* TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::Memo_Kontakt() const
{
    return m_ui->Memo_Kontakt;
}

// The order must match the label array in showDetails and the texts from ServiceDetailTexts, since
// all three are paired by index. Outside 0 to 4 the result is null.
QLabel* TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::DetailValue(int pair) const
{
    QLabel* const values[] = {m_ui->DBText_Detail_Leistungsart, m_ui->DBText_Detail_Gueltigkeit,
                              m_ui->DBText_Detail_LetzterBesuch, m_ui->DBText_Detail_Besuche, m_ui->DBText_Detail_KVK};
    return pair >= 0 && pair < 5 ? values[pair] : nullptr;
}

// ---- set-up

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::setUpList()
{
    m_liste.setObjectName(QStringLiteral("ADOQuery_Liste"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    m_liste.setReadOnly(true);
    m_liste.addField(QStringLiteral("AnredeBrief"), FieldType::String, 30, FieldKind::Calculated);
    m_liste.addField(QStringLiteral("Nachname"), FieldType::String, 50, FieldKind::Calculated);
    m_liste.addField(QStringLiteral("Vorname"), FieldType::String, 70, FieldKind::Calculated);
    m_liste.addField(QStringLiteral("Standort_ID"), FieldType::Integer, 0, FieldKind::Calculated);
    // m_standort is read anew at each calculation, so LoadList has to set it before it opens the
    // query.
    m_liste.OnCalcFields = [this](Dataset& d) { (void)FillLetterSalutation(&d, m_standort); };
    m_liste.AfterScroll = [this](Dataset&) {
        // Opening, sorting and locating in LoadList can move the current row several times.
        // Without this check each move could run a details statement on a half-prepared list;
        // LoadList updates the actions and details itself once it is done.
        if (m_loading)
            return;
        updateActions();
        RunAtScreenBoundary([this] { LoadDetails(); });
    };
    m_details.setObjectName(QStringLiteral("ADOQuery_Details"));
    m_details.setParent(this);
    m_details.setLockType(LockType::ReadOnly);
    m_details.setReadOnly(true);

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    SetUpListGrid(grid, &m_liste,
                  {{QStringLiteral("Anrede"), QStringLiteral("Anrede"), 50},
                   {QStringLiteral("Kunde"), QStringLiteral("Kunde"), 200},
                   {QStringLiteral("Strasse"), QStringLiteral("Strasse"), 170},
                   {QStringLiteral("PLZ"), QStringLiteral("PLZ"), 50},
                   {QStringLiteral("Ort"), QStringLiteral("Ort"), 110},
                   {QStringLiteral("Dienstleister"), QStringLiteral("Dienstleister"), 170},
                   {QStringLiteral("Leistungsart"), QStringLiteral("Leistungsart"), 170},
                   {QStringLiteral("GueltigAb"), QStringLiteral("gültig ab"), 80},
                   {QStringLiteral("Kunden_ID"), QStringLiteral("Kunden-Nr."), 90},
                   {QStringLiteral("Nachname"), QStringLiteral("Nachname"), 100},
                   {QStringLiteral("Vorname"), QStringLiteral("Vorname"), 100},
                   {QStringLiteral("AnredeBrief"), QStringLiteral("AnredeBrief"), 100},
                   {QStringLiteral("Geburtsdatum"), QStringLiteral("Geburtsdatum"), 80},
                   {QStringLiteral("Telefon"), QStringLiteral("Telefon"), 100},
                   {QStringLiteral("Mobil"), QStringLiteral("Mobil"), 100},
                   {QStringLiteral("EMail"), QStringLiteral("EMail"), 100}});
    // Columns 0 to 7 (Anrede to GueltigAb) stay visible, those from Kunden_ID on start hidden. A
    // visible column added above them has to raise the 8.
    for (int c = 8; c < grid->Columns().Count(); ++c)
        grid->Columns().Items(c)->SetVisible(false);
    // The bands follow the grouping of the list; a title click would break them up.
    grid->SetSortByTitleClick(false);
    SetListGridCellStyle(
        grid, [this](TZorvDevDbGrid& g, const TZorvDevColumn& column, TGridCanvas& canvas, TGridDrawState state) {
            const int row = g.DrawingRow();
            // LoadList empties m_looks before it reopens the query and refills it afterwards, so a
            // paint in between may find rows without a look.
            if (row < 0 || row >= static_cast<int>(m_looks.size()))
                return;
            const OverviewRowLook& look = m_looks[static_cast<size_t>(row)];
            // The current row keeps its selection colours, also while the grid has no focus: the
            // band colours and the dimmed texts of finished and paused services are not read on them.
            const bool highlighted = g.HighlightCell(state);
            if (!highlighted && g.Designer()) {
                const TZorvDevRowColors& colors = g.Designer()->RowColors();
                canvas.Brush = look.band ? colors.OddRowColor() : colors.EvenRowColor();
            }
            const QString& field = column.FieldName();
            if (field == QLatin1String("Kunde"))
                canvas.Font.setBold(true);
            // Hides the text by painting it in the cell's own background. This has to come after
            // the band colour is set above, or the text would show through on rows whose brush
            // changes. The value itself remains in the dataset.
            if ((kCustomerColumns.contains(field) && !look.customerText) ||
                (field == QLatin1String("Dienstleister") && !look.providerText)) {
                canvas.FontColor = canvas.Brush;
                return;
            }
            if (!highlighted && (field == QLatin1String("Leistungsart") || field == QLatin1String("GueltigAb"))) {
                // 1 mixes the font with the background, 2 mixes it with teal, and other values
                // keep the normal colour. OpenLeistung refuses both 1 and 2.
                const int fertig = g.DrawingValue(QStringLiteral("istFertig")).toInt();
                if (fertig == 1)
                    canvas.FontColor = MixColors(canvas.FontColor, canvas.Brush);
                else if (fertig == 2)
                    canvas.FontColor = MixColors(canvas.FontColor, kColorTeal);
            }
        });
    grid->OnCellDblClick = [this](TZorvDevColumn*) {
        // Triggering the actions instead of calling the methods keeps their enabled state in
        // force, as Qt ignores trigger() on a disabled action.
        RunAtScreenBoundary([this] { IsCtrlDown() ? m_openLeistung->trigger() : m_showKunde->trigger(); });
    };
    grid->installEventFilter(this);
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::setUpFilters()
{
    m_filter.setObjectName(QStringLiteral("ClientDataSet_Filter"));
    m_filter.setParent(this);
    m_filter.addField(QStringLiteral("LAID"), FieldType::String, 1);
    m_filter.addField(QStringLiteral("DLID"), FieldType::String, 10);
    m_filter.addField(QStringLiteral("VMID"), FieldType::String, 10);
    m_filter.createDataSet();
    // The one record of the filter, kept as long as the screen. Later changes edit it and Filter()
    // reads it, so there must be a current record before any of them runs. It starts with the
    // entries that restrict nothing.
    m_filter.append();
    m_filter.fieldByName(QStringLiteral("LAID")).setValue(QStringLiteral("0"));
    m_filter.fieldByName(QStringLiteral("DLID")).setValue(kAlleDienstleister);
    m_filter.fieldByName(QStringLiteral("VMID")).setValue(kAlleVertragsmodelle);
    m_filter.post();

    QComboBox* kinds = m_ui->DBLookupComboBox_Leistungsart;
    // This box has a fixed list; the providers and models are filled from the database in
    // LoadFilterLists.
    for (const auto& [key, text] : kindChoices())
        kinds->addItem(text, key);
    const std::pair<QComboBox*, const char*> boxes[] = {{kinds, "LAID"},
                                                        {m_ui->DBLookupComboBox_Dienstleister, "DLID"},
                                                        {m_ui->DBLookupComboBox_Vertragsmodell, "VMID"}};
    for (const auto& [box, field] : boxes) {
        // activated comes only from a choice by the user, so setting the index in code does not
        // start another refresh. The field name may be kept as a QLatin1String view because it
        // points to a string literal.
        connect(box, &QComboBox::activated, this, [this, box = box, field = QLatin1String(field)] {
            RunAtScreenBoundary([&] { filterChosen(box, field); });
        });
    }
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::setUpDetails()
{
    TZorvDevChevronPanel* panel = m_ui->ZorvDevChevronPanel_Kundendetails;
    panel->SetCaption(QStringLiteral("Kundendetails"));
    panel->SetExpandHeight(150);
    panel->SetExpanded(false);
    // Assigned after the initial state is set, so setting up the panel cannot run detailsExpanded.
    panel->OnExpand = [this](QObject*) { detailsExpanded(true); };
    panel->OnCollapse = [this](QObject*) { detailsExpanded(false); };
    // Stays hidden until LoadList finds at least one row.
    panel->hide();
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::setUpActions()
{
    m_showKunde = ListFrames::AddFrameAction(*this, "Action_Kundendaten_anzeigen",
                                             QStringLiteral("Kundendaten anzeigen"), [this] { ShowKundendaten(); });
    m_openLeistung = ListFrames::AddFrameAction(*this, "Action_Leistung_Oeffnen", QStringLiteral("Leistung Öffnen"),
                                                [this] { OpenLeistung(); });
    m_consent = ListFrames::AddFrameAction(*this, "Action_Einverstaendniserklaerung_drucken",
                                           QStringLiteral("Einverständniserklärung digitale Signatur drucken"),
                                           [this] { PrintEinverstaendnis(); });
    m_receipt = ListFrames::AddFrameAction(*this, "Action_Belegnummer_drucken", QStringLiteral("Belegnummer drucken"),
                                           [this] { PrintBelegnummer(); });
    m_term =
        ListFrames::AddFrameAction(*this, "Action_Vertrag_Laufzeit_Edit", QStringLiteral("Vertragslaufzeit bearbeiten"),
                                   [this] { EditVertragLaufzeit(); });
    m_checkIn = ListFrames::AddFrameAction(*this, "Action_Kunde_Einchecken", QStringLiteral("Kunden Einchecken"),
                                           [this] { CheckInKunde(); });
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu_Grid"));
    m_menu->addActions({m_showKunde, m_openLeistung});
    m_menu->addSeparator();
    m_menu->addActions({m_consent, m_receipt});
    m_menu->addSeparator();
    m_menu->addAction(m_term);
    m_menu->addSeparator();
    m_menu->addAction(m_checkIn);
    // Check-in and the installed services can become available without the row changing, so the
    // states are refreshed each time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::updateActions);
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this position in viewport coordinates, hence the mapping
    // through the viewport and not the grid.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& pos) { m_menu->popup(grid->viewport()->mapToGlobal(pos)); });
    // No list is loaded yet, so this disables all six actions.
    updateActions();
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    // Comes before the first load because Filter() takes the name condition from the current tab
    // while the search field is empty.
    m_tabs->SetTabIndex(0);
    RunAtScreenBoundary([this] { RefreshAll(); });
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::FrameShown()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::FrameShown();
    // Only the first showing goes back to the first tab; later ones keep the tab the user chose.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_tabs->SetTabIndex(0);
    }
}

bool TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::CanPrint()
{
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    // The report gets the grid's own dataset, so it prints the list as loaded, with its filters
    // and sorting. The name is the one under which the report finds the data.
    AddReportDataSet(QStringLiteral("Kundenleistungen"), &m_liste);
    return true;
}

// ---- filters

ServicesOverviewFilter TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::Filter() const
{
    ServicesOverviewFilter filter;
    // A search text replaces the letter condition instead of adding to it. Blanks alone count as
    // empty, so the tab decides then. The "kd" passed to the tabs has to be the customer table's
    // alias in the list statement.
    const QString search = Edit_Suchen()->text().trimmed();
    filter.customerCondition =
        search.isEmpty() ? m_tabs->NameCondition(QStringLiteral("kd")) : ServicesSearchCondition(search);
    filter.laid = m_filter.fieldByName(QStringLiteral("LAID")).asString();
    filter.dlid = m_filter.fieldByName(QStringLiteral("DLID")).asString();
    filter.vmid = m_filter.fieldByName(QStringLiteral("VMID")).asString();
    filter.finished = m_finished->isChecked();
    return filter;
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::filterChosen(QComboBox* box, const QString& field)
{
    // Every choice refreshes all boxes, since the kind determines the providers offered and the
    // provider the models.
    m_filter.edit();
    m_filter.fieldByName(field).setValue(box->currentData().toString());
    m_filter.post();
    RefreshAll();
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::fillFilterCombo(QComboBox* box, const QStringList& sql,
                                                             const QString& field, const QString& nullItem)
{
    // Each row delivers the key first and the text second. The select runs before the box is
    // cleared, so if it throws, the old entries remain.
    const SqlRows rows = Session().connection().select(sql.join(QStringLiteral("\r\n")));
    const QSignalBlocker quiet(box);
    box->clear();
    for (const QVariantList& row : rows.rows)
        box->addItem(row.value(1).toString(), row.value(0).toString());
    Field& chosen = m_filter.fieldByName(field);
    // A previous choice that is no longer offered falls back to nullItem. The statement itself has
    // to return nullItem as a row, because it is not added here; otherwise the box would end up
    // without a selection.
    if (box->findData(chosen.asString()) < 0) {
        m_filter.edit();
        chosen.setValue(nullItem);
        m_filter.post();
    }
    box->setCurrentIndex(box->findData(chosen.asString()));
    // With a single entry there is nothing to choose.
    box->setEnabled(box->count() > 1);
}

// Works from the kind to the provider to the model, and this order matters. If the kind becomes
// "6" and the chosen provider is not among the providers for "6", DLID is reset to
// kAlleDienstleister, and the models are then queried for that value and not for the dropped
// provider.
void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::LoadFilterLists()
{
    QComboBox* kinds = m_ui->DBLookupComboBox_Leistungsart;
    Field& laid = m_filter.fieldByName(QStringLiteral("LAID"));
    if (kinds->findData(laid.asString()) < 0) {
        m_filter.edit();
        laid.setValue(QStringLiteral("0"));
        m_filter.post();
    }
    selectKey(kinds, laid.asString());
    fillFilterCombo(m_ui->DBLookupComboBox_Dienstleister, SqlDienstleisterList(laid.asString()), QStringLiteral("DLID"),
                    kAlleDienstleister);
    fillFilterCombo(m_ui->DBLookupComboBox_Vertragsmodell,
                    SqlVertragsmodellList(m_filter.fieldByName(QStringLiteral("DLID")).asString()),
                    QStringLiteral("VMID"), kAlleVertragsmodelle);
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::RefreshAll()
{
    // Has to come first, as it may reset DLID or VMID, which the list statement then reads.
    LoadFilterLists();
    LoadList();
}

// ---- the list

QString TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::listValue(const char* field) const
{
    // Without a current row the result is an empty string. The actions rely on this: an empty id
    // fails their prefix and emptiness tests.
    if (!m_liste.active() || m_liste.isEmpty())
        return {};
    return m_liste.fieldByName(QLatin1String(field)).asString();
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::LoadList()
{
    // The selected service's keys are copied before the query is reopened, since the row is gone
    // afterwards.
    const QString kundenId = listValue("Kunden_ID");
    const QString rezeptId = listValue("Rezept_ID");
    {
        // Silences AfterScroll up to the end of this block, and is lifted also when the statement
        // throws.
        const ScopedValue loading(m_loading, true);
        // While a search is active the letter condition is not used, so the last tab is selected:
        // with 27 tabs that is index 26.
        if (!Edit_Suchen()->text().trimmed().isEmpty())
            m_tabs->SetTabIndex(static_cast<int>(m_tabs->FilterTabSet()->TabItems().size()) - 1);
        const SessionContext context = Session();
        m_standort = context.standort;
        m_liste.setConnection(&context.connection());
        // Drops the previous sorting and looks before the rows change, so nothing of the old
        // result is applied to the new one.
        m_liste.setSortKeys({});
        m_looks.clear();
        m_band.clear();
        OpenQuerySQL(&m_liste, SqlServicesOverview(Filter(), context.standort).join(QStringLiteral("\r\n")));
        // Sorting has to be finished before the keys are collected, because the looks belong to
        // row positions. Customer, street and place come first so that a customer's services stand
        // together.
        m_liste.setSortKeys({{QStringLiteral("Kunde")},
                             {QStringLiteral("Strasse")},
                             {QStringLiteral("Ort_ID")},
                             {QStringLiteral("Dienstleister_ID")},
                             {QStringLiteral("Leistungsart_ID")},
                             {QStringLiteral("GueltigAb"), true}});
        std::vector<OverviewRowKey> keys(static_cast<size_t>(m_liste.recordCount()));
        const Field& id = m_liste.fieldByName(QStringLiteral("Kunden_ID"));
        const Field& kunde = m_liste.fieldByName(QStringLiteral("Kunde"));
        const Field& strasse = m_liste.fieldByName(QStringLiteral("Strasse"));
        // Reads the values by row number and leaves the current row where it is.
        for (int row = 0; row < m_liste.recordCount(); ++row) {
            keys[static_cast<size_t>(row)] = {m_liste.rowValue(row, id).toString(),
                                              m_liste.rowValue(row, kunde).toString(),
                                              m_liste.rowValue(row, strasse).toString()};
        }
        // Entry n describes grid row n. Any later re-sorting would attach the looks to the wrong
        // rows.
        m_looks = OverviewRowLooks(keys);
        m_band = OverviewBandCustomers(keys);
        // Searches by both keys, because a customer can have several services and Kunden_ID alone
        // could land on another one. On the first load, or when the service is no longer listed,
        // the first row is selected.
        if (kundenId.isEmpty() ||
            !m_liste.locate(QStringLiteral("Kunden_ID;Rezept_ID"), {QVariant(kundenId), QVariant(rezeptId)}))
            m_liste.first();
    }
    TZorvDevChevronPanel* panel = m_ui->ZorvDevChevronPanel_Kundendetails;
    const bool rows = !m_liste.isEmpty();
    // Collapsed before it is hidden, so it does not reappear expanded with the next result.
    if (!rows && panel->Expanded())
        panel->SetExpanded(false);
    panel->setVisible(rows);
    ShowRecordCount(&m_liste);
    updateActions();
    // The looks were computed after the rows changed, so anything painted before lacks the bands.
    ZorvDevDbGrid_Masterdata()->viewport()->update();
    // A load in a hidden screen must not take the keyboard focus.
    if (isVisible())
        ZorvDevDbGrid_Masterdata()->setFocus();
    // AfterScroll was silenced during the load, so the details have to be brought up to date here;
    // without rows this closes them.
    LoadDetails();
}

bool TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ZorvDevDbGrid_Masterdata() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Covers the main and the keypad Enter key. Plain Enter shows the customer, Ctrl+Enter
        // edits the contract term, whereas a double click with Ctrl opens the service.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            RunAtScreenBoundary([&] {
                if (key->modifiers() & Qt::ControlModifier) {
                    // The enabled state is checked right below and may be older than the last
                    // change of the installed services.
                    updateActions();
                    if (m_term->isEnabled())
                        m_term->trigger();
                } else {
                    m_showKunde->trigger();
                }
            });
            // Consumes the key even if the action was disabled, so the grid does not handle it as
            // well.
            return true;
        }
    }
    return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
}

// ---- details

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::detailsExpanded(bool expanded)
{
    if (expanded) {
        // Once the panel has its room: pending events first, then the statement.
        QMetaObject::invokeMethod(
            this,
            [this] {
                RunAtScreenBoundary([this] {
                    ProcessMessages();
                    // The panel may have been collapsed again by now or the list emptied;
                    // LoadDetails checks both itself.
                    LoadDetails();
                });
            },
            Qt::QueuedConnection);
    } else {
        m_details.close();
    }
    ZorvDevDbGrid_Masterdata()->setFocus();
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::LoadDetails()
{
    const bool expanded = m_ui->ZorvDevChevronPanel_Kundendetails->Expanded();
    // A collapsed panel costs no statement. While it is expanded, each change of row runs one.
    if (!expanded || !m_liste.active() || m_liste.isEmpty()) {
        m_details.close();
        return;
    }
    const SessionContext context = Session();
    // Connection and command text are replaced on a closed dataset, and the previous service's row
    // is dropped.
    m_details.close();
    m_details.setConnection(&context.connection());
    m_details.setCommandText(
        SqlPrescriptionServiceDetails(listValue("Rezept_ID"), context.standort).join(QStringLiteral("\r\n")));
    m_details.open();
    showDetails();
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::showDetails()
{
    // Kind, provider, start and state come from the list row, the rest from the details row. If
    // the details query returns nothing, those values keep their defaults and the memo is cleared.
    ServiceDetailInput input;
    input.leistungsartId = m_liste.fieldByName(QStringLiteral("Leistungsart_ID")).asInteger();
    input.leistungsart = listValue("Leistungsart");
    input.dienstleister = listValue("Dienstleister");
    input.gueltigAb = m_liste.fieldByName(QStringLiteral("GueltigAb")).asDate();
    input.istFertig = m_liste.fieldByName(QStringLiteral("istFertig")).asInteger();
    QString memo;
    if (!m_details.isEmpty()) {
        auto field = [this](const char* name) -> const Field& { return m_details.fieldByName(QLatin1String(name)); };
        input.gueltigBis = field("GueltigBis").asDate();
        input.letzterBesuch = field("LetzterBesuch").asDateTime();
        input.anzahl = field("Anzahl").asInteger();
        input.besuche = field("Besuche").asInteger();
        input.hasCard = field("hatKVK").asInteger() != 0;
        input.kvkGueltigkeit = field("Gueltigkeit").asString();
        memo = ServiceContactMemo(field("Strasse").asString(), field("PLZ").asString(), field("Ort").asString(),
                                  field("Kontakte").asString());
    }
    // The validity turns red by the workstation's date.
    const std::array<ServiceDetailText, 5> texts = ServiceDetailTexts(input, Session().workstationDate());
    // Same order as in DetailValue; label, value and text of a pair share one index.
    QLabel* const labels[] = {m_ui->Label_Detail_Leistungsart, m_ui->Label_Detail_Gueltigkeit,
                              m_ui->Label_Detail_LetzterBesuch, m_ui->Label_Detail_Besuche, m_ui->Label_Detail_KVK};
    for (int pair = 0; pair < 5; ++pair) {
        const ServiceDetailText& text = texts[static_cast<size_t>(pair)];
        labels[pair]->setText(text.label);
        labels[pair]->setVisible(text.visible);
        QLabel* value = DetailValue(pair);
        value->setText(text.text);
        value->setVisible(text.visible);
        // The empty style sheet matters: it removes the colour left from the previous service. A
        // pure red gives "color: #ff0000;".
        value->setStyleSheet(text.color.isValid() ? QStringLiteral("color: %1;").arg(text.color.name()) : QString());
    }
    m_ui->Memo_Kontakt->setPlainText(memo);
    m_ui->ZorvDevChevronPanel_Kundendetails->SetCaption(
        ServiceDetailCaption(listValue("Kunde"), input.leistungsart, input.gueltigAb));
}

// ---- actions

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::updateActions()
{
    // Runs from the constructor on, so it has to cope with a closed list and with no main window.
    const bool rows = m_liste.active() && !m_liste.isEmpty();
    const QString id = listValue("Rezept_ID");
    MainWindowServices* window = MainWindow();
    m_openLeistung->setText(rows ? OpenServiceCaption(id) : QStringLiteral("Leistung Öffnen"));
    for (QAction* action : {m_showKunde, m_openLeistung, m_consent})
        action->setEnabled(rows);
    // The start of the Rezept_ID decides: "F" or "R" allows the receipt number, "VG" the contract
    // term, so the two are never enabled together.
    m_receipt->setEnabled(rows && ReceiptNumberPrintDialog::Installed() &&
                          (id.startsWith(u'F') || id.startsWith(u'R')));
    m_term->setEnabled(rows && ContractTermService::Installed() && id.startsWith(QLatin1String("VG")));
    m_checkIn->setEnabled(rows && window && window->CheckIn());
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::ShowKundendaten()
{
    const QString kundenId = listValue("Kunden_ID");
    if (!kundenId.isEmpty())
        RequireMainWindow().ShowKunde(kundenId);
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::OpenLeistung()
{
    if (!m_liste.active() || m_liste.isEmpty())
        return;
    // The action stays enabled for these services; the refusal comes only here, with a message,
    // for any istFertig other than 0.
    if (m_liste.fieldByName(QStringLiteral("istFertig")).asInteger() != 0) {
        ShowInfo(QStringLiteral("Diese Leistung ist abgeschlossen und kann nicht mehr geöffnet werden!"));
        return;
    }
    (void)RequireMainWindow().ShowKundeWithVerordnung(
        listValue("Kunden_ID"), m_liste.fieldByName(QStringLiteral("Standort_ID")).asInteger(), listValue("Rezept_ID"));
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::PrintEinverstaendnis()
{
    TDM* dm = TDM::instance();
    // The printing receives the dataset and field names, not values. Standort_ID, Vorname and
    // Nachname are calculated fields added in setUpList and have to keep these names.
    if (!dm || !m_liste.active() || m_liste.isEmpty())
        return;
    (void)dm->PrintConsentDeclarations(m_liste, QStringLiteral("Rezept_ID"), QStringLiteral("Standort_ID"),
                                       QStringLiteral("Vorname"), QStringLiteral("Nachname"));
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::PrintBelegnummer()
{
    ReceiptNumberPrintDialog* dialog = ReceiptNumberPrintDialog::Installed();
    const QString id = listValue("Rezept_ID");
    // Repeats the test of updateActions, since the method is public and can be called without the
    // action. It also guarantees a current row for the field read below, as an empty id fails it.
    if (!dialog || !(id.startsWith(u'F') || id.startsWith(u'R')))
        return;
    dialog->ShowBelegnummerDruck(this, id, m_liste.fieldByName(QStringLiteral("Standort_ID")).asInteger());
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::EditVertragLaufzeit()
{
    ContractTermService* service = ContractTermService::Installed();
    const QString id = listValue("Rezept_ID");
    if (!service || !id.startsWith(QLatin1String("VG")))
        return;
    // Reloads only when the service reports a change; LoadList then returns to the same contract
    // if it is still listed.
    if (service->EditVertragLaufzeit(this, id, Session().standort, m_term->text()))
        LoadList();
}

void TFRAME_LEISTUNGSUEBERSICHT_ZorvDevCtrl::CheckInKunde()
{
    if (!m_liste.active() || m_liste.isEmpty())
        return;
    const QString kundenId = listValue("Kunden_ID");
    // A customer number must have exactly 10 characters; one with 9 is refused before it reaches
    // the check-in.
    if (kundenId.size() != 10) {
        ShowError(QStringLiteral("interner Fehler: ungültige Kundennummer"));
        return;
    }
    // The main window may have no check-in engine, in which case nothing happens.
    if (CheckInEngine* engine = RequireMainWindow().CheckIn())
        engine->CheckInByCustomerNo(kundenId, 0, QDateTime());
}
