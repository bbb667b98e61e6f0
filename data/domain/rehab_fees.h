#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

class DbConnection;

// The fees of rehabilitation sport and functional training (tab_hmk_rehakatalog): per catalogue,
// position and start date one row. A fee applies from its gueltigAb until the next row of the
// same catalogue and position; billing reads WertInCent.

// Wert x 100 rounded to whole cents, ties to the even cent, from the decimal text ("12.125"
// gives 1212, "12.375" 1238); empty for text that is no number.
std::optional<qint64> WertInCent(QStringView decimalText);

struct RehaFee {
    int rehaKatNr = 0;
    int rehaPosNr = 0;
    QDate gueltigAb;
    QString bezeichnung;
    QString kategorie;
    QString wert; // the decimal text as stored
    qint64 wertInCent = 0;
};

// The row of the catalogue and position with the latest gueltigAb not after the day; empty when
// the position had no fee yet.
std::optional<RehaFee> RehaFeeOn(DbConnection& db, int rehaKatNr, int rehaPosNr, const QDate& day);

// Condition on the rows of `alias`: the one of its catalogue and position valid on the day.
QString SqlRehaFeeValidOn(const QString& alias, const QDate& day);
// The same for a day given as an SQL expression (a visit's date: DATE(v.Datum)).
QString SqlRehaFeeValidAt(const QString& alias, const QString& dayExpression);
// Condition on the rows of `alias` that are valid on `today` or start later (announced fees).
QString SqlRehaFeeCurrentOrAnnounced(const QString& alias, const QDate& today);
