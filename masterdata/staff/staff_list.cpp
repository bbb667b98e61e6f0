/*
 * Shows the staff members in a read-only grid and opens the selected one through the main window.
 * The constructor sets up the grid and the statement builder's field lists; a search then builds
 * the statement from the search text and the archive switch, opens it in m_liste and shows the
 * record count. The first search starts from AfterConstruction. A refresh goes through ReopenQuery
 * and builds no new statement here.
 */
#include "masterdata/staff/staff_list.h"

#include <QLineEdit>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "data/core/scope_guard.h"
#include "masterdata/staff/staff_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/lists/filter_options.h"
#include "shell/window/main_window_services.h"

TFRAME_DEFAULT_MITARBEITER_LIST::TFRAME_DEFAULT_MITARBEITER_LIST(QObject* owner) : TFRAME_DEFAULT_LIST(owner)
{
    SetFrameTitle(QStringLiteral("Mitarbeiterverwaltung"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_Liste"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    // The builder is handed these lists once, so they must be in place before AfterConstruction
    // starts the first search.
    ListSql()->SelectFields() = StaffListFields();
    ListSql()->ArchiveFields() = StaffListArchiveFields();

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->Columns().Add(QStringLiteral("Name"), QStringLiteral("Name"), 220);
    grid->Columns().Add(QStringLiteral("Position"), QStringLiteral("Position"), 160);
    grid->Columns().Add(QStringLiteral("Abteilung"), QStringLiteral("Abteilung"), 140);
    grid->Columns().Add(QStringLiteral("Geburtsdatum"), QStringLiteral("Geburtsdatum"), 100);
    grid->SetDataSource(&m_liste);
    ToolButton_SearchField()->show();
    ToolButton_Filter()->show();
    FilterWindow()->SetListName(QStringLiteral("Mitarbeiter"));
    connect(SpeedButton_Search(), &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { Action_MitarbeitersucheExecute(); }); });
}

TFRAME_DEFAULT_MITARBEITER_LIST::~TFRAME_DEFAULT_MITARBEITER_LIST() = default;

void TFRAME_DEFAULT_MITARBEITER_LIST::AfterConstruction()
{
    TFRAME_DEFAULT_LIST::AfterConstruction();
    Action_MitarbeitersucheExecute();
}

void TFRAME_DEFAULT_MITARBEITER_LIST::Action_MitarbeitersucheExecute()
{
    if (Busy())
        return;
    SetBusy(true);
    // Resets the flag on every way out, an exception from OpenQuerySQL included; otherwise one
    // failed search would leave Busy() set and block the later ones.
    ScopeGuard idle([this] { SetBusy(false); });
    OpenQuerySQL(&m_liste,
                 SqlStaffList(*ListSql(), SearchSql()->SelectFields(), Edit_Suchen()->text(), ArchiveSearch()));
    ShowRecordCount(&m_liste);
}

void TFRAME_DEFAULT_MITARBEITER_LIST::Action_Open_Edit_SelectedRecordExecute()
{
    // Without a row there is no Mitarbeiter_ID to open, so the action then does nothing.
    if (m_liste.active() && !m_liste.isEmpty())
        RequireMainWindow().ShowMitarbeiter(m_liste.fieldByName(QStringLiteral("Mitarbeiter_ID")).asString());
}

void TFRAME_DEFAULT_MITARBEITER_LIST::ExtRefreshExecute()
{
    // The key must stay among the columns of StaffListFields.
    ReopenQuery(&m_liste, QStringLiteral("Mitarbeiter_ID"));
    ShowRecordCount(&m_liste);
}
