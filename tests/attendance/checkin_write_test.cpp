// What a check-in writes: the visit's time and course series, a prescription and its contract
// together, several remedies in one visit, and the check-out of a customer who came back.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSet>

#include <gtest/gtest.h>

#include "attendance/daylist/daylist_frame.h"
#include "checkin_test_support.h"
#include "daylist_test_support.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/text.h"
#include "support/workstation_processes.h"

namespace {

using Writes = CheckInTest;

// The customer (and the number of his prescription and contract) of a desk's arrival.
QString deskCustomer(const QString& prefix, int desk, int arrival)
{
    return prefix + QStringLiteral("%1").arg(1000 + desk * 100 + arrival, 8, 10, QLatin1Char('0'));
}

// A front desk in a process of its own, its clock at the moment given: checks its customers in
// one after the other and reports each arrival's wait in milliseconds, or its error. With a fourth
// argument, desk 0 reserves that many visit numbers for a screen instead and reports them.
const bool g_checkInDesk = RegisterWorkstationRole("checkin-desk", [](const WorkstationContext& context) {
    const auto window = MakeAttendanceWindow();
    window->connectTo(context.arguments.value(0));
    SetServerClock(window->dm->connection(), QDateTime::fromString(context.arguments.value(1), Qt::ISODate));
    (void)window->helper->ServerNow(true);
    SetMainWindow(window.get());
    TCheckInOut engine(nullptr);
    context.ready();
    if (context.index == 0 && context.arguments.size() > 3) {
        for (int i = 0; i < context.arguments.value(3).toInt(); ++i)
            context.report(S("reserved ") + window->helper->NextRecordId(S("tab_besuchsverlauf"), S("BV"), 0, 5));
        SetMainWindow(nullptr);
        return 0;
    }
    for (int arrival = 0; arrival < context.arguments.value(2).toInt(); ++arrival) {
        QElapsedTimer waited;
        waited.start();
        try {
            engine.CheckInByCustomerNo(deskCustomer(S("KN"), context.index, arrival), 0, QDateTime());
            context.report(QString::number(waited.elapsed()));
        } catch (const DataError& e) {
            context.report(e.message().simplified());
        }
    }
    SetMainWindow(nullptr);
    return 0;
});

TEST_F(Writes, AVisitInTodaysCourseCountsFromTheStartUnlessSigned)
{
    series(S("TM00000001"), Today().addDays(-14), 600);
    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    assign(S("RR00000001"), S("TM00000001"));
    at(QTime(9, 47));
    checkIn(S("KN00000001"));
    EXPECT_EQ(visits(), QStringList{S("RR00000001|10:00:00|2|TM00000001")});

    exec(S("DELETE FROM tab_besuchsverlauf"));
    exec(S("DELETE FROM tab_besuchsverlauf_details"));
    window->calls.clear();
    window->signaturesOn = true;
    checkIn(S("KN00000001"));
    EXPECT_EQ(visits(), QStringList{S("RR00000001|09:47:00|2|TM00000001")});
    EXPECT_EQ(window->calls.filter(S("SetVisitSignatureRequest")).last(),
              S("SetVisitSignatureRequest RR00000001 1 09:47:00 Müller, Anna"));
}

TEST_F(Writes, BothRemediesOfAPhysiotherapyPrescriptionAreOneVisit)
{
    Rows(db())
        .prescription("PR00000003", "KN00000003")
        .set("HM1", "Krankengymnastik")
        .set("HM2", "Wärmetherapie")
        .set("VM1", 6)
        .set("VM2", 6)
        .set("DPW1", 2)
        .set("DPW2", 2)
        .insert();
    checkIn(S("KN00000003"));
    EXPECT_EQ(visits(), QStringList{S("PR00000003|10:00:00|6|")});

    // Each remedy reads the prescription's one course of today: still one course, one choice.
    exec(S("DELETE FROM tab_besuchsverlauf"));
    exec(S("DELETE FROM tab_tagesliste"));
    series(S("TM00000001"), Today().addDays(-7), 615);
    assign(S("PR00000003"), S("TM00000001"));
    checkIn(S("KN00000003"));
    EXPECT_EQ(visits(), QStringList{S("PR00000003|10:15:00|6|TM00000001")});
    EXPECT_EQ(messageList(), nullptr);
}

TEST_F(Writes, APrescriptionAndItsContractAreWrittenTogetherOrNotAtAll)
{
    prescription(S("RR00000001"), S("KN00000001"), 1, 50, 2);
    contract(S("VG00000004"), S("KN00000001"), S("RR00000001"));
    contractService(S("VG00000004"), 2, 10, S("Einheiten"), 1);
    // The contract's visit fails on the server: the prescription's stays unwritten too.
    exec(S("CREATE TRIGGER refuse_contract_visit BEFORE INSERT ON tab_besuchsverlauf FOR EACH ROW "
           "BEGIN IF NEW.RKV_ID LIKE 'VG%' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Vertrag gesperrt'; END IF; "
           "END"));
    try {
        checkIn(S("KN00000001"));
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().startsWith(S("InsBV Fehler:\r\n"))) << e.message().toStdString();
    }
    EXPECT_TRUE(visits().isEmpty());
    EXPECT_TRUE(window->calls.filter(S("SetVisitSignatureRequest")).isEmpty());

    exec(S("DROP TRIGGER refuse_contract_visit"));
    checkIn(S("KN00000001"));
    EXPECT_EQ(visits(), (QStringList{S("RR00000001|10:00:00|2|"), S("VG00000004|10:00:00|4|")}));
    // The prescription's visit summary counts the visit written with the contract's.
    const SqlRows summary =
        db().select(S("SELECT BesuchteEinheiten, BesuchtBis FROM tab_rezepte WHERE Rezept_ID = 'RR00000001'"));
    EXPECT_EQ(summary.value(0, S("BesuchteEinheiten")).toInt(), 1);
    EXPECT_EQ(summary.value(0, S("BesuchtBis")).toDate(), Today());
}

// Desks check customers in at the same moment, every other desk customers whose prescription
// has its contract (two visits in one transaction). Every arrival is written, and none waits
// long for another desk: a desk that lets the numbering go before its transaction ends makes
// the next one wait on its rows while it waits for the numbering, for 20 seconds.
TEST_F(Writes, DesksCheckingInAtOnceWriteEveryArrivalWithoutWaiting)
{
    constexpr int kDesks = 8;
    constexpr int kArrivals = 6;
    // An arrival takes tens of milliseconds, up to a second on a loaded machine; the stall is the
    // numbering lock's 20 seconds.
    constexpr qint64 kLongestWaitMs = 10000;
    for (int desk = 0; desk < kDesks; ++desk) {
        for (int arrival = 0; arrival < kArrivals; ++arrival) {
            const QString rezept = deskCustomer(S("RR"), desk, arrival);
            Rows(db()).customer(deskCustomer(S("KN"), desk, arrival), S("Gast"), rezept).insert();
            prescription(rezept, deskCustomer(S("KN"), desk, arrival), 1, 50, 2);
            if (desk % 2 != 0)
                continue;
            contract(deskCustomer(S("VG"), desk, arrival), deskCustomer(S("KN"), desk, arrival), rezept);
            contractService(deskCustomer(S("VG"), desk, arrival), 2, 10, S("Einheiten"), 1);
        }
    }
    const auto runs = RunWorkstationProcesses(
        S("checkin-desk"), kDesks,
        {databaseName(), QDateTime(Today(), QTime(10, 0)).toString(Qt::ISODate), QString::number(kArrivals)});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    const QStringList waits = ReportedLines(runs);
    ASSERT_EQ(waits.size(), kDesks * kArrivals);
    QStringList late;
    for (const QString& wait : waits) {
        bool number = false;
        if (wait.toLongLong(&number) > kLongestWaitMs || !number)
            late << wait;
    }
    EXPECT_TRUE(late.isEmpty()) << late.join(u'\n').toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf")), kDesks * kArrivals * 3 / 2);
    EXPECT_EQ(count(S("SELECT COUNT(DISTINCT RKV_ID) FROM tab_besuchsverlauf")), kDesks * kArrivals * 3 / 2);
}

// While desks check in arrivals of a prescription and its contract (two visits numbered in one
// statement), another desk reserves visit numbers for a screen: no arrival takes one of them.
TEST_F(Writes, ANumberReservedByAnotherDeskIsNeverTakenByAnArrival)
{
    constexpr int kDesks = 4;
    constexpr int kArrivals = 6;
    constexpr int kReservations = 20;
    for (int desk = 1; desk < kDesks; ++desk) {
        for (int arrival = 0; arrival < kArrivals; ++arrival) {
            const QString rezept = deskCustomer(S("RR"), desk, arrival);
            Rows(db()).customer(deskCustomer(S("KN"), desk, arrival), S("Gast"), rezept).insert();
            prescription(rezept, deskCustomer(S("KN"), desk, arrival), 1, 50, 2);
            contract(deskCustomer(S("VG"), desk, arrival), deskCustomer(S("KN"), desk, arrival), rezept);
            contractService(deskCustomer(S("VG"), desk, arrival), 2, 10, S("Einheiten"), 1);
        }
    }
    const auto runs = RunWorkstationProcesses(S("checkin-desk"), kDesks,
                                              {databaseName(), QDateTime(Today(), QTime(10, 0)).toString(Qt::ISODate),
                                               QString::number(kArrivals), QString::number(kReservations)});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    QStringList reserved = runs.at(0).lines;
    ASSERT_EQ(reserved.size(), kReservations);
    reserved.replaceInStrings(S("reserved "), QString());
    EXPECT_EQ(QSet<QString>(reserved.begin(), reserved.end()).size(), kReservations);
    EXPECT_EQ(count(S("SELECT COUNT(DISTINCT Verlauf_ID) FROM tab_besuchsverlauf")), (kDesks - 1) * kArrivals * 2);
    const SqlRows visits = db().select(S("SELECT Verlauf_ID FROM tab_besuchsverlauf"));
    for (const QVariantList& visit : visits.rows)
        EXPECT_FALSE(reserved.contains(visit.at(0).toString())) << visit.at(0).toString().toStdString();
}

// A customer who left and came back has a row already checked out: a card ends only the open
// visits, whatever the list shows.
TEST_F(Writes, ACheckOutEndsEveryOpenVisitOfTheCustomerOnly)
{
    prescription(S("FR00000002"), S("KN00000002"), 2, 24, 2);
    Rows(db())
        .prescription("PR00000003", "KN00000003")
        .set("HM1", "Krankengymnastik")
        .set("VM1", 6)
        .set("DPW1", 2)
        .insert();
    visit(S("BV00000001"), S("FR00000002"), QTime(8, 0), 2);
    visit(S("BV00000002"), S("FR00000002"), QTime(9, 40), 2);
    visit(S("BV00000003"), S("PR00000003"), QTime(9, 15), 2);
    Rows(db()).dayList("BV00000001").end("09:00:00").insert();
    TFRAME_TAGESLISTE* list = openDayList();
    list->LoadDayList(true);
    // Written at another desk after the list was read.
    visit(S("BV00000004"), S("FR00000002"), QTime(9, 45), 2);
    const auto ends = [] {
        return db()
            .select(S("SELECT GROUP_CONCAT(CONCAT(v.Verlauf_ID, '=', IFNULL(t.Ende, '-')) ORDER BY v.Verlauf_ID) "
                      "FROM tab_besuchsverlauf v LEFT JOIN tab_tagesliste t USING (Verlauf_ID)"))
            .value(0, S("GROUP_CONCAT(CONCAT(v.Verlauf_ID, '=', IFNULL(t.Ende, '-')) ORDER BY v.Verlauf_ID)"))
            .toString();
    };

    checkIn(S("KN00000002"));
    EXPECT_EQ(tunes, QStringList{TCheckInOut::TuneCheckOut});
    EXPECT_EQ(ends(), S("BV00000001=09:00:00,BV00000002=10:00:00,BV00000003=-,BV00000004=10:00:00"));
    EXPECT_EQ(DatasetTexts(list->ClientDataSet_Tagesliste(), S("Kunde|Ende")),
              (QStringList{S("Schmidt, Peter|09:00"), S("Fischer, Lena|"), S("Schmidt, Peter|10:00")}));

    // Once out, the next card is a check-in again (nothing is left today).
    at(QTime(10, 10));
    checkIn(S("KN00000002"));
    EXPECT_EQ(hintLines().last(), S("3 Der Kunde hat heute keine verfügbaren Leistungen mehr!"));
    EXPECT_EQ(ends(), S("BV00000001=09:00:00,BV00000002=10:00:00,BV00000003=-,BV00000004=10:00:00"));

    // A search hides the customer: the check-out is written all the same, the other row stays,
    // and the list shows it once the search is over.
    visit(S("BV00000005"), S("FR00000002"), QTime(10, 20), 2);
    list->NotifyCheckIn(S("KN00000002"), 1);
    at(QTime(10, 30));
    list->Edit_Suchen()->setText(S("Fischer"));
    checkIn(S("KN00000002"));
    EXPECT_EQ(ends(), S("BV00000001=09:00:00,BV00000002=10:00:00,BV00000003=-,BV00000004=10:00:00,"
                        "BV00000005=10:30:00"));
    list->Edit_Suchen()->clear();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(DatasetTexts(list->ClientDataSet_Tagesliste(), S("Kunde|Ende")),
              (QStringList{S("Schmidt, Peter|09:00"), S("Fischer, Lena|"), S("Schmidt, Peter|10:00"),
                           S("Schmidt, Peter|10:30")}));
}

} // namespace
