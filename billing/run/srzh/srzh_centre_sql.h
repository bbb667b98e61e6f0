#pragma once

#include <QString>

// The statements the SRZH transfer runs on the centre's database (its tables are the centre's);
// values are bound.

QString SrzhTransferInsertSql();         // ik, srzh_abrechnungsnummer
QString SrzhPrescriptionInsertSql();     // id_transfernummer … idabrechnungsart (23 values)
QString SrzhPositionInsertSql();         // id_verordnung, positionsnummer, gesamtpreis, anzahl, bezeichnung
QString SrzhVisitsInsertSql(int visits); // per visit: id_heilmittel, behandlungsdatum, einzelpreis, eTNB
QString SrzhDocumentInsertSql();         // id_verordnung, dokument
