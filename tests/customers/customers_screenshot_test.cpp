// The customer screens on the demo database at "Mitte". With MOVANTA_WRITE_SCREENSHOTS=1 each
// picture is kept in docs/ (docs/customers.md shows them).
#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTabBar>

#include <gtest/gtest.h>

#include "customer_desk.h"
#include "customers/card/customer_card.h"
#include "customers/contacts/bank_edit_dialog.h"
#include "customers/duplicates/check_kunde_bestand_dialog.h"
#include "customers/kvk/kvk_edit_dialog.h"
#include "customers/list/customer_list.h"
#include "data/core/db_connection.h"
#include "data/dataset/dataset.h"
#include "shell/lists/filter_tab_set.h"
#include "support/text.h"

namespace {

// Adds the loaded lookups to the screenshot fixture. The base comes up first and goes down first,
// so the lookups are still there while the base tears down its own things. A failed load in SetUp
// is fatal, and the test body is then not run.
class CustomerScreenshots : public MasterdataScreenshotTest {
protected:
    void SetUp() override
    {
        MasterdataScreenshotTest::SetUp();
        lookup = LoadedLookups();
        ASSERT_TRUE(lookup);
    }
    void TearDown() override
    {
        MasterdataScreenshotTest::TearDown();
        lookup.reset();
    }

    std::unique_ptr<TDM_GlobalLookup> lookup;
};

TEST_F(CustomerScreenshots, ListCardAndDialogs)
{
    desk->window().action("Action_Load_Kundenuebersicht")->trigger();
    auto* list = qobject_cast<TFRAME_Kundenuebersicht*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(list);
    // The filters have to be set before the search is triggered; the row looked up below must be
    // in that result.
    list->CheckBox_InaktiveKunden()->setChecked(true);
    list->FilterTabSet()->SetTabIndex(26);
    list->Action_Search()->trigger();
    // Moves the list to the customer whose card is opened next. Action_LoadSelectedKN takes no ID
    // and works on the selected row, so the KundenID check on the card fails if this position is
    // lost.
    ASSERT_TRUE(list->ADOQuery_Kunden().locate(S("Kunden_ID"), S("KN00000032")));
    keep(window(), "customers-list.png");

    list->Action_LoadSelectedKN()->trigger();
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->KundenID(), S("KN00000032"));
    card->TabSet_KVK()->setCurrentIndex(0);
    keep(window(), "customers-card.png");

    TFORM_DLG_KVK_Edit kvk(card);
    ASSERT_TRUE(kvk.LoadKVK(&card->ADOQuery_Kunde_Stammdaten()));
    keep(withDialog(kvk), "customers-kvk-dialog.png");

    TFORM_DLG_KUNDE_BANK_EDIT bank(&desk->window());
    ASSERT_TRUE(bank.LoadKonto(S("BK00000103"), S("KN00000013"), 0, S("Iwanow, Igor"), S("1")));
    keep(withDialog(bank), "customers-bank-dialog.png");

    // A new "Müller, Jürgen" born on the same day looks like the one of "Mitte".
    auto candidates = std::make_unique<Dataset>();
    candidates->setConnection(DbConnection::main());
    // The two empty strings are the card's numbers. Without them the card rule finds nothing, so
    // the candidates come from the names and the birth date alone. The SQL is built as single
    // lines and joined here.
    candidates->setCommandText(
        SqlDuplicateCandidates({S("Müller"), S("Jürgen"), QString(), QString(), QDate(1958, 3, 1)}).join(S("\r\n")));
    candidates->open();
    ASSERT_FALSE(candidates->isEmpty());
    TFORM_DLG_CHECK_KUNDE_BESTAND duplicates(&desk->window());
    // The dialog takes over the dataset, and the local pointer is empty afterwards. That is why
    // the check for rows comes before this call.
    duplicates.SetCandidates(*DbConnection::main(), std::move(candidates), 1);
    keep(withDialog(duplicates), "customers-duplicate-dialog.png");
}

// The card of a customer with courses in a window of 1280 x 800: the contact page shows its lists,
// radio buttons and time fields whole, and the open remarks blink as a picture.
TEST_F(CustomerScreenshots, TheContactPageFitsTheSmallWindow)
{
    desk->window().ShowKunde(S("KN00000032"));
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk->manager().CurrentFrame());
    ASSERT_TRUE(card);
    card->TabSet_KVK()->setCurrentIndex(1);
    (void)window();
    ASSERT_TRUE(card->findChild<QWidget*>(S("Panel_Kurse"))->isVisible());
    // The course panel below keeps its tabs; the sheet scrolls to it.
    const QWidget* courseTabs = card->findChild<QWidget*>(S("TabSet_Kurse"));
    // A layout short of room squeezes a widget below its minimum size hint, so this comparison
    // catches tabs that exist but are cut.
    EXPECT_GE(courseTabs->height(), courseTabs->minimumSizeHint().height());
    for (const char* name : {"DBGrid_TelFaxMo", "DBGrid_Internet", "DBGrid_Messenger", "RadioButton_Geschaeftlich",
                             "RadioButton_Privat", "DBEdit_Erreichbarkeit1von", "DBEdit_Erreichbarkeit1bis",
                             "DBEdit_Erreichbarkeit2von", "DBEdit_Erreichbarkeit2bis"}) {
        const QWidget* widget = card->findChild<QWidget*>(S(name));
        ASSERT_TRUE(widget) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
        EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << name;
        // The visible region loses what a parent or the scroll area cuts off. Its bounding
        // rectangle equals the widget's own only if no edge is missing, which isVisible() alone
        // would not tell.
        EXPECT_EQ(widget->visibleRegion().boundingRect(), widget->rect()) << name;
    }

    const auto* remarks = card->findChild<QLabel*>(S("Image_Bemerkungen"));
    ASSERT_TRUE(remarks && remarks->isVisible());
    QList<QImage> shown;
    // Each picture is taken before its tick. The first shows the state before any tick, the second
    // the state after 500; the tick after the second picture no longer matters. QImage compares
    // the pixels, so the two differ only if the picture really changed.
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_TRUE(remarks->text().isEmpty());
        ASSERT_FALSE(remarks->pixmap().isNull());
        shown << remarks->pixmap().toImage();
        card->ActiveFrameTick(500);
    }
    EXPECT_NE(shown.front(), shown.back()) << "the picture blinks";
}

} // namespace
