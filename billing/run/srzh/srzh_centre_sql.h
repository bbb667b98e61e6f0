#pragma once

#include <QString>

// The statements the SRZH transfer runs on the centre's database (its tables are the centre's);
// values are bound.

QString SqlSrzhTransferInsert();         // ik, srzh_abrechnungsnummer
QString SqlSrzhPrescriptionInsert();     // id_transfernummer … idabrechnungsart (23 values)
QString SqlSrzhPositionInsert();         // id_verordnung, positionsnummer, gesamtpreis, anzahl, bezeichnung
QString SqlSrzhVisitsInsert(int visits); // per visit: id_heilmittel, behandlungsdatum, einzelpreis, eTNB
QString SqlSrzhDocumentInsert();         // id_verordnung, dokument
