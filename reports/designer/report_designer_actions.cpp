// The designer's commands: menus, the main tool bar and the toolbox.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>

#include "reports/designer/design_model.h"
#include "reports/designer/design_rules.h"
#include "reports/designer/design_scene.h"
#include "reports/designer/design_view.h"
#include "reports/designer/report_designer_dialog.h"
#include "ui_report_designer_dialog.h"

namespace {

// Sets the order in both the insert menu and the toolbox; a type not listed here appears in
// neither.
constexpr std::array<ObjectType, 7> ObjectKinds = {ObjectType::Text,      ObjectType::Picture,  ObjectType::Line,
                                                   ObjectType::Rectangle, ObjectType::CheckBox, ObjectType::Barcode,
                                                   ObjectType::Chart};
// buildInsertMenus creates one action per entry and buildToolbox looks the same actions up again,
// so both have to walk this one list.
constexpr std::array<BandType, 10> BandKinds = {
    BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::GroupHeader,   BandType::MasterData,
    BandType::DetailData,  BandType::Child,      BandType::GroupFooter,  BandType::ReportSummary, BandType::PageFooter};
// In the unit of the model's grid; the menu text converts each step to millimetres.
constexpr std::array<int, 5> GridSteps = {4, 8, 12, 16, 24};
constexpr std::array<int, 7> DesignerZoomSteps = {50, 75, 100, 125, 150, 200, 300};

// Names the toolbox action that picks a tool. The menu's action for the same type inserts at once
// and is called "Action_Einfuegen_" plus the prefix, so the two don't collide in m_actions.
QString objectActionName(ObjectType type)
{
    return QStringLiteral("Action_Objekt_") + ObjectNamePrefix(type);
}

} // namespace

// Creates an action owned by the dialog and files it under its name. Names must be unique, because
// tool bars and selectionChanged find actions by them.
QAction* ReportDesignerDialog::addAction(const QString& name, const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    // Qualified because this method hides the one of QWidget. It attaches the action to the dialog
    // itself, so the shortcut doesn't depend on a menu or tool bar holding it.
    QWidget::addAction(action);
    m_actions.insert(name, action);
    return action;
}

// The menus come first because they create the actions buildMainToolBar fetches by name. The scene
// and the model must exist by now, as the menus read their state and connect to them.
void ReportDesignerDialog::buildActions()
{
    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("MenuBar_Designer"));
    // A QDialog has no menu bar of its own; the layout reserves the space above its content.
    m_ui->verticalLayout_Form->setMenuBar(menus);
    buildFileMenu(*menus);
    buildEditMenu(*menus);
    buildInsertMenus(*menus);
    buildViewMenu(*menus);
    buildMainToolBar();
}

void ReportDesignerDialog::buildFileMenu(QMenuBar& menus)
{
    QMenu* file = menus.addMenu(QStringLiteral("&Datei"));
    QAction* saveAction =
        addAction(QStringLiteral("Action_Speichern"), QStringLiteral("&Speichern..."), QKeySequence::Save);
    // The flag is saveAs. The result only matters to confirmClose, so it is dropped here.
    connect(saveAction, &QAction::triggered, this, [this] { (void)save(false); });
    QAction* saveAs = addAction(QStringLiteral("Action_SpeichernUnter"), QStringLiteral("Speichern &unter..."),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, [this] { (void)save(true); });
    QAction* load =
        addAction(QStringLiteral("Action_Laden"), QStringLiteral("Aus Datei &laden..."), QKeySequence::Open);
    connect(load, &QAction::triggered, this, &ReportDesignerDialog::loadFromFile);
    QAction* previewAction =
        addAction(QStringLiteral("Action_Vorschau"), QStringLiteral("&Vorschau"), QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(previewAction, &QAction::triggered, this, [this] { (void)showPreview(); });
    QAction* closeAction = addAction(QStringLiteral("Action_Schliessen"), QStringLiteral("S&chließen"));
    // Goes through the same question about unsaved changes as closing the window.
    connect(closeAction, &QAction::triggered, this, &ReportDesignerDialog::reject);
    file->addActions({saveAction, saveAs, load});
    file->addSeparator();
    file->addAction(previewAction);
    file->addSeparator();
    file->addAction(closeAction);
}

void ReportDesignerDialog::buildEditMenu(QMenuBar& menus)
{
    QMenu* edit = menus.addMenu(QStringLiteral("&Bearbeiten"));
    QUndoStack& undo = m_model->undoStack();
    QAction* undoAction =
        addAction(QStringLiteral("Action_Rueckgaengig"), QStringLiteral("&Rückgängig"), QKeySequence::Undo);
    connect(undoAction, &QAction::triggered, &undo, &QUndoStack::undo);
    connect(&undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    // canUndoChanged reports changes only, so the state at the start is set by hand; the same goes
    // for redo.
    undoAction->setEnabled(undo.canUndo());
    QAction* redoAction = addAction(QStringLiteral("Action_Wiederholen"), QStringLiteral("&Wiederholen"));
    // addAction takes a single shortcut, so the two for redo are set afterwards.
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(redoAction, &QAction::triggered, &undo, &QUndoStack::redo);
    connect(&undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    redoAction->setEnabled(undo.canRedo());
    QAction* cut = addAction(QStringLiteral("Action_Ausschneiden"), QStringLiteral("&Ausschneiden"), QKeySequence::Cut);
    connect(cut, &QAction::triggered, this, &ReportDesignerDialog::cutSelection);
    QAction* copy = addAction(QStringLiteral("Action_Kopieren"), QStringLiteral("&Kopieren"), QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &ReportDesignerDialog::copySelection);
    QAction* pasteAction =
        addAction(QStringLiteral("Action_Einfuegen"), QStringLiteral("&Einfügen"), QKeySequence::Paste);
    connect(pasteAction, &QAction::triggered, this, &ReportDesignerDialog::paste);
    // Only the text mentions the key; no shortcut is set on the action here.
    QAction* remove = addAction(QStringLiteral("Action_Loeschen"), QStringLiteral("&Löschen (Entf)"));
    connect(remove, &QAction::triggered, this, &ReportDesignerDialog::deleteSelection);
    QAction* all = addAction(QStringLiteral("Action_AllesAuswaehlen"), QStringLiteral("Alles aus&wählen"),
                             QKeySequence::SelectAll);
    connect(all, &QAction::triggered, this, &ReportDesignerDialog::selectAll);
    QAction* up = addAction(QStringLiteral("Action_BandHoch"), QStringLiteral("Band nach &oben"));
    // The offset is -1 for up and 1 for down. selectionChanged disables both actions while there
    // is no current band.
    connect(up, &QAction::triggered, this, [this] { m_model->moveBand(m_scene->currentBand(), -1); });
    QAction* down = addAction(QStringLiteral("Action_BandRunter"), QStringLiteral("Band nach u&nten"));
    connect(down, &QAction::triggered, this, [this] { m_model->moveBand(m_scene->currentBand(), 1); });
    edit->addActions({undoAction, redoAction});
    edit->addSeparator();
    edit->addActions({cut, copy, pasteAction, remove, all});
    edit->addSeparator();
    edit->addActions({up, down});
}

void ReportDesignerDialog::buildInsertMenus(QMenuBar& menus)
{
    QMenu* insert = menus.addMenu(QStringLiteral("&Einfügen"));
    for (ObjectType type : ObjectKinds) {
        QAction* a = addAction(QStringLiteral("Action_Einfuegen_") + ObjectNamePrefix(type), ObjectTypeCaption(type));
        // The type is captured by value, so each action keeps its own after the loop has moved on.
        connect(a, &QAction::triggered, this, [this, type] { insertObject(type); });
        insert->addAction(a);
    }
    insert->addSeparator();
    QMenu* bands = insert->addMenu(QStringLiteral("&Band"));
    for (BandType type : BandKinds) {
        // buildToolbox builds this same name to find the action, so the two must change together.
        QAction* a = addAction(QStringLiteral("Action_Band_") + BandTypeName(type), BandTypeCaption(type));
        connect(a, &QAction::triggered, this, [this, type] { insertBand(type); });
        bands->addAction(a);
    }
    QMenu* pages = menus.addMenu(QStringLiteral("&Seite"));
    QAction* addPage = addAction(QStringLiteral("Action_SeiteNeu"), QStringLiteral("Seite &hinzufügen"));
    connect(addPage, &QAction::triggered, this, [this] {
        const int page = m_model->addPage();
        // A negative result leaves the current page as it is.
        if (page >= 0)
            setCurrentPage(page);
    });
    QAction* removePage = addAction(QStringLiteral("Action_SeiteLoeschen"), QStringLiteral("Seite &löschen"));
    // Removes the page the scene shows. The tabs follow when the model reports the change and
    // modelChanged updates them.
    connect(removePage, &QAction::triggered, this, [this] { m_model->removePage(m_scene->page()); });
    pages->addActions({addPage, removePage});
}

void ReportDesignerDialog::buildViewMenu(QMenuBar& menus)
{
    QMenu* view = menus.addMenu(QStringLiteral("&Ansicht"));
    QAction* showGrid = addAction(QStringLiteral("Action_Raster"), QStringLiteral("&Raster anzeigen"));
    showGrid->setCheckable(true);
    // Set before the connection is made, so taking over the current state doesn't call back into
    // the scene; the snap action below does likewise.
    showGrid->setChecked(m_scene->showGrid());
    connect(showGrid, &QAction::toggled, m_scene, &DesignScene::setShowGrid);
    QAction* snap = addAction(QStringLiteral("Action_AmRaster"), QStringLiteral("Am Raster &ausrichten"));
    snap->setCheckable(true);
    snap->setChecked(m_model->snapToGrid());
    connect(snap, &QAction::toggled, this, [this](bool on) { m_model->setSnapToGrid(on); });
    view->addActions({showGrid, snap});
    QMenu* gridMenu = view->addMenu(QStringLiteral("Raster&weite"));
    auto* gridGroup = new QActionGroup(this);
    for (int step : GridSteps) {
        // Made by the menu and not by the dialog's addAction, so these entries have no object name
        // and can't be looked up in m_actions.
        QAction* a =
            gridMenu->addAction(QStringLiteral("%1 Punkte (%2 mm)").arg(step).arg(step / UnitsPerMm, 0, 'f', 1));
        a->setCheckable(true);
        // The cast drops any fraction before comparing. With a grid of 10 no entry is ticked,
        // since 10 is not among the steps.
        a->setChecked(step == static_cast<int>(m_model->grid()));
        // An action group is exclusive by default: ticking one step clears the one before.
        gridGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, step] {
            m_model->setGrid(step);
            // Repaints the scene so that a visible grid takes on the new step at once.
            m_scene->update();
        });
    }
    view->addSeparator();
    DesignView* canvas = m_ui->View_Design;
    QAction* zoomIn =
        addAction(QStringLiteral("Action_Vergroessern"), QStringLiteral("Ver&größern"), QKeySequence::ZoomIn);
    // Adds percentage points, not a factor: 100 becomes 125 and 200 becomes 225.
    connect(zoomIn, &QAction::triggered, canvas, [canvas] { canvas->setZoom(canvas->zoom() + 25); });
    QAction* zoomOut =
        addAction(QStringLiteral("Action_Verkleinern"), QStringLiteral("Ver&kleinern"), QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, canvas, [canvas] { canvas->setZoom(canvas->zoom() - 25); });
    view->addActions({zoomIn, zoomOut});
}

// Creates no commands of its own: the buttons are the menu's actions, so their enabled state and
// shortcuts are shared.
void ReportDesignerDialog::buildMainToolBar()
{
    QToolBar* bar = m_ui->ToolBar_Main;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The strings must match the names given to addAction exactly; the compiler can't notice a
    // typing error here.
    const auto actions = [this](std::initializer_list<const char*> names) {
        QList<QAction*> list;
        for (const char* name : names)
            list << action(QLatin1String(name));
        return list;
    };
    bar->addActions(actions({"Action_Speichern", "Action_Vorschau"}));
    bar->addSeparator();
    bar->addActions(actions({"Action_Rueckgaengig", "Action_Wiederholen"}));
    bar->addSeparator();
    bar->addActions(actions({"Action_Ausschneiden", "Action_Kopieren", "Action_Einfuegen"}));
    bar->addSeparator();
    DesignView* canvas = m_ui->View_Design;
    auto* zoom = new QComboBox(bar);
    zoom->setObjectName(QStringLiteral("ComboBox_Zoom"));
    for (int z : DesignerZoomSteps)
        zoom->addItem(QStringLiteral("%1 %").arg(z), z);
    // Both sides use plain percent numbers as item data, so a zoom of 100 selects index 2.
    zoom->setCurrentIndex(zoom->findData(canvas->zoom()));
    bar->addWidget(zoom);
    // activated comes from the user only. When the handler below changes the index, it therefore
    // doesn't set the zoom a second time.
    connect(zoom, &QComboBox::activated, canvas, [zoom, canvas](int i) { canvas->setZoom(zoom->itemData(i).toInt()); });
    // Follows zoom changes made elsewhere, such as by the menu: 125 percent selects index 3.
    connect(canvas, &DesignView::zoomChanged, zoom, [zoom](int percent) {
        const int i = zoom->findData(percent);
        if (i >= 0)
            zoom->setCurrentIndex(i);
        else
            zoom->setEditText(QStringLiteral("%1 %").arg(percent));
    });
}

// Has to run after buildActions, because the band buttons at the end reuse actions created for the
// insert menu.
void ReportDesignerDialog::buildToolbox()
{
    QToolBar* box = m_ui->ToolBar_Objects;
    m_tools = new QActionGroup(this);
    // One tool is checked at a time; picking another releases the one before.
    m_tools->setExclusive(true);
    QAction* pointer = addAction(QStringLiteral("Action_Zeiger"), QStringLiteral("Zeiger"));
    pointer->setCheckable(true);
    pointer->setChecked(true);
    m_tools->addAction(pointer);
    box->addAction(pointer);
    // An empty optional means that no object type is picked.
    connect(pointer, &QAction::triggered, this, [this] { m_scene->setTool(std::nullopt); });
    for (ObjectType type : ObjectKinds) {
        QAction* a = addAction(objectActionName(type), ObjectTypeCaption(type));
        a->setCheckable(true);
        a->setToolTip(QStringLiteral("%1: in ein Band klicken").arg(ObjectTypeCaption(type)));
        m_tools->addAction(a);
        box->addAction(a);
        // Only picks the tool. Nothing is inserted until the user clicks into a band, unlike with
        // the menu's action for this type.
        connect(a, &QAction::triggered, this, [this, type] { m_scene->setTool(type); });
    }
    // setChecked doesn't emit triggered, so this moves the mark back to the pointer without
    // calling setTool again.
    connect(m_scene, &DesignScene::toolUsed, pointer, [pointer] { pointer->setChecked(true); });
    box->addSeparator();
    for (BandType type : BandKinds) {
        // Not part of m_tools: a band is inserted straight away and leaves the chosen tool alone.
        QAction* a = action(QStringLiteral("Action_Band_") + BandTypeName(type));
        a->setToolTip(QStringLiteral("%1 einfügen").arg(BandTypeCaption(type)));
        box->addAction(a);
    }
}
