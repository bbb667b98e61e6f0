/*
 * Builds a list's SELECT statement from text field lines, with two small helpers for single
 * conditions. BuildSelectSQL parses each select field, writes the select list and then adds the
 * search and archive conditions. Concatenated columns leave their alias and field line in two
 * parallel member lists on the way. The search part reads these lists through membersOfAlias, so
 * the select list has to be written first. A field line that does not parse ends the build with a
 * DataError.
 */
#include "shell/lists/dyn_frame_sql.h"

#include <QRegularExpression>

#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/domain/domain_sql.h"

namespace {
const QString kCws = QStringLiteral("CWS");
const QString kAs = QStringLiteral("AS");
// The pattern of an empty search text; BuildSelectSQL compares against it to leave the search
// condition out.
const QString kEmptyPattern = QStringLiteral("'%%'");

[[noreturn]] void refuse(int line, const QString& text, const QString& why)
{
    // The two-argument arg() fills %2 and %3 in one pass, so a field line that itself holds "%3"
    // is not filled in again.
    throw DataError(
        QStringLiteral("Feldliste: Zeile %1 \"%2\" ist keine gültige Feldangabe (%3).").arg(line).arg(text, why));
}

QString likeLine(const QString& column, const QString& pattern)
{
    return QLatin1Char('(') + column + QStringLiteral(" like ") + pattern + QLatin1Char(')');
}

// Adds the lines, separated from what is there by "OR" lines.
void appendAlternatives(QStringList& lines, const QStringList& alternatives)
{
    for (const QString& alternative : alternatives) {
        if (!lines.isEmpty())
            lines << QStringLiteral("OR");
        lines << alternative;
    }
}
} // namespace

DynFieldLine ParseDynFieldLine(const QString& text, int line)
{
    const bool cws = text.contains(kCws);
    const bool as = text.contains(kAs);
    DynFieldLine result;
    if (!cws && !as) {
        if (text.trimmed().isEmpty())
            refuse(line, text, QStringLiteral("leer"));
        // Only the emptiness test trims; the column keeps its blanks.
        result.column = text;
        return result;
    }
    if (cws != as)
        refuse(line, text,
               QStringLiteral("\"CWS\" und \"AS\" stehen nur gemeinsam, für eine verkettete Spalte; "
                              "ein Spaltenname darf \"AS\" nicht in Großbuchstaben enthalten"));

    result.kind = DynFieldLine::Kind::Concat;
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.indexOf(u']');
    // A missing "]" gives -1, which is below open, so this test covers both an absent bracket and
    // a reversed pair.
    if (open < 0 || close < open)
        refuse(line, text, QStringLiteral("die Spalten fehlen in \"[ ]\""));
    // Blanks separate members just as commas do: "[a, b]" gives a and b, and a member cannot
    // contain a blank.
    result.members =
        text.mid(open + 1, close - open - 1).split(QRegularExpression(QStringLiteral("[, ]")), Qt::SkipEmptyParts);
    if (result.members.isEmpty())
        refuse(line, text, QStringLiteral("keine Spalte in \"[ ]\""));
    // The search starts at "]" so that an "AS" inside a member name is not taken for the keyword.
    const qsizetype alias = text.indexOf(kAs, close);
    if (alias < 0)
        refuse(line, text, QStringLiteral("\"AS\" und der Name fehlen nach \"]\""));
    result.alias = text.mid(alias + kAs.size()).trimmed();
    if (result.alias.isEmpty())
        refuse(line, text, QStringLiteral("der Name fehlt nach \"AS\""));

    // Parentheses count only when they open before "[" and close before "]". "CWS (, )[a,b] AS
    // Kunde" gives ", ", "CWS ()[a,b] AS Kunde" an empty separator and "CWS [a,b] AS Kunde" a
    // blank.
    const qsizetype sepOpen = text.indexOf(u'(');
    const qsizetype sepClose = text.indexOf(u')');
    if (sepOpen >= 0 && sepClose > sepOpen && sepOpen < open && sepClose < close)
        result.separator = text.mid(sepOpen + 1, sepClose - sepOpen - 1);
    else
        result.separator = QStringLiteral(" ");
    return result;
}

TZorvDevDynFrameSQL::TZorvDevDynFrameSQL(QObject* owner, EmptyTextQuote quote) : QObject(owner), m_quote(quote) {}

QString TZorvDevDynFrameSQL::BuildConcatExpression(const QString& separator, const QStringList& members) const
{
    // Control characters in the separator, such as line breaks, are dropped before it is quoted.
    QString clean;
    for (QChar c : separator)
        if (c.unicode() >= 32)
            clean += c;
    const QString empty = m_quote == EmptyTextQuote::Single ? QStringLiteral("''") : QStringLiteral("\"\"");
    QStringList parts;
    // NULLIF turns an empty member into NULL, which CONCAT_WS skips: an empty Name_2 with Name_1
    // "Anna" gives "Anna", not ", Anna".
    for (const QString& member : members)
        parts << QStringLiteral("NULLIF(") + member + QLatin1Char(',') + empty + QLatin1Char(')');
    return QStringLiteral("CONCAT_WS(") + sqlfQuoted(clean) + QLatin1Char(',') + parts.join(u',') + QLatin1Char(')');
}

QString TZorvDevDynFrameSQL::BuildConcatColumn(const QStringList& fields, int index, QStringList* members)
{
    const QString& text = fields.at(index);
    const DynFieldLine parsed = ParseDynFieldLine(text, index + 1);
    if (parsed.kind != DynFieldLine::Kind::Concat)
        refuse(index + 1, text, QStringLiteral("keine verkettete Spalte"));
    if (members)
        *members = parsed.members;
    // Aliases compare without regard to case, and one met before keeps its first field line. Equal
    // field lines have equal aliases, so a new alias brings a new line and both lists keep the
    // same positions, which membersOfAlias relies on.
    if (!m_concatAliases.contains(parsed.alias, Qt::CaseInsensitive)) {
        m_concatAliases << parsed.alias;
        if (!m_concatSpecs.contains(text))
            m_concatSpecs << text;
    }
    QString item = BuildConcatExpression(parsed.separator, parsed.members) + QStringLiteral(" AS ") + parsed.alias;
    if (index < fields.size() - 1)
        item += QLatin1Char(',');
    return item;
}

QStringList TZorvDevDynFrameSQL::membersOfAlias(const QString& alias) const
{
    // Escaped and anchored, so that only a whole name matches and a dot in it is no wildcard.
    const qsizetype index = m_concatAliases.indexOf(
        QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(alias)),
                           QRegularExpression::CaseInsensitiveOption));
    if (index < 0 || index >= m_concatSpecs.size())
        return {};
    return ParseDynFieldLine(m_concatSpecs.at(index), int(index) + 1).members;
}

QString TZorvDevDynFrameSQL::BuildSelectSQL(const QStringList* searchFields, const QString& searchText,
                                            const QString& table, const QString& joins, bool archiveSearch)
{
    const QString pattern =
        searchText.isEmpty() ? kEmptyPattern : sqlfLikeQuoted(QLatin1Char('%') + searchText + QLatin1Char('%'));

    QStringList lines{QStringLiteral("Select")};
    // Every column of the select list, for a search over all of them.
    QStringList allColumns;
    const int count = int(m_selectFields.size());
    for (int i = 0; i < count; ++i) {
        const DynFieldLine field = ParseDynFieldLine(m_selectFields.at(i), i + 1);
        if (field.kind == DynFieldLine::Kind::Plain) {
            lines << field.column;
            // The comma gets its own line here, while BuildConcatColumn appends it to its item
            // itself.
            if (i < count - 1)
                lines << QStringLiteral(",");
            allColumns << field.column;
        } else {
            QStringList members;
            lines << BuildConcatColumn(m_selectFields, i, &members);
            allColumns << members;
        }
    }
    lines << QStringLiteral("FROM") << table << joins;
    lines << QStringLiteral("WHERE ( 1 = 1 ");

    if (searchFields && pattern != kEmptyPattern) {
        QStringList condition;
        if (searchFields->isEmpty()) {
            for (const QString& column : allColumns)
                appendAlternatives(condition, {likeLine(column, pattern)});
        } else {
            for (const QString& entry : *searchFields) {
                // SQL does not let WHERE refer to a select alias, so the members are searched
                // instead. An entry without members is taken as a column name.
                const QStringList members = membersOfAlias(entry);
                if (members.isEmpty()) {
                    appendAlternatives(condition, {likeLine(entry, pattern)});
                    continue;
                }
                QStringList memberLines;
                for (const QString& member : members)
                    memberLines << likeLine(member, pattern);
                appendAlternatives(condition, memberLines);
            }
        }
        lines << QStringLiteral("AND") << condition;
    }
    // Closes around the OR alternatives; without it the archive condition would bind only to the
    // last of them.
    lines << QStringLiteral(")");

    if (!archiveSearch) {
        if (m_archiveFields.isEmpty()) {
            lines << QStringLiteral("AND istArchiv = \"0\"");
        } else {
            lines << QStringLiteral("AND (");
            // Every archive column has to be "0", so a row marked in just one of them is left out.
            for (int i = 0; i < m_archiveFields.size(); ++i) {
                if (i > 0)
                    lines << QStringLiteral("AND");
                lines << m_archiveFields.at(i) + QStringLiteral(" = \"0\"");
            }
            lines << QStringLiteral(")");
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString SqlLetterTabCondition(const QString& letter, const QString& alias)
{
    return QStringLiteral("AND ") + SqlNameStartsWith(letter, alias);
}

QString SqlLikeCondition(const QString& value, int mode)
{
    QString pattern = value;
    // Modes other than 1, 2 and 4 add no wildcard. "Mei" becomes "Mei%" with mode 2 and "%Mei%"
    // with mode 4.
    if (mode == 4 || mode == 1)
        pattern.prepend(u'%');
    if (mode == 4 || mode == 2)
        pattern.append(u'%');
    return QStringLiteral("LIKE ") + sqlfLikeQuoted(pattern);
}
