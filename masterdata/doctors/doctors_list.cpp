/*
 * Fills a read-only grid of doctors by search and opens the doctor of the selected row. The
 * constructor sets up the dataset, grid and edit action but runs no statement; AfterConstruction
 * starts the first search. A search and a refresh both go through Action_SearchExecute, which puts
 * a new statement on m_liste. Double click, Enter and the tool button all end in EditArzt, which
 * reads the key from the current row of that same dataset.
 */
#include "masterdata/doctors/doctors_list.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "masterdata/doctors/doctors_sql.h"
#include "masterdata/reports/masterdata_reports.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/window/main_window_services.h"

TFRAME_Aerzte_Uebersicht_ZorvDevCtrl::TFRAME_Aerzte_Uebersicht_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Ärzteliste"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_Liste"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    // Action_SearchExecute builds its statement from this builder, so the columns must be set
    // before the first search.
    ListSql()->SelectFields() = DoctorListFields();

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    TZorvDevColumn* lanr = grid->Columns().Add(QStringLiteral("VertragsArztNr"), QStringLiteral("Vt-ANr"), 90);
    lanr->SetDescription(QStringLiteral("Vertragsarztnummer"));
    grid->Columns()
        .Add(QStringLiteral("Arzt"), QStringLiteral("Arzt"), 260)
        ->SetSortState(TZorvDevSorting::ssAscending);
    grid->Columns().Add(QStringLiteral("Anschrift"), QStringLiteral("Anschrift"), 320);
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_liste);
    grid->OnCellDblClick = [this](TZorvDevColumn*) { RunAtScreenBoundary([this] { EditArzt(); }); };
    grid->OnIndicatorsDblClick = [this](QObject*) { RunAtScreenBoundary([this] { EditArzt(); }); };
    // Lets eventFilter see the grid's key presses before the grid handles them.
    grid->installEventFilter(this);

    Action_Search()->setToolTip(QStringLiteral("Arzt suchen"));
    m_edit = new QAction(QStringLiteral("Arztdaten bearbeiten"), this);
    m_edit->setObjectName(QStringLiteral("Action_Arztdaten_bearbeiten"));
    m_edit->setToolTip(QStringLiteral("Arztdaten bearbeiten"));
    connect(m_edit, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { EditArzt(); }); });
    auto* button = new QToolButton(ToolBar_Buttons());
    button->setObjectName(QStringLiteral("ToolButton_Arztdaten_bearbeiten"));
    // The button takes its text, hint and click from m_edit, so it needs no handler of its own.
    button->setDefaultAction(m_edit);
    button->setAutoRaise(true);
    static_cast<QBoxLayout*>(ToolBar_Buttons()->layout())->insertWidget(0, button);
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
    AddMasterdataReport(*this, QStringLiteral("aerzteliste.xml"));
}

TFRAME_Aerzte_Uebersicht_ZorvDevCtrl::~TFRAME_Aerzte_Uebersicht_ZorvDevCtrl() = default;

void TFRAME_Aerzte_Uebersicht_ZorvDevCtrl::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    // The list is filled at once, with the text the search box holds at this moment.
    Action_SearchExecute();
}

void TFRAME_Aerzte_Uebersicht_ZorvDevCtrl::Action_SearchExecute()
{
    OpenQuerySQL(&m_liste, SqlDoctorList(*ListSql(), SearchSql()->SelectFields(), Edit_Suchen()->text()));
    ShowRecordCount(&m_liste);
    // SqlDoctorList appends no ORDER BY, so the grid's sort handler runs after each opening.
    ZorvDevDbGrid_MasterdataGridSortChange();
}

void TFRAME_Aerzte_Uebersicht_ZorvDevCtrl::EditArzt()
{
    // An empty result has no row to take the key from; Enter or a double click then does nothing.
    if (m_liste.active() && !m_liste.isEmpty())
        RequireMainWindow().ShowArzt(m_liste.fieldByName(QStringLiteral("Arzt_ID")).asString());
}

bool TFRAME_Aerzte_Uebersicht_ZorvDevCtrl::CanPrint()
{
    if (!TFRAME_DEFAULT_LIST_ZorvDevCtrl::CanPrint())
        return false;
    // Reached only when the base class agrees. The report gets the grid's own dataset, so it
    // prints the result of the last search.
    AddReportDataSet(QStringLiteral("Aerzteliste"), &m_liste);
    return true;
}

bool TFRAME_Aerzte_Uebersicht_ZorvDevCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ZorvDevDbGrid_Masterdata() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad. Returning true keeps
        // the grid from handling the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_edit->trigger();
            return true;
        }
    }
    return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
}
