/*
 * Keeps the rights of a group for one owner class in a single table row. StoredDefinition reads
 * its text; Save derives a new text through Difference and then inserts, updates, deletes or
 * leaves the row, depending on the rows found and the number of differing attributes.
 */
#include "shell/record/object_rights_record.h"

#include <QStringList>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "shell/record/object_rights.h"

namespace ObjectRights {

namespace {
QString rowsSql(int groupId, const QString& rootObject)
{
    return QStringList{QStringLiteral("SELECT * FROM"),
                       QStringLiteral("systab_benutzergruppe_rechte"),
                       QStringLiteral("WHERE 1"),
                       QStringLiteral("AND"),
                       QStringLiteral("Rootobject = ") + sqlfString(rootObject),
                       QStringLiteral("AND"),
                       QStringLiteral("Benutzergruppe_ID = ") + QString::number(groupId)}
        .join(QStringLiteral("\r\n"));
}
} // namespace

QString StoredDefinition(DbConnection& db, int groupId, const QString& rootObject, bool* ok)
{
    const SqlRows rows = db.select(rowsSql(groupId, rootObject));
    // No row is fine, too. Several rows also return empty text, so only ok tells them from a
    // missing definition.
    if (ok)
        *ok = rows.rows.size() <= 1;
    return rows.rows.size() == 1 ? rows.value(0, QStringLiteral("Definition")).toString() : QString();
}

bool Save(DbConnection& db, int groupId, const QString& rootObject, const QDomDocument& defaults,
          const QDomDocument& working)
{
    int count = 0;
    // A value that is no Boolean text throws here, before anything is written. The -1 writes the
    // document without indentation or line breaks.
    const QString text = Difference(defaults, working, rootObject, &count).toString(-1);
    const SqlRows rows = db.select(rowsSql(groupId, rootObject));
    if (rows.rows.size() > 1)
        return false;
    // A first save adds a row even when count is 0; its text is then a root without children.
    if (rows.rows.empty()) {
        db.execute(QStringLiteral("INSERT INTO systab_benutzergruppe_rechte (Benutzergruppe_ID, Definition, "
                                  "Rootobject) VALUES (?, ?, ?)"),
                   {groupId, text, rootObject});
        return true;
    }
    // From here on exactly one row exists, and its Recht_ID addresses it. A count of 0 deletes it,
    // which leaves the group on the defaults; an unchanged text causes no write.
    const QVariant rowId = rows.value(0, QStringLiteral("Recht_ID"));
    if (count == 0)
        db.execute(QStringLiteral("DELETE FROM systab_benutzergruppe_rechte WHERE Recht_ID = ?"), {rowId});
    else if (rows.value(0, QStringLiteral("Definition")).toString() != text)
        db.execute(QStringLiteral("UPDATE systab_benutzergruppe_rechte SET Definition = ? WHERE Recht_ID = ?"),
                   {text, rowId});
    return true;
}

} // namespace ObjectRights
