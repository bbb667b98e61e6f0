// Remedy templates: the list per provider group and the template dialog.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "masterdata/catalogues/templates/template_dialog.h"
#include "masterdata/catalogues/templates/templates_list.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// Each test starts from the same three templates. A template's provider groups are kept as a sum
// in which group n adds 2 to the power of n: 6 is groups 1 and 2, 4 is group 2 and 32 is group 5.
// The list turns this sum into one row per group, and the dialog into one check box per group.
class TemplatesTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        // With the template table emptied, the IDs 1 to 3 are the only ones, so a test can expect
        // the next template to be number 4. The lock table is emptied because one test counts its
        // rows.
        truncate({S("systab_sperrtabelle"), S("tab_hmk_vorlage")});
        const Rows rows(db());
        rows.remedyTemplate("HM00000001", "0102", "Massage", 6).insert();
        rows.remedyTemplate("HM00000002", "0601", "Atemtherapie\r\nbei Mukoviszidose", 4).insert();
        rows.remedyTemplate("HM00000003", "0305", "Ergotherapie", 32).insert();
    }
    // The check boxes are named by group number, so group 2 is "DBCheckBox_K2".
    static QCheckBox* group(TForm_Heilmittelkatalog_Edit_Leistung& dialog, int n)
    {
        return dialog.findChild<QCheckBox*>(S("DBCheckBox_K%1").arg(n));
    }
    static QStringList listed(TFRAME_Heilmittelkatalog_LKListe& list)
    {
        QStringList rows;
        Dataset& q = list.ADOQuery_Liste();
        for (int row = 0; row < q.recordCount(); ++row)
            rows << q.rowValue(row, q.fieldByName(S("Positionsnummer"))).toString() + u' ' +
                        q.rowValue(row, q.fieldByName(S("LBZ_Komplett"))).toString();
        return rows;
    }
    // Reads the template from the table and not from the dialog, so the checks see what was really
    // saved.
    SqlRows stored(const char* id)
    {
        return db().select(S("SELECT Positionsnummer, Leistungsbezeichnung, Leistungserbringer FROM tab_hmk_vorlage "
                             "WHERE HML_ID = '%1'")
                               .arg(S(id)));
    }
};

TEST_F(TemplatesTest, AllGroupsListATemplateOncePerGroupOnOneLine)
{
    auto* list = desk->open<TFRAME_Heilmittelkatalog_LKListe>(S("FRAME_Heilmittelkatalog_LKListe"));
    ASSERT_TRUE(list);
    // The listed number is the group followed by the stored one: "0102" in groups 1 and 2 becomes
    // 10102 and 20102. The line break in the second template's name is shown as a space.
    EXPECT_EQ(listed(*list), (QStringList{S("10102 Massage"), S("20102 Massage"),
                                          S("20601 Atemtherapie bei Mukoviszidose"), S("50305 Ergotherapie")}));
    list->ComboBox_Leistungsbereiche()->setCurrentIndex(2);
    EXPECT_EQ(listed(*list), (QStringList{S("20102 Massage"), S("20601 Atemtherapie bei Mukoviszidose")}));
    // Index 0 stands for all groups. Otherwise the group filter alone would explain the next
    // result.
    list->ComboBox_Leistungsbereiche()->setCurrentIndex(0);
    // None of the stored numbers contains "20". It appears only once group 2 is put in front, as
    // in 20102 and 20601.
    list->SearchTemplates(S("20"));
    EXPECT_EQ(listed(*list), (QStringList{S("20102 Massage"), S("20601 Atemtherapie bei Mukoviszidose")}))
        << "the prefixed number is searched";
}

TEST_F(TemplatesTest, TheMainMenuOpensTheRemediesScreens)
{
    QMenu* main = desk->window().MVMenu();
    // The menu is never really opened here, so the signal that comes before showing it is emitted
    // by hand. The submenu is examined only after that.
    Q_EMIT main->aboutToShow();
    auto* hmk = main->findChild<QMenu*>(S("MVMenu_Heilmittelkatalog"));
    ASSERT_TRUE(hmk);
    EXPECT_TRUE(hmk->menuAction()->isVisible());
    QStringList entries;
    for (QAction* entry : hmk->actions())
        entries << entry->text();
    // The order matters as well as the texts, because the entries are triggered by their index
    // below.
    EXPECT_EQ(entries, (QStringList{S("HMK - Leistungsübersicht"), S("HMK - Neue Leistung erfassen"),
                                    S("HMK - Leistungsübersicht der Krankenkassen")}));
    hmk->actions().at(2)->trigger();
    EXPECT_EQ(desk->manager().CurrentFrame()->objectName(), S("FRAME_Heilmittelkatalog_KKListe"));
    hmk->actions().at(0)->trigger();
    EXPECT_EQ(desk->manager().CurrentFrame()->objectName(), S("FRAME_Heilmittelkatalog_LKListe"));
}

TEST_F(TemplatesTest, AChangedNameSendsOnlyTheName)
{
    TForm_Heilmittelkatalog_Edit_Leistung dialog;
    ASSERT_TRUE(dialog.LoadLeistung(S("HM00000001"), 0));
    // The stored sum 6 is 2 + 4, so boxes 1 and 2 are ticked, while box 3 would need 8.
    EXPECT_TRUE(group(dialog, 1)->isChecked());
    EXPECT_TRUE(group(dialog, 2)->isChecked());
    EXPECT_FALSE(group(dialog, 3)->isChecked());
    // Another workstation moves the template meanwhile; what this dialog did not change stays theirs.
    db().execute(S("UPDATE tab_hmk_vorlage SET Positionsnummer = '0103', Leistungserbringer = 2 "
                   "WHERE HML_ID = 'HM00000001'"));
    // Only the name differs from what was loaded, so the save must leave the number and groups
    // alone. Writing the whole row would bring back "0102" and 6.
    dialog.findChild<QPlainTextEdit*>(S("DBMemo_Leistungsbezeichnung"))->setPlainText(S("Klassische Massage"));
    EXPECT_TRUE(dialog.SaveLeistung());
    const SqlRows row = stored("HM00000001");
    EXPECT_EQ(row.value(0, S("Leistungsbezeichnung")).toString(), S("Klassische Massage"));
    EXPECT_EQ(row.value(0, S("Positionsnummer")).toString(), S("0103"));
    EXPECT_EQ(row.value(0, S("Leistungserbringer")).toInt(), 2);
    EXPECT_FALSE(dialog.HasChanges());

    group(dialog, 5)->click();
    EXPECT_TRUE(dialog.SaveLeistung());
    // Now the groups were changed here, so they are written from the dialog's own boxes: 6 as
    // loaded plus 32 for group 5 gives 38. The 2 stored meanwhile is replaced, since adding to it
    // would give 34.
    EXPECT_EQ(stored("HM00000001").value(0, S("Leistungserbringer")).toInt(), 2 + 4 + 32);
}

TEST_F(TemplatesTest, ANewTemplateNeedsAGroupAndItsOwnNumber)
{
    TForm_Heilmittelkatalog_Edit_Leistung dialog;
    ASSERT_TRUE(dialog.NewLeistung());
    QLineEdit* number = dialog.findChild<QLineEdit*>(S("DBEdit_Positionsnummer"));
    TypeText(number, S("05a01"));
    EXPECT_EQ(number->text(), S("0501")) << "digits only";
    dialog.findChild<QPlainTextEdit*>(S("DBMemo_Leistungsbezeichnung"))->setPlainText(S("Krankengymnastik"));
    PresetDialogs dialogs;
    // Number and name are filled in, so the missing group is the only reason for the refusal. No
    // row is added and the input can be completed.
    EXPECT_FALSE(dialog.SaveLeistung());
    EXPECT_TRUE(dialogs.wasShown(S("Leistungserbringer muss zugeordnet werden!")));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_hmk_vorlage")).toInt(), 3);
    EXPECT_TRUE(dialog.HasChanges()) << "the input stays";

    group(dialog, 2)->click();
    group(dialog, 5)->click();
    // "0305" already belongs to the third template. The groups are ticked by now, so this refusal
    // comes from the number alone.
    RetypeText(number, S("0305"));
    EXPECT_FALSE(dialog.SaveLeistung());
    EXPECT_TRUE(dialogs.wasShown(S("Die Positionsnummer 0305 ist schon vorhanden!")));

    RetypeText(number, S("0501"));
    EXPECT_TRUE(dialog.SaveLeistung());
    const SqlRows row = stored("HM00000004");
    ASSERT_EQ(row.rows.size(), 1u) << "numbered after the highest template";
    EXPECT_EQ(row.value(0, S("Positionsnummer")).toString(), S("0501"));
    // Groups 2 and 5 add up to 4 + 32 = 36.
    EXPECT_EQ(row.value(0, S("Leistungserbringer")).toInt(), 4 + 32);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);

    // A change right after the first save updates the stored template.
    dialog.findChild<QPlainTextEdit*>(S("DBMemo_Leistungsbezeichnung"))->setPlainText(S("KG"));
    EXPECT_TRUE(dialog.SaveLeistung());
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_hmk_vorlage")).toInt(), 4);
    EXPECT_EQ(stored("HM00000004").value(0, S("Leistungsbezeichnung")).toString(), S("KG"));
}

} // namespace
