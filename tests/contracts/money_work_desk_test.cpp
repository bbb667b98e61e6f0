// The money work of the invoices frame at a desk that checks members in, while another desk holds
// locks on what the work needs: a member card put in meanwhile is checked in while the work runs,
// on its own, and its visit stays when the work fails. After a lost connection, "Programm beenden"
// ends the program from inside the export, and nothing of the export is left.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

#include "attendance/attendance_library.h"
#include "components/cardreader/card_reader.h"
#include "contracts/invoices/debit_export_dialog.h"
#include "contracts/invoices/invoices_frame.h"
#include "contracts_desk_test.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/lock_wait.h"
#include "data/session/helper_class.h"
#include "shell/devices/card_readers.h"
#include "shell/mainwindow/progress_window.h"
#include "support/locking_desk.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/shell/desk_card_reader.h"
#include "support/shell/leaving_during_work.h"
#include "support/shell/lost_connection_desk.h"
#include "support/text.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {

const QDate kAbrechnungAm(2025, 2, 20);
// Klaus Bergmann of the demo is in today's 09:30 group: his card checks him in with its visit.
const std::string kMemberCard = "demo:member:KN00000701";
const QStringList kHisVisit{S("RR00000701|2")};
constexpr int kDebits = 20;

// The provider "Reha West" with its account and a customer with twenty contracts paid by direct
// debit, each due for February at the billing date.
void ProviderWithDueDebits(DbConnection& db)
{
    Rows rows(db);
    rows.provider(S("DL00000060"), S("Reha West"), S("GmbH")).set("BK1_ID", S("BK00000061")).insert();
    rows.bankAccount(S("BK00000061"), S("DL00000060"))
        .set({{"BLZ", 37040044}, {"Kontonummer", S("532013000")}, {"Kontoinhaber", S("Reha West GmbH")}})
        .insert();
    rows.customer(S("KN00000961"), S("Ida"), S("Imhof")).at(1).insert();
    rows.bankAccount(S("BK00000962"), S("KN00000961"))
        .set({{"BLZ", 50010517}, {"Kontonummer", S("648489890")}, {"Kontoinhaber", S("Ida Imhof")}})
        .insert();
    for (int i = 1; i <= kDebits; ++i) {
        const QString vertrag = RecordId("VG", 960 + i);
        rows.contract(vertrag, S("KN00000961"))
            .provider(S("DL00000060"))
            .valid(QDate(2025, 2, 1))
            .set({{"StandortID", 1},
                  {"ZahlungsIntervall", 12},
                  {"ZahlungsArt", 2},
                  {"BK_ID", S("BK00000962")},
                  {"BK_ID_Dienstleister", S("BK00000061")},
                  {"LastschriftErteilt", 1},
                  {"LastschriftVon", QDate(2025, 2, 1)},
                  {"Abrechnung_Am", 15}})
            .insert();
        rows.contractCost(vertrag, 1)
            .set({{"Standort_ID", 1}, {"Kosten_Betrag", S("30.00")}, {"Kosten_Intervall", 12}})
            .insert();
    }
    rows.globalValue(S("GID_DL00000060_BK00000061"), S("DE98ZZZ09999999999")).insert();
}

// The invoices frame with the provider's due direct debits selected for the export.
TFRAME_VERTRAEGE_RECHNUNGEN* OpenWithDebitsSelected(MasterdataDesk& desk)
{
    auto* frame = desk.open<TFRAME_VERTRAEGE_RECHNUNGEN>(S("FRAME_Vertraege_Rechnungen"));
    if (!frame)
        return nullptr;
    frame->SetAbrechnungsDatum(kAbrechnungAm);
    frame->SelectDienstleister(S("DL00000060"));
    for (const char* box : {"CheckBox_Konto1", "CheckBox_Barzahlung", "CheckBox_Rechnung", "CheckBox_Kartenzahlung",
                            "CheckBox_AndereKonten"})
        frame->CheckBox(S(box))->click();
    return frame;
}

// Another desk that has begun to store the last contract's February: the export's writes wait.
const QString kStoresTheLastDebit =
    S("INSERT INTO tab_vertraege_rechnungen (Vertrag_ID, Standort_ID, IntervallEnde, ZahlungsIntervall, "
      "ZahlungsBetrag, ZahlungsArt, Status, StatusDatum) VALUES ('VG00000980', 1, '2025-02-28', 12, 30.00, 1, 2, "
      "'2025-02-20')");

int PaidOfTheProvider(DbConnection& db)
{
    return db
        .scalar(S("SELECT COUNT(*) FROM tab_vertraege_rechnungen r JOIN tab_vertraege v ON v.Rezept_ID = r.Vertrag_ID "
                  "WHERE v.Dienstleister_ID = 'DL00000060'"))
        .toInt();
}

// The dialog up as the user meets it (modal, its own event loop), answered by the user: the file
// into the folder, "Erstellung starten", then "Schließen".
void ExportIntoTheFolder(PresetDialogs& boxes, const QString& folder, std::function<void(QProgressBar&)> watch = {})
{
    boxes.answerFile(QDir(folder).filePath(S("l.xml")));
    PresetModal<TFORM_DLG_VERTRAG_RECHNUNG_DTA>([watch](TFORM_DLG_VERTRAG_RECHNUNG_DTA& dialog) {
        return ExecWithWork(dialog, [&dialog, watch] {
            dialog.findChild<QToolButton*>(S("ButtonFile"))->click();
            if (watch)
                watch(*dialog.ProgressBar());
            dialog.findChild<QPushButton*>(S("ButtonExport"))->click();
            dialog.findChild<QPushButton*>(S("ButtonClose"))->click();
        });
    });
}

// Today's visits, as another connection sees them, just before the work's connection first runs a
// statement that matches: what the desk had checked in by then, committed.
class VisitsWhen {
public:
    VisitsWhen(DbConnection& work, DbConnection& other, std::function<bool(const QString& sql)> matches)
    {
        DbConnection::setStatementSink(
            [this, &work, &other, matches](DbConnection& connection, const QString& sql, const QVariantList&) {
                if (&connection == &work && !m_seen && matches(sql)) {
                    m_seen = true;
                    m_visits = VisitsToday(other);
                }
            });
    }
    ~VisitsWhen() { DbConnection::setStatementSink({}); }
    VisitsWhen(const VisitsWhen&) = delete;
    VisitsWhen& operator=(const VisitsWhen&) = delete;
    bool seen() const { return m_seen; }
    const QStringList& visits() const { return m_visits; }

private:
    bool m_seen = false;
    QStringList m_visits;
};

} // namespace

// The demo desk of the administrator at Mitte, with the check-in of the attendance library and a
// member-card reader, at 09:30 today.
class MoneyWorkDesk : public ContractsDeskTest {
public:
    static void SetUpTestSuite()
    {
        ContractsDeskTest::SetUpTestSuite();
        RegisterAttendanceLibrary();
        ProviderWithDueDebits(db());
    }

protected:
    void SetUp() override
    {
        ContractsDeskTest::SetUp();
        window = &desk->window();
        window->SetDigitalSignaturesOn(false);
        const QDateTime morning(QDate::currentDate(), QTime(9, 30));
        SetServerClock(db(), morning);
        SetServerClock(desk->connection(), morning);
        (void)window->helper().ServerNow(true);
        DeleteTodaysVisits(db());
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        reader.reset();
        DeleteTodaysVisits(db());
        db().execute(S("DELETE FROM tab_vertraege_rechnungen WHERE Vertrag_ID LIKE 'VG0000096_' OR Vertrag_ID LIKE "
                       "'VG0000097_' OR Vertrag_ID = 'VG00000980'"));
        SetServerClock(db(), QDateTime());
        ContractsDeskTest::TearDown();
    }
    void startReader()
    {
        reader = std::make_unique<DeskCardReader>(*window);
        ASSERT_TRUE(reader->polling());
    }

    TFORM_HF* window = nullptr;
    std::unique_ptr<DeskCardReader> reader;
    PresetDialogs boxes;
    QTemporaryDir folder;
};

// The card is put in at the first debit of the walk; the other desk's row of the last contract
// holds the writes until the desk's own short lock wait ends them, seconds later. The check-in is
// done before the export writes anything, and stays; the export stores nothing, leaves no file and
// says why in German.
TEST_F(MoneyWorkDesk, ACheckInDuringTheSepaExportStaysWhenTheExportFails)
{
    startReader();
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = OpenWithDebitsSelected(*desk);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->AnzahlAusgewaehlt(), kDebits);
    // The desk's connection waits for the other desk as every desk's does: a few seconds.
    LockingDesk other(databaseName(), LockingDesk::Ending::ServerTimeout, {kStoresTheLastDebit});
    ASSERT_TRUE(other.waitUntilLocked());

    bool seen = false;
    ExportIntoTheFolder(boxes, folder.path(), [&](QProgressBar& bar) {
        QObject::connect(&bar, &QProgressBar::valueChanged, [&](int value) {
            if (value == 1)
                seen = reader->putInSeen(kMemberCard);
        });
    });
    {
        // The writes begin with the lock of the customers' contracts.
        const VisitsWhen writing(desk->connection(), db(),
                                 [](const QString& sql) { return sql.endsWith(S(" FOR UPDATE")); });
        QElapsedTimer clock;
        clock.start();
        frame->ToolButtonExportDTA()->click();
        // Ten times the one short wait; the fault was the server's 50 s.
        EXPECT_LT(clock.elapsed(), 10 * kLockWaitSeconds * 1000)
            << "one short wait for the other desk, not the server's 50 s";
        ASSERT_TRUE(seen);
        EXPECT_TRUE(writing.seen());
        EXPECT_EQ(writing.visits(), kHisVisit) << "checked in before the export began to write";
    }
    EXPECT_EQ(other.finish().lines, (QStringList{S("waited"), S("timed out")}));
    EXPECT_EQ(VisitsToday(db()), kHisVisit);
    EXPECT_TRUE(WaitUntil([&] { return reader->ejects() == 1; }));
    EXPECT_EQ(PaidOfTheProvider(db()), 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    QString failure;
    for (const QString& text : boxes.texts()) {
        if (text.startsWith(S("Fehler bei Lastschrifterstellung")))
            failure = text;
    }
    EXPECT_TRUE(failure.startsWith(S("Fehler bei Lastschrifterstellung:\r\n\r\nDie Daten werden gerade an einem "
                                     "anderen Arbeitsplatz bearbeitet")))
        << failure.toStdString();
    EXPECT_FALSE(failure.contains(S("Lock wait timeout"))) << "said in German alone: " << failure.toStdString();
}

// The invoice run computes the due rows behind the progress window; the card is put in when the
// window comes up. The other desk holds the cost rows' table until the run waits for it, then ends
// the run's statement: the check-in was done before, and stays.
TEST_F(MoneyWorkDesk, ACheckInDuringTheInvoiceRunStaysWhenTheRunFails)
{
    startReader();
    auto* frame = desk->open<TFRAME_VERTRAEGE_RECHNUNGEN>(S("FRAME_Vertraege_Rechnungen"));
    ASSERT_TRUE(frame);
    frame->SetAbrechnungsDatum(kAbrechnungAm);
    frame->SelectDienstleister(S("DL00000060"));
    LockingDesk other(databaseName(), LockingDesk::Ending::EndsStatement,
                      {S("LOCK TABLES tab_vertraege_kosten WRITE")});
    ASSERT_TRUE(other.waitUntilLocked());

    bool seen = false;
    struct ProgressUp : QObject {
        std::function<void()> then;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched == ProgressWindow() && then)
                std::exchange(then, {})();
            return false;
        }
    } progressUp;
    progressUp.then = [&] { seen = reader->putInSeen(kMemberCard); };
    qApp->installEventFilter(&progressUp);
    {
        const VisitsWhen costs(desk->connection(), db(),
                               [](const QString& sql) { return sql.contains(S("FROM tab_vertraege_kosten")); });
        frame->CheckBox(S("CheckBox_Konto1"))->click();
        qApp->removeEventFilter(&progressUp);
        ASSERT_TRUE(seen);
        EXPECT_TRUE(costs.seen());
        EXPECT_EQ(costs.visits(), kHisVisit) << "checked in before the run read the costs";
    }
    EXPECT_EQ(other.finish().lines, (QStringList{S("waited"), S("statement ended")}));
    EXPECT_EQ(VisitsToday(db()), kHisVisit);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(boxes.wasShown(S("Die Anweisung wurde am Datenbankserver abgebrochen. (Meldung des Datenbankservers: "
                                 "„Query execution was interrupted“)")))
        << (boxes.shown().empty() ? std::string() : boxes.shown().back().text.toStdString());
}

// Work that holds a transaction open and shows a box of its own (a nested event loop): a card
// handed over meanwhile waits in the slot, and is checked in once the transaction has ended, so
// that its visit does not go with the work's rollback.
TEST_F(MoneyWorkDesk, ACardWaitsForTheEndOfAnOpenTransaction)
{
    startReader();
    {
        Transaction work(desk->connection());
        desk->connection().execute(S("UPDATE tab_vertraege SET Abrechnung_Am = 16 WHERE Rezept_ID = 'VG00000961'"));
        ASSERT_TRUE(reader->putInSeen(kMemberCard));
        QEventLoop box;
        const BeforeQueuedCall handOver(*window->CardReaders()->KundenKarte(),
                                        [&box] { QTimer::singleShot(0, &box, &QEventLoop::quit); });
        box.exec();
        EXPECT_EQ(reader->ejects(), 0) << "the card was read while the transaction was open";
        EXPECT_TRUE(window->CardReaders()->CardInsertBusy());
    }
    EXPECT_TRUE(WaitUntil([&] { return reader->ejects() == 1 && VisitsToday(db()) == kHisVisit; }))
        << VisitsToday(db()).join(u' ').toStdString();
    EXPECT_FALSE(window->CardReaders()->CardInsertBusy());
}

namespace {

// A desk that checks members in exports the provider's debits from its invoices frame, inside the
// program's event loop. At the first debit the server ends the desk's session and a member card is
// put in: its check-in, inside the export's event processing, finds the connection lost, and the
// user answers "Programm beenden". Reports "ended" once the program's event loop has returned.
// Arguments: the database and the folder for the files.
const bool g_exportingDesk = RegisterWorkstationRole("lost-during-export", [](const WorkstationContext& context) {
    RegisterAttendanceLibrary();
    LostConnectionDesk ending(context.arguments.value(0));
    TFRAME_VERTRAEGE_RECHNUNGEN* frame = OpenWithDebitsSelected(ending.desk());
    if (!ending.ready() || !frame || frame->AnzahlAusgewaehlt() != kDebits)
        return 3;
    PresetDialogs boxes;
    ExportIntoTheFolder(boxes, context.arguments.value(1), [&](QProgressBar& bar) {
        QObject::connect(&bar, &QProgressBar::valueChanged, [&](int value) {
            if (value == 1 && !ending.loseConnectionAndPutIn(kMemberCard))
                context.report(S("card not seen"));
        });
    });
    context.ready();
    ending.runUntilTheEnd(context, [frame] { frame->ToolButtonExportDTA()->click(); });
    return 0;
});

} // namespace

TEST_F(MoneyWorkDesk, ProgrammBeendenEndsTheProgramFromInsideTheExport)
{
    WorkstationProcess exporting(S("lost-during-export"), {databaseName(), folder.path()});
    ASSERT_TRUE(exporting.waitUntilReady());
    const WorkstationRun run = exporting.finish(30000);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    EXPECT_EQ(run.lines, QStringList{S("ended")}) << run.errorOutput.toStdString();
    EXPECT_EQ(PaidOfTheProvider(db()), 0);
    EXPECT_TRUE(VisitsToday(db()).isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}
