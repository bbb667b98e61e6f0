/*
 * Shows the rehabilitation fees in a read-only grid, narrows them by search text, catalogue name,
 * position and validity, and opens the entry dialog on them. The constructor builds the filters,
 * columns and menu and connects them; AfterConstruction then registers the action for new entries
 * with the rights, so it must run after the constructor. Filter changes end in SearchEntries,
 * which reads the filter controls, reopens m_liste and only then refills both filter boxes. The
 * same search runs again after the dialog, so the grid and the choices follow what was written
 * there.
 */
#include "masterdata/catalogues/fees/fees_list.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/money.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/secure_objects.h"
#include "masterdata/catalogues/common/catalogue_support.h"
#include "masterdata/catalogues/fees/fee_dialog.h"
#include "masterdata/catalogues/fees/fees_sql.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

namespace {
// Sits at index 0 of both filter boxes; the code recognises "no filter" by that index, not by this
// text.
const QString Unfiltered = QStringLiteral("- auswählen -");
} // namespace

TFRAME_HMK_REHA_FKT_UDF::TFRAME_HMK_REHA_FKT_UDF(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Heilmittelkatalog - Rehasport und Funktionstraining"));
    m_liste.setObjectName(QStringLiteral("ADOQuery_HMK_Reha_Fkt"));
    m_liste.setParent(this);
    m_liste.setLockType(LockType::ReadOnly);
    // Fees are shown from their exact text, rounded as billing rounds them.
    m_liste.addField(QStringLiteral("Betrag"), FieldType::String, 30, FieldKind::Calculated);
    // Betrag exists only in the dataset. It is worked out from Wert, which the query delivers as
    // text, and stays empty when that text is no valid amount.
    m_liste.OnCalcFields = [](Dataset& row) {
        const std::optional<Money> fee = Money::fromDecimalText(row.fieldByName(QStringLiteral("Wert")).asString());
        row.fieldByName(QStringLiteral("Betrag"))
            .setValue(fee ? fee->format(QStringLiteral("#,##0.00 EUR")) : QString());
    };

    auto* filters = static_cast<QBoxLayout*>(Panel_Suchen_Buttons()->layout());
    m_katalog = new QComboBox(Panel_Suchen_Buttons());
    m_katalog->setObjectName(QStringLiteral("DBLookupComboBox_HMKKat"));
    m_posNr = new QComboBox(Panel_Suchen_Buttons());
    m_posNr->setObjectName(QStringLiteral("DBLookupComboBox_HMPosNr"));
    m_onlyActive = new QCheckBox(QStringLiteral("nur aktuelle Einträge anzeigen"), Panel_Suchen_Buttons());
    m_onlyActive->setObjectName(QStringLiteral("CheckBox_OnlyActive"));
    m_onlyActive->setChecked(true);
    // Counts the layout position: label and box of the catalogue take 0 and 1, those of the
    // position 2 and 3, and the check box follows at 4, all ahead of what the panel's layout
    // already holds.
    int at = 0;
    for (const auto& [caption, box] : {std::pair{"Kategorie:", m_katalog}, std::pair{"Positionsnummer:", m_posNr}}) {
        auto* label = new QLabel(QString::fromUtf8(caption), Panel_Suchen_Buttons());
        label->setBuddy(box);
        box->addItem(Unfiltered);
        box->setMinimumContentsLength(12);
        filters->insertWidget(at++, label);
        filters->insertWidget(at++, box);
        // QComboBox emits activated only for a choice the user makes, so setting the index from
        // code starts no search.
        connect(box, &QComboBox::activated, this, [this] { RunAtScreenBoundary([this] { Action_SearchExecute(); }); });
    }
    filters->insertWidget(at, m_onlyActive);
    // Like activated above, clicked is not emitted by setChecked, so the preset in the constructor
    // does not search.
    connect(m_onlyActive, &QCheckBox::clicked, this,
            [this] { RunAtScreenBoundary([this] { Action_SearchExecute(); }); });

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->Columns().Add(QStringLiteral("RehaPosNr"), QStringLiteral("Pos.-Nr."), 80)->SetAlignment(Qt::AlignRight);
    grid->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Leistungsbezeichnung"), 320);
    grid->Columns().Add(QStringLiteral("Kategorie"), QStringLiteral("Katalogbezeichnung"), 260);
    grid->Columns().Add(QStringLiteral("GueltigAb"), QStringLiteral("gültig ab"), 90);
    grid->Columns().Add(QStringLiteral("Betrag"), QStringLiteral("Wert"), 100)->SetAlignment(Qt::AlignRight);
    // Whole rows are selected and cells cannot be edited; changes go through the entry dialog,
    // which the double click and Enter open.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(&m_liste);
    grid->OnCellsDblClick = [this](QObject*) { RunAtScreenBoundary([this] { OpenEntryDialog(false, false); }); };
    RunOnEnter(grid, [this] { OpenEntryDialog(false, false); });

    m_new = new QAction(QStringLiteral("Neuer Katalogeintrag"), this);
    m_new->setObjectName(QStringLiteral("Action_HMK_New"));
    // Only groups granted the maintenance of the catalogue get it (see applyRights).
    m_new->setEnabled(false);
    connect(m_new, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { Action_HMK_NewExecute(); }); });
    m_followUp = new QAction(QStringLiteral("Folgeeintrag erzeugen"), this);
    m_followUp->setObjectName(QStringLiteral("Action_HMK_Folgekatalog"));
    connect(m_followUp, &QAction::triggered, this,
            [this] { RunAtScreenBoundary([this] { Action_HMK_FolgekatalogExecute(); }); });
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu_HMK"));
    menu->addAction(m_new);
    menu->addAction(m_followUp);
    m_menuButton = new QToolButton(ToolBar_Buttons());
    m_menuButton->setObjectName(QStringLiteral("ToolButton_HMK"));
    m_menuButton->setText(QStringLiteral("Katalogeintrag"));
    m_menuButton->setMenu(menu);
    // The button has no action of its own, so a plain click opens the menu at once.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setAutoRaise(true);
    static_cast<QBoxLayout*>(ToolBar_Buttons()->layout())->insertWidget(0, m_menuButton);
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());

    // The rights dialog asks the frame to apply a changed definition.
    auto* refresh = new QAction(QStringLiteral("Aktualisierung Objektrechte"), this);
    refresh->setObjectName(QStringLiteral("Action_RefreshAfterRights"));
    connect(refresh, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { applyRights(); }); });
}

TFRAME_HMK_REHA_FKT_UDF::~TFRAME_HMK_REHA_FKT_UDF() = default;

// The action is registered before applyRights, so that the first application of the group's rights
// already covers it. Without a rights list the registration is skipped and applyRights returns
// early.
void TFRAME_HMK_REHA_FKT_UDF::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
    if (TZorvDevSecureObjects* rights = SecObjList())
        rights->AddAction(m_new);
    applyRights();
}

// Without a rights list, a user or a connection nothing changes, so on the first call the action
// for new entries stays disabled as the constructor left it. The administrator case comes after
// Apply, so that it has the last word.
void TFRAME_HMK_REHA_FKT_UDF::applyRights()
{
    TZorvDevSecureObjects* rights = SecObjList();
    const SessionContext session = Session();
    DbConnection* db = session.connectionOrNull();
    if (!rights || !session.user || !db)
        return;
    (void)rights->Apply(*db, session.user->Benutzergruppen_ID, session.isAdmin());
    // Administrators skip the group definitions; they hold every right, this one too.
    if (session.isAdmin())
        m_new->setEnabled(true);
}

void TFRAME_HMK_REHA_FKT_UDF::Action_SearchExecute()
{
    SearchEntries(Edit_Suchen()->text());
}

// The filter values are taken from the controls before refillFilter empties them. Both choice
// lists are read from the whole table and not from the filtered rows, so the user can switch
// directly from one position or catalogue to another. The validity check is made against the
// server's date.
void TFRAME_HMK_REHA_FKT_UDF::SearchEntries(const QString& text)
{
    FeeListFilter filter;
    filter.today = Session().serverDate();
    filter.onlyCurrent = m_onlyActive->isChecked();
    filter.text = text;
    // Index 0 is the unfiltered entry; the optional then stays empty and the statement gets no
    // condition for it.
    if (m_posNr->currentIndex() > 0)
        filter.rehaPosNr = m_posNr->currentText().toInt();
    if (m_katalog->currentIndex() > 0)
        filter.kategorie = m_katalog->currentText();
    OpenQuerySQL(&m_liste, SqlFeeList(filter));
    ShowRecordCount(&m_liste);
    refillFilter(m_posNr, SqlFeePositionChoices());
    refillFilter(m_katalog, SqlFeeCatalogueChoices());
}

// Rebuilds the choices of one filter box from a statement that delivers them in the column Wert,
// and restores the previous choice by its text, since its index may have moved.
void TFRAME_HMK_REHA_FKT_UDF::refillFilter(QComboBox* box, const QString& sql)
{
    // The choice that filters the list stays shown while it is still there.
    const QString chosen = box->currentIndex() > 0 ? box->currentText() : QString();
    // Clearing and filling change the current index; blocked signals keep that from looking like a
    // choice to whatever listens to the box.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(Unfiltered);
    const SqlRows rows = Session().connection().select(sql);
    for (size_t i = 0; i < rows.rows.size(); ++i)
        box->addItem(rows.value(i, QStringLiteral("Wert")).toString());
    // findText gives -1 for a choice that is no longer in the table; the box then falls back to
    // the unfiltered entry.
    const int index = chosen.isEmpty() ? 0 : box->findText(chosen);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

// Serves three cases: (true, false) is a new entry, (false, true) a follow-up of the selected one,
// and (false, false) the selected entry itself. The last two need a row and do nothing on an empty
// or closed list. A new entry also works without one; the dialog then gets 0 for both numbers and
// an invalid date.
void TFRAME_HMK_REHA_FKT_UDF::OpenEntryDialog(bool isNew, bool followUp)
{
    if (!isNew && (!m_liste.active() || m_liste.isEmpty()))
        return;
    const bool row = m_liste.active() && !m_liste.isEmpty();
    TForm_DLG_HMK_Reha_Fkt dialog(this);
    if (!dialog.LoadEntry(row ? m_liste.fieldByName(QStringLiteral("RehaKatNr")).asInteger() : 0,
                          row ? m_liste.fieldByName(QStringLiteral("RehaPosNr")).asInteger() : 0, followUp, isNew,
                          row ? m_liste.fieldByName(QStringLiteral("GueltigAb")).asDate() : QDate()))
        return;
    RunModal(dialog);
    // Runs however the dialog was left, because an entry may have been saved in it before it was
    // closed.
    Action_SearchExecute();
}
