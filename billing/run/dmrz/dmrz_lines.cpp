/*
 * Turns billing cases into CSV lines, one per visit. The stage row of a case gives the fields its
 * lines share and the window of its visits; each visit then adds its day, price, service and line
 * number. BuildDmrzLines reads one case with two queries, while DmrzBatch reads many cases at once
 * and answers from memory. Both use the same helpers, so checks and field contents stay alike. Bad
 * case data comes back as false with a text, whereas a character that can't be encoded throws.
 */
#include "billing/run/dmrz/dmrz_lines.h"

#include "billing/run/dmrz/dmrz_sql.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/windows1252.h"
#include "data/domain/billing_receipts.h"

namespace {
// Field numbers (1-based) of the line.
enum DmrzField {
    // Positions without a name here, such as 3 or 6, are written as empty fields.
    fBelegnummer = 1,
    fBelegdatum = 2,
    fVerordnetAm = 4,
    fGenehmigtAb = 5,
    fGkz = 7,
    fCode10 = 8,
    fVorname = 9,
    fNachname = 10,
    fStrasse = 11,
    fPlz = 12,
    fOrt = 13,
    fGeburtsdatum = 14,
    fVersichertenNr = 15,
    fStatus = 16,
    fKassenIk = 17,
    fArztNr = 18,
    fZeilenBeleg = 24,
    fDatum1 = 25,
    fDatum2 = 26,
    fDatum3 = 27,
    fNullNull = 28,
    fMenge = 30,
    fPreis = 31,
    fNull1 = 32,
    fEins = 33,
    fNull2 = 34,
    fNull3 = 35,
    fPosNr1 = 36,
    fPosNr2 = 37,
    fVierzig = 39,
    fLeistung = 40,
    fBsnr = 41,
    fLeIk = 49,
    fNull4 = 54,
    fSchluss = 68,
};
} // namespace

QString DmrzDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

namespace {
// The visits the lines of the stage in `row` cover: after AR_Von up to AR_Bis or the earlier
// cancellation day.
DmrzVisitWindow VisitWindowOf(const SqlRows& stage, size_t row, const QString& rezeptId, int standort)
{
    const QDate arBis = stage.value(row, QStringLiteral("AR_Bis")).toDate();
    QDate end = arBis;
    const QDate cancelled = stage.value(row, QStringLiteral("AbgebrochenAm")).toDate();
    // Only a cancellation before AR_Bis shortens the window: AR_Von 10 March, AR_Bis 31 March and
    // cancelled on 20 March cover 11 to 20 March.
    if (cancelled.isValid() && cancelled < arBis)
        end = cancelled;
    return {rezeptId, standort, stage.value(row, QStringLiteral("AR_Von")).toDate().addDays(1), end};
}

// The fields the lines of the stage in `row` share, after its checks; false with errorText.
bool SharedFields(const SqlRows& stage, size_t row, const DmrzCaseInput& input, QStringList& fields, QString& errorText,
                  QDateTime* providedAt)
{
    auto value = [&stage, row](const char* column) { return stage.value(row, QLatin1String(column)); };
    auto text = [&value](const char* column) { return value(column).toString(); };
    // Set before the checks, so the caller has the stamp even when the case is refused below.
    if (providedAt)
        *providedAt = value("ProvidedAt").toDateTime();
    // The birth date is stored as text, so it is parsed here and later written in the file's own
    // format; unreadable text stops the case.
    const QDate birthDate = TextToDateDDMMYYYY(text("Geburtsdatum"));
    if (!birthDate.isValid()) {
        errorText = QStringLiteral("ungültiges Geburtsdatum");
        return false;
    }
    // Gives five characters whatever the length of the input: "1" becomes "10000", and "30001" is
    // cut to "3000" and becomes "30000".
    const QString status = text("Versichertenstatus").left(4).leftJustified(4, QLatin1Char('0')) + QLatin1Char('0');
    QString insurerIk = text("KassenNrAR").trimmed();
    // A 7-character number is completed to nine, so "1234567" becomes "101234567". Only the length
    // is checked, not that the characters are digits.
    if (insurerIk.size() == 7)
        insurerIk.prepend(QStringLiteral("10"));
    if (insurerIk.size() != 9) {
        errorText = QStringLiteral("ungültige Kassennummer");
        return false;
    }
    // A planned number goes before the stored one; an empty one means that the stage already has
    // its number.
    const QString bn = input.plannedBn.isEmpty() ? text("BN") : input.plannedBn;
    // Going through a number drops leading zeros, "07" becoming "7"; text that isn't a number
    // gives "0".
    const QString position = QString::number(text("RehaPosNr").trimmed().toInt());

    fields = QStringList(kDmrzFieldCount);
    // Takes the 1-based field number; the list has a fixed size, so no field number may exceed
    // kDmrzFieldCount.
    auto set = [&fields](int field, const QString& v) { fields[field - 1] = v; };
    set(fBelegnummer, bn);
    set(fBelegdatum, DmrzDateText(input.runTime.date()));
    set(fVerordnetAm, DmrzDateText(value("Ausstellungsdatum").toDate()));
    set(fGenehmigtAb, DmrzDateText(value("GueltigAb").toDate()));
    set(fGkz, text("GKZ"));
    set(fCode10, input.code10);
    set(fVorname, text("Vorname"));
    set(fNachname, text("Familienname"));
    set(fStrasse, text("Strasse"));
    set(fPlz, text("PLZ"));
    set(fOrt, text("Ortsname"));
    set(fGeburtsdatum, DmrzDateText(birthDate));
    set(fVersichertenNr, text("VersichertenNr"));
    set(fStatus, status);
    set(fKassenIk, insurerIk);
    set(fArztNr, text("VertragsArztNr"));
    set(fNullNull, QStringLiteral("00"));
    set(fMenge, CentsText(100));
    for (const int zero : {fNull1, fNull2, fNull3, fNull4})
        set(zero, QStringLiteral("0,00"));
    set(fEins, QStringLiteral("1"));
    set(fPosNr1, position);
    set(fPosNr2, position);
    set(fVierzig, QStringLiteral("40"));
    set(fBsnr, text("BSNR"));
    set(fLeIk, text("IK_LE"));
    set(fSchluss, QStringLiteral("0"));
    return true;
}

// One line per visit (Datum, WertInCent, Bezeichnung first), numbered from the receipt number in
// the shared fields; false with errorText when there is none. `carried` (when given) adds them up.
bool AppendVisitLines(std::vector<QStringList>& lines, QStringList fields, std::span<const QVariantList* const> visits,
                      QString& errorText, OutputVisits* carried)
{
    // `fields` is this function's own copy and is reused for each visit, so whatever differs
    // between visits must be set anew in the loop.
    auto set = [&fields](int field, const QString& v) { fields[field - 1] = v; };
    const QString bn = fields[fBelegnummer - 1];
    // Restarts with each case, so the first line of a case is number 1.
    int n = 0;
    for (const QVariantList* visit : visits) {
        const QString day = DmrzDateText(visit->value(0).toDate());
        set(fZeilenBeleg, LineReceiptNumber(bn, ++n));
        for (const int dateField : {fDatum1, fDatum2, fDatum3})
            set(dateField, day);
        set(fPreis, CentsText(visit->value(1).toLongLong()));
        set(fLeistung, visit->value(2).toString());
        lines.push_back(fields);
        // Adds the same cents that went into the price field: two visits at 2550 cents give count
        // 2 and 5100 cents. The totals must have been reset beforehand.
        if (carried) {
            ++carried->count;
            carried->cents += visit->value(1).toLongLong();
        }
    }
    // A stage without visits is an error, so no case passes without a line in the file.
    if (n == 0) {
        errorText = QStringLiteral("keine Besuche gefunden");
        return false;
    }
    return true;
}

// The separator keeps keys apart: id "12" at location 3 gives "12/3", id "1" at location 23 gives
// "1/23". The batch stores and looks up with this key, so both sides must build it here.
QString CaseHashKey(const QString& rezeptId, int standort)
{
    return rezeptId + QLatin1Char('/') + QString::number(standort);
}
} // namespace

namespace {
// The mark of the stage in `row` into a fresh `visits` (when given).
void StartOutputVisits(OutputVisits* visits, const SqlRows& stage, size_t row)
{
    // Zeroes the count and the cents along with setting the mark, so it has to run before the
    // visit lines are added.
    if (visits)
        *visits = {stage.value(row, QStringLiteral("VisitsMark")).toString(), 0, 0};
}
} // namespace

bool BuildDmrzLines(DbConnection& db, std::vector<QStringList>& lines, const DmrzCaseInput& input, QString& errorText,
                    bool clearFirst, QDateTime* providedAt, OutputVisits* carried)
{
    // Without clearing, the lines are appended to those already there.
    if (clearFirst)
        lines.clear();
    // The last argument tells a new run, which has a planned number, from the repeat of a past
    // one.
    const SqlRows stage =
        db.select(SqlDmrzCase(input.rezeptId, input.standort, input.runTime, !input.plannedBn.isEmpty()));
    if (stage.isEmpty()) {
        errorText = QStringLiteral("Verordnung nicht gefunden!");
        return false;
    }
    QStringList fields;
    if (!SharedFields(stage, 0, input, fields, errorText, providedAt))
        return false;
    StartOutputVisits(carried, stage, 0);
    const DmrzVisitWindow window = VisitWindowOf(stage, 0, input.rezeptId, input.standort);
    const SqlRows visits = db.select(SqlDmrzVisits(input.rezeptId, input.standort, window.from, window.to));
    // Holds pointers into `visits`, which outlives them here; the batch passes its rows in the
    // same form.
    std::vector<const QVariantList*> rows;
    rows.reserve(visits.rows.size());
    for (const QVariantList& visit : visits.rows)
        rows.push_back(&visit);
    return AppendVisitLines(lines, fields, rows, errorText, carried);
}

// Reads the stages of all cases with one query and their visits with a second, then sorts both by
// case key. The key is taken from the first two columns of a stage and from columns 3 and 4 of a
// visit, so the column order of both queries matters.
DmrzBatch::DmrzBatch(DbConnection& db, std::span<const BillingCase> cases, const QDateTime& runTime)
    : m_stages(db.select(SqlDmrzCases(cases, runTime, true)))
{
    std::vector<DmrzVisitWindow> windows;
    for (size_t row = 0; row < m_stages.rows.size(); ++row) {
        const QString rezeptId = m_stages.rows[row].value(0).toString();
        const int standort = m_stages.rows[row].value(1).toInt();
        const QString key = CaseHashKey(rezeptId, standort);
        // The first stage of a case, as the single read takes it.
        if (m_stageOfCase.contains(key))
            continue;
        m_stageOfCase.insert(key, row);
        windows.push_back(VisitWindowOf(m_stages, row, rezeptId, standort));
    }
    // With no stage found there is nothing to query; lines() then reports each case as not found.
    if (windows.empty())
        return;
    m_visits = db.select(SqlDmrzVisitsOfCases(windows));
    // The stored pointers refer to the rows of m_visits, so m_visits must not change once this
    // loop has run.
    for (const QVariantList& visit : m_visits.rows)
        m_visitsOfCase[CaseHashKey(visit.value(3).toString(), visit.value(4).toInt())].push_back(&visit);
}

bool DmrzBatch::lines(std::vector<QStringList>& lines, const DmrzCaseInput& input, QString& errorText,
                      QDateTime* providedAt, OutputVisits* carried) const
{
    // Clears without being asked, unlike BuildDmrzLines, so the result holds one case only.
    lines.clear();
    const QString key = CaseHashKey(input.rezeptId, input.standort);
    const auto stage = m_stageOfCase.constFind(key);
    if (stage == m_stageOfCase.cend()) {
        errorText = QStringLiteral("Verordnung nicht gefunden!");
        return false;
    }
    QStringList fields;
    if (!SharedFields(m_stages, *stage, input, fields, errorText, providedAt))
        return false;
    StartOutputVisits(carried, m_stages, *stage);
    // A case without visits has no entry and passes an empty span, which ends in the same error as
    // in the single read.
    const auto visits = m_visitsOfCase.constFind(key);
    return AppendVisitLines(lines, fields,
                            visits == m_visitsOfCase.cend() ? std::span<const QVariantList* const>()
                                                            : std::span<const QVariantList* const>(*visits),
                            errorText, carried);
}

QString QuoteField(const QString& value, int maxLength)
{
    // Cuts before the quotes are doubled, so maxLength counts characters of the value and can't
    // split a doubled quote; 0 means no limit. The value a"b becomes "a""b".
    QString quoted = maxLength != 0 ? value.left(maxLength) : value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DmrzLineText(const QStringList& fields)
{
    QString line;
    for (const QString& field : fields) {
        // Works as the test for the first field because even an empty field adds its two quotes to
        // the line.
        if (!line.isEmpty())
            line += QLatin1Char(';');
        line += QuoteField(field, 0);
    }
    return line;
}

QByteArray DmrzLineBytes(const QStringList& fields)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        qsizetype bad = 0;
        // Encoded field by field, so that the error can name the field; nothing is replaced by a
        // substitute character.
        const std::optional<QByteArray> field = EncodeWindows1252Strict(QuoteField(fields[i], 0), &bad);
        if (!field) {
            const QString quoted = QuoteField(fields[i], 0);
            // `bad` is a position in the quoted text, not in the field itself. A character outside
            // the basic plane takes two code units and must be shown whole.
            const QString character = quoted.mid(bad, quoted[bad].isHighSurrogate() ? 2 : 1);
            throw DataError(QStringLiteral("Das Zeichen \"%1\" in Feld %2 (\"%3\") kann in der DMRZ-Datei "
                                           "(Windows-1252) nicht geschrieben werden.")
                                .arg(character)
                                .arg(i + 1)
                                .arg(fields[i]));
        }
        if (i > 0)
            bytes += ';';
        bytes += *field;
    }
    // Every line ends with CR LF, the last one of the file too.
    return bytes + "\r\n";
}

QString DmrzFileName(const QString& billingIk, const QDateTime& runTime)
{
    // A run of 5 March 2024 at 14:07:09 for IK 123456789 gives DMRZ-IK123456789-240305140709.csv.
    // The time goes down to the second, so two runs of one IK within the same second would share a
    // name.
    return QStringLiteral("DMRZ-IK%1-%2.csv").arg(billingIk, runTime.toString(QStringLiteral("yyMMddHHmmss")));
}

QString DmrzDoneMessage(bool again, const QString& filePath)
{
    // The path is joined in and not passed through arg(), so a percent sign in it stays as it is.
    return QStringLiteral("Die Abrechnungsdaten wurden ") + (again ? QStringLiteral("erneut ") : QString()) +
           QStringLiteral("zur Übertragung an das DMRZ bereitgestellt:\r\n\r\n \"") + filePath +
           QStringLiteral("\"\r\n\r\nNach erfolgreicher Übertragung der CSV-Datei an das DMRZ werden dort Rechnungen "
                          "erstellt, die als PDF-Dokument heruntergeladen und ausgedruckt werden können.\r\n\r\n"
                          "Die Rechnungsnummern werden bei der Rechnungserstellung durch das DMRZ vergebenen und "
                          "können den Rechnungen entnommen und nach MOVANTA übertragen werden.\r\n");
}
