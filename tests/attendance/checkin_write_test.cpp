// What a check-in writes: the visit's time and course series, a prescription and its contract
// together, several remedies in one visit, and the check-out of a customer who came back.
#include <QCoreApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "attendance/daylist/daylist_frame.h"
#include "checkin_test_support.h"
#include "daylist_test_support.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

using Writes = CheckInTest;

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
    const auto ends = [this] {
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
