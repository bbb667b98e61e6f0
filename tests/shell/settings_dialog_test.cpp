/*
 * Checks the settings dialog against the two places it saves to: the location's XML document in
 * systab_ini for the check-in page, and the workstation's registry for the general and card reader
 * pages. Tests change widgets, save or close, then read both stores directly. The rule behind most
 * of them is that only changed values are written, so missing keys stay missing although the page
 * shows a value for them. The fixture clears the registry keys, remembers the document of location
 * 1 and puts it back afterwards, since tests overwrite it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "child_widgets.h"
#include "components/panels/panel_control.h"
#include "components/softedit/soft_edit.h"
#include "data/core/registry.h"
#include "main_window_test_support.h"
#include "shell/settings/settings_cardreader_page.h"
#include "shell/settings/settings_checkin_page.h"
#include "shell/settings/settings_dialog.h"
#include "shell/settings/settings_general_page.h"
#include "shell/settings/up_down.h"
#include "support/preset_dialogs.h"

namespace {

class SettingsDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Comes before the base SetUp(), so that the main window doesn't start with settings from
        // an earlier test.
        clearSettings();
        MainWindowTest::SetUp();
        m_mitte = data(1);
    }
    void TearDown() override
    {
        // Has to precede the base TearDown(), as the document is written back through the
        // database.
        setData(1, m_mitte);
        clearSettings();
        MainWindowTest::TearDown();
    }
    // Two sections are deleted whole. QuestCloseApp lies directly under the root key, so it is
    // overwritten with an empty value instead of being deleted with a section.
    static void clearSettings()
    {
        DeleteRegKey(S("CTAPI"));
        DeleteRegKey(S("Update"));
        (void)WriteRegKey(QString(), S("QuestCloseApp"), QString());
    }
    // A location can have a row per terminal; the one with the lowest Terminal_ID is read, so
    // repeated reads agree.
    QString data(int standort)
    {
        return db()
            .scalar(S("SELECT Data FROM systab_ini WHERE Standort_ID=? ORDER BY Terminal_ID LIMIT 1"), {standort})
            .toString();
    }
    // Has no terminal in its condition, so each row of the location receives the document.
    void setData(int standort, const QString& document)
    {
        db().execute(S("UPDATE systab_ini SET Data=? WHERE Standort_ID=?"), {document, standort});
    }
    // The value of a check-in key in Mitte's document ("<fehlt>" without one).
    QString checkInKey(const QString& name)
    {
        QDomDocument document;
        document.setContent(data(1));
        // QDom returns a null element for a missing child, and looking for a child of that is
        // harmless. A missing section and a missing key therefore both end as "<fehlt>", whereas a
        // key without VALUE gives an empty string.
        const QDomElement element = document.documentElement().firstChildElement(S("CheckIn")).firstChildElement(name);
        return element.isNull() ? S("<fehlt>") : element.attribute(S("VALUE"));
    }

    // The document of location 1 as it was before the test, restored in TearDown().
    QString m_mitte;
    // Lives as long as the fixture, so messages shown at any point of a test are caught here.
    PresetDialogs dialogs;
};

TEST_F(SettingsDialogTest, PagesTabsAndTheCheckInPageOnlyForAdministrators)
{
    for (const bool administrator : {true, false}) {
        SCOPED_TRACE(administrator ? "administrator" : "other user");
        // The second argument carries the right; the dialog is told it and doesn't have to look up
        // the user.
        TFORM_DLG_Einstellungen dialog(1, administrator);
        EXPECT_EQ(dialog.windowTitle(), S("Movanta [ Einstellungen ]"));
        auto* tabs = child<QTabBar>(dialog, "TabSet_Einstellungen");
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(2), S("CheckIn"));
        auto* pages = child<TZorvDevPanelControl>(dialog, "ZorvDevPanelControl_Einstellungen");
        // There is one panel more than there are tabs, so the two counts must not be expected to
        // match.
        EXPECT_EQ(pages->PanelCount(), 4);
        tabs->setCurrentIndex(2);
        // Tab and panel share their index: choosing tab 2 brings up panel 2.
        EXPECT_EQ(pages->ActiveIndex(), 2);
        EXPECT_EQ(pages->ActivePanel()->objectName(), S("ZorvDevPCPanel_Einstellungen_Checkin"));

        // Every control of the check-in page follows the rights; the other pages are the user's own.
        auto* ignore = child<QCheckBox>(dialog, "CheckBox_KurszeitIgno");
        EXPECT_EQ(ignore->isEnabled(), administrator);
        EXPECT_EQ(child<QCheckBox>(dialog, "CheckBox_MLOnTop")->isEnabled(), administrator);
        // isEnabledTo() looks only at the levels below the given page, so the result doesn't
        // depend on whether the dialog around it is enabled.
        EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox_UpdateCheck")->isEnabledTo(dialog.GeneralPage()));
        EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox_KVK_Aktiv")->isEnabledTo(dialog.CardreaderPage()));
        // Course times that count (Mitte's) must not unlock the tolerances of a read-only page.
        EXPECT_EQ(child<TZorvSoftEdit>(dialog, "ZorvSoftEdit_CheckIn_VorKB")->isEnabled(), administrator);
    }
}

TEST_F(SettingsDialogTest, TheCheckInPageEditsTheLocationsDocument)
{
    TFORM_DLG_Einstellungen dialog(1, true);
    child<QTabBar>(dialog, "TabSet_Einstellungen")->setCurrentIndex(2);
    auto* ignore = child<QCheckBox>(dialog, "CheckBox_KurszeitIgno");
    auto* vor = child<TZorvSoftEdit>(dialog, "ZorvSoftEdit_CheckIn_VorKB");
    auto* nach = child<TZorvSoftEdit>(dialog, "ZorvSoftEdit_CheckIn_NachKB");
    // Mitte: course times count, 20 minutes before and 15 after, message list in front.
    EXPECT_FALSE(ignore->isChecked());
    EXPECT_EQ(vor->text(), S("20"));
    EXPECT_EQ(nach->text(), S("15"));
    // The up-down control starts from the loaded value; otherwise its first click would jump away
    // from 20.
    EXPECT_EQ(child<TUpDown>(dialog, "UpDown_CheckIn_Vor")->Position(), 20);
    EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox_MLOnTop")->isChecked());
    EXPECT_TRUE(vor->isEnabled());

    // Only digits reach the tolerance; the up-down counts on from what was typed.
    vor->setFocus();
    vor->selectAll();
    // The selected 20 is replaced and the x dropped, leaving 25.
    QTest::keyClicks(vor, S("2x5"));
    EXPECT_EQ(vor->text(), S("25"));
    // The first child of the up-down control is its upper button. One click takes the typed 25 to
    // 26, which shows that it doesn't count from the loaded 20.
    QTest::mouseClick(child<TUpDown>(dialog, "UpDown_CheckIn_Vor")->findChildren<QWidget*>().first(), Qt::LeftButton);
    EXPECT_EQ(vor->text(), S("26"));

    // Ignoring course times locks the tolerances; their values stay and are saved as they are.
    ignore->click();
    EXPECT_FALSE(vor->isEnabled());
    EXPECT_FALSE(nach->isEnabled());
    EXPECT_FALSE(child<QWidget>(dialog, "Label_CheckIn_Nach")->isEnabled());
    child<QCheckBox>(dialog, "CheckBox_MLOnTop")->click();
    child<QPushButton>(dialog, "BitBtn_Save")->click();
    // Read from the database, not from the dialog. MaxMin_vor_Kurs is 26 although its edit was
    // locked at the time of saving.
    EXPECT_EQ(checkInKey(S("Ignore_Kurszeit")), S("True"));
    EXPECT_EQ(checkInKey(S("MaxMin_vor_Kurs")), S("26"));
    EXPECT_EQ(checkInKey(S("MaxMin_nach_Kurs")), S("15"));
    EXPECT_EQ(checkInKey(S("AlwaysToFront")), S("False"));
    // Sound settings of the same document are left as they were.
    EXPECT_TRUE(data(1).contains(S("<volume VALUE=\"70\"/>")));
    // "Übernehmen" does not close the dialog.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// The engine works with course times ignored and 30 minutes either side while the keys are
// missing; the page shows just that, and saving untouched writes nothing.
TEST_F(SettingsDialogTest, MissingKeysShowTheValuesInForce)
{
    // The section exists but holds just one key, which keeps it apart from the case without any
    // section further down.
    const QString document = S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><configuration><CheckIn>"
                               "<NoWarnQuery VALUE=\"True\"/></CheckIn></configuration>");
    setData(1, document);
    {
        TFORM_DLG_Einstellungen dialog(1, true);
        // Calls the tab handler directly, so the test doesn't depend on the tab bar.
        dialog.TabSet_EinstellungenChange(2);
        EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox_KurszeitIgno")->isChecked());
        EXPECT_EQ(child<TZorvSoftEdit>(dialog, "ZorvSoftEdit_CheckIn_VorKB")->text(), S("30"));
        EXPECT_EQ(child<TZorvSoftEdit>(dialog, "ZorvSoftEdit_CheckIn_NachKB")->text(), S("30"));
        EXPECT_FALSE(child<TZorvSoftEdit>(dialog, "ZorvSoftEdit_CheckIn_VorKB")->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox_MsgOofUnit")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox_AnzProWoche")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(dialog, "CheckBox_MLOnTop")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox_FastEncloseML")->isChecked());
        EXPECT_TRUE(dialog.SaveAll());
        // Compared as a whole string: an untouched save must not even reformat the XML.
        EXPECT_EQ(data(1), document);

        // A changed value is written, and only that one key is added.
        child<QCheckBox>(dialog, "CheckBox_KurszeitIgno")->click();
        EXPECT_TRUE(dialog.SaveAll());
        EXPECT_EQ(checkInKey(S("Ignore_Kurszeit")), S("False"));
        // The page displays 30 for this key, but a displayed default isn't a change and so isn't
        // written.
        EXPECT_EQ(checkInKey(S("MaxMin_vor_Kurs")), S("<fehlt>"));
    }
    // Without a "CheckIn" section nothing of the page is written.
    setData(1, S("<configuration><Jingle/></configuration>"));
    // A new dialog is needed for the new document; the first one was destroyed at the end of its
    // block.
    TFORM_DLG_Einstellungen dialog(1, true);
    EXPECT_TRUE(child<QCheckBox>(dialog, "CheckBox_KurszeitIgno")->isChecked());
    child<QCheckBox>(dialog, "CheckBox_KurszeitIgno")->click();
    child<QCheckBox>(dialog, "CheckBox_MLOnTop")->click();
    // Saving counts as successful although both clicks are discarded for lack of a section to hold
    // them.
    EXPECT_TRUE(dialog.SaveAll());
    EXPECT_EQ(data(1), S("<configuration><Jingle/></configuration>"));
}

TEST_F(SettingsDialogTest, WorkstationPagesWriteChangedValuesOnly)
{
    // The registry section KUNDEN belongs to the group box named CIK, and KVK to its own. Only
    // KUNDEN is switched on here, with "-1" read as true.
    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KUNDEN"), S("ctapi_active"), S("-1")));
    ASSERT_TRUE(WriteRegKey(S("CTAPI\\KUNDEN"), S("ctapi_dllname"), S("libctsim.so")));
    // Opened without administrator rights, because the workstation pages have to work for other
    // users too.
    TFORM_DLG_Einstellungen dialog(1, false);
    child<QTabBar>(dialog, "TabSet_Einstellungen")->setCurrentIndex(1);
    auto* kvk = child<QCheckBox>(dialog, "CheckBox_KVK_Aktiv");
    auto* kvkGroup = child<QGroupBox>(dialog, "GroupBox_KVK");
    EXPECT_FALSE(kvk->isChecked());
    EXPECT_FALSE(kvkGroup->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, "Edit_KVK_dllName")->isEnabled());
    EXPECT_TRUE(child<QGroupBox>(dialog, "GroupBox_CIK")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(dialog, "Edit_CIK_dllName")->text(), S("libctsim.so"));
    for (const char* label : {"Label_KVK_dllName", "Label_CIK_dllName"})
        EXPECT_EQ(child<QLabel>(dialog, label)->text(), S("Name der DLL:")) << label;
    // No poll mode is stored, so nothing is selected; the dialog doesn't pretend that a choice was
    // made.
    EXPECT_EQ(child<QComboBox>(dialog, "ComboBox_Pollspeed")->currentIndex(), -1);

    kvk->click();
    EXPECT_TRUE(kvkGroup->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(dialog, "Edit_KVK_dllName")->isEnabled());
    child<QLineEdit>(dialog, "Edit_KVK_PortNr")->setText(S("2"));
    // On a list that can't be edited, setCurrentText() selects the entry with exactly this text
    // and does nothing if there is none. The entry is stored as "3".
    child<QComboBox>(dialog, "ComboBox_Pollspeed")->setCurrentText(S("sehr schnell (empfohlen)"));
    child<QTabBar>(dialog, "TabSet_Einstellungen")->setCurrentIndex(0);
    child<QCheckBox>(dialog, "CheckBox_Fragen_Programmende")->click();
    // Unlike BitBtn_Save, this button saves and closes the dialog in one go.
    child<QPushButton>(dialog, "BitBtn_Close")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A ticked box is written as "-1", the same form that was stored for KUNDEN at the start.
    EXPECT_EQ(ReadRegKey(S("CTAPI\\KVK"), S("ctapi_active")), S("-1"));
    EXPECT_EQ(ReadRegKey(S("CTAPI\\KVK"), S("ctapi_portnr")), S("2"));
    EXPECT_EQ(ReadRegKey(S("CTAPI\\KUNDEN"), S("ctapi_pollmode")), S("3"));
    EXPECT_EQ(ReadRegKey(S(""), S("QuestCloseApp")), S("-1"));
    // Untouched values and those without a control are never written.
    EXPECT_EQ(ReadRegKey(S("CTAPI\\KUNDEN"), S("ctapi_readernr")), QString());
    EXPECT_EQ(ReadRegKey(S("CTAPI\\KVK"), S("ctapi_readernr")), QString());
    EXPECT_EQ(ReadRegKey(S("CTAPI\\KVK"), S("ctapi_terminalnr")), QString());
    EXPECT_EQ(ReadRegKey(S("Update"), S("CheckOnAppStart")), QString());
}

// "Abbrechen" writes nothing; the window applies what is stored all the same.
TEST_F(SettingsDialogTest, TheWindowAppliesTheStoredSettingsHoweverTheDialogCloses)
{
    window->showMainWindow();
    // The starting values, needed so that the changes to 40 and true below prove that the window
    // read its settings again.
    EXPECT_EQ(window->CheckInSettings().MaxMinVorKurs, 20);
    EXPECT_FALSE(window->AskBeforeClosing());
    const QString before = data(1);
    // Set up before the action is triggered: the dialog is modal, so trigger() returns only after
    // this callback has closed it. The result is kept in a variable so that it lives until then.
    const auto poll = WhenModal<TFORM_DLG_Einstellungen>([](TFORM_DLG_Einstellungen& dialog) {
        child<QCheckBox>(dialog, "CheckBox_Fragen_Programmende")->click();
        dialog.TabSet_EinstellungenChange(2);
        child<QCheckBox>(dialog, "CheckBox_KurszeitIgno")->click();
        // Meanwhile another workstation changes the location's tolerances and this user's setting.
        db().execute(S("UPDATE systab_ini SET Data=REPLACE(Data, '\"20\"', '\"40\"') WHERE Standort_ID=1"));
        // Stored as "True" where the dialog itself writes "-1"; the check at the end shows that
        // the window takes this form as yes, too.
        EXPECT_TRUE(WriteRegKey(S(""), S("QuestCloseApp"), S("True")));
        child<QPushButton>(dialog, "BitBtn_Abort")->click();
    });
    window->action("Action_ShowFormSettings")->trigger();
    // The only difference is the 20 that became 40 from outside. The dialog neither saved its own
    // click nor wrote its older copy over the other workstation's change.
    EXPECT_EQ(data(1), QString(before).replace(S("\"20\""), S("\"40\"")));
    EXPECT_EQ(ReadRegKey(S(""), S("QuestCloseApp")), S("True"));
    EXPECT_EQ(window->CheckInSettings().MaxMinVorKurs, 40);
    // The box was ticked in the dialog but aborted, so the window has to go by the stored
    // document, where course times still count.
    EXPECT_FALSE(window->CheckInSettings().IgnoreKurszeit);
    EXPECT_TRUE(window->AskBeforeClosing());
    // Aborting with unsaved changes asks no question and reports nothing.
    EXPECT_TRUE(dialogs.shown().empty());
}

} // namespace
