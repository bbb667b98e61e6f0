/*
 * Builds the common page of the administration lists: a search field, a grid and a tool bar with
 * navigation and the record count. The constructor wires buttons and keys to shared actions, so
 * each command has one path however it is started. What a search does is left to
 * Action_MasterData_SearchExecute, and the accessors at the end give access to the form's widgets.
 */
#include "shell/admin/admin_list_frame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/dataset/dataset.h"
#include "shell/admin/admin_page.h"
#include "shell/lists/list_frame_support.h"
#include "ui_admin_list_frame.h"

TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT_ADMIN_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl>())
{
    auto* content = new QWidget(ZorvDevPCPanel_Default());
    m_ui->setupUi(content);
    SetUpAdminPage(*this, content);

    // The four actions come back in the order first, prior, next, last, and the tool bar below
    // relies on it.
    const auto navigation = ListFrames::AddNavigationActions(*this, [this](int direction) { navigate(direction); });
    m_actionFirst = navigation[0];
    m_actionPrior = navigation[1];
    m_actionNext = navigation[2];
    m_actionLast = navigation[3];
    m_actionSearch = ListFrames::AddFrameAction(*this, "Action_MasterData_Search", QStringLiteral("Suchen"),
                                                [this] { Action_MasterData_SearchExecute(); });
    m_actionSearch->setIcon(ListFrames::SearchIcon(*this));
    m_ui->SpeedButton_Suchen->setDefaultAction(m_actionSearch);
    // Enter goes through the action, so it does nothing while the action is disabled, just like
    // the button.
    connect(m_ui->Edit_Suchen, &QLineEdit::returnPressed, m_actionSearch, &QAction::trigger);

    // The tool bar: the record actions on the left, the count 3 pixels from the right edge.
    auto* toolBar = qobject_cast<QHBoxLayout*>(ToolBar_Buttons()->layout());
    int position = 0;
    for (QAction* action : {m_actionFirst, m_actionPrior, m_actionNext, m_actionLast}) {
        auto* button = new QToolButton(ToolBar_Buttons());
        // Takes the part after the last underscore: a name such as Action_MasterData_Search would
        // give ToolButton_Search.
        button->setObjectName(QStringLiteral("ToolButton_") + action->objectName().section(u'_', -1));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        // Counting up from 0 puts the buttons before whatever the layout already holds and keeps
        // their order.
        toolBar->insertWidget(position++, button);
    }
    m_countText = new QLabel(QStringLiteral(" Ergebnis der Abfrage: 0 Datensätze "), ToolBar_Buttons());
    m_countText->setObjectName(QStringLiteral("StaticText_Anzahl_DS"));
    m_countText->setFrameShape(QFrame::StyledPanel);
    m_countText->setFrameShadow(QFrame::Sunken);
    toolBar->addWidget(m_countText);
    toolBar->setContentsMargins(toolBar->contentsMargins().left(), toolBar->contentsMargins().top(), 3,
                                toolBar->contentsMargins().bottom());
}

TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::~TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl() = default;

void TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::navigate(int direction)
{
    // Asked for at each call, since the grid's data source may be set or changed after
    // construction. Without one, or with a closed or empty one, the command does nothing.
    Dataset* dataset = m_ui->ZorvDevDbGrid_Masterdata->DataSource();
    if (dataset && dataset->active() && !dataset->isEmpty())
        ListFrames::NavigateDataSet(dataset, direction);
}

QString TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::AbfragemengeText(const Dataset* dataset)
{
    return ListFrames::DataSetCountText(dataset);
}

void TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::RefreshAbfragemenge(Dataset* dataset)
{
    // The blanks on both sides keep the text off the label's frame, as in the text set at the
    // start.
    m_countText->setText(QLatin1Char(' ') + AbfragemengeText(dataset) + QLatin1Char(' '));
}

QLineEdit* TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::Edit_Suchen() const
{
    return m_ui->Edit_Suchen;
}
QToolButton* TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::SpeedButton_Suchen() const
{
    return m_ui->SpeedButton_Suchen;
}
TZorvDevDbGrid* TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::ZorvDevDbGrid_Masterdata() const
{
    return m_ui->ZorvDevDbGrid_Masterdata;
}
