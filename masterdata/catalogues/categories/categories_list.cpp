/*
 * Shows a searchable list of billing categories and, beside it, the insurers assigned to the
 * selected row. The constructor builds the grids, labels and tool buttons; the first search waits
 * for AfterConstruction. Searches end in SearchCategories, which keeps the selection where it can
 * and then calls LoadCategoryInsurers, the same loader that scrolling the list uses. Both datasets
 * are read-only: changes are made in modal dialogs, after which the affected queries run again.
 * currentId links the parts by naming the selected category.
 */
#include "masterdata/catalogues/categories/categories_list.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/dialogs.h"
#include "data/dataset/field_link.h"
#include "masterdata/catalogues/categories/assignment_dialog.h"
#include "masterdata/catalogues/categories/categories_sql.h"
#include "masterdata/catalogues/categories/category_dialog.h"
#include "masterdata/catalogues/common/catalogue_support.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/window/main_window_services.h"

TFRAME_Heilmittelkatalog_KKListe::TFRAME_Heilmittelkatalog_KKListe(QObject* owner)
    : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Heilmittelkataloge der Krankenkassen [ Alle Kassen ]"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_Liste"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    // Ties the two datasets together as master and detail: when the list's cursor moves, the
    // insurers are queried again for the row it lands on. The id is read at that moment, not when
    // the handler is set.
    m_liste.AfterScroll = [this](Dataset&) { LoadCategoryInsurers(currentId()); };
    m_kassen.setObjectName(QStringLiteral("ADOQuery_Kassen"));
    m_kassen.setParent(this);
    m_kassen.setLockType(LockType::ReadOnly);

    m_onlyActive = new QCheckBox(QStringLiteral("Nur aktive Kataloge anzeigen"), Panel_Suchen_Buttons());
    m_onlyActive->setObjectName(QStringLiteral("CheckBox_NurAktiveKataloge"));
    // Matches the true that AfterConstruction passes to the first search, so the box and the rows
    // shown agree from the start.
    m_onlyActive->setChecked(true);
    // The cast is unchecked, so the search row must be laid out by a QBoxLayout.
    static_cast<QBoxLayout*>(Panel_Suchen_Buttons()->layout())->insertWidget(3, m_onlyActive);
    connect(m_onlyActive, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { Action_SearchExecute(); }); });

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Bezeichnung Leistungskatalog"), 340);
    grid->Columns().Add(QStringLiteral("GueltigAb"), QStringLiteral("Gültig ab"), 90);
    // Adds whole-row selection and strips in-place editing while leaving the grid's other options
    // as they were.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_liste);
    grid->OnCellDblClick = [this](TZorvDevColumn*) { RunAtScreenBoundary([this] { ToolButton_Open_KatalogClick(); }); };

    // The insurers of the category beside the list.
    auto* insurers = new QWidget;
    insurers->setObjectName(QStringLiteral("Panel_Kassen"));
    auto* column = new QVBoxLayout(insurers);
    column->setContentsMargins(4, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Dem Katalog zugeordnete Kassen"), insurers));
    auto* kassenGrid = new TZorvDevDbGrid(insurers);
    kassenGrid->setObjectName(QStringLiteral("ZorvDevDbGrid_Kassen"));
    kassenGrid->Columns().Add(QStringLiteral("KK_Name"), QStringLiteral("Krankenkasse"), 260);
    kassenGrid->SetOptions((kassenGrid->Options() | TDBGridOption::dgRowSelect) &
                           ~TDBGridOptions(TDBGridOption::dgEditing));
    kassenGrid->SetDataSource(&m_kassen);
    column->addWidget(kassenGrid, 1);
    m_details = new QGroupBox(QStringLiteral("Details zur Krankenkasse"), insurers);
    m_details->setObjectName(QStringLiteral("Panel_KassenDetails"));
    auto* form = new QFormLayout(m_details);
    // Builds a caption and value row for both fields. The field name also forms the object name,
    // so KassenNr gives DBText_KassenNr. The labels are linked to m_kassen and therefore describe
    // the insurer that is current in the grid above them.
    for (const auto& [caption, field] : {std::pair{"Kassen-Nr.:", "KassenNr"}, std::pair{"Bezeichnung:", "KK_Name"}}) {
        auto* value = new QLabel(m_details);
        value->setObjectName(QStringLiteral("DBText_") + QLatin1String(field));
        new FieldLink(value, &m_kassen, QLatin1String(field), this);
        form->addRow(QString::fromUtf8(caption), value);
    }
    column->addWidget(m_details);
    Splitter_Filterpanel()->addWidget(insurers);
    Splitter_Filterpanel()->setStretchFactor(0, 3);
    Splitter_Filterpanel()->setStretchFactor(2, 2);

    QWidget* row = ToolBar_Buttons();
    AddToolAction(row, "Action_Neu_Katalog", "ToolButton_Neu_Katalog", QStringLiteral("Neuer Leistungskatalog"),
                  [this] { ToolButton_Neu_KatalogClick(); });
    AddToolAction(row, "Action_Edit_Katalog", "ToolButton_Edit_Katalog", QStringLiteral("Leistungskatalog bearbeiten"),
                  [this] { ToolButton_Edit_KatalogClick(); });
    AddToolAction(row, "Action_Open_Katalog", "ToolButton_Open_Katalog",
                  QStringLiteral("Ausgewählten Leistungskatalog öffnen"), [this] { ToolButton_Open_KatalogClick(); });
    // Kept in a member because SearchCategories switches the action off while the list is empty.
    m_assignment = AddToolAction(row, "Action_Edit_KK_Assignment", "ToolButton_Edit_KK_Assignment",
                                 QStringLiteral("Zuordnung der Krankenkassen bearbeiten"),
                                 [this] { Action_Edit_KK_AssignmentExecute(); });
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
}

TFRAME_Heilmittelkatalog_KKListe::~TFRAME_Heilmittelkatalog_KKListe() = default;

void TFRAME_Heilmittelkatalog_KKListe::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    // The search uses m_assignment and m_details, which the constructor has set by now.
    SearchCategories(true);
}

// An empty string means that nothing is selected. The active check comes first so that no field is
// read from a closed dataset, as would happen before the first search.
QString TFRAME_Heilmittelkatalog_KKListe::currentId() const
{
    return m_liste.active() && !m_liste.isEmpty() ? m_liste.fieldByName(QStringLiteral("AK_ID")).asString() : QString();
}

void TFRAME_Heilmittelkatalog_KKListe::Action_SearchExecute()
{
    SearchCategories(m_onlyActive->isChecked());
}

void TFRAME_Heilmittelkatalog_KKListe::SearchCategories(bool onlyActive)
{
    const QString sql = SqlCategoryList(Edit_Suchen()->text().trimmed(), onlyActive);
    // The id has to be read before the query is replaced. On the first search it is empty and
    // locate is skipped. With row "A7" selected, unticking the box reruns the query and goes back
    // to "A7".
    const QString keep = currentId();
    OpenQuerySQL(&m_liste, sql);
    if (!keep.isEmpty())
        m_liste.locate(QStringLiteral("AK_ID"), keep);
    ShowRecordCount(&m_liste);
    m_assignment->setEnabled(!m_liste.isEmpty());
    // Called directly so that the insurers are also refreshed when the search finds no row to
    // scroll to.
    LoadCategoryInsurers(currentId());
}

void TFRAME_Heilmittelkatalog_KKListe::LoadCategoryInsurers(const QString& akId)
{
    m_kassen.close();
    m_kassen.setSQL(SqlCategoryInsurers(akId));
    m_kassen.open();
    // Without an assigned insurer there is nothing to describe, so the box is hidden instead of
    // showing blank labels.
    m_details->setVisible(!m_kassen.isEmpty());
}

void TFRAME_Heilmittelkatalog_KKListe::ToolButton_Open_KatalogClick()
{
    // Serves both the double click and the tool button, which stays enabled on an empty list; the
    // check keeps an empty id from being opened.
    if (m_liste.active() && !m_liste.isEmpty())
        RequireMainWindow().ShowHMKKategorie(currentId(),
                                             m_liste.fieldByName(QStringLiteral("Bezeichnung")).asString());
}

void TFRAME_Heilmittelkatalog_KKListe::ToolButton_Neu_KatalogClick()
{
    editCategory(QString());
}

void TFRAME_Heilmittelkatalog_KKListe::ToolButton_Edit_KatalogClick()
{
    if (m_liste.active() && !m_liste.isEmpty())
        editCategory(currentId());
}

// Shared by new (empty id) and edit. A failed load or a cancelled dialog leaves the list
// untouched.
void TFRAME_Heilmittelkatalog_KKListe::editCategory(const QString& akId)
{
    TForm_Heilmittelkatalog_Edit_Katalog_Kategorie dialog(this);
    if (!dialog.LoadCategory(akId) || RunModal(dialog) != QDialog::Accepted)
        return;
    const QString saved = dialog.CategoryID();
    Action_SearchExecute();
    // The search has gone back to the row selected before, so this moves on to the saved one. If
    // the saved row misses the filter, say search text "Nord" and a category saved as "Süd",
    // locate fails and the insurers stay those of the search.
    if (!saved.isEmpty() && m_liste.locate(QStringLiteral("AK_ID"), saved))
        LoadCategoryInsurers(saved);
}

void TFRAME_Heilmittelkatalog_KKListe::Action_Edit_KK_AssignmentExecute()
{
    if (!m_liste.active() || m_liste.isEmpty())
        return;
    const QString akId = currentId();
    TFORM_DLG_KRANKENKASSEN_KATEGORIE dialog(this);
    dialog.EditAssignments(akId, m_liste.fieldByName(QStringLiteral("Bezeichnung")).asString());
    // Reloaded whatever the outcome of the dialog, using the id taken before it opened.
    LoadCategoryInsurers(akId);
}
