#include "support/shell/desk_card_reader.h"

#include <QDeadlineTimer>
#include <QThread>

#include "components/cardreader/card_reader.h"
#include "components/cards/card_test_support.h"
#include "data/core/db_connection.h"
#include "data/core/registry.h"
#include "data/domain/visit_months.h"
#include "data/domain/visit_summary.h"
#include "shell/devices/card_readers.h"
#include "shell/mainwindow/main_window.h"

namespace {
const QString kSettings = QStringLiteral("CTAPI\\KUNDEN");
const QString kEject = QStringLiteral("20150100");
} // namespace

DeskCardReader::DeskCardReader(TFORM_HF& window) : m_window(window)
{
    DeleteRegKey(QStringLiteral("CTAPI"));
    SimulatedTerminal::instance().reset();
    const bool written = WriteRegKey(kSettings, QStringLiteral("ctapi_active"), QStringLiteral("1")) &&
                         WriteRegKey(kSettings, QStringLiteral("ctapi_dllname"), SimulatedTerminal::libraryPath()) &&
                         WriteRegKey(kSettings, QStringLiteral("ctapi_portnr"), QStringLiteral("0")) &&
                         WriteRegKey(kSettings, QStringLiteral("ctapi_terminalnr"), QString::number(kTerminal)) &&
                         WriteRegKey(kSettings, QStringLiteral("ctapi_pollmode"), QStringLiteral("3"));
    if (written)
        m_window.showMainWindow();
}

DeskCardReader::~DeskCardReader()
{
    DeleteRegKey(QStringLiteral("CTAPI"));
}

bool DeskCardReader::polling() const
{
    return m_window.CardReaders()->MemberReaderPolling();
}

bool DeskCardReader::putInSeen(const std::string& image)
{
    TZorvDevCardReader* reader = m_window.CardReaders()->KundenKarte();
    if (!SimulatedTerminal::instance().insert(kTerminal, image))
        return false;
    // The poll thread marks the card as there and hands it over at once.
    const QDeadlineTimer deadline(5000);
    while (!reader->CardInserted() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    return reader->CardInserted();
}

int DeskCardReader::ejects() const
{
    return static_cast<int>(SimulatedTerminal::instance().log(kTerminal).join(u' ').count(kEject));
}

QStringList VisitsToday(DbConnection& db, int standort)
{
    QStringList visits;
    const SqlRows rows =
        db.select(QStringLiteral("SELECT RKV_ID, Leistung FROM tab_besuchsverlauf WHERE StandortID = ? "
                                 "AND Datum >= CURDATE() ORDER BY Verlauf_ID"),
                  {standort});
    for (const QVariantList& row : rows.rows)
        visits << row.value(0).toString() + u'|' + row.value(1).toString();
    return visits;
}

void DeleteTodaysVisits(DbConnection& db)
{
    // Counted off their months and their prescriptions' summaries refreshed, as the program's
    // delete does, location by location.
    const SqlRows locations =
        db.select(QStringLiteral("SELECT DISTINCT StandortID FROM tab_besuchsverlauf WHERE Datum >= CURDATE()"));
    for (const QVariantList& location : locations.rows) {
        const int standort = location.value(0).toInt();
        const QString today = QStringLiteral("tab_besuchsverlauf.StandortID=%1 AND tab_besuchsverlauf.Datum >= "
                                             "CURDATE()")
                                  .arg(standort);
        Transaction transaction(db);
        const QStringList records = CountVisitsWhere(db, today, -1);
        for (const char* table : {"tab_besuchsverlauf_details", "tab_tagesliste", "tab_besuchsverlauf_dsig"})
            db.execute(QStringLiteral("DELETE FROM %1 WHERE Verlauf_ID IN (SELECT Verlauf_ID FROM tab_besuchsverlauf "
                                      "WHERE %2)")
                           .arg(QLatin1String(table), today));
        db.execute(QStringLiteral("DELETE FROM tab_besuchsverlauf WHERE ") + today);
        RefreshVisitSummaries(db, standort, records);
        transaction.commit();
    }
}
