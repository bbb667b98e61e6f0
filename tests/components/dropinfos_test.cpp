/*
 * Tests a panel of short notices and the messages it shows. The first two tests sort and colour a
 * message's lines without a control. The others mostly hand messages to a control, by posting them
 * or through AddInfo, and check the items it stacks: the newest lies on top, while indexes run
 * from the oldest. They share a fixture with a window, the control inside it and a log to which
 * handlers append event names. No event loop runs, so posted messages and deferred deletions have
 * to be delivered by hand.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "components/dropinfos/drop_infos_control.h"
#include "panel_test_support.h"

namespace {

std::vector<int> Priorities(const TInfoPanelMsg& msg)
{
    std::vector<int> p;
    for (int i = 0; i < static_cast<int>(msg.Lines().size()); ++i)
        p.push_back(msg.LinePriority(i));
    return p;
}

std::unique_ptr<TInfoPanelMsg> Message(const QString& caption, const QStringList& lines = {}, quint8 kind = 1)
{
    auto msg = std::make_unique<TInfoPanelMsg>(kind);
    msg->SetCaption(caption);
    msg->SetLines(lines);
    return msg;
}

TEST(InfoPanelMsg, SortsLinesByPriorityWithinItsBudget)
{
    struct Case {
        std::vector<int> in;
        std::vector<int> out;
        bool finished;
    };
    std::vector<int> rising;
    for (int p = 0; p <= 4; ++p)
        rising.insert(rising.end(), 4, p);
    const std::vector<Case> cases = {
        {{0, 4, 2, 0}, {4, 2, 0, 0}, true},
        {{3}, {3}, true},
        {{1, 1, 2}, {2, 1, 1}, true},
    };
    for (const Case& c : cases) {
        TInfoPanelMsg msg(1);
        for (size_t i = 0; i < c.in.size(); ++i)
            msg.AddLine(QString::number(i), static_cast<quint8>(c.in[i]));
        EXPECT_EQ(msg.SortByPriority(), c.finished);
        EXPECT_EQ(Priorities(msg), c.out);
    }

    // Sorted lines show in the colours of their priorities.
    TInfoPanelMsg shown(2);
    for (int p : {0, 4, 2, 0})
        shown.AddLine(QString(), static_cast<quint8>(p));
    shown.SortByPriority();
    EXPECT_EQ(shown.LineColor(0), QColor(Qt::red));
    EXPECT_EQ(shown.LineColor(1), QColor(0, 128, 0));
    EXPECT_EQ(shown.LineColor(2), QColor(Qt::black));
    EXPECT_EQ(shown.LineColor(3), QColor(Qt::black));

    // Lines of equal priority keep their order.
    TInfoPanelMsg stable(1);
    stable.AddLine(QStringLiteral("a"), 1);
    stable.AddLine(QStringLiteral("b"), 3);
    stable.AddLine(QStringLiteral("c"), 1);
    EXPECT_TRUE(stable.SortByPriority());
    EXPECT_EQ(stable.LineTexts(), (QStringList{"b", "a", "c"}));

    // Twenty rising lines need far more than 100 comparisons: the sort stops after exactly
    // 100 of them, in the sixth pass (five passes of 19 comparisons, then 5 more), with
    // lines of equal priority still in their order.
    TInfoPanelMsg big(1);
    // The letter comes from the line count before the line is added: with 5 lines present, 5 % 4 =
    // 1 gives b, so the sixth line is 1b.
    for (int p : rising)
        big.AddLine(QString::number(p) + QChar(char16_t(u'a' + big.Lines().size() % 4)), static_cast<quint8>(p));
    // False here means that the budget ran out, not that nothing was sorted.
    EXPECT_FALSE(big.SortByPriority());
    // Each full pass carries one low line towards the back. Four passes move the zeros behind the
    // rest, and the fifth puts 1d in front of them. In the sixth, 1a-1b and 1b-1c stay as they
    // are, then 1c moves past 2a, 2b and 2c and stops in front of 2d.
    EXPECT_EQ(Priorities(big), (std::vector<int>{1, 1, 2, 2, 2, 1, 2, 3, 3, 3, 3, 4, 4, 4, 4, 1, 0, 0, 0, 0}));
    EXPECT_EQ(big.LineTexts(), (QStringList{"1a", "1b", "2a", "2b", "2c", "1c", "2d", "3a", "3b", "3c",
                                            "3d", "4a", "4b", "4c", "4d", "1d", "0a", "0b", "0c", "0d"}));

    // No lines: false. Lines without priority get 0.
    TInfoPanelMsg empty(1);
    EXPECT_FALSE(empty.SortByPriority());
    TInfoPanelMsg plain(3);
    plain.SetLines({QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_FALSE(plain.Lines()[0].properties.has_value());
    EXPECT_TRUE(plain.SortByPriority());
    ASSERT_TRUE(plain.Lines()[1].properties.has_value());
    EXPECT_EQ(plain.Lines()[1].properties->Priority(), 0);
}

TEST(InfoPanelMsg, PriorityColours)
{
    // The mapping is not a simple threshold: 3 and 4 are red, but 5 falls back to black.
    const std::vector<std::pair<int, QColor>> cases = {{0, Qt::black}, {1, Qt::black}, {2, QColor(0, 128, 0)},
                                                       {3, Qt::red},   {4, Qt::red},   {5, Qt::black}};
    for (const auto& [priority, colour] : cases)
        EXPECT_EQ(TMsgProperties(static_cast<quint8>(priority)).PriorityColor(), colour) << priority;
}

// Shared setup for the control tests. The control is a child of the window, which deletes it, so a
// plain pointer is enough. SetUp leaves the window hidden, which the first test relies on.
struct DropInfosTest : ::testing::Test {
    QWidget window;
    TZorvDevDropInfosControl* control = nullptr;
    EventLog log;

    void SetUp() override
    {
        window.resize(351, 320);
        control = new TZorvDevDropInfosControl(&window);
        control->setGeometry(0, 0, 351, 320);
    }

    // Whether the message's destructor has run: it drops the menu entry's copy of the token.
    static std::weak_ptr<int> Watch(TInfoPanelMsg& msg)
    {
        // After the return the menu entry holds the token, and the weak pointer does not keep it
        // alive, so it expires when the message lets go of its entries. Call this before moving
        // the message away.
        auto token = std::make_shared<int>(0);
        msg.AddMenuEntry(QString(), [token](TInfoPanelMsg*) {});
        return token;
    }

    // Finds the item with the smallest y, because position and index run opposite ways: Item(0) is
    // the oldest and lies at the bottom. Returns null when there are no items.
    TZorvDevDropInfoItem* Top() const
    {
        TZorvDevDropInfoItem* top = nullptr;
        for (int i = 0; i < control->ItemCount(); ++i)
            if (!top || control->Item(i)->y() < top->y())
                top = control->Item(i);
        return top;
    }
};

TEST_F(DropInfosTest, PostedMessagesArriveQueuedNewestOnTop)
{
    control->OnChange = [this](QObject*) { log.push_back("change"); };
    EXPECT_TRUE(window.isHidden());
    for (const char* caption : {"Erster", "Zweiter", "Dritter"})
        PostInfoPanelMsg(control, Message(QString::fromLatin1(caption), {QStringLiteral("Zeile")}));
    EXPECT_EQ(control->ItemCount(), 0); // nothing before the event loop runs
    // Delivers the events posted to this control at once, without starting an event loop.
    QCoreApplication::sendPostedEvents(control);
    ASSERT_EQ(control->ItemCount(), 3);
    // One change for each message, even though the three arrive in one go.
    EXPECT_EQ(log, (EventLog{"change", "change", "change"}));
    EXPECT_EQ(Top()->InfoPanelMsg()->Caption(), QStringLiteral("Dritter"));
    EXPECT_EQ(Top()->y(), control->Margin());
    EXPECT_EQ(control->Item(1)->y(), control->Item(2)->y() + control->Item(2)->height() + control->Space());
    EXPECT_EQ(control->Item(0)->width(), control->ClientWidth() - 2 * control->Margin());
    EXPECT_EQ(Top()->toolTip(), QStringLiteral("Dritter"));
    // Showing a notice brings up the panel that holds the control.
    EXPECT_FALSE(window.isHidden());

    // An event without a message is ignored; AddInfo refuses a missing message.
    PostInfoPanelMsg(control, nullptr);
    QCoreApplication::sendPostedEvents(control);
    EXPECT_EQ(control->ItemCount(), 3);
    EXPECT_FALSE(control->AddInfo(nullptr));
}

TEST_F(DropInfosTest, PostedMessageIsFreedWhenTheControlGoesFirst)
{
    auto msg = Message(QStringLiteral("Verwaist"));
    // The token has to be attached first, as msg is null after the move.
    std::weak_ptr<int> alive = Watch(*msg);
    {
        // The control leaves this scope with its event still queued. Qt then discards the
        // undelivered event, and the message must go with it.
        TZorvDevDropInfosControl doomed;
        PostInfoPanelMsg(&doomed, std::move(msg));
        EXPECT_FALSE(alive.expired());
    }
    EXPECT_TRUE(alive.expired());
}

TEST_F(DropInfosTest, ClosingAsksAndFreesTheMessage)
{
    auto msg = Message(QStringLiteral("Hinweis"), {QStringLiteral("Text")});
    std::weak_ptr<int> alive = Watch(*msg);
    ASSERT_TRUE(control->AddInfo(std::move(msg)));
    control->AddInfo(Message(QStringLiteral("Anderer")));
    TZorvDevDropInfoItem* item = control->Item(0);
    bool allow = false;
    // The handler answers through the reference: ok decides whether the item closes. It captures
    // allow by reference, so the same handler can first refuse and later agree.
    control->OnBeforeCloseInfo = [&](QObject* sender, bool& ok) {
        log.push_back(sender == item ? "before" : "before ?");
        ok = allow;
    };
    control->OnAfterCloseInfo = [this](QObject*) { log.push_back("after"); };
    control->OnChange = [this](QObject*) { log.push_back("change"); };

    ClickAt(item, QPoint(item->width() - 10, 10)); // the close cross
    EXPECT_EQ(control->ItemCount(), 2);
    EXPECT_EQ(log, (EventLog{"before"}));

    allow = true;
    ClickAt(item, QPoint(item->width() - 10, 10));
    EXPECT_EQ(control->ItemCount(), 1);
    // The first entry is the refused attempt. On the second, the change is reported before the
    // handler for the finished close runs.
    EXPECT_EQ(log, (EventLog{"before", "before", "change", "after"}));
    EXPECT_EQ(control->Item(0)->y(), control->Margin()); // the rest moved up
    // Deferred deletions wait for an event loop, so they are requested by type here. Null as the
    // receiver covers the objects of the whole thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.expired());

    EXPECT_FALSE(control->RemoveInfo(nullptr));
    // The pointer is stale by now, so RemoveInfo must look it up by address and not read through
    // it.
    EXPECT_FALSE(control->RemoveInfo(item)); // gone already
}

TEST_F(DropInfosTest, BeyondTheLimitTheOldestGoUnasked)
{
    std::vector<std::weak_ptr<int>> alive;
    const auto add = [&](int n) {
        auto msg = Message(QStringLiteral("Hinweis %1").arg(n), {QStringLiteral("Zeile")});
        alive.push_back(Watch(*msg));
        control->AddInfo(std::move(msg));
    };
    for (int n = 1; n <= 5; ++n)
        add(n);
    // Would veto a close and leave a trace in the log. Neither shows up below, since the limit
    // drops items without asking.
    control->OnBeforeCloseInfo = [this](QObject*, bool& allow) {
        log.push_back("before");
        allow = false;
    };
    control->OnChange = [this](QObject*) { log.push_back("change"); };

    // A limit below the items shown drops the oldest at once.
    control->SetMaxInfos(3);
    // Two items go, from five to three, but the change is reported once.
    EXPECT_EQ(log, (EventLog{"change"}));
    ASSERT_EQ(control->ItemCount(), 3);
    EXPECT_EQ(control->Item(0)->InfoPanelMsg()->Caption(), QStringLiteral("Hinweis 3"));
    add(6);
    add(7);
    EXPECT_EQ(log, (EventLog{"change", "change", "change"}));
    QStringList kept;
    for (int i = 0; i < control->ItemCount(); ++i)
        kept << control->Item(i)->InfoPanelMsg()->Caption();
    EXPECT_EQ(kept, (QStringList{"Hinweis 5", "Hinweis 6", "Hinweis 7"}));
    EXPECT_EQ(Top()->InfoPanelMsg()->Caption(), QStringLiteral("Hinweis 7"));
    EXPECT_EQ(Top()->y(), control->Margin());
    const TZorvDevDropInfoItem* bottom = control->Item(0);
    EXPECT_EQ(control->Content()->height(), bottom->y() + bottom->height() + control->Margin());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Indexes 0 to 3 are notices 1 to 4: two dropped by the new limit, two by adding 6 and 7.
    // Notices 5 to 7 are still shown.
    for (size_t i = 0; i < alive.size(); ++i)
        EXPECT_EQ(alive[i].expired(), i < 4) << i;

    // 0 lifts the limit.
    control->SetMaxInfos(0);
    add(8);
    EXPECT_EQ(control->ItemCount(), 4);
}

TEST_F(DropInfosTest, ClicksOnAnItem)
{
    auto msg = Message(QStringLiteral("Hinweis - Mustermann, Erika"), {QStringLiteral("Bitte Rezept mitbringen")}, 2);
    msg->SetKey(QStringLiteral("K000123"));
    control->AddInfo(std::move(msg));
    TZorvDevDropInfoItem* item = control->Item(0);
    const int expandedHeight = item->height();
    QString clickedKey;
    control->OnTextClick = [&](TInfoPanelMsg* m) { clickedKey = m->Key(); };
    control->OnTextMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int y) {
        log.push_back("down " + std::to_string(y));
    };
    control->OnCollapsedInfo = [this](QObject*) { log.push_back("collapsed"); };
    control->OnExpandedInfo = [this](QObject*) { log.push_back("expanded"); };

    // y = 30 lies below the 22-pixel title and so in the text, while y = 10 further down hits the
    // title.
    ClickAt(item, QPoint(20, 30));
    EXPECT_EQ(clickedKey, QStringLiteral("K000123"));
    SendMouse(item, QEvent::MouseMove, QPoint(20, 30));
    EXPECT_TRUE(item->TextHovered());
    EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor);
    SendMouse(item, QEvent::MouseMove, QPoint(20, 10));
    EXPECT_TRUE(item->TitleHovered());
    EXPECT_FALSE(item->TextHovered());

    ClickAt(item, QPoint(20, 10)); // title: collapse
    EXPECT_FALSE(item->Expand());
    EXPECT_EQ(item->height(), 22);
    ClickAt(item, QPoint(20, 10));
    EXPECT_EQ(item->height(), expandedHeight);
    // A press on the title also raises OnTextMouseDown, and it comes before the collapse or expand
    // that the click causes.
    EXPECT_EQ(log, (EventLog{"down 30", "down 10", "collapsed", "down 10", "expanded"}));
}

TEST_F(DropInfosTest, ItemHeightHoldsItsLines)
{
    auto msg = Message(QStringLiteral("Fehler"),
                       {QStringLiteral("Die Versichertennummer ist mehreren Kunden "
                                       "zugeordnet, bitte prüfen Sie die Stammdaten."),
                        QString(), QStringLiteral("Zweite Zeile")},
                       3);
    control->AddInfo(std::move(msg));
    TZorvDevDropInfoItem* item = control->Item(0);
    const QFontMetrics fm(item->font());
    // Wrapped lines drawn from y = 24, 5 pixels apart; empty lines skipped; all inside the frame.
    int bottom = 24;
    for (const QString& line : item->InfoPanelMsg()->LineTexts()) {
        if (line.trimmed().isEmpty())
            continue;
        // The 10000 is just ample height, so the width alone limits the text. With line heights of
        // 30 and 15 the sum runs 24 + 35 + 20 = 79.
        bottom += fm.boundingRect(QRect(0, 0, item->width() - 12, 10000), Qt::TextWordWrap, line).height() + 5;
    }
    EXPECT_GT(fm.boundingRect(QRect(0, 0, item->width() - 12, 10000), Qt::TextWordWrap,
                              item->InfoPanelMsg()->LineTexts().first())
                  .height(),
              fm.height()); // the first line wraps at this width
    // The loop adds a gap after the last line too, which is taken off again. For a sum of 79 the
    // item must be at least 75 pixels high.
    EXPECT_LE(bottom - 5, item->height() - 1);

    // Collapsed: the title only. No message: the title only.
    item->SetExpand(false);
    EXPECT_EQ(item->height(), 22);
    TZorvDevDropInfoItem bare;
    EXPECT_EQ(bare.ContentHeight(200), 22);
    auto titleOnly = Message(QStringLiteral("Leer"));
    control->AddInfo(std::move(titleOnly));
    EXPECT_GE(control->Item(1)->height(), 20);
}

TEST_F(DropInfosTest, CopiesTheNoticeToTheClipboard)
{
    auto msg = Message(QStringLiteral("Check-In"), {QStringLiteral("Kurs beginnt um 10:00"), QStringLiteral("Raum 2")});
    control->AddInfo(std::move(msg));
    control->Item(0)->CopyToClipboard();
    // The caption and the lines are set apart by blank lines, with CRLF line ends throughout.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Check-In\r\n\r\nKurs beginnt um 10:00\r\n\r\nRaum 2\r\n"));

    auto timed = Message(QStringLiteral("Hinweis"), {QStringLiteral("x")});
    timed->SetTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30)));
    control->AddInfo(std::move(timed));
    // The menu is shared by the items, so PreparePopup has to name the item before an action is
    // triggered.
    control->PreparePopup(control->Item(1));
    control->PopupMenu()->CopyAction()->trigger();
    // The time goes in front, directly above the caption and without its seconds: 09:07:30 becomes
    // 09:07. The first notice had no time set and so no such line.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("05.03.2024 09:07 Uhr\r\nHinweis\r\n\r\nx\r\n"));
}

TEST_F(DropInfosTest, PopupMenuCarriesTheMessageEntries)
{
    std::vector<QString> ran;
    auto msg = Message(QStringLiteral("Hinweis - Mustermann"), {QStringLiteral("Bemerkung")}, 2);
    msg->SetKey(QStringLiteral("K1"));
    msg->AddMenuEntry(QStringLiteral("Kundenbemerkungen öffnen"), [&](TInfoPanelMsg* m) { ran.push_back(m->Key()); });
    msg->AddMenuEntry(QString(), [&](TInfoPanelMsg*) { ran.push_back(QStringLiteral("leer")); });
    msg->AddMenuEntry(QStringLiteral("Kunde öffnen"), [&](TInfoPanelMsg*) { ran.push_back(QStringLiteral("open")); });
    control->AddInfo(std::move(msg));
    control->AddInfo(Message(QStringLiteral("Ohne Einträge")));

    TZorvDevDropInfosPopupMenu* menu = control->PopupMenu();
    control->PreparePopup(control->Item(0));
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The message's entries come first, the one added last on top and the one without a caption
    // left out, then the separator and the fixed actions.
    EXPECT_EQ(texts, (QStringList{"Kunde öffnen", "Kundenbemerkungen öffnen", "-", "Hinweis entfernen",
                                  "Hinweis in die Zwischenablage", "Alle Hinweise einklappen"}));
    EXPECT_TRUE(menu->actions().at(0)->objectName().startsWith(QStringLiteral("PopItemEx")));
    EXPECT_TRUE(menu->actions().at(1)->isEnabled());
    menu->actions().at(1)->trigger();
    EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("K1")}));

    // Opening on another item drops the entries of the first.
    control->PreparePopup(control->Item(1));
    EXPECT_EQ(menu->actions().size(), 4);

    // "Alle Hinweise einklappen" collapses every item; "Hinweis entfernen" closes the one under the menu.
    menu->CollapseAllAction()->trigger();
    EXPECT_EQ(control->Item(0)->height(), 22);
    EXPECT_EQ(control->Item(1)->height(), 22);
    EXPECT_EQ(control->Item(0)->y(), control->Margin() + 22 + control->Space());
    // The menu was last prepared for item 1, so that one closes and the notice with key K1 stays.
    menu->RemoveAction()->trigger();
    ASSERT_EQ(control->ItemCount(), 1);
    EXPECT_EQ(control->Item(0)->InfoPanelMsg()->Key(), QStringLiteral("K1"));
}

TEST_F(DropInfosTest, ColoursReachTheItems)
{
    control->AddInfo(Message(QStringLiteral("A")));
    EXPECT_EQ(control->Item(0)->Colors(), TDropInfoColors{});
    control->DropInfosColors().SetFrameColor(QColor(102, 102, 102));
    control->DropInfosColors().SetTextBackColor(QColor(254, 255, 225));
    EXPECT_EQ(control->Item(0)->Colors().frameColor, QColor(102, 102, 102));
    EXPECT_EQ(control->Item(0)->Colors().textBackColor, QColor(254, 255, 225));
    control->AddInfo(Message(QStringLiteral("B")));
    // An item added later starts with the colours set so far, not with the defaults.
    EXPECT_EQ(control->Item(1)->Colors(), control->DropInfosColors().Colors());
}

} // namespace
