/*
 * Checks the number rules for practice sites and doctors as plain functions, then drives the
 * doctor frame and the site dialog against a database. A test opens a frame through the fixture,
 * types into edits found by object name, saves, and reads the result back with SQL. Message boxes
 * are answered by a PresetDialogs object that has to exist before the call that raises the box.
 * The last test starts several processes that run the role registered above it, and compares the
 * ids they report with the rows stored.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <set>

#include "data/domain/practice_sites.h"
#include "masterdata/doctors/bts_dialog.h"
#include "masterdata/doctors/doctor_frame.h"
#include "masterdata/doctors/doctor_rules.h"
#include "reports/run/zorv_dev_report.h"
#include "support/preset_dialogs.h"
#include "support/shell/desk_window.h"
#include "support/shell/report_lookup.h"
#include "support/text.h"
#include "support/typing.h"
#include "support/workstation_processes.h"

namespace {

TEST(PracticeSiteNumber, RegionalCodesAndTheNumberWithoutSite)
{
    // Among ordinary nine-digit numbers the first two digits decide: 72 passes and 04 does not.
    // The number of nine nines passes although 991234567 fails, so it is an exception to the
    // prefix rule. "72123450a" and " 72123450" have the right length and fail because not every
    // character is a digit.
    const struct {
        const char* bsnr;
        bool valid;
    } cases[] = {
        {"999999999", true},  {"721234500", true},  {"011234567", true},  {"031234567", true},  {"041234567", false},
        {"051234567", false}, {"061234567", true},  {"211234567", true},  {"221234567", false}, {"261234567", false},
        {"311234567", true},  {"321234567", false}, {"741234567", true},  {"751234567", false}, {"811234567", true},
        {"821234567", false}, {"831234567", true},  {"841234567", false}, {"921234567", false}, {"981234567", true},
        {"991234567", false}, {"000000000", false}, {"00", false},        {"72123450", false},  {"7212345000", false},
        {"72123450a", false}, {" 72123450", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidBSNR(S(c.bsnr)), c.valid) << c.bsnr;
}

TEST(DoctorRules, LanrWarning)
{
    // An empty text means there is nothing to warn about. The line about a duplicate ends with a
    // line break and the line about the length does not, so a ten-digit number that is also taken
    // gives both, duplicate first. Several names are joined with a comma inside one pair of
    // quotes.
    const struct {
        const char* lanr;
        QStringList names;
        const char* text;
    } cases[] = {
        {"123456789", {}, ""},
        {"12345678", {}, "Die LANR muss 9 stellig sein!"},
        {"123456789",
         {S("Dr. med. Klaus"), S("Dr. Anna")},
         "Ein Arzt mit dieser LANR existiert bereits: \"Dr. med. Klaus, Dr. Anna\"\n"},
        {"1234567890",
         {S("Dr. Anna")},
         "Ein Arzt mit dieser LANR existiert bereits: \"Dr. Anna\"\nDie LANR muss 9 stellig sein!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanrWarning(S(c.lanr), c.names), S(c.text)) << c.lanr;
}

class DoctorFrameTest : public MasterdataWindowTest {
protected:
    // Resets after the base set-up, so what an earlier test stored does not shift the ids and
    // counts expected here.
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        resetDoctors();
    }
    // The demo's two doctors as they come, and no others.
    void resetDoctors()
    {
        // The ids are compared as text. That matches their numeric order because the number is
        // padded to a fixed width: MD00000010 sorts after MD00000002.
        db().execute(S("DELETE FROM tab_aerzte WHERE Arzt_ID > 'MD00000002'"));
        db().execute(S("DELETE FROM tab_aerzte_bts WHERE Betriebsstaette_ID > 'BS00000002'"));
        // Has no WHERE clause, so it relies on the delete before it: IF gives the second doctor's
        // values to every row that is not MD00000001.
        db().execute(S("UPDATE tab_aerzte SET VertragsArztNr = IF(Arzt_ID = 'MD00000001', '123456601', '654321201'), "
                       "Name_1 = IF(Arzt_ID = 'MD00000001', 'Dr. med. Klaus Wagner', 'Dr. med. Petra Lorenz')"));
        // Tests expect this table to be empty after a save or a refusal, so it has to start empty.
        truncate({S("systab_sperrtabelle")});
    }
    // The id is part of the frame's name and is also what gets loaded; "0" stands for a new
    // doctor. Returns null without loading when the desk gives no frame, so callers check the
    // pointer before they rely on it.
    TFRAME_AerzteStammdaten_ZorvDevCtrl* open(const char* id)
    {
        auto* frame = desk->open<TFRAME_AerzteStammdaten_ZorvDevCtrl>(S("Frame_ArztEx_") + S(id));
        if (frame)
            frame->LoadArzt(S(id));
        return frame;
    }
    // The name must be the object name of a line edit below the frame, because findChild returns
    // null for anything else.
    static void type(QWidget* frame, const char* name, const char* text)
    {
        RetypeText(frame->findChild<QLineEdit*>(S(name)), S(text));
    }
    // Counts the whole table, so the expected values include the two doctors left by the reset.
    int doctors() const { return db().scalar(S("SELECT COUNT(*) FROM tab_aerzte")).toInt(); }
};

// Follows one doctor from id 0 to a stored row. The reset leaves MD00000002 as the highest id, so
// the new doctor is expected as MD00000003, and the frame's object name changes along with the id.
TEST_F(DoctorFrameTest, ANewDoctorIsNumberedAndTheFrameTakesTheNumber)
{
    TFRAME_AerzteStammdaten_ZorvDevCtrl* frame = open("0");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsNew());
    // A site belongs to a stored doctor, so the action stays disabled until the save has given the
    // doctor an id.
    EXPECT_FALSE(frame->Action_NeueBetriebsstaette()->isEnabled());
    // The small first letter is deliberate: the row read back below must start with a capital.
    type(frame, "DBEdit_Name_1", "dr. Jana");
    type(frame, "DBEdit_Name_2", "Wolf");
    type(frame, "DBEdit_VertragsArztNr", "777777701");
    EXPECT_TRUE(frame->DataChanged());
    ASSERT_TRUE(frame->SaveArzt());
    EXPECT_FALSE(frame->DataChanged());
    EXPECT_FALSE(frame->IsNew());
    EXPECT_EQ(frame->ArztID(), S("MD00000003"));
    EXPECT_EQ(frame->objectName(), S("Frame_ArztEx_MD00000003"));
    const SqlRows row = db().select(S("SELECT Name_1, Name_2, VertragsArztNr, Koronarsport, Ort_ID FROM tab_aerzte "
                                      "WHERE Arzt_ID = 'MD00000003'"));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.value(0, S("Name_1")).toString(), S("Dr. Jana")) << "the first letter is upper-cased";
    EXPECT_EQ(row.value(0, S("Koronarsport")).toInt(), 0);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0) << "the reservation ends";
    EXPECT_TRUE(frame->Action_NeueBetriebsstaette()->isEnabled());
}

TEST_F(DoctorFrameTest, TheLanrWarningLetsTheUserGoBackOrGoOn)
{
    // One number is too short, the other already belongs to the first doctor after the reset.
    // Either one only warns, so the user may still store it.
    const struct {
        const char* lanr;
        const char* warning;
    } cases[] = {
        {"12345660", "Die LANR muss 9 stellig sein!"},
        {"123456601", "Ein Arzt mit dieser LANR existiert bereits: \"Dr. med. Klaus Wagner\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lanr);
        // The previous round ended with a stored change, while each round expects to find
        // 654321201 before its second save.
        resetDoctors();
        TFRAME_AerzteStammdaten_ZorvDevCtrl* frame = open("MD00000002");
        ASSERT_TRUE(frame);
        type(frame, "DBEdit_VertragsArztNr", c.lanr);
        PresetDialogs dialogs;
        // The answers are used in the order they are queued: Abort goes to the first save, Ignore
        // to the second.
        dialogs.answer(DlgButton::Abort).answer(DlgButton::Ignore);
        EXPECT_FALSE(frame->SaveArzt());
        EXPECT_TRUE(frame->DataChanged());
        EXPECT_EQ(db().scalar(S("SELECT VertragsArztNr FROM tab_aerzte WHERE Arzt_ID = 'MD00000002'")).toString(),
                  S("654321201"));
        // The refused save kept the typed number in the frame, so the second attempt needs no new
        // input.
        EXPECT_TRUE(frame->SaveArzt());
        EXPECT_EQ(db().scalar(S("SELECT VertragsArztNr FROM tab_aerzte WHERE Arzt_ID = 'MD00000002'")).toString(),
                  S(c.lanr));
        // Stops the test here if the count differs, because the lines below index into the list.
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].text, S(c.warning));
        EXPECT_EQ(dialogs.shown()[0].type, DlgType::Warning);
        EXPECT_EQ(dialogs.shown()[0].buttons, DlgButton::Abort | DlgButton::Ignore);
        // The next round opens a frame of the same name, so this one is closed and freed first.
        EXPECT_TRUE(frame->CloseFrame());
        FreeClosedMasterdataFrames();
    }
}

TEST_F(DoctorFrameTest, ADoctorWithoutLanrIsNotSaved)
{
    TFRAME_AerzteStammdaten_ZorvDevCtrl* frame = open("0");
    type(frame, "DBEdit_Name_1", "Dr. Ohne");
    PresetDialogs dialogs;
    EXPECT_FALSE(frame->SaveArzt());
    // Name_2 is empty too, yet the expected text asks for the doctor number alone.
    EXPECT_TRUE(dialogs.wasShown(S("Ergänzen Sie nachfolgende Angaben!\n\nVertragsarztnummer")));
    EXPECT_EQ(doctors(), 2);
    EXPECT_TRUE(frame->IsNew());
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);
}

TEST_F(DoctorFrameTest, CancellingANewDoctorClosesTheFrame)
{
    TFRAME_AerzteStammdaten_ZorvDevCtrl* frame = open("0");
    // A QPointer turns null when its object is destroyed, so the check below proves that the frame
    // was deleted and not just hidden.
    QPointer<TFRAME_AerzteStammdaten_ZorvDevCtrl> alive(frame);
    type(frame, "DBEdit_Name_1", "Dr. Weg");
    frame->CancelArzt();
    FreeClosedMasterdataFrames();
    EXPECT_FALSE(alive);
    EXPECT_EQ(doctors(), 2);
}

TEST_F(DoctorFrameTest, ClosingWithChangesAsksToSave)
{
    // Cancel keeps the frame open and writes nothing, No closes and drops the change, Yes closes
    // and writes it. The name column is what the database must hold afterwards.
    const struct {
        DlgButton answer;
        bool closes;
        const char* name;
    } cases[] = {{DlgButton::Cancel, false, "Dr. med. Klaus Wagner"},
                 {DlgButton::No, true, "Dr. med. Klaus Wagner"},
                 {DlgButton::Yes, true, "Dr. med. Klaus Wagner-Lenz"}};
    for (const auto& c : cases) {
        resetDoctors();
        TFRAME_AerzteStammdaten_ZorvDevCtrl* frame = open("MD00000001");
        type(frame, "DBEdit_Name_1", "Dr. med. Klaus Wagner-Lenz");
        PresetDialogs dialogs;
        dialogs.answer(c.answer);
        EXPECT_EQ(frame->CloseFrame(), c.closes);
        EXPECT_TRUE(dialogs.wasShown(S("Arztdaten Speichern?")));
        EXPECT_EQ(db().scalar(S("SELECT Name_1 FROM tab_aerzte WHERE Arzt_ID = 'MD00000001'")).toString(), S(c.name));
        // After Cancel the frame still holds the edited name. Dropping the edit first lets it
        // close without another question, for which no answer is queued.
        if (!c.closes) {
            frame->CancelArzt();
            EXPECT_TRUE(frame->CloseFrame());
        }
        FreeClosedMasterdataFrames();
    }
}

TEST_F(DoctorFrameTest, PracticeSiteNumberChecks)
{
    // A number of the wrong length is refused outright, so no answer is queued for it. One with
    // nine digits but an invalid prefix leaves the choice to the user, which is why 041234567
    // appears twice, once refused and once stored.
    const struct {
        const char* bsnr;
        DlgButton answer; // to "Die BSNR ist nicht gültig!"
        bool saved;
        const char* message;
    } cases[] = {
        {"999999999", DlgButton::None, true, ""},
        {"72123450", DlgButton::None, false, "Die BSNR muss 9 stellig sein!"},
        {"041234567", DlgButton::Abort, false, "Die BSNR ist nicht gültig!"},
        {"041234567", DlgButton::Ignore, true, "Die BSNR ist nicht gültig!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bsnr);
        TFORM_DLG_BTS_EDIT dialog;
        ASSERT_TRUE(dialog.LoadBTS(nullptr, S("MD00000001"), true, QString()));
        EXPECT_EQ(dialog.windowTitle(), S("Betriebsstätte - [Dr. med. Klaus Wagner]"));
        TypeText(dialog.findChild<QLineEdit*>(S("DBEdit_BSNR")), S(c.bsnr));
        PresetDialogs dialogs;
        if (c.answer != DlgButton::None)
            dialogs.answer(c.answer);
        // The dialog is not run modally here. Its OK handler is called directly, and result()
        // becomes Accepted only if the handler accepts.
        dialog.Button_OKClick();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.saved);
        EXPECT_EQ(dialogs.wasShown(S(c.message)), *c.message != 0);
        const int stored = db().scalar(S("SELECT COUNT(*) FROM tab_aerzte_bts WHERE BSNR = ?"), {S(c.bsnr)}).toInt();
        EXPECT_EQ(stored, c.saved ? 1 : 0);
        // Takes away the site just stored, so each round starts from the demo's sites and the
        // count by BSNR is exact.
        db().execute(S("DELETE FROM tab_aerzte_bts WHERE Betriebsstaette_ID > 'BS00000002'"));
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);
}

TEST_F(DoctorFrameTest, ANewSiteIsListedAndSelectedAfterOk)
{
    TFRAME_AerzteStammdaten_ZorvDevCtrl* unsaved = open("0");
    bool shown = false;
    // If a modal dialog opened, trigger() would not return until it closed, so the look at the
    // active modal widget is left to a timer that also fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&shown] { shown = QApplication::activeModalWidget() != nullptr; });
    // Triggering a disabled QAction does nothing. Enabling it by hand makes the handler run, so
    // its own refusal is tested and not just the disabled state.
    unsaved->Action_NeueBetriebsstaette()->setEnabled(true);
    unsaved->Action_NeueBetriebsstaette()->trigger();
    // With no dialog there has been no event loop yet; this lets the timer fire before its result
    // is read.
    QApplication::processEvents();
    EXPECT_FALSE(shown) << "no site for a doctor that was never saved";

    TFRAME_AerzteStammdaten_ZorvDevCtrl* frame = open("MD00000001");
    ASSERT_EQ(frame->ADOQuery_BTS().recordCount(), 1);
    // Has to be queued before trigger(), which returns only after the dialog has closed. The
    // lambda fills in the dialog and clicks OK from within its event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TFORM_DLG_BTS_EDIT*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        TypeText(dialog->findChild<QLineEdit*>(S("DBEdit_BSNR")), S("721234501"));
        TypeText(dialog->findChild<QLineEdit*>(S("DBEdit_Strasse")), S("Torstraße 1"));
        TypeText(dialog->findChild<QLineEdit*>(S("Edit_PLZ")), S("10115"));
        auto* place = dialog->findChild<QComboBox*>(S("DBLookupComboBox_Ort"));
        ASSERT_GE(place->count(), 1);
        // QComboBox sends activated only when a user picks an entry, so the signal is emitted by
        // hand for the first place offered.
        Q_EMIT place->activated(0);
        dialog->findChild<QPushButton*>(S("Button_OK"))->click();
    });
    frame->Action_NeueBetriebsstaette()->trigger();
    // The query must stand on the new site after OK, so the fields below are read without moving
    // to a row.
    ASSERT_EQ(frame->ADOQuery_BTS().recordCount(), 2);
    EXPECT_EQ(frame->ADOQuery_BTS().fieldByName(S("BSNR")).asString(), S("721234501"));
    EXPECT_EQ(frame->ADOQuery_BTS().fieldByName(S("Anschrift")).asString(), S("10115 Berlin Torstraße 1"));
}

TEST_F(DoctorFrameTest, TheDoctorSheetPrintsTheDoctorWithTheSites)
{
    TFRAME_AerzteStammdaten_ZorvDevCtrl* frame = open("MD00000001");
    // The edit is there to block printing. Once it is cancelled, the sheet must show the stored
    // name again: "Klaus Wagner Orthopäde" would not match a page with Wagner-Lenz.
    type(frame, "DBEdit_Name_1", "Dr. med. Klaus Wagner-Lenz");
    PresetDialogs dialogs;
    EXPECT_FALSE(frame->CanPrint()) << "unsaved changes are not printed";
    EXPECT_TRUE(dialogs.wasShown(S("Daten müssen vor dem Drucken gespeichert werden")));
    frame->CancelArzt();
    ASSERT_TRUE(frame->CanPrint());
    ZorvDevReport* sheet = ReportNamed(*frame, S("Arztdatenblatt"));
    ASSERT_TRUE(sheet);
    const PreparedReport prepared = sheet->Prepare();
    ASSERT_EQ(prepared.pageCount(), 1);
    // The separator keeps neighbouring texts apart, so a search text cannot match across two of
    // them.
    const QString page = prepared.pageTexts(0).join(u'|');
    for (const char* text : {"Dr. med. Klaus Wagner Orthopäde", "123456601", "Invalidenstraße 10", "10115 Berlin",
                             "721234500", "10115 Berlin Invalidenstraße 10"})
        EXPECT_TRUE(page.contains(S(text))) << text << "\n" << page.toStdString();
}

// Creates doctors as a desk user does, one frame after the other; reports the ids.
const bool g_createDoctors = RegisterWorkstationRole("create-doctors", [](const WorkstationContext& context) {
    // Argument 0 is the database name and argument 1 the number of doctors to create. The return
    // value names the step that failed: 2 login, 3 opening the frame, 4 a database error, 5 a
    // refused save.
    MasterdataDesk desk(context.arguments.value(0));
    if (!desk.logIn(S("admin")))
        return 2;
    PresetDialogs dialogs;
    const int count = context.arguments.value(1).toInt();
    context.ready();
    for (int i = 0; i < count; ++i) {
        // The name for a new doctor is free again in each round, because the save renames the
        // frame and the end of the loop closes it.
        auto* frame = desk.open<TFRAME_AerzteStammdaten_ZorvDevCtrl>(S("Frame_ArztEx_0"));
        if (!frame)
            return 3;
        frame->LoadArzt(S("0"));
        frame->ADOQuery_Arzt().fieldByName(S("Name_1")).setValue(S("Dr. Platz %1").arg(context.index));
        // Puts the workstation's digit before the counter padded to eight places: index 0 and i =
        // 11 give 100000011. That makes nine digits as long as index + 1 has a single digit, and
        // no two doctors share a number, so neither LANR warning comes up.
        frame->ADOQuery_Arzt()
            .fieldByName(S("VertragsArztNr"))
            .setValue(S("%1%2").arg(context.index + 1).arg(i, 8, 10, QChar(u'0')));
        bool saved = false;
        try {
            saved = frame->SaveArzt();
        } catch (const DataError& e) {
            context.report(S("Fehler: ") + e.message());
            return 4;
        }
        if (!saved)
            return 5;
        // The save has replaced "0" by the assigned id, so this reports the final number.
        context.report(frame->ArztID());
        frame->CloseFrame();
        FreeClosedMasterdataFrames();
    }
    return 0;
});

// Six processes create twelve doctors each. The 72 reported ids must all differ, which the set
// shows by keeping its full size, and with the demo's two doctors the table must hold 74 rows.
TEST_F(DoctorFrameTest, WorkstationsCreatingDoctorsAtOnceGetTheirOwnNumbers)
{
    constexpr int kWorkstations = 6;
    constexpr int kDoctors = 12;
    const auto runs =
        RunWorkstationProcesses(S("create-doctors"), kWorkstations, {databaseName(), QString::number(kDoctors)});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    const QStringList ids = ReportedLines(runs);
    ASSERT_EQ(ids.size(), kWorkstations * kDoctors);
    EXPECT_EQ(std::set<QString>(ids.begin(), ids.end()).size(), static_cast<size_t>(kWorkstations * kDoctors));
    EXPECT_EQ(doctors(), 2 + kWorkstations * kDoctors);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);
}

} // namespace
