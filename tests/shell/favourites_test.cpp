/*
 * The tests drive a user's favourites by three routes: the list functions themselves, the
 * management dialog, and the window's own actions with their drop-down menu. A favourite is stored
 * as XML and names its action by component name; loading turns that name back into an object
 * through the resolver from components(). The fixture empties systab_benutzer_fav first, so a row
 * found later was written during the same test. Message texts and answers run through the dialogs
 * member, and an answer has to be queued before the step that asks for it.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "business_stubs.h"
#include "main_window_test_support.h"
#include "shell/favourites/favorites.h"
#include "shell/favourites/favorites_dialog.h"
#include "shell/favourites/favorites_menu.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"

namespace {

class FavouritesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Several tests count rows over the whole table, without a user, so a row left from
        // elsewhere would upset them.
        db().execute(S("DELETE FROM systab_benutzer_fav"));
    }
    // Dereferenced without a check: call it only while the window has its favourites menu.
    TFavouritesMenu& favourites() const { return *window->Favourites(); }
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid during the lookup.
    QObject* component(const QString& name) const { return window->action(name.toLatin1().constData()); }
    TMainFormComponents components() const
    {
        // The resolver captures the fixture, so it must not be kept beyond the test.
        return [this](const QString& name) { return component(name); };
    }
    QString stored(int user) const
    {
        return db().scalar(S("SELECT Fav_Data FROM systab_benutzer_fav WHERE Benutzer_ID=?"), {user}).toString();
    }
    QStringList entries(const TZorvDevMovantaFavorites& list) const
    {
        QStringList texts;
        for (int i = 0; i < list.Count(); ++i) {
            const TZorvDevMovantaFav& f = *list.Items(i);
            // An entry reads text|action|group|group mark|visible, for example
            // "Kursplan|Action_ShowKursplan|0|0|1". The two strings go in with one call, so a "%2"
            // inside the display text is not taken as the place for the action name.
            texts << S("%1|%2|%3|%4|%5")
                         .arg(f.DisplayText, f.ActionName)
                         .arg(f.UserGroup_ID)
                         .arg(f.IsUserGroup_Fav)
                         .arg(f.Visible);
        }
        return texts;
    }
    // The favourites the drop-down offers, after it was asked to show.
    QStringList menuEntries() const
    {
        QMenu* menu = favourites().Menu();
        // Emitting the signal by hand runs the connected slots without a popup on the screen, so
        // the actions read next are those prepared for this opening.
        Q_EMIT menu->aboutToShow();
        QStringList texts;
        for (QAction* entry : menu->actions()) {
            // A hidden entry counts as not offered. The separator is kept as "-", so the
            // comparison also shows where the favourites end and the fixed entry begins.
            if (entry->isVisible())
                texts << (entry->isSeparator() ? S("-") : entry->text());
        }
        return texts;
    }

    // As a member it is in place before SetUp runs. Its texts pile up during a test, so it is
    // cleared before a step whose texts are compared as a whole.
    PresetDialogs dialogs;
};

TEST_F(FavouritesTest, TheDocumentKeepsEveryEntryAndDropsUnknownActions)
{
    TZorvDevMovantaFavorites list;
    // The ampersand and the quotation marks have to be escaped inside an XML attribute. Group 3
    // with the mark set, against 0 without it in the second entry, would reveal mixed-up
    // attributes.
    ASSERT_TRUE(AddFavorite(list, S("Kunden & \"Termine\""), component(S("Action_Load_Kundenuebersicht")), 3, true));
    ASSERT_TRUE(AddFavorite(list, S("Kursplan"), component(S("Action_ShowKursplan")), 0, false));
    // An empty text and a missing action are both refused, and neither leaves a trace: the
    // document below holds two entries.
    EXPECT_FALSE(AddFavorite(list, QString(), component(S("Action_ShowKursplan")), 0, false));
    EXPECT_FALSE(AddFavorite(list, S("Nichts"), nullptr, 0, false));
    EXPECT_TRUE(IsFavoriteAction(list, component(S("Action_ShowKursplan"))));
    EXPECT_FALSE(IsFavoriteAction(list, component(S("Action_Show_FRAME_Vertraege"))));
    EXPECT_FALSE(IsFavoriteAction(list, window));

    SaveUserFavorites(list, db(), 1);
    // The text is compared as a whole, which fixes the order of the attributes, the spelling
    // True/False and the closing line feed.
    EXPECT_EQ(
        stored(1).toStdString(),
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><UserFav>"
                    "<Fav DisplayText=\"Kunden &amp; &quot;Termine&quot;\" TAction=\"Action_Load_Kundenuebersicht\" "
                    "Visible=\"True\" IsUserGroup_Fav=\"True\" UserGroup_ID=\"3\"/>"
                    "<Fav DisplayText=\"Kursplan\" TAction=\"Action_ShowKursplan\" Visible=\"True\" "
                    "IsUserGroup_Fav=\"False\" UserGroup_ID=\"0\"/></UserFav>\n"));
    TZorvDevMovantaFavorites loaded;
    LoadUserFavorites(loaded, db(), 1, components());
    EXPECT_EQ(entries(loaded), entries(list));

    // An entry whose action the program lacks is left out; the user's other favourites stay.
    db().execute(S("UPDATE systab_benutzer_fav SET Fav_Data=REPLACE(Fav_Data, 'Action_ShowKursplan', "
                   "'Action_Gibt_Es_Nicht') WHERE Benutzer_ID=1"));
    // The list still holds two entries from the load before. One entry afterwards therefore also
    // shows that a load replaces the content instead of adding to it.
    LoadUserFavorites(loaded, db(), 1, components());
    EXPECT_EQ(entries(loaded), QStringList{entries(list).first()});
    // Another user's favourites are that user's own.
    TZorvDevMovantaFavorites other;
    LoadUserFavorites(other, db(), 2, components());
    EXPECT_EQ(other.Count(), 0);
}

TEST_F(FavouritesTest, SavingUnchangedFavouritesWritesNothing)
{
    TZorvDevMovantaFavorites list;
    AddFavorite(list, S("Kursplan"), component(S("Action_ShowKursplan")), 0, false);
    SaveUserFavorites(list, db(), 1);
    const QString first = stored(1);

    // Another workstation of the same user loads and saves the same list: one read, no write.
    auto second = openSecondConnection(S("zweiter Arbeitsplatz"));
    TZorvDevMovantaFavorites there;
    LoadUserFavorites(there, *second, 1, components());
    // The counter belongs to the class and not to one connection, so nothing else may run a
    // statement between the two readings. A write after the comparing read would make the
    // difference at least 2.
    const qint64 before = DbConnection::statementCount();
    SaveUserFavorites(there, *second, 1);
    EXPECT_EQ(DbConnection::statementCount() - before, 1);
    EXPECT_EQ(stored(1), first);

    // A change is written; an empty list deletes the row.
    AddFavorite(there, S("Verträge"), component(S("Action_Show_FRAME_Vertraege")), 0, false);
    SaveUserFavorites(there, *second, 1);
    EXPECT_TRUE(stored(1).contains(S("Action_Show_FRAME_Vertraege")));
    there.Clear();
    SaveUserFavorites(there, *second, 1);
    // The row itself has to be gone; a row with an empty document would still be counted.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_benutzer_fav")).toInt(), 0);
}

TEST_F(FavouritesTest, ADamagedDocumentIsReportedAndDeleted)
{
    // The text breaks off inside a start tag, so it is not well-formed XML.
    Rows(db()).row("systab_benutzer_fav").set("Benutzer_ID", 1).set("Fav_Data", "<UserFav><Fav").insert();
    TZorvDevMovantaFavorites list;
    // The entry is put in before the load so that the count at the end can tell a list left alone
    // from one that was emptied.
    AddFavorite(list, S("Kursplan"), component(S("Action_ShowKursplan")), 0, false);
    LoadUserFavorites(list, db(), 1, components());
    EXPECT_TRUE(dialogs.wasShown(S("Die Favoritendaten sind ungültig\n\rbzw. beschädigt und werden gelöscht!")));
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_benutzer_fav")).toInt(), 0);
    // The list holds what it held; the next load without a row leaves it alone as well.
    EXPECT_EQ(list.Count(), 1);
}

// The stored document is read as outside input: past its bounds it is refused at once, as a damaged one.
TEST_F(FavouritesTest, AHostileDocumentIsRefusedAtOnce)
{
    // The first document has 9 + 233000 * 3 = 699009 bytes, the second 100000 * 7 = 700000, the
    // third 1100000 * 4 + 19 = 4400019. The last three are well-formed, so a missing end tag
    // cannot be the reason for refusing them. The fourth is tiny and differs by its document type
    // with an entity.
    const struct {
        const char* title;
        QByteArray document;
    } cases[] = {
        {"deep nesting, unclosed", "<UserFav>" + QByteArray("<a>").repeated(233000)},
        {"deep nesting, closed", QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000)},
        {"huge and flat", "<UserFav>" + QByteArray("<x/>").repeated(1100000) + "</UserFav>"},
        {"entities", "<!DOCTYPE UserFav [<!ENTITY a \"Kursplan\">]><UserFav>&a;</UserFav>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.clear();
        // Each round starts with an empty table because the refused load of the round before
        // deleted its row.
        Rows(db())
            .row("systab_benutzer_fav")
            .set("Benutzer_ID", 1)
            .set("Fav_Data", QString::fromUtf8(c.document))
            .insert();
        TZorvDevMovantaFavorites list;
        // The clock starts after the insert, so only the load is measured. Ten seconds is a wide
        // limit meant to catch runaway parsing, not small differences in speed.
        QElapsedTimer clock;
        clock.start();
        LoadUserFavorites(list, db(), 1, components());
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_TRUE(dialogs.wasShown(S("Die Favoritendaten sind ungültig\n\rbzw. beschädigt und werden gelöscht!")));
        EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_benutzer_fav")).toInt(), 0);
    }
}

TEST_F(FavouritesTest, TheScreenInFrontBecomesAFavourite)
{
    // Kept until the end of the test, because both screens are opened further down.
    ScopedStubClasses classes({S("TFRAME_Kundenuebersicht"), S("TFRAME_Verordnungen")});
    window->showMainWindow();
    window->action("Action_AddFavNodeAction")->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Für die Favoritenfunktion muss ein Formular geöffnet sein")});

    dialogs.clear();
    // Now a frame is open, so the refusal changes from "no form open" to "not available for this
    // form".
    show(S("FRAME_Stub"));
    window->action("Action_AddFavNodeAction")->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<QString>{S("Favoritenfunktion steht für dieses Formular nicht zur Verfügung")});

    dialogs.clear();
    window->action("Action_Load_Kundenuebersicht")->trigger();
    // The question is asked inside trigger(), so the answer has to be waiting already.
    dialogs.answer(DlgButton::Yes);
    window->action("Action_AddFavNodeAction")->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S(
                                   "Wollen Sie das Formular\n\r\n\rKundenübersicht\n\r\n\rden Favoriten hinzufügen")});
    EXPECT_EQ(menuEntries(), (QStringList{S("Kundenübersicht"), S("-"), S("Favoriten verwalten")}));
    // The row is written as soon as the favourite is added; neither closing the window nor the
    // dialog is needed.
    EXPECT_TRUE(stored(1).contains(S("TAction=\"Action_Load_Kundenuebersicht\"")));

    dialogs.clear();
    // No answer is queued here: a screen already in the list brings a message, not a question.
    window->action("Action_AddFavNodeAction")->trigger();
    EXPECT_EQ(dialogs.texts(),
              std::vector<QString>{S("Formular Kundenübersicht befindet sich schon in der Favoritenliste")});

    // An entry runs its action; one the rights take away is not offered.
    window->action("Action_Show_FRAME_VERORDNUNGEN")->trigger();
    dialogs.answer(DlgButton::Yes);
    window->action("Action_AddFavNodeAction")->trigger();
    window->action("Action_Load_Kundenuebersicht")->setEnabled(false);
    EXPECT_EQ(menuEntries(), (QStringList{S("Übersicht Verordnungen"), S("-"), S("Favoriten verwalten")}));
    window->action("Action_Load_Kundenuebersicht")->setEnabled(true);
    // The first action belongs to Kundenübersicht, which was added first. Running it has to bring
    // that screen back in front of the Verordnungen.
    favourites().Menu()->actions().first()->trigger();
    EXPECT_EQ(window->CurrentFrame()->ClassName(), S("TFRAME_Kundenuebersicht"));
}

TEST_F(FavouritesTest, TheDialogOrdersAndDeletes)
{
    window->showMainWindow();
    // No favourites: a message instead of the dialog.
    window->action("Action_Favoritenverwaltung")->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Keine Favoritenliste vorhanden!")});

    // This is the menu's own list, taken by reference. Its entries get group 2 and the mark set,
    // so that the reset at the end of the test can be seen.
    TZorvDevMovantaFavorites& list = favourites().Favorites();
    for (const char* name : {"Action_ShowKursplan", "Action_Show_FRAME_Vertraege", "Action_ShowMAKalender"}) {
        auto* action = qobject_cast<QAction*>(component(S(name)));
        AddFavorite(list, action->text(), action, 2, true);
    }
    TForm_DLG_Favoritenverwaltung dialog(components());
    ASSERT_TRUE(dialog.SetFavorites(list));
    QTreeWidget* view = dialog.ListView_Favoriten();
    ASSERT_EQ(view->topLevelItemCount(), 3);
    EXPECT_EQ(view->topLevelItem(1)->text(1), S("Action_Show_FRAME_Vertraege"));
    view->setCurrentItem(view->topLevelItem(0));
    // The button is found by its object name; after a renaming this would be a null pointer.
    dialog.findChild<QToolButton*>(S("BitBtn_Down"))->click();
    // The order is now Verträge, Kursplan, Kalender. The current item moves along with its entry
    // from row 0 to row 1, so the deletion below meets Kursplan.
    EXPECT_EQ(view->currentItem()->text(1), S("Action_ShowKursplan"));
    EXPECT_EQ(view->indexOfTopLevelItem(view->currentItem()), 1);

    dialogs.clear();
    // The answers are used up in this order: No leaves three rows, Yes leaves two.
    dialogs.answer(DlgButton::No).answer(DlgButton::Yes);
    dialog.DeleteSelected();
    EXPECT_EQ(view->topLevelItemCount(), 3);
    dialog.DeleteSelected();
    EXPECT_EQ(dialogs.texts().back(), S("Kursplanung aus Favoriten löschen"));
    ASSERT_EQ(view->topLevelItemCount(), 2);
    // A tree widget keeps selection and current item apart, so both are emptied to reach the case
    // without a choice.
    view->clearSelection();
    view->setCurrentItem(nullptr);
    dialog.DeleteSelected();
    EXPECT_EQ(dialogs.texts().back(), S("Sie müssen einen Favoriten zum Löschen auswählen"));

    // Taken over in the dialog's order, the group marks reset.
    EXPECT_TRUE(dialog.ApplyToList(list));
    // Kursplan was deleted, which leaves Verträge before Kalender. Group and mark went from 2 and
    // 1 to 0 and 0, while the visible flag stays 1.
    EXPECT_EQ(entries(list), (QStringList{S("Übersicht Verträge|Action_Show_FRAME_Vertraege|0|0|1"),
                                          S("Kalender|Action_ShowMAKalender|0|0|1")}));
}

TEST_F(FavouritesTest, DeletingEveryFavouriteDeletesTheRowAndAUserSwitchLoadsTheOthers)
{
    // The documents leave out the attributes for group, mark and visibility. The entries expected
    // below, ending in 0|0|1, show what a load puts in their place.
    for (const auto& [user, data] :
         {std::pair{1, "<UserFav><Fav DisplayText=\"Kursplan\" TAction=\"Action_ShowKursplan\"/></UserFav>"},
          {2, "<UserFav><Fav DisplayText=\"Kalender\" TAction=\"Action_ShowMAKalender\"/></UserFav>"}})
        Rows(db()).row("systab_benutzer_fav").set("Benutzer_ID", user).set("Fav_Data", data).insert();
    window->showMainWindow();
    EXPECT_EQ(entries(favourites().Favorites()), QStringList{S("Kursplan|Action_ShowKursplan|0|0|1")});

    // The action below shows the dialog modally and returns once it is closed. The steps are
    // therefore set up beforehand and have to end with the click that closes it.
    const auto poll = WhenModal<TForm_DLG_Favoritenverwaltung>([this](TForm_DLG_Favoritenverwaltung& dialog) {
        dialog.ListView_Favoriten()->setCurrentItem(dialog.ListView_Favoriten()->topLevelItem(0));
        dialogs.answer(DlgButton::Yes);
        dialog.DeleteSelected();
        dialog.findChild<QPushButton*>(S("Button_Close"))->click();
    });
    window->action("Action_Favoritenverwaltung")->trigger();
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_benutzer_fav WHERE Benutzer_ID=1")).toInt(), 0);
    // Without favourites the separator and the fixed entry remain.
    EXPECT_EQ(menuEntries(), (QStringList{S("-"), S("Favoriten verwalten")}));

    ASSERT_TRUE(switchUserTo(*window, S("empfang")));
    // The list is fetched from the window again after the switch instead of through a reference
    // taken before it.
    EXPECT_EQ(entries(favourites().Favorites()), QStringList{S("Kalender|Action_ShowMAKalender|0|0|1")});
}

} // namespace
