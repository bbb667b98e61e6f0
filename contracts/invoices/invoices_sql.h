#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/domain/user_locations.h"

// The statements of the contract invoices list: the stored invoices, the contracts due at a
// billing date and their cost rows.

// Which contracts the list covers: one provider, its accounts as checked, the user's locations.
struct RechnungsAuswahl {
    QString dienstleisterId;
    // The provider's three accounts (BK1_ID to BK3_ID; empty when it has none).
    QString bk1;
    QString bk2;
    QString bk3;
    bool konto1 = true;
    bool konto2 = true;
    bool konto3 = true;
    bool andereKonten = true;
    // The locations the user sees.
    SeenLocations standorte{true, {}};
    QDate abrechnungsDatum;
    // Paid invoices too; without them only open ones are read (years of paid invoices would
    // make every refresh slow).
    bool bezahlte = true;
};

// A contract (alias v) belongs to the selection when its provider account is empty, or is a
// checked one of the three, or, with "andere Kontoarten", none of them.
QString SqlKontoBedingung(const RechnungsAuswahl& auswahl);

// The provider drop-down: "##########" "(bitte auswählen)" first, then every provider with its
// three accounts.
QString SqlDienstleisterListe();
// The one row holding the provider chosen in the drop-down, at first "##########" (none).
QString SqlDienstleisterAuswahl();
// Bank code, account number and holder of an account at a location.
QString SqlBankverbindung(const QString& bkId, int standort);
// How many rows of a contract are running (istFertig 0).
QString SqlLaufendeVertraege(const QString& vertragId, int standort);

// Every stored invoice of the selected contracts with the list's columns (FSEL 2, the texts of
// status and payment kind), ordered by IntervallEnde and Kunde.
QString SqlGespeicherteRechnungen(const RechnungsAuswahl& auswahl);
// The contracts due at the billing date (never billed, or billed to a day before it), ordered by
// EndOfLastIntervall and Kunde: in the list's columns and their order, FSEL 0 and status 1, with
// NULL where the run computes the row's period, amount and texts.
QString SqlFaelligeVertraege(const RechnungsAuswahl& auswahl);
// The stored invoices (every status) of the contracts of each location in the list's columns, as
// the list of open invoices reads them.
QString SqlGespeicherteRechnungenDerVertraege(const QMap<int, QStringList>& vertraegeJeStandort);
// The contracts of each location that are due at the billing date, as SqlFaelligeVertraege reads them
// whatever provider and account they have now.
QString SqlFaelligeVertraegeDerVertraege(const QMap<int, QStringList>& vertraegeJeStandort,
                                         const QDate& abrechnungsDatum);
// The cost rows that count at the billing date for the contracts of each location (packages of
// 100 contracts joined by OR; nothing for none).
QString SqlVertragsKosten(const QMap<int, QStringList>& vertraegeJeStandort, const QDate& abrechnungsDatum);
