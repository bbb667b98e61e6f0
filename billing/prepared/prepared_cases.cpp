/*
 * Turns stored case values into the short marks and labels of the list and checks the ticked rows
 * before a billing run. The small functions keep no state, and CollectRunCases reuses the two
 * signature functions, so the list's marks and the hand-over judge signatures alike.
 */
#include "billing/prepared/prepared_cases.h"

#include "data/core/db_error.h"

QString ExternalMark(int ikModus)
{
    return (ikModus & 1) != 0 ? QStringLiteral("X") : QString();
}

QString ArLabel(int ar, const QString& stufe)
{
    if (stufe == QLatin1String("bereitTA"))
        return QString::number(ar) + QStringLiteral(".AR");
    if (stufe == QLatin1String("bereitEA"))
        return QString::number(ar) + QStringLiteral("EAR");
    return QString::number(ar) + QStringLiteral("<inv>");
}

QString KindLetter(int rezeptArtId)
{
    switch (rezeptArtId) {
    case 1:
        return QStringLiteral("R");
    case 2:
        return QStringLiteral("F");
    default:
        return {};
    }
}

QString SignatureMark(const QString& signaturId)
{
    return signaturId.trimmed().isEmpty() ? QString() : QStringLiteral("1");
}

QString VisitSignatureMark(int countDSig, int countAR)
{
    if (countDSig <= 0)
        return {};
    return countDSig == countAR ? QStringLiteral("1") : QStringLiteral("2");
}

QDate LatestBillingDay(const QDate& serverDate)
{
    return serverDate.addDays(-1);
}

RunHandOver CollectRunCases(const std::vector<PreparedCase>& selected, int runKind, int ikModus, bool signaturesOn)
{
    RunHandOver handOver;
    for (const PreparedCase& c : selected) {
        if (c.kind != runKind)
            throw DataError(QStringLiteral("Die VO-Art weicht ab"));
        if (c.ikModus != ikModus)
            throw DataError(QStringLiteral("Fehler im IK-Modus"));
        // Cutting comes before the length check, so a longer id passes as its first ten characters
        // and only a shorter one raises the error.
        const QString id = c.rezeptId.trimmed().left(10);
        if (id.length() != 10)
            throw DataError(QStringLiteral("Ungültige Rezept-ID"));
        handOver.cases.push_back({id, c.standort, c.ar});
        if (c.voUpload > 0)
            ++handOver.scannedCaseCount;
        // A case without signed visits needs neither signature, and one failing case is enough to
        // set the flag.
        if (signaturesOn && !VisitSignatureMark(c.countDSig, c.countAR).isEmpty() &&
            (SignatureMark(c.uel).isEmpty() || SignatureMark(c.leb).isEmpty()))
            handOver.missingSignature = true;
    }
    return handOver;
}
