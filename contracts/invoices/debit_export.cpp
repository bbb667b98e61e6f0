/*
 * Writes the selected invoices of a list into bank debit files, SEPA or DTA, and stores them as
 * paid in the same run. ExportSEPA and ExportDTA each give runExport two steps: build walks the
 * selected rows and refuses or notes each one, and save writes the files. Between them storePaid
 * stores the paid status inside a transaction and reports the positions it had to leave out. These
 * positions index both m_bezahlen as build filled it and the export's own list of debits, so the
 * two must grow together. The commit comes last, and a failure before it removes the files already
 * written.
 */
#include "contracts/invoices/debit_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <cerrno>
#include <limits>
#include <utility>

#include "contracts/invoices/invoice_list_rules.h"
#include "contracts/invoices/invoice_run.h"
#include "contracts/invoices/invoices_sql.h"
#include "contracts/record/invoice_record.h"
#include "contracts/record/invoice_values.h"
#include "data/core/db_connection.h"
#include "data/core/file_errors.h"
#include "data/dataset/dataset.h"
#include "data/domain/dta_writer.h"
#include "data/domain/iban.h"
#include "data/domain/sepa_check.h"
#include "data/domain/sepa_writer.h"
#include "data/session/global_db_values.h"

namespace {

// ASCII only, so that umlauts and separators never reach a file name: "12-34 ä" gives "1234".
QString OnlyLettersAndDigits(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            out += c;
    }
    return out;
}

QString ListText(const Dataset& liste, const char* name)
{
    return liste.fieldByName(QLatin1String(name)).asString().trimmed();
}

// The files of a run that fails are removed again; a file the run did not create stays.
void RemoveFiles(const QStringList& files)
{
    for (const QString& file : files)
        QFile::remove(file);
}

// The name with "_n" before its extension: "a/b.xml" → "a/b_2.xml".
QString NummerierterName(const QString& fileName, int n)
{
    // QFileInfo looks for the suffix in the last path part only, so a dot in a folder name does
    // not count. For "a/b.xml" the stem is 7 - 3 - 1 = 3 characters; without a suffix the number
    // goes at the end.
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const qsizetype stem = suffix.isEmpty() ? fileName.size() : fileName.size() - suffix.size() - 1;
    return fileName.left(stem) + u'_' + QString::number(n) + fileName.mid(stem);
}

// Creates a file of the run and writes it. The name is taken only when no file has it (another
// desk's export of the same second into a shared folder keeps its own); otherwise the next free
// numbered one. Bank data: readable by the user only. Answers the name written; a file that could
// not be filled is removed again.
QString SaveOwnFile(const QString& fileName, const QByteArray& bytes)
{
    constexpr int kVersuche = 1000;
    for (int n = 1; n <= kVersuche; ++n) {
        const QString name = n == 1 ? fileName : NummerierterName(fileName, n);
        QFile file(name);
        // Cleared so that the message does not report the code of an earlier call.
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            const QString fehler = GermanFileError(errno);
            // A taken name leads to the next number. A link whose target is missing does not count
            // as existing and is asked for separately; any other failure ends the export.
            const QFileInfo info(name);
            if (info.exists() || info.isSymLink())
                continue;
            throw DataError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(name, fehler));
        }
        // The flush brings out write errors while the file can still be refused. The error text is
        // taken before close, which may change errno, and error() is asked again after it.
        errno = 0;
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        const QString fehler = GermanFileError(errno);
        file.close();
        if (written && file.error() == QFileDevice::NoError)
            return name;
        QFile::remove(name);
        throw DataError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(name, fehler));
    }
    throw DataError(
        QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: alle Namen sind vergeben").arg(fileName));
}

// A written SEPA file read back and held against the banks' rules before any invoice counts as
// paid: a file that breaks one is refused whole (the run removes it), naming each contract and field.
void CheckSepaDatei(const QString& file, const QHash<QString, QString>& vertraege)
{
    QFile datei(file);
    const QByteArray bytes = datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    const QList<SepaFeldFehler> fehler = SepaNachrichtFehler(bytes);
    if (fehler.isEmpty())
        return;
    constexpr int kGezeigt = 10;
    QString text = QStringLiteral("Die SEPA-Datei \"%1\" entspricht nicht den Regeln der Banken und wurde "
                                  "gelöscht; keine Abrechnung wurde als bezahlt gespeichert.\r\n")
                       .arg(QDir::toNativeSeparators(file));
    // An error without a debit id belongs to the file's header. Otherwise the id leads to the
    // contract as the list shows it, or stands itself when it is not in the map.
    for (const SepaFeldFehler& f : fehler.mid(0, kGezeigt)) {
        const QString wo = f.endToEndId.isEmpty()
                               ? QStringLiteral("Kopfdaten der Datei")
                               : vertraege.value(f.endToEndId, QStringLiteral("Vertrag ") + f.endToEndId);
        text += QStringLiteral("\r\n") + wo + QStringLiteral(", ") + f.feld + QStringLiteral(": ") + f.grund;
    }
    // With 13 errors, ten are listed and the text ends with "... und 3 weitere".
    if (fehler.size() > kGezeigt)
        text += QStringLiteral("\r\n... und %1 weitere").arg(fehler.size() - kGezeigt);
    throw DataError(text);
}

// The customers of the selected rows who were debited before (or have an invoice to be debited),
// read in one statement for the whole export.
QSet<QString> KundenMitLastschrift(DbConnection& db, Dataset& liste)
{
    // Customer ids are grouped by location, each id once, because a customer is identified by both
    // together.
    QMap<int, QStringList> kunden;
    for (liste.first(); !liste.eof(); liste.next()) {
        if (liste.fieldByName(QStringLiteral("FSEL")).asInteger() != fsAusgewaehlt)
            continue;
        QStringList& ids = kunden[liste.fieldByName(QStringLiteral("Standort_ID")).asInteger()];
        const QString id = ListText(liste, "Kunden_ID");
        if (!ids.contains(id))
            ids << id;
    }
    QSet<QString> bekannt;
    const SqlRows rows = db.select(SqlKundenMitLastschrift(kunden));
    // The keys must come from KundenSchluessel, as those ExportSEPA looks up do; otherwise known
    // customers would count as new.
    for (size_t i = 0; i < rows.rows.size(); ++i)
        bekannt.insert(KundenSchluessel(rows.value(i, QStringLiteral("StandortID")).toInt(),
                                        rows.value(i, QStringLiteral("Kunden_ID")).toString()));
    return bekannt;
}

} // namespace

// For 05.03.2024 14:07:09, "100 200" and "12-34" the name is "20240305140709_100200_1234" in the
// folder. The extension is appended as given and must bring its dot.
QString LastschriftDateiname(const QString& folder, const QDateTime& stamp, const QString& blz, const QString& kto,
                             const QString& extension)
{
    return folder + u'/' + stamp.toString(QStringLiteral("yyyyMMddhhmmss")) + u'_' + OnlyLettersAndDigits(blz) + u'_' +
           OnlyLettersAndDigits(kto) + extension;
}

// "a.xml" becomes "a_ELAS.xml" for first debits and "a_FLAS.xml" for recurring ones. A name
// without ".xml" stays as it is for both, and SaveOwnFile then numbers the second file.
QString SepaDateiname(const QString& fileName, bool erstlastschrift)
{
    const qsizetype at = fileName.indexOf(QLatin1String(".xml"));
    if (at < 0)
        return fileName;
    QString name = fileName;
    return name.replace(at, 4, erstlastschrift ? QStringLiteral("_ELAS.xml") : QStringLiteral("_FLAS.xml"));
}

// At least four days after the server's date: on 01.03.2024 an invoice date of 03.03. gives
// 05.03., while 10.03. stays. An invalid invoice date compares as earlier and gives the earliest
// day too.
QDate SepaAusfuehrungsdatum(const QDate& abrechnungsDatum, const QDate& serverDatum)
{
    const QDate frueheste = serverDatum.addDays(4);
    return abrechnungsDatum > frueheste ? abrechnungsDatum : frueheste;
}

// The number keeps two files of the same second apart. The other parts take 23 characters and the
// suffix of the payment block 5 more, which leaves 7 digits within the 35 characters SEPA allows
// for an id.
QString SepaNachrichtId(const QDateTime& stamp, qint64 nummer)
{
    return QStringLiteral("Movanta-") + stamp.toString(QStringLiteral("yyyyMMddhhmmss")) + u'-' +
           QString::number(nummer);
}

QString SepaZahlungsblockId(const QString& nachrichtId, bool erstlastschrift)
{
    return nachrichtId + (erstlastschrift ? QStringLiteral("-FRST") : QStringLiteral("-RCUR"));
}

// SEPA and DTA files draw from the same counter.
qint64 LastschriftNummer(DbConnection& db)
{
    return TGlobalDbValues(&db).NextNumber(QStringLiteral("LASTSCHRIFT_NR"));
}

// Gives for example "VERTRAG 4711, KOSTEN VON 01.03.24 BIS 31.03.24".
QString LastschriftVerwendungszweck(const QString& vertragNr, const QDate& von, const QDate& bis)
{
    const QString format = QStringLiteral("dd.MM.yy");
    return QStringLiteral("VERTRAG ") + vertragNr + QStringLiteral(", KOSTEN VON ") + von.toString(format) +
           QStringLiteral(" BIS ") + bis.toString(format);
}

// Reads the list's current row and does not check it; ExportSEPA does that with
// SepaDatensatzFehler before it takes the record.
void FillSepaDatensatz(const Dataset& liste, TZorvDevSepaDatensatz& record)
{
    // CheckSepaDatei finds the contract of a faulty debit again by this id.
    record.EndToEndId = ListText(liste, "Vertrag_ID");
    // The customer id followed by the location padded to three digits: customer 815 at location 7
    // gives "815007". A location above 999 is not cut.
    record.MndtId =
        ListText(liste, "Kunden_ID") +
        QStringLiteral("%1").arg(liste.fieldByName(QStringLiteral("Standort_ID")).asInteger(), 3, 10, QLatin1Char('0'));
    record.DbtrNm = SepaText(ListText(liste, "KIHKD"));
    record.DbtrIBAN = MakeIban(ListText(liste, "BLZKD"), ListText(liste, "KTOKD"));
    record.Betrag = liste.fieldByName(QStringLiteral("ZahlungsBetrag")).asMoney();
    record.Ustrd = SepaText(LastschriftVerwendungszweck(ListText(liste, "VertragNr"),
                                                        liste.fieldByName(QStringLiteral("IntervallBeginn")).asDate(),
                                                        liste.fieldByName(QStringLiteral("IntervallEnde")).asDate()));
    const QDate gueltigAb = liste.fieldByName(QStringLiteral("GueltigAb")).asDate();
    const QDate mandat = liste.fieldByName(QStringLiteral("LastschriftVon")).asDate();
    // The signature date is never before the contract's begin when both dates are valid:
    // LastschriftVon 15.02.2024 with a begin on 01.03.2024 gives 01.03.2024. A missing date gives
    // the begin as well.
    record.DtOfSgntr = mandat.isValid() && mandat >= gueltigAb ? mandat : gueltigAb;
}

// The total is paid plus refused: 7 paid and 2 refused read "7 von 9". Without a file the first
// text stands whatever the counts are, and the refused ones are still listed below it.
QString LastschriftErgebnis(int bezahlt, const QStringList& dateien, const QList<AbgewieseneLastschrift>& abgewiesen)
{
    QString text;
    if (dateien.isEmpty())
        text = QStringLiteral("Es wurde keine Lastschrift-Datei geschrieben: keine der ausgewählten Abrechnungen "
                              "konnte übernommen werden.");
    else if (abgewiesen.isEmpty())
        text = QStringLiteral("Alle ausgewählten Abrechnungen (%1) wurden übernommen.").arg(bezahlt);
    else
        text = QStringLiteral("%1 von %2 ausgewählten Abrechnungen wurden übernommen.")
                   .arg(bezahlt)
                   .arg(bezahlt + abgewiesen.size());
    if (!abgewiesen.isEmpty()) {
        text += QStringLiteral("\n\nNicht übernommen:");
        for (const AbgewieseneLastschrift& a : abgewiesen)
            text += QStringLiteral("\nVertr.Nr. ") + a.vertragNr + QStringLiteral(", ") + a.kunde +
                    QStringLiteral(": ") + a.grund;
    }
    if (!dateien.isEmpty()) {
        text += dateien.size() == 1 ? QStringLiteral("\n\nGeschriebene Datei:")
                                    : QStringLiteral("\n\nGeschriebene Dateien:");
        for (const QString& datei : dateien)
            text += u'\n' + QDir::toNativeSeparators(datei);
    }
    return text;
}

VertragLastschriftExport::VertragLastschriftExport(DbConnection& db, Dataset& liste, const QDate& abrechnungsDatum)
    : m_db(db), m_liste(liste), m_datum(abrechnungsDatum)
{
}

// Reads the current row, so the list must stand on a selected one; goToFirstSelected sees to that.
QString VertragLastschriftExport::glaeubigerId() const
{
    return GetGlaeubigerID(m_db, ListText(m_liste, "Dienstleister_ID"), ListText(m_liste, "BKID_Dienstleister"));
}

// Calls add with the list standing on each selected row in turn, so add must not move the list.
// The progress counts refused rows as well.
template <class AddRow> void VertragLastschriftExport::walkSelected(AddRow&& add)
{
    int done = 0;
    for (m_liste.first(); !m_liste.eof(); m_liste.next()) {
        if (m_liste.fieldByName(QStringLiteral("FSEL")).asInteger() != fsAusgewaehlt)
            continue;
        add();
        if (fortschritt)
            fortschritt(++done);
    }
}

// The step save gets the list of written files by reference and adds each one as soon as it
// exists, so that a later failure can still remove it.
template <class Build, class Save>
QStringList VertragLastschriftExport::runExport(bool sepa, Build&& build, Save&& save)
{
    QStringList written;
    // Cleared here so that a second export on the same object does not mix in the results of the
    // first.
    m_abgewiesen.clear();
    m_bezahlen.clear();
    m_lastschriftVorher.clear();
    try {
        build();
        // No event runs from here on: the transaction stays short and nothing joins it. Its invoice
        // writes check what is committed after their lock, and the files take only the debits they
        // stored: those still as shown.
        Transaction transaction(m_db, TransactionReads::Committed);
        const QSet<qsizetype> abgewiesen = storePaid(sepa);
        save(written, abgewiesen);
        // Committed once the files are saved: a failure before leaves every invoice as it was.
        transaction.commit();
    } catch (...) {
        // The transaction object is already gone here, as unwinding destroys it before the handler
        // runs. The count m_bezahlt stays at the 0 the exports set at their start.
        RemoveFiles(written);
        m_bezahlen.clear();
        throw;
    }
    m_bezahlt = static_cast<int>(m_bezahlen.size());
    return written;
}

// Used while build runs, before the transaction opens, so the message may wait for the user
// without holding locks.
void VertragLastschriftExport::refuse(const QString& prefix, const QString& reason)
{
    m_abgewiesen.append({ListText(m_liste, "VertragNr"), ListText(m_liste, "Kunde"), reason});
    if (meldung)
        meldung(prefix + QStringLiteral("\r\n\r\n") + reason + QStringLiteral("\r\n\r\n") +
                QStringLiteral("Die Abrechnung wird nicht in die Lastschrifterstellung übernommen."));
}

// Keeps the current row as shown, which the status write compares with the stored one. The caller
// adds its own debit right after, so that both lists keep the same positions.
void VertragLastschriftExport::notePaid()
{
    m_bezahlen.append(GezeigteRechnungAusListe(m_liste));
}

// Stores the noted invoices as paid and returns the positions left out. With five noted and
// position 2 refused it returns {2} and m_bezahlen keeps four; the returned positions still count
// from the list before it shrank.
QSet<qsizetype> VertragLastschriftExport::storePaid(bool sepa)
{
    QList<AbgewieseneRechnung> abgewiesen;
    // A false result ends the whole run, while single refusals come back in the list. The earlier
    // debits and the creditor id are passed for SEPA only, as the DTA export puts neither into its
    // file.
    if (!RechnungenLastschriftBezahlt(m_db, m_bezahlen, m_datum, &ListenZeilenJetzt,
                                      sepa ? &m_lastschriftVorher : nullptr, &abgewiesen,
                                      sepa ? &m_glaeubigerId : nullptr))
        throw DataError(QStringLiteral("Abrechnungen der Lastschrift wurden inzwischen an einem anderen Arbeitsplatz "
                                       "geändert. Bitte aktualisieren Sie die Liste."));
    // Listed after the writes: no message box while the transaction is open.
    QSet<qsizetype> stellen;
    for (const AbgewieseneRechnung& a : std::as_const(abgewiesen)) {
        const GezeigteRechnung& r = m_bezahlen.at(a.index);
        m_abgewiesen.append({r.vertragNr, r.vertrag.kunde, a.grund});
        stellen.insert(a.index);
    }
    QList<GezeigteRechnung> bezahlt;
    for (qsizetype i = 0; i < m_bezahlen.size(); ++i) {
        if (!stellen.contains(i))
            bezahlt << m_bezahlen.at(i);
    }
    m_bezahlen = bezahlt;
    return stellen;
}

// Leaves the list on the first selected row. The exports take the creditor's name, bank details
// and id for the whole run from it.
void VertragLastschriftExport::goToFirstSelected()
{
    for (m_liste.first(); !m_liste.eof(); m_liste.next()) {
        if (m_liste.fieldByName(QStringLiteral("FSEL")).asInteger() == fsAusgewaehlt)
            return;
    }
    throw DataError(QStringLiteral("Es wurden keine als Lastschrift exportierbaren Abrechnungen ausgewählt."));
}

QStringList VertragLastschriftExport::ExportSEPA(const QString& fileName)
{
    m_bezahlt = 0;
    goToFirstSelected();
    // The creditor's values are copied before build moves the list; when the headers are written
    // it no longer stands on this row.
    const QString kih = SepaText(ListText(m_liste, "KIHDL"));
    const QString iban = MakeIban(ListText(m_liste, "BLZDL"), ListText(m_liste, "KTODL"));
    const QString gid = glaeubigerId();
    // Kept for storePaid, which hands it to the status writes.
    m_glaeubigerId = gid;
    if (gid.isEmpty())
        throw DataError(QStringLiteral("Keine Gläubiger-ID vorhanden - kontaktieren Sie den Support"));
    const QString fehler = SepaGlaeubigerFehler(kih, iban, gid);
    if (!fehler.isEmpty())
        throw DataError(fehler);

    TZorvDevSepaWriter erst;
    TZorvDevSepaWriter folge;
    folge.SepaSeqTp = TZorvDevSepaSeqTp::stRCUR;
    // Each file's message id is taken when its header is written, and its payment block follows.
    QString nachrichtId;
    for (const auto& [writer, first] : {std::pair{&erst, true}, std::pair{&folge, false}}) {
        // Both writers share nachrichtId. This works because save builds one document after the
        // other, so a payment header reads the id its own file has just set.
        writer->onGetTransferHeaderData = [this, kih, &nachrichtId](TZorvDevSepaTransferHeader& header) {
            const QDateTime now = serverNow();
            nachrichtId = SepaNachrichtId(now, LastschriftNummer(m_db));
            header.MessageID = nachrichtId;
            header.CreateDateTime = now;
            header.Zahlungsempfaenger = kih;
        };
        writer->onGetPaymentHeaderData = [this, kih, iban, gid, first = first,
                                          &nachrichtId](TZorvDevSepaPaymentHeader& header) {
            const QDateTime now = serverNow();
            header.Cdtr = kih;
            header.CdtrAcct = iban;
            header.BtchBookg = true;
            header.PmtInfId = SepaZahlungsblockId(nachrichtId, first);
            header.PrvtId = gid;
            header.CoreMode = QStringLiteral("CORE");
            // The server's date counts here, not the desk's, so a wrong workstation clock does not
            // shift the collection.
            header.ReqdColltnDt = SepaAusfuehrungsdatum(m_datum, now.date());
        };
    }

    // The debits of the rows noted as paid, each with its customer.
    QList<std::pair<TZorvDevSepaDatensatz, QString>> saetze;
    QHash<QString, QString> vertraege; // a debit's id → the contract as the list shows it
    const auto build = [&] {
        // What the files say of first debits holds when they are stored: the status writes check it.
        m_lastschriftVorher = KundenMitLastschrift(m_db, m_liste);
        // Reading the known customers has moved the list to its end; the walk starts again at the
        // first row.
        walkSelected([&] {
            TZorvDevSepaDatensatz record;
            FillSepaDatensatz(m_liste, record);
            const QString grund = SepaDatensatzFehler(record);
            if (!grund.isEmpty()) {
                refuse(QStringLiteral("SEPA-Fehler:"), grund);
                return;
            }
            // A refused row has returned above, so m_bezahlen and saetze grow together and one
            // index means the same debit in both.
            notePaid();
            vertraege.insert(record.EndToEndId, QStringLiteral("Vertr.Nr. ") + ListText(m_liste, "VertragNr") +
                                                    QStringLiteral(" (") + ListText(m_liste, "Kunde") + u')');
            saetze.append({record, KundenSchluessel(m_liste.fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                                                    ListText(m_liste, "Kunden_ID"))});
        });
    };
    return runExport(true, build, [&](QStringList& written, const QSet<qsizetype>& abgewiesen) {
        // A customer's second debit of the run is recurring.
        QSet<QString> debitiert = m_lastschriftVorher;
        // With two invoices of a new customer the first goes into the file of first debits and the
        // second into the recurring one. If the status write left out the first, the second
        // becomes the first debit, because skipped rows do not mark the customer.
        for (qsizetype i = 0; i < saetze.size(); ++i) {
            if (abgewiesen.contains(i))
                continue;
            const auto& [record, kunde] = saetze.at(i);
            (debitiert.contains(kunde) ? folge : erst).AddDatensatz() = record;
            debitiert.insert(kunde);
        }
        // Only a file whose every field keeps its rule counts as paid.
        for (const auto& [writer, first] : {std::pair{&erst, true}, std::pair{&folge, false}}) {
            // A kind without debits gives no file, so a run writes none, one or two.
            if (writer->Count() == 0)
                continue;
            // Noted in written before the check, so that runExport also removes a file the check
            // refuses.
            written << SaveOwnFile(SepaDateiname(fileName, first), writer->BuildDocument());
            CheckSepaDatei(written.last(), vertraege);
        }
    });
}

QStringList VertragLastschriftExport::ExportDTA(const QString& fileName, const QDate& workstationToday)
{
    m_bezahlt = 0;
    goToFirstSelected();
    TZorvDevDTAWriter dta;
    dta.today = [workstationToday] { return workstationToday; };
    dta.setDTADirection(TZorvDevDTADirection::dtaCreditor);
    dta.setMyBankCode(ListText(m_liste, "BLZDL"));
    dta.setMyAccountCode(ListText(m_liste, "KTODL"));
    dta.setMyAccountName(ListText(m_liste, "KIHDL"));
    dta.setMyReference(LastschriftNummer(m_db));
    if (!dta.Open())
        throw DataError(QStringLiteral("DTA-Fehler: ") + dta.LastError());

    // The bookings the writer took, for writing it anew without the debits the status writes left out.
    struct Buchung {
        QString blz;
        QString kto;
        QString zweck;
        qint32 cents;
        QString name;
    };
    QList<Buchung> buchungen;
    const auto build = [&] {
        walkSelected([&] {
            const Money betrag = m_liste.fieldByName(QStringLiteral("ZahlungsBetrag")).asMoney();
            // Amounts above 2147483647 cents (21.474.836,47 EUR) do not fit the writer's 32-bit
            // field and are passed as 0 instead of wrapping in the cast.
            const qint64 cents = betrag.cents() > std::numeric_limits<qint32>::max() ? 0 : betrag.cents();
            const Buchung buchung{
                ListText(m_liste, "BLZKD"), ListText(m_liste, "KTOKD"),
                LastschriftVerwendungszweck(ListText(m_liste, "VertragNr"),
                                            m_liste.fieldByName(QStringLiteral("IntervallBeginn")).asDate(),
                                            m_liste.fieldByName(QStringLiteral("IntervallEnde")).asDate()),
                static_cast<qint32>(cents), ListText(m_liste, "KIHKD")};
            // The writer takes a booking at once, unlike the SEPA export, which fills its writers
            // only after the status writes. This is why accepted bookings are also kept in
            // buchungen.
            if (!dta.AddBooking(buchung.blz, buchung.kto, 0, buchung.zweck, buchung.cents, buchung.name)) {
                refuse(QStringLiteral("DTA-Fehler:"), dta.LastError());
                return;
            }
            notePaid();
            buchungen << buchung;
        });
    };
    return runExport(false, build, [&](QStringList& written, const QSet<qsizetype>& abgewiesen) {
        // A booking already taken is dropped by starting over: with position 1 of three left out,
        // 0 and 2 are added again. A left-out position counts as success, and the first failure
        // ends the loop.
        if (!abgewiesen.isEmpty()) {
            dta.Clear();
            bool neu = dta.Open();
            for (qsizetype i = 0; neu && i < buchungen.size(); ++i) {
                const Buchung& b = buchungen.at(i);
                neu = abgewiesen.contains(i) || dta.AddBooking(b.blz, b.kto, 0, b.zweck, b.cents, b.name);
            }
            if (!neu)
                throw DataError(QStringLiteral("DTA-Fehler: ") + dta.LastError());
        }
        // Every booking refused: no file, and the dialog says why.
        if (m_bezahlen.isEmpty())
            return;
        if (!dta.Finish())
            throw DataError(QStringLiteral("DTA-Fehler: ") + dta.LastError());
        // Only adds the prefix to the message; SaveOwnFile has removed a half-written file itself,
        // and runExport ends the run.
        try {
            // The buffer holds DTAUS characters only, which Latin-1 writes one byte each.
            written << SaveOwnFile(fileName, dta.Buffer().toLatin1());
        } catch (const DataError& e) {
            throw DataError(QStringLiteral("DTA-Fehler: ") + e.message());
        }
    });
}
