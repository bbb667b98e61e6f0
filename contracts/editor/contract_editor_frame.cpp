/*
 * Carries one contract from loading to saving and holds the datasets its four pages share.
 * LoadVertrag opens the choice lists, then the pages' rows, then the contract row. Edits gather in
 * cached datasets until SaveVertrag writes them in one transaction and reads the row again, or
 * reload throws them away. The contract row also carries the fields of its current run-time row;
 * on saving these are split off, and a changed term becomes a new run-time row. The flags loading
 * and filling mark the editor's own writes, and geld decides whether prices and accounts take
 * part.
 */
#include "contracts/editor/contract_editor_frame.h"

#include <QFile>
#include <QStackedWidget>

#include "components/panels/tabs_control.h"
#include "contracts/editor/contract_costs_page.h"
#include "contracts/editor/contract_data_page.h"
#include "contracts/editor/contract_editor_sql.h"
#include "contracts/editor/contract_services_page.h"
#include "contracts/editor/contract_visits_page.h"
#include "contracts/models/model_fields.h"
#include "contracts/record/contract_values.h"
#include "contracts/terms/laufzeit_checks.h"
#include "contracts/terms/laufzeit_rules.h"
#include "contracts/terms/laufzeit_sql.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/statement_builders.h"
#include "data/session/global_lookup.h"
#include "data/session/money_data.h"
#include "shell/session/session_context.h"
#include "ui_contract_editor_frame.h"

namespace {
// The fields of the current run-time row; they are written as a run-time row, never into the contract.
const QStringList kLaufzeitFelder = {
    QStringLiteral("Laufzeit_ID"), QStringLiteral("Laufzeit_ST"), QStringLiteral("Laufzeit_GA"),
    QStringLiteral("Laufzeit_GB"), QStringLiteral("Laufzeit_KI"), QStringLiteral("Laufzeit_VI"),
    QStringLiteral("Laufzeit_PB"), QStringLiteral("Laufzeit_PE"), QStringLiteral("Laufzeit_PG"),
    QStringLiteral("Laufzeit_PM"), QStringLiteral("Laufzeit_PK"), QStringLiteral("Laufzeit_ED")};
// A change of one of these makes a new run-time row.
const QStringList kLaufzeitAenderung = {QStringLiteral("istFertig"),   QStringLiteral("GueltigAb"),
                                        QStringLiteral("GueltigBis"),  QStringLiteral("Laufzeit_KI"),
                                        QStringLiteral("Laufzeit_VI"), QStringLiteral("Laufzeit_PB"),
                                        QStringLiteral("Laufzeit_PE"), QStringLiteral("Laufzeit_PG"),
                                        QStringLiteral("Laufzeit_PM"), QStringLiteral("Laufzeit_PK")};

// Adds the type and the size to what ModelLookupField builds: 100 characters for texts, 0 for the
// other types.
FieldDef lookupField(const QString& name, FieldType type, Dataset* list, const QString& keyField,
                     const QString& listKey, const QString& result)
{
    FieldDef def = ModelLookupField(name, list, keyField, listKey, result);
    def.type = type;
    def.size = type == FieldType::String ? 100 : 0;
    return def;
}

QString text(const Dataset& row, const char* field)
{
    return row.fieldByName(QLatin1String(field)).asString();
}

// Compares a field with its value before the edit. Two nulls are equal, a null and a value are
// not. Dates count by the day, so 01.03.2025 00:00 and 01.03.2025 09:30 are the same and a time
// part alone makes no new run-time row. Everything else is compared as text.
bool sameValue(const Field& field)
{
    const QVariant before = field.oldValue();
    const QVariant now = field.value();
    if (before.isNull() || now.isNull())
        return before.isNull() == now.isNull();
    if (field.dataType() == FieldType::Date || field.dataType() == FieldType::DateTime)
        return before.toDate() == now.toDate();
    return before.toString() == now.toString();
}
} // namespace

TFRAME_Vertrag_Default::TFRAME_Vertrag_Default(QWidget* owner, ContractFrameOwner* card, int tag)
    : QFrame(owner), m_tag(tag), m_ui(std::make_unique<Ui::TFRAME_Vertrag_Default>())
{
    m_data.card = card;
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, BackgroundColor());
    setPalette(palette);
    // The order matters: the contract's lookups refer to the lists prepared first, and the pages
    // link to the contract's lookup and calculated fields, such as Modellname_Anzeige.
    setUpDatasets();
    setUpVertrag();
    setUpPages();
}

TFRAME_Vertrag_Default::~TFRAME_Vertrag_Default() = default;

void TFRAME_Vertrag_Default::setUpDatasets()
{
    const std::pair<Dataset*, const char*> datasets[] = {
        {&m_data.vertrag, "ADOQuery_Vertrag"},
        {&m_data.modelle, "ADOQuery_Vertrag_Vertragsmodelle"},
        {&m_data.anbieter, "ADOQuery_Vertrag_Anbieter"},
        {&m_data.mitarbeiter, "ADOQuery_Vertrag_Mitarbeiter"},
        {&m_data.verordnungen, "ADOQuery_Vertrag_Verordnungen"},
        {&m_data.konten, "ADOQuery_Vertrag_Bankverbindungen"},
        {&m_data.dlKonten, "ADOQuery_Vertrag_DienstleisterBankverbindungen"},
        {&m_data.endetMitVo, "ClientDataSet_Vertrag_Endet_mit_VO_Am"},
        {&m_data.katalog, "ADOQuery_Vertrag_Vertragstypleistungen"},
        {&m_data.leistungen, "ClientDataSet_Vertrag_Vertragsleistungen"},
        {&m_data.kosten, "ClientDataSet_Vertrag_Kosten"},
        {&m_data.besucheEdit, "ClientDataSet_Vertrag_Besuchsverlauf_Edit"},
        {&m_data.besucheShow, "ClientDataSet_Vertrag_Besuchsverlauf_Show"}};
    // The datasets are members, so the parent gives them a place in the object tree but does not
    // own them. Members are destroyed before the QWidget base deletes its children, and each one
    // leaves the child list at that moment.
    for (const auto& [dataset, name] : datasets) {
        dataset->setParent(this);
        dataset->setObjectName(QLatin1String(name));
    }
    // The lists the boxes choose from; the pages set up their own rows.
    for (Dataset* list : {&m_data.modelle, &m_data.anbieter, &m_data.mitarbeiter, &m_data.verordnungen, &m_data.konten,
                          &m_data.dlKonten, &m_data.endetMitVo, &m_data.katalog, &m_data.besucheShow})
        list->setReadOnly(true);
}

// ---------------------------------------------------------------- the contract row

void TFRAME_Vertrag_Default::setUpVertrag()
{
    // With cached updates, post only keeps a change in memory. It reaches the database when
    // applyUpdates passes it to BeforeUpdateRecord below.
    m_data.vertrag.setUpdateMode(UpdateMode::Cached);
    // The lookups of the contract row, in the order of its fields.
    struct Nachschlagefeld {
        const char* name;
        FieldType type;
        Dataset* list;
        // The contract's field `key` is searched in the column `listKey` of `list`, and the column
        // `result` supplies the value: Erfass_ID, found in Mitarbeiter_ID, gives the text of
        // Mitarbeiter as Name_Erfasser.
        const char* key;
        const char* listKey;
        const char* result;
    };
    const Nachschlagefeld nachschlagefelder[] = {
        {"Name_Erfasser", FieldType::String, &m_data.mitarbeiter, "Erfass_ID", "Mitarbeiter_ID", "Mitarbeiter"},
        {"Verordnung_GueltigAb", FieldType::Date, &m_data.verordnungen, "Verordnung_ID", "Rezept_ID", "GueltigAb"},
        {"Verordnung_DPW", FieldType::Integer, &m_data.verordnungen, "Verordnung_ID", "Rezept_ID", "DPW"},
        {"Modellname_Modell", FieldType::String, &m_data.modelle, "VM_ID", "VM_ID", "Modellname"},
        {"Modellname_Kurz", FieldType::String, &m_data.modelle, "VM_ID", "VM_ID", "AnzeigeTagesliste"},
        {"Name_Dienstleister", FieldType::String, &m_data.anbieter, "Dienstleister_ID", "Dienstleister_ID",
         "Dienstleister"},
        {"Strasse_Dienstleister", FieldType::String, &m_data.anbieter, "Dienstleister_ID", "Dienstleister_ID",
         "Strasse"},
        {"PLZ_Dienstleister", FieldType::String, &m_data.anbieter, "Dienstleister_ID", "Dienstleister_ID", "PLZ"},
        {"Ort_Dienstleister", FieldType::String, &m_data.anbieter, "Dienstleister_ID", "Dienstleister_ID", "Ort"},
        {"BLZ_Kunde", FieldType::String, &m_data.konten, "BK_ID", "BK_ID", "BLZ"},
        {"KTO_Kunde", FieldType::String, &m_data.konten, "BK_ID", "BK_ID", "Kontonummer"},
        {"KIH_Kunde", FieldType::String, &m_data.konten, "BK_ID", "BK_ID", "Kontoinhaber"}};
    for (const Nachschlagefeld& feld : nachschlagefelder)
        m_data.vertrag.addField(lookupField(QLatin1String(feld.name), feld.type, feld.list, QLatin1String(feld.key),
                                            QLatin1String(feld.listKey), QLatin1String(feld.result)));
    for (const char* name :
         {"Modellname_Anzeige", "BLZ_Dienstleister", "KTO_Dienstleister", "KIH_Dienstleister", "Anrede_Kunde",
          "Titel_Kunde", "Namenszusatz_Kunde", "Vorname_Kunde", "Nachname_Kunde", "GebDat_Kunde", "Strasse_Kunde",
          "PLZ_Kunde", "Ort_Kunde", "TelFest_Kunde", "TelMobil_Kunde", "TelFax_Kunde", "Email_Kunde", "Laufzeit_Text"})
        m_data.vertrag.addField(QLatin1String(name), FieldType::String, 255, FieldKind::Calculated);
    m_data.vertrag.addField(QStringLiteral("AbgerechnetBis"), FieldType::Date, 0, FieldKind::Calculated);
    m_data.vertrag.OnCalcFields = [this](Dataset& row) { calcVertrag(row); };
    // Pseudo entries are taken out before the post, so that they do not get into the cached
    // update.
    m_data.vertrag.BeforePost = [this](Dataset& row) { clearAuswahl(row); };
    // A modified row is written by the SQL of writeVertragRow; for other kinds of update the
    // handler does nothing and answers true.
    m_data.vertrag.BeforeUpdateRecord = [this](Dataset& row, UpdateKind kind) {
        return kind == UpdateKind::Modify ? writeVertragRow(row) : true;
    };
    // Whether a control or a page starts the edit, the card is told from here, so a page need not
    // report the change itself.
    m_data.vertrag.AfterEdit = [this](Dataset&) {
        showLookupDefaults();
        m_data.markChanged();
    };
    // Cancelling may bring back another start date, and the caption contains it.
    m_data.vertrag.AfterCancel = [this](Dataset&) {
        UpdateTabCaption();
        showLookupDefaults();
    };
    connect(&m_data.vertrag, &Dataset::fieldChanged, this, [this](Field* field) {
        if (!field || m_data.filling)
            return;
        // The page "Verwaltung" follows its own fields.
        const QString name = field->fieldName();
        if (name == QLatin1String("GueltigAb"))
            UpdateTabCaption();
        // The provider's accounts depend on the provider, so a new choice needs a new list.
        if (name == QLatin1String("Dienstleister_ID"))
            loadDienstleisterKonten();
    });
}

// Fills the calculated fields from four sources: the row itself, the lists, the customer card and
// the last invoiced day.
void TFRAME_Vertrag_Default::calcVertrag(Dataset& row)
{
    auto set = [&row](const char* name, const QVariant& value) {
        row.fieldByName(QLatin1String(name)).setValue(value);
    };
    // The model name stored in the contract wins; the name from the model list is used only when
    // that is empty.
    const QString modellname = text(row, "Modellname");
    set("Modellname_Anzeige", modellname.isEmpty() ? text(row, "Modellname_Modell") : modellname);
    // If the provider's account list is closed, as it is without the money right, or if no account
    // is chosen, no lookup is tried and the three texts stay empty.
    const QString konto = text(row, "BK_ID_Dienstleister");
    for (auto [name, column] : {std::pair{"BLZ_Dienstleister", "BLZ"}, std::pair{"KTO_Dienstleister", "Kontonummer"},
                                std::pair{"KIH_Dienstleister", "Kontoinhaber"}})
        set(name, m_data.dlKonten.active() && !konto.isEmpty()
                      ? m_data.dlKonten.lookup(QStringLiteral("BK_ID"), {konto}, QLatin1String(column)).toString()
                      : QString());
    if (m_data.card) {
        // The customer's data is asked from the card by control name, so the names in this table
        // must match the card's controls.
        for (auto [name, control] :
             {std::pair{"Anrede_Kunde", "DBLookupComboBox_Anrede"}, std::pair{"Titel_Kunde", "DBLookupComboBox_Titel"},
              std::pair{"Namenszusatz_Kunde", "DBEdit_Namenszusatz"}, std::pair{"Vorname_Kunde", "DBEdit_Vorname"},
              std::pair{"Nachname_Kunde", "DBEdit_Nachname"}, std::pair{"GebDat_Kunde", "DBEdit_Geburtsdatum"},
              std::pair{"Strasse_Kunde", "DBEdit_Strasse"}, std::pair{"PLZ_Kunde", "Edit_PlZ"},
              std::pair{"Ort_Kunde", "DBLookupComboBox_Ort"}})
            set(name, m_data.card->KundeControlText(QLatin1String(control)));
        for (auto [name, art] : {std::pair{"TelFest_Kunde", 1}, std::pair{"TelMobil_Kunde", 2},
                                 std::pair{"TelFax_Kunde", 7}, std::pair{"Email_Kunde", 3}}) {
            // The first hit counts: once the first list has given a contact, the second is not
            // searched. A list that is missing or closed is passed over.
            QString kontakt;
            for (const char* liste : {"ClientDataSet_TelFaxMo", "ClientDataSet_Internet"}) {
                Dataset* kontakte = m_data.card->KontaktListe(QLatin1String(liste));
                if (kontakt.isEmpty() && kontakte && kontakte->active())
                    kontakt =
                        kontakte->lookup(QStringLiteral("Kontaktart_ID"), {art}, QStringLiteral("Kontakt")).toString();
            }
            set(name, kontakt);
        }
    }
    set("AbgerechnetBis", m_data.abgerechnetBis.isValid() ? QVariant(m_data.abgerechnetBis) : QVariant());
    const int status = row.fieldByName(QStringLiteral("istFertig")).asInteger();
    QString statusText =
        VertragStatusText(status, row.fieldByName(QStringLiteral("GueltigAb")).asDate(), StatusTextStyle::Editor);
    // The suffix needs a running contract with a start and a renewal interval. In the same way, a
    // paused contract whose pause ends on 31.01.2025 gets " (bis 31.01.2025)".
    if (status == vsLaeuft && !statusText.isEmpty() && !row.fieldByName(QStringLiteral("GueltigAb")).isNull() &&
        !text(row, "Laufzeit_VI").isEmpty())
        statusText += QStringLiteral(" (mit Verlängerung)");
    if (status == vsPausiert && !row.fieldByName(QStringLiteral("Laufzeit_PE")).isNull())
        statusText += QStringLiteral(" (bis ") +
                      row.fieldByName(QStringLiteral("Laufzeit_PE")).asDate().toString(QStringLiteral("dd.MM.yyyy")) +
                      u')';
    set("Laufzeit_Text", statusText);
}

// The counterpart of showLookupDefaults: turns the pseudo entry back into no value, which is null
// where the column allows it and an empty text where it is required. Calculated and lookup fields
// are passed over because they are not stored.
void TFRAME_Vertrag_Default::clearAuswahl(Dataset& row)
{
    for (Field* field : row.fields()) {
        if (!field->isDataField() || field->dataType() != FieldType::String || field->asString() != kAuswahl)
            continue;
        field->required() ? field->setValue(QString()) : field->clear();
    }
}

bool TFRAME_Vertrag_Default::LoadVertrag(const QString& kundenId, const QString& standort, const QString& vertragId)
{
    m_data.kundenId = kundenId;
    m_data.standortId = standort.toInt();
    m_data.vertragId = vertragId;
    m_servicesPage->UpdateWochentage();
    // Read before the lists, because it decides whether the accounts and prices are loaded at all.
    m_data.geld = Session().may(Right::UseMoneyScreens);
    try {
        TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
        // These lists are shared through the lookup module, so they are loaded only if they are
        // not open yet. Without the module the answer is false and the loading of the contract
        // fails.
        auto globalList = [lookup](Dataset& (TDM_GlobalLookup::*list)(), bool (TDM_GlobalLookup::*load)()) {
            return lookup && ((lookup->*list)().active() || (lookup->*load)());
        };
        // The chain stops at the first list that does not open. loadPages has to run before
        // openVertrag because it determines abgerechnetBis, which calcVertrag and the Refresh of
        // the data page read.
        const bool loaded =
            m_data.openList(m_data.modelle, SqlVertragsmodelle()) &&
            m_data.openList(m_data.katalog, SqlVertragstypleistungen()) &&
            m_data.openList(m_data.anbieter, SqlVertragAnbieter()) &&
            m_data.openList(m_data.mitarbeiter, SqlVertragMitarbeiter()) &&
            globalList(&TDM_GlobalLookup::ADOQuery_Vertrag_KostenGruende, &TDM_GlobalLookup::LoadKostenGruende) &&
            globalList(&TDM_GlobalLookup::ClientDataSet_Vertrag_Zahlungsintervall,
                       &TDM_GlobalLookup::LoadZahlungsintervalle) &&
            globalList(&TDM_GlobalLookup::ClientDataSet_Vertrag_AbrechnenAm, &TDM_GlobalLookup::LoadAbrechnenAm) &&
            m_data.endetMitVo.active() && m_servicesPage->HasUnits() &&
            m_data.openList(m_data.verordnungen, SqlVertragVerordnungen(kundenId, m_data.standortId)) &&
            (!m_data.geld || m_data.openList(m_data.konten, SqlKundeBankverbindungen(kundenId, m_data.standortId))) &&
            loadPages();
        if (!loaded)
            return false;
        return openVertrag();
    } catch (const DataError& e) {
        ShowError(e.message());
        return false;
    }
}

void TFRAME_Vertrag_Default::BankverbindungenGeaendert()
{
    // "Konto:" offers the accounts the card shows; the contract's choice stays as it is.
    if (m_data.kundenId.isEmpty() || !m_data.konten.active())
        return;
    // Without the money right konten is never opened by LoadVertrag, so the guard above also keeps
    // it closed here.
    try {
        m_data.openList(m_data.konten, SqlKundeBankverbindungen(m_data.kundenId, m_data.standortId));
    } catch (const DataError& e) {
        ShowError(e.message());
    }
}

bool TFRAME_Vertrag_Default::openVertrag()
{
    {
        // Covers opening, aligning and loading the accounts, so that field changes during these
        // steps are not taken for the user's. The block ends it before the page is refreshed.
        const ScopedValue filling(m_data.filling, true);
        m_data.vertrag.close();
        m_data.vertrag.setConnection(&Session().connection());
        m_data.vertrag.setCommandText(SqlVertrag(m_data.kundenId, m_data.vertragId, m_data.standortId, m_data.geld));
        m_data.vertrag.open();
        // Exactly one row must come back; none or several count as a failed load.
        if (m_data.vertrag.recordCount() != 1)
            return false;
        alignLaufzeit();
        loadDienstleisterKonten();
    }
    showLookupDefaults();
    m_dataPage->Refresh();
    // Tested again because alignLaufzeit may have closed and reopened the row.
    return m_data.vertrag.active() && m_data.vertrag.recordCount() == 1;
}

void TFRAME_Vertrag_Default::alignLaufzeit()
{
    const Dataset& v = m_data.vertrag;
    // The run-time row is the one that counts: if start, end or status differ, the contract takes
    // over its values. An empty Laufzeit_ST reads as status 0.
    const bool abweichend =
        v.fieldByName(QStringLiteral("GueltigAb")).asDate() != v.fieldByName(QStringLiteral("Laufzeit_GA")).asDate() ||
        v.fieldByName(QStringLiteral("GueltigBis")).asDate() != v.fieldByName(QStringLiteral("Laufzeit_GB")).asDate() ||
        v.fieldByName(QStringLiteral("istFertig")).asInteger() !=
            v.fieldByName(QStringLiteral("Laufzeit_ST")).asString().toInt();
    if (!abweichend)
        return;
    {
        // While loading is set, writeVertragRow leaves out writeLaufzeitRow. Otherwise the values
        // copied here would count as a changed term and add another run-time row. It also keeps
        // markChanged silent when the edit starts.
        const ScopedValue loading(m_data.loading, true);
        m_data.vertrag.edit();
        auto copy = [this](const char* to, const char* from) {
            m_data.vertrag.fieldByName(QLatin1String(to))
                .setValue(m_data.vertrag.fieldByName(QLatin1String(from)).value());
        };
        copy("GueltigAb", "Laufzeit_GA");
        copy("GueltigBis", "Laufzeit_GB");
        const int status = m_data.vertrag.fieldByName(QStringLiteral("Laufzeit_ST")).asString().toInt();
        // The finishing date is taken over only if the status changes and the new one is
        // vsAbgelaufen.
        if (status != m_data.vertrag.fieldByName(QStringLiteral("istFertig")).asInteger()) {
            m_data.vertrag.fieldByName(QStringLiteral("istFertig")).setValue(status);
            if (status == vsAbgelaufen)
                copy("FertigDatum", "Laufzeit_ED");
        }
        m_data.vertrag.post();
        m_data.vertrag.applyUpdates();
        // Read again so that the row holds what is now stored, and later comparisons with oldValue
        // start from there.
        m_data.vertrag.close();
        m_data.vertrag.open();
    }
    ShowInfo(QStringLiteral("Die Laufzeitdaten wurden angepasst.\r\n"));
}

bool TFRAME_Vertrag_Default::writeVertragRow(Dataset& row)
{
    // Inside SaveVertrag this runs on the connection of the open transaction, so the run-time row
    // and the contract are stored together or not at all. While alignLaufzeit works, the run-time
    // row is already right and is left alone.
    if (!m_data.loading)
        writeLaufzeitRow(row);
    // The mandate a user without the money right was not shown stays as it is.
    const MoneyData* geld = FindMoneyData(kVertraege);
    QStringList fields;
    for (Field* field : row.fields()) {
        if (field->isDataField() && !kLaufzeitFelder.contains(field->fieldName()) &&
            (m_data.geld || !geld || !geld->columns.contains(field->fieldName(), Qt::CaseInsensitive)))
            fields << field->fieldName();
    }
    QString update = BuildUpdateSql(kVertraege, &row, fields);
    // The builder writes an empty text for NULL; a cleared pick (no provider, no prescription)
    // is stored as NULL unless the column requires a text.
    for (Field* field : row.fields()) {
        // Replaces the whole line the builder wrote, from line break to line break, so a field
        // whose name merely ends in another field's name is not hit. A null Verordnung_ID thus
        // becomes "Verordnung_ID =NULL". The pattern repeats the builder's spacing exactly; if
        // that changes, nothing matches and the empty text stays.
        if (field->isDataField() && field->dataType() == FieldType::String && field->isNull() && !field->required())
            update.replace(QStringLiteral("\r\n") + field->fieldName() + QStringLiteral(" =") +
                               sqlfValue(*field, QVariant()) + QStringLiteral(" \r\n"),
                           QStringLiteral("\r\n") + field->fieldName() + QStringLiteral(" =NULL \r\n"));
    }
    // With no columns to set there is no statement, and the key condition alone could not be
    // executed. The condition is what limits the UPDATE to this contract.
    if (!update.isEmpty())
        Session().connection().execute(update + BuildKeyWhere(kwStandortID | kwRezept_ID, &row));
    return true;
}

void TFRAME_Vertrag_Default::writeLaufzeitRow(Dataset& row)
{
    // One changed field from the list is enough. Saving other contract data, such as an account,
    // leaves the run-time rows alone.
    const bool geaendert = std::any_of(kLaufzeitAenderung.begin(), kLaufzeitAenderung.end(),
                                       [&row](const QString& name) { return !sameValue(row.fieldByName(name)); });
    if (!geaendert)
        return;
    const SessionContext session = Session();
    DbConnection& db = session.connection();
    const QDate heute = m_data.workstationToday();
    // Uses the old status and the old Laufzeit_ID, because the term dialog may have overwritten
    // both in the row. The pause that ends today belongs to the run-time row as it was before the
    // edit.
    if (row.fieldByName(QStringLiteral("istFertig")).oldValue().toInt() == vsPausiert)
        SetLaufzeitPauseEnde(db, m_data.vertragId, m_data.standortId,
                             row.fieldByName(QStringLiteral("Laufzeit_ID")).oldValue().toInt(), heute);
    LaufzeitStand zeile;
    zeile.vertragId = m_data.vertragId;
    zeile.standortId = m_data.standortId;
    zeile.laufzeitId = kLaufzeitNaechste;
    // Status, start and end come from the contract's own fields. Laufzeit_ST, Laufzeit_GA and
    // Laufzeit_GB keep their loaded values when the pickers or the term dialog change the term, so
    // they would give the old state.
    zeile.status = row.fieldByName(QStringLiteral("istFertig")).asInteger();
    zeile.gueltigAb = row.fieldByName(QStringLiteral("GueltigAb")).asDate();
    zeile.gueltigBis = row.fieldByName(QStringLiteral("GueltigBis")).asDate();
    zeile.kuendigungIntervall = text(row, "Laufzeit_KI");
    zeile.verlaengerungIntervall = text(row, "Laufzeit_VI");
    zeile.pauseBeginn = row.fieldByName(QStringLiteral("Laufzeit_PB")).asDate();
    zeile.pauseEnde = row.fieldByName(QStringLiteral("Laufzeit_PE")).asDate();
    zeile.pauseGrund = text(row, "Laufzeit_PG");
    zeile.pauseModus = text(row, "Laufzeit_PM");
    zeile.pauseKommentar = text(row, "Laufzeit_PK");
    InsertVertragLaufzeit(db, zeile, heute, session.benutzerId);
}

void TFRAME_Vertrag_Default::showLookupDefaults()
{
    // Only a row in edit mode is filled in, since setting a field changes the row and merely
    // viewing a contract must not.
    if (!m_data.vertrag.active() || m_data.vertrag.isEmpty() || !IsEditing(m_data.vertrag))
        return;
    // An unset provider, staff member or prescription shows the pseudo entry; it is never stored.
    for (const char* name : {"Dienstleister_ID", "Erfass_ID", "Verordnung_ID"}) {
        Field& field = m_data.vertrag.fieldByName(QLatin1String(name));
        if (field.isNull() || field.asString().trimmed().isEmpty()) {
            // Keeps the fieldChanged handlers from taking the pseudo entry for a choice; for
            // Dienstleister_ID they would load accounts for it.
            const ScopedValue filling(m_data.filling, true);
            field.setValue(kAuswahl);
        }
    }
}

void TFRAME_Vertrag_Default::loadDienstleisterKonten()
{
    if (!m_data.vertrag.active() || m_data.vertrag.isEmpty() || !m_data.geld)
        return;
    const QString dienstleister = text(m_data.vertrag, "Dienstleister_ID");
    // The list is kept as long as the provider stays the same, so repeated calls cost no query.
    // The provider is noted only after openList has returned; if opening throws, the list is
    // closed and the next call tries again.
    if (m_data.dlKonten.active() && dienstleister == m_dlKontenVon)
        return;
    m_data.openList(m_data.dlKonten, SqlDienstleisterBankverbindungen(dienstleister));
    m_dlKontenVon = dienstleister;
}

void TFRAME_Vertrag_Default::UpdateTabCaption()
{
    if (!m_data.card)
        return;
    QString caption;
    if (m_data.vertrag.active() && !m_data.vertrag.isEmpty()) {
        // A short model name "Basis" and a start of 01.02.2025 give "Basis vom 01.02.2025".
        // Without a start only the name is shown, and without a row the caption is empty.
        caption = text(m_data.vertrag, "Modellname_Kurz");
        const Field& ab = m_data.vertrag.fieldByName(QStringLiteral("GueltigAb"));
        if (!ab.isNull())
            caption += QStringLiteral(" vom ") + ab.asDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    m_data.card->SetVertragTabCaption(this, caption);
}

// ---------------------------------------------------------------- saving and discarding

bool TFRAME_Vertrag_Default::SaveVertrag()
{
    // Without an open contract there is nothing to save, which counts as success.
    if (!m_data.vertrag.active())
        return true;
    // The rights of whoever saves count, not those the editor was built under.
    if (m_data.geld && !Session().may(Right::UseMoneyScreens) && dropMoney())
        ShowHint(QStringLiteral("Die geänderten Preise wurden nicht gespeichert: Der angemeldete Benutzer darf "
                                "keine Preise ändern."));
    try {
        // A contract without services is only pointed out; the save goes on.
        if (m_data.leistungen.active() && m_data.leistungen.isEmpty())
            ShowInfo(QStringLiteral("Für den Vertrag  ") + text(m_data.vertrag, "Modellname_Anzeige") +
                     QStringLiteral("\" wurden noch keine Leistungen zugewiesen"));
        // Open edits in the datasets are finished before an id is reserved or the transaction
        // starts, so an entry that fails its check stops the save while nothing has been written.
        m_data.leistungen.checkBrowseMode();
        // A cost row failing its checks ends the save after its own message.
        m_data.kosten.checkBrowseMode();
        if (!m_visitsPage->Store())
            return false;
        if (IsEditing(m_data.vertrag)) {
            // An edit that changed nothing is cancelled instead of posted, so that it does not
            // become a cached update.
            m_data.vertrag.updateRecord();
            IsRecordModified(&m_data.vertrag) ? m_data.vertrag.post() : m_data.vertrag.cancel();
        }
    } catch (const AbortOperation&) {
        return false;
    }

    const SessionContext session = Session();
    // True for a changed visit as well as a new one; whether an id is needed is decided by the
    // test for Inserted below. The flag is taken before the updates are applied and later decides
    // whether the visits are read again.
    const bool neuerBesuch = m_data.besucheEdit.active() && m_data.besucheEdit.changeCount() > 0;
    // The id of a new visit is reserved before the transaction and given back after it.
    const ScopeGuard release([this, session] {
        // The guard holds its own copy of the session, so the id is given back through the session
        // that reserved it. It runs on every way out from here, also after an error, and does
        // nothing if no id was reserved.
        if (!m_reservedVisitId.isEmpty())
            session.unlockRecord(QStringLiteral("tab_besuchsverlauf"), m_reservedVisitId, m_data.standortId);
        m_reservedVisitId.clear();
    });
    if (m_data.besucheEdit.updateStatus() == UpdateStatus::Inserted && neuerBesuch) {
        m_reservedVisitId = session.nextRecordId(QStringLiteral("tab_besuchsverlauf"), QStringLiteral("BV"));
        if (m_reservedVisitId.isEmpty()) {
            ShowError(QStringLiteral("Es konnte keine neue Nummer für den Besuch vergeben werden."));
            return false;
        }
        // The id is entered by the editor itself, so it must not count as a change by the user.
        const ScopedValue filling(m_data.filling, true);
        m_data.besucheEdit.edit();
        m_data.besucheEdit.fieldByName(QStringLiteral("Verlauf_ID")).setValue(m_reservedVisitId);
        m_data.besucheEdit.post();
    }
    try {
        // Services, costs, visit and contract share this transaction. An exception from any of
        // them leaves the block before commit is reached, so no part is stored without the others.
        Transaction transaction(session.connection());
        m_data.leistungen.applyUpdates();
        m_costsPage->ApplyKosten();
        if (m_data.besucheEdit.active())
            m_data.besucheEdit.applyUpdates();
        m_data.vertrag.applyUpdates();
        transaction.commit();
    } catch (const DataError& e) {
        // Nothing was written: every change stays pending for another try.
        ShowError(e.message());
        return false;
    }
    // The data is committed by now, so a failure to read it again is shown but does not turn the
    // save into a failed one.
    try {
        if (neuerBesuch)
            (void)m_visitsPage->Load();
        // Read again: the new current run-time row, and what other desks saved meanwhile.
        (void)openVertrag();
        UpdateTabCaption();
    } catch (const DataError& e) {
        ShowError(e.message());
    }
    m_servicesPage->Refresh();
    m_dataPage->Refresh();
    return true;
}

void TFRAME_Vertrag_Default::ReloadVertrag()
{
    (void)reload();
}

bool TFRAME_Vertrag_Default::reload()
{
    // Without a card, or if the card reports no changes, there is nothing to discard, and this
    // counts as success.
    if (!m_data.card || !m_data.card->KundeDataChanged())
        return true;
    // Set for the whole method, so the fieldChanged handlers stay idle. That is why caption, pages
    // and boxes are brought up to date by explicit calls at the end.
    const ScopedValue filling(m_data.filling, true);
    // Open edits are cancelled before the rows are loaded again or their cached updates are
    // dropped.
    for (Dataset* dataset : {&m_data.vertrag, &m_data.leistungen, &m_data.kosten, &m_data.besucheEdit}) {
        if (dataset->active() && IsEditing(*dataset))
            dataset->cancel();
    }
    bool ok = false;
    try {
        // The pages load their rows again, while the contract row is not queried: cancelUpdates
        // takes it back to the state it was last read in. This also renews the last invoiced day
        // before Refresh uses it.
        ok = loadPages();
        if (m_data.vertrag.active()) {
            m_data.vertrag.cancelUpdates();
            m_data.vertrag.first();
        }
    } catch (const DataError& e) {
        ShowError(e.message());
        ok = false;
    }
    UpdateTabCaption();
    m_dataPage->Refresh();
    m_visitsPage->UpdateLeistungsBoxen();
    showLookupDefaults();
    return ok;
}

bool TFRAME_Vertrag_Default::loadPages()
{
    // Prices need the money right: without it "Kalkulation" is not offered, and only the last day
    // the invoices cover is read, for the rules of the other pages.
    QStringList captions = m_pageCaptions;
    // Takes off "Kalkulation", which setUpPages adds as the last caption.
    if (!m_data.geld)
        captions.removeLast();
    if (m_ui->TabSet_Vertrag_Default->TabItems() != captions)
        m_ui->TabSet_Vertrag_Default->SetTabItems(captions);
    if (!m_data.geld) {
        m_data.kosten.close();
        // An empty result turns into an invalid date, which the pages read as no day invoiced yet.
        m_data.abgerechnetBis =
            Session().connection().scalar(SqlAbgerechnetBis(m_data.vertragId, m_data.standortId)).toDate();
    }
    // The costs first: they read the last day the invoices cover.
    return (!m_data.geld || m_costsPage->Load()) && m_servicesPage->Load() && m_visitsPage->Load();
}

// Takes the money data out of an editor that was loaded with the right, when the user who saves
// does not have it. The result tells SaveVertrag whether changed prices were lost, so that it can
// say so.
bool TFRAME_Vertrag_Default::dropMoney()
{
    bool verworfen = false;
    if (m_data.kosten.active()) {
        // Asked before the cancelling below, which removes the traces. An open, modified edit
        // counts as well as changes already posted but not yet applied.
        verworfen = (IsEditing(m_data.kosten) && IsRecordModified(&m_data.kosten)) || m_data.kosten.changeCount() > 0;
        if (IsEditing(m_data.kosten))
            m_data.kosten.cancel();
        m_data.kosten.cancelUpdates();
    }
    // From here on writeVertragRow leaves out the money columns too, so a changed mandate is not
    // stored either. LoadVertrag asks for the right anew.
    m_data.geld = false;
    m_data.konten.close();
    m_data.dlKonten.close();
    m_dlKontenVon.clear();
    QStringList captions = m_pageCaptions;
    captions.removeLast();
    // If the costs page is showing, its index 3 is not below the three captions left, so the first
    // tab is chosen before the last one disappears.
    if (m_ui->PageControl_Vertrag->currentIndex() >= captions.size())
        m_ui->TabSet_Vertrag_Default->SetTabIndex(0);
    m_ui->TabSet_Vertrag_Default->SetTabItems(captions);
    m_data.kosten.close();
    m_dataPage->Refresh();
    return verworfen;
}

// ---------------------------------------------------------------- pages

void TFRAME_Vertrag_Default::setUpPages()
{
    m_ui->setupUi(this);
    TZorvDevTabsControl* tabs = m_ui->TabSet_Vertrag_Default;
    QStackedWidget* pages = m_ui->PageControl_Vertrag;

    m_servicesPage = new ContractServicesPage(m_data, pages);
    m_visitsPage = new ContractVisitsPage(m_data, pages);
    m_dataPage = new ContractDataPage(m_data, pages);
    m_costsPage = new ContractCostsPage(m_data, pages);
    connect(m_visitsPage, &ContractVisitsPage::showRequested, this,
            [this] { ShowPage(QStringLiteral("Besuchsverlauf")); });
    // This order gives the index that the stacked pages, the switch below and ShowPage rely on.
    // "Kalkulation" has to stay last, because loadPages and dropMoney withhold it by removing the
    // last caption.
    const std::pair<const char*, QWidget*> seiten[] = {{"Basisdaten", m_servicesPage},
                                                       {"Besuchsverlauf", m_visitsPage},
                                                       {"Verwaltung", m_dataPage},
                                                       {"Kalkulation", m_costsPage}};
    for (const auto& [caption, page] : seiten) {
        m_pageCaptions << QString::fromUtf8(caption);
        pages->addWidget(page);
        tabs->AddTab(QString::fromUtf8(caption), true);
    }
    // Choosing the tab whose page is already showing is refused, so its refresh does not run
    // again.
    tabs->OnBeforeChange = [pages](QObject*, int index, bool& allow) { allow = index != pages->currentIndex(); };
    tabs->OnChange = [this, pages](QObject*, int index) {
        // The page must be switched before it is refreshed: UpdateAktuelleForderungen of the data
        // page returns at once unless that page is the current one, and the charges would stay out
        // of date.
        pages->setCurrentIndex(index);
        switch (index) {
        case 0:
            m_servicesPage->Refresh();
            break;
        case 1:
            m_visitsPage->UpdateLeistungsBoxen();
            m_visitsPage->FocusBesuch();
            break;
        case 2:
            m_dataPage->Refresh();
            break;
        // Index 3, the costs page, which can be reached only while its tab is offered.
        default:
            m_costsPage->FocusKosten();
            break;
        }
    };
    tabs->SetTabIndex(0);
}

void TFRAME_Vertrag_Default::ShowPage(const QString& caption)
{
    // m_pageCaptions keeps all four captions even while "Kalkulation" is withheld. With three tabs
    // its index 3 fails the test against TabCount and the request is ignored; so is an unknown
    // caption, whose index is -1.
    const int index = static_cast<int>(m_pageCaptions.indexOf(caption));
    if (index >= 0 && index < m_ui->TabSet_Vertrag_Default->TabCount() &&
        index != m_ui->PageControl_Vertrag->currentIndex())
        m_ui->TabSet_Vertrag_Default->SetTabIndex(index);
}

TZorvDevTabsControl* TFRAME_Vertrag_Default::TabSet_Vertrag_Default() const
{
    return m_ui->TabSet_Vertrag_Default;
}

// The resources of a static library are registered by hand, outside any namespace.
static void InitContractEditorReports()
{
    Q_INIT_RESOURCE(contract_editor_reports);
}

std::vector<PrescriptionReportText> TFRAME_Vertrag_Default::BuiltInReports() const
{
    // Has to run before the path below is opened, since the file can be found only in registered
    // resources.
    InitContractEditorReports();
    QFile file(QStringLiteral(":/contracts/editor/vertragsblatt.xml"));
    // If the resource cannot be opened, the report is still listed, but with an empty definition.
    const QString definition = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    return {
        {QStringLiteral("Vertragsblatt"), QStringLiteral("Daten des Vertrags mit Leistungen und Kosten"), definition}};
}

// ---------------------------------------------------------------- factory

ContractFrame* VertragFrameFactory::CreateVertragFrame(QWidget* owner)
{
    // The owner has two parts: it is the parent widget and, through this cast, the card the editor
    // reports to. A null owner or a widget of another kind gives null here and ends with the
    // message and no frame.
    auto* card = dynamic_cast<ContractFrameOwner*>(owner);
    if (!card) {
        ShowError(QStringLiteral("Owner von TFRAME_Rezept muss TFRAME_Kundenstammdaten sein!"));
        return nullptr;
    }
    // The owner becomes the Qt parent and deletes the frame along with itself.
    return new TFRAME_Vertrag_Default(owner, card, 0);
}

// The single factory is created on the first call and lives until the program ends.
VertragFrameFactory& VertragFrameFactory::instance()
{
    static VertragFrameFactory factory;
    return factory;
}
