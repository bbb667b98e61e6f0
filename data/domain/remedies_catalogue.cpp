/*
 * Turns the user's group, letter and search choices into SQL text for the remedies catalogue and
 * runs the small queries for prices, insurers and assignments. A provider group is a number from 1
 * to 9 that appears in three forms: a bit in Leistungserbringer, the leading digit of a billing
 * position, and an index into the caption tables. The Sql functions return statement text without
 * touching the database, while the functions taking a DbConnection execute theirs at once. The
 * anonymous helpers supply the shared SQL fragments, so the template list and the category list
 * test group membership in the same way.
 */
#include "data/domain/remedies_catalogue.h"

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"

namespace {
// Indexed by group - 1, whereas kFilterEntries has an extra entry in front and is indexed by the
// group itself.
const char* const kGroupCaptions[kHmkGroupCount] = {
    "Masseur, Masseur und med. Bademeister",
    "Krankengymnast/Physiotherapeut",
    "Logopäde/Sprachtherapeut/Atem-, Sprech und Stimmlehrer (Schule Schlaffhorst-Andersen)",
    "Sonst. Sprachtherapeut(Verwendung soweit abweichende landesrechtl.Vergütungsregelungen bestehen)",
    "Ergotherapeut",
    "Krankenhaus",
    "Podologe",
    "Leistungserbringer von ambulanten Vorsorgeleistungen in anerkannten Kurorten",
    "Sonstiges",
};

// The filters word two groups differently from the editor.
const char* const kFilterEntries[kHmkGroupCount + 1] = {
    "--- Leistungen aller Leistungserbringer anzeigen ---",
    "1.  Masseur, Masseur und med. Bademeister",
    "2.  Krankengymnast/Physiotherapeut",
    "3.  Logopäde/Sprachtherapeut/Atem-, Sprechund Stimmlehrer (Schule Schlaffhorst-Andersen)",
    "4.  Sonst. Sprachtherapeut(Verwendung soweit abweichende landesrechtl.Vergütungsregelungen bestehen)",
    "5.  Ergotherapeut",
    "6.  Krankenhaus",
    "7.  Podologe",
    "8.  Leistungserbringer von ambulanten Vorsorgeleistungen in anerkannten Kurorten",
    "9. Sonstige",
};

// The percent signs go in before quoting, so the result is a finished literal that callers put
// straight after LIKE.
QString containsLiteral(const QString& text)
{
    return sqlfLikeString(u'%' + text + u'%');
}

QString startsWithLiteral(const QString& letter)
{
    return sqlfLikeString(letter + u'%');
}

// The name with its line breaks (CR LF, or LF as typed here) as blanks.
QString oneLine(const QString& column)
{
    // CR LF must be replaced before the lone LF: the other way round the LF would be taken out of
    // the pair and a CR would stay in the name. IFNULL keeps a missing name as empty text, since
    // REPLACE on NULL gives NULL.
    return QStringLiteral("REPLACE(REPLACE(IFNULL(%1, ''), %2, ' '), %3, ' ')")
        .arg(column, sqlfString(QStringLiteral("\r\n")), sqlfString(QStringLiteral("\n")));
}

QString groupCondition(int group, const QString& alias)
{
    // Group n is tested by shifting bit n down to bit 0. A template with Leistungserbringer 6
    // (binary 110) belongs to groups 1 and 2: (6 >> 2) & 1 is 1, (6 >> 3) & 1 is 0.
    return QStringLiteral("((%1.Leistungserbringer >> %2) & 1) = 1").arg(alias).arg(group);
}

// A number outside 1 to 9, not just 0, selects all nine groups.
QList<int> groupsOf(int group)
{
    if (group >= 1 && group <= kHmkGroupCount)
        return {group};
    QList<int> all;
    for (int g = 1; g <= kHmkGroupCount; ++g)
        all << g;
    return all;
}

// The SQL counterpart of HmkPositionKey; both must give the same number, because prices are stored
// under it. The cast drops leading zeros: group 2 with '0501' gives 2 * 10000 + 501 = 20501.
QString positionKeySql(int group, const QString& alias)
{
    return QStringLiteral("(%1 * 10000 + CAST(%2.Positionsnummer AS SIGNED))").arg(group).arg(alias);
}
} // namespace

QString HmkGroupCaption(int group)
{
    // Guards the array access below, where group 7 reads index 6.
    if (group < 1 || group > kHmkGroupCount)
        return {};
    return QString::fromUtf8(kGroupCaptions[group - 1]);
}

QStringList HmkGroupFilterEntries()
{
    // The order of kFilterEntries must stay as it is, since the position in the list doubles as
    // the group number passed to the SQL functions.
    QStringList entries;
    for (const char* entry : kFilterEntries)
        entries << QString::fromUtf8(entry);
    return entries;
}

bool HmkHasGroup(int leistungserbringer, int group)
{
    // The range test comes first because shifting by a negative or too large count is undefined in
    // C++. It also keeps bit 0, which belongs to no group, from counting as one.
    return group >= 1 && group <= kHmkGroupCount && ((leistungserbringer >> group) & 1) == 1;
}

int HmkGroupBits(const QList<int>& groups)
{
    int bits = 0;
    for (int group : groups) {
        // Numbers out of range are skipped, and the OR makes duplicates harmless: 1, 3, 3 gives 2
        // + 8 = 10.
        if (group >= 1 && group <= kHmkGroupCount)
            bits |= 1 << group;
    }
    return bits;
}

int HmkPositionKey(int group, const QString& positionsnummer)
{
    // Empty text needs its own test, as the digit loop below would let it pass and toInt would
    // make it 0.
    if (positionsnummer.isEmpty())
        return -1;
    for (const QChar c : positionsnummer) {
        // Comparing with '0' to '9' also refuses signs and blanks, which toInt alone would accept.
        if (c < u'0' || c > u'9')
            return -1;
    }
    return group * 10000 + positionsnummer.toInt();
}

QString SqlHmkTemplateList(int group, const QString& searchText)
{
    QStringList parts;
    // One SELECT for each group, so a template in groups 1 and 2 comes out twice, under two
    // different numbers.
    for (int g : groupsOf(group)) {
        // The group is put in front as text, so '0501' in group 2 becomes '20501' and keeps its
        // zero. A search for "205" therefore finds it.
        const QString number = QStringLiteral("CONCAT('%1', v.Positionsnummer)").arg(g);
        QString part = QStringLiteral("SELECT v.HML_ID, v.Leistungserbringer, v.Leistungsbezeichnung, ") + number +
                       QStringLiteral(" AS Positionsnummer, ") + oneLine(QStringLiteral("v.Leistungsbezeichnung")) +
                       QStringLiteral(" AS LBZ_Komplett\r\nFROM tab_hmk_vorlage v\r\nWHERE ") +
                       groupCondition(g, QStringLiteral("v"));
        // The number expression is repeated here because a WHERE clause cannot refer to the alias
        // Positionsnummer of its own SELECT.
        if (!searchText.isEmpty())
            part += QStringLiteral("\r\nAND (") + number + QStringLiteral(" LIKE ") + containsLiteral(searchText) +
                    QStringLiteral(" OR v.Leistungsbezeichnung LIKE ") + containsLiteral(searchText) + u')';
        parts << part;
    }
    // The ORDER BY after the last SELECT sorts the whole union, and it compares the numbers as
    // text.
    return parts.join(QStringLiteral("\r\nUNION ALL\r\n")) + QStringLiteral("\r\nORDER BY Positionsnummer ASC");
}

QString SqlHmkCategoryPositions(const QString& akId, const HmkPositionFilter& filter)
{
    const QString ak = sqlfString(akId);
    // A search text switches the letter off for both halves of the union.
    const bool search = !filter.searchText.isEmpty();
    const bool letter = !search && !filter.letter.isEmpty();
    QStringList parts;
    // Template positions the category has not priced.
    for (int g : groupsOf(filter.group)) {
        // The same expression serves as the output column and as the key looked up among the
        // priced rows. A template '0501' in groups 1 and 2 with a price for 10501 alone still
        // appears as unpriced 20501.
        const QString key = positionKeySql(g, QStringLiteral("v"));
        QString part = QStringLiteral("SELECT ") + ak + QStringLiteral(" AS Abrechnungskategorie_ID, ") + key +
                       QStringLiteral(" AS Positionsnummer, CAST(0 AS DECIMAL(10,2)) AS Einzelpreis, "
                                      "CAST(0 AS DECIMAL(10,2)) AS Einzelzuzahlung, "
                                      "v.Leistungsbezeichnung AS Bezeichnung_bei_KK\r\n"
                                      "FROM tab_hmk_vorlage v\r\nWHERE ") +
                       groupCondition(g, QStringLiteral("v")) +
                       QStringLiteral("\r\nAND NOT EXISTS (SELECT 1 FROM tab_hmk_abrechnungskatalog p "
                                      "WHERE p.Abrechnungskategorie_ID = ") +
                       ak + QStringLiteral(" AND p.Positionsnummer = ") + key + u')';
        if (search) {
            const QString text = containsLiteral(filter.searchText);
            // The template's own number: its position number then holds the text as well.
            part += QStringLiteral("\r\nAND (v.Positionsnummer LIKE ") + text +
                    QStringLiteral(" OR v.Leistungsbezeichnung LIKE ") + text + u')';
        } else if (letter) {
            part += QStringLiteral("\r\nAND v.Leistungsbezeichnung LIKE ") + startsWithLiteral(filter.letter);
        }
        parts << part;
    }
    // Priced positions.
    QString priced = QStringLiteral("SELECT p.Abrechnungskategorie_ID, p.Positionsnummer, p.Einzelpreis, "
                                    "p.Einzelzuzahlung, p.Bezeichnung_bei_KK\r\n"
                                    "FROM tab_hmk_abrechnungskatalog p\r\nWHERE p.Abrechnungskategorie_ID = ") +
                     ak;
    // Here the search covers the stored number, group digit included, and it does not look at the
    // chosen group.
    if (search) {
        const QString text = containsLiteral(filter.searchText);
        priced += QStringLiteral("\r\nAND (CAST(p.Positionsnummer AS CHAR) LIKE ") + text +
                  QStringLiteral(" OR p.Bezeichnung_bei_KK LIKE ") + text + u')';
    } else if (letter) {
        priced += QStringLiteral("\r\nAND p.Bezeichnung_bei_KK LIKE ") + startsWithLiteral(filter.letter);
        // The group is read from the first digit of the position, so group 2 becomes LIKE '2%'.
        // This restriction applies together with a letter; without one, the priced rows of the
        // category stay in whatever the group.
        if (filter.group >= 1 && filter.group <= kHmkGroupCount)
            priced += QStringLiteral("\r\nAND CAST(p.Positionsnummer AS CHAR) LIKE ") +
                      startsWithLiteral(QString::number(filter.group));
    }
    parts << priced;
    // The outer SELECT derives the one-line name once for both halves and sorts them together.
    return QStringLiteral("SELECT u.*, ") + oneLine(QStringLiteral("u.Bezeichnung_bei_KK")) +
           QStringLiteral(" AS LBZ_Komplett\r\nFROM (\r\n") + parts.join(QStringLiteral("\r\nUNION ALL\r\n")) +
           QStringLiteral("\r\n) u\r\nORDER BY u.Positionsnummer");
}

HmkPrice FindHmkPrice(DbConnection& db, const QString& akId, int positionsnummer)
{
    HmkPrice price;
    // The prices are fetched as text so that Money is built from the decimal digits, without a
    // detour through floating point.
    const SqlRows rows =
        db.select(QStringLiteral("SELECT CAST(Einzelpreis AS CHAR) AS Einzelpreis, CAST(Einzelzuzahlung AS CHAR) AS "
                                 "Einzelzuzahlung, Bezeichnung_bei_KK, MAV\r\nFROM tab_hmk_abrechnungskatalog\r\n"
                                 "WHERE Abrechnungskategorie_ID = ") +
                  sqlfString(akId) + QStringLiteral("\r\nAND Positionsnummer = ") + sqlfInteger(positionsnummer));
    // Without a row the defaults stand: priced false and a single blank as bezeichnung.
    if (rows.isEmpty())
        return price;
    price.priced = true;
    // A text that yields no amount becomes a default Money, yet the position still counts as
    // priced.
    price.einzelpreis =
        Money::fromDecimalText(rows.value(0, QStringLiteral("Einzelpreis")).toString()).value_or(Money());
    price.einzelzuzahlung =
        Money::fromDecimalText(rows.value(0, QStringLiteral("Einzelzuzahlung")).toString()).value_or(Money());
    price.bezeichnung = rows.value(0, QStringLiteral("Bezeichnung_bei_KK")).toString();
    price.mav = rows.value(0, QStringLiteral("MAV")).toInt();
    return price;
}

QString SqlHmkCategoriesOfInsurer(const QString& kassenNr)
{
    // Reihe puts the placeholder (0) before the categories (1) whatever their names, and the outer
    // SELECT drops it again. The inner join leaves out assignments whose category does not exist.
    return QStringLiteral("SELECT AK_ID, Bezeichnung FROM (\r\n"
                          "SELECT 0 AS Reihe, '' AS AK_ID, ") +
           sqlfString(kHmkNoCategoryText) +
           QStringLiteral(" AS Bezeichnung\r\nUNION ALL\r\n"
                          "SELECT 1, kk.AK_ID, k.Bezeichnung\r\nFROM tab_hmk_krankenkasse_kategorie kk\r\n"
                          "INNER JOIN tab_hmk_abrechnungskategorie k ON (k.AK_ID = kk.AK_ID)\r\n"
                          "WHERE kk.KassenNr = ") +
           sqlfString(kassenNr) + QStringLiteral("\r\n) c\r\nORDER BY Reihe, Bezeichnung");
}

QList<HmkCategoryChoice> HmkCategoriesOfInsurer(DbConnection& db, const QString& kassenNr)
{
    QList<HmkCategoryChoice> choices;
    const SqlRows rows = db.select(SqlHmkCategoriesOfInsurer(kassenNr));
    // Because of the placeholder row, a successful query gives at least one choice, even for an
    // insurer without categories.
    for (size_t i = 0; i < rows.rows.size(); ++i)
        choices.append({rows.value(i, QStringLiteral("AK_ID")).toString(),
                        rows.value(i, QStringLiteral("Bezeichnung")).toString()});
    return choices;
}

qint64 CopyHmkInsurerAssignments(DbConnection& db, const QString& fromAkId, const QString& toAkId)
{
    // The new id is selected as a constant beside the insurer numbers of the old category, whose
    // own rows stay. Insurers that toAkId already has are not filtered out, so it should be a
    // category without assignments.
    return db.execute(QStringLiteral("INSERT INTO tab_hmk_krankenkasse_kategorie (KassenNr, AK_ID)\r\n"
                                     "SELECT KassenNr, ") +
                      sqlfString(toAkId) + QStringLiteral("\r\nFROM tab_hmk_krankenkasse_kategorie\r\nWHERE AK_ID = ") +
                      sqlfString(fromAkId));
}
