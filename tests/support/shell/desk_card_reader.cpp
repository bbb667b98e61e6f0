/*
 * Sets up a simulated terminal as the desk's card reader and lets a test insert a card, wait until
 * the poll thread has seen it, and count the ejects in the terminal's log. The settings are
 * written before the main window is shown, because showing it starts the reader from them. The
 * free functions list today's visits and delete them again, both on the connection they are given.
 */
#include "support/shell/desk_card_reader.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

#include "components/cardreader/card_reader.h"
#include "components/cards/card_test_support.h"
#include "data/core/db_connection.h"
#include "data/core/registry.h"
#include "data/core/scope_guard.h"
#include "data/domain/visit_writers.h"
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
    // The writes stop at the first one that fails, and the window is then not shown from here; the
    // constructor reports nothing, so callers have to ask polling().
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
    // Asked once more after the loop, so a card seen just as the five seconds ran out still
    // counts.
    return reader->CardInserted();
}

int DeskCardReader::ejects() const
{
    // The entries are joined with a space, which kEject does not contain, so no match can form
    // across two entries.
    return static_cast<int>(SimulatedTerminal::instance().log(kTerminal).join(u' ').count(kEject));
}

QStringList VisitsToday(DbConnection& db, int standort)
{
    QStringList visits;
    // CURDATE() follows the clock of this session, so SetServerClock moves what counts as today;
    // with no upper bound, later dates are included too.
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
    // Through the program's delete, which counts them off their months and refreshes their
    // prescriptions' summaries; it writes on the main connection.
    DbConnection* const main = DbConnection::main();
    const ScopeGuard restore([main] { DbConnection::setMain(main); });
    DbConnection::setMain(&db);
    // DeleteVisits takes one location and a comma-separated id list, hence the grouping. QUOTE()
    // makes each id a finished SQL literal: ids 4 and 5 at location 1 and 9 at location 2 give two
    // calls, the first with '4','5'.
    QMap<int, QStringList> today;
    for (const QVariantList& row :
         db.select(QStringLiteral("SELECT StandortID, QUOTE(Verlauf_ID) FROM tab_besuchsverlauf WHERE Datum >= "
                                  "CURDATE()"))
             .rows)
        today[row.value(0).toInt()] << row.value(1).toString();
    for (auto it = today.cbegin(); it != today.cend(); ++it)
        EXPECT_TRUE(DeleteVisits(it.value().join(u','), it.key(), dvVerlaufIdList));
}
