/*
 * Shows prescriptions as a read-only list beside a filter panel, opens the customer or
 * prescription behind a row, and prints the list. The constructor only builds the controls and the
 * grid; AfterConstruction fills the filters from the session and then runs the first query. After
 * that, a changed filter leads to LoadStatistics, which gathers the controls into a query through
 * CurrentQuery and reopens m_liste with the SQL built from it. Grid, context menu and report share
 * this one dataset, so a sort made by a report script also affects the screen until ReportFinished
 * reloads. The flag m_loading holds back queries while the filters are being filled or a load is
 * already running.
 */
#include "prescriptions/lists/rezepte_statistik_frame.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>

#include "components/calendar/date_box.h"
#include "components/grid/db_grid.h"
#include "components/grid/grid_designer.h"
#include "components/grid/grid_sort_text.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/domain/user_locations.h"
#include "data/session/global_lookup.h"
#include "data/session/login_check.h"
#include "data/session/standorte.h"
#include "prescriptions/lists/list_reports.h"
#include "reports/run/zorv_dev_report.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {

// The panel's layout must be a box layout that already ends in a spacer, because the cast result
// is used unchecked and the group goes in before the last item. With only the spacer present,
// count() is 1 and the first group lands at index 0; the next one finds a count of 2 and lands at
// index 1. The groups therefore appear in the order of the calls.
QGroupBox* FilterGroup(QWidget* panel, const char* name, const QString& title)
{
    auto* group = new QGroupBox(title, panel);
    group->setObjectName(QLatin1String(name));
    // A layout constructed with a widget installs itself there, so callers can reach it through
    // group->layout().
    new QVBoxLayout(group);
    auto* layout = qobject_cast<QBoxLayout*>(panel->layout());
    layout->insertWidget(layout->count() - 1, group); // above the closing spacer
    return group;
}

} // namespace

TFRAME_Rezepte_Statistik::TFRAME_Rezepte_Statistik(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Statistik - Verordnungen"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_Rezepte_Statistik"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    // Set before the first open, and run again after later ones, since reopening may rebuild the
    // fields. A column missing from the result is skipped. The mask writes the month in lower
    // case, unlike the Qt format of the date pickers, where "mm" would mean minutes.
    m_liste.AfterOpen = [](Dataset& liste) {
        for (const char* name : {"Ausstellungsdatum", "gueltigBis"}) {
            if (Field* field = liste.findField(QLatin1String(name)))
                field->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        }
    };
    if (auto* label = findChild<QLabel*>(QStringLiteral("Label_Suchen")))
        label->setText(QStringLiteral("Kundensuche:"));
    SetupFilters();
    SetupGrid();
    AddListReport(*this, QStringLiteral("rezeptestatistik.xml"));
}

// The grid belongs to the base class and is still there when the members of this class are
// destroyed, so it has to let go of m_liste first.
TFRAME_Rezepte_Statistik::~TFRAME_Rezepte_Statistik()
{
    ZorvDevDbGrid_Masterdata()->SetDataSource(nullptr);
}

// Builds the four filter groups and connects them last. The boxes for doctor, kind and location
// stay empty here, because their entries need the session and come in AfterConstruction.
void TFRAME_Rezepte_Statistik::SetupFilters()
{
    QWidget* panel = Panel_Filter();
    panel->show();
    CheckBox_Filter_Enabled()->hide();
    panel->setMinimumWidth(250);
    panel->setMaximumWidth(320);
    // The list takes what the filters leave.
    Splitter_Filterpanel()->setStretchFactor(0, 1);
    Splitter_Filterpanel()->setStretchFactor(1, 0);

    QGroupBox* period = FilterGroup(panel, "GroupBox_Zeitraum", QStringLiteral(" Zeitraum "));
    auto* dates = new QGridLayout;
    m_von = new TDateBox(period);
    m_von->setObjectName(QStringLiteral("DateTimePicker_Von"));
    m_bis = new TDateBox(period);
    m_bis->setObjectName(QStringLiteral("DateTimePicker_Bis"));
    int row = 0;
    for (auto [label, picker] : {std::pair{QStringLiteral("von:"), m_von}, std::pair{QStringLiteral("bis:"), m_bis}}) {
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker->setCalendarPopup(true);
        auto* caption = new QLabel(label, period);
        caption->setBuddy(picker);
        dates->addWidget(caption, row, 0);
        // The row number advances only after the caption and its picker are both placed, so "von:"
        // takes row 0 and "bis:" row 1.
        dates->addWidget(picker, row++, 1);
    }
    period->layout()->addItem(dates);
    m_ohneZeit = new QCheckBox(QStringLiteral("ohne Zeiteingrenzung"), period);
    m_ohneZeit->setObjectName(QStringLiteral("CheckBox_OhneZeit"));
    period->layout()->addWidget(m_ohneZeit);

    QGroupBox* doctor = FilterGroup(panel, "GroupBox_Arzt", QStringLiteral(" ausstellender Arzt / KH "));
    m_arzt = new QComboBox(doctor);
    m_arzt->setObjectName(QStringLiteral("ComboBox_Arzt"));
    doctor->layout()->addWidget(m_arzt);
    m_alleAerzte = new QCheckBox(QStringLiteral("Alle Ärzte anzeigen"), doctor);
    m_alleAerzte->setObjectName(QStringLiteral("CheckBox_AlleAerzte"));
    m_alleAerzte->setChecked(true);
    doctor->layout()->addWidget(m_alleAerzte);

    QGroupBox* kind = FilterGroup(panel, "GroupBox_Rezeptart", QStringLiteral(" Rezeptart "));
    m_art = new QComboBox(kind);
    m_art->setObjectName(QStringLiteral("ComboBox_Rezeptart"));
    kind->layout()->addWidget(m_art);
    m_alleArten = new QCheckBox(QStringLiteral("alle Rezeptarten"), kind);
    m_alleArten->setObjectName(QStringLiteral("CheckBox_AlleRezeptarten"));
    m_alleArten->setChecked(true);
    kind->layout()->addWidget(m_alleArten);

    QGroupBox* location = FilterGroup(panel, "GroupBox_Standort", QStringLiteral(" Standort "));
    m_standort = new QComboBox(location);
    m_standort->setObjectName(QStringLiteral("ComboBox_Standort"));
    location->layout()->addWidget(m_standort);
    // Unlike the boxes for doctors and kinds, this one starts unticked, so the first list is asked
    // for with a single location.
    m_alleStandorte = new QCheckBox(QStringLiteral("Alle Standorte anzeigen"), location);
    m_alleStandorte->setObjectName(QStringLiteral("CheckBox_AlleStandorte"));
    location->layout()->addWidget(m_alleStandorte);

    // LoadStatistics can throw, for instance DataError from CurrentQuery, and Qt does not support
    // exceptions leaving a slot. Signal handlers here therefore go through RunAtScreenBoundary
    // instead of calling it directly.
    auto reload = [this] { RunAtScreenBoundary([this] { LoadStatistics(); }); };
    connect(m_von, &QDateTimeEdit::dateTimeChanged, this, reload);
    connect(m_bis, &QDateTimeEdit::dateTimeChanged, this, reload);
    // The signals clicked and activated fire only on user action, so filling the boxes from code
    // starts no query. The pickers' dateTimeChanged also fires when code sets a date, which is why
    // AfterConstruction needs m_loading.
    for (QCheckBox* box : {m_ohneZeit, m_alleAerzte, m_alleArten, m_alleStandorte})
        connect(box, &QCheckBox::clicked, this, reload);
    for (QComboBox* box : {m_arzt, m_art, m_standort})
        connect(box, &QComboBox::activated, this, reload);
    // The chosen doctor's text, also when it is too long for the box.
    connect(m_arzt, &QComboBox::currentTextChanged, m_arzt, &QComboBox::setToolTip);
}

// The first argument of each column is the field name and must match a column of the statistics
// query; the second is the heading. Kunden_ID, StandortID and Rezept_ID get no column but are read
// by the context menu actions, so the query has to deliver them too.
void TFRAME_Rezepte_Statistik::SetupGrid()
{
    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->BeginLoad();
    grid->SetDesigner(ZorvDevDbGridDesigner_Global());
    grid->Columns()
        .Add(QStringLiteral("Ausstellungsdatum"), QStringLiteral("Datum"), 80)
        ->SetDescription(QStringLiteral("Ausstellungsdatum des Rezeptes / der Verordnung"));
    grid->Columns().Add(QStringLiteral("Kunde"), QStringLiteral("Kunde"), 190);
    grid->Columns()
        .Add(QStringLiteral("Arzt"), QStringLiteral("Arzt"), 150)
        ->SetDescription(QStringLiteral("Ausgestellt von Arzt / Krankenhaus"));
    grid->Columns().Add(QStringLiteral("Rezeptart"), QStringLiteral("Rezeptart"), 130);
    grid->Columns().Add(QStringLiteral("VM"), QStringLiteral("VM"), 45);
    grid->Columns().Add(QStringLiteral("ATN"), QStringLiteral("ATN"), 45);
    grid->Columns().Add(QStringLiteral("Standort"), QStringLiteral("Standort"), 100);
    // Adds row selection and removes editing while leaving the other options as they were. The
    // flag is wrapped in TDBGridOptions so that the complement is taken on the flag set.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetReadOnly(true);
    grid->SetDataSource(&m_liste);
    grid->EndLoad();
    grid->horizontalHeader()->setStretchLastSection(true);

    // Takes a member function pointer so that both menu entries share the same wiring. The grid
    // owns the action, and the policy set below makes Qt build the context menu from the grid's
    // actions.
    auto addAction = [this, grid](const char* name, const QString& text, void (TFRAME_Rezepte_Statistik::*handler)()) {
        auto* action = new QAction(text, grid);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this,
                [this, handler] { RunAtScreenBoundary([this, handler] { (this->*handler)(); }); });
        grid->addAction(action);
    };
    addAction("Action_Kundendatenformular_oeffnen", QStringLiteral("Kundendatenformular öffnen"),
              &TFRAME_Rezepte_Statistik::OpenKunde);
    addAction("Action_Rezeptdaten_laden", QStringLiteral("Rezeptdaten im Kundenformular laden"),
              &TFRAME_Rezepte_Statistik::OpenVerordnung);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TFRAME_Rezepte_Statistik::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    {
        // Setting the dates emits dateTimeChanged, which would query with half-filled filters. The
        // flag is restored at the end of this block, which must close before the LoadStatistics
        // call below, or that call would return at once.
        const ScopedValue<bool> loading(m_loading, true);
        const QDate today = Session().serverDate();
        const QDate first(today.year(), today.month(), 1);
        m_von->setDateTime(first.startOfDay());
        // The last second of the current month: with a server date of 15 February 2024, first is 1
        // February, one month on is 1 March, and one day back gives 29 February, 23:59:59.
        m_bis->setDateTime(QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59)));
        LoadDoctors();
        LoadKinds();
        LoadLocations();
    }
    LoadStatistics();
}

// Refills the box but keeps the chosen doctor if the new list still has that ID. The choice is
// read before clear(), which would lose it.
void TFRAME_Rezepte_Statistik::LoadDoctors()
{
    const QString chosen = m_arzt->currentData().toString();
    const SqlRows doctors = Session().connection().select(SqlStatisticsDoctors());
    m_arzt->clear();
    for (const QVariantList& doctor : doctors.rows) {
        QStringList parts;
        // Column 3 comes before column 2, and blank parts are dropped, so "A" and "B" give "A, B",
        // while a blank column 2 gives just "A" without a trailing comma.
        for (int column : {3, 2}) {
            const QString part = doctor.value(column).toString().trimmed();
            if (!part.isEmpty())
                parts << part;
        }
        m_arzt->addItem(parts.join(QStringLiteral(", ")), doctor.value(0));
    }
    const int index = m_arzt->findData(chosen);
    // A doctor no longer in the list falls back to the first entry, and an empty list leaves no
    // selection (-1).
    m_arzt->setCurrentIndex(index >= 0 ? index : (m_arzt->count() > 0 ? 0 : -1));
    m_arzt->setToolTip(m_arzt->currentText());
}

// The ID goes into the item data, where CurrentQuery reads it back as a number. An earlier choice
// is not kept: the first kind is selected, or none if there are no rows.
void TFRAME_Rezepte_Statistik::LoadKinds()
{
    const SqlRows kinds = Session().connection().select(SqlStatisticsKinds());
    m_art->clear();
    for (size_t row = 0; row < kinds.rows.size(); ++row)
        m_art->addItem(kinds.value(row, QStringLiteral("RezeptArt")).toString(),
                       kinds.value(row, QStringLiteral("RezeptArtID")));
    m_art->setCurrentIndex(m_art->count() > 0 ? 0 : -1);
}

void TFRAME_Rezepte_Statistik::LoadLocations()
{
    const SessionContext session = Session();
    m_standort->clear();
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        Dataset& standorte = lookup->ADOQuery_BenutzerStandorte();
        // The lookup dataset is shared, so it is loaded only if it is not open yet. Without a
        // lookup object, or if the dataset stays closed, the box remains empty.
        if (!standorte.active())
            lookup->LoadUserStandorte(session.benutzerId);
        if (standorte.active()) {
            const Field& id = standorte.fieldByName(QStringLiteral("Standort_ID"));
            const Field& name = standorte.fieldByName(QStringLiteral("BezeichnungKurz"));
            for (int row = 0; row < standorte.recordCount(); ++row)
                m_standort->addItem(standorte.rowValue(row, name).toString(), standorte.rowValue(row, id));
        }
    }
    // If the session's location is not among the entries, findData gives -1 and nothing is
    // selected; CurrentQuery then falls back to the session's location.
    m_standort->setCurrentIndex(m_standort->findData(session.standort));
}

// Reads the controls afresh on each call and throws DataError if the session has no user. The
// chosen doctor, kind and location are passed on even when their "all" box is ticked, so the SQL
// builder has to look at the flags as well.
RezepteStatistikQuery TFRAME_Rezepte_Statistik::CurrentQuery() const
{
    const SessionContext session = Session();
    if (!session.user)
        throw DataError(QStringLiteral("Das Hauptfenster ist nicht geöffnet."));
    const TZorvBenutzerClass& user = *session.user;
    RezepteStatistikQuery query;
    query.von = m_von->dateTime();
    query.bis = m_bis->dateTime();
    query.ohneZeit = m_ohneZeit->isChecked();
    query.arztId = m_arzt->currentData().toString();
    query.alleAerzte = m_alleAerzte->isChecked();
    query.rezeptArt = m_art->currentData().toInt();
    query.alleArten = m_alleArten->isChecked();
    const QVariant standort = m_standort->currentData();
    // With nothing selected the item data is invalid, and toInt() would turn that into 0. For a
    // session at location 3 that is missing from the box, the query gets 3.
    query.standort = standort.isValid() ? standort.toInt() : session.standort;
    query.alleStandorte = m_alleStandorte->isChecked();
    // Worked out from the user and not from a control, and filled in whether or not all locations
    // are ticked.
    query.standorte = LocationsSeen(&user, EveryLocationFor::SupervisingAdministrators);
    query.search = Edit_Suchen()->text();
    return query;
}

void TFRAME_Rezepte_Statistik::LoadStatistics()
{
    // A call arriving while the filters are filled or a load is running is dropped, not queued.
    if (m_loading)
        return;
    // Restored on leaving the function, also by an exception, so a failed query does not block
    // later loads.
    const ScopedValue<bool> loading(m_loading, true);
    OpenQuerySQL(&m_liste, SqlBuildRezepteStatistik(CurrentQuery()));
    // Sorting and counting concern the rows just fetched, so both follow the open.
    ZorvDevDbGrid_MasterdataGridSortChange();
    ShowRecordCount(&m_liste);
}

void TFRAME_Rezepte_Statistik::OpenKunde()
{
    // Acts on the current row of m_liste; with a closed or empty list the menu entry does nothing.
    if (m_liste.active() && !m_liste.isEmpty())
        RequireMainWindow().ShowKunde(m_liste.fieldByName(QStringLiteral("Kunden_ID")).asString());
}

void TFRAME_Rezepte_Statistik::OpenVerordnung()
{
    if (!m_liste.active() || m_liste.isEmpty())
        return;
    (void)RequireMainWindow().ShowKundeWithVerordnung(m_liste.fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                                      m_liste.fieldByName(QStringLiteral("StandortID")).asInteger(),
                                                      m_liste.fieldByName(QStringLiteral("Rezept_ID")).asString());
}

// ---------------------------------------------------------------- printing

bool TFRAME_Rezepte_Statistik::CanPrint()
{
    // The dataset is registered for the report only once the base class agrees to print, so this
    // check also has a side effect.
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    AddReportDataSet(QStringLiteral("Rezeptestatistik"), &m_liste);
    return true;
}

// Declares the two functions to the report; CallScriptFunction carries them out. It compares
// against the names in upper case, so a renamed function must be changed in both places.
void TFRAME_Rezepte_Statistik::RegisterScriptFunctions(ZorvDevReport& report)
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::RegisterScriptFunctions(report);
    const QString category = QStringLiteral("ZorvDevelop");
    const QString description = QStringLiteral("Sortiert Datenmenge neu ");
    report.AddFunction(QStringLiteral("function SortReportByField(FieldName:String):Boolean"), category, description);
    report.AddFunction(QStringLiteral("function Sort(SortStr:String):Boolean"), category, description);
}

void TFRAME_Rezepte_Statistik::CallScriptFunction(const QString& functionName, const QVariantList& params,
                                                  QVariant& answer)
{
    // A field name sorts ascending by it; a sort text ("Arzt ASC,Datum DESC") as the grid writes it.
    if (functionName == QLatin1String("SORTREPORTBYFIELD") || functionName == QLatin1String("SORT")) {
        // The sort works directly on m_liste, the dataset the grid also shows. A DataError becomes
        // the answer false for the script, while other exceptions pass through. A missing
        // parameter is read as an empty text.
        try {
            ApplyGridSortText(m_liste, params.value(0).toString());
            answer = true;
        } catch (const DataError&) {
            answer = false; // no such field
        }
        return;
    }
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::CallScriptFunction(functionName, params, answer);
}

void TFRAME_Rezepte_Statistik::ReportFinished()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::ReportFinished();
    // Fetches the list again, since a report script may have re-sorted the shared dataset.
    RunAtScreenBoundary([this] { LoadStatistics(); });
}
