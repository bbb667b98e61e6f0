/*
 * Writes billing cases into the centre's database, from the transfer row down to the single
 * visits. The transfer's id goes into each prescription, the prescription's id into its position
 * and document, and the position's id into the visits. Each id is read from the connection
 * directly after its insert, before another insert replaces it. A case is stored in one
 * transaction, completely or not at all, while the transfer row is inserted outside of it.
 */
#include "billing/run/srzh/record/srzh_centre_record.h"

#include <QVariantList>

#include "billing/run/srzh/srzh_centre_sql.h"
#include "data/core/db_connection.h"

namespace {
// Dates up to 01.01.1900 stand for "none" in the program's data.
QVariant centreDate(const QDate& date)
{
    // The limit itself counts as none: 01.01.1900 becomes NULL, 02.01.1900 is stored.
    return date.isValid() && date > QDate(1900, 1, 1) ? QVariant(date) : QVariant();
}

QVariant textOrNull(const QString& text)
{
    // Trimming only decides whether there is text; a text that is not blank is stored with its
    // outer spaces.
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}
} // namespace

qint64 InsertSrzhTransfer(DbConnection& centre, const QString& billingIk, const QString& customerNo)
{
    centre.execute(SqlSrzhTransferInsert(), {billingIk, customerNo});
    // This session's own row (LAST_INSERT_ID), whatever other workstations insert meanwhile.
    return centre.lastInsertId().toLongLong();
}

bool WriteSrzhCase(DbConnection& centre, qint64 transfer, const SrzhCentreCase& c,
                   const std::function<void()>& beforeCommit)
{
    // The visits go into one statement built for their number, which needs at least one row. False
    // here means nothing was written.
    if (c.visits.empty())
        return false;
    Transaction transaction(centre);
    centre.execute(SqlSrzhPrescriptionInsert(), {transfer,
                                                 c.belegnummer,
                                                 c.belegnummerdruck,
                                                 c.name,
                                                 c.vorname,
                                                 c.plz,
                                                 c.ort,
                                                 c.strasse,
                                                 centreDate(c.geburtsdatum),
                                                 c.versnr,
                                                 centreDate(c.verschreibungsdatum),
                                                 centreDate(c.genehmigungsdatum),
                                                 textOrNull(c.genehmigungskennzeichen),
                                                 c.betriebsstaettennummer,
                                                 c.lebenslangearztnummer,
                                                 c.kassenik,
                                                 c.abrechnungscode,
                                                 c.bruttogesamt.toDecimalText(),
                                                 c.status,
                                                 c.verordnungsart,
                                                 c.bundesland,
                                                 c.ideinlieferungsart,
                                                 c.idabrechnungsart});
    const qint64 prescription = centre.lastInsertId().toLongLong();
    // The case has a single position, so its amount is the same total as the prescription's and
    // its quantity is the number of visits.
    centre.execute(SqlSrzhPositionInsert(), {prescription, c.positionsnummer, c.bruttogesamt.toDecimalText(),
                                             qint64(c.visits.size()), c.bezeichnung});
    const qint64 position = centre.lastInsertId().toLongLong();
    QVariantList visitValues;
    // Four values per visit, in the order the statement expects: 3 visits give 12 values for 3
    // rows.
    for (const auto& v : c.visits)
        visitValues << position << v.behandlungsdatum << v.einzelpreis.toDecimalText() << (v.eTNB ? 1 : 0);
    if (centre.execute(SqlSrzhVisitsInsert(int(c.visits.size())), visitValues) != qint64(c.visits.size()))
        return false; // the guard rolls the case back
    if (!c.dokument.isEmpty())
        centre.execute(SqlSrzhDocumentInsert(), {prescription, c.dokument});
    // Runs once all rows are written but not yet committed: an exception from it leaves the
    // function before the commit and undoes the case.
    if (beforeCommit)
        beforeCommit();
    transaction.commit();
    return true;
}

QString SrzhPositionName(const QString& positionsnummer)
{
    static const std::pair<const char*, const char*> names[] = {
        {"604503", "Rehabilitationssport"},
        {"604504", "Herzsport"},
        {"604507", "Rehabilitationssport schwerstbehinderter Menschen"},
        {"604508", "Kinder-Herzsport"},
        {"604509", "Rehabilitationssport im Wasser"},
        {"604510", "Rehabilitationssport zur Stärkung des Selbstbewusstseins"},
    };
    for (const auto& [number, name] : names) {
        // Only the exact number matches: "604504" gives "Herzsport", while an unlisted number or
        // one with a space falls through to the empty text. The names are decoded as UTF-8 because
        // of the umlaut.
        if (positionsnummer == QLatin1String(number))
            return QString::fromUtf8(name);
    }
    // Empty text, not NULL: the centre's column is left empty.
    return QString(QLatin1String(""));
}
