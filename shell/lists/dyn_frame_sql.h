#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The builder of a list screen's statement. SelectFields holds the field lines, one per entry:
//
//   tab_kunden.Kunden_ID                                         a plain column, taken as it stands
//   CWS (, )[tab_kunden.Name_2,tab_kunden.Name_1] AS Kunde       a concatenated column: separator in
//                                                                 "( )", members in "[ ]", alias
//
// "CWS" and "AS" (both case-sensitive) tell the two apart: a line holding only one of them is
// neither, and building refuses it (DataError naming the line) instead of leaving it out, which
// would give a wrong column list or a dangling comma. A plain column whose name holds "AS" in
// capitals ("KASSE") is refused the same way.
//
// BuildSelectSQL writes the statement line by line: "Select", the select list, "FROM", table,
// joins, "WHERE ( 1 = 1 ", the search condition over the search fields, ")" and, unless the archive
// is searched, the archive condition. The caller appends its own lines. The search text enters
// the statement only as a quoted literal.
class TZorvDevDynFrameSQL : public QObject {
    Q_OBJECT
public:
    // How the empty text inside NULLIF is written: '' (current list base) or "" (older base).
    enum class EmptyTextQuote { Single, Double };

    explicit TZorvDevDynFrameSQL(QObject* owner = nullptr, EmptyTextQuote quote = EmptyTextQuote::Single);

    QStringList& SelectFields() { return m_selectFields; }
    const QStringList& SelectFields() const { return m_selectFields; }
    // Columns that mark archived rows; empty: istArchiv.
    QStringList& ArchiveFields() { return m_archiveFields; }
    const QStringList& ArchiveFields() const { return m_archiveFields; }
    // The aliases of the concatenated columns met while building and their field lines, in the
    // same order; they only grow.
    const QStringList& ConcatAliases() const { return m_concatAliases; }
    const QStringList& ConcatSpecs() const { return m_concatSpecs; }

    // searchFields: nullptr writes no search condition; an empty list searches every plain column
    // and every member of the concatenated ones; an alias of a concatenated column searches its
    // members. archiveSearch: current and archived rows. Lines are joined by CR LF.
    // Throws DataError for a field line the grammar does not take.
    QString BuildSelectSQL(const QStringList* searchFields, const QString& searchText, const QString& table,
                           const QString& joins, bool archiveSearch);
    // The select-list item of the concatenated column in line `index` of fields, with a trailing
    // "," unless it is the last line; members receives the member columns when given.
    QString BuildConcatColumn(const QStringList& fields, int index, QStringList* members = nullptr);
    // CONCAT_WS('<separator>',NULLIF(m1,''),NULLIF(m2,'')...): empty members and their separators
    // are left out.
    QString BuildConcatExpression(const QString& separator, const QStringList& members) const;

private:
    QStringList membersOfAlias(const QString& alias) const;

    QStringList m_selectFields;
    QStringList m_archiveFields;
    QStringList m_concatAliases;
    QStringList m_concatSpecs;
    EmptyTextQuote m_quote;
};

// One field line taken apart.
struct DynFieldLine {
    enum class Kind { Plain, Concat };
    Kind kind = Kind::Plain;
    QString column; // plain
    QString separator;
    QStringList members;
    QString alias;
};

// Throws DataError naming the (1-based) line when the grammar does not take it.
DynFieldLine ParseDynFieldLine(const QString& text, int line);

// The condition a list adds for a letter tab: "AND " + the name-initial condition of the letter
// (on Name_2 of the alias when given).
QString SqlLetterTabCondition(const QString& letter, const QString& alias);
// "LIKE '<value>'" with "%" by mode: 4 before and after, 1 before, 2 after.
QString SqlLikeCondition(const QString& value, int mode);
