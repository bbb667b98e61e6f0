/*
 * Fills two linked lists, label categories and the customer's labels, and holds tick changes in
 * the label dataset until the card saves or cancels. Showing the sheet rebuilds the categories
 * from the shared lookup; moving to another category then only refilters the labels, which stay
 * loaded for one customer. A toggle changes dataset rows and reports the card as changed,
 * SaveEtiketten applies those rows to the database and CancelEtiketten drops them. While the
 * categories are rebuilt, m_loading keeps their row changes from triggering label loads.
 */
#include "customers/card/labels_sheet.h"

#include "components/grid/db_grid.h"
#include "customers/card/customer_card.h"
#include "customers/labels/tick_list.h"
#include "customers/record/label_store.h"
#include "data/core/db_connection.h"
#include "data/core/scope_guard.h"
#include "data/dataset/dataset.h"
#include "data/session/global_lookup.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "ui_labels_sheet.h"

CustomerLabelsSheet::CustomerLabelsSheet(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent)
    : QWidget(parent), m_card(card), m_ui(std::make_unique<Ui::CustomerLabelsSheet>()), m_kategorien(new Dataset(this)),
      m_etiketten(new Dataset(this))
{
    m_ui->setupUi(this);
    m_kategorien->setObjectName(QStringLiteral("ClientDataSet_EtkKategorien"));
    m_kategorien->addField(QStringLiteral("Bereich_ID"), FieldType::Integer);
    m_kategorien->addField(QStringLiteral("Kat_ID"), FieldType::String, 10);
    m_kategorien->addField(QStringLiteral("Kategorie"), FieldType::String, 100);
    m_etiketten->setObjectName(QStringLiteral("ClientDataSet_Etiketten"));
    // Writes one row's tick. FK_ID_U and ETK_ID_U are the working values ToggleEtikett hands over
    // with the tick, so both sides must use the same field names. The location is the session's at
    // the time of writing.
    KeepTicksUntilApplied(*m_etiketten, [](DbConnection& db, Dataset& row, bool ticked) {
        WriteEtikettZuordnung(db, Session().standort, row.fieldByName(QStringLiteral("FK_ID_U")).asString(),
                              row.fieldByName(QStringLiteral("ETK_ID_U")).asString(), ticked);
    });

    TZorvDevDbGrid* categories = m_ui->DBGrid_EtkKategorien;
    categories->Columns().Add(QStringLiteral("Kategorie"), QStringLiteral("Kategorie"), 260);
    categories->SetReadOnly(true);
    categories->SetOptions((categories->Options() | TDBGridOption::dgRowSelect) &
                           ~TDBGridOptions(TDBGridOption::dgEditing));
    categories->SetDataSource(m_kategorien);
    categories->horizontalHeader()->setStretchLastSection(true);
    // Filling the list can change its current row many times. The flag mutes those changes, and
    // LoadEtikettKategorien makes one label load itself when it is done.
    connect(m_kategorien, &Dataset::currentChanged, this, [this] {
        if (!m_loading)
            RunAtScreenBoundary([this] { LoadEtikettenOfKategorie(); });
    });

    TZorvDevDbGrid* labels = m_ui->DBGrid_Etiketten;
    TZorvDevColumn* tick = labels->Columns().Add(QStringLiteral("SEL"), QStringLiteral("X"), 24);
    tick->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    tick->SetValueChecked(QStringLiteral("1"));
    tick->SetValueUnchecked(QStringLiteral("0"));
    labels->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Etikette"), 300);
    // Ticks are not typed into the cell: TickBySelColumn calls ToggleEtikett, which also updates
    // the label's other rows and the card's changed state.
    labels->SetReadOnly(true);
    labels->SetDataSource(m_etiketten);
    labels->horizontalHeader()->setStretchLastSection(true);
    // With default drawing off the handler below is responsible for the cells, so it ends in
    // DefaultDrawColumnCell for every column, not just the coloured one.
    labels->SetDefaultDrawing(false);
    // A label the customer carries is drawn black, the others grey.
    labels->OnDrawColumnCell = [labels](QObject*, const QRect& rect, int dataCol, TZorvDevColumn* column,
                                        TGridDrawState state) {
        if (column && column->FieldName() == QLatin1String("Bezeichnung"))
            labels->Canvas().FontColor =
                labels->DrawingValue(QStringLiteral("SEL")).toInt() == 1 ? QColor(Qt::black) : QColor(Qt::gray);
        labels->DefaultDrawColumnCell(rect, dataCol, column, state);
    };
    TickBySelColumn(labels, [this] { ToggleEtikett(); });
}

CustomerLabelsSheet::~CustomerLabelsSheet() = default;

TZorvDevDbGrid* CustomerLabelsSheet::DBGrid_Etiketten() const
{
    return m_ui->DBGrid_Etiketten;
}

// An empty result stands for a new customer or master data that are not open. ToggleEtikett stops
// on it, while LoadEtikettenOfKategorie passes it on like an id, so labels of the previous
// customer are not kept.
QString CustomerLabelsSheet::LoadedKundenId() const
{
    return m_card.IsNewKunde() || !m_card.ADOQuery_Kunde_Stammdaten().active() ? QString() : m_card.KundenID();
}

void CustomerLabelsSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing rebuilds the categories without forcing the lookup to be read again. Labels
    // already held for the same customer stay loaded, so unsaved ticks survive switching sheets.
    RunAtScreenBoundary([this] { LoadEtikettKategorien(false); });
}

void CustomerLabelsSheet::LoadEtikettKategorien(bool reloadGlobal)
{
    TDM_GlobalLookup* lookup = TDM_GlobalLookup::instance();
    // Without the lookup both lists stay as they are; the label load at the end is skipped too.
    if (!lookup)
        return;
    Dataset& global = lookup->ADOQuery_ETK_Kategorien();
    if (reloadGlobal || !global.active())
        (void)lookup->ReloadEtkKategorien();
    // The chosen category is remembered by its id, because closing the list loses the current row
    // and a rebuilt list may have it at another position.
    const QString current = m_kategorien->active() && !m_kategorien->isEmpty()
                                ? m_kategorien->fieldByName(QStringLiteral("Kat_ID")).asString()
                                : QString();
    {
        // Scope objects end in reverse order: the controls are enabled first, while the flag is
        // still set, and only then is the flag restored. Row changes caused by enabling are
        // therefore muted as well.
        const ScopedValue loading(m_loading, true);
        m_kategorien->close();
        m_kategorien->createDataSet();
        m_kategorien->disableControls();
        const ScopeGuard enable([this] { m_kategorien->enableControls(); });
        // Rows are read by number, so the current row of the lookup shared with other screens is
        // not moved.
        for (int row = 0; row < global.recordCount(); ++row) {
            const int bereich = global.rowValue(row, global.fieldByName(QStringLiteral("Bereich_ID"))).toInt();
            if (bereich != kEtikettBereichKunden)
                continue;
            m_kategorien->append();
            m_kategorien->fieldByName(QStringLiteral("Bereich_ID")).setValue(bereich);
            m_kategorien->fieldByName(QStringLiteral("Kat_ID"))
                .setValue(global.rowValue(row, global.fieldByName(QStringLiteral("Kat_ID"))));
            m_kategorien->fieldByName(QStringLiteral("Kategorie"))
                .setValue(global.rowValue(row, global.fieldByName(QStringLiteral("Kategorie"))));
            m_kategorien->post();
        }
        m_kategorien->setIndexFieldNames(QStringLiteral("Kategorie"));
        // Gives the list a defined row when no category was remembered.
        m_kategorien->first();
        if (!current.isEmpty())
            m_kategorien->locate(QStringLiteral("Kat_ID"), current);
    }
    LoadEtikettenOfKategorie();
}

bool CustomerLabelsSheet::LoadEtiketten(const QString& kundenId, const QString& katId, int standort,
                                        const QString& kategorie)
{
    // The statement brings the labels of every category, so going from one category to the next
    // costs no query. To get fresh rows for the same customer the dataset has to be closed first,
    // as SaveEtiketten and ReloadEtiketten do.
    if (!m_etiketten->active() || kundenId != m_etikettenKundenId) {
        m_etikettenKundenId = kundenId;
        m_etiketten->close();
        m_etiketten->setConnection(&Session().connection());
        m_etiketten->setCommandText(SqlKundeEtiketten(kundenId, standort).join(QStringLiteral("\r\n")));
        m_etiketten->setIndexFieldNames(QString());
        m_etiketten->open();
        m_etiketten->setIndexFieldNames(QStringLiteral("Bezeichnung"));
    }
    if (TZorvDevColumn* name = m_ui->DBGrid_Etiketten->Columns().FindByField(QStringLiteral("Bezeichnung")))
        name->SetTitleCaption(kategorie.isEmpty() ? QStringLiteral("Etikette") : kategorie);
    // The id is captured by value because the dataset keeps calling the filter after this method
    // has returned.
    m_etiketten->setFilterFunction(
        [katId](const Dataset& row) { return row.fieldByName(QStringLiteral("Kat_ID")).asString() == katId; });
    m_etiketten->setFiltered(true);
    m_etiketten->first();
    return m_etiketten->active();
}

void CustomerLabelsSheet::LoadEtikettenOfKategorie()
{
    const bool any = m_kategorien->active() && !m_kategorien->isEmpty();
    (void)LoadEtiketten(
        LoadedKundenId(), any ? m_kategorien->fieldByName(QStringLiteral("Kat_ID")).asString() : QString(),
        Session().standort, any ? m_kategorien->fieldByName(QStringLiteral("Kategorie")).asString() : QString());
}

void CustomerLabelsSheet::ToggleEtikett()
{
    const QString kundenId = LoadedKundenId();
    if (kundenId.isEmpty() || !m_etiketten->active() || m_etiketten->isEmpty())
        return;
    const QString etkId = m_etiketten->fieldByName(QStringLiteral("Etk_ID")).asString();
    // This is the value after the flip, taken before ToggleTick changes the row. With SEL 0 it is
    // 1, and the loop below then looks for rows of the same label still at 0.
    const int sel = m_etiketten->fieldByName(QStringLiteral("SEL")).asInteger() == 0 ? 1 : 0;
    const QList<std::pair<QString, QVariant>> working{{QStringLiteral("FK_ID_U"), kundenId},
                                                      {QStringLiteral("ETK_ID_U"), etkId}};
    ToggleTick(*m_etiketten, working);
    // A label listed under several categories shows the same tick everywhere, so the rows
    // never ask for opposite writes.
    const Bookmark here = m_etiketten->bookmark();
    const ScopedValue loading(m_loading, true);
    m_etiketten->disableControls();
    // The label's other rows lie in other categories, so the filter has to be off to reach them.
    // It is set again before the bookmark is checked, so the cursor returns within the visible
    // category.
    m_etiketten->setFiltered(false);
    for (m_etiketten->first(); !m_etiketten->eof(); m_etiketten->next()) {
        // ToggleTick flips whatever it finds. Rows that already have the new value, the one just
        // ticked among them, must be skipped or they would flip back.
        if (m_etiketten->fieldByName(QStringLiteral("Etk_ID")).asString() == etkId &&
            m_etiketten->fieldByName(QStringLiteral("SEL")).asInteger() != sel)
            ToggleTick(*m_etiketten, working);
    }
    m_etiketten->setFiltered(true);
    if (m_etiketten->bookmarkValid(here))
        m_etiketten->gotoBookmark(here);
    m_etiketten->enableControls();
    m_card.SetDataChanged(true);
}

bool CustomerLabelsSheet::SaveEtiketten()
{
    // Labels that were never loaded hold no ticks to write, which counts as success.
    if (!m_etiketten->active())
        return true;
    // An edit still open on the row is finished first, so that applyUpdates includes it. Closing
    // comes after applying, because it discards the held rows, and it makes LoadEtiketten run its
    // statement again.
    m_etiketten->checkBrowseMode();
    m_etiketten->applyUpdates();
    m_etiketten->close();
    LoadEtikettenOfKategorie();
    return true;
}

void CustomerLabelsSheet::CancelEtiketten()
{
    // The rows stay loaded and go back to the ticks last read or applied; no query is needed.
    if (m_etiketten->active())
        m_etiketten->cancelUpdates();
}

void CustomerLabelsSheet::ReloadEtiketten()
{
    // Closing drops unsaved ticks along with the rows and forces a new read.
    m_etiketten->close();
    LoadEtikettenOfKategorie();
}
