/*
 * Creates labels and categories, links labels to categories and to records, and builds the SELECT
 * texts that list them. Both create functions go through CreateNamed, which checks the input,
 * reserves an id, writes the row and releases the reservation. The two Write functions each run a
 * single statement for one tick, while the Sql functions only return text and leave running it to
 * the caller.
 */
#include "customers/record/label_store.h"

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "shell/session/session_context.h"

namespace {

// What CreateNamed needs to look for duplicates and to reserve an id. The writing statements spell
// out their tables and columns themselves, so a renamed table or column has to be changed there as
// well.
struct NewRow {
    const char* table;
    const char* prefix;
    const char* keyColumn;
    const char* nameColumn;
};

constexpr NewRow kEtikett{"tab_etk", "ET", "Etk_ID", "Bezeichnung"};
constexpr NewRow kKategorie{"tab_etk_kategorien", "KT", "Kat_ID", "Kategorie"};

QString CreateNamed(const SessionContext& context, int bereichId, const QString& name, const NewRow& row,
                    bool kategorie)
{
    // All checks come before the id is reserved, so a refusal here leaves no reservation behind.
    if (bereichId <= 0)
        throw DataError(QStringLiteral("Bitte zuerst einen Bereich auswählen."));
    if (const QString problem = EtikettNameProblem(name, kategorie); !problem.isEmpty())
        throw DataError(problem);
    // The name is trimmed once, and this text serves both the duplicate test and the stored row,
    // so surrounding blanks cannot make a name look new.
    const QString text = name.trimmed();
    DbConnection& db = context.connection();
    QString exists = QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(row.table) + QStringLiteral(" WHERE ") +
                     QLatin1String(row.nameColumn) + QStringLiteral(" = ") + sqlfString(text);
    // Only labels are narrowed to the area: two areas may each have a label of the same name, but
    // a category name found in another area is refused.
    if (!kategorie)
        exists += QStringLiteral(" AND Bereich_ID = ") + sqlfInteger(bereichId);
    if (db.scalar(exists).toInt() > 0) {
        throw DataError(kategorie ? QStringLiteral("Diese Kategorie existiert bereits!")
                                  : QStringLiteral("Diese Etikette existiert bereits!"));
    }
    const QString table = QLatin1String(row.table);
    // The reservation is held from here on. Each way out after the write has to pass unlockRecord
    // with this same table and id.
    const QString id = context.nextRecordId(table, QLatin1String(row.prefix));
    try {
        if (kategorie) {
            db.execute(QStringLiteral("REPLACE INTO tab_etk_kategorien (Kat_ID, Bereich_ID, Kategorie) VALUES (") +
                       sqlfString(id) + u',' + sqlfInteger(bereichId) + u',' + sqlfString(text) + u')');
        } else {
            db.execute(
                QStringLiteral("REPLACE INTO tab_etk (Etk_ID, Bereich_ID, Bezeichnung, Bearb_ID, istAktiv) VALUES (") +
                sqlfString(id) + u',' + sqlfInteger(bereichId) + u',' + sqlfString(text) + u',' +
                sqlfInteger(context.benutzerId) + QStringLiteral(",1)"));
        }
    } catch (...) {
        // Any exception type releases the id before it travels on unchanged to the caller.
        context.unlockRecord(table, id);
        throw;
    }
    context.unlockRecord(table, id);
    return id;
}

} // namespace

QString EtikettNameProblem(const QString& name, bool kategorie)
{
    // Blanks at the ends do not count: " Abcd " has four characters and gets the message, "Abcde"
    // has five and passes. Blanks inside the name do count.
    if (name.trimmed().size() >= 5)
        return {};
    return kategorie ? QStringLiteral("Kategorie muss mindestens 5 Zeichen lang sein!")
                     : QStringLiteral("Etikette muss mindestens 5 Zeichen lang sein!");
}

QString CreateEtikett(const SessionContext& context, int bereichId, const QString& name)
{
    return CreateNamed(context, bereichId, name, kEtikett, false);
}

QString CreateEtkKategorie(const SessionContext& context, int bereichId, const QString& name)
{
    return CreateNamed(context, bereichId, name, kKategorie, true);
}

void WriteEtikettKategorie(DbConnection& db, const QString& etkId, const QString& katId, bool ticked)
{
    // Unticking a pair that is not linked deletes nothing and is no error.
    if (ticked) {
        db.execute(QStringLiteral("REPLACE INTO tab_etk_zu_kat (Etk_ID, Kat_ID) VALUES (") + sqlfString(etkId) + u',' +
                   sqlfString(katId) + u')');
    } else {
        db.execute(QStringLiteral("DELETE FROM tab_etk_zu_kat WHERE Etk_ID = ") + sqlfString(etkId) +
                   QStringLiteral(" AND Kat_ID = ") + sqlfString(katId));
    }
}

void WriteEtikettZuordnung(DbConnection& db, int standort, const QString& fkId, const QString& etkId, bool ticked)
{
    // Location, record and label together name the assignment, so unticking at one location leaves
    // the same label at other locations alone.
    if (ticked) {
        db.execute(QStringList{QStringLiteral("REPLACE INTO tab_etk_zuordnungen"), QStringLiteral("("),
                               QStringLiteral("Standort_ID"), QStringLiteral(",FK_ID"), QStringLiteral(",ETK_ID"),
                               QStringLiteral(")"), QStringLiteral("VALUES ("), sqlfInteger(standort),
                               QStringLiteral(","), sqlfString(fkId), QStringLiteral(","), sqlfString(etkId),
                               QStringLiteral(")")}
                       .join(QStringLiteral("\r\n")));
    } else {
        db.execute(QStringList{QStringLiteral("DELETE FROM tab_etk_zuordnungen"), QStringLiteral("WHERE"),
                               QStringLiteral("Standort_ID = ") + sqlfInteger(standort),
                               QStringLiteral("AND FK_ID = ") + sqlfString(fkId),
                               QStringLiteral("AND Etk_ID = ") + sqlfString(etkId)}
                       .join(QStringLiteral("\r\n")));
    }
}

QString SqlEtiketten(int bereichId)
{
    return QStringLiteral("SELECT Etk_ID, Bezeichnung FROM tab_etk WHERE Bereich_ID = %1 ORDER BY Bezeichnung")
        .arg(bereichId);
}

QStringList SqlKundeEtiketten(const QString& kundenId, int standort)
{
    // Location and customer stand in the ON part of the LEFT JOIN, so a label the customer does
    // not carry stays in the result with NULLs and SEL 0. The WHERE part lets those NULLs through
    // for the same reason. The area is tested on the category, not on the label, and a label in
    // two categories gives two rows. The outer SELECT makes computed columns such as SEL usable by
    // name in a condition added after it.
    const QString id = sqlfString(kundenId);
    const QString location = sqlfInteger(standort);
    return {QStringLiteral("SELECT * FROM ("),
            QStringLiteral("SELECT"),
            QStringLiteral("IF(ez.FK_ID IS NULL, 0,1) SEL"),
            QStringLiteral(",ez.Standort_ID"),
            QStringLiteral(",e.Bezeichnung"),
            QStringLiteral(",ez.FK_ID"),
            QStringLiteral(",ezk.Etk_ID"),
            QStringLiteral(",ezk.Kat_ID"),
            QStringLiteral(",CAST(NULL AS CHAR(10)) FK_ID_U"),
            QStringLiteral(",CAST(NULL AS CHAR(10)) ETK_ID_U"),
            QStringLiteral("FROM tab_etk_zu_kat ezk"),
            QStringLiteral("INNER JOIN tab_etk_kategorien ek USING (Kat_ID)"),
            QStringLiteral("INNER JOIN tab_etk e USING (Etk_ID)"),
            QStringLiteral("LEFT JOIN tab_etk_zuordnungen ez ON (ezk.Etk_ID = ez.Etk_ID AND ez.Standort_ID = ") +
                location + QStringLiteral(" AND ez.FK_ID = ") + id + u')',
            QStringLiteral("WHERE 1"),
            QStringLiteral("AND (ez.Standort_ID =") + location + QStringLiteral(" OR ez.Standort_ID IS NULL)"),
            QStringLiteral("AND (ez.FK_ID =") + id + QStringLiteral(" OR ez.FK_ID IS NULL)"),
            QStringLiteral("AND (ek.Bereich_ID = ") + sqlfInteger(kEtikettBereichKunden) + u')',
            QStringLiteral(") ETK")};
}

QStringList SqlEtikettKategorien(const QString& etkId)
{
    // The subquery counts the links separately for each category, so a category without a link to
    // this label is still listed, with SEL 0. Categories of all areas appear, since there is no
    // condition on Bereich_ID.
    return {QStringLiteral("SELECT"),
            QStringLiteral("k.Kategorie"),
            QStringLiteral(",k.Kat_ID"),
            QStringLiteral(",(SELECT COUNT(*) FROM tab_etk_zu_kat z WHERE z.Kat_ID = k.Kat_ID AND z.Etk_ID = ") +
                sqlfString(etkId) + QStringLiteral(") SEL"),
            QStringLiteral(",CAST(NULL AS CHAR(10)) ETK_ID_U"),
            QStringLiteral(",CAST(NULL AS CHAR(10)) KAT_ID_U"),
            QStringLiteral("FROM tab_etk_kategorien k"),
            QStringLiteral("ORDER BY k.Kategorie")};
}
