/*
 * Supplies the search, navigation and count plumbing of a list on a page container, with the
 * search itself left to the derived screen. Enter and the search button both trigger one action,
 * which calls the virtual Action_SearchExecute. From there a screen can call BuildSearchLines,
 * append its own lines, then call OpenSqlLines and finally ShowRecordCount. These steps share
 * m_sqlLines, so the lines must be built before they are opened, and a new build discards the
 * previous ones.
 */
#include "shell/lists/frame_list_ctrl.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>

#include <array>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/dataset/dataset.h"
#include "shell/frames/page_frame.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/list_frame_support.h"
#include "ui_frame_list_ctrl.h"

TFRAME_DEFAULT_LIST_ZorvDevCtrl::TFRAME_DEFAULT_LIST_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT(owner), m_ui(std::make_unique<Ui::TFRAME_DEFAULT_LIST_ZorvDevCtrl>())
{
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    SetUpPageFrame(*this, content, *m_ui->ZorvDevPanelControl_Default, {hbsClose});
    // A placeholder title that asks to be overwritten; a screen replaces it through SetFrameTitle.
    m_ui->ZorvDevPCPanel_Default->SetCaption(QStringLiteral("Übersicht - Bereich - Liste (überschreiben)"));

    m_listSql = new TZorvDevDynFrameSQL(this);
    m_listSql->setObjectName(QStringLiteral("ListSql"));
    m_searchSql = new TZorvDevDynFrameSQL(this);
    m_searchSql->setObjectName(QStringLiteral("SearchSql"));

    const auto navigation = ListFrames::AddNavigationActions(*this, [this](int direction) {
        // Indexed by direction, 0 for first up to 3 for last, in the same order in which the
        // actions are taken from navigation below. Member pointers to virtual methods reach the
        // screen's override.
        const std::array<void (TFRAME_DEFAULT_LIST_ZorvDevCtrl::*)(), 4> handlers{
            &TFRAME_DEFAULT_LIST_ZorvDevCtrl::Action_MasterData_FirstExecute,
            &TFRAME_DEFAULT_LIST_ZorvDevCtrl::Action_MasterData_PriorExecute,
            &TFRAME_DEFAULT_LIST_ZorvDevCtrl::Action_MasterData_NextExecute,
            &TFRAME_DEFAULT_LIST_ZorvDevCtrl::Action_MasterData_LastExecute};
        (this->*handlers[direction])();
    });
    m_actionFirst = navigation[0];
    m_actionPrior = navigation[1];
    m_actionNext = navigation[2];
    m_actionLast = navigation[3];
    m_actionSearch = ListFrames::AddFrameAction(*this, "Action_Search", QStringLiteral("Suchen"),
                                                [this] { Action_SearchExecute(); });
    m_actionSearch->setIcon(ListFrames::SearchIcon(*this));
    m_ui->ToolButton_First->setDefaultAction(m_actionFirst);
    m_ui->ToolButton_Prior->setDefaultAction(m_actionPrior);
    m_ui->ToolButton_Next->setDefaultAction(m_actionNext);
    m_ui->ToolButton_Last->setDefaultAction(m_actionLast);
    // As default action it gives the button its icon, text and enabled state, and disabling the
    // action stops both the button and Enter in the edit.
    m_ui->SpeedButton_Suchen->setDefaultAction(m_actionSearch);

    // Enter in the search edit searches and goes no further.
    connect(m_ui->Edit_Suchen, &QLineEdit::returnPressed, m_actionSearch, &QAction::trigger);
    m_ui->ZorvDevDbGrid_Masterdata->SetSortByTitleClick(true);
    // Runs when the user sorts by a column title, which the line above switches on. The inner call
    // is virtual, so a screen can replace the sorting.
    connect(m_ui->ZorvDevDbGrid_Masterdata, &TZorvDevDbGrid::GridSortChanged, this,
            [this] { RunAtScreenBoundary([this] { ZorvDevDbGrid_MasterdataGridSortChange(); }); });

    // Without behaviour of a screen these would promise what nobody does.
    m_ui->SpeedButton_Feldliste->hide();
    m_ui->SpeedButton_Suchen_InFeldern->hide();
    m_ui->Panel_Filter->hide();
}

TFRAME_DEFAULT_LIST_ZorvDevCtrl::~TFRAME_DEFAULT_LIST_ZorvDevCtrl() = default;

void TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction()
{
    TFRAME_DEFAULT::AfterConstruction();
    // Gives the count text its first size, before any ShowRecordCount has run; the base class has
    // to finish its own part first.
    PlaceRecordCount();
}

void TFRAME_DEFAULT_LIST_ZorvDevCtrl::SetFrameTitle(const QString& text)
{
    SetPageFrameTitle(*m_ui->ZorvDevPanelControl_Default, text);
}

QString TFRAME_DEFAULT_LIST_ZorvDevCtrl::ReportAreaCaption() const
{
    // Reads from the same container that SetFrameTitle writes to, so a title set there is also the
    // one reported.
    return PageFrameTitle(*m_ui->ZorvDevPanelControl_Default);
}

void TFRAME_DEFAULT_LIST_ZorvDevCtrl::NavigateDataSet(Dataset* query, int direction)
{
    ListFrames::NavigateDataSet(query, direction);
}

bool TFRAME_DEFAULT_LIST_ZorvDevCtrl::OpenQuerySQL(Dataset* query, const QString& statement)
{
    // The true asks for the move to the first record; TFRAME_DEFAULT_LIST passes false to the same
    // helper and leaves the position alone.
    return ListFrames::OpenQuerySQL(query, statement, true);
}

QStringList& TFRAME_DEFAULT_LIST_ZorvDevCtrl::BuildSearchLines(const QString& table, const QString& joins,
                                                               bool archiveSearch)
{
    // Assigns rather than appends, so lines left from an earlier search are gone. The statement is
    // cut at the same line break that OpenSqlLines joins with: two lines from ListSql plus one
    // appended by the screen give a statement of three lines.
    m_sqlLines =
        m_listSql->BuildSelectSQL(&m_searchSql->SelectFields(), m_ui->Edit_Suchen->text(), table, joins, archiveSearch)
            .split(QStringLiteral("\r\n"));
    // This is the member itself, not a copy: lines appended through the reference are the ones
    // OpenSqlLines sends.
    return m_sqlLines;
}

bool TFRAME_DEFAULT_LIST_ZorvDevCtrl::OpenSqlLines(Dataset* query)
{
    // Takes the lines as they stand, including changes made through SqlLines(), and does not build
    // them anew.
    return OpenQuerySQL(query, m_sqlLines.join(QStringLiteral("\r\n")));
}

QString TFRAME_DEFAULT_LIST_ZorvDevCtrl::RecordCountText(const Dataset* dataset, int notCounted)
{
    // The order of the tests matters: the count is read only from a dataset that exists and is
    // open. With 12 rows and 1 not counted the text speaks of 11; with 1 row and 1 not counted it
    // reports no records.
    if (!dataset || !dataset->active() || dataset->recordCount() == notCounted)
        return QStringLiteral("Keine Datensätze verfügbar!");
    return ListFrames::ResultCountText(dataset->recordCount() - notCounted);
}

void TFRAME_DEFAULT_LIST_ZorvDevCtrl::ShowRecordCount(Dataset* dataset, int notCounted)
{
    m_ui->StaticText_Anzahl_DS->setText(QLatin1Char(' ') + RecordCountText(dataset, notCounted) + QLatin1Char(' '));
    // The new text may be longer or shorter, and without this the label would keep the size of the
    // old one.
    PlaceRecordCount();
}

QString TFRAME_DEFAULT_LIST_ZorvDevCtrl::BuildLikeCondition(const QString& value, int mode)
{
    return SqlLikeCondition(value, mode);
}

void TFRAME_DEFAULT_LIST_ZorvDevCtrl::PlaceRecordCount()
{
    // The tool bar's layout keeps the text 3 pixels from its right edge; it only needs its size.
    m_ui->StaticText_Anzahl_DS->adjustSize();
    // Tells the surrounding layout that the size has changed, so that it places the label again.
    m_ui->StaticText_Anzahl_DS->updateGeometry();
}

void TFRAME_DEFAULT_LIST_ZorvDevCtrl::ZorvDevDbGrid_MasterdataGridSortChange()
{
    // An override replaces this completely; a screen that only wants to add something must also
    // call this version to keep the sorting.
    ListFrames::ApplyGridSortToQuery(*m_ui->ZorvDevDbGrid_Masterdata);
}

// This and the getters below return widgets of the form, which exist from the constructor on and
// belong to the widget tree, so callers must not delete them.
TZorvDevPanelControl* TFRAME_DEFAULT_LIST_ZorvDevCtrl::ZorvDevPanelControl_Default() const
{
    return m_ui->ZorvDevPanelControl_Default;
}
TZorvDevPCPanel* TFRAME_DEFAULT_LIST_ZorvDevCtrl::ZorvDevPCPanel_Default() const
{
    return m_ui->ZorvDevPCPanel_Default;
}
QWidget* TFRAME_DEFAULT_LIST_ZorvDevCtrl::GridPanel_Default() const
{
    return m_ui->GridPanel_Default;
}
QWidget* TFRAME_DEFAULT_LIST_ZorvDevCtrl::Panel_Suchen_Buttons() const
{
    return m_ui->Panel_Suchen_Buttons;
}
QLineEdit* TFRAME_DEFAULT_LIST_ZorvDevCtrl::Edit_Suchen() const
{
    return m_ui->Edit_Suchen;
}
QToolButton* TFRAME_DEFAULT_LIST_ZorvDevCtrl::SpeedButton_Suchen() const
{
    return m_ui->SpeedButton_Suchen;
}
// Hidden by the constructor; a screen that uses it must connect it and show it.
QToolButton* TFRAME_DEFAULT_LIST_ZorvDevCtrl::SpeedButton_Feldliste() const
{
    return m_ui->SpeedButton_Feldliste;
}
QToolButton* TFRAME_DEFAULT_LIST_ZorvDevCtrl::SpeedButton_Suchen_InFeldern() const
{
    return m_ui->SpeedButton_Suchen_InFeldern;
}
QWidget* TFRAME_DEFAULT_LIST_ZorvDevCtrl::Panel_MasterGridContainer() const
{
    return m_ui->Panel_MasterGridContainer;
}
TZorvDevDbGrid* TFRAME_DEFAULT_LIST_ZorvDevCtrl::ZorvDevDbGrid_Masterdata() const
{
    return m_ui->ZorvDevDbGrid_Masterdata;
}
QSplitter* TFRAME_DEFAULT_LIST_ZorvDevCtrl::Splitter_Filterpanel() const
{
    return m_ui->Splitter_Filterpanel;
}
QWidget* TFRAME_DEFAULT_LIST_ZorvDevCtrl::Panel_Filter() const
{
    return m_ui->Panel_Filter;
}
// This class connects nothing to the box, so ticking it has no effect until a screen handles it.
QCheckBox* TFRAME_DEFAULT_LIST_ZorvDevCtrl::CheckBox_Filter_Enabled() const
{
    return m_ui->CheckBox_Filter_Enabled;
}
QWidget* TFRAME_DEFAULT_LIST_ZorvDevCtrl::ToolBar_Buttons() const
{
    return m_ui->ToolBar_Buttons;
}
// The four navigation buttons mirror their actions; change the enabled state on the action, or the
// next change of the action overwrites it.
QToolButton* TFRAME_DEFAULT_LIST_ZorvDevCtrl::ToolButton_First() const
{
    return m_ui->ToolButton_First;
}
QToolButton* TFRAME_DEFAULT_LIST_ZorvDevCtrl::ToolButton_Prior() const
{
    return m_ui->ToolButton_Prior;
}
QToolButton* TFRAME_DEFAULT_LIST_ZorvDevCtrl::ToolButton_Next() const
{
    return m_ui->ToolButton_Next;
}
QToolButton* TFRAME_DEFAULT_LIST_ZorvDevCtrl::ToolButton_Last() const
{
    return m_ui->ToolButton_Last;
}
// A screen that sets this text directly should call PlaceRecordCount afterwards, as
// ShowRecordCount does.
QLabel* TFRAME_DEFAULT_LIST_ZorvDevCtrl::StaticText_Anzahl_DS() const
{
    return m_ui->StaticText_Anzahl_DS;
}
