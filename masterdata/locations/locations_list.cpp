/*
 * Lists the locations for administrators and opens a frame for the chosen one. AfterConstruction
 * checks the frame manager and the user's rights before the first search, so a refused user gets
 * no rows. SearchStandorte builds a new statement, while a refresh reopens the one already set.
 * Opening a row and the new button both lead to OpenStandortFrame, which looks the frame up by
 * name and loads it unless an edit is under way there.
 */
#include "masterdata/locations/locations_list.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/session/login_check.h"
#include "masterdata/locations/location_frame.h"
#include "masterdata/locations/locations_sql.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/dyn_frame_sql.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

TFRAME_Standorteliste::TFRAME_Standorteliste(QObject* owner) : TFRAME_DEFAULT_LIST(owner)
{
    SetFrameTitle(QStringLiteral("Standorteliste"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_Liste"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    // Standort_ID is among these fields without a grid column, because opening a row and
    // refreshing both need it.
    ListSql()->SelectFields() = LocationListFields();

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    // The long name takes the room the other columns leave.
    grid->Columns()
        .Add(QStringLiteral("BezeichnungLang"), QStringLiteral("Lange Bezeichnung"), 260)
        ->SetAutoWidth(true);
    grid->Columns().Add(QStringLiteral("BezeichnungKurz"), QStringLiteral("Kurzbez."), 90);
    grid->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung"), 160);
    grid->Columns().Add(QStringLiteral("Strasse"), QStringLiteral("Straße"), 180);
    grid->Columns().Add(QStringLiteral("PLZ"), QStringLiteral("PLZ"), 60);
    grid->Columns().Add(QStringLiteral("Ort"), QStringLiteral("Ort"), 140);
    grid->SetDataSource(&m_liste);
    connect(SpeedButton_Search(), &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { SearchStandorte(Edit_Suchen()->text()); }); });

    m_newButton = new QToolButton(ToolBar_Bottom());
    m_newButton->setObjectName(QStringLiteral("Button_New"));
    m_newButton->setText(QStringLiteral("Neuer Standort"));
    m_newButton->setAutoRaise(true);
    static_cast<QBoxLayout*>(ToolBar_Bottom()->layout())->addWidget(m_newButton);
    connect(m_newButton, &QToolButton::clicked, this, [this] { RunAtScreenBoundary([this] { Button_NewClick(); }); });
}

TFRAME_Standorteliste::~TFRAME_Standorteliste() = default;

void TFRAME_Standorteliste::AfterConstruction()
{
    TFRAME_DEFAULT_LIST::AfterConstruction();
    // OpenStandortFrame can show nothing without a manager, so the list refuses to start instead
    // of ignoring later clicks.
    if (!FrameManager()) {
        ShowError(QStringLiteral("Fehlerhafte Initialisierung des Frames\n") + ClassName() +
                  QStringLiteral("\nOwner muss der ZorvDevFrameManager sein!"));
        // Leaves the method by an exception, so neither the rights check nor the search is
        // reached.
        Abort();
    }
    if (!Session().isAdmin()) {
        ShowError(QStringLiteral("Sie verfügen nicht über die erforderlichen Rechte\num die Standorteverwaltung "
                                 "einsehen zu können!"));
        Abort();
    }
    // The first list uses an empty search text and does not read the search box.
    SearchStandorte(QString());
}

void TFRAME_Standorteliste::SearchStandorte(const QString& text)
{
    const QString sql = SqlLocationList(*ListSql(), SearchSql()->SelectFields(), text);
    OpenQuerySQL(&m_liste, sql);
    ShowRecordCount(&m_liste);
}

void TFRAME_Standorteliste::Action_Open_Edit_SelectedRecordExecute()
{
    if (m_liste.active() && !m_liste.isEmpty())
        OpenStandortFrame(m_liste.fieldByName(QStringLiteral("Standort_ID")).asInteger());
}

void TFRAME_Standorteliste::Button_NewClick()
{
    OpenStandortFrame(-1);
}

void TFRAME_Standorteliste::OpenStandortFrame(int standortId)
{
    TZorvDevFrameManager* manager = FrameManager();
    if (!manager)
        return;
    // The name identifies the frame: location 7 gives FRAME_Standort_7, so opening it again finds
    // the same frame. New locations share FRAME_Standort_Neu, so just one can be in entry at a
    // time.
    const QString name = standortId == -1 ? QStringLiteral("FRAME_Standort_Neu")
                                          : QStringLiteral("FRAME_Standort_") + QString::number(standortId);
    // The caption comes from the list's current row, so a number other than -1 has to be the one
    // of that row.
    const QString caption = standortId == -1 ? QStringLiteral("Neuer Standort")
                                             : QStringLiteral("Standort - ") +
                                                   m_liste.fieldByName(QStringLiteral("BezeichnungKurz")).asString();
    // A location already open keeps what it is being edited with.
    auto* existing = qobject_cast<TFRAME_Standort_ZorvDevCtrl*>(manager->FindFrame(name));
    // LoadStandort closes the dataset and would drop its input. A frame found in Edit or Insert is
    // therefore shown but not loaded again; one that is merely open is reloaded and shows the
    // stored values.
    const bool pending = existing && (existing->ADOQuery_Standort().state() == DatasetState::Edit ||
                                      existing->ADOQuery_Standort().state() == DatasetState::Insert);
    MainWindowServices& window = RequireMainWindow();
    TFRAME_DEFAULT* frame = nullptr;
    if (!manager->ShowFrame(frame, name, TFRAME_Standort_ZorvDevCtrl::StaticClassName(), caption, {3, 2},
                            window.TreeView_AktiveVorgaenge(), window.ActiveFramesRoot(), -1, nullptr, true))
        return;
    // The cast gives null for a frame of another class, which is then left as it is.
    auto* location = qobject_cast<TFRAME_Standort_ZorvDevCtrl*>(frame);
    if (location && !pending)
        location->LoadStandort(standortId);
}

void TFRAME_Standorteliste::ExtRefreshExecute()
{
    // The statement stays as the last search built it, so text typed since then has no effect
    // until the next search.
    ReopenQuery(&m_liste, QStringLiteral("Standort_ID"));
    ShowRecordCount(&m_liste);
}
