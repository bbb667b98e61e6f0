/*
 * Lists the positions of one billing category and opens the price dialog for the selected one. The
 * group filter, the letter tabs and the search all end in LoadKategorie, which builds the filter,
 * reopens the read-only query and updates the record count. The frame keeps the category id and
 * caption from loading, so later searches need only a letter.
 */
#include "masterdata/catalogues/positions/positions_list.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "components/panels/tabs_control.h"
#include "data/core/dialogs.h"
#include "data/domain/remedies_catalogue.h"
#include "masterdata/catalogues/common/catalogue_support.h"
#include "masterdata/catalogues/positions/position_dialog.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"

TFRAME_Heilmittelkatalog_KategorieListe::TFRAME_Heilmittelkatalog_KategorieListe(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Heilmittelkatalog der Krankenkasse(n)"));
    m_katalog.setObjectName(QStringLiteral("ADOQuery_HMK_Katalog"));
    // The frame may be the parent of its own member: the member is destroyed before the QObject
    // base deletes its children, and has left the list by then.
    m_katalog.setParent(this);
    m_katalog.setLockType(LockType::ReadOnly);

    m_groups = AddGroupFilter(Panel_Suchen_Buttons(), [this] { Action_SearchExecute(); });

    m_tabs = new TZorvDevTabsControl(ZorvDevPCPanel_Default());
    m_tabs->setObjectName(QStringLiteral("TabSet_Filter_Katalog"));
    QStringList letters;
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        letters << QString(QChar(letter));
    m_tabs->SetTabItems(letters);
    // The first tab is "A", the same letter LoadKategorie uses for its first load.
    m_tabs->SetTabIndex(0);
    m_tabs->setFixedHeight(m_tabs->minimumHeight() > 0 ? m_tabs->minimumHeight() : 26);
    // Set after the tabs are filled and selected, so building the frame cannot start a query
    // before a category is known.
    m_tabs->OnChange = [this](QObject*, int index) {
        RunAtScreenBoundary([this, index] { TabSet_Filter_KatalogChange(index); });
    };
    ZorvDevPCPanel_Default()->layout()->addWidget(m_tabs);

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->Columns().Add(QStringLiteral("Positionsnummer"), QStringLiteral("Pos-Nr."), 70)->SetAlignment(Qt::AlignRight);
    grid->Columns().Add(QStringLiteral("LBZ_Komplett"), QStringLiteral("Leistungsbezeichnung"), 520);
    grid->Columns().Add(QStringLiteral("Einzelpreis"), QStringLiteral("EZP"), 80);
    grid->Columns().Add(QStringLiteral("Einzelzuzahlung"), QStringLiteral("EZZ"), 80);
    // Whole rows are selected and cells cannot be edited; changes go through the dialog.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_katalog);
    grid->OnCellDblClick = [this](TZorvDevColumn*) {
        RunAtScreenBoundary([this] { Action_Edit_Kategorie_LeistungExecute(); });
    };
    m_edit = AddToolAction(ToolBar_Buttons(), "Action_Edit_Kategorie_Leistung", "ToolButton_Edit_Kategorie_Leistung",
                           QStringLiteral("Leistung bearbeiten"), [this] { Action_Edit_Kategorie_LeistungExecute(); });
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
}

TFRAME_Heilmittelkatalog_KategorieListe::~TFRAME_Heilmittelkatalog_KategorieListe() = default;

QString TFRAME_Heilmittelkatalog_KategorieListe::selectedLetter() const
{
    // An index outside the list, such as -1 for no selection, gives an empty letter.
    return m_tabs->TabItems().value(m_tabs->TabIndex());
}

bool TFRAME_Heilmittelkatalog_KategorieListe::LoadKategorie(const QString& akId, const QString& caption,
                                                            const QString& letter)
{
    if (caption != m_caption) {
        m_caption = caption;
        SetFrameTitle(caption);
    }
    QString chosen = letter;
    // The category is taken from the first call only, and that call starts at "A" whatever letter
    // is passed. Through the two-argument overload, the first call thus lists "A", while a second
    // one passes an empty letter and lists them all.
    if (!m_loaded) {
        m_loaded = true;
        m_akId = akId;
        chosen = QStringLiteral("A");
    }
    HmkPositionFilter filter;
    filter.group = m_groups->currentIndex();
    filter.letter = chosen;
    // The search text comes from the input field and not from a parameter, so a caller wanting
    // another text has to change the field first.
    filter.searchText = Edit_Suchen()->text();
    OpenQuerySQL(&m_katalog, SqlHmkCategoryPositions(m_akId, filter));
    ShowRecordCount(&m_katalog);
    return true;
}

void TFRAME_Heilmittelkatalog_KategorieListe::Action_SearchExecute()
{
    LoadKategorie(m_akId, m_caption, selectedLetter());
}

void TFRAME_Heilmittelkatalog_KategorieListe::TabSet_Filter_KatalogChange(int index)
{
    // Cleared before loading, because LoadKategorie reads this field; otherwise the old search
    // text would still go into the filter for the new letter.
    Edit_Suchen()->clear();
    LoadKategorie(m_akId, m_caption, m_tabs->TabItems().value(index));
}

void TFRAME_Heilmittelkatalog_KategorieListe::Action_Edit_Kategorie_LeistungExecute()
{
    if (!m_katalog.active() || m_katalog.isEmpty())
        return;
    TForm_Heilmittelkatalog_Edit_Kategorie_Leistung dialog(this);
    // The wording goes along for a position without a price row, where the dialog uses it as the
    // starting text. The category id is read from the row, not from m_akId.
    if (dialog.LoadPosition(m_katalog.fieldByName(QStringLiteral("Positionsnummer")).asInteger(),
                            m_katalog.fieldByName(QStringLiteral("Abrechnungskategorie_ID")).asString(),
                            m_katalog.fieldByName(QStringLiteral("Bezeichnung_bei_KK")).asString()))
        RunModal(dialog);
}
