#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include "data/core/db_connection.h"
#include "data/core/money.h"

// What the outputs of a billing run read about one case: its billable visits with prices and
// signatures, the insured person's card data, the fee catalogue, certified course offers and the
// stored course-leader and provider signatures. Statement errors raise DbError.

// The billable visits of the prepared case (SqlCaseVisits), one row per visit in date order.
struct CaseVisits {
    SqlRows rows;
    int count = 0;
    Money grossTotal;              // sum of the visits' prices
    std::optional<int> tariffArea; // "TARIFBEREICH" of the first row when it is a whole number
    int signedCount = 0;           // visits with a stored signature (0 without signatures)
};
CaseVisits ARTeilnahmenQuery(DbConnection& db, const QString& rezeptId, int standort, bool signaturesOn);
// The counts and sums of the visit rows of one case.
CaseVisits CaseVisitsOf(SqlRows rows);

// The card data as the billing files carry them.
struct InsuredPerson {
    QString insurerIk;   // 9 characters
    QString insuranceNo; // up to 12
    QString status;      // 4 characters and the supplement's first
    QString lastName;
    QString firstName;
    QString street;
    QString postalCode;
    QString city;
    QString birthDate; // "yyyy-mm-dd"
};
// Throws DataError with the first failure: "Versichertendaten nicht gefunden",
// "Ungültige Kassennummer", "Ungültige Versichertennummer", "Nachname fehlt", "Vorname fehlt",
// "Strasse fehlt", "Postleitzahl fehlt", "Ortsname fehlt", "Geburtsdatum fehlt",
// "Geburtsdatum ungültig".
InsuredPerson CheckInsuredData(DbConnection& db, const QString& kvkId, int standort);
// The same checks on the first row of a statement that carries InsuranceCardColumns (KVK_ID NULL:
// no card).
InsuredPerson InsuredPersonOf(const SqlRows& rows);
// "DDMMYYYY" as a date; invalid when it names no calendar day.
QDate BirthDateOfCard(const QString& ddmmyyyy);

// The fee catalogue read once per run.
class FeeCatalogue {
public:
    explicit FeeCatalogue(DbConnection& db);
    // The first row of the catalogue and position; throws DataError
    // "Fehler bei Auslesen des Abrechnungskatalogs" when there is none.
    const QVariantList& LocateCatalogEntry(const QString& rehaKatNr, int rehaPosNr) const;
    const SqlRows& rows() const { return m_rows; }

private:
    SqlRows m_rows;
};

// "zertAngNr - zertAngebot" and LF CR per certified offer; `text` unchanged when there is none.
void CertifiedOffersText(DbConnection& db, int standort, const QString& rezeptId, QString& text);
// The text of the rows of SqlCertifiedOffers.
QString CertifiedOffersTextOf(const SqlRows& rows);
// DS of a stored course-leader or provider signature; empty when none.
QString LoadBillingSignatureData(DbConnection& db, const QString& signaturId);
// "1234.56" whatever the locale; as a quoted SQL literal when asked.
QString MoneyText(bool asSqlLiteral, Money amount);
