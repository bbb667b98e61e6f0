// New and duplicated prescriptions and the receipt number print.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>
#include <set>

#include "customers/interfaces/prescription_dialogs.h"
#include "customers/interfaces/receipt_number.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/domain/receipt_number.h"
#include "prescriptions/dialogs/belegnummer_druck_dialog.h"
#include "prescriptions/dialogs/new_rezept_dialog.h"
#include "prescriptions/dialogs/rezept_duplikation_dialog.h"
#include "prescriptions/prescriptions_library.h"
#include "prescriptions_test_support.h"
#include "reports/run/zorv_dev_report.h"
#include "support/drop_downs.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/workstation_processes.h"

namespace {

// Drives the dialogs for new prescriptions, duplication and receipt number printing against a real
// database and compares what they show with the rows they write. Message boxes are answered in
// advance through the preset dialogs, so an answer has to be queued before the click that raises
// the question. The tests read results back with row() and use locks() to see that no id
// reservation stays behind. Further tests go through the installed interfaces, let several
// processes create prescriptions at once, and measure a printed PDF.
class PrescriptionDialogsTest : public PrescriptionTest {
protected:
    void SetUp() override
    {
        // The base setup comes first, as the rows below need the database it prepares.
        PrescriptionTest::SetUp();
        // A doctor with a single practice site.
        Rows(db()).doctor("MD00000003", "Dr. Jana", "Berg").insert();
        Rows(db()).doctorSite("BS00000003", "MD00000003", "731111100").insert();
    }
    void TearDown() override
    {
        // Dropped here as well as in the test, because a failed assertion leaves the test early
        // and the trigger would go on refusing inserts. IF EXISTS covers the tests that never
        // create it.
        db().execute(S("DROP TRIGGER IF EXISTS tab_rezepte_test"));
        // The print test's setup holds a reference to a local variable of that test, so it must
        // not outlive it.
        ZorvDevReport::SetPrinterSetup({});
        PrescriptionTest::TearDown();
    }
    // Fills the dialog as a user does and presses "Rezept an&legen".
    static void fill(TFORM_DLG_NEW_REZEPT& dialog, int kind, const char* doctor, const char* date)
    {
        dialog.SetRezeptArt(kind);
        // A null doctor clears the selection. A name that is not in the list gives -1 too, so a
        // misspelt doctor behaves like a missing one.
        dialog.DBLookupComboBox_Arzt()->setCurrentIndex(doctor ? dialog.DBLookupComboBox_Arzt()->findText(S(doctor))
                                                               : -1);
        dialog.DBEdit_Datum()->setText(S(date));
        dialog.BitBtn_AnlegenClick();
    }
    QString row(const QString& rezeptId)
    {
        // Returns the stored row as one string in the order of the SELECT, so a test can compare
        // all of it at once. A null BSNR becomes '-' to tell it apart from an empty one.
        const SqlRows rows = db().select(
            S("SELECT RezeptArtID, FormVersion, IK_lfd, IFNULL(BSNR, '-') BSNR, Kunden_ID, Arzt_ID, Ausstellungsdatum, "
              "Erfassungdatum FROM tab_rezepte WHERE StandortID = 1 AND Rezept_ID = '%1'")
                .arg(rezeptId));
        // No row and several rows both give "fehlt", which matches none of the expected strings.
        if (rows.rows.size() != 1)
            return S("fehlt");
        QStringList out;
        for (const QString& column : rows.columns) {
            const QVariant value = rows.value(0, column);
            // Dates and date-times are formatted here so that the expected strings do not depend
            // on Qt's default text form.
            out << (value.metaType().id() == QMetaType::QDate       ? value.toDate().toString(S("dd.MM.yyyy"))
                    : value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().toString(S("dd.MM.yyyy hh:mm"))
                                                                    : value.toString());
        }
        return out.join(u'|');
    }
    // Counts the rows of the whole lock table, so a test expecting 0 also notices locks on other
    // records.
    int locks() { return count(S("SELECT COUNT(*) FROM systab_sperrtabelle")); }
};

// The words of a PDF page with their boxes, in points: "text" -> (xMin, yMin).
std::map<QString, QPointF> pdfWords(const QString& file)
{
    // Needs the pdftotext tool. If it cannot be started the output is empty, the map stays empty,
    // and the caller fails when it looks for its words.
    QProcess process;
    process.start(S("pdftotext"), {S("-bbox"), file, S("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        S("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    std::map<QString, QPointF> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A word that occurs twice on the page keeps the position of its last occurrence, so
        // callers should look up words that are unique.
        words[m.captured(3)] = QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return words;
}

TEST_F(PrescriptionDialogsTest, NewPrescriptionFormVersionIkAndPracticeSite)
{
    // The dates sit on both sides of the form change: 30.06.11 stores FormVersion 1 and 01.07.11
    // stores 2. IK_lfd and BSNR are filled in when there is exactly one candidate; with several,
    // or with no site, they stay 0 and null for the user to choose.
    const struct {
        int kind;
        const char* doctor;
        const char* date;
        const char* stored; // RezeptArtID|FormVersion|IK_lfd|BSNR|Kunden_ID|Arzt_ID|issued|captured
        bool longPast;      // asked about, and confirmed
    } cases[] = {
        // Up to 30.06.2011 the older form; one active IK of rehabilitation sport; two sites: none.
        {1, "Dr. Klaus", "30.06.11", "1|1|1|-|KN00000001|MD00000001|30.06.2011|14.06.2024 10:00", true},
        {1, "Dr. Jana", "01.07.11", "1|2|1|731111100|KN00000001|MD00000003|01.07.2011|14.06.2024 10:00", true},
        // Today itself; two active IKs of functional training: none; no site.
        {2, "Dr. Petra", "14.06.24", "2|2|0|-|KN00000001|MD00000002|14.06.2024|14.06.2024 10:00", false},
    };
    for (const auto& c : cases) {
        TFORM_DLG_NEW_REZEPT dialog;
        dialog.InitNewRezept(S("KN00000001"), S("1"));
        // Queued before fill(), because the question comes up while fill() presses the button.
        if (c.longPast)
            dialogs->answer(DlgButton::Yes);
        fill(dialog, c.kind, c.doctor, c.date);
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.date << " " << dialogs->texts().size();
        const QString id = dialog.NewRezeptID();
        // The kind decides the prefix of the new id: 1 gives RR and 2 gives FR.
        EXPECT_TRUE(id.startsWith(c.kind == 1 ? S("RR") : S("FR"))) << id.toStdString();
        EXPECT_EQ(row(id), S(c.stored)) << c.date;
    }
    EXPECT_EQ(locks(), 0);
    // Exactly two messages also proves that today's date was accepted without a question.
    EXPECT_EQ(dialogs->shown().size(), 2u) << "the two dates of 2011 asked";
}

TEST_F(PrescriptionDialogsTest, TheDoctorIsPickedWithTheMouse)
{
    // An archived doctor is added so that the list has something to leave out.
    Rows(db()).doctor("MD00000009", "Dr. Alt", "Archiv").set("istArchiv", 1).insert();
    TFORM_DLG_NEW_REZEPT dialog;
    dialog.InitNewRezept(S("KN00000001"), S("1"));
    // The drop-down is opened as on screen, so the dialog has to be visible first.
    dialog.show();
    ExpectDropDownsOpen(&dialog, {"DBLookupComboBox_Arzt"});
    const DropDownRows doctors = OpenDropDown(dialog.DBLookupComboBox_Arzt());
    ASSERT_TRUE(doctors.opened);
    EXPECT_TRUE(doctors.rows.contains(S("Dr. Jana")));
    EXPECT_FALSE(doctors.rows.contains(S("Dr. Alt"))) << "an archived doctor";
    ASSERT_TRUE(PickFromDropDown(dialog.DBLookupComboBox_Arzt(), S("Dr. Jana")));
    dialog.SetRezeptArt(1);
    dialog.DBEdit_Datum()->setText(S("01.07.11"));
    dialogs->answer(DlgButton::Yes); // more than a year back
    dialog.BitBtn_AnlegenClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialogs->texts().size();
    // Section 5, counted from zero, is Arzt_ID in the string built by row(). It shows that the
    // doctor picked with the mouse is the one stored.
    EXPECT_EQ(row(dialog.NewRezeptID()).section(u'|', 5, 5), S("MD00000003"));
}

TEST_F(PrescriptionDialogsTest, NewPrescriptionRefusesMissingAndFutureInputAndReleasesAFailedId)
{
    TFORM_DLG_NEW_REZEPT dialog;
    dialog.InitNewRezept(S("KN00000001"), S("1"));
    // The date text is what an empty input mask leaves behind: separators without digits. It has
    // to count as missing, not as a malformed date.
    fill(dialog, 1, nullptr, "  .  .  ");
    // Both gaps are named in a single message, so the user does not have to press the button once
    // for each.
    EXPECT_EQ(dialogs->texts().back(), S("Ergänzen Sie die Angaben für:\n\r\n\rArzt\r\nAusstellungsdatum"));
    // The suite's day is 14.06.2024, so this is the first date that must be refused.
    fill(dialog, 1, "Dr. Klaus", "15.06.24");
    EXPECT_EQ(dialogs->texts().back(),
              S("Ergänzen Sie die Angaben für:\n\r\n\rDas Datum darf nicht in der Zukunft liegen"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // The trigger makes the server itself refuse the insert. The input passes the dialog's checks,
    // and the failure comes after an id has been chosen.
    exec(S("CREATE TRIGGER tab_rezepte_test BEFORE INSERT ON tab_rezepte FOR EACH ROW "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Testfehler beim Anlegen'"));
    const int before = count(S("SELECT COUNT(*) FROM tab_rezepte"));
    fill(dialog, 1, "Dr. Klaus", "13.06.24");
    EXPECT_TRUE(dialogs->texts().back().startsWith(S("Das Rezept konnte nicht angelegt werden:")));
    EXPECT_TRUE(dialogs->texts().back().contains(S("Testfehler beim Anlegen")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The id must be empty after a failure, otherwise a caller would go on with a prescription
    // that has no row.
    EXPECT_TRUE(dialog.NewRezeptID().isEmpty());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte")), before);
    // The id reserved for the failed insert has to be released, or its lock would stay in the
    // table.
    EXPECT_EQ(locks(), 0);

    // The input is kept: once the server takes it, the same dialog creates the row.
    exec(S("DROP TRIGGER tab_rezepte_test"));
    // The button is pressed without filling anything in again, so this succeeds only if kind,
    // doctor and date survived the failure.
    dialog.BitBtn_AnlegenClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(row(dialog.NewRezeptID()), S("1|2|1|-|KN00000001|MD00000001|13.06.2024|14.06.2024 10:00"));
}

TEST_F(PrescriptionDialogsTest, TheCustomerScreensReachTheDialogsThroughTheirInterfaces)
{
    ASSERT_NE(PrescriptionDialogs::Installed(), nullptr);
    ASSERT_NE(ReceiptNumberPrintDialog::Installed(), nullptr);
    // The handler takes the place of the user while the dialog is open, so it has to be set before
    // the interface call that opens it.
    PresetModal<TFORM_DLG_NEW_REZEPT>([](TFORM_DLG_NEW_REZEPT& dialog) {
        EXPECT_EQ(dialog.Label_Person()->text(), S("Müller, Anna"));
        fill(dialog, 2, "Dr. Jana", "10.06.24");
        return dialog.result();
    });
    const QString created = PrescriptionDialogs::Installed()->NewRezept(nullptr, S("KN00000001"), S("1"),
                                                                        S("Müller, Anna"), S("Chausseestraße 12"));
    // Kind 2 has two active IKs, so IK_lfd stays 0, while the doctor's single site is filled in.
    // The id returned by the interface leads to exactly this row.
    EXPECT_EQ(row(created), S("2|2|0|731111100|KN00000001|MD00000003|10.06.2024|14.06.2024 10:00"));

    PresetModal<TFORM_DLG_Rezeptduplikation>([](TFORM_DLG_Rezeptduplikation& dialog) {
        EXPECT_EQ(dialog.windowTitle(), S("Rezeptduplikation - Müller, Anna"));
        // Clicking the button by its object name also tests its connection to the copy, which a
        // direct call of InsertCopy would pass by.
        dialog.findChild<QPushButton*>(S("Button_Duplicate_VO"))->click();
        return dialog.result();
    });
    const QString copy =
        PrescriptionDialogs::Installed()->DuplicateRezept(nullptr, S("RR00000001"), 1, S("Müller, Anna"));
    EXPECT_TRUE(copy.startsWith(S("RR"))) << copy.toStdString();
    // For this id the interface returns an empty string, so callers have to check the result
    // before they open a copy.
    EXPECT_TRUE(PrescriptionDialogs::Installed()->DuplicateRezept(nullptr, S("PR00000001"), 1, S("x")).isEmpty());

    QString label;
    // ShowBelegnummerDruck hands nothing back to the test, so the text is picked up from inside
    // the dialog.
    PresetModal<TFORM_DLG_BELEGNUMMER_DRUCK>([&label](TFORM_DLG_BELEGNUMMER_DRUCK& dialog) {
        label = dialog.Label_Belegnummer()->text();
        return 0;
    });
    ReceiptNumberPrintDialog::Installed()->ShowBelegnummerDruck(nullptr, S("RR00000001"), 1);
    EXPECT_EQ(label, BuildBelegnummer(S("260000011"), S("RR00000001"), 1));
}

// Creates prescriptions through the dialog as a desk user does; reports the ids.
const bool g_newPrescriptions = RegisterWorkstationRole("new-prescriptions", [](const WorkstationContext& context) {
    // The index keeps the first window argument different for each process: 20, 21, 22 and so on.
    TestMainWindow window(20 + context.index, S("empfang"));
    // The arguments arrive in the order the starting test passes them: first the database name,
    // then the number of prescriptions.
    window.connectTo(context.arguments.value(0));
    SetMainWindow(&window);
    // The suite's day, on which the issue date is recent.
    SetServerClock(window.dm->connection(), QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
    PresetDialogs dialogs;
    const int count = context.arguments.value(1).toInt();
    context.ready();
    for (int i = 0; i < count; ++i) {
        TFORM_DLG_NEW_REZEPT dialog;
        dialog.InitNewRezept(S("KN00000001"), S("1"));
        // The kinds alternate, shifted by the index: process 0 creates 1, 2, 1, 2 and process 1
        // creates 2, 1, 2, 1. With four processes, two of them work on the same kind in each
        // round, so ids of both kinds are contended.
        dialog.SetRezeptArt(1 + (i + context.index) % 2);
        dialog.DBLookupComboBox_Arzt()->setCurrentIndex(0);
        // The starting test counts rows by this issue date, so the two have to change together.
        dialog.DBEdit_Datum()->setText(S("03.06.24"));
        dialog.BitBtn_AnlegenClick();
        if (dialog.result() != QDialog::Accepted) {
            // The last message goes out as the reported line and the exit code is not zero, so the
            // cause of a refusal can be read in the starting test.
            context.report(dialogs.texts().empty() ? S("abgelehnt") : dialogs.texts().back());
            return 3;
        }
        context.report(dialog.NewRezeptID());
    }
    SetMainWindow(nullptr);
    return 0;
});

TEST_F(PrescriptionDialogsTest, WorkstationsCreatingPrescriptionsAtOnceGetTheirOwnIds)
{
    constexpr int kWorkstations = 4;
    constexpr int kEach = 8;
    // Real processes are used, each with a connection of its own, so the ids have to be kept apart
    // through the database and not by anything in memory.
    const auto runs =
        RunWorkstationProcesses(S("new-prescriptions"), kWorkstations, {databaseName(), QString::number(kEach)});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    const QStringList ids = ReportedLines(runs);
    ASSERT_EQ(ids.size(), kWorkstations * kEach);
    // A set drops duplicates, so 32 entries out of 32 reported ids means that none was handed out
    // twice.
    EXPECT_EQ(std::set<QString>(ids.begin(), ids.end()).size(), static_cast<size_t>(kWorkstations * kEach));
    // The rows are counted too, since a process could report an id whose row was never stored.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte WHERE Ausstellungsdatum = '2024-06-03'")),
              kWorkstations * kEach);
    EXPECT_EQ(locks(), 0);
}

TEST_F(PrescriptionDialogsTest, DuplicationTakesOverTheUnitsLeft)
{
    // 120 units, 37 attended; an illness, an excused and an unexcused absence do not count.
    Rows(db())
        .prescription("RR00000010", "KN00000001")
        .created("2023-01-10 09:15:00")
        .issued("2023-01-09")
        .doctor("MD00000001")
        .card("KV00000002")
        .ik(1)
        .perWeek(2)
        .set("EinheitenUndLaufzeit", 3)
        .units(120)
        .valid("2023-01-16", "2025-01-15")
        .diagnosis("Lumbalgie")
        .set("AR1_Datum", "2023-07-03 08:30:00")
        .set("RezeptwertGesamt1", "137.50")
        .insert();
    // Forty visits, three days apart, run from 16 January to 13 May 2023 and stay within the
    // validity. Numbers 0 to 36 get Leistung 2 and count as attended; the last three get 1, 128
    // and 129 and must not reduce the units.
    for (int i = 0; i < 40; ++i) {
        Rows(db())
            .visit(RecordId("BV", 100 + i), "RR00000010", QDateTime(QDate(2023, 1, 16).addDays(i * 3), QTime(17, 0)))
            .leistung(i < 37    ? 2
                      : i == 37 ? 1
                      : i == 38 ? 128
                                : 129)
            .insert();
    }

    TFORM_DLG_Rezeptduplikation dialog;
    ASSERT_TRUE(dialog.LoadSource(S("RR00000010"), 1, 1, S("Müller, Anna")));
    Dataset& copy = dialog.ClientDataSet_Kopie();
    // 120 units less 37 attended visits make 83. Counting all 40 rows would give 80.
    EXPECT_EQ(copy.fieldByName(S("Anzahl")).asInteger(), 83);
    // The source has 3 here. The copy gets 5 because its number of units is now what was left
    // over.
    EXPECT_EQ(copy.fieldByName(S("EinheitenUndLaufzeit")).asInteger(), 5);
    // The source's IK, 1, is not taken over; the copy needs a choice of its own.
    EXPECT_EQ(copy.fieldByName(S("IK_lfd")).asInteger(), 0);
    EXPECT_EQ(dialog.findChild<QLabel*>(S("DBText_Anzahl"))->text(), S("83"));
    // LoadSource only fills the data set in memory. The source keeps its 120 units, and the copy
    // reaches the table with InsertCopy.
    EXPECT_EQ(count(S("SELECT Anzahl FROM tab_rezepte WHERE Rezept_ID = 'RR00000010'")), 120) << "nothing written yet";

    ASSERT_TRUE(dialog.InsertCopy());
    const QString id = dialog.NewRezeptID();
    // The amount is read as text, so 137.50 is compared digit by digit and not as a floating point
    // number.
    const SqlRows rows = db().select(
        S("SELECT Kunden_ID, Anzahl, EinheitenUndLaufzeit, IK_lfd, Diagnose1, Erfassungdatum, AR1_Datum, "
          "CAST(RezeptwertGesamt1 AS CHAR) Wert, GueltigBis FROM tab_rezepte WHERE StandortID = 1 AND Rezept_ID = '%1'")
            .arg(id));
    // Ends the test here if the row is missing, since the checks below read row 0.
    ASSERT_EQ(rows.rows.size(), 1u) << id.toStdString();
    EXPECT_EQ(rows.value(0, S("Anzahl")).toInt(), 83);
    EXPECT_EQ(rows.value(0, S("EinheitenUndLaufzeit")).toInt(), 5);
    EXPECT_EQ(rows.value(0, S("IK_lfd")).toInt(), 0);
    EXPECT_EQ(rows.value(0, S("Diagnose1")).toString(), S("Lumbalgie"));
    // The capture date is the day of copying, at midnight, and not the source's 10 January 2023.
    EXPECT_EQ(rows.value(0, S("Erfassungdatum")).toDateTime(), QDateTime(Today(), QTime(0, 0)));
    EXPECT_EQ(rows.value(0, S("AR1_Datum")).toDateTime(), QDateTime(QDate(2023, 7, 3), QTime(0, 0)));
    EXPECT_EQ(rows.value(0, S("Wert")).toString(), S("137.50"));
    EXPECT_EQ(rows.value(0, S("GueltigBis")).toDate(), QDate(2025, 1, 15));
    EXPECT_EQ(locks(), 0);
    EXPECT_TRUE(GetRezeptIK(id, 1).isEmpty()) << "no receipt number before an IK is chosen";
}

TEST_F(PrescriptionDialogsTest, DuplicationKeepsTheUnitsOfOtherCases)
{
    // The remaining units are taken over only where attended visits reduce them. An unused
    // prescription keeps its 50 units and the FR one its 104.
    const struct {
        const char* rezeptId;
        const char* before; // a change to the source first
        int anzahl;
        int code;
    } cases[] = {
        {"RR00000004", "", 50, 0},                                                                    // nothing used
        {"FR00000002", "UPDATE tab_rezepte SET Anzahl = 104 WHERE Rezept_ID = 'FR00000002'", 104, 1}, // FR
        // More visits than units leave nothing, never a negative count.
        {"RR00000001", "UPDATE tab_rezepte SET Anzahl = 3 WHERE Rezept_ID = 'RR00000001'", 0, 5},
    };
    for (const auto& c : cases) {
        // An empty string means that the source is used as it stands.
        if (*c.before)
            exec(S(c.before));
        TFORM_DLG_Rezeptduplikation dialog;
        ASSERT_TRUE(dialog.LoadSource(S(c.rezeptId), 1, 1, S("Müller, Anna")));
        EXPECT_EQ(dialog.ClientDataSet_Kopie().fieldByName(S("Anzahl")).asInteger(), c.anzahl) << c.rezeptId;
        EXPECT_EQ(dialog.ClientDataSet_Kopie().fieldByName(S("EinheitenUndLaufzeit")).asInteger(), c.code)
            << c.rezeptId;
    }
    TFORM_DLG_Rezeptduplikation other;
    // The id alone is not enough: RR00000001 loads above with 1 as the second argument, and must
    // be refused with 2.
    EXPECT_FALSE(other.LoadSource(S("RR00000001"), 2, 1, S("Müller, Anna")));
}

// The copy the customer card makes has no visits and no billing stages of its own: what the
// source's made of its row (visit summary, billing state) does not come along.
TEST_F(PrescriptionDialogsTest, ACopyStartsWithoutTheSourcesVisitsAndBillingStages)
{
    // The two sources cover different parts of the summary: one has signed visits and is provided,
    // the other has unsigned visits and a last billed day. Together they would show a leftover in
    // any of the columns checked below.
    const struct {
        const char* rezeptId;
        const char* stufe;
        const char* arBis;
        bool signedVisits;
    } sources[] = {
        {"RR00000041", "bereitTA", "2999-12-31", true}, // provided, three signed visits
        {"RR00000051", "TA", "2026-10-28", false},      // billed until 28.10., its October visits unsigned
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.rezeptId);
        const Rows rows(db());
        rows.prescription(source.rezeptId, "KN00000001").valid("2026-09-01", "2027-08-31").units(50).insert();
        for (int day = 1; day <= 3; ++day) {
            // The visit id is built from the last two digits of the prescription and the day
            // counter: RR00000041 with day 1 gives BV00004101. This keeps the ids of both sources
            // apart.
            const QString id = S("BV0000%1%2").arg(S(source.rezeptId).right(2)).arg(day, 2, 10, QLatin1Char('0'));
            // The visits fall on 13, 20 and 27 October 2026, so all three lie within the second
            // source's billing up to 28 October.
            rows.visit(id, source.rezeptId, QDateTime(QDate(2026, 10, 6 + 7 * day), QTime(10, 0))).leistung(2).insert();
            if (source.signedVisits)
                rows.visitSignature(id, S("MVSIG1\nend\n")).insert();
        }
        rows.billingStage(S(source.rezeptId), S(source.stufe), source.arBis).on("2026-10-30 12:00:00").insert();

        PresetModal<TFORM_DLG_Rezeptduplikation>([](TFORM_DLG_Rezeptduplikation& dialog) {
            dialog.findChild<QPushButton*>(S("Button_Duplicate_VO"))->click();
            return dialog.result();
        });
        const QString copy =
            PrescriptionDialogs::Installed()->DuplicateRezept(nullptr, S(source.rezeptId), 1, S("Müller, Anna"));
        ASSERT_TRUE(copy.startsWith(S("RR"))) << copy.toStdString();
        // Units, latest visit, latest unsigned and signed one, last billed day, provided.
        EXPECT_EQ(db().scalar(S("SELECT CONCAT_WS('|',BesuchteEinheiten,IFNULL(BesuchtBis,'-'),"
                                "IFNULL(UnsigniertBis,'-'),IFNULL(SigniertBis,'-'),IFNULL(AbgerechnetBis,'-'),"
                                "Bereitgestellt) FROM tab_rezepte WHERE StandortID=1 AND Rezept_ID=?"),
                              {copy})
                      .toString(),
                  S("0|-|-|-|-|0"));
        // The summary columns alone could be reset while rows had been copied, so visits and
        // billing stages are counted as well.
        EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf WHERE RKV_ID=?"), {copy}).toInt(), 0);
        EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Rezept_ID=?"), {copy}).toInt(), 0);
    }
}

TEST_F(PrescriptionDialogsTest, ReceiptNumberPrintsWhereTheFormsWantIt)
{
    TFORM_DLG_BELEGNUMMER_DRUCK dialog;
    dialog.LoadRezept(S("RR00000001"), 1);
    const QString number = BuildBelegnummer(S("260000011"), S("RR00000001"), 1);
    EXPECT_EQ(dialog.Belegnummer(), number);
    EXPECT_EQ(dialog.Label_Belegnummer()->text(), number);
    EXPECT_TRUE(dialog.Button_Druck_Verordnung()->isEnabled());
    EXPECT_TRUE(dialog.Button_Druck_TNBestaetigung()->isEnabled());

    QTemporaryDir dir;
    QString file;
    // The setup is called when a report prints and sends it to a PDF file. It holds a reference to
    // the file name, so the loop below can change the target without installing it again.
    ZorvDevReport::SetPrinterSetup([&file](QPrinter& printer, ZorvDevReport&) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    const double margin = 10 / 25.4 * 72; // 10 mm in points
    // Report units are 1/96 inch (0.75 pt); the engine insets a text by 2 units within its memo.
    const double inset = 2 * 0.75;
    const struct {
        const char* mode;
        double left;
        double top;
    } forms[] = {{"VO", 310, 160}, {"TN", 515, 80}};
    for (const auto& form : forms) {
        // Has to be set before printing, because the printer setup reads it at that moment.
        file = dir.filePath(S("%1.pdf").arg(S(form.mode)));
        dialog.PrintBelegnummer(S(form.mode));
        const auto words = pdfWords(file);
        // The number contains spaces, and pdftotext reports each part as a word of its own. The
        // first part gives the position; for the second it is enough that it was printed.
        const QString first = number.section(u' ', 0, 0);
        ASSERT_TRUE(words.count(first)) << form.mode;
        ASSERT_TRUE(words.count(number.section(u' ', 1, 1))) << form.mode;
        // One point of tolerance leaves room for rounding and font metrics, but not for a wrong
        // margin or a missing inset.
        EXPECT_NEAR(words.at(first).x(), margin + form.left * 0.75 + inset, 1.0) << form.mode;
        EXPECT_NEAR(words.at(first).y(), margin + form.top * 0.75 + inset, 1.0) << form.mode;
    }

    // Without a number the dialog still opens, gives the reason in red and disables both buttons,
    // so no form can be printed with that text in place of a number.
    for (const char* without : {"RR00000004", "PR00000009"}) {
        TFORM_DLG_BELEGNUMMER_DRUCK none;
        none.LoadRezept(S(without), 1);
        EXPECT_EQ(none.Label_Belegnummer()->text(), S("Kein IK in der Verordnung zugewiesen")) << without;
        EXPECT_TRUE(none.Label_Belegnummer()->styleSheet().contains(S("red"))) << without;
        EXPECT_FALSE(none.Button_Druck_Verordnung()->isEnabled()) << without;
        EXPECT_FALSE(none.Button_Druck_TNBestaetigung()->isEnabled()) << without;
    }
}

} // namespace
