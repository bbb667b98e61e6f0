#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

#include "data/core/money.h"

class DbConnection;

// What the SRZH centre's database receives of one case of a run.
struct SrzhCentreCase {
    QString belegnummer;      // the receipt number as decimal text
    QString belegnummerdruck; // the printed receipt number
    QString name;
    QString vorname;
    QString plz;
    QString ort;
    QString strasse;
    QDate geburtsdatum;
    QString versnr;
    QDate verschreibungsdatum; // left empty unless after 01.01.1900
    QDate genehmigungsdatum;   // likewise
    QString genehmigungskennzeichen;
    QString betriebsstaettennummer;
    QString lebenslangearztnummer;
    QString kassenik;
    QString abrechnungscode; // "61" or "62"
    Money bruttogesamt;
    QString status;
    int verordnungsart = 1;
    QString bundesland;
    int ideinlieferungsart = 2;
    int idabrechnungsart = 1;
    QString positionsnummer;
    QString bezeichnung;
    struct Visit {
        QDate behandlungsdatum;
        Money einzelpreis;
        bool eTNB = false;
    };
    std::vector<Visit> visits;
    QByteArray dokument; // the attendance confirmation; empty: none
};

// The transfer row of a run; answers its number as the centre's database gave it to this session.
qint64 InsertSrzhTransfer(DbConnection& centre, const QString& billingIk, const QString& customerNo);

// Writes the case's rows at the centre in one transaction of the centre connection: prescription,
// position, every visit and the document. A case without visits writes nothing; any failure rolls
// back the whole case and raises. Answers false for a case that was not written. beforeCommit runs
// once every row is written, just before the commit; what it raises rolls the case back as well.
[[nodiscard]] bool WriteSrzhCase(DbConnection& centre, qint64 transfer, const SrzhCentreCase& c,
                                 const std::function<void()>& beforeCommit = {});

// "Rehabilitationssport", … for the positions the centre names; empty for any other.
QString SrzhPositionName(const QString& positionsnummer);
