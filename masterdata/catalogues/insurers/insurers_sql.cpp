/*
 * Builds the SQL text for reading insurers, their contact persons and those persons' contacts, and
 * runs none of it. The insurer list goes through the caller's builder; the detail queries come
 * back as lists of lines. The lines carry no trailing blanks, so whoever joins them has to put
 * white space between them. The Ansprechpartner_ID read for a person is the value
 * SqlInsurerContacts expects.
 */
#include "masterdata/catalogues/insurers/insurers_sql.h"

#include "data/core/sql_literals.h"
#include "data/session/record_locks.h"
#include "masterdata/address/address_sql.h"
#include "shell/lists/dyn_frame_sql.h"

QStringList InsurerListFields()
{
    // Address, place and insurer share column names, so the repeated ids get the suffix _1:
    // tab_adressen.Adress_ID stays Adress_ID, and the insurer's own reference becomes Adress_ID_1.
    return {QStringLiteral("CWS (, )[tab_adressen.Adress_ID] AS Adress_ID"),
            QStringLiteral("CWS (, )[tab_adressen.Ort_ID] AS Ort_ID"),
            QStringLiteral("CWS (, )[tab_krankenkassen_daten.Adress_ID] AS Adress_ID_1"),
            QStringLiteral("tab_krankenkassen_daten.KassenNr"),
            QStringLiteral("tab_krankenkassen_daten.KK_Name"),
            QStringLiteral("tab_adressen.Strasse"),
            QStringLiteral("CWS (, )[tab_orte.Ort_ID] AS Ort_ID_1"),
            QStringLiteral("tab_orte.PLZ"),
            QStringLiteral("tab_orte.Ort")};
}

QString SqlInsurerList(TZorvDevDynFrameSQL& builder, const QStringList& searchFields, const QString& text)
{
    const QString insurers = QStringLiteral("tab_krankenkassen_daten");
    return builder.BuildSelectSQL(&searchFields, text, insurers,
                                  SqlJoinCurrentAddress(insurers, sqlfInteger(SharedLocationId)), true);
}

QString SqlContactKinds()
{
    return QStringLiteral("SELECT Kontaktart_ID, Kontaktart FROM tab_kontaktart ORDER BY Kontaktart_ID");
}

QStringList SqlInsurerContactPersons(const QString& kassenNr)
{
    // The left joins keep a person who has no address. The istArchiv test therefore also admits a
    // missing address row; a person whose joined address is archived drops out. Adress_ID_1 is the
    // person's own reference and stays filled even where the join finds no address.
    return {QStringLiteral("SELECT ap.Name_1, ap.Name_2, ap.Abteilung, ap.Position, a.Strasse, a.Adress_ID, "
                           "a.Bearb_Datum, ap.Adress_ID AS Adress_ID_1, o.PLZ, o.Ort, o.Ort_ID, "
                           "ap.Ansprechpartner_ID, ap.KL_ID, ap.StandortID"),
            QStringLiteral("FROM tab_ansprechpartner ap"),
            QStringLiteral("LEFT JOIN tab_adressen a ON (a.Adress_ID = ap.Adress_ID AND a.StandortID = ap.StandortID)"),
            QStringLiteral("LEFT JOIN tab_orte o ON (o.Ort_ID = a.Ort_ID)"),
            QStringLiteral("WHERE ap.KL_ID = ") + sqlfString(kassenNr),
            QStringLiteral("AND (a.istArchiv = 0 OR a.Adress_ID IS NULL)"),
            QStringLiteral("AND ap.KL_ID <> ''"),
            QStringLiteral("ORDER BY ap.Name_2, ap.Name_1")};
}

// KAM_ID holds the contact person's id. The left join keeps a contact whose kind is not in
// tab_kontaktart, with Kontaktart null.
QStringList SqlInsurerContacts(const QString& ansprechpartnerId)
{
    return {QStringLiteral("SELECT ka.Kontaktart, k.Kontakt, k.Bemerkungen, k.Kontakt_ID, k.KAM_ID, k.Kontaktart_ID"),
            QStringLiteral("FROM tab_kontakte k"),
            QStringLiteral("LEFT JOIN tab_kontaktart ka ON (ka.Kontaktart_ID = k.Kontaktart_ID)"),
            QStringLiteral("WHERE k.KAM_ID = ") + sqlfString(ansprechpartnerId),
            QStringLiteral("AND k.StandortID = ") + sqlfInteger(SharedLocationId),
            QStringLiteral("ORDER BY k.Kontakt_ID")};
}

QStringList SqlNewContactPerson()
{
    // KL_ID is among the columns because SqlInsurerContactPersons finds a person by it.
    return {
        QStringLiteral("SELECT Name_1, Name_2, Abteilung, Position, Ansprechpartner_ID, Adress_ID, KL_ID, StandortID"),
        QStringLiteral("FROM tab_ansprechpartner"), QStringLiteral("WHERE Ansprechpartner_ID = ''"),
        QStringLiteral("AND StandortID = ") + sqlfInteger(SharedLocationId)};
}

QStringList SqlNewContact()
{
    // A new contact needs KAM_ID and the shared StandortID filled, since SqlInsurerContacts
    // selects by both.
    return {QStringLiteral("SELECT Kontakt, Bemerkungen, KAM_ID, Kontakt_ID, Kontaktart_ID, Erreichbarkeit1von, "
                           "Erreichbarkeit1bis, Erreichbarkeit2von, Erreichbarkeit2bis, istPrivat, StandortID"),
            QStringLiteral("FROM tab_kontakte"), QStringLiteral("WHERE Kontakt_ID = ''"),
            QStringLiteral("AND StandortID = ") + sqlfInteger(SharedLocationId)};
}
