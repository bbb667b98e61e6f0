/*
 * The tests check the frame manager together with its navigation tree. An opened frame joins the
 * manager's list and, given a tree and two image indexes, gets a node whose action brings it back
 * to the front. At any time one frame is current, and the others are hidden and disabled. Closing
 * takes a frame off the list at once but destroys it later, so the tests call FreeClosedFrames()
 * before they count nodes, and hold QPointers to see when the object is really gone.
 */
#include <QAction>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "data/core/widget_helpers.h"
#include "shell/frames/nav_node.h"
#include "stub_frames.h"
#include "support/text.h"

namespace {

// A manager over stub frames with its tree, as a location of the main window has it.
class FrameManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStubFrames();
        // The log is shared by all tests, so it starts empty for each one.
        FrameLog().clear();
        area.resize(400, 300);
        manager.SetDefaultParent(&area);
        // The tree owns this item and deletes it with itself.
        root = new QTreeWidgetItem(&tree);
        root->setText(0, S("Aktive Vorgänge (0)"));
    }
    // Runs while area, tree and manager still exist, so closed frames are freed before their
    // parent goes.
    void TearDown() override { FreeClosedFrames(); }

    // The two images are the normal and the selected one of the node. Position -1 appends the
    // node, and 0 puts it first.
    StubFrame* show(const QString& name, bool showIt = true, const QList<int>& images = {3, 2}, int position = -1)
    {
        TFRAME_DEFAULT* frame = nullptr;
        EXPECT_TRUE(manager.ShowFrame(frame, name, StubFrame::StaticClassName(), S("Knoten ") + name, images, &tree,
                                      root, position, nullptr, showIt));
        // The manager fills a pointer of the base type; the cast gives null if the frame is of
        // another class.
        return qobject_cast<StubFrame*>(frame);
    }
    QStringList nodes() const
    {
        QStringList texts;
        for (int i = 0; i < root->childCount(); ++i)
            texts << root->child(i)->text(0);
        return texts;
    }
    QStringList names() const
    {
        QStringList list;
        for (TFRAME_DEFAULT* frame : manager.Frames())
            list << frame->objectName();
        return list;
    }
    // Only the current frame is shown and enabled.
    void expectOnlyCurrentShown()
    {
        for (TFRAME_DEFAULT* frame : manager.Frames()) {
            const bool current = frame == manager.CurrentFrame();
            // The area itself is never shown here, so isVisible() would be false for every frame.
            // isHidden() tells whether the frame itself was hidden.
            EXPECT_EQ(frame->isHidden(), !current) << frame->objectName().toStdString();
            EXPECT_EQ(frame->isEnabled(), current) << frame->objectName().toStdString();
        }
    }

    QWidget area;
    QTreeWidget tree;
    QTreeWidgetItem* root = nullptr;
    // Declared last and so destroyed first, while the tree and the frames' parent still exist.
    TZorvDevFrameManager manager;
};

TEST_F(FrameManagerTest, OpeningTheSameNameTwiceGivesOneFrameAndOneNode)
{
    StubFrame* first = show(S("FRAME_A"));
    StubFrame* again = show(S("FRAME_A"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(manager.FrameCount(), 1);
    EXPECT_EQ(nodes(), QStringList{S("Knoten FRAME_A")});
    EXPECT_EQ(first->parentWidget(), &area);
    EXPECT_EQ(manager.CurrentFrame(), first);
    EXPECT_EQ(tree.currentItem(), root->child(0));
    EXPECT_EQ(TreeNodeImageIndex(root->child(0)), 3);
    EXPECT_EQ(TreeNodeSelectedIndex(root->child(0)), 2);

    // A frame that has its node keeps it, caption and all; the caption changes only on request.
    manager.SetNavNodeCaption(first, S("Kunde - Meier"), {5, 4});
    EXPECT_EQ(nodes(), QStringList{S("Kunde - Meier")});
    EXPECT_EQ(TreeNodeImageIndex(root->child(0)), 5);
    // An empty caption keeps the text. A list with a single index and one with -1 both keep the
    // images, so 5 and 4 remain.
    manager.SetNavNodeCaption(first, QString(), {7});
    manager.SetNavNodeCaption(first, QString(), {-1, -1});
    EXPECT_EQ(nodes(), QStringList{S("Kunde - Meier")});
    EXPECT_EQ(TreeNodeImageIndex(root->child(0)), 5);
    EXPECT_EQ(TreeNodeSelectedIndex(root->child(0)), 4);
}

TEST_F(FrameManagerTest, FirstFrameIsShownEvenWhenNotAskedToBe)
{
    StubFrame* first = show(S("FRAME_A"), false);
    EXPECT_EQ(manager.CurrentFrame(), first);
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(first->shown, 1);

    // A later one opened without showing waits behind it.
    StubFrame* second = show(S("FRAME_B"), false);
    EXPECT_EQ(manager.CurrentFrame(), first);
    EXPECT_TRUE(second->isHidden());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(second->shown, 0);

    // The name is already open, so this call creates nothing and merely brings the waiting frame
    // forward. The counters show one hide for the first and one show for the second.
    show(S("FRAME_B"));
    EXPECT_EQ(manager.CurrentFrame(), second);
    expectOnlyCurrentShown();
    EXPECT_EQ(first->hidden, 1);
    EXPECT_EQ(second->shown, 1);
}

TEST_F(FrameManagerTest, ClosingShowsTheNeighbour)
{
    // The following frame takes over, or the one before it if the last was closed: of 0, 1, 2,
    // closing 1 shows 2 and closing 2 shows 1. After the only frame there is no current one.
    const struct {
        const char* title;
        int frames;
        int close; // position in the list
        const char* current;
    } cases[] = {
        {"last of three", 3, 2, "FRAME_1"},
        {"first of three", 3, 0, "FRAME_1"},
        {"middle of three", 3, 1, "FRAME_2"},
        {"the only one", 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A QPointer turns null when its object is destroyed, which lets the test tell a closed
        // frame from a freed one.
        QList<QPointer<StubFrame>> frames;
        for (int i = 0; i < c.frames; ++i)
            frames << show(S("FRAME_%1").arg(i));
        QPointer<StubFrame> closed = frames[c.close];
        manager.CloseFrame(closed);

        EXPECT_EQ(manager.FrameCount(), c.frames - 1);
        ASSERT_TRUE(closed) << "freed only after the current event";
        // The name is given up right away, so it can be used again while the old object still
        // exists.
        EXPECT_TRUE(closed->objectName().isEmpty());
        EXPECT_TRUE(closed->isHidden());
        EXPECT_EQ(manager.CurrentFrame() ? manager.CurrentFrame()->objectName() : QString(), S(c.current));
        expectOnlyCurrentShown();
        FreeClosedFrames();
        EXPECT_FALSE(closed);
        EXPECT_EQ(root->childCount(), c.frames - 1) << "the node goes with the frame";
        // After the only frame was closed there is no node to compare with.
        if (manager.CurrentFrame()) {
            EXPECT_EQ(TreeNodeAction(tree.currentItem()), NavNodeOf(manager.CurrentFrame())->Action_ShowMe());
        }

        for (TFRAME_DEFAULT* frame : manager.Frames())
            manager.CloseFrame(frame);
        FreeClosedFrames();
        // The next case uses the same names again. A frame left over would be handed out instead
        // of a new one, so the test stops here.
        ASSERT_EQ(manager.FrameCount(), 0);
    }
}

TEST_F(FrameManagerTest, ReopeningRightAfterClosingGivesANewFrame)
{
    QPointer<StubFrame> old = show(S("FRAME_KundenstammdatenEx_0"));
    manager.CloseFrame(old);
    StubFrame* fresh = show(S("FRAME_KundenstammdatenEx_0"));
    // The old object has to exist still, or the comparison of the addresses would prove nothing: a
    // freed address may be given out again.
    ASSERT_TRUE(old);
    EXPECT_NE(fresh, old.data());
    EXPECT_EQ(manager.FrameCount(), 1);
    EXPECT_EQ(manager.FindFrame(S("FRAME_KundenstammdatenEx_0")), fresh);

    // Closing a frame that is not (or no longer) in the list does nothing.
    manager.CloseFrame(old);
    manager.CloseFrame(nullptr);
    EXPECT_EQ(manager.FrameCount(), 1);
    EXPECT_EQ(manager.CurrentFrame(), fresh);
}

TEST_F(FrameManagerTest, PreviousAndNextWrapAround)
{
    // Direction 0 goes back and 1 goes forward, both around the ends: from 0 back to 2, from 2
    // forward to 0. Another value such as 7 changes nothing, and a single frame is its own
    // neighbour.
    const struct {
        int frames;
        int current;
        int direction;
        int expected;
    } cases[] = {
        {3, 0, 0, 2}, {3, 2, 1, 0}, {3, 1, 0, 0}, {3, 1, 1, 2}, {1, 0, 0, 0}, {1, 0, 1, 0}, {3, 1, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames << " frames, from " << c.current << " dir " << c.direction);
        QList<StubFrame*> frames;
        for (int i = 0; i < c.frames; ++i)
            frames << show(S("FRAME_%1").arg(i));
        manager.BringFrameToFront(frames[c.current]);
        manager.NavigateFrame(c.direction);
        EXPECT_EQ(manager.CurrentFrame(), frames[c.expected]);
        EXPECT_FALSE(frames[c.expected]->isHidden());
        EXPECT_TRUE(frames[c.expected]->isEnabled());
        // Where the target is the frame it started from, that frame must stay visible.
        if (c.expected != c.current) {
            EXPECT_TRUE(frames[c.current]->isHidden());
        }
        // The tree has to follow the navigation: the selected node carries the action of the frame
        // now in front.
        EXPECT_EQ(TreeNodeAction(tree.currentItem()), NavNodeOf(frames[c.expected])->Action_ShowMe());
        for (TFRAME_DEFAULT* frame : manager.Frames())
            manager.CloseFrame(frame);
        FreeClosedFrames();
    }
}

TEST_F(FrameManagerTest, NodesAndTheirActions)
{
    StubFrame* a = show(S("FRAME_A"));
    // One image index is not enough for a node; neither is a missing tree.
    StubFrame* b = show(S("FRAME_B"), true, {3});
    TFRAME_DEFAULT* c = nullptr;
    ASSERT_TRUE(manager.ShowFrame(c, S("FRAME_C"), StubFrame::StaticClassName(), S("C"), {3, 2}, nullptr, root, -1,
                                  nullptr, true));
    EXPECT_EQ(nodes(), QStringList{S("Knoten FRAME_A")});
    EXPECT_EQ(NavNodeOf(b), nullptr);
    EXPECT_EQ(NavNodeOf(c), nullptr);

    // Position 0 puts the node first (the day list's place).
    show(S("FRAME_D"), true, {5, 4}, 0);
    EXPECT_EQ(nodes(), (QStringList{S("Knoten FRAME_D"), S("Knoten FRAME_A")}));

    // A node's action brings its frame back.
    TreeNodeAction(root->child(1))->trigger();
    // FRAME_D took the first place, so the child at 1 is the node of FRAME_A.
    EXPECT_EQ(manager.CurrentFrame(), a);
    expectOnlyCurrentShown();
    a->FrameManagerShowMe()->trigger();
    EXPECT_EQ(manager.CurrentFrame(), a);
}

TEST_F(FrameManagerTest, FailedOpeningsLeaveNothingBehind)
{
    show(S("FRAME_A"));
    TFRAME_DEFAULT* frame = nullptr;
    // A name in use by another class.
    EXPECT_THROW(manager.OpenFrame(frame, S("FRAME_A"), OtherStubFrame::StaticClassName(), nullptr, true), DataError);
    // A constructor that raises.
    frame = nullptr;
    EXPECT_THROW(manager.ShowFrame(frame, S("FRAME_F"), FailingStubFrame::StaticClassName(), S("F"), {3, 2}, &tree,
                                   root, -1, nullptr, true),
                 DataError);
    // The constructor raised before a frame could be handed over, so the caller's pointer is still
    // null.
    EXPECT_EQ(frame, nullptr);
    // Names that are no component names, classes that are not registered.
    EXPECT_THROW(manager.OpenFrame(frame, S("FRAME A; DROP"), StubFrame::StaticClassName(), nullptr, true), DataError);
    EXPECT_THROW(manager.OpenFrame(frame, S("FRAME_X"), S("TFRAME_NichtDa"), nullptr, true), DataError);
    // None of the failed calls added a frame or a node, although some of them got as far as
    // creating one or looking one up.
    EXPECT_EQ(names(), QStringList{S("FRAME_A")});
    EXPECT_EQ(nodes(), QStringList{S("Knoten FRAME_A")});
    // The guards are down again.
    EXPECT_FALSE(manager.Opening());
    show(S("FRAME_B"));
    EXPECT_EQ(names(), (QStringList{S("FRAME_A"), S("FRAME_B")}));
}

TEST_F(FrameManagerTest, ReentrantOpeningDoesNothing)
{
    TFRAME_DEFAULT* frame = nullptr;
    ASSERT_TRUE(manager.ShowFrame(frame, S("FRAME_Outer"), ReentrantStubFrame::StaticClassName(), S("Outer"), {3, 2},
                                  &tree, root, -1, nullptr, true));
    auto* outer = qobject_cast<ReentrantStubFrame*>(frame);
    ASSERT_NE(outer, nullptr);
    // The frame tries to open and to show another one while it is itself being opened. Both
    // attempts must report false, and list and tree hold the outer frame alone.
    EXPECT_FALSE(outer->innerOpened);
    EXPECT_FALSE(outer->innerShown);
    EXPECT_EQ(names(), QStringList{S("FRAME_Outer")});
    EXPECT_EQ(nodes(), QStringList{S("Outer")});
}

TEST_F(FrameManagerTest, HiddenFramesSurviveAndComeBack)
{
    StubFrame* a = show(S("FRAME_A"));
    StubFrame* b = show(S("FRAME_B"));
    // With true even the current frame is hidden, yet it remains the current one.
    manager.HideOtherFrames(true);
    EXPECT_TRUE(a->isHidden());
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(manager.CurrentFrame(), b);
    // The frame is already current but hidden, so the call must not return early for that reason:
    // it has to show and enable it again.
    manager.BringFrameToFront(manager.CurrentFrame());
    expectOnlyCurrentShown();

    // A frame that comes forward by itself lets its owner prepare first (the main window makes
    // the frame's location current).
    int prepared = 0;
    // The handler captures local variables by reference, so no frame may come forward once the
    // test body has ended.
    manager.BeforeBringToFront = [&](TZorvDevFrameManager& m) {
        EXPECT_EQ(&m, &manager);
        ++prepared;
    };
    a->FrameManagerShowMe()->trigger();
    // One step forward asks the owner once, not once per frame.
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(manager.CurrentFrame(), a);
}

} // namespace
