/*
 * Builds the parameterised INSERT texts of one transfer: the transfer row, then per case the
 * prescription, its position, the visits and the document. Each child row's first bound value is
 * the id of its parent row, so the parent has to be inserted first.
 */
#include "billing/run/srzh/srzh_centre_sql.h"

#include <QStringList>

QString SqlSrzhTransferInsert()
{
    return QStringLiteral("INSERT INTO abrechnung_transfernummer (ik, srzh_abrechnungsnummer) VALUES (?, ?)");
}

// 26 columns but 23 bound values: laenderkz, verordnungstyp and verordnungsmuster are the literals
// 'D', 1 and 1, so column and bind positions differ after abrechnungscode.
QString SqlSrzhPrescriptionInsert()
{
    return QStringLiteral(
        "INSERT INTO abrechnung_verordnung (id_transfernummer, belegnummer, belegnummerdruck, name, vorname, plz, "
        "ort, strasse, geburtsdatum, versnr, verschreibungsdatum, genehmigungsdatum, genehmigungskennzeichen, "
        "betriebsstaettennummer, lebenslangearztnummer, kassenik, abrechnungscode, laenderkz, bruttogesamt, status, "
        "verordnungstyp, verordnungsart, verordnungsmuster, bundesland, ideinlieferungsart, idabrechnungsart) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'D', ?, ?, 1, ?, 1, ?, ?, ?)");
}

QString SqlSrzhPositionInsert()
{
    return QStringLiteral("INSERT INTO abrechnung_verordnungheilmittel (id_verordnung, positionsnummer, "
                          "gesamtpreis, anzahl, bezeichnung) VALUES (?, ?, ?, ?, ?)");
}

// One statement takes all visits: 2 visits give two groups and 8 values to bind. It needs at least
// one, as with 0 the text ends after VALUES.
QString SqlSrzhVisitsInsert(int visits)
{
    QStringList groups;
    for (int i = 0; i < visits; ++i)
        groups << QStringLiteral("(?, ?, ?, ?)");
    return QStringLiteral("INSERT INTO abrechnung_verordnungtermine (id_heilmittel, behandlungsdatum, einzelpreis, "
                          "eTNB) VALUES ") +
           groups.join(QStringLiteral(", "));
}

QString SqlSrzhDocumentInsert()
{
    return QStringLiteral(
        "INSERT INTO abrechnung_verordnungdokument (id_verordnung, dokument, lfd_dokNr) VALUES (?, ?, 1)");
}
