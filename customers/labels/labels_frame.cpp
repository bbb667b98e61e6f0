/*
 * Drives a chain of three lists: the area in the combo box selects the labels, and the current
 * label selects the categories with their ticks. A change at one step reloads what lies below it,
 * so SetBereich ends in LoadEtiketten, and LoadEtiketten in LoadKategorien. Ticks stay as pending
 * changes in the category dataset until they are applied or cancelled, and m_kategorienEtkId holds
 * the label they belong to. While the code itself fills a list, m_loading mutes the change
 * handlers, and the method then loads the next step itself.
 */
#include "customers/labels/labels_frame.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "customers/labels/tick_list.h"
#include "customers/record/label_store.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "shell/admin/admin_page.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_labels_frame.h"

namespace {

// The owner is both parent and connection context, so the action and its handler end with it. The
// work runs through RunAtScreenBoundary rather than straight from the signal.
QAction* MakeAction(QObject* owner, const char* name, const QString& caption, std::function<void()> run)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, owner, [run = std::move(run)] { RunAtScreenBoundary(run); });
    return action;
}

} // namespace

TFRAME_Etiketten::TFRAME_Etiketten(QObject* owner)
    : TFRAME_DEFAULT_ADMIN_ZorvDevCtrl(owner), m_ui(std::make_unique<Ui::TFRAME_Etiketten>())
{
    auto* content = new QWidget(ZorvDevPCPanel_Default());
    m_ui->setupUi(content);
    SetUpAdminPage(*this, content);
    SetFrameTitle(QStringLiteral("Etiketten verwalten"));

    m_bereiche = new Dataset(this);
    m_bereiche->setObjectName(QStringLiteral("ClientDataSet_Etiketten_Bereiche"));
    m_bereiche->addField(QStringLiteral("Bereich_ID"), FieldType::Integer);
    m_bereiche->addField(QStringLiteral("Bereich"), FieldType::String, 50);
    m_etiketten = new Dataset(this);
    m_etiketten->setObjectName(QStringLiteral("ADOQuery_Etiketten"));
    m_etiketten->setReadOnly(true);
    m_kategorien = new Dataset(this);
    m_kategorien->setObjectName(QStringLiteral("ClientDataSet_Kategorien"));
    // The callback writes one row's tick and takes its keys from ETK_ID_U and KAT_ID_U, the fields
    // that both ToggleTick calls below supply. The key therefore travels with the row and does not
    // depend on which label is current at the time of writing.
    KeepTicksUntilApplied(*m_kategorien, [](DbConnection& db, Dataset& row, bool ticked) {
        WriteEtikettKategorie(db, row.fieldByName(QStringLiteral("ETK_ID_U")).asString(),
                              row.fieldByName(QStringLiteral("KAT_ID_U")).asString(), ticked);
    });

    TZorvDevDbGrid* labels = m_ui->ZorvDevDbGrid_Etiketten;
    labels->SetOptions((labels->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    labels->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Etikette"), 260);
    labels->SetReadOnly(true);
    labels->SetDataSource(m_etiketten);
    labels->horizontalHeader()->setStretchLastSection(true);

    TZorvDevDbGrid* categories = m_ui->ZorvDevDbGrid_Kategorien;
    TZorvDevColumn* tick = categories->Columns().Add(QStringLiteral("SEL"), QStringLiteral("X"), 24);
    tick->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    tick->SetValueChecked(QStringLiteral("1"));
    tick->SetValueUnchecked(QStringLiteral("0"));
    categories->Columns().Add(QStringLiteral("Kategorie"), QStringLiteral("Kategorie"), 260);
    // Ticks do not go through cell editing: the grid is read-only, and the SEL column reaches
    // ToggleKategorie through TickBySelColumn.
    categories->SetReadOnly(true);
    categories->SetDataSource(m_kategorien);
    categories->horizontalHeader()->setStretchLastSection(true);
    TickBySelColumn(categories, [this] { ToggleKategorie(); });

    m_newLabel =
        MakeAction(this, "Action_Neu_Etikette", QStringLiteral("Neue Etikette anlegen"), [this] { NeueEtikette(); });
    m_newCategory = MakeAction(this, "Action_Neu_Kategorie", QStringLiteral("Neue Kategorie erstellen"),
                               [this] { NeueKategorie(); });
    m_save = MakeAction(this, "Action_Save_Kategorie_Etk", QStringLiteral("Speichern"), [this] { SaveKategorien(); });
    m_save->setToolTip(QStringLiteral("Zuordnung der Kategorien speichern"));

    auto* toolBar = qobject_cast<QHBoxLayout*>(ToolBar_Buttons()->layout());
    m_newButton = new QToolButton(ToolBar_Buttons());
    m_newButton->setObjectName(QStringLiteral("ToolButton_Neu"));
    m_newButton->setText(QStringLiteral("Neu"));
    m_newButton->setAutoRaise(true);
    m_newButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(m_newButton);
    menu->setObjectName(QStringLiteral("PopupMenu_Neu"));
    menu->addAction(m_newLabel);
    menu->addAction(m_newCategory);
    m_newButton->setMenu(menu);
    // A click on the button itself creates a label, while its arrow opens the menu with both
    // actions. Triggering a disabled action does nothing, so the click has no effect without an
    // area.
    connect(m_newButton, &QToolButton::clicked, m_newLabel, &QAction::trigger);
    // Moving to another label does not call UpdateActions, so the enabled states are worked out
    // again just before the menu shows.
    connect(menu, &QMenu::aboutToShow, this, &TFRAME_Etiketten::UpdateActions);
    auto* saveButton = new QToolButton(ToolBar_Buttons());
    saveButton->setObjectName(QStringLiteral("ToolButton_Save"));
    saveButton->setDefaultAction(m_save);
    saveButton->setAutoRaise(true);
    toolBar->insertWidget(0, m_newButton);
    toolBar->insertWidget(1, saveButton);

    // SetBereich sets the combo index again, but under m_loading, so this handler does not call
    // itself in a loop.
    connect(m_ui->DBLookupComboBox_Bereich, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            RunAtScreenBoundary([this] { SetBereich(Bereich()); });
    });
    // Closing and opening the label query can move the current row too. The guard leaves the
    // category load to LoadEtiketten, which does it once at its end.
    connect(m_etiketten, &Dataset::currentChanged, this, [this] {
        if (!m_loading)
            RunAtScreenBoundary([this] { LoadKategorien(); });
    });
    UpdateActions();
}

// Defined here, where ui_labels_frame.h is included, because unique_ptr needs the complete Ui type
// to delete it.
TFRAME_Etiketten::~TFRAME_Etiketten() = default;

QComboBox* TFRAME_Etiketten::DBLookupComboBox_Bereich() const
{
    return m_ui->DBLookupComboBox_Bereich;
}

TZorvDevDbGrid* TFRAME_Etiketten::ZorvDevDbGrid_Etiketten() const
{
    return m_ui->ZorvDevDbGrid_Etiketten;
}

TZorvDevDbGrid* TFRAME_Etiketten::ZorvDevDbGrid_Kategorien() const
{
    return m_ui->ZorvDevDbGrid_Kategorien;
}

// A refresh does not keep the chosen area; it goes back to the placeholder with empty lists.
void TFRAME_Etiketten::ExtRefreshExecute()
{
    RefreshBereiche();
}

void TFRAME_Etiketten::RefreshBereiche()
{
    // Asked first, while the area and label that the ticks belong to are still on screen.
    SettlePendingTicks();
    {
        const ScopedValue loading(m_loading, true);
        m_bereiche->close();
        m_bereiche->createDataSet();
        const QString names[] = {QStringLiteral("--- Bereich auswählen ---"), QStringLiteral("Kunden")};
        QComboBox* combo = m_ui->DBLookupComboBox_Bereich;
        combo->clear();
        for (const QString& name : names) {
            // The id is the row count before the append, so the placeholder gets 0 and "Kunden"
            // gets 1. The order of the names matters: the other methods take 0 as "no area".
            const int id = m_bereiche->recordCount();
            m_bereiche->append();
            m_bereiche->fieldByName(QStringLiteral("Bereich_ID")).setValue(id);
            m_bereiche->fieldByName(QStringLiteral("Bereich")).setValue(name);
            m_bereiche->post();
            combo->addItem(name, id);
        }
        m_bereiche->first();
        combo->setCurrentIndex(0);
    }
    // The combo signals were muted above, so the lists below are brought in line with area 0 here.
    SetBereich(0);
}

// Without a current entry the data is an invalid QVariant, which converts to 0, the same as the
// placeholder.
int TFRAME_Etiketten::Bereich() const
{
    return m_ui->DBLookupComboBox_Bereich->currentData().toInt();
}

// An id missing from the combo leaves the selection as it is. The labels are reloaded even so, for
// the area the combo shows, since LoadEtiketten reads Bereich() and not this parameter.
void TFRAME_Etiketten::SetBereich(int bereichId)
{
    {
        const ScopedValue loading(m_loading, true);
        QComboBox* combo = m_ui->DBLookupComboBox_Bereich;
        const int index = combo->findData(bereichId);
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
    LoadEtiketten();
}

void TFRAME_Etiketten::LoadEtiketten()
{
    {
        const ScopedValue loading(m_loading, true);
        m_etiketten->close();
        // For area 0 the query stays closed; CurrentEtkId is then empty, and LoadKategorien closes
        // the category list as well.
        if (Bereich() > 0) {
            m_etiketten->setConnection(&Session().connection());
            m_etiketten->setCommandText(SqlEtiketten(Bereich()));
            m_etiketten->open();
        }
    }
    LoadKategorien();
    UpdateActions();
}

// An empty result stands for "no label", whether the query is closed or has no rows.
QString TFRAME_Etiketten::CurrentEtkId() const
{
    if (!m_etiketten->active() || m_etiketten->isEmpty())
        return {};
    return m_etiketten->fieldByName(QStringLiteral("Etk_ID")).asString();
}

bool TFRAME_Etiketten::SettlePendingTicks()
{
    if (!m_kategorien->active())
        return true;
    // Ends an edit still open on the row, so that the count below includes it.
    m_kategorien->checkBrowseMode();
    if (m_kategorien->changeCount() == 0)
        return true;
    // Every answer but Yes discards the ticks; this question offers no way to stay on the old
    // label.
    if (Dialogs().message(DlgType::Confirmation, QString(),
                          QStringLiteral("Die Zuordnung der Kategorien wurde geändert.\nÄnderungen speichern?"),
                          DlgButton::Yes | DlgButton::No) == DlgButton::Yes) {
        m_kategorien->applyUpdates();
        return true;
    }
    m_kategorien->cancelUpdates();
    return true;
}

void TFRAME_Etiketten::LoadKategorien()
{
    const QString etkId = CurrentEtkId();
    // Must come before the close below, which gives up the rows holding the ticks. The current
    // label may already be the new one, but the rows still carry the old label's id, so Yes saves
    // to the right label.
    if (etkId != m_kategorienEtkId)
        SettlePendingTicks();
    m_kategorien->close();
    m_kategorienEtkId = etkId;
    if (etkId.isEmpty())
        return;
    m_kategorien->setConnection(&Session().connection());
    m_kategorien->setCommandText(SqlEtikettKategorien(etkId).join(QStringLiteral("\r\n")));
    m_kategorien->open();
}

// Collects the changed ticks as pairs of category id and value, reloads the list and toggles the
// rows that differ. For example, category 7 stored as 0 and ticked gives (7, 1); if it reloads as
// 0 it is toggled, if it reloads as 1 it is left alone.
void TFRAME_Etiketten::ReloadKategorienKeepingTicks()
{
    QList<std::pair<QString, int>> pending;
    if (m_kategorien->active()) {
        m_kategorien->checkBrowseMode();
        // Rows whose tick differs from the stored one.
        const Bookmark here = m_kategorien->bookmark();
        for (m_kategorien->first(); !m_kategorien->eof(); m_kategorien->next()) {
            const Field& sel = m_kategorien->fieldByName(QStringLiteral("SEL"));
            // A row ticked and then unticked may still count as modified, so its value is compared
            // with the old one too.
            if (m_kategorien->updateStatus() == UpdateStatus::Modified && sel.asInteger() != sel.oldValue().toInt())
                pending.append({m_kategorien->fieldByName(QStringLiteral("Kat_ID")).asString(), sel.asInteger()});
        }
        if (here.isValid() && m_kategorien->bookmarkValid(here))
            m_kategorien->gotoBookmark(here);
        // The ticks are now held in pending; cancelling them here keeps LoadKategorien from asking
        // about them.
        m_kategorien->cancelUpdates();
    }
    m_kategorienEtkId.clear();
    LoadKategorien();
    if (!m_kategorien->active())
        return;
    for (const auto& [katId, sel] : pending) {
        // Locate also makes the row current for ToggleTick. A category no longer in the list is
        // skipped, and its tick lapses.
        if (m_kategorien->locate(QStringLiteral("Kat_ID"), katId) &&
            m_kategorien->fieldByName(QStringLiteral("SEL")).asInteger() != sel)
            ToggleTick(*m_kategorien,
                       {{QStringLiteral("ETK_ID_U"), m_kategorienEtkId}, {QStringLiteral("KAT_ID_U"), katId}});
    }
    m_kategorien->first();
}

void TFRAME_Etiketten::ToggleKategorie()
{
    const QString etkId = CurrentEtkId();
    if (etkId.isEmpty() || !m_kategorien->active() || m_kategorien->isEmpty())
        return;
    ToggleTick(*m_kategorien,
               {{QStringLiteral("ETK_ID_U"), etkId},
                {QStringLiteral("KAT_ID_U"), m_kategorien->fieldByName(QStringLiteral("Kat_ID")).value()}});
}

void TFRAME_Etiketten::SaveKategorien()
{
    if (!m_kategorien->active())
        return;
    // Noted before the reload, which loses the current row, so that the cursor can return to the
    // same category.
    const QString katId =
        m_kategorien->isEmpty() ? QString() : m_kategorien->fieldByName(QStringLiteral("Kat_ID")).asString();
    m_kategorien->checkBrowseMode();
    m_kategorien->applyUpdates();
    m_kategorienEtkId.clear();
    LoadKategorien();
    if (!katId.isEmpty() && m_kategorien->active())
        m_kategorien->locate(QStringLiteral("Kat_ID"), katId);
}

// Only the two "new" actions depend on the state. Saving stays enabled, and SaveKategorien returns
// at once while the category list is closed.
void TFRAME_Etiketten::UpdateActions()
{
    const bool area = Bereich() > 0;
    m_newLabel->setEnabled(area);
    m_newCategory->setEnabled(area && m_etiketten->active() && !m_etiketten->isEmpty());
}

std::optional<QString> TFRAME_Etiketten::AskNewName(QAction* action, const QString& caption, const QString& prompt)
{
    UpdateActions();
    if (!action->isEnabled())
        return std::nullopt;
    return Dialogs().inputText(caption, prompt, {});
}

void TFRAME_Etiketten::NeueEtikette()
{
    const std::optional<QString> name = AskNewName(m_newLabel, QStringLiteral("Neue Etikette anlegen"),
                                                   QStringLiteral("Bezeichnung der neuen Etikette..."));
    if (!name)
        return;
    const QString etkId = CreateEtikett(Session(), Bereich(), *name);
    LoadEtiketten();
    // Moving to the new label fires currentChanged, which loads its categories.
    if (m_etiketten->active())
        m_etiketten->locate(QStringLiteral("Etk_ID"), etkId);
}

void TFRAME_Etiketten::NeueKategorie()
{
    const std::optional<QString> name = AskNewName(m_newCategory, QStringLiteral("Neue Kategorie anlegen"),
                                                   QStringLiteral("Bezeichnung der neuen Kategorie..."));
    if (!name)
        return;
    const QString katId = CreateEtkKategorie(Session(), Bereich(), *name);
    ReloadKategorienKeepingTicks();
    if (m_kategorien->active())
        m_kategorien->locate(QStringLiteral("Kat_ID"), katId);
    // The category already exists at this point, so a failed reload of the shared lookup is only
    // reported and undoes nothing.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance(); lookup && !lookup->ReloadEtkKategorien())
        ShowError(QStringLiteral("Die Kategorien konnten nicht neu geladen werden."));
}

bool TFRAME_Etiketten::CanCloseFrame()
{
    if (!TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::CanCloseFrame())
        return false;
    if (!m_kategorien->active())
        return true;
    m_kategorien->checkBrowseMode();
    if (m_kategorien->changeCount() == 0)
        return true;
    FrameManagerShowMe()->trigger();
    const DlgButton answer =
        Dialogs().message(DlgType::Confirmation, QString(), QStringLiteral("Änderungen Speichern?"),
                          DlgButton::Yes | DlgButton::No | DlgButton::Abort);
    // After Yes the frame closes only if RunAtScreenBoundary reports success; otherwise it stays
    // open.
    if (answer == DlgButton::Yes)
        return RunAtScreenBoundary([this] { SaveKategorien(); });
    // No closes without saving; Abort keeps the frame open with its ticks still pending.
    return answer == DlgButton::No;
}
