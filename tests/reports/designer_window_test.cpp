// The designer window on the offscreen platform: opened by a report run and closed again without
// leaving widgets behind, fields dragged from the data tree, objects moved and sized with mouse
// and keys, the property editor, copy and paste, the preview on the frame's data and saving.
// With MOVANTA_WRITE_SCREENSHOTS=1 the designer, its preview and the save dialog are kept as
// docs/report-designer*.png for review.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "report_test_support.h"
#include "reports/designer/design_items.h"
#include "reports/designer/design_layout.h"
#include "reports/designer/design_scene.h"
#include "reports/designer/design_view.h"
#include "reports/designer/designer_panels.h"
#include "reports/designer/property_editor.h"
#include "reports/designer/property_form.h"
#include "reports/designer/report_designer_dialog.h"
#include "reports/designer/save_reports_dialog.h"
#include "reports/designer/script_editor.h"
#include "reports/engine/report_definition_check.h"
#include "reports/ui/report_preview.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/test_database.h"
#include "support/test_environment.h"
#include "support/text.h"

namespace {

// A list frame with its customers, as the shell's list frames offer them.
struct ListFrame {
    // The frame receives the dataset as a plain pointer while this struct owns it, so a ListFrame
    // has to live as long as the reports made from it.
    StubReportFrame frame{S("TFRAME_Kundenuebersicht"), 1};
    std::unique_ptr<Dataset> kunden = CustomerDataset();
    ListFrame()
    {
        frame.resize(1280, 860);
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(frame.Reports().CanPrint());
        frame.Reports().AddReportDataSet(S("Kunden"), kunden.get());
    }
    // Builds an unsaved report as the frame would hand it to the designer. The report points back
    // to the frame without owning it, and the caller owns the report.
    std::unique_ptr<ZorvDevReport> newReport()
    {
        auto report = std::make_unique<ZorvDevReport>();
        report->Frame = &frame;
        report->IsNewReport = true;
        report->Source = ZorvDevReport::SourceNew;
        frame.RegisterScriptFunctions(*report);
        // Records on the report that the registration on the line above has been done.
        report->ScriptFunctionsRegistered = true;
        // Starts the log afresh, so the call lists expected by the tests hold only what happens
        // after this point.
        frame.calls.clear();
        return report;
    }
};

// Turns scene units into whole viewport pixels. The result depends on the present zoom and scroll
// position, so it is worked out right before each event and not kept.
QPoint viewPoint(ReportDesignerDialog& designer, QPointF scenePos)
{
    return designer.view().mapFromScene(scenePos);
}

// The centre of a band's area on the canvas, in scene units.
QPointF bandCentre(ReportDesignerDialog& designer, const QString& band)
{
    const DesignBandSlot* slot = designer.scene().pageLayout().slot(band);
    // An unknown band gives the scene's origin, not a failure.
    return slot ? slot->area.center() : QPointF();
}

// Object positions are relative to their band, so the band's corner is added to reach scene units.
// The object and its band must exist on the page shown, as neither pointer is checked.
QPointF objectScenePos(ReportDesignerDialog& designer, const QString& name, QPointF offset = {})
{
    const ReportObject* o = designer.model().findObject(name);
    const DesignBandSlot* slot = designer.scene().pageLayout().slot(designer.model().bandOf(name));
    return slot->area.topLeft() + QPointF(o->left, o->top) + offset;
}

// Plays a drag from the data tree by sending the events to the viewport directly. A failed ASSERT
// leaves only this helper, so callers check the resulting object themselves.
void dropField(ReportDesignerDialog& designer, const QString& field, QPointF scenePos)
{
    DataTree& tree = designer.dataTree();
    // Fields sit below their dataset, hence the recursive search. Exactly one match is required,
    // or the wrong dataset's field might be dropped.
    const QList<QTreeWidgetItem*> found = tree.findItems(field, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // The caller owns the data that mimeData returns; it has to live until the drop event has been
    // handled.
    std::unique_ptr<QMimeData> mime(tree.mimeData({found.first()}));
    ASSERT_TRUE(mime);
    const QPoint at = viewPoint(designer, scenePos);
    QWidget* viewport = designer.view().viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // In a real drag a drop follows only where the move was accepted, so the helper does not force
    // one on a place that refused it.
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

// Both points are scene positions fixed by the caller before the press. The move halfway gives the
// view a drag under way before the target is reached, as a hand would.
void drag(ReportDesignerDialog& designer, QPointF from, QPointF to)
{
    QWidget* viewport = designer.view().viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(designer, from));
    QTest::mouseMove(viewport, viewPoint(designer, (from + to) / 2));
    QTest::mouseMove(viewport, viewPoint(designer, to));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, viewPoint(designer, to));
}

// Keys go to the view itself, mouse events to its viewport.
void key(ReportDesignerDialog& designer, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(&designer.view(), k, mods);
}

// Gives the rectangle relative to the band, not to the scene. A missing object gives an empty
// rectangle, which fails a comparison instead of crashing.
QRectF geometry(const ReportDesignerDialog& designer, const QString& name)
{
    const ReportObject* o = designer.model().findObject(name);
    return o ? QRectF(o->left, o->top, o->width, o->height) : QRectF();
}

} // namespace

// Works on the test database without loading the demo. A test that counts or reads stored reports
// has to empty the tables first.
class DesignerWindow : public DbTest {};

// Runs the designer as a report run does, in a modal loop, and compares the number of widgets
// before and after.
TEST_F(DesignerWindow, OpensForARunAndClosesWithoutLeaks)
{
    ListFrame list;
    PresetDialogs dialogs;
    const auto widgets = [] { return QApplication::allWidgets().size(); };
    // Counted once the frame exists, so a difference at the end comes from the designer runs
    // alone.
    const qsizetype before = widgets();
    QStringList titles;
    // The second round shows that a closed designer does not get in the way of the next one.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<ZorvDevReport> report = list.newReport();
        // Queued before Execute, because Execute returns only when the designer has closed. The
        // modal event loop then runs this code from inside.
        QTimer::singleShot(0, [&titles] {
            auto* designer = qobject_cast<ReportDesignerDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(designer, nullptr);
            titles << designer->windowTitle();
            // A changed report asks before closing: Cancel stays, No closes without saving.
            designer->model().addBand(0, BandType::PageHeader);
            // The first reject meets the answer Cancel, so the window is still there for the
            // second, which meets No.
            designer->reject();
            EXPECT_TRUE(designer->isVisible());
            designer->reject();
        });
        // Answers are used up in the order given, so they must match the two rejects above.
        dialogs.answer(DlgButton::Cancel).answer(DlgButton::No);
        EXPECT_TRUE(report->Execute(ZorvDevReport::Designer));
        EXPECT_TRUE(report->Definition().pages.empty()) << "nothing saved, nothing kept";
        EXPECT_TRUE(dialogs.allAnswersUsed());
        EXPECT_TRUE(dialogs.wasShown(S("Sollen die Änderungen gespeichert werden?")));
        // The full list for this round, as newReport emptied the log: designing does not run the
        // report.
        EXPECT_EQ(list.frame.calls, QStringList({S("BeforeReport")}));
    }
    // The titles carry no asterisk because they were read before the band was added.
    EXPECT_EQ(titles, QStringList({S("Reportdesigner - Neuer Report"), S("Reportdesigner - Neuer Report")}));
    QApplication::processEvents();
    // Equality, since two designers with all their panels have come and gone in between.
    EXPECT_EQ(widgets(), before);
}

// Covers both ways from the tree to a band, dropping and activating, and the place where a drop is
// refused.
TEST_F(DesignerWindow, FieldsFromTheDataTreeBecomeTextsOnTheBand)
{
    ListFrame list;
    std::unique_ptr<ZorvDevReport> report = list.newReport();
    ReportDesignerDialog designer(*report);
    designer.show();
    QStringList tree;
    for (int i = 0; i < designer.dataTree().topLevelItemCount(); ++i)
        tree << designer.dataTree().topLevelItem(i)->text(0);
    // Kunden is the dataset that ListFrame added; Statistik appears without having been added by
    // the test.
    EXPECT_EQ(tree, QStringList({S("Statistik"), S("Kunden")}));

    // Left of the band's middle, which leaves room on the right for the second field.
    dropField(designer, S("Nachname"), bandCentre(designer, S("MasterData1")) - QPointF(300, 0));
    const ReportObject* name = designer.model().findObject(S("Memo_Nachname"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text, S("[Kunden.Nachname]"));
    EXPECT_EQ(designer.model().bandOf(S("Memo_Nachname")), S("MasterData1"));
    // The new data band had no dataset, so it takes the one of the first field dropped on it.
    EXPECT_EQ(designer.model().findBand(S("MasterData1"))->dataset, S("Kunden"));
    EXPECT_EQ(std::fmod(name->left, 8), 0) << "on the grid";
    EXPECT_EQ(designer.scene().selectedObjects(), QStringList({S("Memo_Nachname")}));
    // Selecting the dropped object fills the property form. The cast relies on the editor with the
    // key "text" being a plain text edit.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(designer.properties().objectForm().editor(S("text")))->toPlainText(),
              S("[Kunden.Nachname]"));

    // Enter on a field puts it beside the others in the selected band.
    const QList<QTreeWidgetItem*> ort = designer.dataTree().findItems(S("Ort"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(ort.size(), 1);
    // Sends the signal that Enter on the item would raise. The target is the band of the
    // selection, which is still the dropped field.
    Q_EMIT designer.dataTree().itemActivated(ort.first(), 0);
    const ReportObject* town = designer.model().findObject(S("Memo_Ort"));
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(designer.model().bandOf(S("Memo_Ort")), S("MasterData1"));
    // The new text begins at or after the right edge of the first one, so the two do not overlap.
    EXPECT_GE(town->left, geometry(designer, S("Memo_Nachname")).right());
    EXPECT_EQ(town->top, 0);

    // Outside the bands nothing is dropped.
    const int steps = designer.model().undoStack().count();
    // Five units inside the lower right corner of the paper, a point on the page but in no band.
    const QRectF paper = designer.scene().pageLayout().paper;
    QMimeData mime;
    // The data a tree item carries, written by hand: dataset and field name on separate lines.
    mime.setData(ReportFieldMimeType, "Kunden\nVorname");
    QDragMoveEvent move(viewPoint(designer, paper.bottomRight() - QPointF(5, 5)), Qt::CopyAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(designer.view().viewport(), &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_EQ(designer.model().undoStack().count(), steps);
}

// Checks the arithmetic of dragging, keys and handles on one object, then what undo and redo do
// with it. The positions build on each other, so the steps have to stay in this order.
TEST_F(DesignerWindow, MouseAndKeysMoveAndSizeOnTheGridAndUndoStepByStep)
{
    ListFrame list;
    std::unique_ptr<ZorvDevReport> report = list.newReport();
    ReportDesignerDialog designer(*report);
    designer.show();
    // A fixed zoom keeps the conversion from scene units to pixels the same in each run.
    designer.view().setZoom(100);
    ReportDesignModel& model = designer.model();
    const QString memo = model.addObject(S("MasterData1"), ObjectType::Text, {16, 0});
    designer.scene().selectObjects({memo});
    int steps = model.undoStack().count();

    // Dragged by (30, 3): the grid of 8 takes it to (48, 0) — one step.
    drag(designer, objectScenePos(designer, memo, {10, 10}), objectScenePos(designer, memo, {40, 13}));
    // 16 + 30 = 46 goes to the nearest grid line, 48, and a top of 3 goes back to 0. The size
    // stays as it was.
    EXPECT_EQ(geometry(designer, memo), QRectF(48, 0, 120, 20));
    // The increment moves the expected count along with the check.
    EXPECT_EQ(model.undoStack().count(), ++steps);

    // Arrows: a grid step; Ctrl: one unit; Shift: the size. Presses on one selection are one step.
    key(designer, Qt::Key_Right);
    key(designer, Qt::Key_Down);
    key(designer, Qt::Key_Right, Qt::ControlModifier);
    // 48 + 8 + 1 = 57 across and 8 down. Arrow keys add to the position without snapping it, so 57
    // may stay off the grid.
    EXPECT_EQ(geometry(designer, memo), QRectF(57, 8, 120, 20));
    key(designer, Qt::Key_Right, Qt::ShiftModifier);
    key(designer, Qt::Key_Down, Qt::ShiftModifier);
    // Shift adds a grid step to the width and to the height, and the position stays.
    EXPECT_EQ(geometry(designer, memo), QRectF(57, 8, 128, 28));
    // Three moves merge into one step and two size changes into another; moving and sizing do not
    // merge with each other.
    EXPECT_EQ(model.undoStack().count(), steps + 2);

    // The bottom-right handle sizes it, edges on the grid.
    const QRectF before = geometry(designer, memo);
    drag(designer, objectScenePos(designer, memo, {before.width(), before.height()}),
         objectScenePos(designer, memo, {before.width() + 37, before.height() + 2}));
    // The edges snap, not the size. Right: 57 + 128 + 37 = 222 goes to 224, leaving a width of
    // 167. Bottom: 8 + 28 + 2 = 38 goes to 40, leaving a height of 32.
    EXPECT_EQ(geometry(designer, memo), QRectF(57, 8, 167, 32)) << "right edge at 224, bottom at 40";

    // Dragged onto the page footer it moves into that band.
    drag(designer, objectScenePos(designer, memo, {5, 5}), bandCentre(designer, S("PageFooter1")));
    // The drag starts at (5, 5) inside the object, away from the corner handle, so it moves the
    // object and does not size it.
    EXPECT_EQ(model.bandOf(memo), S("PageFooter1"));

    // Undo walks back through every step, redo forward again.
    const QString moved = WriteReportDefinition(model.definition());
    designer.action(S("Action_Rueckgaengig"))->trigger();
    // Change of band and change of place are one step, so a single undo is enough to bring the
    // object home.
    EXPECT_EQ(model.bandOf(memo), S("MasterData1"));
    designer.action(S("Action_Wiederholen"))->trigger();
    EXPECT_EQ(WriteReportDefinition(model.definition()), moved);
    EXPECT_EQ(designer.scene().selectedObjects(), QStringList({memo})) << "the selection survives undo and redo";

    // A tool places its object where the band is clicked; the pointer comes back.
    designer.action(S("Action_Objekt_Shape"))->trigger();
    const QPointF click = bandCentre(designer, S("ReportTitle1")) + QPointF(-200, 0);
    QTest::mouseClick(designer.view().viewport(), Qt::LeftButton, Qt::NoModifier, viewPoint(designer, click));
    const ReportObject* shape = model.findObject(S("Shape1"));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(model.bandOf(S("Shape1")), S("ReportTitle1"));
    // A tool serves for one object. Without the return to the pointer the next click would place
    // another shape.
    EXPECT_TRUE(designer.action(S("Action_Zeiger"))->isChecked());

    // The band's bottom edge changes its height.
    const DesignBandSlot* footer = designer.scene().pageLayout().slot(S("PageFooter1"));
    // Copied before the drag, because the slot belongs to the page layout, which the new height
    // changes.
    const double height = footer->area.height();
    // The grab point is 200 right of the middle to miss the text dropped there: that begins about
    // 5 left of the middle and is 167 wide, so it ends some 162 to the right.
    drag(designer, QPointF(footer->area.center().x() + 200, footer->area.bottom()),
         QPointF(footer->area.center().x() + 200, footer->area.bottom() + 21));
    // A pull of 21 goes to the next grid line: 21 / 8 = 2.625 rounds to 3 steps, which is 24.
    EXPECT_DOUBLE_EQ(model.findBand(S("PageFooter1"))->height, height + 24);

    // Delete removes the selection.
    designer.scene().selectObjects({S("Shape1")});
    key(designer, Qt::Key_Delete);
    EXPECT_EQ(model.findObject(S("Shape1")), nullptr);
}

// Drives the panels around the canvas by their own widgets and checks each change in the model.
// Later parts reuse the text object, band and selection of earlier ones.
TEST_F(DesignerWindow, PropertiesClipboardBandsVariablesAndScript)
{
    ListFrame list;
    std::unique_ptr<ZorvDevReport> report = list.newReport();
    ReportDesignerDialog designer(*report);
    designer.show();
    ReportDesignModel& model = designer.model();
    PresetDialogs dialogs;
    const QString memo = model.addObject(S("MasterData1"), ObjectType::Text, {0, 0});
    designer.scene().selectObjects({memo});
    // The same form serves whichever object is selected, so this reference stays in use after the
    // selection changes.
    PropertyForm& form = designer.properties().objectForm();

    auto* left = static_cast<QDoubleSpinBox*>(form.editor(S("left")));
    // A value set by code reaches the model at once. One typed by hand waits, as the preview part
    // further down shows.
    left->setValue(100);
    EXPECT_EQ(model.findObject(memo)->left, 100);
    auto* text = static_cast<QPlainTextEdit*>(form.editor(S("text")));
    text->setFocus();
    // Each key press edits the text in the model, and the presses merge into one undo step.
    QTest::keyClicks(text, S("Ort: [Kunden.Ort]"));
    EXPECT_EQ(model.findObject(memo)->text, S("Ort: [Kunden.Ort]"));
    const int typed = model.undoStack().count();
    static_cast<QCheckBox*>(form.editor(S("bold")))->setChecked(true);
    EXPECT_TRUE(model.findObject(memo)->font.bold);
    EXPECT_EQ(model.undoStack().count(), typed + 1) << "typing was one step, bold another";
    EXPECT_FALSE(form.editor(S("symbology"))->isVisibleTo(&designer)) << "barcode rows only for barcodes";

    auto* name = static_cast<QLineEdit*>(form.editor(S("name")));
    name->setText(S("MasterData1"));
    // setText does not raise editingFinished, so the test does. Objects and bands share their
    // names, which is why the band's name is refused here.
    Q_EMIT name->editingFinished();
    EXPECT_TRUE(dialogs.wasShown(S("bereits vergeben")));
    // After a refusal the field shows the valid name again, so form and model agree.
    EXPECT_EQ(name->text(), memo);
    name->setText(S("Memo_Ort"));
    Q_EMIT name->editingFinished();
    // From here on the object goes by its new name; the variable memo still holds the old one.
    EXPECT_NE(model.findObject(S("Memo_Ort")), nullptr);

    // Copy and paste: a copy with a new name beside the source object.
    designer.action(S("Action_Kopieren"))->trigger();
    designer.action(S("Action_Einfuegen"))->trigger();
    // Pasting selects what was pasted, which is how the test learns the new name.
    ASSERT_EQ(designer.scene().selectedObjects().size(), 1);
    const QString copy = designer.scene().selectedObjects().first();
    EXPECT_NE(copy, S("Memo_Ort"));
    EXPECT_EQ(model.findObject(copy)->text, S("Ort: [Kunden.Ort]"));
    // Acts on the selection, which is the copy, so the source object remains for the parts below.
    designer.action(S("Action_Ausschneiden"))->trigger();
    EXPECT_EQ(model.findObject(copy), nullptr);

    // Bands from the toolbox, with their properties.
    designer.scene().selectBand(S("MasterData1"));
    // The selected band is the anchor, so the group header lands in front of MasterData1 at index
    // 1, and the new band becomes the selection.
    designer.action(S("Action_Band_GroupHeader"))->trigger();
    EXPECT_EQ(designer.scene().selectedBand(), S("GroupHeader1"));
    auto* condition = static_cast<QLineEdit*>(designer.properties().bandForm().editor(S("condition")));
    condition->setText(S("Kunden.Ort"));
    Q_EMIT condition->editingFinished();
    EXPECT_EQ(model.findBand(S("GroupHeader1"))->condition, S("Kunden.Ort"));
    designer.action(S("Action_BandRunter"))->trigger();
    // Title, data band, group header: one place down is index 2, and the undo brings it back to 1.
    EXPECT_EQ(model.definition().pages[0].bands[2].name, S("GroupHeader1"));
    designer.action(S("Action_Rueckgaengig"))->trigger();
    EXPECT_EQ(model.definition().pages[0].bands[1].name, S("GroupHeader1"));

    // A value still being typed counts when the preview runs.
    ASSERT_TRUE(ShowActive(designer));
    designer.scene().selectObjects({S("Memo_Ort")});
    auto* top = static_cast<QDoubleSpinBox*>(form.editor(S("top")));
    top->setFocus();
    // Selecting the old value makes the typed digits replace it.
    top->selectAll();
    QTest::keyClicks(top, S("16"));
    // Typed but not yet confirmed, so the model still has the old value. Starting the preview has
    // to take it over first.
    EXPECT_EQ(model.findObject(S("Memo_Ort"))->top, 0);
    designer.action(S("Action_Vorschau"))->trigger();
    EXPECT_EQ(model.findObject(S("Memo_Ort"))->top, 16);
    // The master band has no dataset yet: the preview says where to choose one.
    EXPECT_EQ(designer.preview(), nullptr);
    EXPECT_TRUE(dialogs.wasShown(S("Das Band \"MasterData1\" hat keine Datenquelle.")));
    designer.scene().selectBand(S("MasterData1"));
    auto* dataset = static_cast<QComboBox*>(designer.properties().bandForm().editor(S("dataset")));
    dataset->setCurrentText(S("Kunden"));
    // Setting the text by code does not raise activated, which stands for a choice made by the
    // user.
    Q_EMIT dataset->activated(dataset->currentIndex());
    EXPECT_EQ(model.findBand(S("MasterData1"))->dataset, S("Kunden"));
    designer.action(S("Action_Vorschau"))->trigger();
    ASSERT_NE(designer.preview(), nullptr);
    EXPECT_TRUE(designer.preview()->prepared().pageTexts(0).contains(S("Ort: Bonn")));
    // Ends the preview as closing it would, before the test goes on editing.
    Q_EMIT designer.preview()->finished(0);

    // Nothing selected: the page.
    designer.scene().selectObjects({});
    // With no object selected the page form is the one in use, and its box changes the page
    // itself.
    static_cast<QCheckBox*>(designer.properties().pageForm().editor(S("landscape")))->setChecked(true);
    EXPECT_TRUE(model.definition().pages[0].landscape);

    // Variables: a new one, and a name that is no name is refused.
    VariablesEditor& variables = designer.variables();
    variables.addVariable();
    ASSERT_EQ(model.definition().variables.size(), 1u);
    EXPECT_EQ(model.definition().variables[0].name, S("Variable1"));
    // Writing into the cell is handled like typing into it: the name is checked, a message shown
    // and the model left as it was.
    variables.table().item(0, 0)->setText(S("mit Leerzeichen"));
    EXPECT_TRUE(dialogs.wasShown(S("Der Variablenname \"mit Leerzeichen\" ist nicht gültig")));
    EXPECT_EQ(model.definition().variables[0].name, S("Variable1"));
    // Column 1 holds the expression. The quotes belong to it and make it a text constant.
    variables.table().item(0, 1)->setText(S("'Stand 2025'"));
    EXPECT_EQ(model.definition().variables[0].expression, S("'Stand 2025'"));

    // The function catalogue under its categories; a function goes into the script.
    QTreeWidget* functions = designer.findChild<QTreeWidget*>(S("TreeWidget_Functions"));
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(functions->topLevelItemCount(), 2);
    EXPECT_EQ(functions->topLevelItem(1)->text(0), S("Allgemein"));
    QTreeWidgetItem* zorv = functions->topLevelItem(0);
    EXPECT_EQ(zorv->text(0), S("ZorvDevelop"));
    ASSERT_EQ(zorv->childCount(), 6);
    EXPECT_EQ(zorv->child(0)->text(0), S("function SelectData(SQLString: String): Boolean"));
    // Inserts the name with its opening bracket and leaves out the parameter list, so the
    // arguments can be typed next.
    Q_EMIT functions->itemActivated(zorv->child(0), 0);
    EXPECT_EQ(model.definition().script, S("SelectData("));

    // The syntax check compiles and runs nothing.
    EXPECT_EQ(ScriptEditor::CheckScriptSyntax(S("throw new Error('lief');")), QString());
    EXPECT_EQ(ScriptEditor::CheckScriptSyntax(S("function f() { return 1; }")), QString());
    EXPECT_FALSE(ScriptEditor::CheckScriptSyntax(S("function f( {")).isEmpty());
    // This text closes a bracket it never opened and would be valid only inside a surrounding
    // function. It must be reported as an error, and its endless loop must not start.
    EXPECT_FALSE(ScriptEditor::CheckScriptSyntax(S("}); while (true) {} (function() {")).isEmpty());
}

// The preview tab runs the current design on the frame's live datasets. The test checks a good
// run, one the frame cancels and one whose script fails.
TEST_F(DesignerWindow, PreviewRunsTheDefinitionOnTheFramesData)
{
    ListFrame list;
    std::unique_ptr<ZorvDevReport> report = list.newReport();
    ReportDesignerDialog designer(*report);
    designer.resize(1280, 820);
    designer.show();
    DesignCustomerList(designer.model());
    auto* tabs = designer.findChild<QTabWidget*>(S("TabWidget_Design"));
    // Tab 2 is the preview; switching to it starts the run, and tab 0 is the design.
    tabs->setCurrentIndex(2);
    ASSERT_NE(designer.preview(), nullptr);
    const QStringList texts = designer.preview()->prepared().pageTexts(0);
    EXPECT_TRUE(texts.contains(S("Musterfrau"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(S("Kunden gesamt: 3")));
    // The frame is asked for the parameters before the run and told about the end after it.
    // BeforeReport is not among the calls, unlike when a report run opens the designer.
    EXPECT_EQ(list.frame.calls, QStringList({S("GetReportParams"), S("ReportFinished")}));

    KeepScreenshot(designer.grab().toImage(), S("report-designer-vorschau.png"));

    // The frame cancels: back to the design. A failing script: its message, back to the design.
    list.frame.allowRun = false;
    // Back to the design first, as only a change of tab starts a new run.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    list.frame.allowRun = true;
    PresetDialogs dialogs;
    // Calls a function that does not exist, so the script fails when it runs.
    designer.model().setScript(S("nichtDa();"));
    tabs->setCurrentIndex(2);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(dialogs.shown().empty());
    // One from the good run and one from the failed run. The cancelled run adds none, as it never
    // began.
    EXPECT_EQ(list.frame.calls.count(S("ReportFinished")), 2) << "the frame's display comes back after a failure too";
}

// Saves through the real dialog into the database, then checks the stored row, the title, the
// modified state and closing without a question.
TEST_F(DesignerWindow, SavesFromTheDesignerAndShowsIt)
{
    // Emptied first, so the queries below can only find what this test stores.
    truncate({S("systab_reports"), S("systab_reports_data"), S("systab_sperrtabelle")});
    SaveWorkstation workstation(TestServerParams(databaseName()));

    ListFrame list;
    std::unique_ptr<ZorvDevReport> report = list.newReport();
    ReportDesignerDialog designer(*report, &list.frame);
    // Set before show(), because changing window flags hides a widget that is already visible.
    designer.setWindowFlag(Qt::Window);
    designer.resize(1280, 820);
    designer.show();
    DesignCustomerList(designer.model());
    designer.scene().selectObjects({S("Memo_Nachname")});
    EXPECT_EQ(designer.windowTitle(), S("Reportdesigner - Neuer Report *"));
    KeepScreenshot(designer.grab().toImage(), S("report-designer.png"));

    // Queued ahead of the save action, which blocks in the modal dialog until the button inside is
    // clicked.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TForm_Save_Reports_Dlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(S("Edit_Reportname"))->setText(S("Kundenliste"));
        dialog->findChild<QLineEdit*>(S("Edit_Beschreibung"))->setText(S("Kunden nach Ort"));
        // Ticking this box stores the report under location 0, which the query below looks for.
        dialog->findChild<QCheckBox*>(S("CheckBox_AnAllenStandorten"))->setChecked(true);
        EXPECT_EQ(dialog->findChild<QLabel*>(S("Label_Reportname"))->text(), S("Reportname:"));
        KeepScreenshot(dialog->grab().toImage(), S("report-speichern.png"));
        dialog->findChild<QPushButton*>(S("BitBtn_Save_Report"))->click();
    });
    designer.action(S("Action_Speichern"))->trigger();
    EXPECT_EQ(db().scalar(S("SELECT Reportname FROM systab_reports WHERE Standort_ID = 0")).toString(),
              S("Kundenliste"));
    EXPECT_EQ(designer.windowTitle(), S("Reportdesigner - Kundenliste"));
    EXPECT_FALSE(designer.model().isModified());
    // Nothing that saving put into this table may remain after it.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle")).toInt(), 0);

    // Saved: closing asks nothing.
    PresetDialogs dialogs;
    // No answer is prepared, and the empty list below shows that no question came up.
    designer.reject();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(designer.isVisible());
}

// A file that cannot be used leaves the design alone; a usable one replaces it in a single undo
// step.
TEST_F(DesignerWindow, LoadsADefinitionFileInPlaceOfTheDesign)
{
    ListFrame list;
    std::unique_ptr<ZorvDevReport> report = list.newReport();
    ReportDesignerDialog designer(*report);
    QTemporaryDir dir;
    const QString fixture = SourceDir() + S("/tests/reports/fixtures/kundenliste.mvr");
    const QString foreign = dir.filePath(S("fremd.fr3"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><TfrxReport Version=\"6.9\"><TfrxReportPage/></TfrxReport>");
    // Closing writes the buffered text to disk before the designer opens the file.
    file.close();

    PresetDialogs dialogs;
    // The two file choices are used in this order, so the unusable file comes first.
    dialogs.answerFile(foreign).answerFile(fixture);
    designer.loadFromFile();
    EXPECT_TRUE(dialogs.wasShown(S("enthält keinen Report, der hier bearbeitet werden kann")));
    // The refused file has not touched the design.
    EXPECT_FALSE(designer.model().isModified());
    designer.loadFromFile();
    EXPECT_NE(designer.model().findBand(S("DetailData_Rezepte")), nullptr);
    EXPECT_NE(designer.model().findObject(S("Barcode_QR")), nullptr);
    // Exactly one, which also shows that the refused file added no step.
    EXPECT_EQ(designer.model().undoStack().count(), 1) << "loading is one step";
    designer.action(S("Action_Rueckgaengig"))->trigger();
    EXPECT_EQ(designer.model().findBand(S("DetailData_Rezepte")), nullptr);
}

// "Nach Band" of a child band offers the bands it may print after: neither itself nor a band that
// prints after it, none that would nest the child bands too deep. Nothing else can be typed in.
TEST_F(DesignerWindow, AChildBandIsOfferedOnlyParentsThatKeepTheTree)
{
    ListFrame list;
    std::unique_ptr<ZorvDevReport> report = list.newReport();
    ReportDesignerDialog designer(*report);
    designer.show();
    ReportDesignModel& model = designer.model();
    // Child bands one below the other, as deep as they may be, and one more after the master band.
    designer.scene().selectBand(S("MasterData1"));
    QStringList chain;
    for (int i = 0; i < ReportChildDepthLimit; ++i) {
        designer.action(S("Action_Band_Child"))->trigger();
        // Adding a band selects it, so the next child hangs on the one just made. That is how the
        // loop builds a chain and not a row of siblings.
        chain << designer.scene().selectedBand();
    }
    // Starts at 1, since the first link hangs on MasterData1 and has no link before it.
    for (qsizetype i = 1; i < chain.size(); ++i)
        ASSERT_EQ(model.findBand(chain[i])->parent, chain[i - 1]);
    designer.scene().selectBand(S("MasterData1"));
    designer.action(S("Action_Band_Child"))->trigger();
    const QString single = designer.scene().selectedBand();
    ASSERT_EQ(model.findBand(single)->parent, S("MasterData1"));

    auto offered = [&designer](const QString& band) {
        designer.scene().selectBand(band);
        auto* parent = static_cast<QComboBox*>(designer.properties().bandForm().editor(S("parent")));
        EXPECT_FALSE(parent->isEditable());
        QStringList names;
        // Reads the band name from the item's data, which does not depend on how the entry is
        // worded.
        for (int i = 0; i < parent->count(); ++i)
            names << parent->itemData(i).toString();
        return names;
    };
    EXPECT_EQ(offered(chain[0]), QStringList({S("ReportTitle1"), S("MasterData1"), S("PageFooter1")}))
        << "not itself, not the bands after it, not a child band, which would make the chain too deep";
    // A band hung on chain[i] lies at depth i + 2. That stays within the limit for every link but
    // the last, which would make it one too many.
    QStringList above = chain.mid(0, chain.size() - 1);
    const QStringList forSingle = offered(single);
    for (const QString& band : above)
        EXPECT_TRUE(forSingle.contains(band)) << band.toStdString();
    EXPECT_FALSE(forSingle.contains(chain.last())) << "one step too deep";
    EXPECT_FALSE(forSingle.contains(single));

    // Chosen from the list: the band moves, and the definition keeps its bounds.
    designer.scene().selectBand(single);
    auto* parent = static_cast<QComboBox*>(designer.properties().bandForm().editor(S("parent")));
    // Any link but the last will do. Using index 3 needs a depth limit of at least 5.
    parent->setCurrentIndex(parent->findData(chain[3]));
    Q_EMIT parent->activated(parent->currentIndex());
    EXPECT_EQ(model.findBand(single)->parent, chain[3]);
    // An empty fault text means that the changed tree still passes the check of definitions.
    EXPECT_EQ(ReportDefinitionFault(model.definition()), QString());
}
