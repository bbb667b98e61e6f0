/*
 * Shows the contracts list in the shared list frame and reads it again whenever the mode,
 * location, period or a search text changes. The constructor builds the widgets and fields without
 * touching the database; AfterConstruction then sets the connections, fills the modes and starts
 * the first load. LoadVertraege turns the search bar into one statement, and m_vg feeds the grid,
 * the total and the report. Row changes end in moved(), which updates caption and actions and
 * loads the details, at once or after a short delay. m_loading, m_sofort and m_geladen tie these
 * steps together.
 */
#include "contracts/overview/vertraege_frame.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include <utility>

#include "components/grid/db_grid.h"
#include "components/grid/grid_column.h"
#include "components/grid/grid_sort_text.h"
#include "components/panels/chevron_panel.h"
#include "contracts/widgets/date_picker.h"
#include "customers/interfaces/contracts.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/domain/user_locations.h"
#include "data/session/global_lookup.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/builtin_reports.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/navigation/customer_remarks.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

// The resources of a static library are registered by hand, outside any namespace.
static void InitOverviewReports()
{
    Q_INIT_RESOURCE(contract_overview_reports);
}

namespace {

const QString kVertragBeendet = QStringLiteral("Der Vertrag ist beendet und kann nicht angezeigt werden.\n\r"
                                               "Reaktivieren Sie den Vertrag gegebenenfalls über den Dialog Laufzeit.");

// The key name serves twice: as the column of the contract row and as the column of the list. For
// "Standort" the row's Standort_ID is looked up in m_standorte and BezeichnungKurz is shown.
FieldDef overviewLookup(const char* name, int size, Dataset* list, const char* key, const char* result)
{
    return LookupFieldDef(QLatin1String(name), size, list, QLatin1String(key), QLatin1String(key),
                          QLatin1String(result));
}

} // namespace

// Needs no session: what depends on the user, the connection or the server's date waits for
// AfterConstruction.
TFRAME_Vertraege::TFRAME_Vertraege(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Übersicht der Verträge"));
    // The datasets are members of this class, so they are destroyed before the QObject base
    // deletes its children; the parent does not delete them a second time.
    for (auto [dataset, name] :
         {std::pair{&m_vg, "ClientDataSet_VG"}, std::pair{&m_standorte, "ADOQuery_Standorte"},
          std::pair{&m_modelle, "ADOQuery_Vertragsmodelle"}, std::pair{&m_details, "ADOQuery_Details"}}) {
        dataset->setObjectName(QLatin1String(name));
        dataset->setParent(this);
        dataset->setReadOnly(true);
    }
    // The columns come from the statement; beside them the lookups and what the mode shows.
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    // Without the global lookups Anrede becomes a calculated field that OnCalcFields leaves unset:
    // the grid column still finds its field and stays blank.
    if (lookup)
        m_vg.addField(overviewLookup("Anrede", 6, &lookup->ADOQuery_Anreden(), "Anrede_ID", "Anrede"));
    else
        m_vg.addField(QStringLiteral("Anrede"), FieldType::String, 6, FieldKind::Calculated);
    m_vg.addField(overviewLookup("Standort", 20, &m_standorte, "Standort_ID", "BezeichnungKurz"));
    m_vg.addField(overviewLookup("Modellname", 50, &m_modelle, "VM_ID", "Modellname"));
    // flex is the text the grid shows, flexInt the same value in cents for the total; both are
    // derived from the statement's flx column.
    m_vg.addField(QStringLiteral("flex"), FieldType::String, 50, FieldKind::Calculated);
    m_vg.addField(QStringLiteral("flexInt"), FieldType::LargeInt, 0, FieldKind::Calculated);
    m_vg.OnCalcFields = [this](Dataset& d) {
        const VertraegeFlexWert wert = VertraegeFlex(m_geladen, d.fieldByName(QStringLiteral("flx")).value());
        d.fieldByName(QStringLiteral("flex")).setValue(wert.flex);
        d.fieldByName(QStringLiteral("flexInt")).setValue(wert.flexInt);
    };
    // Reached from the keyboard, clicks and the tool bar alike, so moved() is the one place that
    // reacts to a new current row.
    m_vg.AfterScroll = [this](Dataset&) { moved(); };

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer_RefreshDetails"));
    // Single shot with 200 ms: each further move starts the wait anew. Moves at 0, 100 and 150 ms
    // lead to one read of the details at 350 ms instead of three.
    m_timer->setSingleShot(true);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, [this] { RunAtScreenBoundary([this] { LoadDetails(); }); });

    setupSearchBar();
    setupGrid();
    setupDetails();
    setupActions();
    // The resources have to be registered before the report's path in the next call can be
    // resolved.
    InitOverviewReports();
    AddBuiltInReportResource(*this, QStringLiteral(":/contracts/overview/uebersicht_vertraege.xml"));
}

TFRAME_Vertraege::~TFRAME_Vertraege()
{
    // The grid belongs to the base class and outlives m_vg, a member of this class. Without this
    // line it would keep pointing at a destroyed dataset while the base is torn down.
    ZorvDevDbGrid_Masterdata()->SetDataSource(nullptr);
}

void TFRAME_Vertraege::setupSearchBar()
{
    QWidget* bar = Panel_Suchen_Buttons();
    auto* layout = static_cast<QBoxLayout*>(bar->layout());
    m_standortBox = new QComboBox(bar);
    m_standortBox->setObjectName(QStringLiteral("ComboBox_Standorte"));
    m_selektion = new QComboBox(bar);
    m_selektion->setObjectName(QStringLiteral("ComboBox_Selektion"));
    m_flexLabel = new QLabel(bar);
    m_flexLabel->setObjectName(QStringLiteral("Label_Flex"));
    m_flex = new QLineEdit(bar);
    m_flex->setObjectName(QStringLiteral("Edit_Flex"));
    m_dateRange = new QWidget(bar);
    m_dateRange->setObjectName(QStringLiteral("Panel_DateRange"));
    auto* range = new QHBoxLayout(m_dateRange);
    range->setContentsMargins(0, 0, 0, 0);
    m_von = ContractsDatePicker(m_dateRange, "DateTimePickerVon");
    m_bis = ContractsDatePicker(m_dateRange, "DateTimePickerBis");
    m_periodHint = new QLabel(m_dateRange);
    m_periodHint->setObjectName(QStringLiteral("Label_DateRange"));
    range->addWidget(m_periodHint);
    range->addWidget(m_von);
    range->addWidget(new QLabel(QStringLiteral(" bis "), m_dateRange));
    range->addWidget(m_bis);
    // Inserted at 0 to 4, the controls stand in this order in front of whatever the base frame has
    // already put into the bar.
    int at = 0;
    for (QWidget* widget : {static_cast<QWidget*>(m_standortBox), static_cast<QWidget*>(m_selektion),
                            static_cast<QWidget*>(m_flexLabel), static_cast<QWidget*>(m_flex), m_dateRange})
        layout->insertWidget(at++, widget);
    Edit_Suchen()->setToolTip(QStringLiteral("Suchen nach Kundenname"));

    // The period shortcuts of the panel's menu.
    m_dateRange->setContextMenuPolicy(Qt::ActionsContextMenu);
    const char* shortcuts[] = {"aktueller Monat", "letzter Monat", "aktuelles Jahr", "letztes Jahr"};
    // The position in the array is the number VertraegeZeitraum understands, so the order of the
    // texts must match it: 0 and 1 are months, 2 and 3 years.
    for (int shortcut = 0; shortcut < 4; ++shortcut) {
        auto* action = new QAction(QString::fromUtf8(shortcuts[shortcut]), m_dateRange);
        connect(action, &QAction::triggered, this,
                [this, shortcut] { RunAtScreenBoundary([this, shortcut] { ChooseZeitraum(shortcut); }); });
        m_dateRange->addAction(action);
    }

    const auto search = [this] { RunAtScreenBoundary([this] { LoadVertraege(); }); };
    // activated is sent only when the user picks an entry. Filling the box or setting its index in
    // code does not start a search, which is why the Choose methods load the list themselves.
    connect(m_standortBox, &QComboBox::activated, this, search);
    // The drop-down already shows the new mode here; going through ChooseModus adds the change of
    // column and filter that must come before the search.
    connect(m_selektion, &QComboBox::activated, this,
            [this] { RunAtScreenBoundary([this] { ChooseModus(Modus()); }); });
    connect(m_flex, &QLineEdit::returnPressed, this, search);
    // editingFinished comes with Return and also when the picker loses the focus, so a half-typed
    // date does not trigger a read, but leaving the picker does.
    for (QDateEdit* picker : {m_von, m_bis})
        connect(picker, &QDateEdit::editingFinished, this, search);

    m_summePanel = new QWidget(bar);
    m_summePanel->setObjectName(QStringLiteral("Panel_SummeOP"));
    auto* summe = new QHBoxLayout(m_summePanel);
    summe->setContentsMargins(0, 0, 0, 0);
    summe->addWidget(new QLabel(QStringLiteral("Summe offener Posten aller Kunden"), m_summePanel));
    m_summe = new QLabel(m_summePanel);
    m_summe->setObjectName(QStringLiteral("Label_SummeOP"));
    summe->addWidget(m_summe);
    auto* page = static_cast<QGridLayout*>(GridPanel_Default()->layout());
    // rowCount() as the row appends the panel below what the page already holds; the details panel
    // is added later in the same way and so lies beneath the total.
    page->addWidget(m_summePanel, page->rowCount(), 0);
}

void TFRAME_Vertraege::setupGrid()
{
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->BeginLoad();
    // Anrede, Standort and flex are not columns of the statement but fields added in the
    // constructor; the names here must match those.
    const struct {
        const char* field;
        const char* caption;
        int width;
        Qt::Alignment alignment;
    } columns[] = {{"Vertrag_ID", "Nr.", 34, Qt::AlignRight},
                   {"SEL", "X", 22, Qt::AlignCenter},
                   {"Anrede", "Anrede", 50, Qt::AlignLeft},
                   {"Kunde", "Kunde", 200, Qt::AlignLeft},
                   {"Vertragsabschluss", "Abschluss", 80, Qt::AlignCenter},
                   {"Standort", "Standort", 90, Qt::AlignLeft},
                   {"GueltigAb", "von", 80, Qt::AlignCenter},
                   {"GueltigBis", "bis", 80, Qt::AlignCenter},
                   {"Verlaengerung", "Vl.", 30, Qt::AlignCenter},
                   {"flex", "", 150, Qt::AlignLeft}};
    for (const auto& column : columns)
        grid->Columns()
            .Add(QLatin1String(column.field), QString::fromUtf8(column.caption), column.width)
            ->SetAlignment(column.alignment);
    grid->Columns().Items(0)->SetDrawStyle(TZorvColumnDrawStyle::cdsIndex);
    // Both columns hold numbers, 0 or 1, compared as text with the checked and unchecked values.
    // SEL is a constant 0 in the statement.
    for (const char* tick : {"SEL", "Verlaengerung"}) {
        TZorvDevColumn* column = grid->Columns().FindByField(QLatin1String(tick));
        column->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        column->SetValueChecked(QStringLiteral("1"));
        column->SetValueUnchecked(QStringLiteral("0"));
    }
    // The initial sort: BuildSortIndex reads it from the grid on every load, so it has to be set
    // before the first one.
    grid->Columns().FindByField(QStringLiteral("Kunde"))->SetSortState(TZorvDevSorting::ssAscending);
    grid->Columns().FindByField(QStringLiteral("Vertragsabschluss"))->SetSortState(TZorvDevSorting::ssAscending);
    // Whole rows are selected and cell editing is off, in line with the read-only dataset.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_vg);
    grid->EndLoad();
    // A click moves at once; so does a double click, which opens the customer or, with Ctrl,
    // the contract.
    grid->OnCellClick = [this](TZorvDevColumn*) { m_sofort = true; };
    grid->OnCellDblClick = [this](TZorvDevColumn*) {
        // The Ctrl key is read at the moment of the double click and passed on by value, so a key
        // released while the work starts does not change the choice.
        const bool vertrag = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
        RunAtScreenBoundary([this, vertrag] { vertrag ? VertragOeffnen() : KundeOeffnen(); });
    };
}

void TFRAME_Vertraege::setupDetails()
{
    m_detailsPanel = new TZorvDevChevronPanel(GridPanel_Default());
    m_detailsPanel->setObjectName(QStringLiteral("ZorvDevChevronPanel_Details"));
    m_detailsPanel->SetCaption(QString());
    m_detailsPanel->SetExpandHeight(170);
    auto* layout = new QHBoxLayout(m_detailsPanel);
    auto* kontakt = new QGroupBox(QStringLiteral(" Kontaktdaten "), m_detailsPanel);
    kontakt->setObjectName(QStringLiteral("GroupBox_Kontaktdaten"));
    auto* kontaktLayout = new QVBoxLayout(kontakt);
    m_strasse = new QLabel(kontakt);
    m_strasse->setObjectName(QStringLiteral("Label_Strasse"));
    m_ort = new QLabel(kontakt);
    m_ort->setObjectName(QStringLiteral("Label_Ort"));
    m_kontakt = new QPlainTextEdit(kontakt);
    m_kontakt->setObjectName(QStringLiteral("Memo_Kontakt"));
    m_kontakt->setReadOnly(true);
    m_kontakt->setMinimumHeight(48);
    kontaktLayout->addWidget(m_strasse);
    kontaktLayout->addWidget(m_ort);
    kontaktLayout->addWidget(m_kontakt);
    layout->addWidget(kontakt, 1);
    m_opPanel = new QGroupBox(QStringLiteral("Offene Posten des Kunden"), m_detailsPanel);
    m_opPanel->setObjectName(QStringLiteral("Panel_OP"));
    auto* opLayout = new QVBoxLayout(m_opPanel);
    m_op = new QLabel(m_opPanel);
    m_op->setObjectName(QStringLiteral("Label_OP"));
    opLayout->addWidget(m_op);
    layout->addWidget(m_opPanel);
    // Starts collapsed, and is set so before the handlers are assigned; the details are first read
    // when the user opens the panel.
    m_detailsPanel->SetExpanded(false);
    // LoadDetails does nothing while the panel is collapsed, so opening it has to fetch the
    // current row's details. Collapsing closes the query again.
    m_detailsPanel->OnExpand = [this](QObject*) { RunAtScreenBoundary([this] { LoadDetails(); }); };
    m_detailsPanel->OnCollapse = [this](QObject*) { m_details.close(); };
    auto* page = static_cast<QGridLayout*>(GridPanel_Default()->layout());
    page->addWidget(m_detailsPanel, page->rowCount(), 0);
}

void TFRAME_Vertraege::setupActions()
{
    // Wraps each action in RunAtScreenBoundary, as the signals and grid events above do, so the
    // methods themselves need no handling of their own for it.
    const auto action = [this](const char* name, const QString& text, std::function<void()> run) {
        return ListFrames::AddFrameAction(*this, name, text, [run] { RunAtScreenBoundary(run); });
    };
    QAction* actions[] = {
        action("Action_Kundenformular", QStringLiteral("Kundenformular öffnen"), [this] { KundeOeffnen(); }),
        action("Action_Vertrag", QStringLiteral("Vertrag öffnen"), [this] { VertragOeffnen(); }),
        action("Action_Bemerkungen", QStringLiteral("Bemerkungen zum Kunden"), [this] { BemerkungenZeigen(); }),
        action("Action_Laufzeit", QStringLiteral("Laufzeit"), [this] { LaufzeitBearbeiten(); }),
    };
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    // The same actions form the grid's context menu, so enabling or disabling one in updateActions
    // acts on both places.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction* added : actions)
        grid->addAction(added);
}

// Finds an action by the object name given in setupActions, or returns null for an unknown one.
// updateActions uses the result unchecked, so a renamed action must be changed in both places.
QAction* TFRAME_Vertraege::Action(const char* objectName) const
{
    return findChild<QAction*>(QLatin1String(objectName));
}

// The order matters: the money right decides which modes are offered, the mode decides the flex
// column, and the load reads mode, period and location from the widgets.
void TFRAME_Vertraege::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    const SessionContext session = Session();
    for (Dataset* dataset : {&m_vg, &m_standorte, &m_modelle, &m_details})
        dataset->setConnection(&session.connection());
    // Open items are invoice amounts: their mode and panel need the money right.
    m_geld = session.may(Right::UseMoneyScreens);
    m_selektion->clear();
    // The mode is kept as item data because the position is no substitute: once OffenePosten is
    // left out, the entries behind it move up by one.
    for (VertraegeModus modus : VertraegeModi(m_geld))
        m_selektion->addItem(VertraegeModusText(modus), static_cast<int>(modus));
    const QDate heute = session.serverDate();
    // From the first of the month to today: on 17 March the list starts with 1 to 17 March, while
    // the shortcut "aktueller Monat" runs to 31 March.
    SetZeitraum(QDate(heute.year(), heute.month(), 1), heute);
    m_selektion->setCurrentIndex(m_selektion->findData(static_cast<int>(VertraegeModus::Abschluss)));
    setupFlexColumn();
    ExtRefreshExecute();
}

// Locations and models come first: the list's lookup fields Standort and Modellname read from
// them, and the search takes its location from the drop-down filled here.
void TFRAME_Vertraege::ExtRefreshExecute()
{
    LoadStandorte();
    loadModelle();
    LoadVertraege();
}

void TFRAME_Vertraege::LoadStandorte()
{
    const SessionContext session = Session();
    const SeenLocations seen = LocationsSeen(session.user, EveryLocationFor::Supervisors);
    // Read before the box is cleared, so a refresh keeps the user's choice. Only the first fill,
    // with the box still empty, takes the session's location.
    const int gewaehlt = m_standortBox->count() > 0 ? m_standortBox->currentData().toInt() : session.standort;
    OpenQuerySQL(&m_standorte, SqlStandortListe(StandortCondition(QStringLiteral("Standort_ID"), seen)));
    m_standortBox->clear();
    m_standortBox->addItem(QStringLiteral("alle Standorte"), 0);
    for (m_standorte.first(); !m_standorte.eof(); m_standorte.next())
        m_standortBox->addItem(m_standorte.fieldByName(QStringLiteral("BezeichnungKurz")).asString(),
                               m_standorte.fieldByName(QStringLiteral("Standort_ID")).asInteger());
    // findData gives -1 when the former location is no longer in the list; qMax turns that into
    // entry 0, "alle Standorte".
    m_standortBox->setCurrentIndex(qMax(0, m_standortBox->findData(gewaehlt)));
}

void TFRAME_Vertraege::loadModelle()
{
    OpenQuerySQL(&m_modelle, SqlModelle());
}

// Reads the number stored with the entry. With nothing selected it would be 0, the value of the
// first mode.
VertraegeModus TFRAME_Vertraege::Modus() const
{
    return static_cast<VertraegeModus>(m_selektion->currentData().toInt());
}

// Adapts column, filter, period and total to the selected mode but reads no data; a load has to
// follow.
void TFRAME_Vertraege::setupFlexColumn()
{
    const VertraegeFlexSpalte spalte = ::SetupFlexColumn(Modus());
    m_flexCaption = spalte.caption;
    TZorvDevColumn* column = ZorvDevDbGrid_Masterdata()->Columns().FindByField(QStringLiteral("flex"));
    column->SetTitleCaption(spalte.caption);
    column->SetAlignment(spalte.alignment);
    column->SetVisible(spalte.visible);
    // A filter typed for one mode, such as a staff name, makes no sense in the next, so every
    // change of mode empties it.
    m_flex->clear();
    m_flexLabel->setText(spalte.filterLabel);
    // The enabled state is more than looks: LoadVertraege takes the filter text only from an
    // enabled field. An empty label marks a mode without a filter.
    m_flex->setEnabled(!spalte.filterLabel.isEmpty());
    m_flex->setVisible(!spalte.filterLabel.isEmpty());
    m_periodHint->setText(spalte.periodHint.isEmpty() ? QStringLiteral("- keine Angaben nötig -") : spalte.periodHint);
    m_dateRange->setToolTip(m_periodHint->text());
    for (QWidget* widget : {m_dateRange, static_cast<QWidget*>(m_von), static_cast<QWidget*>(m_bis)})
        widget->setEnabled(spalte.period);
    m_summePanel->setVisible(Modus() == VertraegeModus::OffenePosten);
}

void TFRAME_Vertraege::ChooseModus(VertraegeModus modus)
{
    // Without the money right OffenePosten is not in the drop-down and the call ends here, with
    // mode and list unchanged.
    const int index = m_selektion->findData(static_cast<int>(modus));
    if (index < 0)
        return;
    m_selektion->setCurrentIndex(index);
    // Before the load, which depends on the emptied filter and on whether it is enabled.
    setupFlexColumn();
    LoadVertraege();
}

void TFRAME_Vertraege::ChooseStandort(int standortId)
{
    // A location the drop-down does not hold falls back to entry 0, all locations.
    m_standortBox->setCurrentIndex(qMax(0, m_standortBox->findData(standortId)));
    LoadVertraege();
}

// Sets the pickers and nothing else: setDate sends no editingFinished, so the caller has to start
// the search, as ChooseZeitraum does.
void TFRAME_Vertraege::SetZeitraum(const QDate& von, const QDate& bis)
{
    m_von->setDate(von);
    m_bis->setDate(bis);
}

void TFRAME_Vertraege::ChooseZeitraum(int shortcut)
{
    // Counts from the server's date, so a wrong clock on the workstation does not shift the
    // period.
    const auto [von, bis] = VertraegeZeitraum(shortcut, Session().serverDate());
    SetZeitraum(von, bis);
    LoadVertraege();
}

// True before the first load as well as for a list without rows. The methods that read the current
// row ask this first.
bool TFRAME_Vertraege::leer() const
{
    return !m_vg.active() || m_vg.isEmpty();
}

QString TFRAME_Vertraege::listText(const char* field) const
{
    return leer() ? QString() : m_vg.fieldByName(QLatin1String(field)).asString().trimmed();
}

int TFRAME_Vertraege::listStandort() const
{
    return leer() ? 0 : m_vg.fieldByName(QStringLiteral("Standort_ID")).asInteger();
}

void TFRAME_Vertraege::LoadVertraege()
{
    // A call that arrives while the list is being read is dropped, not queued; the running read
    // has already taken its values from the widgets or is about to.
    if (m_loading)
        return;
    const ScopedValue<bool> loading(m_loading, true);
    // The selected row has to be remembered before close(), after which these readers would return
    // an empty text and 0.
    const QString vertragId = listText("Vertrag_ID");
    const QString kundenId = listText("Kunden_ID");
    const int standort = listStandort();
    // A pending delayed refresh belongs to the old row; the load ends with a refresh of its own.
    m_timer->stop();

    VertraegeAuswahl auswahl;
    auswahl.modus = Modus();
    auswahl.geld = m_geld;
    auswahl.standort = m_standortBox->currentData().toInt();
    // Passed along in every case; the statement falls back on them when no single location is
    // chosen.
    auswahl.standorte = LocationsSeen(Session().user, EveryLocationFor::Supervisors);
    auswahl.von = m_von->date();
    auswahl.bis = m_bis->date();
    // The filter text is taken as typed, the name below without its outer spaces. A disabled
    // filter leaves auswahl.flex empty.
    if (m_flex->isEnabled())
        auswahl.flex = m_flex->text();
    auswahl.name = Edit_Suchen()->text().trimmed();
    // With one location chosen the column would repeat the same name in every row, so it shows
    // only for "alle Standorte".
    ZorvDevDbGrid_Masterdata()->Columns().FindByField(QStringLiteral("Standort"))->SetVisible(auswahl.standort == 0);

    m_vg.disableControls();
    {
        // Also runs when the statement fails, so an error does not leave the grid frozen;
        // ScopedValue resets m_loading in the same way.
        ScopeGuard enable([this] { m_vg.enableControls(); });
        m_vg.close();
        // Set between close and open because the calculated fields of the new rows already depend
        // on it.
        m_geladen = auswahl.modus;
        m_vg.setCommandText(SqlVertraege(auswahl));
        m_vg.open();
        // After open(), since these fields come from the statement's columns and are not among
        // those added in the constructor.
        for (const char* datum : {"Vertragsabschluss", "GueltigAb", "GueltigBis"})
            m_vg.fieldByName(QLatin1String(datum)).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        // Sorting comes before the search for the old row, so that first() lands on the top row of
        // the sorted list.
        BuildSortIndex();
        m_details.close();
        // The number is sought together with its location, as the list groups by both. If the
        // contract has dropped out, for example because it was ended, another one of the same
        // customer is selected, and failing that the first row.
        if (vertragId.isEmpty() || !m_vg.locate(QStringLiteral("Vertrag_ID;Standort_ID"), {vertragId, standort})) {
            if (kundenId.isEmpty() || !m_vg.locate(QStringLiteral("Kunden_ID;Standort_ID"), {kundenId, standort}))
                m_vg.first();
        }
    }
    ShowRecordCount(&m_vg);
    m_summe->setText(SummeOP().format(QStringLiteral("0.00 EUR")));
    if (leer()) {
        // An empty list leaves nothing to detail: the panel is collapsed before it is hidden, so
        // it reappears collapsed once there are rows again.
        m_detailsPanel->SetExpanded(false);
        m_detailsPanel->hide();
    } else {
        m_detailsPanel->show();
    }
    // Cleared by hand before the scope ends, because moved() returns at once while m_loading is
    // set. The row moves during the load were ignored for the same reason; this single call makes
    // up for them.
    m_loading = false;
    m_sofort = true;
    moved();
}

// Runs after each load and when the user changes the sort; a sort chosen before the list is open
// waits for the next load.
void TFRAME_Vertraege::BuildSortIndex()
{
    if (m_vg.active())
        ApplyGridSortText(m_vg, ZorvDevDbGrid_Masterdata()->GetSortText());
}

Money TFRAME_Vertraege::SummeOP() const
{
    qint64 cents = 0;
    if (m_vg.active()) {
        const Field& flexInt = m_vg.fieldByName(QStringLiteral("flexInt"));
        // Reads by row number instead of moving the cursor, so the selection stays and AfterScroll
        // is not set off. Whole cents add up exactly: 1250 and 725 give 1975, that is 19.75. In
        // modes other than OffenePosten each flexInt is 0, and so is the sum.
        for (int row = 0; row < m_vg.recordCount(); ++row)
            cents += m_vg.rowValue(row, flexInt).toLongLong();
    }
    return CentsToValue(cents);
}

void TFRAME_Vertraege::navigate(int direction)
{
    // Set before the move, since the move itself leads to moved(), which uses up the flag.
    m_sofort = true;
    NavigateDataSet(&m_vg, direction);
}

void TFRAME_Vertraege::moved()
{
    // Skips the moves made by a load or with the controls disabled; LoadVertraege calls this again
    // at its end.
    if (m_loading || m_vg.controlsDisabled())
        return;
    showCaption();
    updateActions();
    // Taken and reset before the check on the panel, so a click made while it is collapsed does
    // not speed up a later, unrelated move.
    const bool sofort = std::exchange(m_sofort, false);
    if (!m_detailsPanel->Expanded())
        return;
    if (sofort) {
        // Details for the current row are read now, so a wait begun by an earlier move is over.
        m_timer->stop();
        LoadDetails();
    } else {
        m_timer->start();
    }
}

void TFRAME_Vertraege::showCaption()
{
    if (leer()) {
        m_detailsPanel->SetCaption(QString());
        return;
    }
    m_detailsPanel->SetCaption(
        listText("Kunde") + QStringLiteral("  - ") + listText("Modellname") + QStringLiteral(" vom ") +
        m_vg.fieldByName(QStringLiteral("Vertragsabschluss")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
}

void TFRAME_Vertraege::updateActions()
{
    // Customer, contract and remarks open only for contracts of the session's own location, even
    // when the list shows others. The term dialog has no such limit and depends on its service
    // being installed.
    const bool hier = !leer() && listStandort() == Session().standort;
    Action("Action_Kundenformular")->setEnabled(hier);
    Action("Action_Vertrag")->setEnabled(hier);
    Action("Action_Bemerkungen")->setEnabled(hier && CustomerRemarks());
    Action("Action_Laufzeit")->setEnabled(!leer() && ContractTermService::Installed());
}

void TFRAME_Vertraege::LoadDetails()
{
    // Also reached directly, from opening the panel or a click; stopping the timer avoids a second
    // read of the same row.
    m_timer->stop();
    m_details.close();
    if (leer() || !m_detailsPanel->Expanded())
        return;
    OpenQuerySQL(&m_details, SqlVertragDetails(listText("Kunden_ID"), listStandort(), m_geld));
    // False when the customer's row is not found; the texts below are then emptied instead of
    // keeping those of the previous customer.
    const bool da = !m_details.isEmpty();
    const auto text = [this, da](const char* field) {
        return da ? m_details.fieldByName(QLatin1String(field)).asString() : QString();
    };
    m_strasse->setText(text("Strasse"));
    QString ort;
    // The customer row holds only the Ort_ID; postcode and town come from the global list. If
    // neither is found, trimmed() removes the blank between them and the label is empty.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance(); lookup && da) {
        const QVariant id = m_details.fieldByName(QStringLiteral("Ort_ID")).value();
        Dataset& orte = lookup->ADOQuery_Orte();
        ort = QStringLiteral("%1 %2")
                  .arg(orte.lookup(QStringLiteral("Ort_ID"), {id}, QStringLiteral("PLZ")).toString(),
                       orte.lookup(QStringLiteral("Ort_ID"), {id}, QStringLiteral("Ort")).toString())
                  .trimmed();
    }
    m_ort->setText(ort);
    // The statement joins the contacts with CR LF, while the text widget works with a plain line
    // feed.
    m_kontakt->setPlainText(text("Kontakt").replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The order of the tests matters: the statement has a column OP only with the money right, and
    // asking for it otherwise would look for a missing field. NULL means no open items and hides
    // the panel.
    const bool op = m_geld && da && !m_details.fieldByName(QStringLiteral("OP")).isNull();
    m_opPanel->setVisible(op);
    m_op->setText(op ? m_details.fieldByName(QStringLiteral("OP")).asMoney().format(QStringLiteral("0.00 EUR"))
                     : QString());
}

void TFRAME_Vertraege::KundeOeffnen()
{
    MainWindowServices* window = MainWindow();
    // m_busy stops a second call, such as another double click, while the window is still opening
    // a customer; KundeOeffnen and VertragOeffnen share it.
    if (leer() || m_busy || !window)
        return;
    // The empty last argument stands for no particular contract; VertragOeffnen makes the same
    // call with the contract's number.
    const ScopedValue<bool> busy(m_busy, true);
    (void)window->ShowKundeWithVerordnung(listText("Kunden_ID"), listStandort(), QString());
}

void TFRAME_Vertraege::VertragOeffnen()
{
    if (leer())
        return;
    // Ended contracts do get into the list, in the modes Beendet and OffenePosten, so this must be
    // asked here. The customer can still be opened for them.
    if (m_vg.fieldByName(QStringLiteral("istFertig")).asInteger() != 0) {
        ShowInfo(kVertragBeendet);
        return;
    }
    MainWindowServices* window = MainWindow();
    if (m_busy || !window)
        return;
    const ScopedValue<bool> busy(m_busy, true);
    (void)window->ShowKundeWithVerordnung(listText("Kunden_ID"), listStandort(), listText("Vertrag_ID"));
}

void TFRAME_Vertraege::BemerkungenZeigen()
{
    if (CustomerRemarksService* remarks = CustomerRemarks(); remarks && !leer())
        (void)remarks->ShowKundenBemerkungen(listText("Kunden_ID"), listStandort(), false, this);
}

void TFRAME_Vertraege::LaufzeitBearbeiten()
{
    ContractTermService* service = ContractTermService::Installed();
    if (!service || leer())
        return;
    (void)service->EditVertragLaufzeit(this, listText("Vertrag_ID"), listStandort(), QStringLiteral("Laufzeit"));
    // Reloads whatever the dialog returned: a new term can change the row or take it out of the
    // list. LoadVertraege then finds the selection again.
    LoadVertraege();
}

bool TFRAME_Vertraege::CanPrint()
{
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    // The report gets the list's own dataset, so it prints the rows as filtered on the screen. It
    // is added only once the base frame permits printing.
    AddReportDataSet(QStringLiteral("UebersichtVG"), &m_vg);
    return true;
}

void TFRAME_Vertraege::BeforeReport(ZorvDevReport& report)
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::BeforeReport(report);
    // Taken from the widgets at the time of printing. The period goes out twice, as text for
    // display and as dates; m_flexCaption is the heading set with the last change of mode.
    report.SetVariable(QStringLiteral("FilterBezeichnung"), VertraegeModusText(Modus()));
    report.SetVariable(QStringLiteral("FlexFieldCaption"), m_flexCaption);
    report.SetVariable(QStringLiteral("ZeitraumVonAsString"), m_von->date().toString(QStringLiteral("dd.MM.yyyy")));
    report.SetVariable(QStringLiteral("ZeitraumBisAsString"), m_bis->date().toString(QStringLiteral("dd.MM.yyyy")));
    report.SetVariable(QStringLiteral("Standort"), m_standortBox->currentText());
    report.SetVariable(QStringLiteral("ZeitraumVonAsDate"), m_von->date());
    report.SetVariable(QStringLiteral("ZeitraumBisAsDate"), m_bis->date());
    report.SetVariable(QStringLiteral("SummeOP"), QVariant::fromValue(SummeOP()));
}
