#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

struct AznMonatsEintrag;
struct AznStatistikZeile;
class Dataset;
class DbConnection;

// Reads and writes of the working-time records: numbers, the history and the save of one entry.

// The next id of a working-time table: prefix + 8 digits, one above the highest key (for tab_azn
// the highest of the location). Nothing is reserved; raises DataError for a key whose last eight
// characters are no number.
QString NaechsteID(DbConnection& db, const QString& table, const QString& keyColumn, const QString& prefix,
                   std::optional<int> standort = {});
// The next AZN_ID of a location.
int NaechsteAznId(DbConnection& db, int standort);

// One history row of an entry.
struct AznVerlaufZeile {
    QString id; // the AZN_ID padded to 10 digits
    QString praefix = QStringLiteral("AZ");
    int standort = 0;
    QDateTime bearbDatum;
    int bearbId = 0;
    QString veraenderungen;
};
void VerlaufSchreiben(DbConnection& db, const AznVerlaufZeile& zeile);

// Start and end (HHMM) of the employee's other entries that day (see SqlAznAndereZeiten).
QList<std::pair<int, int>> AznAndereZeiten(DbConnection& db, const QString& mitarbeiterId, const QDate& datum,
                                           int aznId, int standort);

// The month overview's reads of an employee's month (entries of every location).
QList<AznMonatsEintrag> AznMonatsEintraege(DbConnection& db, const QString& mitarbeiterId, int year, int month);
QList<AznStatistikZeile> AznMonatsLeistungen(DbConnection& db, const QString& mitarbeiterId, int year, int month);

// How an entry in insert or edit state of its dataset is saved.
struct AznSpeicherAuftrag {
    bool neu = false;
    // Where and under which number the entry was when editing began (edited entries).
    int alterStandort = 0;
    int alteId = 0;
    // The history text of an edited entry.
    QString aenderungen;
    int benutzerId = 0;
    QDateTime jetzt;
};

// Saves the entry: a new or moved entry takes the next number of its location, an edited one
// gets its history row, a moved one takes its history along, and the row is posted. Each attempt
// is one transaction; when the number was taken meanwhile (duplicate key) or the server broke a
// deadlock, the attempt is rolled back and repeated with a number read anew, for a few seconds
// at most (kLockWaitSeconds). On any other error, and when that time is up, nothing is written,
// the error is raised and the dataset keeps its input.
void AznEintragSpeichern(DbConnection& db, Dataset& eintrag, const AznSpeicherAuftrag& auftrag);
