#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class DbConnection;

// Rows of the schema's tables for tests, one call per row:
//     Rows rows(db());
//     rows.customer("KN00000001", "Anna", "Müller").at(2).born("1958-03-07").insert();
// Each builder sets the columns its table requires (the location is 1 unless at() says
// otherwise) and leaves every other column to the schema's default; set() reaches any column.
// Values are bound, never pasted: dates may be QDate/QDateTime or ISO text; an invalid QVariant,
// an invalid date and a null text (QString(), a const char* nullptr) store NULL.

// A record id of the numbered tables: RecordId("BV", 7) is "BV00000007".
QString RecordId(const char* prefix, int number);

// One row of any table.
class TableRow {
public:
    // locationColumn: the table's location column, set to 1 (empty for global tables).
    TableRow(DbConnection& db, const QString& table, const QString& locationColumn = {});

    // The column's value; a later call replaces it.
    TableRow& set(const QString& column, const QVariant& value);
    // A server expression (NOW(), CURDATE() - INTERVAL 1 DAY) in place of a value.
    TableRow& setExpression(const QString& column, const QString& sql);
    // The location of a table that has one.
    TableRow& at(int standort);
    // Writes the row (DbError as the statement raises it).
    void insert();

protected:
    const QString& table() const { return m_table; }

private:
    struct Value {
        QString column;
        QVariant value;
        QString expression;
    };
    DbConnection* m_db;
    QString m_table;
    QString m_locationColumn;
    std::vector<Value> m_values;
};

// A builder of a table: the common setters answer the builder itself, so that its own setters
// follow in the same chain.
template <class Self> class RowOf : public TableRow {
public:
    using TableRow::TableRow;
    Self& set(const QString& column, const QVariant& value) { return self(TableRow::set(column, value)); }
    Self& setExpression(const QString& column, const QString& sql)
    {
        return self(TableRow::setExpression(column, sql));
    }
    Self& at(int standort) { return self(TableRow::at(standort)); }

protected:
    Self& self(TableRow&) { return static_cast<Self&>(*this); }
};

// A row without setters of its own.
class PlainRow : public RowOf<PlainRow> {
public:
    using RowOf::RowOf;
};

// tab_hmk_rehakatalog
class RehaFeeRow : public RowOf<RehaFeeRow> {
public:
    using RowOf::RowOf;
    RehaFeeRow& category(const QString& kategorie) { return set(QStringLiteral("Kategorie"), kategorie); }
    // Wert as exact text ("12.125") and the billed WertInCent.
    RehaFeeRow& worth(const QString& wert, int wertInCent);
};

// tab_kunden
class CustomerRow : public RowOf<CustomerRow> {
public:
    using RowOf::RowOf;
    CustomerRow& suffix(const QString& namenszusatz) { return set(QStringLiteral("Namenszusatz"), namenszusatz); }
    // Strasse and Ort_ID (an invalid QVariant: NULL).
    CustomerRow& address(const QString& strasse, const QVariant& ortId = {});
    CustomerRow& salutation(const QVariant& anredeId) { return set(QStringLiteral("Anrede_ID"), anredeId); }
    CustomerRow& born(const QVariant& date) { return set(QStringLiteral("Geburtsdatum"), date); }
    CustomerRow& active(bool on) { return set(QStringLiteral("IstAktiv"), on); }
    CustomerRow& archived() { return set(QStringLiteral("IstArchiv"), 1); }
};

// tab_kundendaten_kvk: an insurance card read for a customer (PatientenNr).
class InsuranceCardRow : public RowOf<InsuranceCardRow> {
public:
    using RowOf::RowOf;
    // KK_Nummer and VersichertenNr.
    InsuranceCardRow& insured(const QString& kkNummer, const QString& versichertenNr);
    // Vorname and Familienname.
    InsuranceCardRow& name(const QString& vorname, const QString& familienname);
    // Gueltigkeit as the card holds it: "MMYY".
    InsuranceCardRow& validUntil(const QString& mmyy) { return set(QStringLiteral("Gueltigkeit"), mmyy); }
    InsuranceCardRow& archived(bool on = true) { return set(QStringLiteral("istArchiv"), on); }
};

// tab_kunden_bemerkungen
class RemarkRow : public RowOf<RemarkRow> {
public:
    using RowOf::RowOf;
    RemarkRow& text(const QString& bemerkung) { return set(QStringLiteral("Bemerkung"), bemerkung); }
    RemarkRow& due(const QVariant& date) { return set(QStringLiteral("Faellig"), date); }
    // Erledigt: 1 done, 2 internal.
    RemarkRow& done(int erledigt = 1) { return set(QStringLiteral("Erledigt"), erledigt); }
    // Zustaendig_ID, a group when `group`.
    RemarkRow& assignedTo(int id, bool group = false);
};

// tab_rezepte (RR, FR) or tab_rezepte_pt (PR, ER), chosen by the id's prefix, with the kind
// (RezeptArtID) the prefix names.
class PrescriptionRow : public RowOf<PrescriptionRow> {
public:
    PrescriptionRow(DbConnection& db, const QString& rezeptId, const QString& kundenId);
    PrescriptionRow& kind(int rezeptArtId) { return set(QStringLiteral("RezeptArtID"), rezeptArtId); }
    PrescriptionRow& formVersion(int version) { return set(QStringLiteral("FormVersion"), version); }
    // Erfassungdatum / Erfassungsdatum, as the table spells it.
    PrescriptionRow& created(const QVariant& moment);
    PrescriptionRow& issued(const QVariant& date) { return set(QStringLiteral("Ausstellungsdatum"), date); }
    // GueltigAb and GueltigBis.
    PrescriptionRow& valid(const QVariant& from, const QVariant& to = {});
    // Anzahl: the approved units.
    PrescriptionRow& units(int anzahl) { return set(QStringLiteral("Anzahl"), anzahl); }
    // EmpfAnzProWoche (recommended) and DurchfuehrungProWoche (approved).
    PrescriptionRow& perWeek(int recommended, int approved = 0);
    PrescriptionRow& card(const QString& kvkId) { return set(QStringLiteral("KVK_ID"), kvkId); }
    PrescriptionRow& ik(int ikLfd) { return set(QStringLiteral("IK_lfd"), ikLfd); }
    // Arzt_ID and, when given, BSNR.
    PrescriptionRow& doctor(const QVariant& arztId, const QVariant& bsnr = {});
    PrescriptionRow& diagnosis(const QVariant& diagnose1) { return set(QStringLiteral("Diagnose1"), diagnose1); }
    // istFertig (2: the customer was deleted) and FertigDatum.
    PrescriptionRow& finished(int istFertig = 1, const QVariant& on = {});
    PrescriptionRow& corrected() { return set(QStringLiteral("korrigiert"), 1); }
    PrescriptionRow& cancelled(const QVariant& date) { return set(QStringLiteral("AbgebrochenAm"), date); }
    // RehaKatNr and RehaPosNr.
    PrescriptionRow& fee(const QVariant& rehaKatNr, const QVariant& rehaPosNr);
};

// tab_rezepte_ar: a billing stage (Stufe "TA", "EA", "bereitTA", "storno" ...) up to AR_Bis.
class BillingStageRow : public RowOf<BillingStageRow> {
public:
    using RowOf::RowOf;
    BillingStageRow& on(const QVariant& arDatum) { return set(QStringLiteral("AR_Datum"), arDatum); }
    BillingStageRow& invoice(const QVariant& rn) { return set(QStringLiteral("RN"), rn); }
};

// tab_besuchsverlauf
class VisitRow : public RowOf<VisitRow> {
public:
    using RowOf::RowOf;
    // Leistung: 2 a used unit, 1 and 128 excused absences, 129 an unexcused one.
    VisitRow& leistung(int bits) { return set(QStringLiteral("Leistung"), bits); }
    VisitRow& remark(const QVariant& bemerkung) { return set(QStringLiteral("Bemerkung"), bemerkung); }
};

// tab_tagesliste: a visit on the day list.
class DayListRow : public RowOf<DayListRow> {
public:
    using RowOf::RowOf;
    // Umkleide_ID and Schrank_ID.
    DayListRow& locker(const QString& umkleide, const QString& schrank);
    DayListRow& end(const QVariant& time) { return set(QStringLiteral("Ende"), time); }
};

// tab_vertraege (kind 6)
class ContractRow : public RowOf<ContractRow> {
public:
    using RowOf::RowOf;
    ContractRow& model(const QString& vmId) { return set(QStringLiteral("VM_ID"), vmId); }
    ContractRow& provider(const QString& dienstleisterId)
    {
        return set(QStringLiteral("Dienstleister_ID"), dienstleisterId);
    }
    ContractRow& signedOn(const QVariant& date) { return set(QStringLiteral("Vertragsabschluss"), date); }
    // GueltigAb and GueltigBis.
    ContractRow& valid(const QVariant& from, const QVariant& to = {});
    // Verordnung_ID, and EndetMitVO when the contract ends with the prescription.
    ContractRow& boundTo(const QVariant& verordnungId, bool endsWithIt = false);
    ContractRow& finished(int istFertig = 1) { return set(QStringLiteral("istFertig"), istFertig); }
};

// tab_vertrag_leistungen: a service of a contract (Typ 2).
class ContractServiceRow : public RowOf<ContractServiceRow> {
public:
    using RowOf::RowOf;
    // DPZ units per DPZ_Art ("Einheiten", "Tag", "Woche", "Monat", "Flatrate").
    ContractServiceRow& quota(int dpz, const QString& art);
    ContractServiceRow& service(int dienstleistungId)
    {
        return set(QStringLiteral("Dienstleistung_ID"), dienstleistungId);
    }
};

// tab_kurse
class CourseRow : public RowOf<CourseRow> {
public:
    using RowOf::RowOf;
    CourseRow& until(const QVariant& gueltigBis) { return set(QStringLiteral("GueltigBis"), gueltigBis); }
    CourseRow& places(int maxTeilnehmer) { return set(QStringLiteral("MaxTeilnehmer"), maxTeilnehmer); }
    CourseRow& active(bool on) { return set(QStringLiteral("istAktiv"), on); }
};

// tab_kurs_serien: weekly unless interval() says otherwise.
class SeriesRow : public RowOf<SeriesRow> {
public:
    using RowOf::RowOf;
    SeriesRow& until(const QVariant& gueltigBis) { return set(QStringLiteral("GueltigBis"), gueltigBis); }
    // Zeit_Start and Zeit_Ende in minutes after midnight.
    SeriesRow& times(int startMinute, int endMinute);
    // SerieIntervall: 1 daily, 2 weekly, 3 every two weeks, 4 every four weeks.
    SeriesRow& interval(int serieIntervall) { return set(QStringLiteral("SerieIntervall"), serieIntervall); }
    SeriesRow& room(const QVariant& kursortId) { return set(QStringLiteral("Kursort_ID"), kursortId); }
    SeriesRow& leader(const QVariant& mitarbeiterId) { return set(QStringLiteral("Kursleiter_ID"), mitarbeiterId); }
};

// Every table the tests fill, one builder each; the key and the columns without default are
// arguments.
class Rows {
public:
    explicit Rows(DbConnection& db) : m_db(&db) {}

    // Any table; `locationColumn` makes at() work.
    PlainRow row(const QString& table, const QString& locationColumn = {}) const;

    // ---- locations, places, users
    PlainRow location(int standortId, const QString& shortName, const QString& name = {}) const; // tab_standorte
    PlainRow place(int ortId, const QString& plz, const QString& ort) const;                     // tab_orte
    PlainRow room(int kursortId, const QString& name) const;                                     // tab_kursorte
    PlainRow address(const QString& adressId, const QString& strasse = {}, int ortId = 0) const; // tab_adressen
    // systab_benutzer with the names (Vorname, Nachname) and the group; id 0 takes the next one.
    PlainRow user(int benutzerId, const QString& login, const QString& vorname = {}, const QString& nachname = {},
                  int group = 0) const;
    PlainRow userGroup(int groupId, const QString& name) const;                   // systab_benutzergruppen
    PlainRow userLocation(int benutzerId, int standort) const;                    // systab_benutzer_standorte
    PlainRow lock(const QString& table, const QString& id, int benutzerId) const; // systab_sperrtabelle
    PlainRow globalValue(const QString& name, const QString& value) const;        // systab_global_values
    // systab_reports and its definition (systab_reports_data), for every location (0) unless at().
    PlainRow report(const QString& reportId, const QString& name, const QString& frameClassname) const;
    PlainRow reportData(const QString& reportId, const QString& definition) const;

    // ---- master data
    PlainRow staff(const QString& mitarbeiterId, const QString& name1, const QString& name2) const; // tab_mitarbeiter
    PlainRow doctor(const QString& arztId, const QString& name1 = {}, const QString& name2 = {}) const; // tab_aerzte
    PlainRow doctorSite(const QString& betriebsstaetteId, const QString& arztId, const QString& bsnr) const;
    PlainRow insurer(const QString& kassenNr, const QString& name) const; // tab_krankenkassen_daten
    // tab_iknummern: the provider's IK for a kind of prescription.
    PlainRow ik(int ikLfd, int rezeptArtId, const QString& ikNummer, const QString& beschreibung = {}) const;
    // The remedies catalogue: a template (tab_hmk_vorlage), a billing category from a day on
    // (tab_hmk_abrechnungskategorie), an insurer using it (tab_hmk_krankenkasse_kategorie) and the
    // price of a position in it (tab_hmk_abrechnungskatalog; money as exact text, "25.36").
    PlainRow remedyTemplate(const QString& hmlId, const QString& positionsnummer, const QString& bezeichnung,
                            int leistungserbringer) const;
    PlainRow billingCategory(const QString& akId, const QString& bezeichnung, const QVariant& gueltigAb) const;
    PlainRow insurerCategory(const QString& kassenNr, const QString& akId) const;
    PlainRow categoryPrice(const QString& akId, int positionsnummer, const QString& bezeichnung,
                           const QString& einzelpreis, const QString& einzelzuzahlung, int mav) const;
    // tab_hmk_rehakatalog: a fee of a position from a day on.
    RehaFeeRow rehaFee(int rehaKatNr, int rehaPosNr, const QVariant& gueltigAb, const QString& bezeichnung = {}) const;

    // ---- customers
    CustomerRow customer(const QString& kundenId, const QString& name1 = {}, const QString& name2 = {}) const;
    PlainRow customerDetails(const QString& kundenId) const; // tab_kunden_details
    InsuranceCardRow insuranceCard(const QString& kvkId, const QString& kundenId) const;
    // tab_kontakte of a customer, staff member or contact person; Kontaktart 1 phone, 2 mobile, 3 mail.
    PlainRow contact(const QString& kontaktId, const QString& ownerId, int kind, const QString& text) const;
    RemarkRow remark(const QString& kundenId, int erfasserId, const QVariant& erfassDatum) const;
    // tab_bankverbindungen of a customer (KLM_ID).
    PlainRow bankAccount(const QString& bkId, const QString& ownerId) const;
    // Labels of an area (Bereich_ID, 1: customers): tab_etk, tab_etk_kategorien, the label's
    // category (tab_etk_zu_kat) and a record carrying it (tab_etk_zuordnungen).
    PlainRow label(const QString& etkId, int bereich, const QString& bezeichnung) const;
    PlainRow labelCategory(const QString& katId, int bereich, const QString& kategorie) const;
    PlainRow labelInCategory(const QString& etkId, const QString& katId) const;
    PlainRow labelOf(const QString& recordId, const QString& etkId) const;

    // ---- prescriptions, contracts, visits
    PrescriptionRow prescription(const QString& rezeptId, const QString& kundenId) const;
    BillingStageRow billingStage(const QString& rezeptId, const QString& stufe, const QVariant& arBis) const;
    PlainRow contractModel(const QString& vmId, const QString& modellname) const; // tab_vertragsmodelle
    PlainRow provider(const QString& dienstleisterId, const QString& name1, const QString& name2) const;
    ContractRow contract(const QString& vertragId, const QString& kundenId) const;
    ContractServiceRow contractService(const QString& vertragId, int leistungId) const;
    // tab_vertraege_laufzeit
    PlainRow contractTerm(const QString& vertragId, int laufzeitId) const;
    // tab_vertraege_kosten: a cost line of the contract.
    PlainRow contractCost(const QString& vertragId, int kostenLfn) const;
    // tab_vertraege_rechnungen: the contract's invoice of the period ending on the day.
    PlainRow invoice(const QString& vertragId, const QVariant& intervallEnde) const;
    VisitRow visit(const QString& verlaufId, const QString& rkvId, const QVariant& datum) const;
    // tab_besuchsverlauf_details: the series a visit belongs to.
    PlainRow visitSeries(const QString& verlaufId, const QString& serienId) const;
    // tab_besuchsverlauf_dsig: the visit's signature text.
    PlainRow visitSignature(const QString& verlaufId, const QString& ds) const;
    DayListRow dayList(const QString& verlaufId) const;
    // tab_umkleiden (Geschlecht 1 men, 2 women, 3 both) and its lockers (tab_schraenke).
    PlainRow changingRoom(const QString& umkleideId, const QString& bezeichnung, int geschlecht) const;
    PlainRow locker(const QString& schrankId, const QString& umkleideId) const;

    // ---- courses
    CourseRow course(const QString& kursId, const QString& bezeichnung, const QVariant& gueltigAb) const;
    SeriesRow series(const QString& serienId, const QString& kursId, const QVariant& gueltigAb) const;
    // tab_kurse_zuordnungen: a prescription or contract in a series for a period.
    PlainRow assignment(const QString& rkvId, const QString& serienId, const QVariant& gueltigAb,
                        const QVariant& gueltigBis = {}) const;
    // tab_kurse_termine: a single date of a course, times in minutes after midnight.
    PlainRow courseDate(const QString& terminId, const QString& kursId, const QVariant& datum, int startMinute,
                        int endMinute) const;
    // tab_kurse_serienex: a cancelled date of a series.
    PlainRow cancelledDate(const QString& serienId, int seriePos) const;

private:
    DbConnection* m_db;
};
