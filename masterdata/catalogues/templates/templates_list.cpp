/*
 * Lists the templates of the remedies catalogue by provider group and search text, and hands
 * editing to the main window. SearchTemplates is the one place that opens the query; the first
 * display, the search and the group filter all lead there. Button, double click and Enter share
 * one edit handler, so its check for an empty list covers them all.
 */
#include "masterdata/catalogues/templates/templates_list.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/domain/remedies_catalogue.h"
#include "masterdata/catalogues/common/catalogue_support.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/window/main_window_services.h"

TFRAME_Heilmittelkatalog_LKListe::TFRAME_Heilmittelkatalog_LKListe(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Heilmittelkatalog - Leistungsübersicht [ Alle Bereiche ]"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_Liste"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);

    // The filter has to exist before the first search, since SearchTemplates reads the selected
    // group from it.
    m_groups = AddGroupFilter(Panel_Suchen_Buttons(), [this] { Action_SearchExecute(); });

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->Columns().Add(QStringLiteral("Positionsnummer"), QStringLiteral("Pos-Nr."), 70)->SetAlignment(Qt::AlignRight);
    grid->Columns().Add(QStringLiteral("LBZ_Komplett"), QStringLiteral("Leistungsbezeichnung"), 600);
    // Selects whole rows and switches off editing in the cells, as the query is opened read-only.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_liste);
    grid->OnCellDblClick = [this](TZorvDevColumn*) {
        RunAtScreenBoundary([this] { ToolButton_Edit_LeistungClick(); });
    };

    m_new = AddToolAction(ToolBar_Buttons(), "Action_Neu_Leistung", "ToolButton_Neu_Leistung",
                          QStringLiteral("Neue Leistung in Heilmittelkatalog eintragen"),
                          [this] { ToolButton_Neu_LeistungClick(); });
    m_edit = AddToolAction(ToolBar_Buttons(), "Action_Edit_Leistung", "ToolButton_Edit_Leistung",
                           QStringLiteral("Leistung bearbeiten"), [this] { ToolButton_Edit_LeistungClick(); });
    RunOnEnter(grid, [this] { ToolButton_Edit_LeistungClick(); });
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
}

TFRAME_Heilmittelkatalog_LKListe::~TFRAME_Heilmittelkatalog_LKListe() = default;

void TFRAME_Heilmittelkatalog_LKListe::AfterConstruction()
{
    // The base class finishes its own setup before the first query runs. The empty text lists the
    // templates without a search term.
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    SearchTemplates(QString());
}

void TFRAME_Heilmittelkatalog_LKListe::Action_SearchExecute()
{
    SearchTemplates(Edit_Suchen()->text());
}

void TFRAME_Heilmittelkatalog_LKListe::SearchTemplates(const QString& text)
{
    // The group is passed as its position in the combo box, so the order of the entries there has
    // to match what SqlHmkTemplateList expects.
    OpenQuerySQL(&m_liste, SqlHmkTemplateList(m_groups->currentIndex(), text));
    ShowRecordCount(&m_liste);
}

void TFRAME_Heilmittelkatalog_LKListe::ToolButton_Edit_LeistungClick()
{
    // HML_ID is read from the current row although the grid has no column for it, so the query has
    // to keep delivering it.
    if (m_liste.active() && !m_liste.isEmpty())
        RequireMainWindow().ShowHMKLeistung(m_liste.fieldByName(QStringLiteral("HML_ID")).asString());
}

void TFRAME_Heilmittelkatalog_LKListe::ToolButton_Neu_LeistungClick()
{
    // The id "0" stands for a new template; ShowHmkLeistungDialog tests for exactly this text. No
    // selected row is needed, so this also works on an empty list.
    RequireMainWindow().ShowHMKLeistung(QStringLiteral("0"));
}
