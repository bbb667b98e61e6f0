/*
 * Builds the SQL texts for the staff list, the pick lists and the staff member's form. The list
 * statement is put together by the builder, which has received the field lists beforehand; the
 * others are fixed texts, with the member's id inserted through sqlfString.
 */
#include "masterdata/staff/staff_sql.h"

#include "data/core/sql_literals.h"
#include "shell/lists/dyn_frame_sql.h"

QStringList StaffListFields()
{
    // The grid column and the ORDER BY in SqlStaffList use the alias Name, and tab_anreden.Anrede
    // needs the join given there.
    return {QStringLiteral("tab_mitarbeiter.Mitarbeiter_ID"),
            QStringLiteral("tab_anreden.Anrede"),
            QStringLiteral("CWS (, )[tab_mitarbeiter.Name_2,tab_mitarbeiter.Name_1] AS Name"),
            QStringLiteral("tab_mitarbeiter.Position"),
            QStringLiteral("tab_mitarbeiter.Abteilung"),
            QStringLiteral("tab_mitarbeiter.Geburtsdatum")};
}

QStringList StaffListArchiveFields()
{
    return {QStringLiteral("tab_mitarbeiter.istArchiv")};
}

QString SqlStaffList(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& text,
                     bool archiveSearch)
{
    // The LEFT JOIN keeps members without a salutation in the list. The sort order is appended
    // last, so the builder's text must not end in one of its own.
    return builder.BuildSelectSQL(
               &searchFields, text, QStringLiteral("tab_mitarbeiter"),
               QStringLiteral("LEFT JOIN tab_anreden ON (tab_anreden.Anrede_ID = tab_mitarbeiter.Anrede_ID)"),
               archiveSearch) +
           QStringLiteral("\r\nORDER BY Name");
}

QString SqlSalutations()
{
    return QStringLiteral("SELECT Anrede_ID, Anrede FROM tab_anreden ORDER BY Anrede");
}

QString SqlTitles()
{
    return QStringLiteral("SELECT Titel_ID, Titel FROM tab_titel ORDER BY Titel");
}

QStringList SqlStaffMember(const QString& mitarbeiterId)
{
    // An archived member gives no row here, even when the id exists.
    return {QStringLiteral("SELECT * FROM tab_mitarbeiter"),
            QStringLiteral("WHERE Mitarbeiter_ID = ") + sqlfString(mitarbeiterId), QStringLiteral("AND istArchiv = 0")};
}

QStringList SqlStaffContacts(const QString& mitarbeiterId)
{
    // A contact whose kind is not in tab_kontaktart still appears, with Kontaktart null.
    return {QStringLiteral("SELECT k.*, a.Kontaktart"), QStringLiteral("FROM tab_kontakte k"),
            QStringLiteral("LEFT JOIN tab_kontaktart a ON a.Kontaktart_ID = k.Kontaktart_ID"),
            QStringLiteral("WHERE k.KAM_ID = ") + sqlfString(mitarbeiterId),
            QStringLiteral("ORDER BY k.Kontaktart_ID, k.Kontakt")};
}
