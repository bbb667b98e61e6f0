/*
 * Edits a contract's cost rows in a grid over a cached dataset and writes them to the database
 * when ApplyKosten runs. Load reads the last billed day and the rows; edits then pass through the
 * dataset's hooks, where checkKostenRow validates a row and derives its stored interval code
 * before it is posted. The last billed day sits in the shared editor data and decides which rows
 * and cells stay editable; it is read again, locked, before anything is written. The filling flag
 * in the same data keeps the field-change handler quiet while code sets values itself. Load has to
 * come first, since the actions do nothing useful on a closed dataset.
 */
#include "contracts/editor/contract_costs_page.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_painting.h"
#include "contracts/editor/contract_editor_data.h"
#include "contracts/editor/contract_editor_sql.h"
#include "contracts/editor/cost_row_rules.h"
#include "contracts/editor/interval_costs_dialog.h"
#include "contracts/models/lookup_cell_delegate.h"
#include "contracts/models/model_cost_rules.h"
#include "contracts/models/model_fields.h"
#include "contracts/terms/laufzeit_sql.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset_helpers.h"
#include "data/dataset/dataset_model.h"
#include "data/dataset/statement_builders.h"
#include "data/session/global_lookup.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_contract_costs_page.h"

namespace {
// The drop-down columns edit through their list but are drawn by the grid, like every other cell
// (greyed in billed rows, highlighted when selected).
class KostenLookupDelegate : public LookupCellDelegate {
public:
    using LookupCellDelegate::LookupCellDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The parent is cast without a check, so it has to be an item view; both delegates below
        // are created with the grid as parent. Painting goes to the view's general delegate, which
        // brings the cell back to OnDrawColumnCell.
        static_cast<QAbstractItemView*>(parent())->itemDelegate()->paint(painter, option, index);
    }
};

// The lookup field whose text a drop-down column shows.
QString KostenLookupText(const QString& keyField)
{
    if (keyField == QLatin1String("Kosten_Grund"))
        return QStringLiteral("Kosten_Grund_Bezeichnung");
    if (keyField == QLatin1String("Kosten_IntervallArt"))
        return QStringLiteral("Kosten_Intervall_Label");
    // An empty name tells the drawing code that the column shows its own value.
    return {};
}

const QString kVertraegeKosten = QStringLiteral("tab_vertraege_kosten");
// Written columns: the stored code, never its split parts.
const QStringList kKostenSpalten = {
    QStringLiteral("Vertrag_ID"),   QStringLiteral("Standort_ID"),        QStringLiteral("Kosten_LFN"),
    QStringLiteral("Kosten_Grund"), QStringLiteral("Kosten_Bezeichnung"), QStringLiteral("Kosten_Betrag"),
    QStringLiteral("Kosten_Von"),   QStringLiteral("Kosten_Bis"),         QStringLiteral("Kosten_Intervall")};

// Enter, Insert, Ctrl+Delete and Space in the cost grid. An open cell editor ignores Enter, so
// the key reaches the grid's filter while the editor is still open.
class KostenKeys : public QObject {
public:
    KostenKeys(QObject* parent, std::function<bool(int key, bool ctrl)> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // True swallows the key before the grid sees it; false lets it take its normal course,
            // as for a Delete without Ctrl.
            if (m_handler(key->key(), key->modifiers() & Qt::ControlModifier))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int, bool)> m_handler;
};
} // namespace

ContractCostsPage::ContractCostsPage(ContractEditorData& data, QWidget* parent)
    : QWidget(parent), m_data(data), m_ui(std::make_unique<Ui::ContractCostsPage>())
{
    Ui::ContractCostsPage& ui = *m_ui;
    ui.setupUi(this);

    setUpKosten();
    connect(ui.ToolButton_NeuerEintrag, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { NewKostenItem(); }); });
    connect(ui.ToolButton_EintragLoeschen, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { DeleteKostenItem(); }); });
    connect(ui.ToolButton_Intervallkosten, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { ShowIntervallKostenDialog(); }); });
}

// Defined here because unique_ptr needs the complete Ui type to destroy it, and the header only
// declares that type.
ContractCostsPage::~ContractCostsPage() = default;

void ContractCostsPage::FocusKosten()
{
    if (IsEditing(m_data.kosten))
        m_ui->DBGrid_Vertragskosten->setFocus();
}

void ContractCostsPage::setUpKosten()
{
    // Posted rows stay in memory until applyUpdates hands the pending ones to writeKostenRow. The
    // hooks below capture this page, so they must not be triggered after it is gone.
    m_data.kosten.setUpdateMode(UpdateMode::Cached);
    m_data.kosten.BeforeUpdateRecord = [this](Dataset& rows, UpdateKind kind) { return writeKostenRow(rows, kind); };
    m_data.kosten.BeforePost = [this](Dataset& row) { checkKostenRow(row); };
    // Rows come only through "Neuer Eintrag" (or Insert), never from the grid moving past the end.
    m_data.kosten.BeforeInsert = [](Dataset& rows) {
        // NewKostenItem disables the controls around its append, and that is the sign by which a
        // wanted insert is recognised here. An append with the controls enabled is given up.
        if (!rows.controlsDisabled())
            Abort();
    };
    m_data.kosten.AfterEdit = [this](Dataset&) { m_data.markChanged(); };
    m_data.kosten.AfterInsert = [this](Dataset&) {
        m_data.markChanged();
        updateKostenButtons();
    };
    m_data.kosten.AfterDelete = [this](Dataset&) {
        m_data.markChanged();
        updateKostenButtons();
    };
    // A new row given up or kept.
    m_data.kosten.AfterCancel = [this](Dataset&) { updateKostenButtons(); };
    m_data.kosten.AfterPost = [this](Dataset&) { updateKostenButtons(); };
    // Which cells may be edited depends on the dates of the row, so each move to another row works
    // it out again.
    m_data.kosten.AfterScroll = [this](Dataset&) { UpdateKostenGridEditing(); };
    connect(&m_data.kosten, &Dataset::fieldChanged, this, [this](Field* field) {
        // Values set by code under the filling flag, and changes outside an open edit, are not
        // user input and get no reaction.
        if (!field || m_data.filling || !IsEditing(m_data.kosten))
            return;
        // A new interval kind adjusts both flags. An emptied amount becomes zero; if that raises
        // the signal again, the field is no longer null and the handling ends there.
        if (field->fieldName() == QLatin1String("Kosten_IntervallArt"))
            kostenIntervallArtChanged();
        else if (field->fieldName() == QLatin1String("Kosten_Betrag") && field->isNull())
            field->setMoney(Money());
        // Both dates feed the rule for editable cells, so the cells are opened or locked at once,
        // without waiting for the post.
        if (field->fieldName() == QLatin1String("Kosten_Von") || field->fieldName() == QLatin1String("Kosten_Bis"))
            UpdateKostenGridEditing();
    });

    setUpKostenGrid();
}

void ContractCostsPage::setUpKostenGrid()
{
    TZorvDevDbGrid* grid = m_ui->DBGrid_Vertragskosten;
    // The order of the columns counts: the drop-down delegates below are attached by position, 0
    // for Kosten_Grund and 5 for Kosten_IntervallArt, and NewKostenItem selects column 0. A column
    // put in between means changing those numbers.
    grid->Columns().Add(QStringLiteral("Kosten_Grund"), QStringLiteral("Kostenart"), 140)->SetAlignment(Qt::AlignLeft);
    grid->Columns().Add(QStringLiteral("Kosten_Bezeichnung"), QStringLiteral("Beschreibung"), 170)->SetAutoWidth(true);
    grid->Columns().Add(QStringLiteral("Kosten_Betrag"), QStringLiteral("Betrag (EUR)"), 90);
    grid->Columns().Add(QStringLiteral("Kosten_Von"), QStringLiteral("gültig von"), 85);
    grid->Columns().Add(QStringLiteral("Kosten_Bis"), QStringLiteral("gültig bis"), 85);
    grid->Columns()
        .Add(QStringLiteral("Kosten_IntervallArt"), QStringLiteral("Intervall"), 110)
        ->SetAlignment(Qt::AlignLeft);
    // The two flags have different checked values, 1 for Kosten_ImVoraus and 2 for
    // Kosten_ImGanzen, while 0 is unchecked in both.
    const std::tuple<const char*, const char*, const char*, const char*> flags[] = {
        {"Kosten_ImVoraus", "IV", "1", "Kosten im Voraus"},
        {"Kosten_ImGanzen", "IG", "2", "Kosten in ganzen Intervallen"}};
    for (const auto& [field, caption, checked, hint] : flags) {
        TZorvDevColumn* column = grid->Columns().Add(QLatin1String(field), QLatin1String(caption), 30);
        column->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        column->SetValueChecked(QLatin1String(checked));
        column->SetValueUnchecked(QStringLiteral("0"));
        column->SetDescription(QString::fromUtf8(hint));
        // Only the starting state: UpdateKostenGridEditing sets the read-only state of every
        // column again. Clicks and Space change a flag through ToggleKostenFlag, without a cell
        // editor.
        column->SetReadOnly(true);
    }
    grid->SetDataSource(&m_data.kosten);
    // Without the lookup instance the two columns keep the grid's general delegate and have no
    // drop-down list.
    if (TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance()) {
        auto* gruende = new DatasetModel(&lookup->ADOQuery_Vertrag_KostenGruende(), this);
        gruende->setColumns({QStringLiteral("Kosten_Grund"), QStringLiteral("Bezeichnung")});
        auto* intervalle = new DatasetModel(&lookup->ClientDataSet_Vertrag_Zahlungsintervall(), this);
        intervalle->setColumns({QStringLiteral("IntervallWertJetzt"), QStringLiteral("IntervallBez")});
        grid->setItemDelegateForColumn(
            0, new KostenLookupDelegate(&m_data.kosten, QStringLiteral("Kosten_Grund"), gruende, 0, 1, grid));
        grid->setItemDelegateForColumn(
            5, new KostenLookupDelegate(&m_data.kosten, QStringLiteral("Kosten_IntervallArt"), intervalle, 0, 1, grid));
    }
    setUpKostenZellen();
    // The result can be dropped: a click in a column that is not a flag makes ToggleKostenFlag
    // return false without touching the row.
    grid->OnCellClick = [this](TZorvDevColumn*) { RunAtScreenBoundary([this] { (void)ToggleKostenFlag(); }); };
    grid->installEventFilter(new KostenKeys(grid, [this](int key, bool ctrl) {
        // Insert and Ctrl+Delete count as handled even when their method declines, for example
        // when there is no row to delete. Space and Enter are swallowed only if their method
        // acted, so Space in a text column still reaches the grid.
        bool handled = false;
        RunAtScreenBoundary([&] {
            if (key == Qt::Key_Insert) {
                NewKostenItem();
                handled = true;
            } else if (key == Qt::Key_Delete && ctrl) {
                DeleteKostenItem();
                handled = true;
            } else if (key == Qt::Key_Space) {
                handled = ToggleKostenFlag();
            } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                handled = kostenNaechsteSpalte();
            }
        });
        return handled;
    }));
    // The read-only state of the whole grid follows the selected column, so moving sideways within
    // a row needs the update too; AfterScroll covers only the change of row.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateKostenGridEditing(); });
}

void ContractCostsPage::setUpKostenZellen()
{
    TZorvDevDbGrid* grid = m_ui->DBGrid_Vertragskosten;
    // The cells draw themselves so that a greyed cell shows no focus frame.
    grid->SetDefaultDrawing(false);
    grid->OnDrawColumnCell = [this, grid](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                          TGridDrawState state) {
        const QString name = column ? column->FieldName() : QString();
        const QDate von = grid->DrawingValue(QStringLiteral("Kosten_Von")).toDate();
        const QDate bis = grid->DrawingValue(QStringLiteral("Kosten_Bis")).toDate();
        const int art = grid->DrawingValue(QStringLiteral("Kosten_IntervallArt")).toInt();
        const bool flag = name == QLatin1String("Kosten_ImVoraus") || name == QLatin1String("Kosten_ImGanzen");
        // A billed row is grey except for its Kosten_Bis cell, as long as that may still be
        // edited. Flag cells are also grey outside the interval kinds 11 to 18: with kind 10 they
        // are grey even in an unbilled row, with kind 11 they are not.
        const bool grau =
            (KostenZeileAbgerechnet(von, m_data.abgerechnetBis) &&
             !(name == QLatin1String("Kosten_Bis") && KostenZelleEditierbar(name, von, bis, m_data.abgerechnetBis))) ||
            (flag && (art < 11 || art > 18));
        TGridCanvas& canvas = grid->Canvas();
        if (grau) {
            canvas.FontColor = MixColors(canvas.FontColor, Qt::white);
            canvas.Brush = MixColors(canvas.Brush, Qt::white);
        }
        // These fields hold a code, so the text comes from the matching lookup field and is drawn
        // by hand. A non-empty lookup also implies that column is not null, since a null column
        // leaves name empty.
        if (const QString lookup = KostenLookupText(name); !lookup.isEmpty() && canvas.Painter) {
            canvas.Painter->fillRect(rect, canvas.Brush);
            canvas.Painter->setFont(canvas.Font);
            DrawTextLine(*canvas.Painter, rect.adjusted(2, 2, -1, -1), grid->DrawingValue(lookup).toString(),
                         column->Alignment(), column->TextEllipsis(), canvas.FontColor, false);
        } else {
            grid->DefaultDrawColumnCell(rect, dataCol, column, state);
        }
        if (!grau && state.testFlag(TGridDrawStateFlag::gdFocused) && canvas.Painter)
            DrawFocusRect(*canvas.Painter, rect);
    };
}

bool ContractCostsPage::Load()
{
    // Held until the method returns, so that values arriving while the rows are opened are not
    // taken for user edits.
    const ScopedValue filling(m_data.filling, true);
    DbConnection& db = Session().connection();
    // With no billed day the date is invalid, which leaves the label empty. The value also serves
    // as the reference for pruefeAbgerechnetBis when the rows are saved.
    m_data.abgerechnetBis = db.scalar(SqlAbgerechnetBis(m_data.vertragId, m_data.standortId)).toDate();
    m_ui->Label_AbgerechnetBis->setText(m_data.abgerechnetBis.isValid()
                                            ? QStringLiteral("Abgerechnet bis einschl. ") +
                                                  m_data.abgerechnetBis.toString(QStringLiteral("dd.MM.yyyy"))
                                            : QString());
    m_data.kosten.close();
    // The fields of an earlier Load are dropped before the lookup fields are added, so a repeated
    // call starts from an empty list. Both steps come before open.
    m_data.kosten.clearFields();
    AddKostenLookupFields(m_data.kosten, QStringLiteral("Kosten_IntervallArt"));
    m_data.kosten.setConnection(&db);
    m_data.kosten.setCommandText(SqlVertragsKosten(m_data.vertragId, m_data.standortId));
    m_data.kosten.open();
    for (const char* name : {"Kosten_Von", "Kosten_Bis"})
        m_data.kosten.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    m_data.kosten.fieldByName(QStringLiteral("Kosten_Betrag")).setDisplayFormat(QStringLiteral(",#0.00"));
    updateKostenButtons();
    UpdateKostenGridEditing();
    return m_data.kosten.active();
}

bool ContractCostsPage::kostenZeileAbgerechnet() const
{
    // Applies the free function KostenZeileAbgerechnet, which differs from this method only in its
    // capital K, to the current row. A closed or empty dataset gives false.
    return m_data.kosten.active() && !m_data.kosten.isEmpty() &&
           KostenZeileAbgerechnet(m_data.kosten.fieldByName(QStringLiteral("Kosten_Von")).asDate(),
                                  m_data.abgerechnetBis);
}

void ContractCostsPage::NewKostenItem()
{
    if (!m_data.kosten.active())
        return;
    // Lets the append pass the BeforeInsert hook. The guard enables the controls again even if the
    // append throws; otherwise the hook would accept any later insert.
    m_data.kosten.disableControls();
    {
        const ScopeGuard enable([this] { m_data.kosten.enableControls(); });
        m_data.kosten.append();
    }
    m_data.kosten.fieldByName(QStringLiteral("Kosten_Grund")).setValue(0);
    m_data.kosten.fieldByName(QStringLiteral("Kosten_Betrag")).setMoney(Money());
    m_data.kosten.fieldByName(QStringLiteral("Kosten_Intervall")).setValue(kIntervallEinmalig);
    {
        // Under filling the new kind does not start kostenIntervallArtChanged; both flags get
        // their values explicitly just below.
        const ScopedValue filling(m_data.filling, true);
        m_data.kosten.fieldByName(QStringLiteral("Kosten_IntervallArt")).setValue(kIntervallEinmalig);
    }
    m_data.kosten.fieldByName(QStringLiteral("Kosten_ImVoraus")).setValue(kKostenNichtAnwendbar);
    m_data.kosten.fieldByName(QStringLiteral("Kosten_ImGanzen")).setValue(kKostenNichtAnwendbar);
    m_data.kosten.fieldByName(QStringLiteral("Kosten_Bezeichnung")).clear();
    m_data.kosten.fieldByName(QStringLiteral("Kosten_Bis")).clear();
    Field& von = m_data.kosten.fieldByName(QStringLiteral("Kosten_Von"));
    // A new row starts on the first unbilled day: billed up to 31 March gives 1 April. With
    // nothing billed yet the start stays blank.
    m_data.abgerechnetBis.isValid() ? von.setValue(m_data.abgerechnetBis.addDays(1)) : von.clear();
    UpdateKostenGridEditing();
    m_ui->DBGrid_Vertragskosten->setFocus();
    m_ui->DBGrid_Vertragskosten->SetSelectedIndex(0);
}

void ContractCostsPage::DeleteKostenItem()
{
    if (!m_data.kosten.active() || m_data.kosten.isEmpty()) {
        m_data.beep();
        return;
    }
    if (kostenZeileAbgerechnet()) {
        ShowInfo(QStringLiteral("Der Kosteneintrag wurde bereits in Abrechnungen berücksichtigt und kann nicht "
                                "gelöscht werden."));
        return;
    }
    // No is passed as the last argument, so deleting takes a deliberate Yes.
    if (!AskYesNo(QStringLiteral("Kosteneintrag löschen?"), {}, DlgButton::No))
        return;
    // Takes the row out of the cached rows only; the DELETE statement goes out when the updates
    // are applied.
    m_data.kosten.deleteRecord();
}

bool ContractCostsPage::ToggleKostenFlag()
{
    if (!m_data.kosten.active() || m_data.kosten.isEmpty() || kostenZeileAbgerechnet())
        return false;
    TZorvDevColumn* column = m_ui->DBGrid_Vertragskosten->SelectedColumn();
    if (!column)
        return false;
    const QString name = column->FieldName();
    // The value that stands for "on" in the selected column; 0 means that the column is not a
    // flag.
    const int an = name == QLatin1String("Kosten_ImVoraus")   ? kKostenIV
                   : name == QLatin1String("Kosten_ImGanzen") ? kKostenIG
                                                              : 0;
    if (an == 0)
        return false;
    int flag = m_data.kosten.fieldByName(name).asInteger();
    // Works on the local copy, changing flag in place, and returns false if this flag cannot be
    // switched.
    if (!KostenFlagUmschalten(flag, an))
        return false;
    // Editing starts only after the switch was accepted, because AfterEdit marks the contract as
    // changed. A refused click therefore leaves no trace.
    if (!IsEditing(m_data.kosten))
        m_data.kosten.edit();
    m_data.kosten.fieldByName(name).setValue(flag);
    return true;
}

void ContractCostsPage::kostenIntervallArtChanged()
{
    int iv = m_data.kosten.fieldByName(QStringLiteral("Kosten_ImVoraus")).asInteger();
    int ig = m_data.kosten.fieldByName(QStringLiteral("Kosten_ImGanzen")).asInteger();
    // iv and ig are passed in with their present values and come back adjusted to the chosen kind.
    KostenIntervallArtGewaehlt(m_data.kosten.fieldByName(QStringLiteral("Kosten_IntervallArt")).asInteger(), iv, ig);
    // Writing the flags raises fieldChanged again, but the handler does not react to these two
    // names, so there is no loop.
    m_data.kosten.fieldByName(QStringLiteral("Kosten_ImVoraus")).setValue(iv);
    m_data.kosten.fieldByName(QStringLiteral("Kosten_ImGanzen")).setValue(ig);
}

bool ContractCostsPage::kostenNaechsteSpalte()
{
    TZorvDevDbGrid* grid = m_ui->DBGrid_Vertragskosten;
    const bool editorOffen = grid->indexWidget(grid->currentIndex()) != nullptr;
    // In an editable cell without an open editor Enter is left to the grid. It moves on only from
    // an open editor or a read-only cell.
    if (!grid->SelectedField() || !(editorOffen || grid->ReadOnly()))
        return false;
    // Wraps around within the same row: with the eight columns set up above, index 7 leads to (7 +
    // 1) % 8 = 0.
    const int next = (grid->SelectedIndex() + 1) % grid->Columns().Count();
    if (editorOffen) {
        // The delegate commits and closes its editor by a queued call; move after that.
        QMetaObject::invokeMethod(
            grid, [grid, next] { grid->SetSelectedIndex(next); }, Qt::QueuedConnection);
    } else {
        grid->SetSelectedIndex(next);
    }
    return true;
}

void ContractCostsPage::UpdateKostenGridEditing()
{
    // A row being inserted counts as a row even if the dataset still reports itself empty.
    const bool zeile =
        m_data.kosten.active() && (!m_data.kosten.isEmpty() || m_data.kosten.state() == DatasetState::Insert);
    const QDate von = zeile ? m_data.kosten.fieldByName(QStringLiteral("Kosten_Von")).asDate() : QDate();
    const QDate bis = zeile ? m_data.kosten.fieldByName(QStringLiteral("Kosten_Bis")).asDate() : QDate();
    TZorvDevDbGrid* grid = m_ui->DBGrid_Vertragskosten;
    TZorvDevDbGridColumns& columns = grid->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        TZorvDevColumn* column = columns.Items(i);
        const bool insert = m_data.kosten.active() && m_data.kosten.state() == DatasetState::Insert;
        // For a new row the rule is asked with empty dates, so a Kosten_Von typed inside the
        // billed time does not lock the cells before it can be corrected. Such a date is judged in
        // checkKostenRow.
        column->SetReadOnly(!zeile ||
                            !(insert ? KostenZelleEditierbar(column->FieldName(), {}, {}, {})
                                     : KostenZelleEditierbar(column->FieldName(), von, bis, m_data.abgerechnetBis)));
    }
    const TZorvDevColumn* selected = grid->SelectedColumn();
    // With no selected column the grid is locked as well. kostenNaechsteSpalte reads this state to
    // decide whether Enter moves on.
    grid->SetReadOnly(!selected || selected->ReadOnly());
}

void ContractCostsPage::updateKostenButtons()
{
    // Both buttons act on an existing row, so the hooks that add, remove, keep or give up a row
    // call this again.
    const bool rows = m_data.kosten.active() && !m_data.kosten.isEmpty();
    m_ui->ToolButton_EintragLoeschen->setEnabled(rows);
    m_ui->ToolButton_Intervallkosten->setEnabled(rows);
}

void ContractCostsPage::checkKostenRow(Dataset& row)
{
    row.fieldByName(QStringLiteral("Vertrag_ID")).setValue(m_data.vertragId);
    row.fieldByName(QStringLiteral("Standort_ID")).setValue(m_data.standortId);
    Field& text = row.fieldByName(QStringLiteral("Kosten_Bezeichnung"));
    if (!text.isNull())
        text.setValue(text.asString().trimmed());
    Field& von = row.fieldByName(QStringLiteral("Kosten_Von"));
    Field& bis = row.fieldByName(QStringLiteral("Kosten_Bis"));
    const bool neu = row.state() == DatasetState::Insert;
    // In a new row the preset start does not count as a change: billed up to 31 March, 1 April
    // gives false and 15 April true. With nothing billed, addDays on the invalid date stays
    // invalid, so any start entered counts. An existing row is compared with its value before the
    // edit.
    const bool vonGeaendert = neu ? !von.isNull() && von.asDate() != m_data.abgerechnetBis.addDays(1)
                                  : von.oldValue().toDate() != von.asDate();
    const KostenZeilenWerte werte{row.fieldByName(QStringLiteral("Kosten_Betrag")).asMoney(),
                                  von.asDate(),
                                  bis.asDate(),
                                  row.fieldByName(QStringLiteral("Kosten_IntervallArt")).asInteger(),
                                  row.fieldByName(QStringLiteral("Kosten_ImVoraus")).asInteger(),
                                  row.fieldByName(QStringLiteral("Kosten_ImGanzen")).asInteger()};
    // Returns the error text, which dates to put back, and the interval code to store.
    const KostenZeilenPruefung pruefung = PruefeKostenZeile(werte, vonGeaendert, m_data.abgerechnetBis);
    if (!pruefung.fehler.isEmpty()) {
        ShowError(pruefung.fehler);
        // Putting the dates back must not be handled like user input.
        const ScopedValue filling(m_data.filling, true);
        auto zurueck = [neu, this](Field& field) {
            // In a new row the start returns to its preset, the day after the billed time, and
            // other fields become empty. An existing row gets its old values back.
            if (neu && &field == &m_data.kosten.fieldByName(QStringLiteral("Kosten_Von")) &&
                m_data.abgerechnetBis.isValid())
                field.setValue(m_data.abgerechnetBis.addDays(1));
            else
                field.setValue(neu ? QVariant() : field.oldValue());
        };
        if (pruefung.zurueck == KostenZurueck::Von || pruefung.zurueck == KostenZurueck::VonUndBis)
            zurueck(von);
        if (pruefung.zurueck == KostenZurueck::Bis || pruefung.zurueck == KostenZurueck::VonUndBis)
            zurueck(bis);
        // Stops the post, so the lines below run only for an accepted row.
        Abort();
    }
    if (werte.intervallArt == kIntervallEinmalig) {
        row.fieldByName(QStringLiteral("Kosten_ImVoraus")).setValue(kKostenNichtAnwendbar);
        row.fieldByName(QStringLiteral("Kosten_ImGanzen")).setValue(kKostenNichtAnwendbar);
    }
    // This code is the only form in which the interval is saved: it combines the kind and both
    // flags, which are missing from kKostenSpalten. Without this line a changed flag would be lost
    // on saving.
    row.fieldByName(QStringLiteral("Kosten_Intervall")).setValue(pruefung.intervall);
}

void ContractCostsPage::ApplyKosten()
{
    // Without the money right the prices were never read.
    if (!m_data.kosten.active() || m_data.kosten.changeCount() == 0)
        return;
    // Runs before the first statement, so a contract billed in the meantime leaves all its cost
    // rows unwritten.
    pruefeAbgerechnetBis();
    // Tells writeKostenRow to skip its own check. The flag is put back when the method ends, also
    // by an exception.
    const ScopedValue geprueft(m_abgerechnetGeprueft, true);
    m_data.kosten.applyUpdates();
}

void ContractCostsPage::pruefeAbgerechnetBis()
{
    DbConnection& db = Session().connection();
    // The rows were checked against the billed time the page showed; another desk may have billed
    // further since. Read with the contract's row and its invoices locked, in the save's transaction.
    const QDate abgerechnetBis = db.scalar(SqlAbgerechnetBisGesperrt(m_data.vertragId, m_data.standortId)).toDate();
    // Any difference counts, whether the day moved on, moved back or disappeared. Two invalid
    // dates are equal, so a contract that was never billed passes.
    if (abgerechnetBis != m_data.abgerechnetBis)
        throw DataError(QStringLiteral("Der Vertrag wurde inzwischen an einem anderen Arbeitsplatz abgerechnet (bis "
                                       "einschl. %1). Die Vertragskosten wurden nicht gespeichert. Bitte laden Sie "
                                       "den Vertrag neu.")
                            .arg(abgerechnetBis.toString(QStringLiteral("dd.MM.yyyy"))));
}

bool ContractCostsPage::writeKostenRow(Dataset& rows, UpdateKind kind)
{
    DbConnection& db = Session().connection();
    // Covers updates applied by another way than ApplyKosten; each row is then checked on its own.
    if (!m_abgerechnetGeprueft)
        pruefeAbgerechnetBis();
    // The old value names the row as it stands in the table. A new row has none, and the insert
    // below does not use lfn.
    const int lfn = rows.fieldByName(QStringLiteral("Kosten_LFN")).oldValue().toInt();
    switch (kind) {
    case UpdateKind::Modify: {
        const QString update = BuildUpdateSql(kVertraegeKosten, &rows, kKostenSpalten);
        // An empty text means there is no column to write; the WHERE part alone would not be a
        // statement.
        if (!update.isEmpty())
            db.execute(update + KostenWhere(m_data.vertragId, m_data.standortId, lfn));
        break;
    }
    // No Kosten_LFN is handed over here, so numbering the new row is left to the insert statement.
    case UpdateKind::Insert:
        db.execute(SqlInsertKosten(m_data.vertragId, m_data.standortId,
                                   {rows.fieldByName(QStringLiteral("Kosten_Grund")).asInteger(),
                                    rows.fieldByName(QStringLiteral("Kosten_Bezeichnung")).asString(),
                                    rows.fieldByName(QStringLiteral("Kosten_Betrag")).asMoney(),
                                    rows.fieldByName(QStringLiteral("Kosten_Von")).asDate(),
                                    rows.fieldByName(QStringLiteral("Kosten_Bis")).asDate(),
                                    rows.fieldByName(QStringLiteral("Kosten_Intervall")).asInteger()}));
        break;
    case UpdateKind::Delete:
        db.execute(SqlDeleteKosten(m_data.vertragId, m_data.standortId, lfn));
        break;
    }
    return true;
}

void ContractCostsPage::ShowIntervallKostenDialog()
{
    if (!m_data.kosten.active() || m_data.kosten.isEmpty())
        return;
    // Ends an open edit before the dialog uses the rows. A post made here runs through
    // checkKostenRow, and if that aborts, the dialog does not open.
    m_data.kosten.checkBrowseMode();
    ShowIntervallKosten(
        m_data.kosten,
        m_data.vertrag.active() ? m_data.vertrag.fieldByName(QStringLiteral("GueltigAb")).asDate() : QDate(), this);
}
