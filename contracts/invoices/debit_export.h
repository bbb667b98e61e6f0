#pragma once

#include <QDate>
#include <QDateTime>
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
// invoice as it was and no file of the run behind. An invoice is paid only while it has the
// status the list showed, so two desks never debit it twice.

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
// "VERTRAG " + VertragNr + ", KOSTEN VON " + begin + " BIS " + end (dates "dd.MM.yy").
QString LastschriftVerwendungszweck(const QString& vertragNr, const QDate& von, const QDate& bis);
// A SEPA debit from the current list row.
void FillSepaDatensatz(const Dataset& liste, TZorvDevSepaDatensatz& record);

class VertragLastschriftExport {
public:
    VertragLastschriftExport(DbConnection& db, Dataset& liste, const QDate& abrechnungsDatum);

    // A selected row that cannot enter the file, with the reason; it keeps its status.
    std::function<void(const QString& message)> meldung;
    // After each selected row.
    std::function<void(int done)> fortschritt;
    // The server's now, read anew for each header.
    std::function<QDateTime()> serverNow;
    // Numbers the message ids of one frame's lifetime.
    int* msgIdZaehler = nullptr;

    // The creditor identifier of the account of the current list row; empty when none.
    QString glaeubigerId() const;
    // The provider account is read from the first selected row (the list admits one account).
    // The SEPA files; DataError (nothing stored, no file left) on failure. Answers the files written.
    QStringList ExportSEPA(const QString& fileName);
    // The DTAUS file (direct debits); DataError as above.
    QStringList ExportDTA(const QString& fileName, const QDate& workstationToday);

    int bezahlt() const { return m_bezahlt; }
    // Makes the first selected row current (its account is the export's); DataError without one.
    void goToFirstSelected();

private:
    template <class AddRow> void walkSelected(AddRow&& add);
    template <class Work> QStringList runExport(Work&& work);
    void refuse(const QString& prefix, const QString& reason) const;
    // The rows that enter the files; their statuses are written together behind the walk.
    void notePaid();
    void storePaid();

    DbConnection& m_db;
    Dataset& m_liste;
    QDate m_datum;
    int m_bezahlt = 0;
    QList<GezeigteRechnung> m_bezahlen;
};
