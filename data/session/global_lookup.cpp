/*
 * Holds the shared lookup lists as datasets, each with one item model on top, and fills them on
 * demand. The constructor creates all datasets and models empty; LoadAll then runs the loaders
 * through a table, while the user's locations are loaded separately because they depend on the
 * user's number. Most lists come from a query through loadQuery; three are built row by row from
 * constants in the code. Models are found by the name of their dataset, so that name links the
 * two. A file-level pointer gives access to the registered module.
 */
#include "data/session/global_lookup.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/session/main_data_module.h"

namespace {
// Does not own the module; the constructor sets it and the destructor clears it.
TDM_GlobalLookup* g_globalLookup = nullptr;
} // namespace

// Creates the structure only; no statement runs here, so the module can be built before anything
// is loaded. The fields of the lists built in code must be defined here because their loaders
// write to them by name.
TDM_GlobalLookup::TDM_GlobalLookup(QObject* parent, bool registerAsInstance)
    : QObject(parent), m_registered(registerAsInstance)
{
    setObjectName(QStringLiteral("DM_GlobalLookup"));
    m_orte = addDataset(QStringLiteral("ADOQuery_Orte"));
    m_anreden = addDataset(QStringLiteral("ADOQuery_Anreden"));
    m_rezeptarten = addDataset(QStringLiteral("ADOQuery_Rezeptarten"));
    m_titel = addDataset(QStringLiteral("ADOQuery_Titel"));
    m_intervalleBez = addDataset(QStringLiteral("ADOQuery_intervalle_bez"));
    m_zahlungsintervall = addDataset(QStringLiteral("ClientDataSet_Vertrag_Zahlungsintervall"));
    m_abrechnenAm = addDataset(QStringLiteral("ClientDataSet_Vertrag_AbrechnenAm"));
    m_dienstleisterKonten = addDataset(QStringLiteral("ADOQueryDienstleisterKonten"));
    m_kostenGruende = addDataset(QStringLiteral("ADOQuery_Vertrag_KostenGruende"));
    m_kontaktarten = addDataset(QStringLiteral("ADOQuery_Kontaktarten"));
    m_hmkRehakatalog = addDataset(QStringLiteral("ADOQuery_HMK_Rehakatalog"));
    m_ikNummern = addDataset(QStringLiteral("ADOQuery_IK_Nummern"));
    m_kassen = addDataset(QStringLiteral("ADOQuery_Kassen"));
    m_etkKategorien = addDataset(QStringLiteral("ADOQuery_ETK_Kategorien"));
    m_valueBounds = addDataset(QStringLiteral("ADOQuery_ValueBounds"));
    m_doctypes = addDataset(QStringLiteral("ClientDataSet_Doctypes"));
    m_benutzerStandorte = addDataset(QStringLiteral("ADOQuery_BenutzerStandorte"));

    // Cost reasons are edited in the contract screens and written back together.
    m_kostenGruende->setReadOnly(false);
    // LoadKostenGruende selects from a derived table made by a union, so the real table to write
    // to and its key column are named explicitly here.
    m_kostenGruende->setUpdateMode(UpdateMode::Cached);
    m_kostenGruende->setUpdateTable(QStringLiteral("tab_vertraege_kostengruende"), QStringLiteral("Kosten_Grund"));

    // The loader fills this list with append and post, so the read-only state set by addDataset is
    // lifted; the same holds for the other two lists built in code.
    m_zahlungsintervall->setReadOnly(false);
    m_zahlungsintervall->addField(QStringLiteral("IntervallWertJetzt"), FieldType::Integer);
    m_zahlungsintervall->addField(QStringLiteral("IntervallWertVoraus"), FieldType::Integer);
    m_zahlungsintervall->addField(QStringLiteral("IntervallBez"), FieldType::String, 20);

    m_abrechnenAm->setReadOnly(false);
    // Holds 0 for no fixed day, otherwise the day of the month; the display text beside it is four
    // characters long, such as " 07.".
    m_abrechnenAm->addField(QStringLiteral("Abrechnung_Am"), FieldType::Integer);
    m_abrechnenAm->addField(QStringLiteral("AnzeigeText"), FieldType::String, 5);

    m_doctypes->setReadOnly(false);
    m_doctypes->addField(QStringLiteral("Bezeichnung"), FieldType::String, 50);
    m_doctypes->addField(QStringLiteral("Doctype_ID"), FieldType::Integer);

    // Only the models' own object names change. Their keys in m_models remain the dataset names,
    // so model() and the two DataSource accessors still find them.
    m_models.value(m_benutzerStandorte->objectName())->setObjectName(QStringLiteral("DataSource_DM_BenutzerStandorte"));
    m_models.value(m_doctypes->objectName())->setObjectName(QStringLiteral("DataSource_Doctypes"));

    // The module registered last is the one instance() answers.
    if (m_registered)
        g_globalLookup = this;
}

TDM_GlobalLookup::~TDM_GlobalLookup()
{
    // The comparison keeps the destruction of an unregistered or already replaced module from
    // clearing the pointer to the current one.
    if (g_globalLookup == this)
        g_globalLookup = nullptr;
}

// Null before a registered module exists and again after it is destroyed, so callers must be ready
// for that.
TDM_GlobalLookup* TDM_GlobalLookup::instance()
{
    return g_globalLookup;
}

// Makes a dataset and its model, both children of this module and therefore deleted with it.
// Datasets start read-only; the constructor lifts that for the few that are written to. The name
// is the key in m_models, so it must be unique: a second dataset of the same name would take over
// the first one's entry.
Dataset* TDM_GlobalLookup::addDataset(const QString& name)
{
    auto* dataset = new Dataset(this);
    dataset->setObjectName(name);
    dataset->setReadOnly(true);
    m_datasets << dataset;
    auto* model = new DatasetModel(dataset, this);
    model->setObjectName(QStringLiteral("DataSource_") + name);
    m_models.insert(name, model);
    return dataset;
}

// Used for first loads and reloads alike, which is why the dataset is closed before its text is
// replaced. The lines are joined with line breaks, so a line needs no blank at its end to stay
// apart from the next. Exceptions from opening go through to the caller.
bool TDM_GlobalLookup::loadQuery(Dataset& dataset, const QStringList& lines)
{
    dataset.close();
    dataset.setCommandText(lines.join(kSqlLineBreak));
    dataset.open();
    return dataset.active();
}

// Lists loaded before a failure stay loaded. The locations of the user are not among them;
// LoadUserStandorte must be called for those.
bool TDM_GlobalLookup::LoadAll()
{
    struct Loader {
        const char* name;
        bool (TDM_GlobalLookup::*load)();
    };
    // Pairs each loader with the German name used in the error message. A new list needs an entry
    // here, or it stays empty after the login.
    static const Loader kLoaders[] = {
        {"Orte", &TDM_GlobalLookup::LoadOrte},
        {"Anreden", &TDM_GlobalLookup::LoadAnreden},
        {"Rezeptarten", &TDM_GlobalLookup::LoadRezeptarten},
        {"Titel", &TDM_GlobalLookup::LoadTitel},
        {"Intervallbezeichnungen", &TDM_GlobalLookup::LoadIntervalleBez},
        {"Zahlungsintervalle", &TDM_GlobalLookup::LoadZahlungsintervalle},
        {"Abrechnungstage", &TDM_GlobalLookup::LoadAbrechnenAm},
        {"Dienstleisterkonten", &TDM_GlobalLookup::LoadDienstleisterKonten},
        {"Kostengründe", &TDM_GlobalLookup::LoadKostenGruende},
        {"Kontaktarten", &TDM_GlobalLookup::LoadKontaktarten},
        {"Rehakatalog", &TDM_GlobalLookup::LoadHmkRehakatalog},
        {"IK-Nummern", &TDM_GlobalLookup::LoadIkNummern},
        {"Krankenkassen", &TDM_GlobalLookup::LoadKassen},
        {"Etikettenkategorien", &TDM_GlobalLookup::LoadEtkKategorien},
        {"Datumsgrenzen", &TDM_GlobalLookup::LoadValueBounds},
        {"Dokumenttypen", &TDM_GlobalLookup::LoadDoctypes},
    };
    // Cleared first, so an earlier failure does not show after a successful run.
    m_lastError.clear();
    for (const Loader& loader : kLoaders) {
        // The login shows this text; without it a failed list would end the login in silence.
        const QString failed = QStringLiteral("Die globale Datenmenge \"") + QString::fromUtf8(loader.name) +
                               QStringLiteral("\" konnte nicht geladen werden.");
        try {
            // A loader can fail in two ways: by answering false, which leaves just the general
            // text, or by a DataError, whose message is added below it. Other exception types are
            // not caught here.
            if (!(this->*loader.load)()) {
                m_lastError = failed;
                return false;
            }
        } catch (const DataError& e) {
            m_lastError = failed + QStringLiteral("\n\n") + e.message();
            return false;
        }
    }
    return true;
}

bool TDM_GlobalLookup::LoadOrte()
{
    return loadQuery(*m_orte, {QStringLiteral("SELECT Ort_ID,PLZ,Ort FROM tab_orte")});
}

bool TDM_GlobalLookup::LoadAnreden()
{
    return loadQuery(*m_anreden, {QStringLiteral("SELECT * FROM tab_anreden")});
}

bool TDM_GlobalLookup::LoadRezeptarten()
{
    return loadQuery(*m_rezeptarten, {QStringLiteral("SELECT * FROM tab_rezeptarten")});
}

bool TDM_GlobalLookup::LoadTitel()
{
    return loadQuery(*m_titel, {QStringLiteral("SELECT * FROM tab_titel")});
}

bool TDM_GlobalLookup::LoadIntervalleBez()
{
    return loadQuery(*m_intervalleBez, {QStringLiteral("SELECT * FROM tab_intervalle_bez")});
}

// Built at the first call and kept for the run, so the returned reference stays valid. Apart from
// the placeholder 0/0, the code in advance is the normal code plus 10: monthly is 12 and 22. The
// rows stand in display order, not by code: 17 and 18 follow 11, before 12.
const QList<TDM_GlobalLookup::Zahlungsintervall>& TDM_GlobalLookup::Zahlungsintervalle()
{
    static const QList<Zahlungsintervall> kRows = {
        {0, 0, QStringLiteral("--------------")},  {10, 20, QStringLiteral("einmalig")},
        {11, 21, QStringLiteral("wöchentlich")},   {17, 27, QStringLiteral("2 wöchentlich")},
        {18, 28, QStringLiteral("4 wöchentlich")}, {12, 22, QStringLiteral("monatlich")},
        {13, 23, QStringLiteral("quartalsweise")}, {14, 24, QStringLiteral("halbjährlich")},
        {15, 25, QStringLiteral("jährlich")},      {16, 26, QStringLiteral("Vertragsjahr")},
    };
    return kRows;
}

bool TDM_GlobalLookup::LoadZahlungsintervalle()
{
    Dataset& ds = *m_zahlungsintervall;
    ds.createDataSet();
    for (const Zahlungsintervall& row : Zahlungsintervalle()) {
        ds.append();
        ds.fieldByName(QStringLiteral("IntervallWertJetzt")).setAsInteger(row.jetzt);
        ds.fieldByName(QStringLiteral("IntervallWertVoraus")).setAsInteger(row.voraus);
        ds.fieldByName(QStringLiteral("IntervallBez")).setAsString(row.text);
        ds.post();
    }
    // Appending leaves the cursor on the last row; this takes it back to the placeholder.
    ds.first();
    return true;
}

bool TDM_GlobalLookup::LoadAbrechnenAm()
{
    Dataset& ds = *m_abrechnenAm;
    ds.createDataSet();
    // Day 0 is the placeholder for no fixed day, so the list has 32 rows. Days are padded to two
    // digits: 7 becomes " 07.", 31 becomes " 31.".
    for (int day = 0; day <= 31; ++day) {
        ds.append();
        ds.fieldByName(QStringLiteral("Abrechnung_Am")).setAsInteger(day);
        ds.fieldByName(QStringLiteral("AnzeigeText"))
            .setAsString(day == 0 ? QStringLiteral(" ---") : QStringLiteral(" %1.").arg(day, 2, 10, QLatin1Char('0')));
        ds.post();
    }
    ds.first();
    return ds.active();
}

// Gives one row for each pair of provider and bank account, so a provider with three different
// accounts appears three times. Accounts of other locations than 1 are left out. Konto is the
// display text, for example "BLZ 123 / KTO 456", and is NULL when either part is NULL. The double
// quotes mark text only while the server's ANSI_QUOTES mode is off.
bool TDM_GlobalLookup::LoadDienstleisterKonten()
{
    return loadQuery(*m_dienstleisterKonten,
                     {QStringLiteral("SELECT"), QStringLiteral("bv.*"), QStringLiteral(",dl.*"),
                      QStringLiteral(",CAST(CONCAT(\"BLZ \", bv.BLZ, \" / KTO \", bv.Kontonummer) AS CHAR) Konto"),
                      QStringLiteral("FROM tab_bankverbindungen bv"),
                      QStringLiteral("INNER JOIN tab_vertrag_dienstleister dl"),
                      QStringLiteral("ON (bv.Standort_ID = 1 AND (bv.BK_ID = dl.BK1_ID or bv.BK_ID = dl.BK2_ID or "
                                     "bv.BK_ID = dl.BK3_ID))")});
}

bool TDM_GlobalLookup::LoadKostenGruende()
{
    Dataset& ds = *m_kostenGruende;
    // The sorting of an earlier load is removed before the query changes and set again only once
    // the new result is open.
    ds.setIndexFieldNames(QString());
    const bool open =
        loadQuery(ds, {QStringLiteral("select * from ("), QStringLiteral("SELECT"), QStringLiteral(" 0 Kosten_Grund"),
                       QStringLiteral(",\"(sonstige Kosten)\" Bezeichnung"), QStringLiteral("UNION"),
                       QStringLiteral("SELECT"), QStringLiteral(" Kosten_Grund"), QStringLiteral(",Bezeichnung"),
                       QStringLiteral("FROM"), QStringLiteral(" tab_vertraege_kostengruende"),
                       QStringLiteral("ORDER BY"), QStringLiteral(" Kosten_Grund"), QStringLiteral(") query")});
    // The server may drop the ORDER BY of a derived table; "(sonstige Kosten)" must lead.
    if (open)
        ds.setIndexFieldNames(QStringLiteral("Kosten_Grund"));
    return open;
}

// Keeps the three lowest numbers; without the ORDER BY the server could pick any three rows for
// the LIMIT.
bool TDM_GlobalLookup::LoadKontaktarten()
{
    return loadQuery(*m_kontaktarten, {QStringLiteral("SELECT * FROM tab_kontaktart ORDER BY Kontaktart_ID LIMIT 3")});
}

// Adds the first character of RehaPosNr as a column of its own, so "12345" also yields "1".
bool TDM_GlobalLookup::LoadHmkRehakatalog()
{
    return loadQuery(*m_hmkRehakatalog,
                     {QStringLiteral("SELECT hmkr.*,LEFT(RehaPosNr,1) RehaPosNrLEFT FROM tab_hmk_rehakatalog hmkr")});
}

// The first SELECT adds the entry for no assigned number, with 0 in its three number columns. In a
// union the first part names the columns and both parts must list them in the same order, so a new
// column has to go into both.
bool TDM_GlobalLookup::LoadIkNummern()
{
    return loadQuery(*m_ikNummern,
                     {QStringLiteral("SELECT"), QStringLiteral("CAST(0 AS SIGNED) IK_lfd"),
                      QStringLiteral(",CAST(0 AS SIGNED) Standort_ID"),
                      QStringLiteral(",CAST(0 AS SIGNED) RezeptArtID"), QStringLiteral(",CAST(\"\" AS CHAR) IK_Nummer"),
                      QStringLiteral(",CAST(\" --- keine IK-Nummer zugewiesen --- \" AS CHAR) Beschreibung"),
                      QStringLiteral("UNION"), QStringLiteral("SELECT"), QStringLiteral("IK_lfd"),
                      QStringLiteral(",Standort_ID"), QStringLiteral(",RezeptArtID"), QStringLiteral(",IK_Nummer"),
                      QStringLiteral(",Beschreibung"), QStringLiteral("FROM tab_iknummern")});
}

// Archived insurers are left out, so a KassenNr stored earlier may have no match in this list.
bool TDM_GlobalLookup::LoadKassen()
{
    return loadQuery(*m_kassen,
                     {QStringLiteral("SELECT KassenNr,KK_Name FROM tab_krankenkassen_daten WHERE istArchiv=0")});
}

bool TDM_GlobalLookup::LoadEtkKategorien()
{
    return loadQuery(*m_etkKategorien,
                     {QStringLiteral("SELECT"), QStringLiteral("Bereich_ID"), QStringLiteral(",Kat_ID"),
                      QStringLiteral(",Kategorie"), QStringLiteral("FROM tab_etk_kategorien")});
}

// Gives exactly one row holding the earliest and the latest date; both are NULL when
// tab_lookup_date is empty.
bool TDM_GlobalLookup::LoadValueBounds()
{
    return loadQuery(*m_valueBounds,
                     {QStringLiteral("SELECT"),
                      QStringLiteral("(SELECT CAST(MIN(Datum) AS DATETIME) FROM tab_lookup_date) MinLookupDate"),
                      QStringLiteral(",(SELECT CAST(MAX(Datum) AS DATETIME) FROM tab_lookup_date) MaxLookupDate")});
}

bool TDM_GlobalLookup::LoadDoctypes()
{
    // The position in this array is the Doctype_ID: the placeholder gets 0, "Beratungsprotokoll"
    // 1, "Vertrag" 7. New names belong at the end, because one put in between would shift the
    // numbers of all that follow.
    static const char* const kNames[] = {
        "--- Bitte auswählen ---", "Beratungsprotokoll",   "Verordnung", "Sonstiges", "Arztbericht",
        "Einverständniserklärung", "Teilnahmebestätigung", "Vertrag"};
    Dataset& ds = *m_doctypes;
    ds.setIndexFieldNames(QString());
    ds.createDataSet();
    for (const char* name : kNames) {
        // Taken before append, while the count still equals the number of rows already posted.
        const int id = ds.recordCount();
        ds.append();
        ds.fieldByName(QStringLiteral("Bezeichnung")).setAsString(QString::fromUtf8(name));
        ds.fieldByName(QStringLiteral("Doctype_ID")).setAsInteger(id);
        ds.post();
    }
    // Sorts the display by name without touching the numbers: "Arztbericht" has number 4 but comes
    // ahead of "Beratungsprotokoll" with number 1.
    ds.setIndexFieldNames(QStringLiteral("Bezeichnung"));
    ds.first();
    return ds.active();
}

// A negative number returns before anything is touched, so the list of an earlier user stays as it
// was. An unknown user counts as no supervisor, and the joins then find no location. A failing
// statement raises here, unlike in LoadAll.
void TDM_GlobalLookup::LoadUserStandorte(int benutzerId)
{
    if (benutzerId < 0)
        return;
    // A number made from an int has only digits here, so it can go into the statements without
    // quoting.
    const QString id = QString::number(benutzerId);
    const bool supervisor =
        DbConnection::mainOrThrow()
            .scalar(QStringLiteral("SELECT Supervisor FROM systab_benutzer WHERE Benutzer_ID=") + id)
            .toInt() == 1;
    QStringList lines{QStringLiteral("SELECT st.Standort_ID,st.BezeichnungKurz,st.Bezeichnung"),
                      QStringLiteral("FROM tab_standorte st")};
    // Without these joins the statement lists every location. For user 5 the condition ends in
    // "AND (bs.Benutzer_ID=5)", which leaves the locations assigned to that user.
    if (!supervisor) {
        lines << QStringLiteral("INNER JOIN systab_benutzer_standorte bs ON bs.Standort_ID=st.Standort_ID")
              << QStringLiteral("INNER JOIN systab_benutzer be USING(Benutzer_ID)")
              << QStringLiteral("WHERE be.Supervisor=0") << QStringLiteral("AND (bs.Benutzer_ID=") + id + u')';
    }
    loadQuery(*m_benutzerStandorte, lines);
}

// Splits the enum's values at the commas, so "A,B,C" gives three entries in that order. Without a
// main data module the answer is an empty list.
QStringList TDM_GlobalLookup::GetDpzArten()
{
    if (m_dpzArten.isEmpty()) {
        TDM* dm = TDM::instance();
        const QString values =
            dm ? dm->GetColumnEnumValues(QStringLiteral("tab_vertrag_leistungen"), QStringLiteral("DPZ_Art"))
               : QString();
        // A failed read is not kept: the next call tries again.
        if (!values.isEmpty())
            m_dpzArten = values.split(u',');
    }
    return m_dpzArten;
}

// The number is checked before the style, so a wrong number gives the error text even with an
// unknown style. The texts end in a blank because the sentence continues right after them.
QString TDM_GlobalLookup::SalutationText(int anredeId, int style)
{
    if (anredeId < 1 || anredeId > 3)
        return QStringLiteral("!ungültige Anrede!");
    switch (style) {
    case 0: {
        static const char* const kTexts[] = {"Der Kunde ", "Die Kundin ", "Die Firma "};
        // Numbers start at 1, the array at 0: number 3 takes entry 2, "Die Firma ".
        return QString::fromUtf8(kTexts[anredeId - 1]);
    }
    case 1:
        // A company takes the same pronoun as a female customer, since "Firma" is feminine in
        // German; the same applies to style 2.
        return anredeId == 1 ? QStringLiteral("er ") : QStringLiteral("sie ");
    case 2:
        return anredeId == 1 ? QStringLiteral("ihn ") : QStringLiteral("sie ");
    default:
        return {};
    }
}
