#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>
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

using Columns = std::initializer_list<std::pair<QString, QVariant>>;

// One row of any table.
class TableRow {
public:
    // locationColumn: the table's location column, set to 1 (empty for global tables).
    TableRow(DbConnection& db, const QString& table, const QString& locationColumn = {});

    // The column's value; a later call replaces it.
    TableRow& set(const QString& column, const QVariant& value);
    TableRow& set(Columns values);
    // A server expression (NOW(), CURDATE() - INTERVAL 1 DAY) in place of a value.
    TableRow& setExpression(const QString& column, const QString& sql);
    // The location of a table that has one.
    TableRow& at(int standort);
    // Writes the row (DbError as the statement raises it).
    void insert();

protected:
    const QString& table() const { return m_table; }
    DbConnection& db() const { return *m_db; }
    // The value given for the column (invalid when none).
    QVariant valueOf(const QString& column) const;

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
    Self& set(Columns values) { return self(TableRow::set(values)); }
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
    RehaFeeRow& category(const QString& kategorie) { return set("Kategorie", kategorie); }
    // Wert as exact text ("12.125") and the billed WertInCent.
    RehaFeeRow& worth(const QString& wert, int wertInCent) { return set({{"Wert", wert}, {"WertInCent", wertInCent}}); }
};

// tab_kunden
class CustomerRow : public RowOf<CustomerRow> {
public:
    using RowOf::RowOf;
    CustomerRow& suffix(const QString& namenszusatz) { return set("Namenszusatz", namenszusatz); }
    // Strasse and Ort_ID (an invalid QVariant: NULL).
    CustomerRow& address(const QString& strasse, const QVariant& ortId = {})
    {
        return set({{"Strasse", strasse}, {"Ort_ID", ortId}});
    }
    CustomerRow& salutation(const QVariant& anredeId) { return set("Anrede_ID", anredeId); }
    CustomerRow& born(const QVariant& date) { return set("Geburtsdatum", date); }
    CustomerRow& active(bool on) { return set("IstAktiv", on); }
    CustomerRow& archived() { return set("IstArchiv", 1); }
};

// tab_kundendaten_kvk: an insurance card read for a customer (PatientenNr).
class InsuranceCardRow : public RowOf<InsuranceCardRow> {
public:
    using RowOf::RowOf;
    InsuranceCardRow& insured(const QString& kkNummer, const QString& versichertenNr)
    {
        return set({{"KK_Nummer", kkNummer}, {"VersichertenNr", versichertenNr}});
    }
    InsuranceCardRow& name(const QString& vorname, const QString& familienname)
    {
        return set({{"Vorname", vorname}, {"Familienname", familienname}});
    }
    // Gueltigkeit as the card holds it: "MMYY".
    InsuranceCardRow& validUntil(const QString& mmyy) { return set("Gueltigkeit", mmyy); }
    InsuranceCardRow& archived(bool on = true) { return set("istArchiv", on); }
};

// tab_kunden_bemerkungen
class RemarkRow : public RowOf<RemarkRow> {
public:
    using RowOf::RowOf;
    RemarkRow& text(const QString& bemerkung) { return set("Bemerkung", bemerkung); }
    RemarkRow& due(const QVariant& date) { return set("Faellig", date); }
    // Erledigt: 1 done, 2 internal.
    RemarkRow& done(int erledigt = 1) { return set("Erledigt", erledigt); }
    // Zustaendig_ID, a group when `group`.
    RemarkRow& assignedTo(int id, bool group = false)
    {
        return set({{"Zustaendig_istGruppe", group}, {"Zustaendig_ID", id}});
    }
};

// tab_rezepte (RR, FR) or tab_rezepte_pt (PR, ER), chosen by the id's prefix, with the kind
// (RezeptArtID) the prefix names.
class PrescriptionRow : public RowOf<PrescriptionRow> {
public:
    PrescriptionRow(DbConnection& db, const QString& rezeptId, const QString& kundenId);
    PrescriptionRow& kind(int rezeptArtId) { return set("RezeptArtID", rezeptArtId); }
    PrescriptionRow& formVersion(int version) { return set("FormVersion", version); }
    // Erfassungdatum / Erfassungsdatum, as the table spells it.
    PrescriptionRow& created(const QVariant& moment);
    PrescriptionRow& issued(const QVariant& date) { return set("Ausstellungsdatum", date); }
    PrescriptionRow& valid(const QVariant& from, const QVariant& to = {})
    {
        return set({{"GueltigAb", from}, {"GueltigBis", to}});
    }
    // Anzahl: the approved units.
    PrescriptionRow& units(int anzahl) { return set("Anzahl", anzahl); }
    // EmpfAnzProWoche (recommended) and DurchfuehrungProWoche (approved).
    PrescriptionRow& perWeek(int recommended, int approved = 0)
    {
        return set({{"EmpfAnzProWoche", recommended}, {"DurchfuehrungProWoche", approved}});
    }
    PrescriptionRow& card(const QString& kvkId) { return set("KVK_ID", kvkId); }
    PrescriptionRow& ik(int ikLfd) { return set("IK_lfd", ikLfd); }
    // Arzt_ID and, when given, BSNR.
    PrescriptionRow& doctor(const QVariant& arztId, const QVariant& bsnr = {});
    PrescriptionRow& diagnosis(const QVariant& diagnose1) { return set("Diagnose1", diagnose1); }
    // istFertig (2: the customer was deleted) and, when given, FertigDatum.
    PrescriptionRow& finished(int istFertig = 1, const QVariant& on = {});
    PrescriptionRow& corrected() { return set("korrigiert", 1); }
    PrescriptionRow& cancelled(const QVariant& date) { return set("AbgebrochenAm", date); }
    PrescriptionRow& fee(const QVariant& rehaKatNr, const QVariant& rehaPosNr)
    {
        return set({{"RehaKatNr", rehaKatNr}, {"RehaPosNr", rehaPosNr}});
    }
    // Writes the row with the visit summary of visits written before it (data/domain/visit_summary.h).
    void insert();
};

// tab_rezepte_ar: a billing stage (Stufe "TA", "EA", "bereitTA", "storno" ...) up to AR_Bis.
class BillingStageRow : public RowOf<BillingStageRow> {
public:
    using RowOf::RowOf;
    BillingStageRow& on(const QVariant& arDatum) { return set("AR_Datum", arDatum); }
    BillingStageRow& invoice(const QVariant& rn) { return set("RN", rn); }
    // Writes the row and, as the program's stage writers do, the prescription's billing state.
    void insert();
};

// tab_besuchsverlauf
class VisitRow : public RowOf<VisitRow> {
public:
    using RowOf::RowOf;
    // Leistung: 2 a used unit, 1 and 128 excused absences, 129 an unexcused one.
    VisitRow& leistung(int bits) { return set("Leistung", bits); }
    VisitRow& remark(const QVariant& bemerkung) { return set("Bemerkung", bemerkung); }
    // Writes the row and, as the program's visit writers do, its month count and the
    // prescription's visit summary.
    void insert();
};

// tab_besuchsverlauf_dsig: a visit's signature.
class VisitSignatureRow : public RowOf<VisitSignatureRow> {
public:
    using RowOf::RowOf;
    // Writes the row and the visit summary of the visit's prescription.
    void insert();
};

// One visit of a list of them (Rows::visits).
struct VisitLine {
    const char* verlaufId;
    const char* rkvId;
    QVariant datum;
    int leistung = 2;
    int standort = 1;
    const char* bemerkung = nullptr;
};

// tab_tagesliste: a visit on the day list.
class DayListRow : public RowOf<DayListRow> {
public:
    using RowOf::RowOf;
    DayListRow& locker(const QString& umkleide, const QString& schrank)
    {
        return set({{"Umkleide_ID", umkleide}, {"Schrank_ID", schrank}});
    }
    DayListRow& end(const QVariant& time) { return set("Ende", time); }
};

// tab_vertraege (kind 6)
class ContractRow : public RowOf<ContractRow> {
public:
    using RowOf::RowOf;
    ContractRow& model(const QString& vmId) { return set("VM_ID", vmId); }
    ContractRow& provider(const QString& dienstleisterId) { return set("Dienstleister_ID", dienstleisterId); }
    ContractRow& signedOn(const QVariant& date) { return set("Vertragsabschluss", date); }
    ContractRow& valid(const QVariant& from, const QVariant& to = {})
    {
        return set({{"GueltigAb", from}, {"GueltigBis", to}});
    }
    // Verordnung_ID, and EndetMitVO when the contract ends with the prescription.
    ContractRow& boundTo(const QVariant& verordnungId, bool endsWithIt = false)
    {
        return set({{"Verordnung_ID", verordnungId}, {"EndetMitVO", endsWithIt}});
    }
    ContractRow& finished(int istFertig = 1) { return set("istFertig", istFertig); }
};

// tab_vertrag_leistungen: a service of a contract (Typ 2).
class ContractServiceRow : public RowOf<ContractServiceRow> {
public:
    using RowOf::RowOf;
    // DPZ units per DPZ_Art ("Einheiten", "Tag", "Woche", "Monat", "Flatrate").
    ContractServiceRow& quota(int dpz, const QString& art) { return set({{"DPZ", dpz}, {"DPZ_Art", art}}); }
    ContractServiceRow& service(int dienstleistungId) { return set("Dienstleistung_ID", dienstleistungId); }
};

// tab_kurse
class CourseRow : public RowOf<CourseRow> {
public:
    using RowOf::RowOf;
    CourseRow& until(const QVariant& gueltigBis) { return set("GueltigBis", gueltigBis); }
    CourseRow& places(int maxTeilnehmer) { return set("MaxTeilnehmer", maxTeilnehmer); }
    CourseRow& active(bool on) { return set("istAktiv", on); }
};

// tab_kurs_serien: weekly unless interval() says otherwise.
class SeriesRow : public RowOf<SeriesRow> {
public:
    using RowOf::RowOf;
    SeriesRow& until(const QVariant& gueltigBis) { return set("GueltigBis", gueltigBis); }
    // Zeit_Start and Zeit_Ende in minutes after midnight.
    SeriesRow& times(int startMinute, int endMinute)
    {
        return set({{"Zeit_Start", startMinute}, {"Zeit_Ende", endMinute}});
    }
    // SerieIntervall: 1 daily, 2 weekly, 3 every two weeks, 4 every four weeks.
    SeriesRow& interval(int serieIntervall) { return set("SerieIntervall", serieIntervall); }
    // Kursort_ID and Kursleiter_ID.
    SeriesRow& held(const QVariant& kursortId, const QVariant& kursleiterId)
    {
        return set({{"Kursort_ID", kursortId}, {"Kursleiter_ID", kursleiterId}});
    }
};

// Every table the tests fill, one builder each; the key and the columns without default are
// arguments, and optional arguments left out keep the schema's default.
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
    // tab_vertragsmodelle_kosten: a cost row of a model (amount as exact text, "30.00").
    PlainRow modelCost(const QString& vmId, int kostenLfn, const QString& betrag, int intervall) const;
    // tab_vm_dienstleistungen: a service of a model.
    PlainRow modelService(const QString& vmId, int dienstleistungId) const;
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
    // Several visits, one row each.
    void visits(std::initializer_list<VisitLine> lines) const;
    // tab_besuchsverlauf_details: the series a visit belongs to.
    PlainRow visitSeries(const QString& verlaufId, const QString& serienId) const;
    // tab_besuchsverlauf_dsig: the visit's signature text.
    VisitSignatureRow visitSignature(const QString& verlaufId, const QString& ds) const;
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
    // A row of the table with the columns given: `location` names its location column; values
    // that are invalid (an optional argument left out) keep the schema's default.
    template <class R = PlainRow> R make(const char* table, const char* location, Columns values) const;

    DbConnection* m_db;
};
