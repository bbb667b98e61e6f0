/*
 * Wires a list form to its actions, its search-field menu and its filter window, and leaves the
 * real work of searching and opening records to virtual handlers. User input arrives through
 * actions, grid callbacks or the event filter and ends in one of those handlers. The ticks of the
 * menu and the select fields of m_searchSql describe the same choice and have to change together.
 * The grid's dataset is the common source for the field items, the filter state and the filter
 * window, and it is fetched anew each time it is needed.
 */
#include "shell/lists/frame_list.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

#include "components/grid/db_grid.h"
#include "data/dataset/dataset.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/filter_options.h"
#include "shell/lists/list_frame_support.h"
#include "ui_frame_list.h"

namespace {
// Marks the menu items that stand for a field. The archive action, the item for all fields and the
// heading do not carry it, so loops over the menu pass them by.
const QString kSearchItemPrefix = QStringLiteral("SearchItem_");

// The field an item of the search-field menu stands for.
QString searchFieldName(const QAction* item)
{
    // The stored data comes first because it holds the exact field name, while the caption may
    // contain extra ampersands. An item without data falls back to its caption, so "&Ort" yields
    // "Ort".
    const QString name = item->data().toString();
    if (!name.isEmpty())
        return name;
    QString caption = item->text();
    return caption.remove(u'&');
}
} // namespace

TFRAME_DEFAULT_LIST::TFRAME_DEFAULT_LIST(QObject* owner)
    : TFRAME_DEFAULT(owner), m_ui(std::make_unique<Ui::TFRAME_DEFAULT_LIST>())
{
    // The form gets a widget of its own in the client area; the layout without margins makes it
    // fill that area.
    auto* content = new QWidget(ClientArea());
    m_ui->setupUi(content);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);

    m_listSql = new TZorvDevDynFrameSQL(this, TZorvDevDynFrameSQL::EmptyTextQuote::Double);
    m_listSql->setObjectName(QStringLiteral("ListSql"));
    m_searchSql = new TZorvDevDynFrameSQL(this, TZorvDevDynFrameSQL::EmptyTextQuote::Double);
    m_searchSql->setObjectName(QStringLiteral("SearchSql"));

    using ListFrames::AddFrameAction;
    using ListFrames::AddNavigationActions;
    m_actionArchive = AddFrameAction(*this, "Action_SetArchivSuche", QStringLiteral("Archivsuche durchführen"),
                                     [this] { Action_SetArchivSucheExecute(); });
    m_actionArchive->setCheckable(true);
    const auto navigation = AddNavigationActions(*this, [this](int direction) {
        // The direction is the index into this table: 0 first, 1 prior, 2 next, 3 last. The calls
        // through member pointers are still virtual, so a screen's override runs. Changing the
        // order here would make the buttons move the wrong way.
        const std::array<void (TFRAME_DEFAULT_LIST::*)(), 4> handlers{
            &TFRAME_DEFAULT_LIST::Action_MasterData_FirstExecute, &TFRAME_DEFAULT_LIST::Action_MasterData_PriorExecute,
            &TFRAME_DEFAULT_LIST::Action_MasterData_NextExecute, &TFRAME_DEFAULT_LIST::Action_MasterData_LastExecute};
        (this->*handlers[direction])();
    });
    m_actionFirst = navigation[0];
    m_actionPrior = navigation[1];
    m_actionNext = navigation[2];
    m_actionLast = navigation[3];
    m_actionOpenRecord =
        AddFrameAction(*this, "Action_Open_Edit_SelectedRecord", QStringLiteral("Detailformular öffnen"),
                       [this] { Action_Open_Edit_SelectedRecordExecute(); });
    m_actionOpenRecord->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_ui->SpeedButton_Search->setIcon(ListFrames::SearchIcon(*this));
    m_ui->ToolButton_Nav_First->setDefaultAction(m_actionFirst);
    m_ui->ToolButton_Nav_Prior->setDefaultAction(m_actionPrior);
    m_ui->ToolButton_Nav_Next->setDefaultAction(m_actionNext);
    m_ui->ToolButton_Nav_Last->setDefaultAction(m_actionLast);
    m_ui->ToolButton_Edit_SelectedRecord->setDefaultAction(m_actionOpenRecord);

    m_searchFieldsMenu = new QMenu(this);
    m_searchFieldsMenu->setObjectName(QStringLiteral("PopupMenu_SearchFields"));
    m_searchFieldsMenu->addAction(m_actionArchive);
    m_searchFieldsMenu->addSeparator();
    m_itemAll = m_searchFieldsMenu->addAction(QStringLiteral("Alle Felder durchsuchen"));
    m_itemAll->setObjectName(QStringLiteral("Item_SearchFields_All"));
    m_itemAll->setCheckable(true);
    m_itemAll->setChecked(true);
    // The signal triggered comes from a click or trigger(), not from setChecked(), so the handlers
    // may set ticks without calling themselves again.
    connect(m_itemAll, &QAction::triggered, this, [this] { Item_SearchFields_AllClick(m_itemAll); });
    m_searchFieldsMenu->addSeparator();
    QAction* heading = m_searchFieldsMenu->addAction(QStringLiteral("-- Feldauswahl Suchfelder  --"));
    // Disabled, so it serves as a heading only. The field items are appended below it when the
    // menu opens.
    heading->setEnabled(false);
    // Fields are read on opening rather than here, since no query is open while the frame is being
    // constructed.
    connect(m_searchFieldsMenu, &QMenu::aboutToShow, this,
            [this] { RunAtScreenBoundary([this] { PopupMenu_SearchFieldsPopup(); }); });
    m_ui->ToolButton_SearchField->setMenu(m_searchFieldsMenu);

    // The filter button opens the filter window where its menu would have popped up; its down
    // state shows whether the list is filtered.
    m_filterDummyMenu = new QMenu(this);
    m_filterDummyMenu->setObjectName(QStringLiteral("PopupMenu_FilterDummy"));
    connect(m_ui->ToolButton_Filter, &QToolButton::clicked, this, [this] {
        Dataset* dataset = m_ui->ZorvDevDbGrid_Masterdata->DataSource();
        // The click may have toggled the button itself, so its state is set again from the
        // dataset. Without a dataset it shows as not filtered.
        m_ui->ToolButton_Filter->setChecked(dataset && dataset->filtered());
        const QPoint corner = m_ui->ToolButton_Filter->mapToGlobal(m_ui->ToolButton_Filter->rect().bottomLeft());
        RunAtScreenBoundary([this, corner] { PopupMenu_FilterDummyPopup(corner); });
    });
    m_ui->ToolButton_SearchField->hide();
    m_ui->ToolButton_Filter->hide();

    // Going through click() means that a disabled search button also blocks Enter in the edit.
    connect(m_ui->Edit_Suchen, &QLineEdit::returnPressed, m_ui->SpeedButton_Search, &QToolButton::click);
    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid_Masterdata;
    grid->SetSortByTitleClick(true);
    // Needed for Enter in the grid, which eventFilter catches before the grid sees the key.
    grid->installEventFilter(this);
    grid->OnCellDblClick = [this](TZorvDevColumn*) { m_actionOpenRecord->trigger(); };
    grid->OnIndicatorsDblClick = [this](QObject*) { m_actionOpenRecord->trigger(); };
    connect(grid, &TZorvDevDbGrid::GridSortChanged, this,
            [this] { RunAtScreenBoundary([this] { ZorvDevDbGrid_MasterdataGridSortChange(); }); });
}

TFRAME_DEFAULT_LIST::~TFRAME_DEFAULT_LIST() = default;

bool TFRAME_DEFAULT_LIST::ArchiveSearch() const
{
    return m_actionArchive->isChecked();
}

void TFRAME_DEFAULT_LIST::InitFrameExecute()
{
    TFRAME_DEFAULT::InitFrameExecute();
    // Carries out pending layout work at once instead of waiting for the event loop, so the grid
    // panel's geometry is settled when this returns.
    if (QLayout* layout = m_ui->GridPanel_Liste->layout())
        layout->activate();
}

bool TFRAME_DEFAULT_LIST::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ZorvDevDbGrid_Masterdata && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad. Returning true keeps
        // the key from the grid; everything else goes on to the base class.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_actionOpenRecord->trigger();
            return true;
        }
    }
    return TFRAME_DEFAULT::eventFilter(watched, event);
}

void TFRAME_DEFAULT_LIST::NavigateDataSet(Dataset* query, int direction)
{
    ListFrames::NavigateDataSet(query, direction);
}

bool TFRAME_DEFAULT_LIST::OpenQuerySQL(Dataset* query, const QString& statement)
{
    return ListFrames::OpenQuerySQL(query, statement, false);
}

QString TFRAME_DEFAULT_LIST::RecordCountText(const Dataset* query)
{
    return ListFrames::DataSetCountText(query);
}

void TFRAME_DEFAULT_LIST::ShowRecordCount(Dataset* query)
{
    m_ui->Label_Abfragemenge->setText(RecordCountText(query));
}

void TFRAME_DEFAULT_LIST::ZorvDevDbGrid_MasterdataGridSortChange()
{
    ListFrames::ApplyGridSortToQuery(*m_ui->ZorvDevDbGrid_Masterdata);
}

void TFRAME_DEFAULT_LIST::PopupMenu_SearchFieldsPopup()
{
    Dataset* query = m_ui->ZorvDevDbGrid_Masterdata->DataSource();
    if (!ListFrames::IsOpenQuery(query))
        return;
    // Collects the names already in the menu. Items are added but not removed here, so opening the
    // menu again keeps the user's ticks, and a field of an earlier query keeps its item.
    QStringList present;
    for (const QAction* item : m_searchFieldsMenu->actions())
        if (item->objectName().startsWith(kSearchItemPrefix))
            present << searchFieldName(item);
    for (const QString& name : query->fieldNames()) {
        if (present.contains(name))
            continue;
        // A copy, because replace() changes the string in place and the plain name is still needed
        // below. A menu takes a single ampersand as a shortcut mark, so the field "A&B" gets the
        // caption "A&&B" while its data stays "A&B".
        QString caption = name;
        QAction* item = m_searchFieldsMenu->addAction(caption.replace(u'&', QLatin1String("&&")));
        item->setObjectName(kSearchItemPrefix + name);
        item->setData(name);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this,
                [this, item] { RunAtScreenBoundary([this, item] { Item_SearchFields_AllClick(item); }); });
    }
}

void TFRAME_DEFAULT_LIST::Item_SearchFields_AllClick(QAction* sender)
{
    if (sender != m_itemAll) {
        ToggleSearchField(sender);
        return;
    }
    // The fields are emptied along with the ticks; doing only one of the two would let the menu
    // show a different choice from the one searched.
    m_searchSql->SelectFields().clear();
    for (QAction* item : m_searchFieldsMenu->actions())
        if (item->objectName().startsWith(kSearchItemPrefix))
            item->setChecked(false);
    // A click on this item while it was ticked has just unticked it, so the tick is set again. The
    // way to leave it is to tick a field.
    m_itemAll->setChecked(true);
}

void TFRAME_DEFAULT_LIST::ToggleSearchField(QAction* item)
{
    if (!item)
        return;
    const QString name = searchFieldName(item);
    QStringList& fields = m_searchSql->SelectFields();
    // Qt changes the tick before it emits triggered, so this is already the new state.
    if (item->isChecked()) {
        if (!fields.contains(name))
            fields << name;
    } else {
        fields.removeAll(name);
    }
    // An empty list stands for all fields. Ticking "Ort" as the first field gives one entry and
    // unticks the item for all; unticking "Ort" again empties the list and brings that tick back.
    m_itemAll->setChecked(fields.isEmpty());
}

TFORM_FILTEROPTIONS_DEFAULT_LIST* TFRAME_DEFAULT_LIST::FilterWindow()
{
    // The QPointer turns null if the window is destroyed, and the next call then creates a new
    // one.
    if (!m_filterWindow) {
        m_filterWindow = new TFORM_FILTEROPTIONS_DEFAULT_LIST(this);
        m_filterWindow->setObjectName(QStringLiteral("FilterWindow"));
    }
    return m_filterWindow;
}

void TFRAME_DEFAULT_LIST::ShowFilterWindow(const QPoint& globalPos)
{
    FilterWindow();
    // Handed over at each showing, as the grid may have been given another dataset since the last
    // time.
    m_filterWindow->SetDataSet(m_ui->ZorvDevDbGrid_Masterdata->DataSource());
    m_filterWindow->move(globalPos);
    m_filterWindow->show();
    // For a window that is already open show() changes nothing, so it is brought to the front and
    // given the focus here.
    m_filterWindow->raise();
    m_filterWindow->activateWindow();
}

QWidget* TFRAME_DEFAULT_LIST::Panel_Toolbar() const
{
    return m_ui->Panel_Toolbar;
}
QLineEdit* TFRAME_DEFAULT_LIST::Edit_Suchen() const
{
    return m_ui->Edit_Suchen;
}
QToolButton* TFRAME_DEFAULT_LIST::SpeedButton_Search() const
{
    return m_ui->SpeedButton_Search;
}
QWidget* TFRAME_DEFAULT_LIST::ToolBar_SearchFields() const
{
    return m_ui->ToolBar_SearchFields;
}
QToolButton* TFRAME_DEFAULT_LIST::ToolButton_SearchField() const
{
    return m_ui->ToolButton_SearchField;
}
// Hidden by the constructor. A screen that shows it need not set its checked state on a click,
// since the click handler takes it from the dataset.
QToolButton* TFRAME_DEFAULT_LIST::ToolButton_Filter() const
{
    return m_ui->ToolButton_Filter;
}
QWidget* TFRAME_DEFAULT_LIST::GridPanel_Liste() const
{
    return m_ui->GridPanel_Liste;
}
TZorvDevDbGrid* TFRAME_DEFAULT_LIST::ZorvDevDbGrid_Masterdata() const
{
    return m_ui->ZorvDevDbGrid_Masterdata;
}
QWidget* TFRAME_DEFAULT_LIST::Panel_Toolbar_bottom() const
{
    return m_ui->Panel_Toolbar_bottom;
}
// ShowRecordCount replaces the whole text, so anything a screen writes here lasts until the next
// count.
QLabel* TFRAME_DEFAULT_LIST::Label_Abfragemenge() const
{
    return m_ui->Label_Abfragemenge;
}
QWidget* TFRAME_DEFAULT_LIST::ToolBar_Bottom() const
{
    return m_ui->ToolBar_Bottom;
}
// Follows its default action: enable or disable Action_Open_Edit_SelectedRecord rather than this
// button, so that Enter and double click in the grid are covered too.
QToolButton* TFRAME_DEFAULT_LIST::ToolButton_Edit_SelectedRecord() const
{
    return m_ui->ToolButton_Edit_SelectedRecord;
}
