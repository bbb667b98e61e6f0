#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The statements of the new-contract dialog ("Neuen Vertrag anlegen").

// No row, with every column of a contract: the dialog's new contract.
QString SqlNewVertragZeile();
// "--- Anbieter auswählen ---", then every provider (Dienstleister_ID, Dienstleister).
QString SqlNewVertragAnbieter();
// "--- Vermittler auswählen ---", then every staff member (Mitarbeiter_ID, Mitarbeiter).
QString SqlNewVertragMitarbeiter();
// SEL 0 and the models of the provider active on the server's date, by name.
QString SqlNewVertragModelle(const QString& dienstleisterId);

// What the contract row takes from the dialog and from the chosen model.
struct NewVertragValues {
    QString vertragId;
    int standort = 0;
    QString kundenId;
    QString vmId;
    QDate vertragsabschluss;
    QString dienstleisterId;
    QString erfassId; // empty when nobody was chosen
    QDateTime bearbDatum;
    QString bkIdDienstleister; // NULL when empty
    int zahlungsIntervall = 0;
    int zahlungsArt = 0;
    int abrechnungAm = 0;
};
QString SqlInsertNewVertrag(const NewVertragValues& values);
// The model's services as the contract's, numbered 1, 2, 3 … as read (Typ 2).
QString SqlCopyModellLeistungen(const QString& vmId, const QString& vertragId, int standort);
// The model's cost rows with their running numbers, without validity dates.
QString SqlCopyModellKosten(const QString& vmId, const QString& vertragId, int standort);
