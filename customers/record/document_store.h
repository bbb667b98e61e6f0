#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class DbConnection;
struct SessionContext;

// Customers' documents in the database: a header row in tab_kunden_dokumente (description,
// type, optional link to one of the customer's prescriptions or contracts) and the file's bytes
// in tab_kunden_dokumente_daten, both keyed by (Dokument_ID, Standort_ID).

// The largest file taken (exactly this many bytes still are).
constexpr qint64 kMaxDokumentBytes = 2048000;

// The extension as compared: without the dot, trimmed, in lower case.
QString DokumentExtension(const QString& path);
bool IsAcceptedDokumentExtension(const QString& extension);
// Why the file cannot be added, as the user reads it; empty when it can: a missing file, an
// extension that is not taken, a file above the size limit.
QString DokumentFileProblem(const QString& path);
// The file dialog's filter of the documents that can be added.
QString DokumentFileFilter();

// Link modes of a document: none, a prescription (RR, FR) or a contract (VG).
enum class DokumentLink { Ohne = 0, Verordnung = 1, Vertrag = 2 };
// The mode an existing link stands for; nullopt for a link of another kind.
std::optional<DokumentLink> DokumentLinkOf(const QString& docZuordnung);

struct NewDokument {
    QString kundenId;
    int standort = 0;
    QString bezeichnung;
    QString dateiname; // the file name with extension, without folder
    int docType = 0;
    QString docZuordnung; // empty: not linked
};

// Header and bytes in one transaction under a new DM id of the location, whose reservation is
// released in any case; answers the id. A failing write leaves nothing behind.
QString InsertDokument(const SessionContext& context, const NewDokument& dokument, const QByteArray& data);
// New description, type, editor and time; the link becomes NULL for an empty text, stays as it
// is for nullopt.
void UpdateDokument(const SessionContext& context, const QString& dokumentId, int standort, const QString& bezeichnung,
                    int docType, const std::optional<QString>& docZuordnung);
// The data row and the header together.
void DeleteDokument(DbConnection& db, const QString& dokumentId, int standort);
void SetDokumentArchiviert(DbConnection& db, const QString& dokumentId, int standort, bool archiviert);
// The stored bytes; empty when the data row is missing.
QByteArray DokumentData(DbConnection& db, const QString& dokumentId, int standort);

// Description, file name, type and link of one document.
QString SqlDokumentHeader(const QString& dokumentId, int standort);
// The customer's documents with their link columns Zuordnung, GueltigAb and GueltigBis,
// archived ones only when asked, ordered by description.
QStringList SqlKundeDokumente(const QString& kundenId, int standort, bool archivierte);
// The documents of a location with SEL 0 and the customer's name as Kunde, searched in the
// names and the description, ordered by description.
QStringList SqlDokumentUebersicht(int standort, bool archivierte, const QString& suchtext);
// The open prescriptions (mode Verordnung) or contracts (mode Vertrag) of the customer that a
// document can be linked to: FK_ID, Bezeichnung, Standort_ID, GueltigAb, GueltigBis.
QStringList SqlDokumentLinkCandidates(const QString& kundenId, int standort, DokumentLink mode);
