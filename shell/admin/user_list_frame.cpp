/*
 * Shows the users in a read-only, sortable grid and opens a user's card on double click. The
 * constructor sets up the query, columns, default sort and grid handlers; AfterConstruction then
 * runs the first load. Search and refresh go through LoadUsers as well, which rebuilds the query
 * from the search text and sorts the result again. The grid, the report and the double click share
 * the one dataset m_users.
 */
#include "shell/admin/user_list_frame.h"

#include <QLineEdit>

#include "components/grid/db_grid.h"
#include "components/grid/grid_sort_text.h"
#include "data/core/conversions.h"
#include "data/dataset/ado_components.h"
#include "shell/admin/admin_sql.h"
#include "shell/admin/user_card_opener.h"
#include "shell/frames/screen_boundary.h"

TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users(QObject* owner)
    : TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Benutzerübersicht"));
    m_users = new TZorvDevADODataSet(this);
    m_users->setObjectName(QStringLiteral("ADOQueryUserList"));
    m_users->setLockType(LockType::ReadOnly);

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->BeginLoad();
    grid->SetSortByTitleClick(true);
    grid->SetSortExclusive(false);
    grid->SetSortLayout(TZorvDevSortLayout::slSymbolAndIndex);
    grid->Columns().Add(QStringLiteral("Benutzername"), QStringLiteral("Benutzername"), 140);
    grid->Columns().Add(QStringLiteral("Vorname"), QStringLiteral("Vorname"), 140);
    grid->Columns().Add(QStringLiteral("Nachname"), QStringLiteral("Nachname"), 160);
    grid->Columns().Add(QStringLiteral("Bemerkung"), QStringLiteral("Bemerkung"), 260);
    TZorvDevColumn* admin = grid->Columns().Add(QStringLiteral("istAdmin"), QStringLiteral("Admin"), 50);
    admin->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    admin->SetValueChecked(QStringLiteral("1"));
    admin->SetValueUnchecked(QStringLiteral("0"));
    admin->SetReadOnly(true);
    // Login is sort key 0 and last name key 1, so the list starts ordered by login.
    grid->Columns().FindByField(QStringLiteral("Benutzername"))->ApplySort(TZorvDevSorting::ssAscending, 0, true);
    grid->Columns().FindByField(QStringLiteral("Nachname"))->ApplySort(TZorvDevSorting::ssAscending, 1, true);
    grid->RebuildSortList();
    grid->EndLoad();
    grid->SetDataSource(m_users);

    // Connected after the default sort is set, so setting it up does not call applySort.
    connect(grid, &TZorvDevDbGrid::GridSortChanged, this, [this] { RunAtScreenBoundary([this] { applySort(); }); });
    // Runs for each cell drawn. The "active" value comes from the row being drawn, though the grid
    // has no such column; non-zero leaves the cell as it is.
    grid->OnDrawColumnCell = [grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                    TGridDrawState state) {
        // Who cannot log in today is drawn pale.
        if (grid->DrawingValue(QStringLiteral("active")).toInt() != 0)
            return;
        TGridCanvas& canvas = grid->Canvas();
        // Mixing the text colour with the current brush makes the text paler against whatever
        // background the cell has.
        canvas.FontColor = MixColors(canvas.FontColor, canvas.Brush);
        grid->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    grid->OnCellDblClick = [this](TZorvDevColumn*) {
        RunAtScreenBoundary([this] {
            // A double click on an empty list has no current row to take a Benutzer_ID from.
            if (m_users->active() && !m_users->isEmpty())
                ShowUserCard(m_users->fieldByName(QStringLiteral("Benutzer_ID")).asString());
        });
    };
}

TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::~TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users() = default;

// The base class finishes its own construction first, because LoadUsers needs the search field and
// the grid.
void TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::AfterConstruction()
{
    TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::AfterConstruction();
    LoadUsers();
}

// The dataset is handed to the report only when the base class allows printing.
bool TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::CanPrint()
{
    if (!TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::CanPrint())
        return false;
    AddReportDataSet(QStringLiteral("Benutzerliste"), m_users);
    return true;
}

void TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::ExtRefreshExecute()
{
    TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl::ExtRefreshExecute();
    LoadUsers();
}

// The query is closed before its text changes and opened again afterwards. The sort belongs to the
// opened data, so it is applied anew after each load.
void TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::LoadUsers()
{
    m_users->close();
    m_users->SQL().setText(SqlUserList(Edit_Suchen()->text()));
    m_users->open();
    RefreshAbfragemenge(m_users);
    applySort();
}

// Does nothing while the query is closed. Benutzername goes last as a tie-breaker: sorted by last
// name, two users with the same one appear in login order.
void TFRAME_DEFAULT_ADMIN_LIST_ZorvDevCtrl_Users::applySort()
{
    if (m_users->active())
        ApplyGridSortText(*m_users, ZorvDevDbGrid_Masterdata()->GetSortText() + QStringLiteral(",Benutzername"));
}
