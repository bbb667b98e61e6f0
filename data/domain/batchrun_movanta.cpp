/*
 * Recalculates the unit count (Anzahl) of the Rezepte whose ID starts with FR, from their end
 * date, weekly frequency and recorded visits. LoadRezepte fills m_list with one entry per Rezept
 * and location, and CalcAnzahl works out the count for one entry. Execute writes the differing
 * counts back in one transaction and empties the list on the way, while RemainingUnits just
 * returns a number. The Create functions check the parameters before a batch is handed out.
 */
#include "data/domain/batchrun_movanta.h"

#include <QStringList>

#include <algorithm>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/sql_literals.h"
#include "data/core/widget_helpers.h"

namespace {

// Upper limit of the stored count, visits already made included.
constexpr int kMaxAnzahl = 312;

} // namespace

// ---------------------------------------------------------------- TRez_List

bool TRez_List::IsValidKey(const QString& key, bool raise)
{
    static const QStringList kPrefixes{QStringLiteral("VG"), QStringLiteral("ER"), QStringLiteral("FR"),
                                       QStringLiteral("PR"), QStringLiteral("RR")};
    // A valid key is FR00001234: a known prefix and eight digits, not all zero.
    bool valid = key.size() == 10 && kPrefixes.contains(key.left(2));
    if (valid) {
        bool number = false;
        const int n = key.mid(2).toInt(&number);
        valid = number && n >= 1 && n <= 99999999;
        // toInt also accepts a sign or surrounding blanks, so each character is checked as well.
        for (int i = 2; valid && i < key.size(); ++i)
            valid = key.at(i).isDigit();
    }
    if (!valid && raise)
        throw DataError(QStringLiteral("<inv Key '") + key + QStringLiteral("'>"));
    return valid;
}

QString TRez_List::MakeKey(const QString& rezeptId, int standort)
{
    // Bad input gives a fixed text instead of an exception, the same for all bad input. FR00001234
    // at location 7 gives FR00001234007.
    if (!IsValidKey(rezeptId, false) || !isValidStID(standort, false))
        return QStringLiteral("XXNoIDNoID");
    return rezeptId + QStringLiteral("%1").arg(standort, 3, 10, QLatin1Char('0'));
}

void TRez_List::AddRez(std::unique_ptr<TRez> rez)
{
    if (!rez)
        throw DataError(QStringLiteral("<inv TRez (AddRez)>"));
    // Both checks throw, so the key made below is a real one. It must be made before the move,
    // which empties rez. Equal keys are not looked for.
    IsValidKey(rez->Rezept_ID, true);
    isValidStID(rez->StandortID, true);
    const QString key = MakeKey(rez->Rezept_ID, rez->StandortID);
    m_items.emplace_back(key, std::move(rez));
}

TRez* TRez_List::RezByID(int index) const
{
    if (index < 0 || index >= Count())
        throw DataError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    // The list stays the owner; the pointer is dead once the entry is deleted.
    TRez* rez = m_items[static_cast<size_t>(index)].second.get();
    if (!rez)
        throw DataError(QStringLiteral("<inv TRez (RezByID)>"));
    return rez;
}

QString TRez_List::KeyAt(int index) const
{
    return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].first : QString();
}

void TRez_List::Delete(int index)
{
    // Later entries move down by one; an index out of range is ignored.
    if (index >= 0 && index < Count())
        m_items.erase(m_items.begin() + index);
}

bool isValidStID(int standort, bool raise)
{
    // The upper bound keeps the number within the three digits MakeKey gives it. 0 is valid, and
    // CreateForAll relies on that.
    const bool valid = standort >= 0 && standort <= 999;
    if (!valid && raise)
        throw DataError(QStringLiteral("<inv StID %1 (isValidStID) >").arg(standort));
    return valid;
}

int WholeWeeksBetween(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // The division drops the rest: 14 days are 2 weeks, 13 days are 1.
    return static_cast<int>(from.daysTo(to) / 7);
}

// ---------------------------------------------------------------- TBatchrunMovanta

TBatchrunMovanta::TBatchrunMovanta(const QDate& date, int standort, bool allLocations, DbConnection* db)
    : m_date(date), m_standort(standort), m_allLocations(allLocations), m_db(db)
{
}

std::unique_ptr<TBatchrunMovanta> TBatchrunMovanta::CreateForAll(const QDate& date, DbConnection* db)
{
    std::unique_ptr<TBatchrunMovanta> batch(new TBatchrunMovanta(date, 0, true, db));
    batch->CheckParams();
    return batch;
}

std::unique_ptr<TBatchrunMovanta> TBatchrunMovanta::CreateForRezept(const QDate& date, int standort,
                                                                    const QString& rezeptId, DbConnection* db)
{
    std::unique_ptr<TBatchrunMovanta> batch(new TBatchrunMovanta(date, standort, false, db));
    batch->CheckParams();
    batch->SetRezeptKey(rezeptId);
    return batch;
}

void TBatchrunMovanta::SetRezeptKey(const QString& rezeptId)
{
    // Just the length is checked. A key with another prefix than FR is accepted but finds no row
    // in LoadRezepte.
    if (rezeptId.size() != 10)
        throw DataError(QStringLiteral("<inv Key \"") + rezeptId + QStringLiteral("\" (Batchrun)>"));
    m_rezeptId = rezeptId;
}

void TBatchrunMovanta::CheckParams() const
{
    if (!m_date.isValid() || m_date.year() < 2011)
        throw DataError(QStringLiteral("<inv Date Today (Batchrun)>"));
    if (!isValidStID(m_standort, false))
        throw DataError(QStringLiteral("<inv Parameter Batchrun (StID=%1)>").arg(m_standort));
}

DbConnection& TBatchrunMovanta::connection() const
{
    return m_db ? *m_db : DbConnection::mainOrThrow();
}

bool TBatchrunMovanta::LoadRezepte()
{
    m_list.Clear();
    // dayOfWeek() is 1 for Monday to 7 for Sunday. Thursday, 7 March 2024 gives 1 - 4 = -3 days,
    // so Monday the 4th.
    const QDate monday = m_date.addDays(1 - m_date.dayOfWeek());
    // The Leistung test belongs in the ON part: in WHERE it would drop Rezepte without visits. For
    // those COUNT gives 0 and SUM gives NULL, hence the COALESCE. SUM over BETWEEN counts the rows
    // in the range. An earlier AbgebrochenAm takes the place of GueltigBis.
    QStringList sql{
        QStringLiteral("SELECT"),
        QStringLiteral(" r.Rezept_ID"),
        QStringLiteral(",r.StandortID"),
        QStringLiteral(",r.GueltigAb"),
        QStringLiteral(",IF(r.AbgebrochenAm IS NOT NULL AND r.AbgebrochenAm < r.GueltigBis,r.AbgebrochenAm,"
                       "r.GueltigBis) GueltigBis"),
        QStringLiteral(",r.Anzahl"),
        QStringLiteral(",r.DurchfuehrungProWoche"),
        QStringLiteral(",COUNT(bv.Verlauf_ID) TN"),
        QStringLiteral(",COALESCE(SUM(bv.Datum BETWEEN ") + sqlfDateRange(monday, monday.addDays(6)) +
            QStringLiteral("),0) TNW"),
        QStringLiteral(",COALESCE(SUM(bv.Datum BETWEEN ") + sqlfDateRange(m_date, m_date) + QStringLiteral("),0) TND"),
        QStringLiteral("FROM tab_rezepte r"),
        QStringLiteral("LEFT JOIN tab_besuchsverlauf bv ON (bv.RKV_ID = r.Rezept_ID AND bv.StandortID = r.StandortID "
                       "AND (bv.Leistung & 2) <> 0)"),
        QStringLiteral("WHERE r.Rezept_ID LIKE \"FR%\""),
    };
    if (!m_allLocations)
        sql << QStringLiteral("AND r.StandortID = ") + sqlfInteger(m_standort);
    if (!m_rezeptId.isEmpty())
        sql << QStringLiteral("AND r.Rezept_ID = ") + sqlfString(m_rezeptId, true);
    // These conditions ensure that CalcAnzahl gets an end date and a weekly frequency above 0.
    sql << QStringLiteral("AND r.EinheitenUndLaufzeit > 0") << QStringLiteral("AND r.DurchfuehrungProWoche > 0")
        << QStringLiteral("AND r.GueltigAb IS NOT NULL") << QStringLiteral("AND r.GueltigBis IS NOT NULL")
        << QStringLiteral("GROUP BY r.Rezept_ID, r.StandortID");

    SqlRows rows;
    // A DbError from the query turns into false. Exceptions from AddRez below are outside the try,
    // so one invalid key or location ends the whole load.
    try {
        rows = connection().select(sql.join(QStringLiteral("\r\n")));
    } catch (const DbError&) {
        return false;
    }
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        auto rez = std::make_unique<TRez>();
        rez->Rezept_ID = rows.value(i, QStringLiteral("Rezept_ID")).toString();
        rez->StandortID = rows.value(i, QStringLiteral("StandortID")).toInt();
        rez->GueltigAb = rows.value(i, QStringLiteral("GueltigAb")).toDate();
        rez->GueltigBis = rows.value(i, QStringLiteral("GueltigBis")).toDate();
        rez->Anzahl = rows.value(i, QStringLiteral("Anzahl")).toInt();
        rez->DurchfuehrungProWoche = rows.value(i, QStringLiteral("DurchfuehrungProWoche")).toInt();
        rez->VisitsTotal = rows.value(i, QStringLiteral("TN")).toInt();
        rez->VisitsWeek = rows.value(i, QStringLiteral("TNW")).toInt();
        rez->VisitsToday = rows.value(i, QStringLiteral("TND")).toInt();
        m_list.AddRez(std::move(rez));
    }
    return true;
}

int TBatchrunMovanta::CalcAnzahl(const TRez& rez) const
{
    const qint64 days = m_date.daysTo(rez.GueltigBis);
    const int perWeek = rez.DurchfuehrungProWoche;
    qint64 count = 0;
    // On the last day at most 2 units are still counted.
    if (days == 0) {
        count = std::min(perWeek, 2);
    } else if (days < 0) {
        count = 0;
    } else if (days % 7 != 0) {
        // Every begun week counts whole.
        count = (days + 6) / 7 * perWeek;
    } else {
        // On exact weeks the end falls on the same weekday as m_date, and low frequencies get
        // extra units: 14 days at 2 per week give 4 + 2 = 6, at 4 per week plain 8.
        count = days / 7 * perWeek;
        if (perWeek == 1)
            count += 1;
        else if (perWeek == 2 || perWeek == 3)
            count += 2;
    }
    // With under a week left, this week's visits have used up part of the count. 3 days at 3 per
    // week with 1 visit leave 2; with 10 visits in total the result is 12.
    if (days > 0 && days < 7)
        count -= rez.VisitsWeek;
    // More visits than planned would make the count negative, so it is raised to 0 before the
    // visits made are added.
    return static_cast<int>(std::min<qint64>(std::max<qint64>(count, 0) + rez.VisitsTotal, kMaxAnzahl));
}

bool TBatchrunMovanta::Execute()
{
    // False means the query failed; an empty result still returns true.
    if (!LoadRezepte())
        return false;
    DbConnection& db = connection();
    Transaction transaction(db);
    // Going backwards, Delete(i) removes the last entry, so no open index shifts.
    for (int i = m_list.Count() - 1; i >= 0; --i) {
        const TRez* rez = m_list.RezByID(i);
        const int anzahl = CalcAnzahl(*rez);
        if (anzahl != rez->Anzahl) {
            db.execute(QStringLiteral("UPDATE tab_rezepte SET Anzahl = ") + sqlfInteger(anzahl) +
                       QStringLiteral(" WHERE Rezept_ID = ") + sqlfString(rez->Rezept_ID, true) +
                       QStringLiteral(" AND StandortID = ") + sqlfInteger(rez->StandortID));
        }
        // rez is invalid from here on.
        m_list.Delete(i);
        ProcessMessages();
    }
    // Reached after the last row; an exception in the loop skips the commit.
    transaction.commit();
    return true;
}

int TBatchrunMovanta::RemainingUnits()
{
    // Meant for a single Rezept: no match, several matches and a failed query all give 0.
    if (!LoadRezepte() || m_list.Count() != 1)
        return 0;
    const TRez& rez = *m_list.RezByID(0);
    // Before the start date the result is the count Execute would store.
    if (rez.GueltigAb > m_date)
        return CalcAnzahl(rez);
    // Once started, the whole weeks of the full run count, whatever m_date is: 1 January to 1
    // April 2024 is 91 days or 13 weeks, at 2 per week 26, less 10 visits leaves 16.
    return std::max(0, WholeWeeksBetween(rez.GueltigAb, rez.GueltigBis) * rez.DurchfuehrungProWoche - rez.VisitsTotal);
}
