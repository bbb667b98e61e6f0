/*
 * Translates the number of a prescription kind into its table, column, id prefix and display
 * texts, and an id's prefix back into the number. The functions keep no state and build on each
 * other: the table and column choices rest on the kind tests, and both the prefix search and the
 * SQL expression take their prefixes from KindPrefix, so a changed prefix reaches them together. A
 * number outside the four kinds mostly yields an empty text, which a caller has to check before
 * putting it into SQL.
 */
#include "data/domain/prescription_kinds.h"

#include "data/core/sql_literals.h"

bool IsPrescriptionKind(int rezeptArtId)
{
    return rezeptArtId == raRehasport || rezeptArtId == raFunktionstraining || rezeptArtId == raPhysiotherapie ||
           rezeptArtId == raErgotherapie;
}

bool IsRehaKind(int rezeptArtId)
{
    return rezeptArtId == raRehasport || rezeptArtId == raFunktionstraining;
}

bool IsTherapyKind(int rezeptArtId)
{
    return rezeptArtId == raPhysiotherapie || rezeptArtId == raErgotherapie;
}

QString PrescriptionTable(int rezeptArtId)
{
    if (IsRehaKind(rezeptArtId))
        return QStringLiteral("tab_rezepte");
    // Only kinds 3 and 5 get this far, as 1 and 2 have already returned.
    if (IsPrescriptionKind(rezeptArtId))
        return QStringLiteral("tab_rezepte_pt");
    return {};
}

QString CreationColumn(int rezeptArtId)
{
    if (IsRehaKind(rezeptArtId))
        return QStringLiteral("Erfassungdatum");
    if (IsPrescriptionKind(rezeptArtId))
        return QStringLiteral("Erfassungsdatum");
    return {};
}

QString KindPrefix(int rezeptArtId)
{
    switch (rezeptArtId) {
    case raRehasport:
        return QStringLiteral("RR");
    case raFunktionstraining:
        return QStringLiteral("FR");
    case raPhysiotherapie:
        return QStringLiteral("PR");
    case raErgotherapie:
        return QStringLiteral("ER");
    default:
        return {};
    }
}

int KindOfRezeptId(const QString& rezeptId)
{
    // The comparison is case-sensitive, so "rr…" gives 0. Only kinds with a prefix may stand in
    // this list: KindPrefix is empty for others, and every id starts with an empty text.
    for (int kind : {raRehasport, raFunktionstraining, raPhysiotherapie, raErgotherapie}) {
        if (rezeptId.startsWith(KindPrefix(kind)))
            return kind;
    }
    return 0;
}

QString EditorTitle(int rezeptArtId)
{
    switch (rezeptArtId) {
    case raRehasport:
    case raFunktionstraining:
        return QStringLiteral("Antrag auf Kostenübernahme");
    case raPhysiotherapie:
        return QStringLiteral("Heilmittelverordnung 13");
    case raErgotherapie:
        return QStringLiteral("Heilmittelverordnung 18");
    default:
        return {};
    }
}

QString KindText(int rezeptArtId, bool capitalised)
{
    if (IsRehaKind(rezeptArtId))
        return capitalised ? QStringLiteral("Die Verordnung ") : QStringLiteral("die Verordnung ");
    if (IsPrescriptionKind(rezeptArtId))
        return capitalised ? QStringLiteral("Das Rezept ") : QStringLiteral("das Rezept ");
    return {};
}

QString ShortKindName(int rezeptArtId)
{
    // Only kind 1 has a shorter name; the rest, unknown numbers with their empty text included, go
    // through FullKindName.
    return rezeptArtId == raRehasport ? QStringLiteral("Rehasport") : FullKindName(rezeptArtId);
}

QString FullKindName(int rezeptArtId)
{
    switch (rezeptArtId) {
    case raRehasport:
        return QStringLiteral("Rehabilitationssport");
    case raFunktionstraining:
        return QStringLiteral("Funktionstraining");
    case raPhysiotherapie:
        return QStringLiteral("Physiotherapie");
    case raErgotherapie:
        return QStringLiteral("Ergotherapie");
    default:
        return {};
    }
}

QString SqlRehaKindNameOfId(const QString& idColumn, const QString& otherwise)
{
    // The column and `otherwise` enter the statement as raw SQL, so a literal passed as
    // `otherwise` must bring its own quotes.
    QString sql = QStringLiteral("CASE LEFT(") + idColumn + QStringLiteral(",2)");
    for (int kind : {raRehasport, raFunktionstraining})
        sql += QStringLiteral(" WHEN ") + sqlfString(KindPrefix(kind), true) + QStringLiteral(" THEN ") +
               sqlfString(ShortKindName(kind), true);
    return sql + QStringLiteral(" ELSE ") + otherwise + QStringLiteral(" END");
}

QString ServiceKindName(int kind)
{
    if (IsPrescriptionKind(kind))
        return FullKindName(kind);
    if (kind == 0 || kind == 4 || kind == 6)
        return QStringLiteral("Vertrag");
    return QStringLiteral("k.A.");
}

int FormVersionForIssueDate(const QDate& ausstellungsdatum)
{
    // The last day of version 1 is included: 30.06.2011 gives 1, 01.07.2011 gives 2. An invalid
    // date sorts before every valid one in Qt and so gives 1.
    return ausstellungsdatum <= QDate(2011, 6, 30) ? 1 : 2;
}

QString PrescriptionKindLabel(int rezeptArtId)
{
    switch (rezeptArtId) {
    case raRehasport:
        return QStringLiteral("R");
    case raFunktionstraining:
        return QStringLiteral("Fkt");
    case raPhysiotherapie:
        return QStringLiteral("PT");
    case raErgotherapie:
        return QStringLiteral("ER");
    default:
        return {};
    }
}
