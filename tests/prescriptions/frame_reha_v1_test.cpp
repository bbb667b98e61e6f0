/*
 * Exercises TFRAME_Rezept_REHA_FUNKTION on two prescriptions, RR00000011 for rehabilitation sport
 * and FR00000012 for functional training. The tests mostly check linked values: a box writes a
 * field, the field sets others such as the number of units or the end date, and a change made
 * directly in the field updates the box again. SaveRezept then runs the frame's checks, which
 * either refuse the save or only warn, and the stored row is read back with SQL. Where a test
 * prepares the row with an UPDATE, it does so before opening the frame that is to show it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "components/softedit/soft_edit.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "older_frames_test_support.h"
#include "prescriptions/record/heart_group_data.h"
#include "prescriptions/reha/free_count_dialog.h"
#include "prescriptions/reha/rezept_frame_reha_funktion.h"
#include "support/login_test_support.h"

namespace {

// Opens the frame and finds its boxes and fields by name, so a renamed widget is noticed only when
// the tests run.
class FrameRehaV1 : public OlderFramesTest {
protected:
    TFRAME_Rezept_REHA_FUNKTION* frame(const char* id)
    {
        // Ids that start with 'F' open with 2 and the others with 1. The last argument is 1 for
        // both, and the first test expects FormVersion() to be 1.
        return openFrame<TFRAME_Rezept_REHA_FUNKTION>(S(id), QString::fromLatin1(id).startsWith(u'F') ? 2 : 1, 1);
    }
    static QCheckBox* box(QWidget* frame, const char* name) { return frame->findChild<QCheckBox*>(S(name)); }
    static Field& field(TFRAME_Rezept_DEFAULT* frame, const char* name)
    {
        // Writing through this reference is more than a plain assignment: the frame reacts to the
        // change, so setting GueltigBis, for example, also sets istLaengstensBis.
        return frame->ADOQuery_Rezept().fieldByName(S(name));
    }
};

TEST_F(FrameRehaV1, TabsColoursAndTheDefaultsOfANewPrescription)
{
    auto* reha = frame("RR00000011");
    ASSERT_NE(reha, nullptr);
    EXPECT_EQ(reha->FormVersion(), 1);
    // Only this kind has a tab "Koronarsport", at index 3. Functional training lacks it, so from
    // there on the same index means a different page for the two kinds.
    EXPECT_EQ(reha->TabSet_Rezept()->TabItems(),
              (QStringList{S("Basisdaten"), S("Verordnungsangaben"), S("Empf. Rehasport"), S("Koronarsport"),
                           S("Kostenübernahme"), S("Rezeptverlauf"), S("Verwaltung")}));
    EXPECT_EQ(reha->BackgroundColor(), QColor(0xFC, 0xD3, 0xC1));
    EXPECT_EQ(reha->TextColor(), QColor(0xED, 0x22, 0x26));
    auto* ft = frame("FR00000012");
    ASSERT_NE(ft, nullptr);
    EXPECT_EQ(ft->TabSet_Rezept()->TabItems(),
              (QStringList{S("Basisdaten"), S("Verordnungsangaben"), S("Empf. Funktionstraining"), S("Kostenübernahme"),
                           S("Rezeptverlauf"), S("Verwaltung")}));
    EXPECT_EQ(ft->BackgroundColor(), QColor(0xCD, 0xE7, 0xCA));
    // Tab 3 of functional training is the approval.
    ft->TabSet_Rezept()->SetTabIndex(3);
    EXPECT_EQ(ft->CurrentPage()->objectName(), S("TabSheet_Kostenuebernahme"));

    // A new prescription gets 50 (Rehasport) or 52 units, written at once.
    exec(S("UPDATE tab_rezepte SET Anzahl = 0 WHERE Rezept_ID IN ('RR00000011', 'FR00000012')"));
    frame("RR00000011")->ApplyNewRezeptDefaults();
    frame("FR00000012")->ApplyNewRezeptDefaults();
    // The list is ordered by id and "FR" sorts before "RR", so the 52 of functional training comes
    // first. SaveRezept is not called: the defaults must already be in the table.
    EXPECT_EQ(text(S("SELECT GROUP_CONCAT(Anzahl ORDER BY Rezept_ID) FROM tab_rezepte WHERE Rezept_ID IN "
                     "('RR00000011', 'FR00000012')")),
              S("52,50"));
}

TEST_F(FrameRehaV1, CodesAndWeeklyEventsSetTheUnitsAndLongestUntilItsDate)
{
    auto* reha = frame("RR00000011");
    ASSERT_NE(reha, nullptr);
    // Code 3 of a prescription issued on 31.01.2010: 30 months, the month end clamped.
    box(reha, "DBCheckBox_istLaengstensBis")->click();
    // 30 months after January 2010 is July 2012, which has a 31st, so the day stays the same.
    EXPECT_EQ(field(reha, "GueltigBis").asDate(), QDate(2012, 7, 31));
    EXPECT_EQ(field(reha, "istLaengstensBis").asInteger(), 1);
    // Unticked: the date goes; a date chosen again ticks the box without filling it.
    box(reha, "DBCheckBox_istLaengstensBis")->click();
    EXPECT_TRUE(field(reha, "GueltigBis").isNull());
    field(reha, "GueltigBis").setValue(QDate(2011, 1, 1));
    EXPECT_EQ(field(reha, "istLaengstensBis").asInteger(), 1);
    EXPECT_TRUE(box(reha, "DBCheckBox_istLaengstensBis")->isChecked());
    // The link works in both directions: emptying the date also takes the flag back to 0.
    field(reha, "GueltigBis").clear();
    EXPECT_EQ(field(reha, "istLaengstensBis").asInteger(), 0);

    // The prescription starts with code 3, so that box comes last; by then another code is set and
    // the click is a real change. Each click replaces the code before it, and with it the units.
    const std::pair<const char*, int> codes[] = {
        {"DBCheckBox_EuL_1", 50}, {"DBCheckBox_EuL_2", 120}, {"DBCheckBox_EuL_4", 120}, {"DBCheckBox_EuL_3", 90}};
    for (const auto& [name, units] : codes) {
        box(reha, name)->click();
        EXPECT_EQ(field(reha, "Anzahl").asInteger(), units) << name;
    }
    // Code 4 asks 36 months.
    box(reha, "DBCheckBox_EuL_4")->click();
    // The date was emptied above, so ticking the box calculates it anew from the code now set:
    // 31.01.2010 plus 36 months is 31.01.2013.
    box(reha, "DBCheckBox_istLaengstensBis")->click();
    EXPECT_EQ(field(reha, "GueltigBis").asDate(), QDate(2013, 1, 31));

    // Functional training: the approved weekly events times 52 or 104, whichever comes last.
    auto* ft = frame("FR00000012");
    ASSERT_NE(ft, nullptr);
    box(ft, "DBCheckBox_FT_EuL_2")->click();
    EXPECT_EQ(field(ft, "Anzahl").asInteger(), 0) << "no weekly events yet";
    box(ft, "DBCheckBox_DPW_3")->click();
    // Code 2 multiplies by 104: 3 weekly events x 104 = 312. Changing to code 1 recalculates with
    // 52: 3 x 52 = 156. Before the weekly events were chosen, the product was 0.
    EXPECT_EQ(field(ft, "Anzahl").asInteger(), 312);
    box(ft, "DBCheckBox_FT_EuL_1")->click();
    EXPECT_EQ(field(ft, "Anzahl").asInteger(), 156);
    box(ft, "DBCheckBox_istLaengstensBis")->click();
    EXPECT_EQ(field(ft, "GueltigBis").asDate(), QDate(2012, 3, 1));
    ASSERT_TRUE(ft->SaveRezept());
    EXPECT_EQ(text(S("SELECT CONCAT(EinheitenUndLaufzeit, '/', DurchfuehrungProWoche, '/', Anzahl, '/', "
                     "GueltigBis, '/', istLaengstensBis) FROM tab_rezepte WHERE Rezept_ID = 'FR00000012'")),
              S("1/3/156/2012-03-01/1"));
}

TEST_F(FrameRehaV1, TheFirstParticipationPairAndTheBreakOff)
{
    auto* reha = frame("RR00000011");
    ASSERT_NE(reha, nullptr);
    QCheckBox* bereits = box(reha, "DBCheckBox_Teilnahme_Laeuft");
    QCheckBox* geplant = box(reha, "DBCheckBox_Teilnahme_Geplant");
    EXPECT_EQ(geplant->text(), S("Ich beginne mit Rehablilitatationssport/ Funktionstraining voraussichtlich am"));
    QWidget* bereitsDate = reha->findChild<QWidget*>(S("DBDateTimePicker_Erstteilnahme"));
    QWidget* geplantDate = reha->findChild<QWidget*>(S("DBDateTimePicker_GeplanteErstteilnahme"));
    // Neither box is ticked yet, so both dates are locked; a date can be entered only while its
    // own box is ticked.
    EXPECT_FALSE(bereitsDate->isEnabled());
    EXPECT_FALSE(geplantDate->isEnabled());

    geplant->click();
    EXPECT_EQ(field(reha, "GeplanteErstteilnahme").asDate(), Today());
    EXPECT_EQ(field(reha, "Teilnahme_Laeuft").asInteger(), 1);
    EXPECT_TRUE(geplant->isChecked());
    EXPECT_TRUE(geplantDate->isEnabled());
    EXPECT_FALSE(bereitsDate->isEnabled());

    field(reha, "GeplanteErstteilnahme").setValue(QDate(2024, 7, 1));
    // A second click on the ticked box neither unticks it nor puts today's date over the chosen
    // one. The pair behaves like radio buttons.
    geplant->click();
    EXPECT_EQ(field(reha, "GeplanteErstteilnahme").asDate(), QDate(2024, 7, 1)) << "its own box keeps the date";
    EXPECT_TRUE(geplant->isChecked());

    // Changing sides empties the other date, fills today into its own and swaps which date can be
    // edited, so the two dates are never both set here.
    bereits->click();
    EXPECT_TRUE(field(reha, "GeplanteErstteilnahme").isNull());
    EXPECT_EQ(field(reha, "Erstteilnahme").asDate(), Today());
    EXPECT_TRUE(bereits->isChecked());
    EXPECT_FALSE(geplant->isChecked());
    EXPECT_TRUE(bereitsDate->isEnabled());
    EXPECT_FALSE(geplantDate->isEnabled());

    // Emptying the active date takes Teilnahme_Laeuft back to 0, the state in which neither box is
    // ticked.
    field(reha, "Erstteilnahme").clear();
    EXPECT_EQ(field(reha, "Teilnahme_Laeuft").asInteger(), 0);
    EXPECT_FALSE(bereits->isChecked());

    // Break-off: ticked takes today, unticked empties.
    QCheckBox* abbruch = box(reha, "DBCheckBox_Abbruch");
    abbruch->click();
    EXPECT_EQ(field(reha, "AbgebrochenAm").asDate(), Today());
    abbruch->click();
    EXPECT_TRUE(field(reha, "AbgebrochenAm").isNull());
    // Here the date is set without the box, which has to follow the field.
    field(reha, "AbgebrochenAm").setValue(QDate(2010, 1, 1));
    EXPECT_TRUE(abbruch->isChecked());
}

TEST_F(FrameRehaV1, TheCheckRefusesBlockingRowsWarnsOtherwiseAndFocusesTheLastFinding)
{
    // Stored with its date but without "längstens bis": a save is refused, nothing written.
    exec(S("UPDATE tab_rezepte SET GueltigBis = '2012-07-31', istLaengstensBis = 0 WHERE Rezept_ID = 'RR00000011'"));
    auto* reha = frame("RR00000011");
    ASSERT_NE(reha, nullptr);
    owner->resize(1000, 700);
    // hasFocus() is true only in an active window, so the owner must be shown and activated before
    // the focus can be checked below.
    ASSERT_TRUE(ShowActive(*owner));
    Dataset& rezept = reha->ADOQuery_Rezept();
    rezept.edit();
    // This harmless change gives the save something to write, and the count below shows that the
    // refusal kept it out of the table. That count covers all prescriptions, so it relies on no
    // other row having a Diagnose2.
    field(reha, "Diagnose2").setValue(S("Belastungsdyspnoe"));
    dialogs->clear();
    EXPECT_FALSE(reha->SaveRezept());
    EXPECT_TRUE(dialogs->wasShown(S("Das Rezept kann so nicht gespeichert werden. Folgende Angaben fehlen oder "
                                    "sind nicht korrekt:\r\n\r\n\"ist längstens bis\" nicht angewählt")));
    EXPECT_TRUE(reha->RezeptEditing()) << "the row stays in edit state";
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte WHERE Diagnose2 IS NOT NULL")), 0);
    EXPECT_TRUE(reha->FocusTargetOf(18)->hasFocus());
    EXPECT_EQ(reha->CurrentPage()->objectName(), S("TabSheet_Kostenuebernahme"));

    // A break-off before the last visit with a unit (08.03.2010) only warns.
    field(reha, "istLaengstensBis").setValue(1);
    field(reha, "AbgebrochenAm").setValue(QDate(2010, 3, 2));
    dialogs->clear();
    ASSERT_TRUE(reha->SaveRezept());
    EXPECT_TRUE(dialogs->wasShown(S("Nach dem Abbruchdatum sind noch Besuche erfolgt!")));
    EXPECT_EQ(text(S("SELECT CONCAT(Diagnose2, '/', AbgebrochenAm) FROM tab_rezepte WHERE Rezept_ID='RR00000011'")),
              S("Belastungsdyspnoe/2010-03-02"));

    // A planned first participation in the past warns when it was changed in this edit only.
    exec(S("UPDATE tab_rezepte SET GeplanteErstteilnahme = '2010-02-01', Teilnahme_Laeuft = 1, AbgebrochenAm = NULL "
           "WHERE Rezept_ID = 'RR00000011'"));
    auto* again = frame("RR00000011");
    again->ADOQuery_Rezept().edit();
    field(again, "Diagnose3").setValue(S("Belastbarkeit"));
    dialogs->clear();
    ASSERT_TRUE(again->SaveRezept());
    EXPECT_FALSE(dialogs->wasShown(S("Voraussichtliche Erstteilnahme in der Vergangenheit")));
    auto* changed = frame("RR00000011");
    changed->ADOQuery_Rezept().edit();
    // The new date is still in the past, but this time the field itself was edited, which is what
    // brings the warning. The messages need no clearing before this save, as the check above has
    // just shown that this one is absent.
    field(changed, "GeplanteErstteilnahme").setValue(QDate(2010, 2, 3));
    ASSERT_TRUE(changed->SaveRezept());
    EXPECT_TRUE(dialogs->wasShown(S("Voraussichtliche Erstteilnahme in der Vergangenheit")));
}

TEST_F(FrameRehaV1, TheFreeCountDialogTakesOrRestoresTheCount)
{
    auto* reha = frame("RR00000011");
    ASSERT_NE(reha, nullptr);
    // Four visits with a unit, two of them billed.
    EXPECT_EQ(reha->VisitsMadeAndBilled(), std::make_pair(4, 2));
    QCheckBox* free = box(reha, "CheckBox_EuL_5");
    int shownCount = -1;
    PresetModal<TFORM_DLG_VO_FREIE_ANZAHL>([&](TFORM_DLG_VO_FREIE_ANZAHL& dialog) {
        shownCount = dialog.Anzahl();
        return int(QDialog::Rejected);
    });
    free->click();
    // The dialog starts with the units currently set, the 90 of code 3.
    EXPECT_EQ(shownCount, 90);
    EXPECT_EQ(field(reha, "EinheitenUndLaufzeit").asInteger(), 3) << "Cancel restores the code";
    EXPECT_EQ(field(reha, "Anzahl").asInteger(), 90);
    EXPECT_FALSE(free->isChecked());

    // Below the billed visits, above 120 and an empty text are refused; 3 passes with OK.
    PresetModal<TFORM_DLG_VO_FREIE_ANZAHL>([&](TFORM_DLG_VO_FREIE_ANZAHL& dialog) {
        dialog.show();
        auto* ok = dialog.findChild<QPushButton*>(S("Button_OK"));
        TZorvSoftEdit* edit = dialog.Edit_Anzahl();
        // 1 is below the 4 visits made and also below the 2 billed, so the message lists both
        // reasons. The refused OK leaves the dialog's result at Rejected, its initial value.
        edit->setText(S("1"));
        ok->click();
        EXPECT_TRUE(dialogs->wasShown(S("Fehlerhafte Eingabe\r\n\r\nWeniger Übungseinheiten als schon "
                                        "durchgeführt\r\nWeniger Übungseinheiten als schon abgerechnet")));
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
        dialogs->clear();
        edit->setText(QString());
        ok->click();
        EXPECT_TRUE(dialogs->shown().empty()) << "an empty text stays open silently";
        // Real key events are needed here, since setText would put the characters in without any
        // typing. Of "1x2-3" only the digits remain; the text is then replaced before OK is
        // clicked.
        QTest::keyClicks(edit, S("1x2-3"));
        EXPECT_EQ(edit->text(), S("123")) << "digits only";
        edit->setText(S("4"));
        ok->click();
        // Returning the dialog's own result means that the frame sees an acceptance only if the
        // last click on OK really was accepted.
        return dialog.result();
    });
    free->click();
    EXPECT_EQ(field(reha, "EinheitenUndLaufzeit").asInteger(), 5);
    EXPECT_EQ(field(reha, "Anzahl").asInteger(), 4);
    EXPECT_TRUE(free->isChecked());
    reha->ShowPage(reha->findChild<QWidget*>(S("TabSheet_Kostenuebernahme")));
    // Four units less the four visits already made leave 0.
    EXPECT_EQ(reha->findChild<QLabel*>(S("Label_Verbleibend"))->text(), S("0"));
    ASSERT_TRUE(reha->SaveRezept());
    EXPECT_EQ(text(S("SELECT CONCAT(EinheitenUndLaufzeit, '/', Anzahl) FROM tab_rezepte WHERE "
                     "Rezept_ID='RR00000011'")),
              S("5/4"));
}

TEST_F(FrameRehaV1, HeartGroupDataAreReadOnDemandAndStoredUnchanged)
{
    auto* reha = frame("RR00000011");
    ASSERT_NE(reha, nullptr);
    EXPECT_FALSE(reha->HeartGroupDataLoaded());
    // Opening the tab is what loads the data; until then the frame reports them as not loaded.
    reha->TabSet_Rezept()->SetTabIndex(3); // "Koronarsport"
    ASSERT_TRUE(reha->HeartGroupDataLoaded());
    Dataset& heart = reha->ClientDataSet_Herzgruppe();
    EXPECT_EQ(heart.fieldByName(S("BFD")).asDate(), QDate(2010, 1, 12));
    EXPECT_EQ(heart.fieldByName(S("EFR")).asFloat(), 45.0);
    EXPECT_EQ(heart.fieldByName(S("MPL")).asFloat(), 0.0) << "a missing name stays empty";
    EXPECT_EQ(heart.fieldByName(S("ABR")).asString(), S("Erschöpfung"));

    // Typing marks the data changed; the save writes them without touching the row.
    owner->calls.clear();
    auto* abr = reha->findChild<QLineEdit*>(S("DBEdit_ABR"));
    // Quotes and backslashes, and the semicolon and line break below, are characters that could
    // upset the text format in which all values share one column.
    abr->setText(S("Dyspnoe \"stark\" C:\\Belastung"));
    // setText does not emit textEdited, so the signal is sent by hand to count as typing.
    Q_EMIT abr->textEdited(abr->text());
    EXPECT_TRUE(owner->calls.contains(S("SetDataChangedSubframe")));
    heart.fieldByName(S("MED")).setValue(S("ASS 100\r\nBisoprolol 5 mg; \"abends\""));
    heart.fieldByName(S("BFD")).clear();
    heart.fieldByName(S("DB1")).setValue(1.25);
    // The prescription row is not in edit state, yet the save must still write the heart group
    // data, because they are tracked separately from the row.
    EXPECT_FALSE(reha->RezeptEditing());
    ASSERT_TRUE(reha->SaveRezept());
    const QString stored = text(S("SELECT HerzgruppenZusatzAngaben FROM tab_rezepte WHERE Rezept_ID = 'RR00000011'"));
    EXPECT_GT(stored.size(), 100);
    // The stored text is parsed again independently of the frame, so an error in writing cannot be
    // hidden by values still held in its dataset.
    const HeartGroupData read = HeartGroupData::fromText(stored);
    EXPECT_FALSE(read.bfd.isValid());
    EXPECT_EQ(read.efr, 45.0);
    EXPECT_EQ(read.db1, 1.25);
    EXPECT_EQ(read.abr, S("Dyspnoe \"stark\" C:\\Belastung"));
    EXPECT_EQ(read.med, S("ASS 100 Bisoprolol 5 mg; \"abends\"")) << "a line break becomes a blank";
    // Read again after the save, unchanged.
    EXPECT_EQ(heart.fieldByName(S("ABR")).asString(), read.abr);
    EXPECT_EQ(heart.fieldByName(S("MED")).asString(), read.med);
    EXPECT_TRUE(heart.fieldByName(S("BFD")).isNull());

    // Two texts of 200 characters and all values fit the column.
    heart.edit();
    heart.fieldByName(S("ABR")).setValue(QString(200, u'a'));
    heart.fieldByName(S("MED")).setValue(QString(200, u'm'));
    ASSERT_TRUE(reha->SaveRezept());
    // MED coming back with all 200 characters shows that the column did not cut it short.
    EXPECT_EQ(HeartGroupData::fromText(text(S("SELECT HerzgruppenZusatzAngaben FROM tab_rezepte WHERE Rezept_ID = "
                                              "'RR00000011'")))
                  .med,
              QString(200, u'm'));

    // A cancel takes the stored data back.
    heart.edit();
    heart.fieldByName(S("ABR")).setValue(S("verworfen"));
    // The owner's changed mark is set by hand before the cancel. The cancel then has to restore
    // the text of the last save, the 200 letters, and not the one loaded at the start.
    owner->dataChanged = true;
    reha->CancelRezeptChanges();
    EXPECT_EQ(heart.fieldByName(S("ABR")).asString(), QString(200, u'a'));
}

} // namespace
