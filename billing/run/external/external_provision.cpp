/*
 * Hands the cases of a run over to the tables of an outside billing service. ProvideExternal
 * checks the client id, takes the run lock and the receipt series and fills one ExternalProvision
 * that the cases share. For each case ProvideExternalCase reads everything with a single
 * statement, checks it and works out texts and prices in memory, and only then opens the
 * transaction that writes the rows and closes the case. A DataError from any of these steps ends
 * in the one handler of ProvideExternal.
 */
#include "billing/run/external/external_provision.h"

#include <vector>

#include "billing/cases/billing_case.h"
#include "billing/cases/case_data.h"
#include "billing/cases/case_data_sql.h"
#include "billing/run/billing_run.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/external/external_provision_sql.h"
#include "billing/run/record/billing_case_record.h"
#include "data/core/db_connection.h"
#include "data/domain/prescription_kinds.h"
#include "data/session/global_db_values.h"

namespace {
// What the cases of one provision share.
struct ExternalProvision {
    // ProvideExternal fills this struct by position, so the order of the fields must match its
    // initializer.
    BillingRun& run;
    QString mandantId;
    qint64 receiptBase = 0;
    FeeCatalogue catalogue;
    bool legacyTotals = false;
};

// A null or unreadable date becomes an empty text, which is what the insert then writes.
QString IsoDateOf(const QVariant& value)
{
    const QDate day = value.toDate();
    return day.isValid() ? day.toString(Qt::ISODate) : QString();
}

// Raised when an insert reports another number of rows than it was given.
void RaiseExportDataFailed()
{
    throw DataError(QStringLiteral("Fehler bei Erstellen der Exportdaten"));
}

// The checks stand before the transaction, so a refused case has written nothing that would need
// undoing.
void ProvideExternalCase(ExternalProvision& provision)
{
    BillingRun& run = provision.run;
    const BillingRunData& data = run.data();
    DbConnection& db = run.connection();
    if (!IsRehaKind(data.runKind))
        RaiseInvalidKind();
    // Taken before the case's own checks, so that LastCaseKey names this case in the hint when one
    // of them raises.
    const BillingRun::TakenCase taken = run.NextCase();
    // One statement reads the stage, the card, the billed period and the visits.
    const SqlRows stage = db.select(SqlExternalCase(taken.rezeptId, taken.standort));
    if (stage.isEmpty())
        throw DataError(QStringLiteral("Verordnungsdaten nicht gefunden"));
    // Reads the first row only, which is enough for the case's columns: the rows of a case differ
    // just in the visit and its fee.
    auto value = [&stage](const char* column) { return stage.value(0, QLatin1String(column)); };
    if (value("RezeptArtID").toInt() != data.runKind)
        RaiseInvalidKind();
    if (value("IK").toString() != data.billingIk)
        throw DataError(QStringLiteral("Institutionskennzeichen fehlerhaft"));
    const QDateTime providedAt = value("AR_Datum").toDateTime();
    // A position that is no number becomes 0: " 12 " gives 12, while "A12" or an empty text gives
    // 0. With 0 the case has no catalogue price and no visit rows are written.
    bool numeric = false;
    int position = value("RehaPosNr").toString().trimmed().toInt(&numeric);
    if (!numeric)
        position = 0;
    const QString rehaKatNr = value("RehaKatNr").isNull() ? QStringLiteral("0") : value("RehaKatNr").toString();

    const InsuredPerson person = InsuredPersonOf(stage);
    const SqlRows& catalogue = provision.catalogue.rows();
    const QVariantList& entry = provision.catalogue.LocateCatalogEntry(rehaKatNr, position);
    const QString tariffCode = entry.value(catalogue.columnIndex(QStringLiteral("TK"))).toString();
    Money casePrice;
    QString caseDescription;
    if (position > 0) {
        casePrice = Money::fromCents(entry.value(catalogue.columnIndex(QStringLiteral("WertInCent"))).toLongLong());
        caseDescription = CollapseBlanks(entry.value(catalogue.columnIndex(QStringLiteral("Bezeichnung"))).toString());
    }
    // WertInCent and Bezeichnung are read below as the two columns after this one, so
    // SqlExternalCase must keep the three side by side.
    const int visitDay = stage.columnIndex(QStringLiteral("VisitDay"));
    // The left join gives a case without visits one row with a NULL day, so looking at the first
    // row is enough.
    if (stage.rows[0].value(visitDay).isNull())
        throw DataError(QStringLiteral("Keine Einträge im Besuchsverlauf gefunden"));

    const ArsKey key{provision.mandantId, taken.rezeptId, taken.standort, data.runTime};
    ArsPrescription row;
    row.billingIk = data.billingIk;
    // Only the part above the last six digits is kept, so the run's cases share one number: a base
    // of 12345000017 gives "12345000000".
    row.receiptNumber = QString::number(provision.receiptBase / 1000000) + QStringLiteral("000000");
    row.verordnetAm = IsoDateOf(value("Ausstellungsdatum"));
    row.genehmigtAm = IsoDateOf(value("GueltigAb"));
    row.lastName = person.lastName;
    row.firstName = person.firstName;
    row.birthDate = person.birthDate;
    row.street = person.street;
    row.postalCode = person.postalCode;
    row.city = person.city;
    row.insuranceNo = person.insuranceNo;
    row.status = person.status;
    row.insurerIk = person.insurerIk;
    row.doctorNo = value("VertragsarztNr").toString();
    row.bsnr = value("BSNR").toString();
    // A tariff code of any other length than five characters is written as an empty text.
    row.tariffCode = tariffCode.size() == 5 ? tariffCode : QString();

    // The service reads the rows of a case only together with its closing.
    Transaction transaction(db, TransactionReads::Committed);
    if (db.execute(SqlArsPrescriptionInsert(key, row)) != 1)
        RaiseExportDataFailed();
    // The closing stores the visits the service's rows carry, while the case's visits are still
    // those read with them; without a position no visit row is written and the closing counts.
    OutputVisits carried;
    if (position != 0) {
        std::vector<ArsVisit> visits;
        visits.reserve(stage.rows.size());
        carried.mark = value("VisitsMark").toString();
        for (const QVariantList& visit : stage.rows) {
            // A visit without a fee valid on its day takes the case's catalogue entry.
            const QVariant cents = visit.value(visitDay + 1);
            const QVariant description = visit.value(visitDay + 2);
            // With a catalogue price of 1200 cents, one visit with a fee of 1250 and one without
            // are written as 12.50 and 12.00. The closing then gets a count of 2 and a sum of
            // 2450, taken from the very prices written.
            const Money price = cents.isNull() ? casePrice : Money::fromCents(cents.toLongLong());
            // The size before the insertion plus one numbers the visits from 1 in the order of the
            // statement.
            visits.push_back({static_cast<int>(visits.size()) + 1, visit.value(visitDay).toDate(),
                              QString::number(position),
                              description.isNull() ? caseDescription : CollapseBlanks(description.toString()),
                              MoneyText(false, price)});
            ++carried.count;
            carried.cents += price.cents();
        }
        if (db.execute(SqlArsVisitsInsert(key, visits)) != static_cast<qint64>(visits.size()))
            RaiseExportDataFailed();
    }
    // providedAt is the AR_Datum read together with the visits, so the closing is told which stage
    // these rows came from.
    CloseBillingCase(db, taken.standort, taken.rezeptId, data.runTime,
                     ExternalPlaceholderReceipt(provision.receiptBase), {}, data.benutzerId, providedAt,
                     {value("BilledUntil").toDate(), provision.legacyTotals, carried});
    transaction.commit();
}
} // namespace

// The prefix is case-sensitive and the digits are compared with '0' to '9', as QChar::isDigit
// would also accept digits of other scripts. "MV00012345" passes, "MV1234567" is too short.
bool IsValidMandantId(const QString& mandantId)
{
    if (mandantId.size() != 10 || !mandantId.startsWith(QLatin1String("MV")))
        return false;
    for (const QChar c : mandantId.mid(2)) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A leading or trailing run also stays as one blank, as nothing is trimmed. The cut comes last, so
// the 255 characters are counted in the collapsed text.
QString CollapseBlanks(const QString& text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        if (c.unicode() <= 32) {
            if (!blank)
                collapsed += QLatin1Char(' ');
            blank = true;
        } else {
            collapsed += c;
            blank = false;
        }
    }
    return collapsed.left(255);
}

// A base of 42000007 gives "00000042". The width only pads, so a longer number would not be
// shortened.
QString ExternalPlaceholderReceipt(qint64 receiptNumberBase)
{
    return QStringLiteral("%1").arg(receiptNumberBase / 1000000, 8, 10, QLatin1Char('0'));
}

void ProvideExternal(BillingRun& run)
{
    DbConnection& db = run.connection();
    const BillingRunData& data = run.data();
    try {
        run.SetSubCaption(kChannelExternal);
        TGlobalDbValues globals(&db);
        const QString mandantId = globals.GetMandantId();
        if (!IsValidMandantId(mandantId))
            throw DataError(QStringLiteral("Ungültige Mandant_ID"));
        const BillingRunLock runLock(db, data.billingIk);
        const ReceiptNumbers numbers(db, data.billingIk, data.runTime);
        ExternalProvision provision{run, mandantId, numbers.base(), FeeCatalogue(db), globals.FixLegacyARFields()};
        // NextCase inside ProvideExternalCase moves CaseIndex on, which ends this loop. A case is
        // marked done only after its transaction has been committed.
        while (run.CaseIndex < run.caseCount()) {
            ProvideExternalCase(provision);
            run.MarkLastCaseDone();
            run.StepProgress();
        }
    } catch (const DataError& e) {
        run.AddFailureHint(e, run.LastCaseKey());
        throw;
    }
    run.CaseIndex = -1;
    if (run.clearHints)
        run.clearHints();
    run.AddHint(QStringLiteral("Die Abrechnungsdaten wurden zur externen Abrechnung bereitgestellt."));
    if (run.jingle)
        run.jingle();
}
