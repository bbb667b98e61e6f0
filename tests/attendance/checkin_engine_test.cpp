// The check-in engine on the server with the clock pinned: what the desk is told and hears,
// insurance cards, and how many statements a check-in costs.
#include <functional>
#include <gtest/gtest.h>

#include "attendance/checkin/message_list_frame.h"
#include "attendance/daylist/daylist_course_panel.h"
#include "attendance/daylist/daylist_frame.h"
#include "checkin_test_support.h"
#include "components/panels/chevron_panel.h"
#include "components/snapline/snap_line.h"
#include "data/core/db_connection.h"
#include "daylist_test_support.h"
#include "support/rows.h"
#include "support/text.h"
#include "support/visit_month_checks.h"

namespace {

using Engine = CheckInTest;

TEST_F(Engine, EveryOutcomeIsToldWithItsLinesAndTune)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* card;
        QStringList lines;
        QString tune;
        QStringList visits; // of today afterwards
    } cases[] = {
        {"unknown",
         {},
         "KN00000099",
         {S("4 Die Kundennummer \"KN00000099\" ist an diesem Standort nicht bekannt!")},
         TCheckInOut::TuneRefusal,
         {}},
        {"blank card", {}, "", {S("4 Die Kundenkarte ist noch unbeschrieben!")}, TCheckInOut::TuneRefusal, {}},
        {"inactive",
         [this] { exec(S("UPDATE tab_kunden SET IstAktiv = 0 WHERE Kunden_ID = 'KN00000003'")); },
         "KN00000003",
         {S("4 Die Kundin \"Fischer, Lena\" ist auf inaktiv gesetzt!")},
         TCheckInOut::TuneRefusal,
         {}},
        {"again after 4:59",
         [this] {
             prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
             visit(S("BV00000001"), S("RR00000001"), QTime(9, 55, 1), 2);
         },
         "KN00000001",
         {S("3 Die Kundin steht bereits in der Tagesliste!")},
         TCheckInOut::TuneRefusal,
         {S("RR00000001|09:55:01|2|")}},
        {"birthday",
         [this] {
             exec(S("UPDATE tab_kunden SET Geburtsdatum = '1961-03-12' WHERE Kunden_ID = 'KN00000002'"));
             prescription(S("FR00000002"), S("KN00000002"), 2, 24, 1);
         },
         "KN00000002",
         {S("2 Der Kunde hat heute Geburtstag!")},
         TCheckInOut::TuneSuccess,
         {S("FR00000002|10:00:00|2|")}},
        {"nothing left today",
         [this] {
             prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
             visit(S("BV00000001"), S("RR00000001"), QTime(8, 0), 2);
             Rows(db()).dayList("BV00000001").end("09:00:00").insert();
         },
         "KN00000001",
         {S("3 Die Kundin hat heute keine verfügbaren Leistungen mehr!")},
         TCheckInOut::TuneRefusal,
         {S("RR00000001|08:00:00|2|")}},
        {"no service at all",
         {},
         "KN00000003",
         {S("3 Die Kundin hat keine aktiven Leistungen!")},
         TCheckInOut::TuneRefusal,
         {}},
        {"an absence is not open",
         [this] {
             prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
             visit(S("BV00000001"), S("RR00000001"), QTime(8, 0), 1);
         },
         "KN00000001",
         {S("2 Ist heute für die Leistung \"Verordnung: Rehasport Orthopädie\" krank gemeldet!"),
          S("3 Die Kundin hat keine aktiven Leistungen!")},
         TCheckInOut::TuneRefusal,
         {S("RR00000001|08:00:00|1|")}},
    };
    for (const auto& c : cases) {
        if (&c != &cases[0]) {
            TearDown();
            SetUp();
        }
        if (c.arrange)
            c.arrange();
        checkIn(S(c.card));
        EXPECT_EQ(hintLines(), c.lines) << c.what;
        EXPECT_EQ(tunes, QStringList{c.tune}) << c.what;
        EXPECT_EQ(visits(), c.visits) << c.what;
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_tagesliste WHERE Ende IS NOT NULL")),
                  S(c.what) == S("nothing left today") ? 1 : 0)
            << c.what;
    }
}

// Without signatures a late arrival's visit is dated at its course's start; the five minutes
// count from the card all the same.
TEST_F(Engine, TheFiveMinutesCountFromTheCardNotFromTheCourseStart)
{
    series(S("TM00000001"), Today().addDays(-7), 356);
    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    assign(S("RR00000001"), S("TM00000001"));
    at(QTime(6, 1, 50));
    checkIn(S("KN00000001"));
    ASSERT_EQ(visits(), QStringList{S("RR00000001|05:56:00|2|TM00000001")});
    const struct {
        QTime card;
        QString tune;
        const char* ende; // of the visit afterwards
    } cases[] = {
        {QTime(6, 2), TCheckInOut::TuneRefusal, "-"},
        {QTime(6, 6, 49), TCheckInOut::TuneRefusal, "-"},
        {QTime(6, 6, 51), TCheckInOut::TuneCheckOut, "06:06:51"},
    };
    for (const auto& c : cases) {
        tunes.clear();
        at(c.card);
        checkIn(S("KN00000001"));
        EXPECT_EQ(tunes, QStringList{c.tune}) << c.card.toString().toStdString();
        EXPECT_EQ(text(S("SELECT IFNULL(Ende, '-') FROM tab_tagesliste")), S(c.ende))
            << c.card.toString().toStdString();
    }
    EXPECT_EQ(visits(), QStringList{S("RR00000001|05:56:00|2|TM00000001")});
}

TEST_F(Engine, ASecondCardAfterFiveMinutesChecksOutOnlyATenCharacterNumber)
{
    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    visit(S("BV00000001"), S("RR00000001"), QTime(9, 54, 59), 2);
    checkIn(S("KN00000001"));
    EXPECT_TRUE(desk().hints.empty());
    EXPECT_EQ(tunes, QStringList{TCheckInOut::TuneCheckOut});
    EXPECT_EQ(text(S("SELECT CONCAT(Ende, Schrank_ID, Umkleide_ID) FROM tab_tagesliste")), S("10:00:00------"));
    // Said at the desk: from "Kunden Einchecken" a check-out is not what the click asked for.
    EXPECT_EQ(desk().calls.filter(S("AddInfoPanelAlert")).value(0).section(u'|', 1),
              S("Die Kundin stand bereits in der Tagesliste und wurde ausgecheckt."));

    // A number of nine characters is never checked out.
    Rows(db()).customer("KN0000009", "Kurt", "Kurz").salutation(1).insert();
    Rows(db()).prescription("RR00000009", "KN0000009").units(50).perWeek(2).valid("2026-01-05", "2027-01-04").insert();
    visit(S("BV00000002"), S("RR00000009"), QTime(9, 0), 2);
    tunes.clear();
    checkIn(S("KN0000009"));
    EXPECT_TRUE(tunes.isEmpty());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_tagesliste WHERE Verlauf_ID = 'BV00000002'")), 0);
}

TEST_F(Engine, OutsideTheLoginLocationNothingIsCheckedIn)
{
    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    window->standorte.OpenStandort(2, S("Nord"), true);
    checkIn(S("KN00000001"));
    EXPECT_TRUE(dialogs->wasShown(S("Checkin nur bei geöffneten Anmeldestandort möglich!")));
    EXPECT_EQ(tunes, QStringList{TCheckInOut::TuneAlarm});
    EXPECT_TRUE(visits().isEmpty());
    EXPECT_TRUE(desk().hints.empty());
}

TEST_F(Engine, AWaitingCustomerIsRefusedAndCodeOneAsksForConfirmation)
{
    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    contract(S("VG00000004"), S("KN00000001"));
    contractService(S("VG00000004"), 1, 0, S("Flatrate"), 1);
    visit(S("BV00000001"), S("RR00000001"), QTime(8, 0), 2);
    Rows(db()).dayList("BV00000001").end("09:00:00").insert();

    checkIn(S("KN00000001"));
    ASSERT_NE(engine->PendingCustomer(S("KN00000001")), nullptr);
    EXPECT_EQ(hintLines(), QStringList{S("3 Die Kundin wurde heute schon eingecheckt! Bestätigen Sie bitte, dass sie "
                                         "nochmals Leistungen bekommt oder entfernen Sie sie aus der Meldungsliste!")});
    EXPECT_EQ(tunes, QStringList{TCheckInOut::TuneSuccess});
    ASSERT_NE(messageList(), nullptr);

    tunes.clear();
    checkIn(S("KN00000001"));
    EXPECT_EQ(window->calls.filter(S("AddInfoPanelAlert")),
              QStringList{S("AddInfoPanelAlert Müller, Anna|Die Kundin steht bereits in der Meldungsliste!")});
    EXPECT_EQ(tunes, QStringList{TCheckInOut::TuneRefusal});
    EXPECT_EQ(engine->Pending().size(), 1u);
}

TEST_F(Engine, UnusableCardsAndInsuranceCards)
{
    engine->RejectCard();
    EXPECT_EQ(window->calls.filter(S("AddInfoPanelAlert")),
              QStringList{S("AddInfoPanelAlert Ungültiger Vorgang um  10:00:00|Keine gültige KV- oder Kundenkarte!")});
    EXPECT_EQ(tunes, QStringList{TCheckInOut::TuneAlarm});

    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    const struct {
        const char* id;
        int standort;
        const char* kunde;
        const char* number;
        const char* vorname;
        const char* name;
        bool archived;
    } kvk[] = {{"KV00000001", 1, "KN00000001", "A111111111", "Anna", "Müller", false},
               {"KV00000002", 2, "KN00000001", "C333333333", "Maria", "Weber", false},
               {"KV00000003", 1, "KN00000002", "D444444444", "Peter", "Schmidt", false},
               {"KV00000004", 1, "KN00000003", "D444444444", "Lena", "Fischer", false},
               {"KV00000005", 1, "KN00000004", "D444444444", "Bau", "Firma", true},
               {"KV00000006", 1, "KN00000004", "E555555555", "Bau", "Firma", true}};
    for (const auto& c : kvk)
        Rows(db())
            .insuranceCard(c.id, c.kunde)
            .at(c.standort)
            .set("VersichertenNr", c.number)
            .name(c.vorname, c.name)
            .archived(c.archived)
            .insert();
    const struct {
        const char* number;
        const char* call;
    } cards[] = {
        {"B222222222", "AddInfoPanelAlert Fehler|Diese Versichertenkarte kann keinem Kunden\rzugeordnet werden! "
                       "Versichertennummer=B222222222"},
        {"E555555555", "AddInfoPanelAlert Fehler|Diese Versichertenkarte kann keinem Kunden\rzugeordnet werden! "
                       "Versichertennummer=E555555555"},
        {"C333333333", "AddInfoPanelAlert Fehler|Der Kunde Maria Weber ist an diesem Standort nicht erfasst!"},
        {"D444444444", "AddInfoPanelError D444444444|Die Versichertennummer D444444444 existiert mehrfach!"},
    };
    for (const auto& card : cards) {
        window->calls.clear();
        tunes.clear();
        engine->CheckInByInsuranceNo(S(card.number), S("9519005"), 0, QDateTime());
        EXPECT_EQ(window->calls, QStringList{S(card.call)}) << card.number;
        EXPECT_EQ(tunes, QStringList{TCheckInOut::TuneRefusal}) << card.number;
    }
    EXPECT_TRUE(visits().isEmpty());

    engine->CheckInByInsuranceNo(S("A111111111"), S("9519005"), 0, QDateTime());
    EXPECT_EQ(visits(), QStringList{S("RR00000001|10:00:00|2|")});

    dialogs->clear();
    engine->ShowInsuranceNoOwners(S("D444444444"));
    ASSERT_EQ(dialogs->texts().size(), 1u);
    EXPECT_EQ(dialogs->texts().front(), S("Bau Firma  (am Standort Movanta Mitte)\nLena Fischer  (am Standort Movanta "
                                          "Mitte)\nPeter Schmidt  (am Standort Movanta Mitte)\n"));
}

// The connection is lost before a card: its read fails and the desk is asked to reconnect once;
// the card presented again checks in with the same statements.
TEST_F(Engine, AfterALostConnectionTheCardPresentedAgainChecksIn)
{
    series(S("TM00000001"), Today().addDays(-7), 600);
    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    assign(S("RR00000001"), S("TM00000001"));
    TFRAME_TAGESLISTE* list = openDayList();
    ASSERT_NE(list, nullptr);
    DbConnection& desk = window->dm->connection();
    int prompts = 0;
    window->dm->setReconnectPrompt([&] {
        ++prompts;
        desk.open(desk.params());
        at(QTime(10, 0));
        return true;
    });
    exec(S("KILL ") + QString::number(desk.sessionId()));
    try {
        checkIn(S("KN00000001"));
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().startsWith(S("CheckStatus Fehler #1:"))) << e.message().toStdString();
    }
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(visits().isEmpty());

    const qint64 before = DbConnection::statementCount();
    checkIn(S("KN00000001"));
    EXPECT_LE(DbConnection::statementCount() - before, 13);
    EXPECT_EQ(visits(), QStringList{S("RR00000001|10:00:00|2|TM00000001")});
    EXPECT_EQ(DatasetTexts(list->ClientDataSet_Tagesliste(), S("Kunde")), QStringList{S("Müller, Anna")});
}

// The statements of a check-in with the day list open: one for the decision, the writes, and the
// list reading what is new.
TEST_F(Engine, ACheckInCostsAFixedNumberOfStatements)
{
    const QDate thursday = Today();
    series(S("TM00000001"), thursday.addDays(-7), 600);
    series(S("TM00000002"), thursday.addDays(-7), 600);
    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    assign(S("RR00000001"), S("TM00000001"));
    prescription(S("RR00000002"), S("KN00000002"), 1, 50, 2);
    contract(S("VG00000002"), S("KN00000002"), S("RR00000002"));
    contractService(S("VG00000002"), 1, 10, S("Einheiten"), 1);
    assign(S("RR00000002"), S("TM00000002"));
    series(S("TM00000004"), thursday.addDays(-7), 615);
    prescription(S("RR00000004"), S("KN00000004"), 1, 50, 2);
    assign(S("RR00000004"), S("TM00000004"));
    Rows(db()).customer("KN00000005", "Jonas", "Becker").insert();
    prescription(S("RR00000005"), S("KN00000005"), 1, 50, 2);
    assign(S("RR00000005"), S("TM00000001"));
    // The list ends on a customer of 11:00 with an open remark, which its details show; the
    // check-ins sort before that row.
    Rows(db()).customer("KN00000006", "Ute", "Zander").insert();
    prescription(S("RR00000006"), S("KN00000006"), 1, 50, 2);
    visit(S("BV00000950"), S("RR00000006"), QTime(11, 0), 2);
    Rows(db())
        .remark(S("KN00000006"), 1, QDateTime(Today().addDays(-3), QTime(9, 0)))
        .text(S("Bitte Verordnung nachreichen."))
        .insert();
    // Each record but the last prescription was attended last week: its month's counts have a row.
    int earlier = 0;
    for (const char* rkvId : {"RR00000001", "RR00000002", "VG00000002", "RR00000004"})
        visit(S("BV0000090%1").arg(++earlier), S(rkvId), QTime(10, 0), 2, Today().addDays(-7));
    TFRAME_TAGESLISTE* list = openDayList();
    ASSERT_NE(list, nullptr);
    // The course panel is open too: a check-in counts its visit in.
    list->CoursePanel()->ZorvDevSnapLineKurstermine()->Snap();
    ASSERT_TRUE(list->CoursePanel()->Expanded());
    list->LoadDayList(true);

    const auto statementsOf = [this](const char* customer) {
        const qint64 before = DbConnection::statementCount();
        checkIn(S(customer));
        return DbConnection::statementCount() - before;
    };
    // Refused after the services were judged: the decision alone, status and services in one read.
    EXPECT_EQ(statementsOf("KN00000003"), 1);

    const qint64 direct = statementsOf("KN00000001");
    // The decision (1); numbering lock, transaction, the prescription's visit summary with the
    // visit's month count, visit, course, commit and the lock's release (7); the list's new rows
    // with the customer's details and the course attendances of their visits, and their write (2).
    // The course panel counts those attendances in, coloured by the server's time the status has
    // just read.
    EXPECT_LE(direct, 10);

    const qint64 merged = statementsOf("KN00000002");
    // The prescription's and the contract's visit in one statement under one hold of the
    // numbering lock; the contract's month count before the commit.
    EXPECT_LE(merged, 10);

    // Before its course: the visit counts from the start and its day-list row, written with it,
    // keeps the arrival; the list does not write that row again.
    const qint64 early = statementsOf("KN00000004");
    EXPECT_LE(early, 10);

    // Sorted before the row the list ends on: the details of that row come with the new one. The
    // prescription's first visit of the month opens its month row before the commit, with the
    // prescription's customer and fee position read in the same statement (1).
    const qint64 notLast = statementsOf("KN00000005");
    EXPECT_LE(notLast, 11);

    EXPECT_EQ(visits(), (QStringList{S("RR00000006|11:00:00|2|"), S("RR00000001|10:00:00|2|TM00000001"),
                                     S("RR00000002|10:00:00|2|TM00000002"), S("VG00000002|10:00:00|2|"),
                                     S("RR00000004|10:15:00|2|TM00000004"), S("RR00000005|10:00:00|2|TM00000001")}));
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recordCount(), 5);
    // The list stayed on the last customer, whose remarks it read once.
    EXPECT_EQ(DatasetTexts(list->ClientDataSet_Bemerkungen(), S("Bemerkung")),
              QStringList{S("Bitte Verordnung nachreichen.")});
    // The month counts and the prescriptions' visit summaries are what the visits give.
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    EXPECT_EQ(KeptStateDiffers(db()), QStringList());
    // The list, its details and the course panel show what reading them again shows.
    const auto shown = [list] {
        return DatasetTexts(list->ClientDataSet_Tagesliste(), S("Kunde|BereichAnz|Beginn")) +
               DatasetTexts(list->CoursePanel()->ClientDataSet_Kurse(), S("txt|Color")) +
               QStringList{list->ZorvDevChevronPanel_Details()->Caption(), list->DetailsText()};
    };
    const QStringList afterCheckIns = shown();
    list->LoadDayList(true);
    EXPECT_EQ(afterCheckIns, shown());
    EXPECT_TRUE(afterCheckIns.contains(S("Z 01 | A 01 | S 00|8911466"))) << afterCheckIns.join(u'\n').toStdString();
    RecordProperty("direct", static_cast<int>(direct));
    RecordProperty("merged", static_cast<int>(merged));
    RecordProperty("early", static_cast<int>(early));
    RecordProperty("not_last", static_cast<int>(notLast));
}

} // namespace
