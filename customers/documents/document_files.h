#pragma once

#include <QString>

class Dataset;
class DbConnection;

// Stored documents are opened from a work folder of the user's own: "Dokumente" in the user's
// cache folder, readable by the owner only. The first use in a run removes what earlier runs
// left there.

// The work folder, created when missing; empty when it cannot be made or is not the user's own.
QString DokumentWorkFolder();
// The stored file name reduced to a plain name inside the work folder: no folders, no "..", no
// control characters ("Dokument" when nothing is left).
QString SafeDokumentFileName(const QString& dateiname);
// The work file of a document: Dokument_ID + "_" + Standort_ID + "_" + the safe file name.
QString DokumentWorkFileName(const QString& dokumentId, int standort, const QString& dateiname);

// Writes the bytes of the document the dataset stands on (Dokument_ID, Standort_ID, Dateiname)
// into the work folder, read-only, replacing an earlier copy, and hands it to the desktop's
// viewer. Messages tell what failed; answers whether the file was handed over.
bool OpenStoredDocument(const Dataset& dokumente, DbConnection& db);
