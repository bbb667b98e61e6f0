/*
 * Turns the rows of the billing queries into checked values for a case: its visits with their
 * total, the insured person, the fee entry and the texts. Reading and evaluating are mostly
 * separate, so a caller that already holds the rows can use the "Of" functions without a query.
 * Missing or unusable required data ends in a DataError with a message for the user.
 */
#include "billing/cases/case_data.h"

#include <utility>

#include "billing/cases/case_data_sql.h"
#include "data/core/sql_literals.h"

CaseVisits ARTeilnahmenQuery(DbConnection& db, const QString& rezeptId, int standort, bool signaturesOn)
{
    return CaseVisitsOf(db.select(SqlCaseVisits(rezeptId, standort, signaturesOn)));
}

CaseVisits CaseVisitsOf(SqlRows rows)
{
    CaseVisits visits;
    visits.rows = std::move(rows);
    visits.count = static_cast<int>(visits.rows.rows.size());
    const int cents = visits.rows.columnIndex(QStringLiteral("WertInCent"));
    // Rows read without the signature column give a negative index here, and signedCount then
    // keeps its initial value.
    const int signedColumn = visits.rows.columnIndex(QStringLiteral("DSExist"));
    for (const QVariantList& row : visits.rows.rows) {
        visits.grossTotal += Money::fromCents(row.value(cents).toLongLong());
        if (signedColumn >= 0)
            visits.signedCount += row.value(signedColumn).toInt();
    }
    // The area is taken from the first visit alone; a text that is not a whole number leaves
    // tariffArea as it was.
    if (visits.count > 0) {
        bool ok = false;
        const int area = visits.rows.value(0, QStringLiteral("Tarifbereich")).toString().trimmed().toInt(&ok);
        if (ok)
            visits.tariffArea = area;
    }
    return visits;
}

// Puts dots between the parts before parsing: "01021980" becomes "01.02.1980", the first of
// February. A text that is too short or no real date gives an invalid QDate, which the caller must
// check.
QDate BirthDateOfCard(const QString& ddmmyyyy)
{
    // Read digit by digit: no locale decides what the card's text means.
    return QDate::fromString(ddmmyyyy.left(2) + QLatin1Char('.') + ddmmyyyy.mid(2, 2) + QLatin1Char('.') +
                                 ddmmyyyy.mid(4, 4),
                             QStringLiteral("dd.MM.yyyy"));
}

InsuredPerson CheckInsuredData(DbConnection& db, const QString& kvkId, int standort)
{
    return InsuredPersonOf(db.select(SqlInsuranceCard(kvkId, standort)));
}

InsuredPerson InsuredPersonOf(const SqlRows& rows)
{
    // A row whose KVK_ID is NULL counts as no card found.
    if (rows.isEmpty() || rows.value(0, QStringLiteral("KVK_ID")).isNull())
        throw DataError(QStringLiteral("Versichertendaten nicht gefunden"));
    auto text = [&rows](const char* column) { return rows.value(0, QLatin1String(column)).toString(); };
    // A required text: cut to its length, empty is the failure.
    auto required = [](const QString& value, int length, const char* failure) {
        // The cut comes before the test for empty, so overlong text is shortened without an error
        // and only missing text fails.
        const QString cut = value.left(length);
        if (cut.isEmpty())
            throw DataError(QString::fromUtf8(failure));
        return cut;
    };
    InsuredPerson person;
    // A number under nine characters gets "10" in front, and the result must then have exactly
    // nine: "1234567" becomes "101234567", while eight characters would give ten and are refused,
    // as is an empty field.
    person.insurerIk = text("KK_Nummer").trimmed().left(9);
    if (person.insurerIk.size() < 9)
        person.insurerIk.prepend(QStringLiteral("10"));
    if (person.insurerIk.size() != 9)
        throw DataError(QStringLiteral("Ungültige Kassennummer"));
    person.insuranceNo = required(text("VersichertenNr").trimmed(), 12, "Ungültige Versichertennummer");
    // The status is filled with zeros on the right to four places, then the first character of the
    // supplement follows: "1" and "2" give "10002".
    person.status =
        text("Versichertenstatus").left(4).leftJustified(4, QLatin1Char('0')) + text("Statusergaenzung").left(1);
    person.lastName = required(text("Familienname").trimmed(), 47, "Nachname fehlt");
    person.firstName = required(text("Vorname").trimmed(), 30, "Vorname fehlt");
    person.street = required(text("Strasse").trimmed(), 30, "Strasse fehlt");
    person.postalCode = required(text("PLZ").trimmed(), 5, "Postleitzahl fehlt");
    person.city = required(text("Ortsname"), 25, "Ortsname fehlt");
    const QString born = required(text("Geburtsdatum").left(8), 8, "Geburtsdatum fehlt");
    const QDate birthDate = BirthDateOfCard(born);
    if (!birthDate.isValid())
        throw DataError(QStringLiteral("Geburtsdatum ungültig"));
    // The card's day-first date leaves here as ISO text: "01021980" ends as "1980-02-01".
    person.birthDate = birthDate.toString(Qt::ISODate);
    return person;
}

// The catalogue is read once, here; lookups then search the rows in memory without a further
// query.
FeeCatalogue::FeeCatalogue(DbConnection& db) : m_rows(db.select(SqlFeeCatalogue())) {}

// The reference points into the catalogue's own rows, so it must not be used after the
// FeeCatalogue is gone. A pair that is not found throws, so a returned row is a real match.
const QVariantList& FeeCatalogue::LocateCatalogEntry(const QString& rehaKatNr, int rehaPosNr) const
{
    const int kat = m_rows.columnIndex(QStringLiteral("RehaKatNr"));
    const int pos = m_rows.columnIndex(QStringLiteral("RehaPosNr"));
    for (const QVariantList& row : m_rows.rows) {
        if (row.value(kat).toString() == rehaKatNr && row.value(pos).toInt() == rehaPosNr)
            return row;
    }
    throw DataError(QStringLiteral("Fehler bei Auslesen des Abrechnungskatalogs"));
}

void CertifiedOffersText(DbConnection& db, int standort, const QString& rezeptId, QString& text)
{
    const SqlRows rows = db.select(SqlCertifiedOffers(standort, rezeptId));
    // Without offers the caller's text stays as it was instead of being emptied.
    if (!rows.isEmpty())
        text = CertifiedOffersTextOf(rows);
}

QString CertifiedOffersTextOf(const SqlRows& rows)
{
    QString text;
    // Each offer ends with the line break, the last one too.
    for (const QVariantList& row : rows.rows)
        text += row.value(0).toString() + QStringLiteral(" - ") + row.value(1).toString() + QStringLiteral("\n\r");
    return text;
}

QString LoadBillingSignatureData(DbConnection& db, const QString& signaturId)
{
    return db.scalar(SqlBillingSignature(signaturId)).toString();
}

QString MoneyText(bool asSqlLiteral, Money amount)
{
    const QString text = amount.toDecimalText();
    return asSqlLiteral ? sqlfString(text) : text;
}
