#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class DbConnection;
class TZorvHelperClass;

// The rows of electronic signatures: a visit's signature in tab_besuchsverlauf_dsig (one per
// visit and location) and the signatures of billing documents in tab_rezepte_ar_dsig, each with
// an id of its own. The signature text is stored as the pad gave it.

// What the pad screen of a visit signature shows about the prescription: the customer's names,
// the end of the prescription's validity and the units left (approved less used).
struct SignatureScreenRow {
    QString firstName;
    QString lastName;
    QDate gueltigBis;
    int vre = 0;
};
std::optional<SignatureScreenRow> LoadSignatureScreenRow(const QString& rkvId, int standort);

// The ids of the visits of the prescription at the location checked in at exactly that time.
QStringList FindVisitsOfCheckIn(const QString& rkvId, int standort, const QDateTime& checkInZeit);

// The visit a signature was taken for: its number, and the prescription or contract and time of
// the check-in. A number alone is no visit: once the visit is deleted, the next check-in may get it.
struct SignedVisit {
    QString verlaufId;
    QString rkvId;
    QDateTime datum;
};

// Stores the signature of the visit while that visit is there as it was signed for; a signature
// stored before is replaced. The visit summary of its prescription follows (visit_summary.h).
// VisitDeleted: the visit was deleted (at another desk) or its number belongs to another visit
// now, and nothing is stored. A server error (another desk's lock among them) raises DbError, and
// nothing is stored either.
enum class SignatureWrite { Stored, VisitDeleted };
[[nodiscard]] SignatureWrite WriteVisitSignature(DbConnection& db, int standort, const SignedVisit& visit,
                                                 const QString& signatureText, const QDateTime& erfassungszeitpunkt);

// Stores the signature of a billing document under a new id of the prefix ("UL", "LB"),
// reserved for the user while the row is written and given free however that ends. Answers the
// id; empty when no id could be had.
QString WriteBillingSignature(TZorvHelperClass& helper, int benutzerId, const QString& prefix,
                              const QString& signatureText);

// A stored signature: its text and when it was taken.
struct StoredSignature {
    QString text;
    QDateTime erfassungszeitpunkt;
};
std::optional<StoredSignature> ReadVisitSignature(const QString& verlaufId, int standort);
std::optional<StoredSignature> ReadBillingSignature(const QString& signaturId);
