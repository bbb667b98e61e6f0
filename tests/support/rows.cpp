#include "support/rows.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"

namespace {
const QString kStandortID = QStringLiteral("StandortID");
const QString kStandort_ID = QStringLiteral("Standort_ID");

// Booleans as the TINYINT columns hold them; an invalid date is NULL, as the literal routines have it.
QVariant Bindable(const QVariant& value)
{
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
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

TableRow::TableRow(DbConnection& db, const QString& table, const QString& locationColumn)
    : m_db(&db), m_table(table), m_locationColumn(locationColumn)
{
    if (!locationColumn.isEmpty())
        set(locationColumn, 1);
}

TableRow& TableRow::set(const QString& column, const QVariant& value)
{
    for (Value& v : m_values) {
        if (v.column.compare(column, Qt::CaseInsensitive) == 0) {
            v = Value{column, Bindable(value), {}};
            return *this;
        }
    }
    m_values.push_back(Value{column, Bindable(value), {}});
    return *this;
}

TableRow& TableRow::setExpression(const QString& column, const QString& sql)
{
    set(column, {});
    for (Value& v : m_values) {
        if (v.column == column)
            v.expression = sql;
    }
    return *this;
}

TableRow& TableRow::at(int standort)
{
    if (m_locationColumn.isEmpty())
        throw DataError(m_table + QStringLiteral(" hat keinen Standort"));
    return set(m_locationColumn, standort);
}

void TableRow::insert()
{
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
    m_db->execute(QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + terms.join(QStringLiteral(", ")) + u')',
                  binds);
}

RehaFeeRow& RehaFeeRow::worth(const QString& wert, int wertInCent)
{
    set(QStringLiteral("Wert"), wert);
    return set(QStringLiteral("WertInCent"), wertInCent);
}

CustomerRow& CustomerRow::address(const QString& strasse, const QVariant& ortId)
{
    set(QStringLiteral("Strasse"), strasse);
    return set(QStringLiteral("Ort_ID"), ortId);
}

InsuranceCardRow& InsuranceCardRow::insured(const QString& kkNummer, const QString& versichertenNr)
{
    set(QStringLiteral("KK_Nummer"), kkNummer);
    return set(QStringLiteral("VersichertenNr"), versichertenNr);
}

InsuranceCardRow& InsuranceCardRow::name(const QString& vorname, const QString& familienname)
{
    set(QStringLiteral("Vorname"), vorname);
    return set(QStringLiteral("Familienname"), familienname);
}

RemarkRow& RemarkRow::assignedTo(int id, bool group)
{
    set(QStringLiteral("Zustaendig_istGruppe"), group);
    return set(QStringLiteral("Zustaendig_ID"), id);
}

namespace {
// The table and kind of a prescription id, as prescriptions/record/ numbers them.
struct PrescriptionKind {
    const char* prefix;
    const char* table;
    int kind;
};
constexpr PrescriptionKind kPrescriptionKinds[] = {
    {"RR", "tab_rezepte", 1},
    {"FR", "tab_rezepte", 2},
    {"PR", "tab_rezepte_pt", 3},
    {"ER", "tab_rezepte_pt", 5},
};

const PrescriptionKind* KindOf(const QString& rezeptId)
{
    for (const PrescriptionKind& k : kPrescriptionKinds) {
        if (rezeptId.startsWith(QLatin1String(k.prefix)))
            return &k;
    }
    return nullptr;
}
} // namespace

PrescriptionRow::PrescriptionRow(DbConnection& db, const QString& rezeptId, const QString& kundenId)
    : RowOf(db, QLatin1String(KindOf(rezeptId) ? KindOf(rezeptId)->table : "tab_rezepte"), kStandortID)
{
    set(QStringLiteral("Rezept_ID"), rezeptId);
    set(QStringLiteral("Kunden_ID"), kundenId);
    if (const PrescriptionKind* k = KindOf(rezeptId))
        kind(k->kind);
}

PrescriptionRow& PrescriptionRow::created(const QVariant& moment)
{
    return set(table() == QLatin1String("tab_rezepte") ? QStringLiteral("Erfassungdatum")
                                                       : QStringLiteral("Erfassungsdatum"),
               moment);
}

PrescriptionRow& PrescriptionRow::valid(const QVariant& from, const QVariant& to)
{
    set(QStringLiteral("GueltigAb"), from);
    return set(QStringLiteral("GueltigBis"), to);
}

PrescriptionRow& PrescriptionRow::perWeek(int recommended, int approved)
{
    set(QStringLiteral("EmpfAnzProWoche"), recommended);
    return set(QStringLiteral("DurchfuehrungProWoche"), approved);
}

PrescriptionRow& PrescriptionRow::doctor(const QVariant& arztId, const QVariant& bsnr)
{
    set(QStringLiteral("Arzt_ID"), arztId);
    return bsnr.isValid() ? set(QStringLiteral("BSNR"), bsnr) : *this;
}

PrescriptionRow& PrescriptionRow::finished(int istFertig, const QVariant& on)
{
    set(QStringLiteral("istFertig"), istFertig);
    return on.isValid() ? set(QStringLiteral("FertigDatum"), on) : *this;
}

PrescriptionRow& PrescriptionRow::fee(const QVariant& rehaKatNr, const QVariant& rehaPosNr)
{
    set(QStringLiteral("RehaKatNr"), rehaKatNr);
    return set(QStringLiteral("RehaPosNr"), rehaPosNr);
}

DayListRow& DayListRow::locker(const QString& umkleide, const QString& schrank)
{
    set(QStringLiteral("Umkleide_ID"), umkleide);
    return set(QStringLiteral("Schrank_ID"), schrank);
}

ContractRow& ContractRow::valid(const QVariant& from, const QVariant& to)
{
    set(QStringLiteral("GueltigAb"), from);
    return set(QStringLiteral("GueltigBis"), to);
}

ContractRow& ContractRow::boundTo(const QVariant& verordnungId, bool endsWithIt)
{
    set(QStringLiteral("Verordnung_ID"), verordnungId);
    return set(QStringLiteral("EndetMitVO"), endsWithIt);
}

ContractServiceRow& ContractServiceRow::quota(int dpz, const QString& art)
{
    set(QStringLiteral("DPZ"), dpz);
    return set(QStringLiteral("DPZ_Art"), art);
}

SeriesRow& SeriesRow::times(int startMinute, int endMinute)
{
    set(QStringLiteral("Zeit_Start"), startMinute);
    return set(QStringLiteral("Zeit_Ende"), endMinute);
}

PlainRow Rows::row(const QString& table, const QString& locationColumn) const
{
    return PlainRow(*m_db, table, locationColumn);
}

PlainRow Rows::location(int standortId, const QString& shortName, const QString& name) const
{
    PlainRow r(*m_db, QStringLiteral("tab_standorte"));
    r.set(kStandort_ID, standortId).set(QStringLiteral("BezeichnungKurz"), shortName);
    if (!name.isNull())
        r.set(QStringLiteral("Bezeichnung"), name);
    return r;
}

PlainRow Rows::place(int ortId, const QString& plz, const QString& ort) const
{
    PlainRow r(*m_db, QStringLiteral("tab_orte"));
    r.set(QStringLiteral("Ort_ID"), ortId).set(QStringLiteral("PLZ"), plz).set(QStringLiteral("Ort"), ort);
    return r;
}

PlainRow Rows::room(int kursortId, const QString& name) const
{
    PlainRow r(*m_db, QStringLiteral("tab_kursorte"), kStandort_ID);
    r.set(QStringLiteral("Kursort_ID"), kursortId).set(QStringLiteral("Bezeichnung"), name);
    return r;
}

PlainRow Rows::address(const QString& adressId, const QString& strasse, int ortId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_adressen"), kStandortID);
    r.set(QStringLiteral("Adress_ID"), adressId);
    if (!strasse.isNull())
        r.set(QStringLiteral("Strasse"), strasse);
    if (ortId != 0)
        r.set(QStringLiteral("Ort_ID"), ortId);
    return r;
}

PlainRow Rows::user(int benutzerId, const QString& login, const QString& vorname, const QString& nachname,
                    int group) const
{
    PlainRow r(*m_db, QStringLiteral("systab_benutzer"));
    if (benutzerId != 0)
        r.set(QStringLiteral("Benutzer_ID"), benutzerId);
    r.set(QStringLiteral("Benutzername"), login);
    if (!vorname.isNull())
        r.set(QStringLiteral("Vorname"), vorname);
    if (!nachname.isNull())
        r.set(QStringLiteral("Nachname"), nachname);
    if (group != 0)
        r.set(QStringLiteral("Benutzergruppen_ID"), group);
    return r;
}

PlainRow Rows::userGroup(int groupId, const QString& name) const
{
    PlainRow r(*m_db, QStringLiteral("systab_benutzergruppen"), kStandort_ID);
    r.set(QStringLiteral("Benutzergruppe_ID"), groupId).set(QStringLiteral("Bezeichnung"), name);
    return r;
}

PlainRow Rows::userLocation(int benutzerId, int standort) const
{
    PlainRow r(*m_db, QStringLiteral("systab_benutzer_standorte"), kStandort_ID);
    r.set(QStringLiteral("Benutzer_ID"), benutzerId).at(standort);
    return r;
}

PlainRow Rows::lock(const QString& table, const QString& id, int benutzerId) const
{
    PlainRow r(*m_db, QStringLiteral("systab_sperrtabelle"), kStandortID);
    r.set(QStringLiteral("Benutzer_ID"), benutzerId)
        .set(QStringLiteral("Tabellennamen"), table)
        .set(QStringLiteral("ID_in_Tabellen"), id);
    return r;
}

PlainRow Rows::globalValue(const QString& name, const QString& value) const
{
    PlainRow r(*m_db, QStringLiteral("systab_global_values"), kStandort_ID);
    r.set(QStringLiteral("name"), name).set(QStringLiteral("value"), value);
    return r;
}

PlainRow Rows::report(const QString& reportId, const QString& name, const QString& frameClassname) const
{
    PlainRow r(*m_db, QStringLiteral("systab_reports"), kStandort_ID);
    r.at(0)
        .set(QStringLiteral("Report_ID"), reportId)
        .set(QStringLiteral("Reportname"), name)
        .set(QStringLiteral("FrameClassname"), frameClassname);
    return r;
}

PlainRow Rows::reportData(const QString& reportId, const QString& definition) const
{
    PlainRow r(*m_db, QStringLiteral("systab_reports_data"), kStandort_ID);
    r.at(0).set(QStringLiteral("Report_ID"), reportId).set(QStringLiteral("Report_Data"), definition);
    return r;
}

PlainRow Rows::staff(const QString& mitarbeiterId, const QString& name1, const QString& name2) const
{
    PlainRow r(*m_db, QStringLiteral("tab_mitarbeiter"));
    r.set(QStringLiteral("Mitarbeiter_ID"), mitarbeiterId)
        .set(QStringLiteral("Name_1"), name1)
        .set(QStringLiteral("Name_2"), name2);
    return r;
}

PlainRow Rows::doctor(const QString& arztId, const QString& name1, const QString& name2) const
{
    PlainRow r(*m_db, QStringLiteral("tab_aerzte"));
    r.set(QStringLiteral("Arzt_ID"), arztId);
    if (!name1.isNull())
        r.set(QStringLiteral("Name_1"), name1);
    if (!name2.isNull())
        r.set(QStringLiteral("Name_2"), name2);
    return r;
}

PlainRow Rows::doctorSite(const QString& betriebsstaetteId, const QString& arztId, const QString& bsnr) const
{
    PlainRow r(*m_db, QStringLiteral("tab_aerzte_bts"));
    r.set(QStringLiteral("Betriebsstaette_ID"), betriebsstaetteId)
        .set(QStringLiteral("Arzt_ID"), arztId)
        .set(QStringLiteral("BSNR"), bsnr);
    return r;
}

PlainRow Rows::insurer(const QString& kassenNr, const QString& name) const
{
    PlainRow r(*m_db, QStringLiteral("tab_krankenkassen_daten"));
    r.set(QStringLiteral("KassenNr"), kassenNr).set(QStringLiteral("KK_Name"), name);
    return r;
}

PlainRow Rows::ik(int ikLfd, int rezeptArtId, const QString& ikNummer, const QString& beschreibung) const
{
    PlainRow r(*m_db, QStringLiteral("tab_iknummern"), kStandort_ID);
    r.set(QStringLiteral("IK_lfd"), ikLfd)
        .set(QStringLiteral("RezeptArtID"), rezeptArtId)
        .set(QStringLiteral("IK_Nummer"), ikNummer);
    if (!beschreibung.isNull())
        r.set(QStringLiteral("Beschreibung"), beschreibung);
    return r;
}

PlainRow Rows::remedyTemplate(const QString& hmlId, const QString& positionsnummer, const QString& bezeichnung,
                              int leistungserbringer) const
{
    PlainRow r(*m_db, QStringLiteral("tab_hmk_vorlage"));
    r.set(QStringLiteral("HML_ID"), hmlId)
        .set(QStringLiteral("Positionsnummer"), positionsnummer)
        .set(QStringLiteral("Leistungsbezeichnung"), bezeichnung)
        .set(QStringLiteral("Leistungserbringer"), leistungserbringer);
    return r;
}

PlainRow Rows::billingCategory(const QString& akId, const QString& bezeichnung, const QVariant& gueltigAb) const
{
    PlainRow r(*m_db, QStringLiteral("tab_hmk_abrechnungskategorie"));
    r.set(QStringLiteral("AK_ID"), akId)
        .set(QStringLiteral("Bezeichnung"), bezeichnung)
        .set(QStringLiteral("GueltigAb"), gueltigAb);
    return r;
}

PlainRow Rows::insurerCategory(const QString& kassenNr, const QString& akId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_hmk_krankenkasse_kategorie"));
    r.set(QStringLiteral("KassenNr"), kassenNr).set(QStringLiteral("AK_ID"), akId);
    return r;
}

PlainRow Rows::categoryPrice(const QString& akId, int positionsnummer, const QString& bezeichnung,
                             const QString& einzelpreis, const QString& einzelzuzahlung, int mav) const
{
    PlainRow r(*m_db, QStringLiteral("tab_hmk_abrechnungskatalog"));
    r.set(QStringLiteral("Abrechnungskategorie_ID"), akId)
        .set(QStringLiteral("Positionsnummer"), positionsnummer)
        .set(QStringLiteral("Bezeichnung_bei_KK"), bezeichnung)
        .set(QStringLiteral("Einzelpreis"), einzelpreis)
        .set(QStringLiteral("Einzelzuzahlung"), einzelzuzahlung)
        .set(QStringLiteral("MAV"), mav);
    return r;
}

RehaFeeRow Rows::rehaFee(int rehaKatNr, int rehaPosNr, const QVariant& gueltigAb, const QString& bezeichnung) const
{
    RehaFeeRow r(*m_db, QStringLiteral("tab_hmk_rehakatalog"));
    r.set(QStringLiteral("RehaKatNr"), rehaKatNr)
        .set(QStringLiteral("RehaPosNr"), rehaPosNr)
        .set(QStringLiteral("GueltigAb"), gueltigAb);
    if (!bezeichnung.isNull())
        r.set(QStringLiteral("Bezeichnung"), bezeichnung);
    return r;
}

CustomerRow Rows::customer(const QString& kundenId, const QString& name1, const QString& name2) const
{
    CustomerRow r(*m_db, QStringLiteral("tab_kunden"), kStandortID);
    r.set(QStringLiteral("Kunden_ID"), kundenId);
    if (!name1.isNull())
        r.set(QStringLiteral("Name_1"), name1);
    if (!name2.isNull())
        r.set(QStringLiteral("Name_2"), name2);
    return r;
}

PlainRow Rows::customerDetails(const QString& kundenId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_kunden_details"), kStandortID);
    r.set(QStringLiteral("Kunden_ID"), kundenId);
    return r;
}

InsuranceCardRow Rows::insuranceCard(const QString& kvkId, const QString& kundenId) const
{
    InsuranceCardRow r(*m_db, QStringLiteral("tab_kundendaten_kvk"), kStandortID);
    r.set(QStringLiteral("KVK_ID"), kvkId).set(QStringLiteral("PatientenNr"), kundenId);
    return r;
}

PlainRow Rows::contact(const QString& kontaktId, const QString& ownerId, int kind, const QString& text) const
{
    PlainRow r(*m_db, QStringLiteral("tab_kontakte"), kStandortID);
    r.set(QStringLiteral("Kontakt_ID"), kontaktId)
        .set(QStringLiteral("KAM_ID"), ownerId)
        .set(QStringLiteral("Kontaktart_ID"), kind)
        .set(QStringLiteral("Kontakt"), text);
    return r;
}

RemarkRow Rows::remark(const QString& kundenId, int erfasserId, const QVariant& erfassDatum) const
{
    RemarkRow r(*m_db, QStringLiteral("tab_kunden_bemerkungen"), kStandort_ID);
    r.set(QStringLiteral("Kunden_ID"), kundenId)
        .set(QStringLiteral("Erfasser_ID"), erfasserId)
        .set(QStringLiteral("Erfass_Datum"), erfassDatum);
    return r;
}

PlainRow Rows::bankAccount(const QString& bkId, const QString& ownerId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_bankverbindungen"), kStandort_ID);
    r.set(QStringLiteral("BK_ID"), bkId).set(QStringLiteral("KLM_ID"), ownerId);
    return r;
}

PlainRow Rows::label(const QString& etkId, int bereich, const QString& bezeichnung) const
{
    PlainRow r(*m_db, QStringLiteral("tab_etk"));
    r.set(QStringLiteral("Etk_ID"), etkId)
        .set(QStringLiteral("Bereich_ID"), bereich)
        .set(QStringLiteral("Bezeichnung"), bezeichnung);
    return r;
}

PlainRow Rows::labelCategory(const QString& katId, int bereich, const QString& kategorie) const
{
    PlainRow r(*m_db, QStringLiteral("tab_etk_kategorien"));
    r.set(QStringLiteral("Kat_ID"), katId)
        .set(QStringLiteral("Bereich_ID"), bereich)
        .set(QStringLiteral("Kategorie"), kategorie);
    return r;
}

PlainRow Rows::labelInCategory(const QString& etkId, const QString& katId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_etk_zu_kat"));
    r.set(QStringLiteral("Etk_ID"), etkId).set(QStringLiteral("Kat_ID"), katId);
    return r;
}

PlainRow Rows::labelOf(const QString& recordId, const QString& etkId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_etk_zuordnungen"), kStandort_ID);
    r.set(QStringLiteral("FK_ID"), recordId).set(QStringLiteral("Etk_ID"), etkId);
    return r;
}

PrescriptionRow Rows::prescription(const QString& rezeptId, const QString& kundenId) const
{
    return PrescriptionRow(*m_db, rezeptId, kundenId);
}

BillingStageRow Rows::billingStage(const QString& rezeptId, const QString& stufe, const QVariant& arBis) const
{
    BillingStageRow r(*m_db, QStringLiteral("tab_rezepte_ar"), kStandort_ID);
    r.set(QStringLiteral("Rezept_ID"), rezeptId)
        .set(QStringLiteral("Stufe"), stufe)
        .set(QStringLiteral("AR_Bis"), arBis);
    return r;
}

PlainRow Rows::contractModel(const QString& vmId, const QString& modellname) const
{
    PlainRow r(*m_db, QStringLiteral("tab_vertragsmodelle"));
    r.set(QStringLiteral("VM_ID"), vmId).set(QStringLiteral("Modellname"), modellname);
    return r;
}

PlainRow Rows::provider(const QString& dienstleisterId, const QString& name1, const QString& name2) const
{
    PlainRow r(*m_db, QStringLiteral("tab_vertrag_dienstleister"));
    r.set(QStringLiteral("Dienstleister_ID"), dienstleisterId)
        .set(QStringLiteral("Name_1"), name1)
        .set(QStringLiteral("Name_2"), name2);
    return r;
}

ContractRow Rows::contract(const QString& vertragId, const QString& kundenId) const
{
    ContractRow r(*m_db, QStringLiteral("tab_vertraege"), kStandortID);
    r.set(QStringLiteral("Rezept_ID"), vertragId).set(QStringLiteral("Kunden_ID"), kundenId);
    return r;
}

ContractServiceRow Rows::contractService(const QString& vertragId, int leistungId) const
{
    ContractServiceRow r(*m_db, QStringLiteral("tab_vertrag_leistungen"), kStandort_ID);
    r.set(QStringLiteral("Rezept_ID"), vertragId).set(QStringLiteral("Leistung_ID"), leistungId);
    return r;
}

PlainRow Rows::contractTerm(const QString& vertragId, int laufzeitId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_vertraege_laufzeit"), kStandort_ID);
    r.set(QStringLiteral("Vertrag_ID"), vertragId).set(QStringLiteral("Laufzeit_ID"), laufzeitId);
    return r;
}

PlainRow Rows::contractCost(const QString& vertragId, int kostenLfn) const
{
    PlainRow r(*m_db, QStringLiteral("tab_vertraege_kosten"), kStandort_ID);
    r.set(QStringLiteral("Vertrag_ID"), vertragId).set(QStringLiteral("Kosten_LFN"), kostenLfn);
    return r;
}

PlainRow Rows::invoice(const QString& vertragId, const QVariant& intervallEnde) const
{
    PlainRow r(*m_db, QStringLiteral("tab_vertraege_rechnungen"), kStandort_ID);
    r.set(QStringLiteral("Vertrag_ID"), vertragId).set(QStringLiteral("IntervallEnde"), intervallEnde);
    return r;
}

VisitRow Rows::visit(const QString& verlaufId, const QString& rkvId, const QVariant& datum) const
{
    VisitRow r(*m_db, QStringLiteral("tab_besuchsverlauf"), kStandortID);
    r.set(QStringLiteral("Verlauf_ID"), verlaufId)
        .set(QStringLiteral("RKV_ID"), rkvId)
        .set(QStringLiteral("Datum"), datum);
    return r;
}

PlainRow Rows::visitSeries(const QString& verlaufId, const QString& serienId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_besuchsverlauf_details"), kStandort_ID);
    r.set(QStringLiteral("Verlauf_ID"), verlaufId).set(QStringLiteral("Serien_ID"), serienId);
    return r;
}

PlainRow Rows::visitSignature(const QString& verlaufId, const QString& ds) const
{
    PlainRow r(*m_db, QStringLiteral("tab_besuchsverlauf_dsig"), kStandort_ID);
    r.set(QStringLiteral("Verlauf_ID"), verlaufId).set(QStringLiteral("DS"), ds);
    return r;
}

DayListRow Rows::dayList(const QString& verlaufId) const
{
    DayListRow r(*m_db, QStringLiteral("tab_tagesliste"), kStandort_ID);
    r.set(QStringLiteral("Verlauf_ID"), verlaufId);
    return r;
}

PlainRow Rows::changingRoom(const QString& umkleideId, const QString& bezeichnung, int geschlecht) const
{
    PlainRow r(*m_db, QStringLiteral("tab_umkleiden"), kStandort_ID);
    r.set(QStringLiteral("Umkleide_ID"), umkleideId)
        .set(QStringLiteral("Bezeichnung"), bezeichnung)
        .set(QStringLiteral("Geschlecht"), geschlecht);
    return r;
}

PlainRow Rows::locker(const QString& schrankId, const QString& umkleideId) const
{
    PlainRow r(*m_db, QStringLiteral("tab_schraenke"), kStandort_ID);
    r.set(QStringLiteral("Schrank_ID"), schrankId).set(QStringLiteral("Umkleide_ID"), umkleideId);
    return r;
}

CourseRow Rows::course(const QString& kursId, const QString& bezeichnung, const QVariant& gueltigAb) const
{
    CourseRow r(*m_db, QStringLiteral("tab_kurse"), kStandort_ID);
    r.set(QStringLiteral("Kurs_ID"), kursId)
        .set(QStringLiteral("Bezeichnung"), bezeichnung)
        .set(QStringLiteral("GueltigAb"), gueltigAb);
    return r;
}

SeriesRow Rows::series(const QString& serienId, const QString& kursId, const QVariant& gueltigAb) const
{
    SeriesRow r(*m_db, QStringLiteral("tab_kurs_serien"), kStandort_ID);
    r.set(QStringLiteral("Serien_ID"), serienId)
        .set(QStringLiteral("Kurs_ID"), kursId)
        .set(QStringLiteral("GueltigAb"), gueltigAb);
    return r;
}

PlainRow Rows::assignment(const QString& rkvId, const QString& serienId, const QVariant& gueltigAb,
                          const QVariant& gueltigBis) const
{
    PlainRow r(*m_db, QStringLiteral("tab_kurse_zuordnungen"), kStandort_ID);
    r.set(QStringLiteral("RKV_ID"), rkvId)
        .set(QStringLiteral("Serien_ID"), serienId)
        .set(QStringLiteral("GueltigAb"), gueltigAb)
        .set(QStringLiteral("GueltigBis"), gueltigBis);
    return r;
}

PlainRow Rows::courseDate(const QString& terminId, const QString& kursId, const QVariant& datum, int startMinute,
                          int endMinute) const
{
    PlainRow r(*m_db, QStringLiteral("tab_kurse_termine"), kStandort_ID);
    r.set(QStringLiteral("Termin_ID"), terminId)
        .set(QStringLiteral("Kurs_ID"), kursId)
        .set(QStringLiteral("Datum"), datum)
        .set(QStringLiteral("Zeit_Start"), startMinute)
        .set(QStringLiteral("Zeit_Ende"), endMinute);
    return r;
}

PlainRow Rows::cancelledDate(const QString& serienId, int seriePos) const
{
    PlainRow r(*m_db, QStringLiteral("tab_kurse_serienex"), kStandort_ID);
    r.set(QStringLiteral("QuellTermin_ID"), serienId).set(QStringLiteral("SeriePos"), seriePos);
    return r;
}
