/*
 * Checks helpers that act on live widgets: bit check boxes bound to a field, list and tree items,
 * key handling, message boxes, the status bar and focus, plus the deletion of files. Input is
 * simulated with clicks and key events sent straight to the widgets, so the results can be checked
 * right after. Tests that expect or rule out messages use PresetDialogs, while the two box tests
 * open real modal boxes and must arrange their answer before the blocking call. File tests work
 * inside a temporary folder.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "data/core/dialogs.h"
#include "data/core/files.h"
#include "data/core/questions.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/check_box_links.h"
#include "data/dataset/dataset.h"
#include "data/dataset/field_link.h"
#include "support/preset_dialogs.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {
QStringList itemTexts(const QTreeWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(0);
    return texts;
}

// A weekday form: three bit boxes bound to one integer field.
struct WeekdayForm {
    QWidget owner;
    Dataset ds;
    // Children of owner, which deletes them.
    QCheckBox* boxes[3];

    explicit WeekdayForm(int tage)
    {
        ds.addField(S("Tage"), FieldType::Integer);
        ds.createDataSet();
        ds.append();
        ds.fieldByName(S("Tage")).setValue(tage);
        ds.post();
        ds.mergeChangeLog();
        const char* names[] = {"CheckBox_So", "CheckBox_Mo", "CheckBox_Di"};
        for (int i = 0; i < 3; ++i) {
            boxes[i] = new QCheckBox(&owner);
            // BindBitCheckBoxes is given names, so the boxes must carry them to be found below the
            // owner.
            boxes[i]->setObjectName(S(names[i]));
            // Three links share one integer field, each box later standing for one bit of it.
            new FieldLink(boxes[i], &ds, S("Tage"));
        }
    }
    Field& tage() { return ds.fieldByName(S("Tage")); }
};

// Types text as key presses; Qt's key codes of Latin-1 letters are their upper-case code points.
void typeText(QWidget* target, const QString& text)
{
    for (const QChar ch : text) {
        // The text is passed along with the key code, because a line edit inserts the event's text
        // and not its code.
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &release);
    }
}

// Returns void because ASSERT_TRUE can only be used in functions without a result. Opening for
// writing creates the empty file.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Each name takes the next higher bit. DUMMY has no widget but uses up its place, so with a first
// bit of 2 CheckBox_Di stands for 16 and not 8.
const QStringList kBoxNames = {S("CheckBox_So"), S("CheckBox_Mo"), S("DUMMY"), S("CheckBox_Di")};
} // namespace

TEST(FunctionsGlobalUi, BindBitCheckBoxesTogglesOneBitEach)
{
    // 5 is 4 for Monday plus 1, a bit no box stands for. That 1 must survive each click.
    WeekdayForm form(5);
    // Boxes for bits 2, 4 and (after the dummy) 16; callers bind again on every change.
    form.tage().OnChange = [&](Field& f) { BindBitCheckBoxes(&form.owner, f.asInteger(), 2, kBoxNames); };
    PresetDialogs dialogs;
    BindBitCheckBoxes(&form.owner, 5, 2, kBoxNames);
    EXPECT_FALSE(form.boxes[0]->isChecked());
    EXPECT_TRUE(form.boxes[1]->isChecked());
    EXPECT_FALSE(form.boxes[2]->isChecked());

    // The clicks add and remove single bits: 5 + 2 = 7, 7 + 16 = 23, 23 - 4 = 19 and 19 - 16 = 3.
    // Each change binds the boxes again from within the field's handler, which must not toggle
    // anything a second time.
    form.boxes[0]->click();
    EXPECT_EQ(form.tage().asInteger(), 7);
    form.boxes[2]->click();
    EXPECT_EQ(form.tage().asInteger(), 23);
    form.boxes[1]->click();
    EXPECT_EQ(form.tage().asInteger(), 19);
    EXPECT_TRUE(form.boxes[0]->isChecked());
    EXPECT_FALSE(form.boxes[1]->isChecked());
    EXPECT_TRUE(form.boxes[2]->isChecked());
    form.boxes[2]->click();
    EXPECT_EQ(form.tage().asInteger(), 3);
    // The placeholder name is skipped without a message.
    EXPECT_TRUE(dialogs.shown().empty());

    // A name without a widget is reported by its position counted from 1, as a message and not as
    // an exception.
    BindBitCheckBoxes(&form.owner, 3, 2, {S("CheckBox_So"), S("CheckBox_Fehlt")});
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Interner Fehler: 2. CheckBox existiert nicht!")});
}

// The silent variants change the box and its bit in the field together while neither side's
// handler runs. Both handlers must work again afterwards.
TEST(FunctionsGlobalUi, SetDBCheckBoxSilently)
{
    WeekdayForm form(1);
    // Binding comes first, since it assigns the box the bit 16 that the silent calls set and
    // clear.
    BindBitCheckBoxes(&form.owner, 1, 2, kBoxNames);
    int changes = 0, toggles = 0;
    form.tage().OnChange = [&](Field&) { ++changes; };
    QObject::connect(form.boxes[2], &QCheckBox::toggled, [&] { ++toggles; });

    CheckDBCheckBoxSilently(form.boxes[2]);
    EXPECT_TRUE(form.boxes[2]->isChecked());
    // 1 + 16: the other bit is kept.
    EXPECT_EQ(form.tage().asInteger(), 17);
    EXPECT_EQ(form.ds.state(), DatasetState::Edit);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(toggles, 0);
    EXPECT_FALSE(form.boxes[2]->signalsBlocked());

    UncheckDBCheckBoxSilently(form.boxes[2]);
    EXPECT_EQ(form.tage().asInteger(), 1);
    EXPECT_EQ(changes, 0);
    // The field's handler is back.
    form.tage().setValue(9);
    EXPECT_EQ(changes, 1);
}

TEST(FunctionsGlobalUi, MoveListViewItem)
{
    QTreeWidget list;
    for (const char* text : {"A", "B", "C"})
        new QTreeWidgetItem(&list, QStringList{S(text)});
    list.setCurrentItem(list.topLevelItem(1));

    MoveListViewItem(&list, kMoveItemUp);
    EXPECT_EQ(itemTexts(list), (QStringList{S("B"), S("A"), S("C")}));
    MoveListViewItem(&list, kMoveItemUp); // at the top: nothing
    EXPECT_EQ(itemTexts(list), (QStringList{S("B"), S("A"), S("C")}));
    // Two steps carry B from the top past A and then past C.
    MoveListViewItem(&list, kMoveItemDown);
    MoveListViewItem(&list, kMoveItemDown);
    EXPECT_EQ(itemTexts(list), (QStringList{S("A"), S("C"), S("B")}));
    // The moved item stays current and selected, so repeated calls go on moving the same one.
    EXPECT_EQ(list.currentItem()->text(0), S("B"));
    EXPECT_TRUE(list.currentItem()->isSelected());
    MoveListViewItem(&list, kMoveItemDown); // at the bottom: nothing
    EXPECT_EQ(itemTexts(list), (QStringList{S("A"), S("C"), S("B")}));
}

TEST(FunctionsGlobalUi, ExecuteTreeNodeAction)
{
    QTreeWidget tree;
    auto* withAction = new QTreeWidgetItem(&tree, QStringList{S("Verträge")});
    auto* group = new QTreeWidgetItem(&tree, QStringList{S("Gruppe")});
    int runs = 0;
    {
        // The action lives only to the end of this block, while the tree item linked to it lives
        // on.
        QAction action;
        QObject::connect(&action, &QAction::triggered, [&] { ++runs; });
        SetTreeNodeAction(withAction, &action);
        tree.setCurrentItem(withAction);
        ExecuteTreeNodeAction(&tree, kTreeNodeSelected);
        EXPECT_EQ(runs, 1);
        // A node without an action is simply ignored, so the counter stays at 1.
        tree.setCurrentItem(group);
        ExecuteTreeNodeAction(&tree, kTreeNodeSelected);
        EXPECT_EQ(runs, 1);
    }
    // The action is gone: the node does nothing.
    tree.setCurrentItem(withAction);
    // The link must notice that the action was destroyed, or this call would use a dangling
    // pointer.
    ExecuteTreeNodeAction(&tree, kTreeNodeSelected);
    EXPECT_EQ(TreeNodeAction(withAction), nullptr);
}

// Only the first character is raised: after "1" the "a" stays small. "ß" has no single upper-case
// character and is left as typed.
TEST(FunctionsGlobalUi, UpperFirstKey)
{
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {{"müller", "Müller"}, {"äbc", "Äbc"}, {"öz", "Öz"}, {"üx", "Üx"}, {"1a", "1a"}, {"ßa", "ßa"}};
    for (const auto& c : cases) {
        QLineEdit edit;
        InstallUpperFirstKey(&edit);
        InstallUpperFirstKey(&edit); // once is enough
        // Real key events are needed because the conversion hangs on typing; setText would bypass
        // it.
        typeText(&edit, S(c.typed));
        EXPECT_EQ(edit.text(), S(c.result)) << c.typed;
    }
}

// Weeks follow ISO 8601, where the first days of January can belong to the old year and the last
// of December to the new one. If the week's year differs from the date's, the day and month are
// added in brackets.
TEST(FunctionsGlobalUi, ShowWeekInDatePicker)
{
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2025, 3, 12), "KW:11 2025"},
        {QDate(2025, 1, 1), "KW:1 2025"},
        {QDate(2024, 12, 30), "KW:1 2025 (30.12.)"}, // week 1 of the next year
        {QDate(2021, 1, 3), "KW:53 2020 (03.01.)"},
    };
    for (const auto& c : cases) {
        QDateTimeEdit picker(c.date);
        ShowWeekInDatePicker(&picker);
        EXPECT_EQ(picker.text(), S(c.text));
        // Only the display changes; the picker keeps its date.
        EXPECT_EQ(picker.date(), c.date);
    }
}

TEST(FunctionsGlobalUi, KeyStateAndDisplay)
{
    QWidget target;
    // The tracker is never told about the target widget, yet it must see the keys sent to it.
    InstallKeyStateTracker();
    EXPECT_FALSE(IsKeyDown(Qt::Key_F5));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &press);
    EXPECT_TRUE(IsKeyDown(Qt::Key_F5));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &release);
    EXPECT_FALSE(IsKeyDown(Qt::Key_F5));

    PresetDialogs dialogs;
    EXPECT_TRUE(CheckDisplayDpi()); // the offscreen screen runs at 96 DPI
    EXPECT_TRUE(dialogs.shown().empty());
}

// The widget boxes themselves: Enter presses the default button the caller asked for.
TEST(FunctionsGlobalUi, EnterAnswersTheDefaultButtonOfAQuestion)
{
    const struct {
        DlgButton defaultButton;
        bool yes;
    } cases[] = {{DlgButton::No, false}, {DlgButton::Yes, true}};
    for (const auto& c : cases) {
        // AskYesNo blocks in its own event loop, so the key press is queued beforehand and runs
        // once the box is up. The box is looked up at that moment because it does not exist yet
        // here.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(AskYesNo(S("Eintrag löschen?"), {}, c.defaultButton), c.yes);
    }
}

// A short text under a long title: the title bar keeps its icon and buttons (at least 24 pixels
// each, with its margins five of them) beside the whole title in its bold font. Guidance is titled
// "Hinweis".
TEST(FunctionsGlobalUi, ABoxLeavesRoomForItsWholeTitle)
{
    const struct {
        DlgType type;
        const char* caption;
        const char* text;
        const char* title;
    } cases[] = {{DlgType::Confirmation, "Schließen bestätigen", "Formular schließen?", "Schließen bestätigen"},
                 {DlgType::Hint, "", "Erst speichern!", "Hinweis"},
                 {DlgType::Warning, "Zeitraum überschneidet sich", "Weiter?", "Zeitraum überschneidet sich"}};
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        QString title;
        int width = 0;
        // Set up before message(), which does not return until the box closes. Title and width are
        // read while the box is still up.
        const auto up = WhenUp<QMessageBox>([&](QMessageBox& box) {
            title = box.windowTitle();
            width = box.width();
            // Closes the box, so the blocking call can return.
            box.reject();
        });
        (void)Dialogs().message(c.type, S(c.caption), S(c.text), DlgButton::Yes | DlgButton::No);
        EXPECT_EQ(title, S(c.title));
        // The allowance is five places of 24 pixels, 120 in total, on top of the title's own
        // width.
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 5 * 24);
    }
}

TEST(FunctionsGlobalUi, ShowStatusTextAndReveal)
{
    QStatusBar bar;
    auto* panel0 = new QLabel;
    auto* panel1 = new QLabel;
    bar.addWidget(panel0);
    bar.addPermanentWidget(panel1);
    ShowStatusText(&bar, 1, S("Programm wird initialisiert..."), 0);
    // Panels are numbered across ordinary and permanent widgets together, so 1 is the permanent
    // label.
    EXPECT_EQ(panel1->text(), S("Programm wird initialisiert..."));
    EXPECT_TRUE(panel0->text().isEmpty());
    // A new text is painted at once, with whatever else is pending; the same text again runs
    // nothing (a frame being shown would be painted half built).
    int pending = 0;
    // A queued call runs only when events are processed, so the counter reveals whether
    // ShowStatusText did that.
    QMetaObject::invokeMethod(
        &bar, [&pending] { ++pending; }, Qt::QueuedConnection);
    ShowStatusText(&bar, 1, S("Programm wird initialisiert..."), 0);
    EXPECT_EQ(pending, 0);
    ShowStatusText(&bar, 1, S("Programm bereit"), 0);
    EXPECT_EQ(pending, 1);
    // A panel number beyond the last one and a missing bar are both ignored.
    ShowStatusText(&bar, 5, S("x"), 0);
    ShowStatusText(nullptr, 0, S("x"), 0);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget;
    layout->addWidget(tabs);
    tabs->addTab(new QWidget, S("Eins"));
    auto* page = new QWidget;
    auto* edit = new QLineEdit(page);
    // Hidden explicitly, so switching to its tab alone would not make it visible.
    edit->hide();
    tabs->addTab(page, S("Zwei"));
    window.show();
    QApplication::setActiveWindow(&window);
    // Has to bring the second tab forward as well as show the edit.
    EXPECT_TRUE(RevealAndFocus(edit, &window));
    EXPECT_EQ(tabs->currentWidget(), page);
    EXPECT_TRUE(edit->isVisible());
}

// The result is true only if something was removed. A folder goes with its contents, while a link
// goes without touching what it points to.
TEST(FunctionsGlobalUi, DeleteFileSilently)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    ASSERT_TRUE(dir.mkpath(S("ordner/unter")));
    touch(dir.filePath(S("ordner/unter/a.txt")));
    touch(dir.filePath(S("datei.txt")));
    ASSERT_TRUE(dir.mkpath(S("ziel")));
    touch(dir.filePath(S("ziel/bleibt.txt")));
    // The first argument is the target and the second the link created for it.
    ASSERT_TRUE(QFile::link(dir.filePath(S("ziel")), dir.filePath(S("verweis"))));

    EXPECT_TRUE(DeleteFileSilently(dir.filePath(S("datei.txt"))));
    EXPECT_TRUE(DeleteFileSilently(dir.filePath(S("ordner"))));
    EXPECT_FALSE(dir.exists(S("ordner")));
    EXPECT_TRUE(DeleteFileSilently(dir.filePath(S("verweis"))));
    EXPECT_TRUE(dir.exists(S("ziel/bleibt.txt"))); // the link goes, not its target
    EXPECT_FALSE(DeleteFileSilently(dir.filePath(S("fehlt"))));

    // An empty path must not mean the working folder.
    const QString cwd = QDir::currentPath();
    // With "ziel" as working folder, an empty path resolved against it would delete bleibt.txt,
    // which the relative name below checks.
    QDir::setCurrent(dir.filePath(S("ziel")));
    EXPECT_FALSE(DeleteFileSilently(QString()));
    EXPECT_TRUE(QFile::exists(S("bleibt.txt")));
    // The working folder belongs to the whole process, and the temporary folder is removed when
    // the test ends.
    QDir::setCurrent(cwd);
}
