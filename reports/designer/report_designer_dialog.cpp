/*
 * Runs the designer window around one design model, which starts from a copy of the report's
 * definition. The scene, property editor, script and variables all work on that model; its changes
 * come back through modelChanged, while the scene's selection drives the panels through
 * selectionChanged. Insert commands pick a band, ask the model for the edit and select the result.
 * Preview, save and close first commit text still being typed. Preview writes the unsaved design
 * into the report, so the destructor restores the definition found at opening if nothing was
 * saved.
 */
#include "reports/designer/report_designer_dialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLayout>
#include <QMimeData>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <new>

#include "data/core/bounded_reader.h"
#include "data/core/dialogs.h"
#include "reports/designer/design_layout.h"
#include "reports/designer/design_model.h"
#include "reports/designer/design_rules.h"
#include "reports/designer/design_scene.h"
#include "reports/designer/design_view.h"
#include "reports/designer/designer_panels.h"
#include "reports/designer/property_editor.h"
#include "reports/designer/script_editor.h"
#include "reports/engine/report_definition_check.h"
#include "reports/engine/report_error.h"
#include "reports/run/zorv_dev_report.h"
#include "reports/ui/report_preview.h"
#include "ui_report_designer_dialog.h"

namespace {

// A type of its own lets paste ignore ordinary text on the clipboard.
const QString ObjectsMimeType = QStringLiteral("application/x-movanta-report-objects");

// The values are tab indexes of TabWidget_Design and have to follow the order of its tabs.
enum DesignTab { TabDesign = 0, TabScript = 1, TabPreview = 2 };

// Chooses what to edit: a new definition if the report is marked new or has no pages, otherwise
// its present one. Name and description come from the report in either case, replacing those in
// the definition.
ReportDefinition startDefinition(const ZorvDevReport& report)
{
    const bool fresh =
        report.IsNewReport || report.Source == ZorvDevReport::SourceNew || report.Definition().pages.empty();
    ReportDefinition definition = fresh ? ReportDesignModel::NewDefinition() : report.Definition();
    definition.name = report.ReportName;
    definition.description = report.Description;
    return definition;
}

} // namespace

ReportDesignerDialog::ReportDesignerDialog(ZorvDevReport& report, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ReportDesignerDialog>()), m_report(report),
      m_original(report.Definition()), m_model(std::make_unique<ReportDesignModel>(startDefinition(report)))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The scene and the editors keep working on this model, which the initializer list has already
    // created.
    m_scene = new DesignScene(*m_model, this);
    m_ui->View_Design->setDesignScene(m_scene);
    m_pages = new QTabBar(m_ui->Tab_Design);
    m_pages->setObjectName(QStringLiteral("TabBar_Seiten"));
    m_pages->setShape(QTabBar::RoundedSouth);
    m_ui->verticalLayout_Design->addWidget(m_pages);

    m_script = new ScriptEditor(*m_model, m_ui->Tab_Script);
    m_ui->verticalLayout_Script->addWidget(m_script);
    m_variables = new VariablesEditor(*m_model, m_ui->Tab_Variables);
    m_ui->verticalLayout_Variables->addWidget(m_variables);
    m_properties = new PropertyEditor(*m_model, m_ui->Panel_Properties);
    m_ui->verticalLayout_Properties->addWidget(m_properties);

    const std::vector<ReportDataSetFields> dataSets = m_report.DataSetFields();
    m_ui->TreeWidget_Data->setDataSets(dataSets);
    QStringList names;
    for (const ReportDataSetFields& set : dataSets)
        names << set.name;
    m_properties->setDataSetNames(names);
    FillFunctionCatalogue(*m_ui->TreeWidget_Functions, m_report.Functions());

    // Needs the scene and the model set up above. The toolbox comes second because it looks up
    // actions made here.
    buildActions();
    buildToolbox();

    connect(m_model.get(), &ReportDesignModel::changed, this, &ReportDesignerDialog::modelChanged);
    connect(&m_model->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesignerDialog::updateTitle);
    connect(m_scene, &DesignScene::designSelectionChanged, this, &ReportDesignerDialog::selectionChanged);
    connect(m_scene, &DesignScene::objectDoubleClicked, this, [this] { m_properties->focusContent(); });
    connect(m_pages, &QTabBar::currentChanged, this, &ReportDesignerDialog::setCurrentPage);
    // Fires for clicks on a tab and for index changes in code alike, which is why showPreview
    // blocks the signal when it selects the preview tab itself.
    connect(m_ui->TabWidget_Design, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == TabPreview)
            showPreview();
    });
    connect(m_ui->TreeWidget_Data, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QStringList field = DataTree::FieldOf(item);
        // An empty list means the activated item stands for no field; otherwise it holds the
        // dataset and then the field.
        if (!field.isEmpty())
            insertField(field[0], field[1]);
    });
    connect(m_ui->TreeWidget_Functions, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString call = item->data(0, Qt::UserRole).toString();
        // Items without a call, whose data is empty, insert nothing.
        if (call.isEmpty())
            return;
        m_ui->TabWidget_Design->setCurrentIndex(TabScript);
        m_script->insertText(call);
    });

    m_ui->Splitter_Main->setSizes({820, 420});
    m_ui->Splitter_Right->setSizes({300, 440});
    // Signals report later changes only, so tabs, panels and title are filled once by hand.
    updatePageTabs();
    selectionChanged();
    updateTitle();
    m_ui->View_Design->setFocus();
}

ReportDesignerDialog::~ReportDesignerDialog()
{
    // The model's last signals (its undo stack empties) must not reach a window half gone, and
    // the scene and the editors refer to the model: they go before it does.
    m_model->undoStack().disconnect(this);
    m_model->disconnect(this);
    delete m_scene;
    // Left to the base class, the child widgets would go only after the members, and so after
    // m_model.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // showPreview may have put an unsaved design into the report; this takes it back.
    if (!m_saved)
        m_report.Definition() = m_original;
}

DesignView& ReportDesignerDialog::view() const
{
    return *m_ui->View_Design;
}

DataTree& ReportDesignerDialog::dataTree() const
{
    return *m_ui->TreeWidget_Data;
}

// Runs after each reported change, including those from a text box still being typed in. The
// refreshes must therefore leave an editor alone that already shows the right value.
void ReportDesignerDialog::modelChanged()
{
    m_properties->refresh();
    m_script->refresh();
    m_variables->refresh();
    updatePageTabs();
    updateTitle();
}

void ReportDesignerDialog::selectionChanged()
{
    // Cut and copy need objects. Delete is not switched here, since it can also remove a selected
    // band.
    const bool objects = !m_scene->selectedObjects().isEmpty();
    for (const char* name : {"Action_Ausschneiden", "Action_Kopieren"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(objects);
    // Asks for currentBand and not selectedBand because the two move commands act on the current
    // one.
    const bool band = !m_scene->currentBand().isEmpty();
    for (const char* name : {"Action_BandHoch", "Action_BandRunter"})
        if (QAction* a = action(QLatin1String(name)))
            a->setEnabled(band);
    m_properties->showSelection(m_scene->selectedObjects(), m_scene->selectedBand(), m_scene->page());
}

// An unnamed report with changes reads "Reportdesigner - Neuer Report *".
void ReportDesignerDialog::updateTitle()
{
    const QString name = m_report.ReportName.isEmpty() ? QStringLiteral("Neuer Report") : m_report.ReportName;
    setWindowTitle(QStringLiteral("Reportdesigner - ") + name +
                   (m_model->isModified() ? QStringLiteral(" *") : QString()));
}

void ReportDesignerDialog::updatePageTabs()
{
    const auto& pages = m_model->definition().pages;
    // Adding, removing or selecting a tab emits currentChanged, which would call setCurrentPage in
    // the middle of the update.
    const QSignalBlocker quiet(m_pages);
    // Surplus tabs go from the end whichever page was removed, as the loop below sets the texts
    // anew. If page 2 of 3 goes, the third tab is dropped and the second takes the last page's
    // name.
    while (m_pages->count() > static_cast<int>(pages.size()))
        m_pages->removeTab(m_pages->count() - 1);
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString text = pages[i].name.isEmpty() ? QStringLiteral("Seite %1").arg(i + 1) : pages[i].name;
        if (static_cast<int>(i) < m_pages->count())
            m_pages->setTabText(static_cast<int>(i), text);
        else
            m_pages->addTab(text);
    }
    m_pages->setCurrentIndex(m_scene->page());
    // A single page needs no tabs.
    m_pages->setVisible(pages.size() > 1);
}

void ReportDesignerDialog::setCurrentPage(int page)
{
    m_scene->setPage(page);
    const QSignalBlocker quiet(m_pages);
    // Takes the page from the scene and not from the argument, so the tab shows what the scene
    // really displays.
    m_pages->setCurrentIndex(m_scene->page());
    selectionChanged();
}

// Finds the band for new objects: the current one, else the page's first master data band, else
// its first band. The name is empty if the page has no bands, and callers must cope with that.
QString ReportDesignerDialog::targetBand() const
{
    const QString current = m_scene->currentBand();
    if (!current.isEmpty())
        return current;
    const auto& bands = m_model->definition().pages[static_cast<size_t>(m_scene->page())].bands;
    for (const ReportBand& band : bands)
        if (band.type == BandType::MasterData)
            return band.name;
    return bands.empty() ? QString() : bands.front().name;
}

void ReportDesignerDialog::commitPendingEdit()
{
    QWidget* focused = QApplication::focusWidget();
    // Focus in another window is left alone.
    if (!focused || !isAncestorOf(focused))
        return;
    // Line edits and spin boxes take their text over when they lose the focus.
    focused->clearFocus();
    // Gives the focus back so that the user can go on typing where they were.
    focused->setFocus(Qt::OtherFocusReason);
}

// Returns whether a preview is shown. It is reached from the menu and from the tab, and a failure
// leads back to the design tab.
bool ReportDesignerDialog::showPreview()
{
    commitPendingEdit();
    delete m_preview;
    // PrepareForOutput works on the report and not on the model, so the report gets the current
    // design first.
    m_report.Definition() = m_model->definition();
    std::optional<PreparedReport> prepared;
    try {
        // Override cursors stack, so each set needs exactly one restore. For a data error it comes
        // before the message box, which then shows the normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        prepared = m_report.PrepareForOutput();
        QApplication::restoreOverrideCursor();
    } catch (const AbortOperation&) {
        // An abort gets no message; the missing result below is enough to return to the design.
        QApplication::restoreOverrideCursor();
    } catch (const DataError& e) {
        QApplication::restoreOverrideCursor();
        ShowError(e.message());
    }
    if (!prepared) {
        m_ui->TabWidget_Design->setCurrentIndex(TabDesign);
        return false;
    }
    m_preview = new ReportPreviewDialog(m_report, std::move(*prepared), m_ui->Tab_Preview);
    // Turns the dialog into a plain child that can sit inside the tab instead of opening its own
    // window.
    m_preview->setWindowFlags(Qt::Widget);
    m_ui->verticalLayout_Preview->addWidget(m_preview);
    // "Schließen" of the preview goes back to the design.
    connect(m_preview, &QDialog::finished, this, [this] { m_ui->TabWidget_Design->setCurrentIndex(TabDesign); });
    // Without the blocker, a preview started from the menu would switch the tab and so run this
    // method a second time.
    const QSignalBlocker quiet(m_ui->TabWidget_Design);
    m_ui->TabWidget_Design->setCurrentIndex(TabPreview);
    m_preview->show();
    // The page width is known once the tab has laid the preview out.
    m_ui->verticalLayout_Preview->activate();
    // The outer layout was activated first: it gives the preview its size, which the inner layout
    // then divides up.
    m_preview->layout()->activate();
    m_preview->setZoom(0);
    return true;
}

// Returns false if the report was not saved. The model then stays modified, and confirmClose keeps
// the window open.
bool ReportDesignerDialog::save(bool saveAs)
{
    commitPendingEdit();
    if (!m_report.DesignerSaveReport(m_model->definition(), saveAs))
        return false;
    m_saved = true;
    m_original = m_report.Definition();
    // Saving may have changed name or description. They are taken over before markSaved, so that
    // they belong to the saved state.
    m_model->setReportInfo(m_report.ReportName, m_report.Description);
    m_model->markSaved();
    updateTitle();
    return true;
}

// Replaces the design in the model only; the report itself is not touched until a preview or a
// save.
void ReportDesignerDialog::loadFromFile()
{
    // The dialog starts in "Reports" below the current directory, or in the home directory if that
    // folder doesn't exist.
    const QDir reports(QDir::current().absoluteFilePath(QStringLiteral("Reports")));
    const QString file = Dialogs().openFileName(QStringLiteral("Report laden"),
                                                reports.exists() ? reports.absolutePath() : QDir::homePath(),
                                                QStringLiteral("Reportdateien (*.fr3 *.mvr)"));
    if (file.isEmpty())
        return;
    const QString named = QStringLiteral("Die Datei \"%1\"").arg(QDir::toNativeSeparators(file));
    try {
        const QByteArray bytes = ReadBoundedFile(file, named, ReportDefinitionReadBounds());
        QString why;
        const std::optional<ReportDefinition> definition = ParseReportDefinition(QString::fromUtf8(bytes), &why);
        if (!definition) {
            ShowError(named + QStringLiteral(" enthält keinen Report, der hier bearbeitet werden kann.\n") + why);
            return;
        }
        // The selection consists of names from the old definition, so it is dropped before the
        // definition changes.
        m_scene->selectObjects({});
        m_model->replaceDefinition(*definition);
        // The new definition may have fewer pages than the one shown before, so the view starts at
        // the first.
        setCurrentPage(0);
    } catch (const InputRefused& refused) {
        ShowError(refused.message());
    } catch (const std::bad_alloc&) {
        ShowError(named + QStringLiteral(" konnte nicht geladen werden: Es war nicht genug Speicher frei."));
    }
}

void ReportDesignerDialog::copySelection()
{
    const QString text = m_model->copyObjects(m_scene->selectedObjects());
    // Nothing to copy leaves the clipboard as it was.
    if (text.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setData(ObjectsMimeType, text.toUtf8());
    // The clipboard takes ownership of the mime object, so it isn't deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

// Relies on selectionChanged disabling the command when no objects are selected: deleteSelection
// would otherwise remove a selected band that copySelection never copied.
void ReportDesignerDialog::cutSelection()
{
    copySelection();
    deleteSelection();
}

void ReportDesignerDialog::paste()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(ObjectsMimeType))
        return;
    const QString band = targetBand();
    const QString refused = QStringLiteral("Die Objekte der Zwischenablage können nicht eingefügt werden.\n");
    try {
        // Another program may have put anything there: its size is checked before it is decoded.
        const QString text = DecodeBoundedXml(mime->data(ObjectsMimeType), QStringLiteral("Die Reportdefinition"),
                                              ReportDefinitionReadBounds());
        QString why;
        // A reason and pasted names are handled separately, so if both come back, the message is
        // shown and the pasted objects are selected.
        const QStringList pasted = m_model->pasteObjects(text, band, &why);
        if (!why.isEmpty())
            ShowError(refused + why);
        if (!pasted.isEmpty())
            m_scene->selectObjects(pasted);
    } catch (const InputRefused& input) {
        ShowError(refused + input.message());
    } catch (const std::bad_alloc&) {
        ShowError(QStringLiteral("Die Objekte der Zwischenablage können nicht eingefügt werden: Es war nicht genug "
                                 "Speicher frei."));
    }
}

// Objects win over the band: the band is removed only if no object is selected.
void ReportDesignerDialog::deleteSelection()
{
    const QStringList objects = m_scene->selectedObjects();
    if (!objects.isEmpty())
        m_model->removeObjects(objects);
    else if (!m_scene->selectedBand().isEmpty())
        m_model->removeBand(m_scene->selectedBand());
}

// A selected band limits the choice to its own objects. With bands of 2 and 3 objects, no selected
// band gives 5 names, and selecting the second gives 3.
void ReportDesignerDialog::selectAll()
{
    const QString band = m_scene->selectedBand();
    QStringList names;
    for (const ReportBand& b : m_model->definition().pages[static_cast<size_t>(m_scene->page())].bands)
        if (band.isEmpty() || b.name == band)
            for (const ReportObject& o : b.objects)
                names << o.name;
    m_scene->selectObjects(names);
}

void ReportDesignerDialog::insertBand(BandType type)
{
    const QString name = m_model->addBand(m_scene->page(), type, m_scene->currentBand());
    // An empty name means no band was added, and the selection stays.
    if (!name.isEmpty())
        m_scene->selectBand(name);
    m_ui->View_Design->setFocus();
}

void ReportDesignerDialog::insertObject(ObjectType type)
{
    const QString band = targetBand();
    const ReportBand* b = m_model->findBand(band);
    const DesignBandSlot* slot = m_scene->pageLayout().slot(band);
    // The band comes from the model and its slot from the scene's layout. Both are needed, since
    // FreeSpot uses the band's objects and the width of the slot.
    if (!b || !slot)
        return;
    const QString name =
        m_model->addObject(band, type, FreeSpot(*b, DefaultObjectSize(type), slot->area.width(), m_model->grid()));
    if (!name.isEmpty())
        m_scene->selectObjects({name});
    m_ui->View_Design->setFocus();
}

// Works like insertObject for a text bound to a field, but leaves the focus where it is, so that
// further fields can be activated in the tree.
void ReportDesignerDialog::insertField(const QString& dataset, const QString& field)
{
    const QString band = targetBand();
    const ReportBand* b = m_model->findBand(band);
    const DesignBandSlot* slot = m_scene->pageLayout().slot(band);
    if (!b || !slot)
        return;
    const QString name = m_model->addFieldText(
        band, dataset, field, FreeSpot(*b, DefaultObjectSize(ObjectType::Text), slot->area.width(), m_model->grid()));
    if (!name.isEmpty())
        m_scene->selectObjects({name});
}

// Returns whether the window may close. The pending edit is committed before isModified is asked;
// otherwise a value just typed would be lost without a question.
bool ReportDesignerDialog::confirmClose()
{
    commitPendingEdit();
    if (!m_model->isModified())
        return true;
    switch (Dialogs().message(DlgType::Confirmation, QStringLiteral("Reportdesigner"),
                              QStringLiteral("Der Report wurde geändert. Sollen die Änderungen gespeichert werden?"),
                              DlgButton::Yes | DlgButton::No | DlgButton::Cancel)) {
    case DlgButton::Yes:
        // A save that fails or is cancelled returns false and so keeps the window open.
        return save(false);
    case DlgButton::No:
        return true;
    default:
        return false;
    }
}

void ReportDesignerDialog::reject()
{
    // The question runs its own event loop, so another attempt to close can arrive while it is
    // open; it is ignored.
    if (m_closing)
        return;
    m_closing = true;
    const bool close = confirmClose();
    // Reset even when the answer was to stay, or the window could not be closed later.
    m_closing = false;
    if (close)
        QDialog::reject();
}
