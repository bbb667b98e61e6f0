#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "contracts/record/invoice_record.h"

class Dataset;
class DbConnection;
struct TZorvDevSepaDatensatz;

// The direct-debit export of the invoices list: the selected rows (FSEL 1) of one provider
// account go into a SEPA message (first debits "_ELAS.xml", recurring "_FLAS.xml") or a DTAUS
// file, and are stored as paid by direct debit at the billing date. The status writes of one
// export are one transaction, committed after the files are saved: a failure leaves every
// invoice as it was and no file of the run behind (and every other file as it was). An invoice is
// paid only while it has the status and kind the list showed, so two desks never debit it twice,
// and a contract enters the files only while its debit, made anew of the stored rows under the
// writes' lock, is the one shown (else it is listed as not taken, with what changed).
// The walk over the rows, which lets events run (its progress, the message of a refused debit),
// holds no transaction open: what those events start at the desk (a card's check-in) is work of
// its own and stays when the export fails.

// The proposed file: folder, time stamp "yyyyMMddhhmmss", bank code and account number (only
// their letters and digits) and the extension (".xml" or ".DTA").
QString LastschriftDateiname(const QString& folder, const QDateTime& stamp, const QString& blz, const QString& kto,
                             const QString& extension);
// The SEPA file of first debits ("_ELAS.xml") or recurring ones ("_FLAS.xml"): the first ".xml"
// of the name replaced; a name without ".xml" stays as it is.
QString SepaDateiname(const QString& fileName, bool erstlastschrift);
// The collection date the bank is asked for: the billing date when it lies after the server's
// date plus 4 days, else that day.
QDate SepaAusfuehrungsdatum(const QDate& abrechnungsDatum, const QDate& serverDatum);
// The message id of a SEPA file: "Movanta-", the time stamp "yyyyMMddhhmmss", "-" and a number of
// the server's series (LastschriftNummer), unique across desks and exports. Its payment block's
// id is the message id with "-FRST" or "-RCUR". Both stay within 35 characters while the number
// has at most 7 digits, letters, digits and "-" only.
QString SepaNachrichtId(const QDateTime& stamp, qint64 nummer);
QString SepaZahlungsblockId(const QString& nachrichtId, bool erstlastschrift);
// The next number of the series shared by the SEPA message ids and the DTAUS references.
qint64 LastschriftNummer(DbConnection& db);
// "VERTRAG " + VertragNr + ", KOSTEN VON " + begin + " BIS " + end (dates "dd.MM.yy").
QString LastschriftVerwendungszweck(const QString& vertragNr, const QDate& von, const QDate& bis);
// A SEPA debit from the current list row.
void FillSepaDatensatz(const Dataset& liste, TZorvDevSepaDatensatz& record);

// A selected row that did not enter the file, with the reason.
struct AbgewieseneLastschrift {
    QString vertragNr;
    QString kunde;
    QString grund;
};

// What an export did, for the dialog to show until it is closed: how many of the selected debits
// went into which files, and which did not with their reasons. Says so when nothing was written.
QString LastschriftErgebnis(int bezahlt, const QStringList& dateien, const QList<AbgewieseneLastschrift>& abgewiesen);

class VertragLastschriftExport {
public:
    VertragLastschriftExport(DbConnection& db, Dataset& liste, const QDate& abrechnungsDatum);

    // A selected row that cannot enter the file, with the reason; it keeps its status.
    std::function<void(const QString& message)> meldung;
    // After each selected row.
    std::function<void(int done)> fortschritt;
    // The server's now, read anew for each header.
    std::function<QDateTime()> serverNow;

    // The creditor identifier of the account of the current list row; empty when none.
    QString glaeubigerId() const;
    // The provider account is read from the first selected row (the list admits one account).
    // The SEPA files; DataError (nothing stored, no file of the run left) on failure. Each file is
    // created under a name no other file has (the proposed one, else numbered "_2", "_3" …) and
    // readable by the user only. Answers the files written: none when every debit was refused.
    QStringList ExportSEPA(const QString& fileName);
    // The DTAUS file (direct debits); DataError and names as above.
    QStringList ExportDTA(const QString& fileName, const QDate& workstationToday);

    int bezahlt() const { return m_bezahlt; }
    // The selected rows of the last export that did not enter a file.
    const QList<AbgewieseneLastschrift>& abgewiesen() const { return m_abgewiesen; }
    // Makes the first selected row current (its account is the export's); DataError without one.
    void goToFirstSelected();

private:
    template <class AddRow> void walkSelected(AddRow&& add);
    // `build` walks the rows and checks what goes into the files; `save` makes and writes the files
    // inside the transaction of the status writes, of the debits they stored (it is told the places
    // of the rows noted as paid that they left out). A SEPA file's first debits are checked with the
    // writes.
    template <class Build, class Save> QStringList runExport(bool sepa, Build&& build, Save&& save);
    void refuse(const QString& prefix, const QString& reason);
    // The rows that enter the files; their statuses are written together behind the walk. A contract
    // whose debit is no longer the one shown is left out with what changed: storePaid answers the
    // places of its rows among those noted, and keeps the others.
    void notePaid();
    QSet<qsizetype> storePaid(bool sepa);

    DbConnection& m_db;
    Dataset& m_liste;
    QDate m_datum;
    int m_bezahlt = 0;
    QList<GezeigteRechnung> m_bezahlen;
    // The customers a SEPA file took as debited before (KundenSchluessel): their debits are RCUR.
    QSet<QString> m_lastschriftVorher;
    // The creditor identifier a SEPA file carries: a debit goes only while its account still has it.
    QString m_glaeubigerId;
    QList<AbgewieseneLastschrift> m_abgewiesen;
};
