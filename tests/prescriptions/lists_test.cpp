/*
 * Drives the prescription overview and the prescription statistics as a user would and compares
 * what they list with seeded rows. The seeding runs once per suite; after it every test gets its
 * own main window, preset dialog answers and a server clock set to 14.06.2024, 10:00. A test
 * builds a frame, triggers its start, sets filters through the widgets and reads the frame's
 * dataset with Ids and Value. The seeded dates have their meaning relative to that clock. Tests of
 * one suite share the rows, so a test that changes them must restore what a later one in its suite
 * expects.
 */
#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "components/grid/db_grid.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "data/domain/billing_state.h"
#include "data/domain/visit_months.h"
#include "prescriptions/lists/rezepte_statistik_frame.h"
#include "prescriptions/lists/verordnungen_frame.h"
#include "prescriptions_test_support.h"
#include "reports/run/zorv_dev_report.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/stage_desk.h"

namespace {

// The ids a list shows, sorted.
QStringList Ids(Dataset& list)
{
    QStringList ids;
    const Field& id = list.fieldByName(S("Rezept_ID"));
    const Field& standort = list.fieldByName(S("StandortID"));
    for (int row = 0; row < list.recordCount(); ++row) {
        QString text = list.rowValue(row, id).toString();
        // An id is unique only within its location, so a row from elsewhere carries its location:
        // RR00000203 at location 2 becomes "RR00000203@2", while a row of location 1 keeps the
        // bare id.
        if (list.rowValue(row, standort).toInt() != 1)
            text += S("@") + list.rowValue(row, standort).toString();
        ids << text;
    }
    // Sorting frees the comparison from the list's own order; expected ids need the same text
    // order, with FR before RR. Duplicates are kept, so a join that multiplies rows makes the
    // comparison fail.
    ids.sort();
    return ids;
}

// Finds the row by Rezept_ID alone, without the location, so use it while the list holds that id
// once; RR00000201 of the statistics test exists at two locations. A null field comes back as an
// empty string.
QString Value(Dataset& list, const char* rezeptId, const char* field)
{
    return list.lookup(S("Rezept_ID"), {S(rezeptId)}, S(field)).toString();
}

// Compares the exact report name and skips null entries. Without a match the result is nullptr,
// which callers have to assert before they call Prepare().
ZorvDevReport* BuiltInReport(TFRAME_DEFAULT& frame, const QString& name)
{
    for (ZorvDevReport* report : frame.Reports().Reports()) {
        if (report && report->ReportName == name)
            return report;
    }
    return nullptr;
}

// A location with the prescriptions every filter of the overview is told apart by (today is
// 14.06.2024): RR101 partly billed, 46 of 50 units; FR102 provided, long absent, approval ending,
// no doctor; RR103 finally billed and broken off; RR104 finished 2015; RR105 expired without
// visits or card data; FR106 of an inactive customer; RR107 at Nord; RR108 all units used,
// bound to a contract, a cancelled stage; FR110 finished 2024.
class ListTest : public DbTest {
public:
    // GoogleTest calls this once for each suite derived from ListTest, not before each test.
    // Whatever a test writes to these rows is therefore still there for the next test of the same
    // suite.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        const Rows rows(db());
        rows.location(1, "Mitte", "Movanta Mitte").insert();
        rows.location(2, "Nord", "Movanta Nord").insert();
        rows.location(3, "Süd", "Movanta Süd").insert();
        // KN00000001 is a different person at each of the three locations: Anna Müller, Maria
        // Weber and Sina Sommer. A query that joins customers by id without the location would mix
        // up names or repeat rows.
        rows.customer("KN00000001", "Anna", "Müller").insert();
        rows.customer("KN00000002", "Peter", "Schmidt").insert();
        // The quote and the backslash in this name are test data: the searches for "O'Ne", "Q\R"
        // and a single backslash must find RR00000105 through it.
        rows.customer("KN00000003", "Q\\R", "O'Neil").insert();
        rows.customer("KN00000004", "Ina", "Alt").active(false).insert();
        rows.customer("KN00000001", "Maria", "Weber").at(2).insert();
        rows.customer("KN00000001", "Sina", "Sommer").at(3).insert();
        rows.insurer("1000001", "AOK Test").insert();
        rows.insurer("2000002", "BKK Beispiel").insert();
        rows.insuranceCard("KV00000001", "KN00000001").set("KK_Nummer", "1000001").insert();
        rows.insuranceCard("KV00000002", "KN00000002").set("KK_Nummer", "2000002").insert();
        rows.doctor("MD00000001", "Wagner", "Klaus").set("VertragsArztNr", "123456601").insert();
        rows.doctor("MD00000002", "Lorenz", "Petra").set("VertragsArztNr", "654321201").insert();
        // Both records have the number 260000011 and differ in their id and name. FR00000102
        // refers to record 2, so its text must read "260000011 Funktionstraining Mitte", which a
        // lookup by number alone could not ensure.
        rows.ik(1, 1, "260000011", "Rehasport Mitte").insert();
        rows.ik(2, 2, "260000011", "Funktionstraining Mitte").insert();
        // An earlier, the current and an announced fee of the same position.
        rows.rehaFee(1, 604503, "2023-01-01", "Rehasport alt").insert();
        // This is the fee the overview has to show: its start is the latest one not after
        // 14.06.2024. The filter test expects "604503 Rehasport in Gruppen" for RR00000101.
        rows.rehaFee(1, 604503, "2024-01-01", "Rehasport in Gruppen").insert();
        rows.rehaFee(1, 604503, "2024-07-01", "Rehasport neu").insert();
        rows.label("ET00000001", 0, "Herzsport").insert();
        rows.label("ET00000002", 0, "Warteliste").insert();
        // Two labels on one customer: filter 5 must still list RR00000101 and RR00000108 once
        // each, not once per label.
        rows.labelOf("KN00000001", "ET00000001").insert();
        rows.labelOf("KN00000001", "ET00000002").insert();
        // The same customer id labelled at location 2. It must not bring FR00000102 of location 1
        // into the label filter.
        rows.labelOf("KN00000002", "ET00000001").at(2).insert();
        rows.contractModel("VM00000001", "Gesundheitsstudio 12 Monate").insert();
        rows.contract("VG00000001", "KN00000001")
            .model("VM00000001")
            .signedOn("2024-01-15")
            .boundTo("RR00000108")
            .insert();
        // The expected lists below follow from these columns, so one changed value can move a
        // prescription into or out of several filters. RR00000105, for example, ended on
        // 31.05.2024 and counts as expired, while FR00000102 ends on 30.06.2024 and still has 16
        // days to run.
        const struct {
            const char* id;
            int standort;
            const char* kunde;
            int formVersion;
            const char* issued;
            const char* arzt;
            const char* kvk;
            int ik;
            int einheitenUndLaufzeit;
            int units;
            int perWeek;
            const char* from;
            const char* to;
            const char* rehaPosNr;
            int fertig;
            const char* fertigDatum;
            const char* cancelled;
        } prescriptions[] = {
            {"RR00000101", 1, "KN00000001", 2, "2024-04-20", "MD00000001", "KV00000001", 1, 1, 50, 0, "2024-04-25",
             "2025-06-30", "604503", 0, nullptr, nullptr},
            {"FR00000102", 1, "KN00000002", 2, "2024-03-01", nullptr, "KV00000002", 2, 1, 24, 0, "2024-03-15",
             "2024-06-30", nullptr, 0, nullptr, nullptr},
            {"RR00000103", 1, "KN00000001", 2, "2024-01-10", "MD00000001", "KV00000001", 1, 1, 50, 0, "2024-01-15",
             "2025-07-14", "604503", 0, nullptr, "2024-05-31"},
            {"RR00000104", 1, "KN00000002", 1, "2010-05-01", "MD00000001", "KV00000002", 1, 3, 90, 0, "2010-05-10",
             "2012-11-09", "604503", 1, "2015-03-02", nullptr},
            {"RR00000105", 1, "KN00000003", 2, "2023-12-01", "MD00000001", nullptr, 1, 3, 3, 0, "2023-12-05",
             "2024-05-31", "604503", 0, nullptr, nullptr},
            {"FR00000106", 1, "KN00000004", 2, "2024-02-01", "MD00000002", nullptr, 2, 1, 24, 2, "2024-02-05",
             "2025-01-31", "704505", 0, nullptr, nullptr},
            {"RR00000107", 2, "KN00000001", 2, "2024-02-01", "MD00000002", nullptr, 1, 1, 50, 0, "2024-02-05",
             "2025-08-04", "604503", 0, nullptr, nullptr},
            {"RR00000108", 1, "KN00000001", 2, "2024-05-01", "MD00000002", "KV00000001", 1, 5, 10, 0, "2024-05-10",
             "2025-12-31", "604503", 0, nullptr, nullptr},
            {"FR00000110", 1, "KN00000002", 2, "2023-01-10", "MD00000001", "KV00000002", 2, 1, 52, 1, "2023-01-15",
             "2024-01-14", nullptr, 1, "2024-02-01", nullptr},
        };
        for (const auto& p : prescriptions) {
            // A null doctor also leaves the practice number null, and a null rehaPosNr leaves the
            // fee's first argument null. FR00000102 relies on both to produce its list of missing
            // details under filter 7.
            rows.prescription(p.id, p.kunde)
                .at(p.standort)
                .formVersion(p.formVersion)
                .issued(p.issued)
                .doctor(p.arzt, p.arzt ? QVariant("721234500") : QVariant())
                .card(p.kvk)
                .ik(p.ik)
                .set("EinheitenUndLaufzeit", p.einheitenUndLaufzeit)
                .units(p.units)
                .perWeek(0, p.perWeek)
                .valid(p.from, p.to)
                .fee(p.rehaPosNr ? QVariant(1) : QVariant(), p.rehaPosNr)
                .finished(p.fertig, p.fertigDatum)
                .cancelled(p.cancelled)
                .insert();
        }
        // RR00000101 nearly used up, RR00000108 used up: a visit a day.
        for (int day = 1; day <= 46; ++day)
            rows.visit(RecordId("BV", day), "RR00000101", QDateTime(QDate(2024, 4, 25).addDays(day), QTime(17, 0)))
                .leistung(2)
                .insert();
        // Ten visits from 20 to 29 May 2024 use up the ten units of RR00000108. Their numbers
        // start at 101 to stay clear of the 46 visits inserted before.
        for (int day = 1; day <= 10; ++day)
            rows.visit(RecordId("BV", 100 + day), "RR00000108",
                       QDateTime(QDate(2024, 5, 19).addDays(day), QTime(10, 0)))
                .leistung(2)
                .insert();
        // FR00000102 has three visits with the value 2, the last on 1 April, and a recent one on
        // 12 June with the value 1, yet it still has to count as long absent. BV00000206 carries
        // an extra 2 at the end; despite it, RR00000105 must be listed as having no visit.
        rows.visits({
            {"BV00000201", "FR00000102", "2024-03-20 10:00:00", 2},
            {"BV00000202", "FR00000102", "2024-03-25 10:00:00", 2},
            {"BV00000203", "FR00000102", "2024-04-01 10:00:00", 2},
            {"BV00000204", "FR00000102", "2024-06-12 10:00:00", 1},
            {"BV00000205", "RR00000103", "2024-02-01 10:00:00", 2},
            {"BV00000206", "RR00000105", "2024-06-01 10:00:00", 2, 2},
        });
        rows.billingStage("RR00000101", "TA", "2024-03-31").on("2024-04-02 09:00:00").invoice("R1").insert();
        // A stage that is provided but not yet billed has the prefix "bereit" and no invoice here.
        // The overview shows it as "zur 1.TA", and filter 3 shows the date 10.06.2024 given to it.
        rows.billingStage("FR00000102", "bereitTA", "2999-12-31").on("2024-06-10").insert();
        rows.billingStage("RR00000103", "TA", "2024-01-31").on("2024-02-02 09:00:00").invoice("R2").insert();
        rows.billingStage("RR00000103", "EA", "2024-05-31").on("2024-06-03 09:00:00").invoice("R3").insert();
        rows.billingStage("RR00000104", "EA", "2012-11-09").on("2012-11-12 09:00:00").invoice("R4").insert();
        rows.billingStage("RR00000108", "storno", "2024-05-31").on("2024-06-03 09:00:00").insert();
    }

protected:
    void SetUp() override
    {
        window = MakePrescriptionWindow();
        window->connectTo(databaseName());
        window->lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        // The user may see Mitte and Nord but not Süd. The statistics test depends on this when it
        // ticks the box for all locations.
        window->user.StandortListe = {S("1"), S("2")};
        SetMainWindow(window.get());
        dialogs = std::make_unique<PresetDialogs>();
        // The clock has to be set before ServerNow(true) is called, so that the time asked for
        // here is already 14.06.2024, 10:00.
        SetServerClock(window->dm->connection(), QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
        (void)window->helper->ServerNow(true);
    }
    void TearDown() override
    {
        // The global pointer is cleared before the window is destroyed, so it never refers to a
        // dead window. Afterwards the suite's own connection becomes the main one again.
        dialogs.reset();
        SetMainWindow(nullptr);
        window.reset();
        DbConnection::setMain(&db());
    }
    // The overview with a filter (and its default parameter) chosen as the user does.
    void choose(TFRAME_Verordnungen& frame, int filter, const QString& parameter = QStringLiteral("\x01"))
    {
        // Setting the index in code does not emit activated(), which Qt sends only for a user's
        // choice, so the signal is emitted by hand. The same holds for returnPressed() after
        // setText().
        frame.ComboBox_Filter_Verordnungen()->setCurrentIndex(filter);
        Q_EMIT frame.ComboBox_Filter_Verordnungen()->activated(filter);
        // "\x01" stands for "leave the filter's default alone". An empty string would not do,
        // because it is itself a parameter that can be typed in.
        if (parameter != QStringLiteral("\x01")) {
            frame.Edit_Flex()->setText(parameter);
            Q_EMIT frame.Edit_Flex()->returnPressed();
        }
    }

    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<PresetDialogs> dialogs;
};

// Three empty classes give three suites, each with its own run of SetUpTestSuite. That keeps the
// archiving tests and the statistics test, which change or delete prescriptions, apart from the
// tests that only read.
class Verordnungen : public ListTest {};
class VerordnungenArchiv : public ListTest {};
class RezepteStatistik : public ListTest {};

TEST_F(Verordnungen, EveryFilterListsItsPrescriptions)
{
    TFRAME_Verordnungen frame;
    // The tester watches the grid's model through every reload of this test. In Fatal mode an
    // inconsistent model signal or index ends the program at once instead of being logged.
    QAbstractItemModelTester tester(frame.ZorvDevDbGrid_Masterdata()->datasetModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    frame.InitFrame()->trigger();
    EXPECT_EQ(frame.ComboBox_Filter_Verordnungen()->currentText(), S("Bereitgestellt zur Abrechnung"));
    EXPECT_EQ(Ids(frame.ADOQuery_Verordnungen()), QStringList{S("FR00000102")});

    const QString p1 = S("RR00000101"), p2 = S("FR00000102"), p3 = S("RR00000103"), p4 = S("RR00000104"),
                  p5 = S("RR00000105"), p6 = S("FR00000106"), p8 = S("RR00000108"), p10 = S("FR00000110");
    const struct Case {
        int filter;
        QString parameter; // "\x01": the filter's default
        QStringList ids;
    } cases[] = {
        {0, S("\x01"), {p2, p1, p5, p8}},
        {0, S("Gruppen"), {p1, p5, p8}},
        {1, S("\x01"), {p2, p1, p5, p8}},
        {2, S("\x01"), {p1, p5, p8}},
        {2, S("Lor"), {p8}},
        {2, S("O'"), {}},
        {3, S("\x01"), {p2}},
        {3, S("AOK"), {}},
        {4, S("\x01"), {p3}},
        {5, S("\x01"), {p1, p8}},
        {5, S("Warte"), {p1, p8}},
        {6, S("\x01"), {p8}},
        {7, S("\x01"), {p2, p5}},
        {7, S("KV-Daten"), {p5}},
        {8, S("\x01"), {p10}},
        {8, S("2015"), {p4}},
        {9, S("\x01"), {p2, p5}},
        {10, S("108"), {p8}},
        {11, S("\x01"), {p2, p1, p8}},
        {11, S("BKK"), {p2}},
        {11, S("1000001"), {p1, p8}},
        {12, S("\x01"), {p2, p5}},
        {12, S("1500"), {p2, p5}},
        {13, S("24 Mon"), {p5}},
        {13, S("noch 2 Wochen"), {p2}},
        {13, S("\\"), {}},
        {14, S("\x01"), {p1}},
        {15, S("\x01"), {p1, p5, p8}},
        {16, S("\x01"), {p2, p1, p5, p8}},
        {16, S("%"), {p2, p1, p5, p8}},
        {16, S("Gesundheit"), {p8}},
        {17, S("\x01"), {p5}},
    };
    // One frame goes through all cases in turn, so a parameter left over from the case before
    // would show up: after filter 0 with "Gruppen", filter 1 must list FR00000102 again.
    // RR00000107 appears in no case because it belongs to Nord.
    for (const Case& c : cases) {
        choose(frame, c.filter, c.parameter);
        QStringList expected = c.ids;
        expected.sort();
        EXPECT_EQ(Ids(frame.ADOQuery_Verordnungen()), expected)
            << "filter " << c.filter << " with " << c.parameter.toStdString();
        // Archiving is offered for two filters: 4, which lists the finally billed RR00000103, and
        // 17, which lists the expired RR00000105 without visits.
        EXPECT_EQ(frame.Action_Archivieren()->isEnabled(), c.filter == 4 || c.filter == 17) << c.filter;
    }

    // What the rows show.
    Dataset& list = frame.ADOQuery_Verordnungen();
    choose(frame, 0);
    EXPECT_EQ(Value(list, "RR00000101", "Flex"), S("604503 Rehasport in Gruppen"));
    choose(frame, 1);
    EXPECT_EQ(Value(list, "RR00000101", "Anzeige_AR"), S("1. TA"));
    EXPECT_EQ(Value(list, "FR00000102", "Anzeige_AR"), S("zur 1.TA"));
    EXPECT_EQ(Value(list, "RR00000108", "Anzeige_AR"), QString()) << "the cancelled stage is no stage";
    // 46 visits from 26 April to 10 June out of 50 units leave 4. ATNoAR stays at 46 because the
    // billed stage reaches only to 31.03.2024, before the first visit.
    EXPECT_EQ(Value(list, "RR00000101", "VRE"), S("4"));
    EXPECT_EQ(Value(list, "RR00000101", "ATNoAR"), S("46"));
    EXPECT_EQ(Value(list, "FR00000102", "Anzeige_VO_Art"), S("Fkt"));
    EXPECT_EQ(Value(list, "FR00000102", "Flex"), S("260000011 Funktionstraining Mitte"));
    EXPECT_TRUE(Value(list, "RR00000105", "LTN").isEmpty()) << "drawn as \"kein Besuch\"";
    EXPECT_EQ(Value(list, "RR00000105", "Kunde"), S("O'Neil, Q\\R"));
    choose(frame, 3);
    EXPECT_EQ(Value(list, "FR00000102", "Flex"), S("10.06.2024   BKK Beispiel   2000002"));
    choose(frame, 4);
    EXPECT_EQ(Value(list, "RR00000103", "Anzeige_AR"), S("EAR Abb"));
    choose(frame, 7);
    // Each part comes from a gap in the seeded row: no doctor, no rehaPosNr, 0 per week and no
    // practice number. RR00000101 also has 0 per week but is not listed under this filter.
    EXPECT_EQ(Value(list, "FR00000102", "Flex"),
              S("ung. Arzt, k.A. abzur. Leistung, k.A. Anz wöch. ÜbuStd, BSNR fehlt"));
    choose(frame, 12, S("1500"));
    EXPECT_EQ(frame.Edit_Flex()->text(), S("30")) << "a number out of range returns to the default";
    choose(frame, 13);
    // The text follows the code 3 in EinheitenUndLaufzeit and not the row's own 3 units and its
    // dates of about six months.
    EXPECT_EQ(Value(list, "RR00000105", "Flex"), S("90 TN in 24 Mon"));
    // With code 5 the text comes from the row itself: 10 units, and 19 full months from 10.05.2024
    // to 31.12.2025.
    EXPECT_EQ(Value(list, "RR00000108", "Flex"), S("10 TN in 19 Mon"));
    choose(frame, 17);
    EXPECT_FALSE(frame.Edit_Flex()->isEnabled());
    EXPECT_EQ(frame.Edit_Flex()->text(), S("- keine Angaben nötig -"));
}

TEST_F(Verordnungen, KindsTogglesAndSearch)
{
    TFRAME_Verordnungen frame;
    frame.InitFrame()->trigger();
    choose(frame, 1);
    Dataset& list = frame.ADOQuery_Verordnungen();
    // click() toggles the box and reloads the list, so a second click takes the effect back. Here
    // the first click adds FR00000106, whose customer is inactive.
    frame.CheckBox_Inaktive()->click();
    EXPECT_EQ(Ids(list),
              (QStringList{S("FR00000102"), S("FR00000106"), S("RR00000101"), S("RR00000105"), S("RR00000108")}));
    frame.CheckBox_Inaktive()->click();
    // This adds the finished FR00000110 but not RR00000104: that one has an EA stage and belongs
    // to filter 4, where it appears next to RR00000103 while the box is ticked.
    frame.CheckBox_Archivierte()->click();
    EXPECT_EQ(Ids(list),
              (QStringList{S("FR00000102"), S("FR00000110"), S("RR00000101"), S("RR00000105"), S("RR00000108")}));
    choose(frame, 4);
    EXPECT_EQ(Ids(list), (QStringList{S("RR00000103"), S("RR00000104")}));
    frame.CheckBox_Archivierte()->click();

    choose(frame, 1);
    // Index 2 keeps the FR prescriptions, index 1 the RR ones and index 0 both. The filter is set
    // back to 0 before the searches, which expect both kinds.
    frame.ComboBox_Filter_Art_VO()->setCurrentIndex(2);
    Q_EMIT frame.ComboBox_Filter_Art_VO()->activated(2);
    EXPECT_EQ(Ids(list), QStringList{S("FR00000102")});
    frame.ComboBox_Filter_Art_VO()->setCurrentIndex(1);
    Q_EMIT frame.ComboBox_Filter_Art_VO()->activated(1);
    EXPECT_EQ(Ids(list), (QStringList{S("RR00000101"), S("RR00000105"), S("RR00000108")}));
    frame.ComboBox_Filter_Art_VO()->setCurrentIndex(0);
    Q_EMIT frame.ComboBox_Filter_Art_VO()->activated(0);

    // In the search a percent sign works as a wildcard, so "%ller" finds Müller, whereas the quote
    // and the backslash are taken literally. A customer number is matched as well as a name.
    const std::pair<const char*, QStringList> searches[] = {
        {"O'Ne", {S("RR00000105")}},       {"Q\\R", {S("RR00000105")}}, {"%ller", {S("RR00000101"), S("RR00000108")}},
        {"KN00000002", {S("FR00000102")}}, {"\\", {S("RR00000105")}},   {"xyz", {}},
    };
    for (const auto& [text, ids] : searches) {
        frame.Edit_Suchen()->setText(QString::fromUtf8(text));
        frame.Action_Search()->trigger();
        EXPECT_EQ(Ids(list), ids) << text;
    }
}

TEST_F(Verordnungen, RowActionsAndPrinting)
{
    TFRAME_Verordnungen frame;
    frame.InitFrame()->trigger();
    choose(frame, 1);
    Dataset& list = frame.ADOQuery_Verordnungen();
    // The row actions work on the current row, so the cursor has to stand on RR00000108 first. The
    // expected calls name its customer and location 1.
    ASSERT_TRUE(list.locate(S("Rezept_ID"), S("RR00000108")));
    frame.Action_Kundenformular()->trigger();
    frame.Action_Verordnung()->trigger();
    // Opening the customer with Ctrl held must lead to the same call as Action_Verordnung, not to
    // the plain customer form.
    frame.OpenKunde(Qt::ControlModifier);
    EXPECT_EQ(window->calls,
              (QStringList{S("ShowKunde KN00000001"), S("ShowKundeWithVerordnung KN00000001 1 RR00000108"),
                           S("ShowKundeWithVerordnung KN00000001 1 RR00000108")}));
    EXPECT_FALSE(frame.Action_Bemerkungen()->isEnabled()) << "no remarks dialog in the program";

    choose(frame, 8, S("2015"));
    // The earlier calls are cleared so that the empty list below proves that the archived
    // prescription opened nothing.
    window->calls.clear();
    frame.Action_Verordnung()->trigger();
    EXPECT_EQ(dialogs->texts().back(), S("Archivierte Verordnung kann nicht angezeigt werden!"));
    EXPECT_TRUE(window->calls.isEmpty());

    choose(frame, 1);
    // CanPrint() also prepares the grid by hiding column 0. ReportFinished() has to follow, since
    // it makes the column visible again.
    ASSERT_TRUE(frame.CanPrint());
    EXPECT_FALSE(frame.ZorvDevDbGrid_Masterdata()->Columns().Items(0)->Visible()) << "no row numbers while printing";
    ZorvDevReport* report = BuiltInReport(frame, S("Übersicht Verordnungen"));
    ASSERT_NE(report, nullptr);
    const QString page = report->Prepare().pageTexts(0).join(u'|');
    EXPECT_TRUE(page.contains(S("O'Neil, Q\\R"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("kein Besuch")));
    EXPECT_TRUE(page.contains(S("Verordnungen: 4")));
    frame.ReportFinished();
    EXPECT_TRUE(frame.ZorvDevDbGrid_Masterdata()->Columns().Items(0)->Visible());
}

// While A's question to archive the list is open, desk B, a process of its own, changes the billing
// of the listed prescription: it stays unfinished and is named, and the list is read again.
TEST_F(VerordnungenArchiv, ARowAnotherDeskChangedMeanwhileIsNotArchived)
{
    // Archiving needs both rights. Without them the action would stop with a hint, and the
    // question during which desk B acts would never open.
    window->user.IstAdmin = true;
    window->user.AendAbrechnungsmanagement = true;
    const struct {
        const char* why;
        int filter;
        const char* rezeptId;
        QStringList byB;
    } cases[] = {
        {"expired without visits, then provided", 17, "RR00000105", {S("provide RR00000105 1 TA 2024-06-13")}},
        {"finally billed, then cancelled and provided again",
         4,
         "RR00000103",
         {S("cancel RR00000103"), S("provide RR00000103 1 EA 2024-06-13")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TFRAME_Verordnungen frame;
        frame.InitFrame()->trigger();
        choose(frame, c.filter);
        ASSERT_EQ(Ids(frame.ADOQuery_Verordnungen()), QStringList{S(c.rezeptId)});
        // The callback runs while the question is open, before Yes is returned. Desk B's change
        // therefore falls between the reading of the list and the archiving of its rows.
        dialogs->answer(DlgButton::Yes, [&](QDialog&) {
            EXPECT_TRUE(AllWorkstationsSucceeded({RunStageDesk(databaseName(), c.byB)}));
        });
        frame.Action_Archivieren()->trigger();
        // Archiving continues on the event loop after trigger() returns, so the test has to keep
        // the loop running. The database and the last message are checked only once Archiving() is
        // false.
        ASSERT_TRUE(QTest::qWaitFor([&frame] { return !frame.Archiving(); }, 60000));
        EXPECT_EQ(
            db().scalar(S("SELECT istFertig FROM tab_rezepte WHERE Rezept_ID=? AND StandortID=1"), {S(c.rezeptId)})
                .toInt(),
            0);
        EXPECT_EQ(dialogs->texts().back(), S("Nicht archiviert, da inzwischen an einem anderen Arbeitsplatz geändert: "
                                             "%1. Bitte aktualisieren Sie die Liste.")
                                               .arg(S(c.rezeptId)));
    }
    // The suite's rows as they were.
    db().execute(S("DELETE FROM tab_rezepte_ar WHERE Rezept_ID IN('RR00000103','RR00000105') AND Stufe LIKE "
                   "'bereit%'"));
    // Desk B's cancelling turned the EA stage of RR00000103 into "storno"; this turns it back. The
    // condition on the id spares the cancelled stage of RR00000108, which belongs to the seeded
    // data.
    db().execute(S("UPDATE tab_rezepte_ar SET Stufe='EA',Storno=NULL,Benutzer_ID=0 WHERE Rezept_ID='RR00000103' AND "
                   "Stufe='storno'"));
    // The stages were edited by plain SQL, so the billing states are refreshed afterwards. The
    // next test of this suite again expects RR00000103 under filter 4 and RR00000105 under filter
    // 17.
    db().execute(SqlRefreshAllBillingStates());
}

TEST_F(VerordnungenArchiv, OnlyBillingAdministratorsArchiveAndArchivedRowsAreFinishedToday)
{
    TFRAME_Verordnungen frame;
    frame.InitFrame()->trigger();
    choose(frame, 17);
    ASSERT_EQ(Ids(frame.ADOQuery_Verordnungen()), QStringList{S("RR00000105")});
    // Each pass grants one of the two rights and withholds the other. Both must end in the same
    // hint, which shows that neither right is enough alone.
    for (auto [admin, billing] : {std::pair{false, true}, std::pair{true, false}}) {
        window->user.IstAdmin = admin;
        window->user.AendAbrechnungsmanagement = billing;
        frame.Action_Archivieren()->trigger();
        EXPECT_EQ(dialogs->texts().back(), S("Archivierung nur als Administrator mit Abrechnungsmanagement möglich!"));
        EXPECT_EQ(dialogs->shown().back().type, DlgType::Hint);
    }
    window->user.IstAdmin = true;
    window->user.AendAbrechnungsmanagement = true;
    // Answering No must leave the list unarchived, so Archiving() is false straight after the
    // trigger.
    dialogs->answer(DlgButton::No);
    frame.Action_Archivieren()->trigger();
    EXPECT_EQ(dialogs->texts().back(), S("Verordnungen archivieren?"));
    EXPECT_FALSE(frame.Archiving());

    choose(frame, 4);
    dialogs->answer(DlgButton::Yes);
    frame.Action_Archivieren()->trigger();
    EXPECT_TRUE(frame.Archiving()) << "the rows go in slices on the event loop";
    EXPECT_FALSE(frame.Action_Archivieren()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&frame] { return !frame.Archiving(); }, 5000));
    EXPECT_TRUE(frame.ADOQuery_Verordnungen().isEmpty()) << "reloaded";

    choose(frame, 8);
    EXPECT_EQ(Ids(frame.ADOQuery_Verordnungen()), (QStringList{S("FR00000110"), S("RR00000103")}));
    // The finish date is the day of the set server clock, not that of the machine running the
    // test. It also explains why filter 8 now lists RR00000103 beside FR00000110, finished in the
    // same year.
    EXPECT_EQ(db().scalar(S("SELECT FertigDatum FROM tab_rezepte WHERE Rezept_ID = 'RR00000103'")).toDate(),
              QDate(2024, 6, 14));
}

TEST_F(RezepteStatistik, PeriodLocationsDoctorKindAndSearch)
{
    // Issued on the last day of the month, on its first day, a day before, a month later; at Nord
    // and Süd; RR00000201 also at Nord with visits of its own.
    const struct {
        const char* id;
        int standort;
        const char* kunde;
        const char* issued;
        const char* arzt;
        int units;
    } prescriptions[] = {
        {"RR00000201", 1, "KN00000001", "2024-06-30", "MD00000001", 50},
        {"FR00000202", 1, "KN00000002", "2024-06-01", nullptr, 24},
        {"RR00000203", 2, "KN00000001", "2024-06-15", "MD00000002", 50},
        {"RR00000204", 3, "KN00000001", "2024-06-20", "MD00000002", 50},
        {"RR00000201", 2, "KN00000001", "2024-07-01", "MD00000001", 50},
        {"RR00000206", 1, "KN00000001", "2024-05-31", "MD00000001", 50},
    };
    const Rows rows(db());
    for (const auto& p : prescriptions)
        rows.prescription(p.id, p.kunde).at(p.standort).issued(p.issued).doctor(p.arzt).units(p.units).insert();
    rows.visit("BV00000301", "RR00000201", "2024-07-01 10:00:00").leistung(2).insert();
    rows.visit("BV00000302", "RR00000201", "2024-07-02 10:00:00").leistung(1).insert();
    rows.visit("BV00000303", "RR00000201", "2024-07-03 10:00:00").at(2).leistung(2).insert();
    rows.visit("BV00000304", "RR00000201", "2024-07-04 10:00:00").at(2).leistung(2).insert();
    // Each underscore matches one character, so the pattern covers RR and FR ids whose digits
    // begin with 000001, such as RR00000101 and FR00000110. The rows from RR00000201 on stay and
    // are the only prescriptions counted below.
    db().execute(S("DELETE FROM tab_rezepte WHERE Rezept_ID LIKE '__000001%'"));
    // Their month rows keep no customer, as the program's delete of a prescription leaves them.
    db().execute(SqlFillVisitMonthPrescriptions());

    TFRAME_Rezepte_Statistik frame;
    frame.AfterConstruction();
    // The period starts as the whole month of the server's date. Its end at 23:59:59 includes
    // RR00000201, issued on 30 June, while RR00000206 of 31 May falls outside.
    EXPECT_EQ(frame.DateTimePicker_Von()->dateTime(), QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
    EXPECT_EQ(frame.DateTimePicker_Bis()->dateTime(), QDateTime(QDate(2024, 6, 30), QTime(23, 59, 59)));
    Dataset& list = frame.ADOQuery_Statistik();
    EXPECT_EQ(Ids(list), (QStringList{S("FR00000202"), S("RR00000201")}));
    // Of the four visits with this id, two belong to Nord and one at Mitte has the value 1, which
    // leaves one that counts.
    EXPECT_EQ(Value(list, "RR00000201", "ATN"), S("1")) << "Nord's visits of the same id do not count";
    EXPECT_EQ(Value(list, "FR00000202", "Arzt"), QString());
    EXPECT_EQ(Value(list, "RR00000201", "Arzt"), S("Wagner"));
    EXPECT_EQ(Value(list, "FR00000202", "Rezeptart"), S("Funktionstraining"));
    EXPECT_EQ(Value(list, "RR00000201", "Standort"), S("Mitte"));

    // Nord is added because it is in the user's StandortListe. RR00000204 at Süd stays hidden
    // until the user is both supervisor and administrator, and each change of rights needs a
    // refresh to take effect.
    frame.CheckBox_AlleStandorte()->click();
    EXPECT_EQ(Ids(list), (QStringList{S("FR00000202"), S("RR00000201"), S("RR00000203@2")}));
    window->user.Supervisor = true;
    frame.ExtRefresh()->trigger();
    EXPECT_EQ(Ids(list).size(), 3) << "a supervisor only";
    window->user.IstAdmin = true;
    frame.ExtRefresh()->trigger();
    EXPECT_EQ(Ids(list), (QStringList{S("FR00000202"), S("RR00000201"), S("RR00000203@2"), S("RR00000204@3")}));
    frame.CheckBox_AlleStandorte()->click();

    // Ticking this box lifts the limits of the period, so RR00000206 of May joins the list.
    // RR00000201 at Nord stays out because the list is back to one location.
    frame.CheckBox_OhneZeit()->click();
    EXPECT_EQ(Ids(list), (QStringList{S("FR00000202"), S("RR00000201"), S("RR00000206")}));
    frame.CheckBox_OhneZeit()->click();

    // The doctors by name: Lorenz first, chosen at the start.
    EXPECT_EQ(frame.ComboBox_Arzt()->currentText(), S("Lorenz, Petra"));
    // The box starts ticked, so this click switches the doctor filter on. Lorenz is chosen, but
    // her June prescriptions are at Nord and Süd, hence the empty list for Mitte.
    frame.CheckBox_AlleAerzte()->click();
    EXPECT_TRUE(Ids(list).isEmpty());
    frame.ComboBox_Arzt()->setCurrentIndex(1);
    Q_EMIT frame.ComboBox_Arzt()->activated(1);
    EXPECT_EQ(Ids(list), QStringList{S("RR00000201")});
    frame.LoadDoctors();
    EXPECT_EQ(frame.ComboBox_Arzt()->currentText(), S("Wagner, Klaus")) << "a reload keeps the doctor";
    frame.CheckBox_AlleAerzte()->click();

    EXPECT_EQ(frame.ComboBox_Rezeptart()->currentText(), S("Rehabilitationssport"));
    frame.CheckBox_AlleRezeptarten()->click();
    EXPECT_EQ(Ids(list), QStringList{S("RR00000201")});
    frame.CheckBox_AlleRezeptarten()->click();

    // The spaces around the text must not count, or "Schmidt" would not be found.
    frame.Edit_Suchen()->setText(S(" Schm "));
    frame.Action_Search()->trigger();
    EXPECT_EQ(Ids(list), QStringList{S("FR00000202")});
    frame.Edit_Suchen()->setText(S("'\\%"));
    frame.Action_Search()->trigger();
    EXPECT_TRUE(Ids(list).isEmpty());
    // The search is emptied and run again because the sorting and the report below need both
    // prescriptions.
    frame.Edit_Suchen()->clear();
    frame.Action_Search()->trigger();

    // The report's sort functions, and the built-in report.
    ASSERT_TRUE(frame.CanPrint());
    QVariant answer;
    frame.CallScriptFunction(S("SORT"), {S("Kunde DESC")}, answer);
    EXPECT_EQ(answer, QVariant(true));
    EXPECT_EQ(list.rowValue(0, list.fieldByName(S("Kunde"))).toString(), S("Schmidt, Peter"));
    frame.CallScriptFunction(S("SORTREPORTBYFIELD"), {S("Kunde")}, answer);
    EXPECT_EQ(answer, QVariant(true));
    // An unknown field must answer false. The variable still holds true from the call before, so
    // the check also proves that the answer is written.
    frame.CallScriptFunction(S("SORTREPORTBYFIELD"), {S("Unbekannt")}, answer);
    EXPECT_EQ(answer, QVariant(false));
    ZorvDevReport* report = BuiltInReport(frame, S("Rezeptestatistik"));
    ASSERT_NE(report, nullptr);
    const QString page = report->Prepare().pageTexts(0).join(u'|');
    EXPECT_TRUE(page.contains(S("Verordnungen: 2"))) << page.toStdString();
    EXPECT_TRUE(page.contains(S("30.06.2024")));
}

} // namespace
