// The areas, services and course links of the working-time records on the real server: reserved
// "BE" and "LE" ids, standard services of a new area, length limits with their message, saves
// without a change, and ticks that write exactly the link they show.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "staff/timesheet/azn_areas_dialog.h"
#include "staff/timesheet/azn_frame.h"
#include "staff/timesheet/dm_azn.h"
#include "staff_test_support.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// The checks of these tests run inside the modal dialog, in the callback handed to show(); what
// was stored and what the frame shows is checked after it closes.
class TimesheetAreasTest : public TimesheetTest {
protected:
    // Opens the dialog as the administrator and lets `work` use it.
    void show(const std::function<void(TFORM_AZN_BEREICHLEISTUNGPROJEKT&)>& work)
    {
        open();
        EXPECT_FALSE(dm().Action_Anzeigen_BeLePr()->isEnabled()) << "administrators only";
        asAdministrator();
        dm().BenutzerRechteLaden();
        // The rights are read by BenutzerRechteLaden(), so a change of user enables the action
        // only after that call. A failed assertion here leaves show() alone: `work` is skipped and
        // the calling test goes on.
        ASSERT_TRUE(dm().Action_Anzeigen_BeLePr()->isEnabled());
        bool opened = false;
        // The callback has to be registered before the action is triggered, because the modal
        // dialog opens and closes within trigger().
        PresetModal<TFORM_AZN_BEREICHLEISTUNGPROJEKT>([&](TFORM_AZN_BEREICHLEISTUNGPROJEKT& dialog) {
            opened = true;
            work(dialog);
            return int(QDialog::Accepted);
        });
        dm().Action_Anzeigen_BeLePr()->trigger();
        // Without this flag a dialog that never opened would skip every check in `work` unnoticed.
        EXPECT_TRUE(opened);
    }
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        // setText() emits textChanged but not textEdited, so the signal is sent by hand to reach
        // handlers that react to user input only.
        Q_EMIT edit->textEdited(text);
    }
    static QStringList ticked(const QListWidget* list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                names << list->item(i)->text();
        }
        return names;
    }
    static QListWidgetItem* item(const QListWidget* list, const QString& name)
    {
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        // Returns null when no entry has exactly this name, so check the result before using it.
        return found.isEmpty() ? nullptr : found.front();
    }
    void service(const char* id, const char* name, int standard)
    {
        Rows(db())
            .row("tab_azn_leistungen")
            .set({{"Leistungs_ID", S(id)}, {"Leistungs_Bezeichnung", S(name)}, {"StandardLeistung", standard}})
            .insert();
    }
};

TEST_F(TimesheetAreasTest, TheFirstAreaTakesTheStandardServices)
{
    // With the fixture's areas and links gone, the new area takes the first id, BE00000001, and
    // the links found later can only come from the dialog.
    db().execute(S("DELETE FROM tab_azn_bereiche"));
    db().execute(S("DELETE FROM tab_azn_bereichleistungen"));
    service("LE00000002", "Beratung", 1);
    service("LE00000003", "Pause", 1);
    show([this](TFORM_AZN_BEREICHLEISTUNGPROJEKT& dialog) {
        EXPECT_FALSE(dialog.Button_BereichBearbeiten()->isEnabled());
        EXPECT_FALSE(dialog.Button_LeistungNeu()->isEnabled()) << "no area yet";
        dialog.Button_BereichNeu()->click();
        // Bearbeitung() names the panel being edited and is null when none is. While it is set,
        // the other panel and the close button are disabled.
        ASSERT_EQ(dialog.Bearbeitung(), dialog.Panel_Bereiche());
        EXPECT_FALSE(dialog.Panel_Leistungen()->isEnabled());
        EXPECT_FALSE(dialog.Button_Schliessen()->isEnabled());
        // A refused save leaves the panel in edit mode, so the name can still be entered.
        EXPECT_FALSE(dialog.BereichSpeichern());
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Keine Bezeichnung für den Bereich angegeben!")});
        EXPECT_EQ(dialog.Bearbeitung(), dialog.Panel_Bereiche());
        // A pasted name one character too long is refused with its message, not cut silently.
        dialogs.clear();
        type(dialog.DBEdit_Bereich(), QString(51, u'x'));
        EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Bereichbezeichnung kann maximal 50 Zeichen lang sein.")});
        EXPECT_EQ(dialog.DBEdit_Bereich()->text(), QString(50, u'x'));
        type(dialog.DBEdit_Bereich(), S("Prävention"));
        ASSERT_TRUE(dialog.BereichSpeichern());
        EXPECT_EQ(dialog.Bearbeitung(), nullptr);
        // The two services flagged as standard are linked by saving the area; no tick was set by
        // hand.
        EXPECT_EQ(ticked(dialog.CheckListBox_Leistungen()), (QStringList{S("Beratung"), S("Pause")}));
        EXPECT_TRUE(dialog.Button_LeistungNeu()->isEnabled());
        EXPECT_TRUE(dialog.Aenderungen().bereiche);

        // Saves without a change write nothing.
        for (const auto& [edit, save] : {std::pair{dialog.Button_BereichBearbeiten(), dialog.Button_BereichSpeichern()},
                                         {dialog.Button_LeistungBearbeiten(), dialog.Button_LeistungSpeichern()}}) {
            edit->click();
            // Read after the click on edit, so that only statements issued by the save are
            // counted.
            const qint64 before = DbConnection::statementCount();
            save->click();
            EXPECT_EQ(DbConnection::statementCount(), before) << save->objectName().toStdString();
            EXPECT_EQ(dialog.Bearbeitung(), nullptr);
        }
    });
    EXPECT_EQ(db().scalar(S("SELECT CONCAT_WS('|', Bereich_ID, Bereich_Bezeichnung) FROM tab_azn_bereiche")).toString(),
              S("BE00000001|Prävention"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_azn_bereichleistungen WHERE Bereich_ID = 'BE00000001'")), 2);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0) << "the reserved id was given back";
    EXPECT_EQ(frame->ComboBox_Bereich()->count(), 1) << "the frame's filter offers the new area";
}

TEST_F(TimesheetAreasTest, AServiceKeepsItsFlagsAndItsName)
{
    show([this](TFORM_AZN_BEREICHLEISTUNGPROJEKT& dialog) {
        dialog.Button_LeistungNeu()->click();
        ASSERT_EQ(dialog.Bearbeitung(), dialog.Panel_Leistungen());
        EXPECT_FALSE(dialog.Panel_Bereiche()->isEnabled());
        const struct {
            QLineEdit* edit;
            int limit;
            const char* message;
        } limits[] = {{dialog.DBEdit_Leistung(), 50, "Leistungsbezeichnung kann maximal 50 Zeichen lang sein."},
                      {dialog.DBEdit_LeistungMatchcode(), 5, "Matchcode kann maximal 5 Zeichen lang sein."}};
        for (const auto& l : limits) {
            dialogs.clear();
            // One character over the limit, 51 for the name and 6 for the match code, must bring
            // the field's own message and leave the text cut to the limit.
            type(l.edit, QString(l.limit + 1, u'y'));
            EXPECT_EQ(dialogs.texts(), std::vector<QString>{S(l.message)});
            EXPECT_EQ(l.edit->text().size(), l.limit);
        }
        // The surrounding spaces are trimmed on saving, as the list entry checked below shows.
        type(dialog.DBEdit_Leistung(), S("  Hausbesuch "));
        type(dialog.DBEdit_LeistungMatchcode(), S("HB"));
        dialog.DBCheckBox_Abzurechnen()->click();
        ASSERT_TRUE(dialog.LeistungSpeichern());
        EXPECT_EQ(dialog.CheckListBox_Leistungen()->currentItem()->text(), S("Hausbesuch"));
        EXPECT_FALSE(dialog.Aenderungen().leistungsNamen) << "a new service renames nothing";
        EXPECT_FALSE(dialog.Aenderungen().bereiche);
        dialog.Button_LeistungBearbeiten()->click();
        type(dialog.DBEdit_Leistung(), S("Hausbesuch lang"));
        ASSERT_TRUE(dialog.LeistungSpeichern());
        // Only renaming a stored service sets this flag; adding one, as above, leaves it false.
        EXPECT_TRUE(dialog.Aenderungen().leistungsNamen);
        EXPECT_EQ(dialog.CheckListBox_Leistungen()->count(), 2);
    });
    // CONCAT_WS leaves out NULL values, so the flags must be stored as 0 and not NULL to give
    // "LE00000002|HB|0|1|0". The 1 comes from the click on the check box and has to survive the
    // rename.
    EXPECT_EQ(db().scalar(S("SELECT CONCAT_WS('|', Leistungs_ID, MatchCode, StandardLeistung, Abzurechnen, "
                            "AnzTN_Default1) FROM tab_azn_leistungen WHERE Leistungs_Bezeichnung = 'Hausbesuch lang'"))
                  .toString(),
              S("LE00000002|HB|0|1|0"));
    // The dialog read the course list again: the frame's course filter still shows no course.
    EXPECT_EQ(frame->ComboBox_Projekt()->currentIndex(), -1);
}

TEST_F(TimesheetAreasTest, TicksWriteTheLinkTheyShow)
{
    // Course KU00000002 exists at both locations; only location 2 has linked it to "Sport".
    for (const int standort : {1, 2})
        Rows(db())
            .row("tab_kursliste", "StandortID")
            .at(standort)
            .set({{"Kurs_ID", S("KU00000002")}, {"Kursbezeichnung", S("Yoga")}})
            .insert();
    // The link at the other location must neither show as a tick here nor change when the course
    // is ticked and unticked.
    Rows(db())
        .row("tab_azn_bereichprojekte", "Standort_ID")
        .at(2)
        .set({{"Bereich_ID", S("BE00000001")}, {"Projekt_ID", S("KU00000002")}})
        .insert();
    service("LE00000002", "Beratung", 0);
    // Gives linked services and linked courses with their location in one string, such as
    // "LE00000001 / KU00000001@1". CONCAT returns NULL if either list is empty, so the steps below
    // always keep one link of each kind.
    const QString links = S("SELECT CONCAT((SELECT GROUP_CONCAT(Leistungs_ID ORDER BY Leistungs_ID) FROM "
                            "tab_azn_bereichleistungen), ' / ', (SELECT GROUP_CONCAT(CONCAT(Projekt_ID, '@', "
                            "Standort_ID) ORDER BY Projekt_ID, Standort_ID) FROM tab_azn_bereichprojekte))");
    show([&](TFORM_AZN_BEREICHLEISTUNGPROJEKT& dialog) {
        QListWidget* leistungen = dialog.CheckListBox_Leistungen();
        QListWidget* kurse = dialog.CheckListBox_Kurse();
        EXPECT_EQ(ticked(leistungen), QStringList{S("Gruppe")});
        EXPECT_EQ(ticked(kurse), QStringList{S("Rückenfit")}) << "location 2's link is none here";
        EXPECT_FALSE(dialog.DBEdit_Kurs()->isEnabled()) << "courses are kept elsewhere";
        // The steps build on each other: each `stored` value includes what the earlier steps
        // wrote, so they cannot be reordered. Unticking "Yoga" removes only KU00000002@1 and
        // leaves the link at location 2.
        const struct {
            QListWidget* list;
            const char* name;
            Qt::CheckState state;
            const char* stored;
        } cases[] = {
            {leistungen, "Beratung", Qt::Checked, "LE00000001,LE00000002 / KU00000001@1,KU00000002@2"},
            {leistungen, "Gruppe", Qt::Unchecked, "LE00000002 / KU00000001@1,KU00000002@2"},
            {kurse, "Yoga", Qt::Checked, "LE00000002 / KU00000001@1,KU00000002@1,KU00000002@2"},
            {kurse, "Yoga", Qt::Unchecked, "LE00000002 / KU00000001@1,KU00000002@2"},
        };
        for (const auto& c : cases) {
            QListWidgetItem* it = item(c.list, S(c.name));
            ASSERT_TRUE(it) << c.name;
            // Changing the check state makes the list report a changed item, which is what writes
            // or deletes the link; there is no separate save.
            it->setCheckState(c.state);
            EXPECT_EQ(db().scalar(links).toString(), S(c.stored)) << c.name;
            EXPECT_EQ(it->checkState(), c.state) << c.name;
        }
        // A link another desk made meanwhile is kept, and the tick shows it.
        db().execute(S("INSERT INTO tab_azn_bereichleistungen VALUES ('BE00000001', 'LE00000001')"));
        // "Gruppe" was unticked in the list above, yet its link now exists in the table. Ticking
        // it must accept the existing row without a duplicate, an error message or a tick that
        // jumps back.
        item(leistungen, S("Gruppe"))->setCheckState(Qt::Checked);
        EXPECT_EQ(db().scalar(links).toString(), S("LE00000001,LE00000002 / KU00000001@1,KU00000002@2"));
        EXPECT_TRUE(dialogs.shown().empty());
    });
}

} // namespace
