/*
 * Holds the datasets and actions behind the working-time screens. SetAZNConnection gives the base
 * lists their statements and opens them; until then the editor and the dialogs started by
 * dialogZeigen stay shut, and m_busy lets one of them run at a time. The frame supplies filter and
 * page size, from which ListeLaden reads one page of entries, whose lookup and calculated fields
 * draw on the open lists. Rights and defaults belong to the logged-in user and are read again when
 * that user changes. Customers are read only when KundenLaden is first called.
 */
#include "staff/timesheet/dm_azn.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>
#include <type_traits>

#include "data/core/bounded_reader.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset_helpers.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "staff/record/timesheet_record.h"
#include "staff/timesheet/azn_areas_dialog.h"
#include "staff/timesheet/azn_devices_dialog.h"
#include "staff/timesheet/azn_editor_dialog.h"
#include "staff/timesheet/azn_extra_filter_dialog.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/azn_history_dialog.h"
#include "staff/timesheet/azn_pick.h"
#include "staff/timesheet/azn_user_config_dialog.h"
#include "staff/timesheet/timesheet_rules.h"

namespace {
// The module made last. Beenden and the destructor clear it only when it still points to the
// module that is ending, so an older one going away does not unregister its successor.
TDM_AZN* g_instance = nullptr;

QAction* aznAction(TDM_AZN* owner, const char* name, const char* caption)
{
    auto* action = new QAction(QString::fromUtf8(caption), owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The module owns the dataset, which is also how closeAll finds it.
TZorvDevADODataSet* aznList(TDM_AZN* owner, const char* name)
{
    auto* dataset = new TZorvDevADODataSet(owner);
    dataset->setObjectName(QLatin1String(name));
    return dataset;
}

FieldDef aznLookup(const char* name, Dataset* list, const char* keys, const char* listKeys, const char* result)
{
    return LookupFieldDef(QLatin1String(name), 100, list, QLatin1String(keys), QLatin1String(listKeys),
                          QLatin1String(result));
}

QString aznText(const Dataset& d, const char* field)
{
    return d.fieldByName(QLatin1String(field)).asString();
}

// Bound controls are held off while the dataset is closed and opened again, so they do not follow
// the states in between; the guard releases them also when open throws.
void reopen(Dataset& d, const QString& sql)
{
    d.disableControls();
    const ScopeGuard enable([&d] { d.enableControls(); });
    d.close();
    d.setCommandText(sql);
    d.open();
}
} // namespace

TDM_AZN::TDM_AZN(QObject* owner)
    : QObject(owner), m_anzeigen(aznAction(this, "Action_Anzeigen_AZN", "AZN anzeigen")),
      m_verbinden(aznAction(this, "Action_SetAZNConnection", "Verbinden")),
      m_beenden(aznAction(this, "Action_AZN_Beenden", "AZN Beenden")),
      m_neu(aznAction(this, "Action_AZN_Neu", "Neuen AZN-Eintrag erstellen")),
      m_bearbeiten(aznAction(this, "Action_AZN_Bearbeiten", "AZN-Eintrag Bearbeiten")),
      m_verlauf(aznAction(this, "Action_AZN_Verlauf", "AZN-Verlauf anzeigen")),
      m_beLePr(aznAction(this, "Action_Anzeigen_BeLePr", "Bereiche, Leistungen && Projekte verwalten")),
      m_geraete(aznAction(this, "Action_Anzeigen_Geraete", "Geräteverwaltung")),
      m_configBenutzer(aznAction(this, "Action_Anzeigen_Config_Benutzer", "Benutzerkonfiguration")),
      m_anzeigenSuche(aznAction(this, "Action_Anzeigen_Suche", "Fortgeschrittene Suche")),
      m_suche(aznAction(this, "Action_Suche", "Suche")), m_eintraege(aznList(this, "ZorvDevADODataSet_AZN")),
      m_benutzer(aznList(this, "ZorvDevADODataSet_Benutzer")), m_bereiche(aznList(this, "ZorvDevADODataSet_Bereiche")),
      m_geraeteListe(aznList(this, "ZorvDevADODataSet_Geraete")), m_kunden(aznList(this, "ZorvDevADODataSet_Kunde")),
      m_leistungen(aznList(this, "ZorvDevADODataSet_Leistungen")),
      m_mitarbeiter(aznList(this, "ZorvDevADODataSet_Mitarbeiter")),
      m_kurse(aznList(this, "ZorvDevADODataSet_Projekte")), m_standorte(aznList(this, "ZorvDevADODataSet_Standorte")),
      m_konfig(aznList(this, "ZorvDevADODataSet_ConfigUser")),
      m_bereichLeistungen(aznList(this, "ZorvDevADODataSet_BereichLeistungen")),
      m_bereichProjekte(aznList(this, "ZorvDevADODataSet_BereichProjekte")),
      m_verlaufListe(aznList(this, "ZorvDevADODataSet_Verlauf")), m_mitarbeiterClone(new Dataset(this)),
      m_kundeClone(new Dataset(this)), m_bereicheClone(new Dataset(this)),
      m_filterDataset(aznList(this, "ZorvDevADODataSet_Filter"))
{
    setObjectName(QStringLiteral("DM_AZN"));
    g_instance = this;
    m_mitarbeiterClone->setObjectName(QStringLiteral("ZorvDevADODataSet_MitarbeiterClone"));
    m_kundeClone->setObjectName(QStringLiteral("ZorvDevADODataSet_KundeClone"));
    m_bereicheClone->setObjectName(QStringLiteral("ZorvDevADODataSet_BereicheClone"));
    m_anzeigenSuche->setToolTip(QStringLiteral("Eigene Einträgen durchsuchen ..."));
    m_standort = Session().standort;
    m_programmOrdner = QCoreApplication::applicationDirPath();

    // The staff list names its employees as the pick lists show them.
    m_mitarbeiter->addField(QStringLiteral("Mitarbeiter_ID"), FieldType::String, 10);
    m_mitarbeiter->addField(QStringLiteral("Arbeitsort_ID"), FieldType::Integer);
    m_mitarbeiter->addField(QStringLiteral("istArchiv"), FieldType::Integer);
    m_mitarbeiter->addField(QStringLiteral("Namenszusatz"), FieldType::String, 30);
    m_mitarbeiter->addField(QStringLiteral("Name_1"), FieldType::String, 50);
    m_mitarbeiter->addField(QStringLiteral("Name_2"), FieldType::String, 50);
    m_mitarbeiter->addField(QStringLiteral("Mitarbeiter"), FieldType::String, 140, FieldKind::Calculated);
    // An empty Namenszusatz takes its blank with it: "A" and "B" give "A B", and with "von"
    // between them "A von B".
    m_mitarbeiter->OnCalcFields = [](Dataset& d) {
        const QString zusatz = aznText(d, "Namenszusatz");
        d.fieldByName(QStringLiteral("Mitarbeiter"))
            .setValue(QString(aznText(d, "Name_1") + u' ' + (zusatz.isEmpty() ? QString() : QString(zusatz + u' ')) +
                              aznText(d, "Name_2")));
    };
    defineEntryFields();
    m_verlaufListe->addField(aznLookup("Bearbeiter", m_benutzer, "Bearb_ID", "Benutzer_ID", "Benutzername"));

    connect(m_anzeigen, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { AnzeigenAZN(); }); });
    connect(m_verbinden, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { SetAZNConnection(); }); });
    connect(m_beenden, &QAction::triggered, this, [this] { Beenden(); });
    connect(m_neu, &QAction::triggered, this, [this] { neuerEintragOeffnen(true); });
    connect(m_bearbeiten, &QAction::triggered, this, [this] { neuerEintragOeffnen(false); });
    connect(m_verlauf, &QAction::triggered, this, [this] { verlaufZeigen(); });
    connect(m_suche, &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { Suche(m_zusatzTaetigkeit, m_zusatzBemerkung); }); });
    connect(m_geraete, &QAction::triggered, this, [this] { dialogZeigen<TFORM_AZN_GERAETE>(); });
    connect(m_beLePr, &QAction::triggered, this, [this] { dialogZeigen<TFORM_AZN_BEREICHLEISTUNGPROJEKT>(); });
    connect(m_configBenutzer, &QAction::triggered, this, [this] { dialogZeigen<TFORM_AZN_CONFIG_USER>(); });
    // Each extra search starts from empty texts; Action_Suche hands whatever these two members
    // then hold to Suche.
    connect(m_anzeigenSuche, &QAction::triggered, this, [this] {
        m_zusatzTaetigkeit.clear();
        m_zusatzBemerkung.clear();
        dialogZeigen<TFORM_AZN_ZUSATZFILTER>();
    });
    // Stays off until ListeLaden has read a page that has rows.
    m_bearbeiten->setEnabled(false);
    // Administrators only (BenutzerRechteLaden).
    m_geraete->setEnabled(false);
    m_beLePr->setEnabled(false);
}

TDM_AZN::~TDM_AZN()
{
    if (g_instance == this)
        g_instance = nullptr;
}

TDM_AZN* TDM_AZN::Instance()
{
    return g_instance;
}

void TDM_AZN::defineEntryFields()
{
    Dataset& e = *m_eintraege;
    // Gesamt is the number of matches over all pages, delivered with the rows of each page;
    // ListeLaden reads it from there.
    const struct {
        const char* name;
        FieldType type;
        int size;
    } columns[] = {
        {"Standort_ID", FieldType::Integer, 0},
        {"AZN_ID", FieldType::Integer, 0},
        {"Datum", FieldType::Date, 0},
        {"Zeit_Beginn", FieldType::Integer, 0},
        {"Zeit_Ende", FieldType::Integer, 0},
        {"Mitarbeiter_ID", FieldType::String, 10},
        {"Kunden_ID", FieldType::String, 10},
        {"Bereich_ID", FieldType::String, 10},
        {"Leistungs_ID", FieldType::String, 10},
        {"Projekt_ID", FieldType::String, 10},
        {"Geraete_ID", FieldType::String, 10},
        {"Taetigkeit", FieldType::String, 1000},
        {"Bemerkung", FieldType::String, 1000},
        {"BelegNr", FieldType::String, 10},
        {"BelegNr_Abrechnung", FieldType::String, 10},
        {"Abgerechnet", FieldType::Integer, 0},
        {"Anfahrt_Pauschale", FieldType::Integer, 0},
        {"Anzahl_der_Teilnehmer", FieldType::Integer, 0},
        {"Erfass_ID", FieldType::Integer, 0},
        {"Erfass_Datum", FieldType::DateTime, 0},
        {"Gesamt", FieldType::LargeInt, 0},
    };
    for (const auto& c : columns)
        e.addField(QLatin1String(c.name), c.type, c.size);
    // The customer's name is read with the page (SqlAznListen): no page waits for the customer list.
    e.addField(QStringLiteral("Kunde"), FieldType::String, 100);
    // These names come from matching ids in the lists SetAZNConnection opens. Erfass_ID is matched
    // against Benutzer_ID, the others against a column of the same name.
    e.addField(aznLookup("Mitarbeiter", m_mitarbeiter, "Mitarbeiter_ID", "Mitarbeiter_ID", "Mitarbeiter"));
    e.addField(aznLookup("Bereich", m_bereiche, "Bereich_ID", "Bereich_ID", "Bereich_Bezeichnung"));
    e.addField(aznLookup("Leistung", m_leistungen, "Leistungs_ID", "Leistungs_ID", "Leistungs_Bezeichnung"));
    e.addField(aznLookup("Projekt", m_kurse, "Projekt_ID", "Projekt_ID", "Projekt_Bezeichnung"));
    e.addField(aznLookup("Geraet", m_geraeteListe, "Geraete_ID", "Geraete_ID", "Geraete_Bezeichnung"));
    e.addField(aznLookup("GeraeteSerienNr", m_geraeteListe, "Geraete_ID", "Geraete_ID", "Geraete_SerienNr"));
    e.addField(aznLookup("Erfasser", m_benutzer, "Erfass_ID", "Benutzer_ID", "Benutzername"));
    e.addField(QStringLiteral("DauerInMinuten"), FieldType::Integer, 0, FieldKind::Calculated);
    e.addField(QStringLiteral("Dauer"), FieldType::String, 10, FieldKind::Calculated);
    // The times as the list shows them ("08:30").
    e.addField(QStringLiteral("Beginn"), FieldType::String, 5, FieldKind::Calculated);
    e.addField(QStringLiteral("Ende"), FieldType::String, 5, FieldKind::Calculated);
    e.addField(QStringLiteral("Kunde_Calc"), FieldType::String, 100, FieldKind::Calculated);
    e.addField(QStringLiteral("Wochentag"), FieldType::String, 10, FieldKind::Calculated);
    e.addField(QStringLiteral("Bemerkung_Calc"), FieldType::String, 200, FieldKind::Calculated);
    e.addField(QStringLiteral("LeistungUndTN"), FieldType::String, 100, FieldKind::Calculated);
    e.OnCalcFields = [](Dataset& d) {
        // The length can be negative when the end lies before the beginning. DauerInMinuten keeps
        // the sign, while the text is held at zero: -30 is stored as -30 and shown like 0 minutes.
        const int minuten = DauerInMinuten(d.fieldByName(QStringLiteral("Zeit_Beginn")).asInteger(),
                                           d.fieldByName(QStringLiteral("Zeit_Ende")).asInteger());
        d.fieldByName(QStringLiteral("DauerInMinuten")).setValue(minuten);
        d.fieldByName(QStringLiteral("Dauer")).setValue(MinutenAlsText(std::max(0, minuten)));
        d.fieldByName(QStringLiteral("Beginn"))
            .setValue(MinutenAlsText(ZeitInMinuten(d.fieldByName(QStringLiteral("Zeit_Beginn")).asInteger())));
        d.fieldByName(QStringLiteral("Ende"))
            .setValue(MinutenAlsText(ZeitInMinuten(d.fieldByName(QStringLiteral("Zeit_Ende")).asInteger())));
        d.fieldByName(QStringLiteral("Kunde_Calc"))
            .setValue(AznKundeText(d.fieldByName(QStringLiteral("Kunde")).value(), aznText(d, "Kunden_ID")));
        d.fieldByName(QStringLiteral("Wochentag"))
            .setValue(AznWochentag(d.fieldByName(QStringLiteral("Datum")).value().toDate()));
        d.fieldByName(QStringLiteral("Bemerkung_Calc")).setValue(AznBemerkungKurz(aznText(d, "Bemerkung")));
        // Leistung is itself a lookup field, so this text depends on the list of services being
        // open.
        d.fieldByName(QStringLiteral("LeistungUndTN"))
            .setValue(AznLeistungUndTN(aznText(d, "Leistung"),
                                       d.fieldByName(QStringLiteral("Anzahl_der_Teilnehmer")).asInteger()));
    };
    // A new entry carries a customer id from the start, so the column is filled even when nobody
    // picks a customer.
    e.OnNewRecord = [](Dataset& d) { d.fieldByName(QStringLiteral("Kunden_ID")).setValue(QStringLiteral("0")); };
    // Only the table's own columns are written, whatever else a page's statement read.
    e.setUpdateTable(QStringLiteral("tab_azn"), QStringLiteral("Standort_ID;AZN_ID"), AznSpalten());
    e.setUpdateMode(UpdateMode::Immediate);
}

// ---------------------------------------------------------------- frame

void TDM_AZN::AnzeigenAZN()
{
    MainWindowServices& window = RequireMainWindow();
    TZorvDevFrameManager* manager = window.CurrentFrameManager();
    if (!manager)
        return;
    TFRAME_DEFAULT* frame = nullptr;
    if (!manager->ShowFrame(frame, QStringLiteral("FRAME_AZN"), TFRAME_AZN_HF::StaticClassName(),
                            QStringLiteral("AZN - Arbeitszeitnachweis"), {3, 2}, window.TreeView_AktiveVorgaenge(),
                            window.ActiveFramesRoot(), -1, nullptr, true))
        return;
    // Gives null for a frame of another class, and then nothing is set up.
    auto* azn = qobject_cast<TFRAME_AZN_HF*>(frame);
    if (!azn)
        return;
    if (QWidget* area = window.Panel_Bereich())
        area->setMinimumSize(800, 600);
    Einrichten(azn);
}

TFRAME_AZN_HF* TDM_AZN::Frame() const
{
    return m_frame;
}

void TDM_AZN::SetFrame(TFRAME_AZN_HF* frame)
{
    m_frame = frame;
}

// Runs when the frame is shown. It takes the frame over first, because SetAZNConnection fills the
// pick lists of m_frame.
void TDM_AZN::Einrichten(TFRAME_AZN_HF* frame)
{
    m_frame = frame;
    frame->SetFilterPanelShown(false);
    // Lets the frame paint before the lists are read.
    ProcessMessages();
    // The action's enabled state doubles as the mark "not connected yet": SetAZNConnection
    // switches it off, so showing the frame again does not read all lists anew.
    if (m_verbinden->isEnabled())
        SetAZNConnection();
    // The list starts with the current month by the server's date, not by the clock of this
    // computer.
    const auto [von, bis] = AznZeitraumVon(AznZeitraum::AktuellerMonat, Session().serverDate());
    frame->SetZeitraum(von, bis);
    frame->SetExportEnabled(m_istAdmin);
}

void TDM_AZN::SetAZNConnection()
{
    // Switched off before the first read, so that neither the action nor Einrichten can start a
    // second connection while this one is under way.
    m_verbinden->setEnabled(false);
    m_loading = true;
    const ScopeGuard done([this] { m_loading = false; });
    // The location is taken anew from the session because the statements for devices and courses
    // are built with it; ListenSqlErstellen uses the same value for the entries.
    m_standort = Session().standort;
    m_benutzer->setCommandText(SqlAznBenutzer());
    m_bereiche->setCommandText(SqlAznBereiche());
    m_geraeteListe->setCommandText(SqlAznGeraete(m_standort));
    m_leistungen->setCommandText(SqlAznLeistungen());
    m_mitarbeiter->setCommandText(SqlAznMitarbeiter());
    m_kurse->setCommandText(SqlAznKurse(m_standort));
    m_kunden->setCommandText(SqlAznKunden());
    m_standorte->setCommandText(SqlAznStandorte());
    // Four lists are set up for writing, each with its table and key: devices, user defaults,
    // areas and services. The defaults get no statement here, since theirs depends on the user
    // (BenutzerKonfigLaden).
    m_geraeteListe->setUpdateTable(QStringLiteral("tab_azn_geraete"), QStringLiteral("Geraete_ID"));
    m_geraeteListe->setUpdateMode(UpdateMode::Immediate);
    m_konfig->setUpdateTable(QStringLiteral("tab_azn_configuser"), QStringLiteral("Benutzer_ID"));
    m_konfig->setUpdateMode(UpdateMode::Immediate);
    m_bereiche->setUpdateTable(QStringLiteral("tab_azn_bereiche"), QStringLiteral("Bereich_ID"));
    m_bereiche->setUpdateMode(UpdateMode::Immediate);
    m_leistungen->setUpdateTable(QStringLiteral("tab_azn_leistungen"), QStringLiteral("Leistungs_ID"));
    m_leistungen->setUpdateMode(UpdateMode::Immediate);
    // The customers (100,000 at a large provider) are read on first use (KundenLaden).
    for (Dataset* list :
         {static_cast<Dataset*>(m_benutzer), static_cast<Dataset*>(m_bereiche), static_cast<Dataset*>(m_geraeteListe),
          static_cast<Dataset*>(m_leistungen), static_cast<Dataset*>(m_mitarbeiter), static_cast<Dataset*>(m_kurse),
          static_cast<Dataset*>(m_standorte)})
        list->open();
    // Has to follow the opening of the user list. With that list closed the lookup finds nothing,
    // the user counts as no administrator, and the result is kept for as long as the same user is
    // logged in.
    BenutzerRechteLaden();
    m_connected = true;
    if (m_frame)
        m_frame->GridAktualisieren();
    // The copies have a cursor and a filter of their own, so narrowing them for a pick list leaves
    // the lists behind the lookup fields complete.
    m_bereicheClone->cloneCursor(*m_bereiche);
    m_mitarbeiterClone->cloneCursor(*m_mitarbeiter);
    m_filterDataset->setCommandText(SqlAznLeereEintraege());
    m_filterDataset->open();
    // Comes last, when the lists, the copies and the filter dataset are open. The action can also
    // connect without a frame, hence the check.
    if (m_frame) {
        m_frame->ListenEinrichten();
        m_frame->SetToolbarEnabled(true);
    }
}

void TDM_AZN::KundenLaden()
{
    // Also returns when SetAZNConnection has not set a statement yet, so a caller cannot take an
    // open list for granted.
    if (m_kunden->active() || m_kunden->commandText().isEmpty())
        return;
    m_kunden->open();
    // The copy is made before the texts are folded, since suchTexte keeps them per dataset and the
    // rows searched are those of the copy.
    m_kundeClone->cloneCursor(*m_kunden);
    // The filter's type-ahead compares these two: folded now, not at the first keystroke.
    for (const char* field : {"Kunde", "Kunden_ID"})
        suchTexte(*m_kundeClone, m_kundeClone->fieldByName(QLatin1String(field)).index())->fill(*m_kundeClone);
    // Announced only after a real read; a call that finds the list open stays silent.
    Q_EMIT kundenGeladen();
}

void TDM_AZN::closeAll()
{
    // The filter dataset may be left in an edit, which is dropped before everything closes.
    if (IsEditing(*m_filterDataset))
        m_filterDataset->cancel();
    for (Dataset* d : findChildren<Dataset*>())
        d->close();
}

// Ends the module from within one of its own actions. An immediate delete would destroy the action
// while its signal is still being delivered, so deletion waits for the event loop; the instance
// pointer is given up now, so that Instance does not hand out a module already closed.
void TDM_AZN::Beenden()
{
    if (IsEditing(*m_eintraege))
        m_eintraege->cancel();
    closeAll();
    if (g_instance == this)
        g_instance = nullptr;
    deleteLater();
}

// ---------------------------------------------------------------- operations

QString TDM_AZN::NaechsteID(const QString& table, const QString& keyColumn, const QString& prefix) const
{
    // Entries are keyed by location and number together, so the next number is sought within the
    // location of the entry being edited. Other tables are numbered without a location.
    std::optional<int> standort;
    if (table.compare(QStringLiteral("tab_azn"), Qt::CaseInsensitive) == 0)
        standort = m_eintraege->fieldByName(QStringLiteral("Standort_ID")).asInteger();
    // The leading colons reach the free function; inside the class the plain name would find this
    // method.
    return ::NaechsteID(Session().connection(), table, keyColumn, prefix, standort);
}

// True when the times are free. The entry itself must not count as a clash, so it is identified by
// location and number and left out of the times it is compared with.
bool TDM_AZN::UeberschneidungPruefen(int beginn, int ende) const
{
    const Dataset& e = *m_eintraege;
    const bool neu = e.state() == DatasetState::Insert;
    // A stored entry is identified by its old values, because the form may already have changed
    // the key fields. A new one has no stored row to leave out and passes 0 as its number.
    const int standort = neu ? e.fieldByName(QStringLiteral("Standort_ID")).asInteger()
                             : e.fieldByName(QStringLiteral("Standort_ID")).oldValue().toInt();
    const int aznId = neu ? 0 : e.fieldByName(QStringLiteral("AZN_ID")).oldValue().toInt();
    const auto andere = AznAndereZeiten(Session().connection(), aznText(e, "Mitarbeiter_ID"),
                                        e.fieldByName(QStringLiteral("Datum")).value().toDate(), aznId, standort);
    return AznOhneUeberschneidung(andere, beginn, ende);
}

QString TDM_AZN::ListenSqlErstellen(int offset, bool zusatzFilter) const
{
    AznListenFilter filter;
    // Without a frame the filter stays at its defaults and a page has 20 rows.
    int pageSize = 20;
    if (m_frame) {
        filter = m_frame->ListenFilter();
        pageSize = m_frame->PageSize();
    }
    // Set after the frame's filter has been copied, so the module's location holds whatever the
    // frame delivered.
    filter.standort = m_standort;
    return SqlAznListen(filter, zusatzFilter, offset, pageSize);
}

void TDM_AZN::ListeLaden(int offset, bool zusatzFilter)
{
    ProcessMessages();
    Dataset& e = *m_eintraege;
    m_offset = offset;
    reopen(e, ListenSqlErstellen(offset, zusatzFilter));
    // With 45 matches and pages of 20, offset 40 reads the last 5 rows, and Gesamt still says 45,
    // which AznSeitenInfo needs to work out the pages. An empty page has no row to read it from
    // and counts as 0.
    const int gesamt = e.isEmpty() ? 0 : static_cast<int>(e.fieldByName(QStringLiteral("Gesamt")).value().toLongLong());
    if (m_frame) {
        m_frame->SetSeite(AznSeitenInfo(gesamt, offset, m_frame->PageSize()));
        m_frame->FilterMenueAbgleichen();
    }
    m_bearbeiten->setEnabled(!e.isEmpty());
    Q_EMIT listeGeladen();
}

// Builds one predicate from up to five conditions. Active, archive and key must all hold; of the
// two text fields one hit is enough. A field that is not wanted, not named or not found gets
// position -1, and its condition falls away.
void TDM_AZN::SuchFilterSetzen(Dataset& dataset, const QString& text, const QString& firstField,
                               const QString& secondField, const QString& keyField, const QString& keyValue,
                               int minLength, bool nurNichtArchiviert, bool nurAktive) const
{
    // The fields are found once, by position: the predicate runs for every row of lists of 100,000
    // customers, and a list read again (F5) makes new fields in the same places.
    const auto field = [&dataset](bool wanted, const QString& name) {
        const Field* f = wanted && !name.isEmpty() ? dataset.findField(name) : nullptr;
        return f ? f->index() : -1;
    };
    // The editor's switch is read once, now; after it changes, the filter has to be set again.
    const int aktiv = field(nurAktive && m_editorNurAktive && *m_editorNurAktive, QStringLiteral("istAktiv"));
    const int archiv = field(nurNichtArchiviert, QStringLiteral("istArchiv"));
    const int key = field(true, keyField);
    const std::optional<AznSuche> suche = AznSucheAus(text, minLength);
    const int first = field(suche.has_value(), firstField);
    const int second = field(suche.has_value(), secondField);
    // A text filter left from another use would narrow the rows as well, so it goes first.
    if (!dataset.filterText().isEmpty())
        dataset.setFilterText({});
    // With no condition left the filter is switched off, which spares a call for every row.
    if (aktiv < 0 && archiv < 0 && key < 0 && first < 0 && second < 0) {
        dataset.setFiltered(false);
        dataset.setFilterFunction({});
        return;
    }
    // One view rebuild per keystroke: the new predicate replaces the old one in place.
    const int hoechstes = std::max({aktiv, archiv, key, first, second});
    // Read-only lists (the copies) keep their texts folded per row between keystrokes.
    std::shared_ptr<AznSuchTexte> erste = first >= 0 && dataset.readOnly() ? suchTexte(dataset, first) : nullptr;
    std::shared_ptr<AznSuchTexte> zweite = second >= 0 && dataset.readOnly() ? suchTexte(dataset, second) : nullptr;
    // The search text is folded once here, to be compared with row texts that are folded already.
    const QString gefaltet = suche ? suche->text.toCaseFolded() : QString();
    const bool gleich = suche && suche->gleich;
    // Everything is captured by value. The shared pointers keep the folded texts alive for as long
    // as the filter is set, even when the cache lets go of its own.
    dataset.setFilterFunction([=](const Dataset& d) {
        // The positions were found when the filter was set. A dataset with fewer fields by now
        // shows no row, instead of being read past its last field.
        if (hoechstes >= d.fieldCount())
            return false;
        // The cheap comparisons come first. With key value "2" and the text "mei", a row of
        // location 3 is dropped here without its name being looked at, while "Meier" at location 2
        // goes on and passes because "meier" contains "mei"; with gleich set it would have to
        // equal it.
        if ((aktiv >= 0 && d.field(aktiv).asInteger() != 1) || (archiv >= 0 && d.field(archiv).asInteger() != 0) ||
            (key >= 0 && d.field(key).asString() != keyValue))
            return false;
        if (!suche)
            return true;
        if (erste || zweite) {
            for (AznSuchTexte* texte : {erste.get(), zweite.get()}) {
                if (!texte)
                    continue;
                const QString& wert = texte->text(d);
                if (gleich ? wert == gefaltet : wert.contains(gefaltet))
                    return true;
            }
            return false;
        }
        // A writable list is folded afresh for each row, since a kept text would go stale when the
        // row is edited.
        return (first >= 0 && AznSucheTrifft(*suche, d.field(first).asString())) ||
               (second >= 0 && AznSucheTrifft(*suche, d.field(second).asString()));
    });
    dataset.setFiltered(true);
}

// Hands out the folded texts of one field of one dataset, made on first request. They are kept by
// the dataset's address and the field's position, so the next keystroke finds them again.
std::shared_ptr<AznSuchTexte> TDM_AZN::suchTexte(const Dataset& dataset, int field) const
{
    auto& texte = m_suchTexte[&dataset];
    // An empty entry means the dataset is met for the first time, so the signal is connected once.
    // Dropping the entry on destruction keeps a later dataset at the same address from inheriting
    // foreign texts; the captured address serves as key only and is not followed.
    if (texte.empty())
        connect(&dataset, &QObject::destroyed, this, [this, key = &dataset] { m_suchTexte.erase(key); });
    std::shared_ptr<AznSuchTexte>& cache = texte[field];
    if (!cache)
        cache = std::make_shared<AznSuchTexte>(field);
    return cache;
}

// Finds the employee who belongs to the session's user. The id stays empty when the user list is
// closed or names none, and Suche and the extra search then do nothing.
void TDM_AZN::BenutzerLaden()
{
    m_benutzerId = Session().benutzerId;
    const QVariant ma = m_benutzer->active() ? m_benutzer->lookup(QStringLiteral("Benutzer_ID"), {m_benutzerId},
                                                                  QStringLiteral("Mitarbeiter_ID"))
                                             : QVariant();
    m_mitarbeiterId = ma.isValid() ? ma.toString() : QString();
}

void TDM_AZN::BenutzerRechteLaden()
{
    // The rights are worked out once per user. Calling this before a dialog opens costs nothing in
    // the usual case and catches a change of login.
    if (Session().benutzerId == m_rechteBenutzerId)
        return;
    BenutzerLaden();
    m_rechteBenutzerId = m_benutzerId;
    const QVariant admin = m_benutzer->active() ? m_benutzer->lookup(QStringLiteral("Benutzer_ID"), {m_benutzerId},
                                                                     QStringLiteral("istAdmin"))
                                                : QVariant();
    // Exactly 1 makes an administrator. An unknown user or a closed list gives an invalid value,
    // which reads as 0.
    m_istAdmin = admin.toInt() == 1;
    m_geraete->setEnabled(m_istAdmin);
    m_beLePr->setEnabled(m_istAdmin);
    if (m_frame)
        m_frame->SetExportEnabled(m_istAdmin);
    // The defaults row belongs to the previous user and is replaced. If it was never opened, it is
    // left to the first one who needs it.
    if (m_konfig->active())
        BenutzerKonfigLaden();
}

void TDM_AZN::BenutzerKonfigLaden()
{
    reopen(*m_konfig, SqlAznBenutzerKonfig(Session().benutzerId));
}

// Fills the two link datasets with the services and courses of one area. VerknuepfungenLaden uses
// the same datasets for the links of all areas, so what they hold depends on which was called
// last.
void TDM_AZN::BereichAuswahlLaden(const QString& bereichId)
{
    // A filter set for the previous content would hide rows of the new one.
    for (Dataset* list : {static_cast<Dataset*>(m_bereichLeistungen), static_cast<Dataset*>(m_bereichProjekte)}) {
        list->setFiltered(false);
        list->setFilterText({});
    }
    reopen(*m_bereichLeistungen, SqlAznBereichLeistungen(bereichId));
    reopen(*m_bereichProjekte, SqlAznBereichProjekte(bereichId, m_standort));
}

void TDM_AZN::VerknuepfungenLaden()
{
    for (Dataset* list : {static_cast<Dataset*>(m_bereichLeistungen), static_cast<Dataset*>(m_bereichProjekte)}) {
        list->setFiltered(false);
        list->setFilterText({});
    }
    reopen(*m_bereichLeistungen, SqlAznAlleBereichLeistungen());
    reopen(*m_bereichProjekte, SqlAznAlleBereichProjekte());
}

void TDM_AZN::bereicheUebernehmen(const AznBereichAenderungen& aenderungen, const QString& bereichFilter,
                                  const QString& leistungFilter)
{
    if (!aenderungen.irgendwas() || !m_frame)
        return;
    // The copy is renewed before the choices are restored. They are found again by id, not by row
    // number, as rows may have been added or removed; an id that is gone leaves its box without a
    // choice.
    if (aenderungen.bereiche)
        m_bereicheClone->cloneCursor(*m_bereiche);
    AznPickSelect(m_frame->ComboBox_Bereich(), "Bereich_ID", bereichFilter);
    AznPickSelect(m_frame->ComboBox_Leistung(), "Leistungs_ID", leistungFilter);
    m_frame->GridAktualisieren();
}

void TDM_AZN::Suche(const QString& taetigkeit, const QString& bemerkung)
{
    BenutzerLaden();
    // The search covers the user's own entries only, so without an employee there is nothing to
    // look for.
    if (m_mitarbeiterId.isEmpty() || !m_frame)
        return;
    m_frame->SetMitarbeiterFilter(m_mitarbeiterId);
    m_frame->SetFilterPanelShown(true);
    // The texts are set on the frame for this one read, because ListeLaden takes its filter from
    // there, and are cleared afterwards so that they do not stay behind.
    m_frame->SetZusatzFilter(taetigkeit, bemerkung);
    ListeLaden(0, true);
    m_frame->SetZusatzFilter({}, {});
}

void TDM_AZN::BildLaden(const QString& fileName, QLabel* label)
{
    // A missing file is no error: the label stays as it is and no message appears.
    if (!QFileInfo::exists(fileName))
        return;
    // The logo is a file anyone may put there: read within the bounds of outside input, and a
    // picture past them leaves the form without it.
    try {
        const QImage bild =
            ReadBoundedPictureFile(fileName, QStringLiteral("Das Logo „%1“").arg(QFileInfo(fileName).fileName()));
        if (!bild.isNull())
            label->setPixmap(QPixmap::fromImage(bild));
    } catch (const InputRefused& refused) {
        ShowWarning(refused.message());
    }
}

bool TDM_AZN::SchliessenBestaetigen(int key)
{
    // Any other key gives false before the question is asked.
    return key == Qt::Key_Escape &&
           Dialogs().message(DlgType::Confirmation, QStringLiteral("Schließen bestätigen"),
                             QStringLiteral("Formular schließen?"), DlgButton::Yes | DlgButton::No) == DlgButton::Yes;
}

void TDM_AZN::TextlaengeBegrenzen(QLineEdit* edit, int maximum, const QString& name)
{
    // The length is measured without the blanks around the text, and the cut is made in that
    // trimmed text: with a maximum of 10, twelve characters between blanks become the first ten. A
    // text within the limit is left untouched, blanks included.
    const QString text = edit->text().trimmed();
    if (text.length() <= maximum)
        return;
    ShowWarning(name + QStringLiteral(" kann maximal ") + QString::number(maximum) +
                QStringLiteral(" Zeichen lang sein."));
    edit->setText(text.left(maximum));
}

bool TDM_AZN::VerlaufLaden(int aznId, int standort)
{
    reopen(*m_verlaufListe, SqlAznVerlauf(aznId, standort));
    // False tells the caller that the entry has no history.
    return !m_verlaufListe->isEmpty();
}

// ---------------------------------------------------------------- dialogs

void TDM_AZN::neuerEintragOeffnen(bool neu)
{
    // A modal dialog keeps handling events, so a second trigger can arrive while the first form is
    // open; m_busy turns it away.
    if (m_busy || !m_connected)
        return;
    if (!neu && m_eintraege->isEmpty())
        return;
    m_busy = true;
    const ScopeGuard free([this] { m_busy = false; });
    RunAtScreenBoundary([this, neu] {
        BenutzerRechteLaden();
        // BenutzerRechteLaden reads the defaults again only when they are already open, so the
        // first editor opens them here.
        if (!m_konfig->active())
            BenutzerKonfigLaden();
        // Remembers the entry the list stood on, with 0 for an empty list, before the editor can
        // move it.
        m_reselectId = m_eintraege->isEmpty() ? 0 : m_eintraege->fieldByName(QStringLiteral("AZN_ID")).asInteger();
        m_saved = false;
        TFORM_AZN editor(*this, neu, m_frame);
        RunModal(editor);
        // An editor closed without saving leaves the row in edit or insert; it is dropped before
        // the list is used again.
        if (IsEditing(*m_eintraege))
            m_eintraege->cancel();
    });
}

// One way to open the different dialogs. The type-dependent steps are chosen at compile time, so
// Aenderungen is asked only of the dialog type that has it.
template <class Dialog> void TDM_AZN::dialogZeigen()
{
    if (m_busy || !m_connected)
        return;
    m_busy = true;
    const ScopeGuard free([this] { m_busy = false; });
    RunAtScreenBoundary([this] {
        if constexpr (std::is_same_v<Dialog, TFORM_AZN_ZUSATZFILTER>) {
            // Only for a user with an employee of their own.
            BenutzerLaden();
            if (m_mitarbeiterId.isEmpty())
                return;
        } else {
            BenutzerRechteLaden();
        }
        if constexpr (std::is_same_v<Dialog, TFORM_AZN_BEREICHLEISTUNGPROJEKT>) {
            // The dialog reads the lists the frame's pick lists show: their choices are kept.
            const QString bereich = m_frame ? AznPickKey(m_frame->ComboBox_Bereich(), "Bereich_ID") : QString();
            // Both keys are read before the dialog runs, as reading the lists again can lose the
            // chosen rows; bereicheUebernehmen puts them back afterwards.
            const QString leistung = m_frame ? AznPickKey(m_frame->ComboBox_Leistung(), "Leistungs_ID") : QString();
            Dialog dialog(*this, m_frame);
            RunModal(dialog);
            bereicheUebernehmen(dialog.Aenderungen(), bereich, leistung);
        } else {
            Dialog dialog(*this, m_frame);
            RunModal(dialog);
        }
    });
}

void TDM_AZN::verlaufZeigen()
{
    // Takes no part in m_busy, so the history can also be opened while another form of this module
    // is showing.
    RunAtScreenBoundary([this] {
        TFORM_AZN_VERLAUF viewer(*this, m_frame);
        RunModal(viewer);
    });
}
