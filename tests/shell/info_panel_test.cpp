/*
 * Runs the info panel through the main window against the demo database: the notices it stacks,
 * what a click on one opens, when it shows and hides, and how its birthday list counts days and
 * ages. Notices handed to the window are only posted, so a test has to deliver the posted events
 * before it looks at the panel. Birthday rows come from the database, read against a server clock
 * that the tests can set and that the fixture takes back afterwards. The last test calls the
 * birthday functions directly and needs neither window nor database.
 */
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <vector>

#include "business_stubs.h"
#include "components/dropinfos/drop_info_item.h"
#include "components/dropinfos/drop_infos_control.h"
#include "components/dropinfos/info_panel_msg.h"
#include "components/panels/panel_control.h"
#include "data/dataset/ado_components.h"
#include "main_window_test_support.h"
#include "shell/infopanel/birthday_list.h"
#include "shell/infopanel/info_panel.h"
#include "shell/infopanel/info_panel_services.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/test_environment.h"

namespace {

class InfoPanelTest : public MainWindowTest {
protected:
    // Google Test calls this also after a failed ASSERT has left the test body, so a date set by
    // the birthday cases does not stay on the main connection.
    void TearDown() override
    {
        SetServerClock(*DbConnection::main(), QDateTime());
        MainWindowTest::TearDown();
    }
    TFORM_INFOPANEL* panel() const { return window->GetInfoPanel(); }
    // Index 0 is the oldest notice still kept and the last index the newest, the reverse of the
    // order on the screen.
    TZorvDevDropInfoItem* notice(int index) const { return panel()->ScrollBox_Info()->Item(index); }
    // The birthday list as the grid shows it: "Kunde DateDiff Alter", by difference and name.
    QStringList birthdays() const
    {
        // Moves the dataset's own cursor and leaves it at the end; the next call starts over with
        // first().
        TZorvDevADODataSet* list = panel()->ADOQuery_Geburtstagsliste();
        QStringList rows;
        for (list->first(); !list->eof(); list->next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(list->fieldByName(S("Kunde")).asString())
                        .arg(list->fieldByName(S("DateDiff")).asInteger())
                        .arg(list->fieldByName(S("Alter")).asInteger());
        return rows;
    }
    // The panel with the demo's birthdays and a few notices of a morning at the desk, for docs/.
    void writeScreenshots()
    {
        // Unticked, so that the first picture also has the birthdays of the neighbouring days. The
        // second picture needs the posted notices delivered before it is taken.
        panel()->CheckBox_Geburtstagsliste_OnlyToday()->setChecked(false);
        panel()->ZorvDevPanelControl_Messages()->SetActiveIndex(0);
        KeepScreenshot(panel()->grab().toImage(), S("info-panel-geburtstage.png"));
        window->AddInfoMessage(S("Check-in 08:55"), S("Schmidt, Peter\nFunktionstraining Trockengymnastik"), 0);
        window->AddKundeHinweis(
            {S("Müller, Anna"),
             S("KN00000001"),
             1,
             QDateTime(QDate::currentDate(), QTime(9, 2)),
             {{S("Bitte neue Versichertenkarte vorlegen lassen."), 4}, {S("Kurs: Rehasport Wirbelsäule"), 2}}});
        window->AddInfoPanelError(S("M123456781"), S("Die Versichertennummer M123456781 existiert mehrfach!"));
        QCoreApplication::sendPostedEvents();
        KeepScreenshot(panel()->grab().toImage(), S("info-panel.png"));
    }
    // A key goes to whatever has the focus, as on the desk; the main window gets it only when
    // nothing has.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, key, modifiers);
    }
};

TEST_F(InfoPanelTest, NoticesStackNewestOnTopAtTheBottomRightOfTheScreen)
{
    window->showMainWindow();
    window->AddInfoMessage(S("Check-in 17:02"), S("Müller, Anna\r\nKurs: Rehasport Wirbelsäule"), 0);
    window->AddInfoPanelAlert(S("Achtung"), S("Die Verordnung ist abgelaufen."));
    window->AddInfoPanelError(S("M123456781"), S("Die Versichertennummer M123456781 existiert mehrfach!"));
    EXPECT_EQ(panel()->ScrollBox_Info()->ItemCount(), 0) << "notices are posted, not sent";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(panel()->ScrollBox_Info()->ItemCount(), 3);

    // Indexes follow arrival: 0 is the message, 1 the alert, 2 the error.
    const TInfoPanelMsg* plain = notice(0)->InfoPanelMsg();
    EXPECT_EQ(plain->Kind(), 1);
    // The text came with "\r\n" between its lines: it is split there and no "\r" stays behind.
    EXPECT_EQ(plain->LineTexts(), (QStringList{S("Müller, Anna"), S("Kurs: Rehasport Wirbelsäule")}));
    EXPECT_EQ(plain->LinePriority(0), 0);
    EXPECT_EQ(plain->Number(), 1);
    const TInfoPanelMsg* alert = notice(1)->InfoPanelMsg();
    EXPECT_EQ(alert->LineTexts(), QStringList{S("Die Verordnung ist abgelaufen.")});
    // An alert is given no priority by the caller, yet its line gets 4, while the plain message
    // keeps the 0 it was handed.
    EXPECT_EQ(alert->LinePriority(0), 4);
    const TInfoPanelMsg* error = notice(2)->InfoPanelMsg();
    EXPECT_EQ(error->Kind(), 3);
    // The first argument of an error becomes its key, not its caption; the click on such a notice
    // uses that key to ask for the holders.
    EXPECT_EQ(error->Caption(), S("Fehler"));
    EXPECT_EQ(error->Key(), S("M123456781"));
    // In Qt y grows downwards, so the smaller y is the higher notice.
    EXPECT_LT(notice(2)->y(), notice(1)->y());
    EXPECT_LT(notice(1)->y(), notice(0)->y());

    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->ZorvDevPanelControl_Messages()->ActivePanel()->Caption(), S("Programmhinweise"));
    // The available area leaves out what the desktop reserves, such as a task bar, so the corner
    // is compared with it and not with the full screen.
    const QRect available = panel()->screen()->availableGeometry();
    EXPECT_EQ(panel()->geometry().bottomRight(), available.bottomRight());
    EXPECT_EQ(panel()->size(), QSize(351, 320));
    EXPECT_TRUE(panel()->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(InfoPanelTest, ALongDayKeepsTheNewestHintsStacked)
{
    window->showMainWindow();
    // A check-in's hint as the engine hands it over, every tenth an alert of a refused card.
    const auto checkIn = [this](int n) {
        // Alerts keep the bare caption, "Kunde 10", while hints get a prefix, "Hinweis - Kunde
        // 11"; the expected list below depends on this difference.
        if (n % 10 == 0) {
            window->AddInfoPanelAlert(S("Kunde %1").arg(n), S("Die Kundenkarte ist noch unbeschrieben!"));
            return;
        }
        window->AddKundeHinweis({S("Kunde %1").arg(n),
                                 S("KN%1").arg(n, 8, 10, QLatin1Char('0')),
                                 1,
                                 QDateTime(QDate(2025, 3, 3), QTime(7, 0)).addSecs(20 * n),
                                 {{S("Kurs: Rehasport Wirbelsäule, Raum 2"), 2},
                                  {S("Bitte neue Versichertenkarte vorlegen lassen, die alte ist abgelaufen."), 4}}});
    };
    const auto deliver = [] {
        QCoreApplication::sendPostedEvents();
        // Deferred deletions need a call of their own: outside a running event loop the plain
        // sendPostedEvents() leaves them in the queue, and the dropped notices would still count
        // as widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    TZorvDevDropInfosControl* info = panel()->ScrollBox_Info();
    // Fills the panel exactly to its limit, so nothing has been dropped when the widget count is
    // taken.
    for (int n = 1; n <= kKeptInfoMessages; ++n)
        checkIn(n);
    deliver();
    ASSERT_EQ(info->ItemCount(), kKeptInfoMessages);
    const qsizetype widgetsWhenFull = QApplication::allWidgets().size();
    // Becomes null when the widget is destroyed, which tells a freed notice from one that was
    // merely taken out of the list.
    const QPointer<TZorvDevDropInfoItem> oldest = notice(0);

    // Enough to replace the whole stack more than twice. Were the limit 10, the day would have 37
    // notices and the panel would keep 28 to 37.
    constexpr int kDay = 3 * kKeptInfoMessages + 7;
    for (int n = kKeptInfoMessages + 1; n <= kDay; ++n)
        checkIn(n);
    deliver();
    EXPECT_EQ(info->ItemCount(), kKeptInfoMessages);
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsWhenFull) << "a dropped notice takes its widget along";
    EXPECT_TRUE(oldest.isNull());

    // The newest on top, then down to the oldest kept, each right below the one before.
    QStringList fromTop;
    // The y expected for the next notice: the margin first, then each notice's height plus one
    // space.
    int top = info->Margin();
    for (int i = info->ItemCount() - 1; i >= 0; --i) {
        fromTop << notice(i)->InfoPanelMsg()->Caption();
        EXPECT_EQ(notice(i)->y(), top) << i;
        EXPECT_TRUE(notice(i)->isVisible()) << i;
        top += notice(i)->height() + info->Space();
    }
    QStringList expected;
    for (int n = kDay; n > kDay - kKeptInfoMessages; --n)
        expected << (n % 10 == 0 ? S("Kunde %1") : S("Hinweis - Kunde %1")).arg(n);
    EXPECT_EQ(fromTop, expected);
    // After the loop the sum holds one space too many and no lower margin. With margin 4, space 2
    // and two notices of height 20 it is 48, and the content must be 48 - 2 + 4 = 50 high.
    EXPECT_EQ(info->Content()->height(), top - info->Space() + info->Margin()) << "the oldest kept can be scrolled to";
    EXPECT_GT(notice(0)->height(), TZorvDevDropInfoItem::kTitleHeight) << "its lines shown";
}

TEST_F(InfoPanelTest, ClickingANoticeOpensTheCustomerOrListsTheHolders)
{
    AttendanceServicesStub attendance;
    ScopedStubClasses classes;
    classes.add<CustomerCardStub>();
    window->showMainWindow();
    ASSERT_NE(attendance.engine, nullptr);

    // The line of priority 4 is handed over second, so finding it first below shows that the
    // notice sorts its lines.
    CheckInCustomerHint hint{S("Müller, Anna"),
                             S("KN00000001"),
                             1,
                             QDateTime(QDate(2025, 3, 3), QTime(17, 2)),
                             {{S("Rückenschule fällt aus"), 0}, {S("Neue Versichertenkarte vorlegen!"), 4}}};
    window->AddKundeHinweis(hint);
    window->AddInfoPanelError(S("M123456781"), S("Die Versichertennummer M123456781 existiert mehrfach!"));
    QCoreApplication::sendPostedEvents();
    TInfoPanelMsg* customer = notice(0)->InfoPanelMsg();
    EXPECT_EQ(customer->Kind(), 2);
    EXPECT_EQ(customer->Caption(), S("Hinweis - Müller, Anna"));
    EXPECT_EQ(customer->Time(), hint.checkInZeit);
    EXPECT_EQ(customer->LineTexts().first(), S("Neue Versichertenkarte vorlegen!")) << "red lines first";

    // A click on the text, as the user makes it.
    const QPoint text(20, TZorvDevDropInfoItem::kTitleHeight + 6);
    QTest::mouseClick(notice(0), Qt::LeftButton, Qt::NoModifier, text);
    auto* card = qobject_cast<CustomerCardStub*>(window->CurrentFrame());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->loads, QStringList{S("KN00000001")});
    QTest::mouseClick(notice(1), Qt::LeftButton, Qt::NoModifier, text);
    EXPECT_EQ(attendance.engine->calls, QStringList{S("Inhaber M123456781")});

    // The customer's remarks from the notice's menu.
    ASSERT_EQ(customer->MenuEntries().size(), 1u);
    EXPECT_EQ(customer->MenuEntries().front().caption, S("Kundenbemerkungen öffnen"));
    // Calls the entry's action directly with its notice, without opening a menu; the customer's id
    // has to come from that notice.
    customer->MenuEntries().front().item->Action()(customer);
    EXPECT_EQ(attendance.remarks, QStringList{S("KN00000001 0")});

    // What else reaches the customer opener: only ten-character ids of the panel or of a new card.
    window->KundeMessage(S("Form_InfoPanel"), S("KN0000002"));
    // The call above had an accepted sender but an id of nine characters; this one has a full id
    // but an unknown sender. Each fails on one condition only, and the count stays at the card
    // opened by the click.
    window->KundeMessage(S("Irgendwer"), S("KN00000002"));
    EXPECT_EQ(window->CurrentFrameManager()->FrameCount(), 1);
    window->KundeMessage(S("Neuanlage"), S("KN00000002"));
    EXPECT_EQ(window->CurrentFrame()->objectName(), S("FRAME_KundenstammdatenEx_KN00000002"));
}

TEST_F(InfoPanelTest, F4BringsThePanelUpAndEscOrMinimiseHideIt)
{
    window->showMainWindow();
    ASSERT_TRUE(ShowActive(*window));
    pressKey(Qt::Key_F4, Qt::AltModifier);
    // Looked up among the location's children and not through panel(), so that the check does not
    // depend on what GetInfoPanel() does when there is no panel yet.
    EXPECT_EQ(window->standorte().Current()->findChild<TInfoPanelHolder*>(), nullptr) << "Alt+F4 is no F4";

    pressKey(Qt::Key_F4);
    ASSERT_TRUE(panel()->isVisible());
    // Counted while only today's birthdays are listed, then again with the neighbouring days. The
    // demo data decides both numbers, so the later checks compare with them and not with fixed
    // values.
    const int listed = panel()->ADOQuery_Geburtstagsliste()->recordCount();
    panel()->CheckBox_Geburtstagsliste_OnlyToday()->setChecked(false);
    const int around = panel()->ADOQuery_Geburtstagsliste()->recordCount();
    if (WritingScreenshots())
        writeScreenshots();

    // A new birthday today; F4 on the visible panel brings it to the front without reading again.
    Rows(db())
        .customer("KN00000090", "Heute", "Geburtstag")
        .setExpression("Geburtsdatum", "CURDATE() - INTERVAL 44 YEAR")
        .insert();
    Rows(db()).customerDetails("KN00000090").insert();
    pressKey(Qt::Key_F4);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->ADOQuery_Geburtstagsliste()->recordCount(), around);

    // Esc hides it; the next F4 reads the list again.
    QTest::keyClick(panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel()->isVisible());
    pressKey(Qt::Key_F4);
    EXPECT_EQ(panel()->ADOQuery_Geburtstagsliste()->recordCount(), around + 1);
    panel()->CheckBox_Geburtstagsliste_OnlyToday()->setChecked(true);
    // The new customer's birthday is today, so the narrow list grows by one just as the wide one
    // did.
    EXPECT_EQ(panel()->ADOQuery_Geburtstagsliste()->recordCount(), listed + 1);

    panel()->ZorvDevPanelControl_Messages()->OnHeaderButtonClick(nullptr, hbsMinimize);
    EXPECT_FALSE(panel()->isVisible());

    // Each location has its own panel; it keeps its visibility while another location is in front.
    pressKey(Qt::Key_F4);
    // Kept in a variable because panel() follows the location in front and returns another panel
    // once Nord is open.
    TFORM_INFOPANEL* mitte = panel();
    openNord();
    EXPECT_FALSE(mitte->isVisible());
    EXPECT_NE(panel(), mitte);
    openMitte();
    EXPECT_TRUE(mitte->isVisible());
}

TEST_F(InfoPanelTest, BirthdaysAroundTheTurnOfTheYearAndOn29February)
{
    window->showMainWindow();
    // A location of its own, so that the birthdays of the demo's customers do not mix with the
    // rows expected here.
    window->standorte().OpenStandort(3, S("Süd"), true);
    const struct {
        const char* id;
        const char* vorname;
        const char* name;
        const char* born;
    } customers[] = {
        {"KN00000001", "Silvester", "Alt", "1950-12-31"},       {"KN00000002", "Neujahr", "Erst", "1960-01-01"},
        {"KN00000003", "Zweiter", "Januar", "1970-01-02"},      {"KN00000004", "Schalt", "Tag", "1956-02-29"},
        {"KN00000005", "Vor", "Schalttag", "1960-02-28"},       {"KN00000006", "März", "Anfang", "1970-03-01"},
        {"KN00000007", "Vorletzter", "Dezember", "1980-12-30"}, {"KN00000008", "Ohne", "Datum", nullptr},
    };
    // The customer without a birth date is inserted too and appears in none of the expected lists.
    for (const auto& c : customers) {
        Rows(db()).customer(c.id, c.vorname, c.name).at(3).born(c.born).insert();
        Rows(db()).customerDetails(c.id).at(3).insert();
    }
    // DateDiff is today minus the birthday, and the age is the one reached on that birthday. On 1
    // January 2025 someone born on 31 December 1950 has 1 and 74, someone born on 2 January 1970
    // has -1 and 55, although the latter is still 54.
    const struct {
        QDate today;
        QStringList around; // DateDiff ascending: tomorrow, today, yesterday
    } cases[] = {
        {QDate(2025, 1, 1), {S("Januar, Zweiter -1 55"), S("Erst, Neujahr 0 65"), S("Alt, Silvester 1 74")}},
        {QDate(2024, 1, 1), {S("Januar, Zweiter -1 54"), S("Erst, Neujahr 0 64"), S("Alt, Silvester 1 73")}},
        {QDate(2025, 12, 31), {S("Erst, Neujahr -1 66"), S("Alt, Silvester 0 75"), S("Dezember, Vorletzter 1 45")}},
        {QDate(2024, 12, 31), {S("Erst, Neujahr -1 65"), S("Alt, Silvester 0 74"), S("Dezember, Vorletzter 1 44")}},
        // 29 February falls on 28 February in a common year.
        {QDate(2025, 2, 28), {S("Anfang, März -1 55"), S("Schalttag, Vor 0 65"), S("Tag, Schalt 0 69")}},
        {QDate(2024, 2, 28), {S("Tag, Schalt -1 68"), S("Schalttag, Vor 0 64")}},
        {QDate(2024, 2, 29), {S("Anfang, März -1 54"), S("Tag, Schalt 0 68"), S("Schalttag, Vor 1 64")}},
    };
    for (const auto& c : cases) {
        // The clock is set before the refresh, since the panel takes its day from the server.
        SetServerClock(*DbConnection::main(), QDateTime(c.today, QTime(9, 30)));
        // Hidden first, so that each date starts from the state in which the F4 test sees the list
        // read again.
        panel()->hide();
        window->RefreshInfoPanel(true);
        EXPECT_EQ(panel()->Today(), c.today);
        panel()->CheckBox_Geburtstagsliste_OnlyToday()->setChecked(false);
        EXPECT_EQ(birthdays(), c.around) << c.today.toString(Qt::ISODate).toStdString();
        panel()->CheckBox_Geburtstagsliste_OnlyToday()->setChecked(true);
        QStringList today;
        // The difference stands between two spaces and the age ends the row, so " 0 " finds only a
        // difference of 0: "-1 60" does not match. On 28 February 2025 two rows remain.
        for (const QString& row : c.around) {
            if (row.contains(S(" 0 ")))
                today << row;
        }
        EXPECT_EQ(birthdays(), today) << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST(BirthdayList, ColoursByDifferenceAndAgeOnTheBirthday)
{
    // Outside the difference column only the day itself stands out, in bold. Inside it, -1 and
    // -100 are green, while -101 and 1 are bold red, so the change lies between -100 and -101.
    // QColor() is the invalid colour, meaning none is set.
    const struct {
        int diff;
        bool diffColumn;
        bool bold;
        QColor color;
    } cases[] = {
        {0, false, true, QColor()},         {0, true, true, QColor()},    {-1, true, false, QColor(Qt::darkGreen)},
        {-100, true, false, Qt::darkGreen}, {-101, true, true, Qt::red},  {1, true, true, Qt::red},
        {1, false, false, QColor()},        {-1, false, false, QColor()},
    };
    for (const auto& c : cases) {
        const BirthdayCellStyle style = BirthdayCellStyleFor(c.diff, c.diffColumn);
        EXPECT_EQ(style.bold, c.bold) << c.diff << c.diffColumn;
        EXPECT_EQ(style.color, c.color) << c.diff << c.diffColumn;
    }
    // The age belongs to the neighbouring birthday and not to the current day: 2024 - 1956 = 68
    // one day early, and 2024 - 1950 = 74 one day late, where the year of today would give 75.
    EXPECT_EQ(BirthdayAge(QDate(1956, 2, 29), QDate(2024, 2, 28)), 68) << "reached tomorrow";
    EXPECT_EQ(BirthdayAge(QDate(1950, 12, 31), QDate(2025, 1, 1)), 74) << "reached yesterday";
}

} // namespace
