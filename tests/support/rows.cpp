/*
 * Builds test rows as ordered lists of columns and values, then writes each with a single INSERT
 * statement. A builder call picks the table and its location column, fills in the key columns and
 * returns a typed row, which the caller extends through chained setters and ends with insert().
 * Nothing reaches the database before that last call. Visit, signature, billing stage and
 * prescription rows then also refresh the summaries derived from them, reading the ids and
 * location back from their own values. Rows keep a pointer to the connection, which must outlive
 * them.
 */
#include "support/rows.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/domain/billing_state.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_summary.h"

namespace {
// Booleans as the TINYINT columns hold them; an invalid date is NULL, as the literal routines have it.
QVariant Bindable(const QVariant& value)
{
    // The variant's stored type decides, not its content: true becomes the integer 1, and a QDate
    // that is invalid becomes an invalid QVariant, bound as NULL. A date given as text falls to
    // the default branch and is bound as it stands.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return value.toDate().isValid() ? value : QVariant();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? value : QVariant();
    case QMetaType::QTime:
        return value.toTime().isValid() ? value : QVariant();
    default:
        return value;
    }
}
} // namespace

QString RecordId(const char* prefix, int number)
{
    // Pads to eight digits in base 10. The width is a minimum, so a nine-digit number gives a
    // longer id and is not cut.
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

TableRow::TableRow(DbConnection& db, const QString& table, const QString& locationColumn)
    : m_db(&db), m_table(table), m_locationColumn(locationColumn)
{
    // Being set first, the location leads the column list. It is an ordinary entry, so at() or a
    // later set() of the same column replaces the 1 in place.
    if (!locationColumn.isEmpty())
        set(locationColumn, 1);
}

TableRow& TableRow::set(const QString& column, const QVariant& value)
{
    // Names are compared without case because SQL column names ignore it, and naming a column
    // twice would make the INSERT fail. Underscores do count: StandortID and Standort_ID are two
    // different columns here, and each table has its own spelling.
    for (Value& v : m_values) {
        if (v.column.compare(column, Qt::CaseInsensitive) == 0) {
            // Replaces the whole entry, including the name's spelling and any expression, so a
            // plain value set after setExpression() wins. The column keeps its place in the list.
            v = Value{column, Bindable(value), {}};
            return *this;
        }
    }
    m_values.push_back(Value{column, Bindable(value), {}});
    return *this;
}

TableRow& TableRow::set(Columns values)
{
    // Applied in list order, so the last of two pairs for one column stands.
    for (const auto& [column, value] : values)
        set(column, value);
    return *this;
}

// Stores SQL text that insert() writes into the statement unquoted, in place of a bound value.
TableRow& TableRow::setExpression(const QString& column, const QString& sql)
{
    set(column, {});
    // The preceding set() guarantees an entry spelled exactly like `column`, which is why an exact
    // comparison is enough. It also cleared the value, so valueOf() answers invalid for such a
    // column. An empty `sql` leaves a bound NULL.
    for (Value& v : m_values) {
        if (v.column == column)
            v.expression = sql;
    }
    return *this;
}

TableRow& TableRow::at(int standort)
{
    // Tables without a location column throw here, before any SQL is built, with a message naming
    // the table.
    if (m_locationColumn.isEmpty())
        throw DataError(m_table + QStringLiteral(" hat keinen Standort"));
    return set(m_locationColumn, standort);
}

void TableRow::insert()
{
    // Three lists grow in step: each column gets one term, but just the placeholders get a bind.
    // With Name_1 = "Anna" and Datum as the expression NOW(), the terms are "?, NOW()" and there
    // is one bind; a bind added for the expression would break the match between placeholders and
    // values.
    QStringList columns;
    QStringList terms;
    QVariantList binds;
    for (const Value& v : m_values) {
        columns << v.column;
        if (v.expression.isEmpty()) {
            terms << QStringLiteral("?");
            binds << v.value;
        } else {
            terms << v.expression;
        }
    }
    // Table name, column names and expressions become part of the SQL text; values travel
    // separately as binds.
    m_db->execute(QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + terms.join(QStringLiteral(", ")) + u')',
                  binds);
}

// Answers the value as it will be bound, after the conversion of booleans and invalid dates. The
// insert() methods of the derived rows use it to learn the ids and location they were given.
QVariant TableRow::valueOf(const QString& column) const
{
    for (const Value& v : m_values) {
        if (v.column.compare(column, Qt::CaseInsensitive) == 0)
            return v.value;
    }
    return {};
}

// insert() is not virtual, so the refresh runs just when the call is made on a VisitRow. The
// setters of RowOf return the derived type for this reason; through a TableRow reference the row
// would be written without its counts.
void VisitRow::insert()
{
    // The row has to be stored first, as the calls below work on what the database holds. The
    // qualified name reaches the base version instead of calling this method again.
    TableRow::insert();
    // Taken from the row's own values, so the location chosen with at() is the one refreshed. A
    // location set by expression would read as 0 here.
    const int standort = valueOf(QStringLiteral("StandortID")).toInt();
    (void)CountVisitsWhere(db(),
                           QStringLiteral("Verlauf_ID=") +
                               sqlfString(valueOf(QStringLiteral("Verlauf_ID")).toString()) +
                               QStringLiteral(" AND StandortID=") + sqlfInteger(standort),
                           1);
    // RKV_ID names the prescription whose summary covers this visit.
    RefreshVisitSummaries(db(), standort, {valueOf(QStringLiteral("RKV_ID")).toString()});
}

void VisitSignatureRow::insert()
{
    // The row knows its visit but not the prescription, so the refresh goes by visit id. This
    // table spells its location column Standort_ID, unlike the visits table.
    TableRow::insert();
    const int standort = valueOf(QStringLiteral("Standort_ID")).toInt();
    RefreshVisitSummariesOfVisits(db(), standort, {valueOf(QStringLiteral("Verlauf_ID")).toString()});
}

void BillingStageRow::insert()
{
    // The billing state is derived from the stored stages, so the new stage must be in the table
    // before the refresh.
    TableRow::insert();
    RefreshBillingState(db(), valueOf(QStringLiteral("Standort_ID")).toInt(),
                        valueOf(QStringLiteral("Rezept_ID")).toString());
}

void PrescriptionRow::insert()
{
    // Visits may be written before their prescription. Refreshing here as well as in
    // VisitRow::insert() lets a test insert the two in either order.
    TableRow::insert();
    const int standort = valueOf(QStringLiteral("StandortID")).toInt();
    RefreshVisitSummaries(db(), standort, {valueOf(QStringLiteral("Rezept_ID")).toString()});
}

namespace {
// The table and kind of a prescription id, as prescriptions/record/ numbers them.
struct PrescriptionKind {
    // Leading letters of the id, compared with case.
    const char* prefix;
    const char* table;
    // Value for the RezeptArtID column.
    int kind;
};
// Two prefixes share each table and differ in kind: "PR00000007" goes to tab_rezepte_pt with kind
// 3, "ER00000007" to the same table with kind 5. A new prefix needs a line here, or its rows take
// the fallback of the PrescriptionRow constructor.
constexpr PrescriptionKind kPrescriptionKinds[] = {
    {"RR", "tab_rezepte", 1},
    {"FR", "tab_rezepte", 2},
    {"PR", "tab_rezepte_pt", 3},
    {"ER", "tab_rezepte_pt", 5},
};

// The pointer refers to the constant array above, so it stays valid and must not be deleted.
const PrescriptionKind* KindOf(const QString& rezeptId)
{
    for (const PrescriptionKind& k : kPrescriptionKinds) {
        if (rezeptId.startsWith(QLatin1String(k.prefix)))
            return &k;
    }
    // Callers have to handle null, which stands for an unknown prefix.
    return nullptr;
}
} // namespace

// The base class needs the table before the body runs, hence the lookup inside the initializer. An
// id with an unknown prefix falls back to tab_rezepte.
PrescriptionRow::PrescriptionRow(DbConnection& db, const QString& rezeptId, const QString& kundenId)
    : RowOf(db, QLatin1String(KindOf(rezeptId) ? KindOf(rezeptId)->table : "tab_rezepte"), "StandortID")
{
    set({{"Rezept_ID", rezeptId}, {"Kunden_ID", kundenId}});
    // Without a known prefix RezeptArtID is not set and keeps the schema's default. A later kind()
    // call overrides the value chosen here.
    if (const PrescriptionKind* k = KindOf(rezeptId))
        kind(k->kind);
}

PrescriptionRow& PrescriptionRow::created(const QVariant& moment)
{
    // The two prescription tables differ by one letter, the "s" in the middle; the wrong spelling
    // would name a column the table lacks.
    return set(table() == QLatin1String("tab_rezepte") ? QStringLiteral("Erfassungdatum")
                                                       : QStringLiteral("Erfassungsdatum"),
               moment);
}

PrescriptionRow& PrescriptionRow::doctor(const QVariant& arztId, const QVariant& bsnr)
{
    set("Arzt_ID", arztId);
    // An omitted `bsnr` leaves the column out of the INSERT, so its default applies, whereas an
    // invalid `arztId` above is stored as NULL.
    return bsnr.isValid() ? set("BSNR", bsnr) : *this;
}

PrescriptionRow& PrescriptionRow::finished(int istFertig, const QVariant& on)
{
    set("istFertig", istFertig);
    // The test is on the variant, not the date in it: finished(1) leaves FertigDatum out, while
    // finished(1, QDate()) passes a valid variant holding an invalid date and stores NULL.
    return on.isValid() ? set("FertigDatum", on) : *this;
}

namespace {
// An optional text left out keeps the column's default.
QVariant Given(const QString& text)
{
    // Null and empty differ: QString() is left out by make(), but QString("") is kept and stored
    // as empty text. Wrapping is needed because a QVariant made from a null QString still counts
    // as valid.
    return text.isNull() ? QVariant() : QVariant(text);
}

QVariant GivenId(int id)
{
    // Treats 0 as "not given", so a real id of 0 cannot be passed through this helper.
    return id != 0 ? QVariant(id) : QVariant();
}
} // namespace

// Common path of nearly all builders. R is the row type returned, so that its own setters and its
// own insert() are available in the chain.
template <class R> R Rows::make(const char* table, const char* location, Columns values) const
{
    // A null `location` becomes an empty name: no location is set, and at() on the row throws.
    R r(*m_db, QLatin1String(table), location ? QString(QLatin1String(location)) : QString());
    for (const auto& [column, value] : values) {
        // Invalid values are dropped here, unlike in TableRow::set(), which stores them as NULL.
        // To write NULL over a column's default, call set() on the finished row.
        if (value.isValid())
            r.set(column, value);
    }
    return r;
}

PlainRow Rows::row(const QString& table, const QString& locationColumn) const
{
    // Skips make(), so no column but the location is filled in; the caller must supply the rest.
    return PlainRow(*m_db, table, locationColumn);
}

PlainRow Rows::location(int standortId, const QString& shortName, const QString& name) const
{
    // Standort_ID is the key of this table and not a reference to a location, so no location
    // column is named and at() throws.
    return make("tab_standorte", nullptr,
                {{"Standort_ID", standortId}, {"BezeichnungKurz", shortName}, {"Bezeichnung", Given(name)}});
}

PlainRow Rows::place(int ortId, const QString& plz, const QString& ort) const
{
    return make("tab_orte", nullptr, {{"Ort_ID", ortId}, {"PLZ", plz}, {"Ort", ort}});
}

PlainRow Rows::room(int kursortId, const QString& name) const
{
    return make("tab_kursorte", "Standort_ID", {{"Kursort_ID", kursortId}, {"Bezeichnung", name}});
}

PlainRow Rows::address(const QString& adressId, const QString& strasse, int ortId) const
{
    return make("tab_adressen", "StandortID",
                {{"Adress_ID", adressId}, {"Strasse", Given(strasse)}, {"Ort_ID", GivenId(ortId)}});
}

PlainRow Rows::user(int benutzerId, const QString& login, const QString& vorname, const QString& nachname,
                    int group) const
{
    // With id 0 the key column is missing from the INSERT and the database assigns it.
    return make("systab_benutzer", nullptr,
                {{"Benutzer_ID", GivenId(benutzerId)},
                 {"Benutzername", login},
                 {"Vorname", Given(vorname)},
                 {"Nachname", Given(nachname)},
                 {"Benutzergruppen_ID", GivenId(group)}});
}

PlainRow Rows::userGroup(int groupId, const QString& name) const
{
    return make("systab_benutzergruppen", "Standort_ID", {{"Benutzergruppe_ID", groupId}, {"Bezeichnung", name}});
}

PlainRow Rows::userLocation(int benutzerId, int standort) const
{
    // Standort_ID first gets the usual 1 and is then replaced by `standort`, which leaves a single
    // column in the statement.
    return make("systab_benutzer_standorte", "Standort_ID", {{"Benutzer_ID", benutzerId}, {"Standort_ID", standort}});
}

PlainRow Rows::lock(const QString& table, const QString& id, int benutzerId) const
{
    return make("systab_sperrtabelle", "StandortID",
                {{"Benutzer_ID", benutzerId}, {"Tabellennamen", table}, {"ID_in_Tabellen", id}});
}

PlainRow Rows::globalValue(const QString& name, const QString& value) const
{
    return make("systab_global_values", "Standort_ID", {{"name", name}, {"value", value}});
}

PlainRow Rows::report(const QString& reportId, const QString& name, const QString& frameClassname) const
{
    // The 0 replaces the 1 set by the constructor. A later at() replaces it again, and has to be
    // repeated on the reportData() row if both are to share a location.
    return make(
        "systab_reports", "Standort_ID",
        {{"Standort_ID", 0}, {"Report_ID", reportId}, {"Reportname", name}, {"FrameClassname", frameClassname}});
}

PlainRow Rows::reportData(const QString& reportId, const QString& definition) const
{
    return make("systab_reports_data", "Standort_ID",
                {{"Standort_ID", 0}, {"Report_ID", reportId}, {"Report_Data", definition}});
}

PlainRow Rows::staff(const QString& mitarbeiterId, const QString& name1, const QString& name2) const
{
    // These names are not wrapped in Given(), so a null text is stored as NULL, while in doctor()
    // it keeps the column's default.
    return make("tab_mitarbeiter", nullptr, {{"Mitarbeiter_ID", mitarbeiterId}, {"Name_1", name1}, {"Name_2", name2}});
}

PlainRow Rows::doctor(const QString& arztId, const QString& name1, const QString& name2) const
{
    return make("tab_aerzte", nullptr, {{"Arzt_ID", arztId}, {"Name_1", Given(name1)}, {"Name_2", Given(name2)}});
}

PlainRow Rows::doctorSite(const QString& betriebsstaetteId, const QString& arztId, const QString& bsnr) const
{
    return make("tab_aerzte_bts", nullptr,
                {{"Betriebsstaette_ID", betriebsstaetteId}, {"Arzt_ID", arztId}, {"BSNR", bsnr}});
}

PlainRow Rows::insurer(const QString& kassenNr, const QString& name) const
{
    return make("tab_krankenkassen_daten", nullptr, {{"KassenNr", kassenNr}, {"KK_Name", name}});
}

PlainRow Rows::ik(int ikLfd, int rezeptArtId, const QString& ikNummer, const QString& beschreibung) const
{
    return make("tab_iknummern", "Standort_ID",
                {{"IK_lfd", ikLfd},
                 {"RezeptArtID", rezeptArtId},
                 {"IK_Nummer", ikNummer},
                 {"Beschreibung", Given(beschreibung)}});
}

PlainRow Rows::remedyTemplate(const QString& hmlId, const QString& positionsnummer, const QString& bezeichnung,
                              int leistungserbringer) const
{
    return make("tab_hmk_vorlage", nullptr,
                {{"HML_ID", hmlId},
                 {"Positionsnummer", positionsnummer},
                 {"Leistungsbezeichnung", bezeichnung},
                 {"Leistungserbringer", leistungserbringer}});
}

PlainRow Rows::billingCategory(const QString& akId, const QString& bezeichnung, const QVariant& gueltigAb) const
{
    // An invalid QVariant for `gueltigAb` is dropped by make() and does not become NULL.
    return make("tab_hmk_abrechnungskategorie", nullptr,
                {{"AK_ID", akId}, {"Bezeichnung", bezeichnung}, {"GueltigAb", gueltigAb}});
}

PlainRow Rows::insurerCategory(const QString& kassenNr, const QString& akId) const
{
    return make("tab_hmk_krankenkasse_kategorie", nullptr, {{"KassenNr", kassenNr}, {"AK_ID", akId}});
}

PlainRow Rows::categoryPrice(const QString& akId, int positionsnummer, const QString& bezeichnung,
                             const QString& einzelpreis, const QString& einzelzuzahlung, int mav) const
{
    // Both prices are bound as text, so "25.36" reaches the server without passing through a
    // floating-point number.
    return make("tab_hmk_abrechnungskatalog", nullptr,
                {{"Abrechnungskategorie_ID", akId},
                 {"Positionsnummer", positionsnummer},
                 {"Bezeichnung_bei_KK", Given(bezeichnung)},
                 {"Einzelpreis", einzelpreis},
                 {"Einzelzuzahlung", einzelzuzahlung},
                 {"MAV", mav}});
}

RehaFeeRow Rows::rehaFee(int rehaKatNr, int rehaPosNr, const QVariant& gueltigAb, const QString& bezeichnung) const
{
    return make<RehaFeeRow>("tab_hmk_rehakatalog", nullptr,
                            {{"RehaKatNr", rehaKatNr},
                             {"RehaPosNr", rehaPosNr},
                             {"GueltigAb", gueltigAb},
                             {"Bezeichnung", Given(bezeichnung)}});
}

CustomerRow Rows::customer(const QString& kundenId, const QString& name1, const QString& name2) const
{
    return make<CustomerRow>("tab_kunden", "StandortID",
                             {{"Kunden_ID", kundenId}, {"Name_1", Given(name1)}, {"Name_2", Given(name2)}});
}

PlainRow Rows::customerDetails(const QString& kundenId) const
{
    return make("tab_kunden_details", "StandortID", {{"Kunden_ID", kundenId}});
}

InsuranceCardRow Rows::insuranceCard(const QString& kvkId, const QString& kundenId) const
{
    // The customer's id goes into PatientenNr in this table, not Kunden_ID.
    return make<InsuranceCardRow>("tab_kundendaten_kvk", "StandortID", {{"KVK_ID", kvkId}, {"PatientenNr", kundenId}});
}

PlainRow Rows::contact(const QString& kontaktId, const QString& ownerId, int kind, const QString& text) const
{
    return make("tab_kontakte", "StandortID",
                {{"Kontakt_ID", kontaktId}, {"KAM_ID", ownerId}, {"Kontaktart_ID", kind}, {"Kontakt", text}});
}

RemarkRow Rows::remark(const QString& kundenId, int erfasserId, const QVariant& erfassDatum) const
{
    return make<RemarkRow>("tab_kunden_bemerkungen", "Standort_ID",
                           {{"Kunden_ID", kundenId}, {"Erfasser_ID", erfasserId}, {"Erfass_Datum", erfassDatum}});
}

PlainRow Rows::bankAccount(const QString& bkId, const QString& ownerId) const
{
    return make("tab_bankverbindungen", "Standort_ID", {{"BK_ID", bkId}, {"KLM_ID", ownerId}});
}

PlainRow Rows::label(const QString& etkId, int bereich, const QString& bezeichnung) const
{
    return make("tab_etk", nullptr, {{"Etk_ID", etkId}, {"Bereich_ID", bereich}, {"Bezeichnung", bezeichnung}});
}

PlainRow Rows::labelCategory(const QString& katId, int bereich, const QString& kategorie) const
{
    return make("tab_etk_kategorien", nullptr, {{"Kat_ID", katId}, {"Bereich_ID", bereich}, {"Kategorie", kategorie}});
}

PlainRow Rows::labelInCategory(const QString& etkId, const QString& katId) const
{
    return make("tab_etk_zu_kat", nullptr, {{"Etk_ID", etkId}, {"Kat_ID", katId}});
}

PlainRow Rows::labelOf(const QString& recordId, const QString& etkId) const
{
    return make("tab_etk_zuordnungen", "Standort_ID", {{"FK_ID", recordId}, {"Etk_ID", etkId}});
}

PrescriptionRow Rows::prescription(const QString& rezeptId, const QString& kundenId) const
{
    // PrescriptionRow derives table and kind from the id and has no constructor taking a table
    // name, so make() cannot build it.
    return PrescriptionRow(*m_db, rezeptId, kundenId);
}

BillingStageRow Rows::billingStage(const QString& rezeptId, const QString& stufe, const QVariant& arBis) const
{
    // Rezept_ID is read back by BillingStageRow::insert() to find the prescription to refresh.
    return make<BillingStageRow>("tab_rezepte_ar", "Standort_ID",
                                 {{"Rezept_ID", rezeptId}, {"Stufe", stufe}, {"AR_Bis", arBis}});
}

PlainRow Rows::contractModel(const QString& vmId, const QString& modellname) const
{
    return make("tab_vertragsmodelle", nullptr, {{"VM_ID", vmId}, {"Modellname", modellname}});
}

PlainRow Rows::modelCost(const QString& vmId, int kostenLfn, const QString& betrag, int intervall) const
{
    return make(
        "tab_vertragsmodelle_kosten", nullptr,
        {{"VM_ID", vmId}, {"Kosten_LFN", kostenLfn}, {"Kosten_Betrag", betrag}, {"Kosten_Intervall", intervall}});
}

PlainRow Rows::modelService(const QString& vmId, int dienstleistungId) const
{
    return make("tab_vm_dienstleistungen", nullptr, {{"VM_ID", vmId}, {"Dienstleistung_ID", dienstleistungId}});
}

PlainRow Rows::provider(const QString& dienstleisterId, const QString& name1, const QString& name2) const
{
    return make("tab_vertrag_dienstleister", nullptr,
                {{"Dienstleister_ID", dienstleisterId}, {"Name_1", name1}, {"Name_2", name2}});
}

ContractRow Rows::contract(const QString& vertragId, const QString& kundenId) const
{
    // The contract's id is stored under Rezept_ID here and in contractService(), but under
    // Vertrag_ID in the tables for terms, costs and invoices.
    return make<ContractRow>("tab_vertraege", "StandortID", {{"Rezept_ID", vertragId}, {"Kunden_ID", kundenId}});
}

ContractServiceRow Rows::contractService(const QString& vertragId, int leistungId) const
{
    return make<ContractServiceRow>("tab_vertrag_leistungen", "Standort_ID",
                                    {{"Rezept_ID", vertragId}, {"Leistung_ID", leistungId}});
}

PlainRow Rows::contractTerm(const QString& vertragId, int laufzeitId) const
{
    return make("tab_vertraege_laufzeit", "Standort_ID", {{"Vertrag_ID", vertragId}, {"Laufzeit_ID", laufzeitId}});
}

PlainRow Rows::contractCost(const QString& vertragId, int kostenLfn) const
{
    return make("tab_vertraege_kosten", "Standort_ID", {{"Vertrag_ID", vertragId}, {"Kosten_LFN", kostenLfn}});
}

PlainRow Rows::invoice(const QString& vertragId, const QVariant& intervallEnde) const
{
    return make("tab_vertraege_rechnungen", "Standort_ID",
                {{"Vertrag_ID", vertragId}, {"IntervallEnde", intervallEnde}});
}

VisitRow Rows::visit(const QString& verlaufId, const QString& rkvId, const QVariant& datum) const
{
    // Verlauf_ID and RKV_ID are both needed by VisitRow::insert(): the first for the count, the
    // second for the summary.
    return make<VisitRow>("tab_besuchsverlauf", "StandortID",
                          {{"Verlauf_ID", verlaufId}, {"RKV_ID", rkvId}, {"Datum", datum}});
}

void Rows::visits(std::initializer_list<VisitLine> lines) const
{
    // Each line runs the full VisitRow::insert(), refresh included, so summaries are current after
    // every visit; an exception stops the remaining lines. A null `bemerkung` goes straight to
    // set() and is stored as NULL, not left to the default.
    for (const VisitLine& v : lines)
        visit(v.verlaufId, v.rkvId, v.datum).at(v.standort).leistung(v.leistung).remark(v.bemerkung).insert();
}

PlainRow Rows::visitSeries(const QString& verlaufId, const QString& serienId) const
{
    return make("tab_besuchsverlauf_details", "Standort_ID", {{"Verlauf_ID", verlaufId}, {"Serien_ID", serienId}});
}

VisitSignatureRow Rows::visitSignature(const QString& verlaufId, const QString& ds) const
{
    // A null `ds` leaves the DS column to its default; an empty text is stored as such.
    return make<VisitSignatureRow>("tab_besuchsverlauf_dsig", "Standort_ID",
                                   {{"Verlauf_ID", verlaufId}, {"DS", Given(ds)}});
}

DayListRow Rows::dayList(const QString& verlaufId) const
{
    return make<DayListRow>("tab_tagesliste", "Standort_ID", {{"Verlauf_ID", verlaufId}});
}

PlainRow Rows::changingRoom(const QString& umkleideId, const QString& bezeichnung, int geschlecht) const
{
    return make("tab_umkleiden", "Standort_ID",
                {{"Umkleide_ID", umkleideId}, {"Bezeichnung", bezeichnung}, {"Geschlecht", geschlecht}});
}

PlainRow Rows::locker(const QString& schrankId, const QString& umkleideId) const
{
    return make("tab_schraenke", "Standort_ID", {{"Schrank_ID", schrankId}, {"Umkleide_ID", umkleideId}});
}

CourseRow Rows::course(const QString& kursId, const QString& bezeichnung, const QVariant& gueltigAb) const
{
    return make<CourseRow>("tab_kurse", "Standort_ID",
                           {{"Kurs_ID", kursId}, {"Bezeichnung", bezeichnung}, {"GueltigAb", gueltigAb}});
}

SeriesRow Rows::series(const QString& serienId, const QString& kursId, const QVariant& gueltigAb) const
{
    return make<SeriesRow>("tab_kurs_serien", "Standort_ID",
                           {{"Serien_ID", serienId}, {"Kurs_ID", kursId}, {"GueltigAb", gueltigAb}});
}

PlainRow Rows::assignment(const QString& rkvId, const QString& serienId, const QVariant& gueltigAb,
                          const QVariant& gueltigBis) const
{
    // RKV_ID takes a prescription's or a contract's id. Without `gueltigBis` the column is left
    // out and the schema's default decides the end.
    return make("tab_kurse_zuordnungen", "Standort_ID",
                {{"RKV_ID", rkvId}, {"Serien_ID", serienId}, {"GueltigAb", gueltigAb}, {"GueltigBis", gueltigBis}});
}

PlainRow Rows::courseDate(const QString& terminId, const QString& kursId, const QVariant& datum, int startMinute,
                          int endMinute) const
{
    // The times are plain integers: a date from 9:00 to 10:30 is 540 and 630.
    return make("tab_kurse_termine", "Standort_ID",
                {{"Termin_ID", terminId},
                 {"Kurs_ID", kursId},
                 {"Datum", datum},
                 {"Zeit_Start", startMinute},
                 {"Zeit_Ende", endMinute}});
}

PlainRow Rows::cancelledDate(const QString& serienId, int seriePos) const
{
    // The series id goes into QuellTermin_ID, and `seriePos` picks the date within that series.
    return make("tab_kurse_serienex", "Standort_ID", {{"QuellTermin_ID", serienId}, {"SeriePos", seriePos}});
}
