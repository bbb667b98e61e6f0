/*
 * Lists the documents of the current location and lets the user open, edit, archive or delete
 * them. Rows are marked through the SEL field of the dataset; archiving and deleting work on a
 * copied list of the marked rows, while opening and editing use the current row. Changes end in a
 * reload that returns to the former row. User actions enter through RunAtScreenBoundary, so the
 * methods behind them can let database errors pass.
 */
#include "customers/documents/documents_overview.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "components/panels/panel_control.h"
#include "customers/documents/document_columns.h"
#include "customers/documents/document_files.h"
#include "customers/record/document_store.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/session/main_data_module.h"
#include "shell/frames/page_content.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/business_services.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

TFRAME_Dokumentenuebersicht::TFRAME_Dokumentenuebersicht(QObject* owner) : TFRAME_DEFAULT_LIST_ZorvDevCtrl(owner)
{
    SetFrameTitle(QStringLiteral("Übersicht der Dokumente am Standort ") + Session().standortName);

    m_dokumente = new Dataset(this);
    m_dokumente->setObjectName(QStringLiteral("ADOQuery_Dokumente"));
    // Supplies the field that the "Dokumententyp" column below displays.
    AddDokumentTypeField(*m_dokumente, QStringLiteral("DocType_Display"));

    TZorvDevDbGrid* grid = ZorvDevDbGrid_Masterdata();
    grid->BeginLoad();
    TZorvDevColumn* mark = grid->Columns().Add(QStringLiteral("SEL"), QStringLiteral("X"), 24);
    mark->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
    mark->SetValueChecked(QStringLiteral("1"));
    mark->SetValueUnchecked(QStringLiteral("0"));
    grid->Columns().Add(QStringLiteral("Kunde"), QStringLiteral("Kunde"), 200);
    grid->Columns()
        .Add(QStringLiteral("Bezeichnung"), QStringLiteral("Dokument"), 260)
        ->SetSortState(TZorvDevSorting::ssAscending);
    grid->Columns().Add(QStringLiteral("Zuordnung"), QStringLiteral("Zuordnung"), 90);
    grid->Columns().Add(QStringLiteral("GueltigAb"), QStringLiteral("GueltigAb"), 85);
    grid->Columns().Add(QStringLiteral("GueltigBis"), QStringLiteral("GueltigBis"), 85);
    grid->Columns().Add(QStringLiteral("DocType_Display"), QStringLiteral("Dokumententyp"), 160);
    grid->EndLoad();
    grid->SetReadOnly(true);
    // Rows are selected as a whole and cell editing is off; marks change through the click
    // handler, which edits the dataset directly.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(m_dokumente);
    GreyArchivedDokumente(grid);
    grid->OnCellClick = [this](TZorvDevColumn* column) {
        if (column && column->FieldName() == QLatin1String("SEL"))
            RunAtScreenBoundary([this] { ToggleMark(); });
    };
    grid->OnCellDblClick = [this](TZorvDevColumn* column) {
        // Clicks in this column set marks, so a quick double click there must not open a document.
        if (column && column->FieldName() == QLatin1String("SEL"))
            return;
        // Ctrl switches the double click from opening the document to opening its customer.
        const bool ctrl = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
        RunAtScreenBoundary([this, ctrl] { ctrl ? OpenKunde() : OpenDokument(); });
    };
    grid->installEventFilter(this);

    m_archiv = new QCheckBox(QStringLiteral("archivierte Dokumente anzeigen"), Panel_Suchen_Buttons());
    m_archiv->setObjectName(QStringLiteral("CheckBox_Archiv"));
    // The cast is unchecked: the panel's layout has to be a QBoxLayout, as does that of the button
    // bar below.
    static_cast<QBoxLayout*>(Panel_Suchen_Buttons()->layout())->addWidget(m_archiv);
    connect(m_archiv, &QCheckBox::toggled, this, [this] { RunAtScreenBoundary([this] { LoadDokumente(); }); });

    m_archive = new QAction(QStringLiteral("Dokumente archivieren"), this);
    m_archive->setObjectName(QStringLiteral("Action_Dokumente_Archivieren"));
    m_archive->setToolTip(QStringLiteral("ausgewählte Dokumente archivieren"));
    connect(m_archive, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { ArchiveMarked(); }); });
    auto* button = new QToolButton(ToolBar_Buttons());
    button->setObjectName(QStringLiteral("ToolButton_Archivieren"));
    button->setDefaultAction(m_archive);
    button->setAutoRaise(true);
    static_cast<QBoxLayout*>(ToolBar_Buttons()->layout())->insertWidget(0, button);

    m_info = new QAction(QStringLiteral("Dokumentinformationen "), this);
    m_info->setObjectName(QStringLiteral("Action_Dokumentinformationen"));
    connect(m_info, &QAction::triggered, this, [this] { RunAtScreenBoundary([this] { EditDokumentInfo(); }); });
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addAction(m_info);

    // WidgetShortcut limits the key to the focused grid, so Ctrl+Delete in the search field does
    // not delete documents.
    auto* remove = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), grid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this] { RunAtScreenBoundary([this] { DeleteMarked(); }); });
    Action_Search()->setToolTip(QStringLiteral("Kunde oder Dokument suchen"));
    KeepButtonRowAtBottom(ToolBar_Buttons(), ZorvDevPanelControl_Default());
}

TFRAME_Dokumentenuebersicht::~TFRAME_Dokumentenuebersicht() = default;

void TFRAME_Dokumentenuebersicht::AfterConstruction()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::AfterConstruction();
}

void TFRAME_Dokumentenuebersicht::FrameShown()
{
    TFRAME_DEFAULT_LIST_ZorvDevCtrl::FrameShown();
    // Runs each time the frame is shown, so changes made on other screens appear on return.
    RunAtScreenBoundary([this] { LoadDokumente(); });
}

bool TFRAME_Dokumentenuebersicht::LoadDokumente()
{
    // The table check needs the data module; without one it is skipped and the query runs
    // directly. A false result tells ReloadAt that there is nothing to search.
    if (TDM* dm = TDM::instance(); dm && !dm->TableExists(QStringLiteral("tab_kunden_dokumente"))) {
        ShowError(QStringLiteral("Datenbank nicht für das Dokumentenmanagement vorbereitet!\nBitte wenden Sie sich "
                                 "an den Support, damit die Datenbank aktualisiert wird."));
        return false;
    }
    const SessionContext context = Session();
    m_dokumente->setConnection(&context.connection());
    // Location, archive switch and search text are read anew for each load, so a reload keeps the
    // current filter.
    OpenQuerySQL(m_dokumente, SqlDokumentUebersicht(context.standort, m_archiv->isChecked(), Edit_Suchen()->text())
                                  .join(QStringLiteral("\r\n")));
    ShowRecordCount(m_dokumente);
    return true;
}

QString TFRAME_Dokumentenuebersicht::CurrentDokumentId() const
{
    if (!m_dokumente->active() || m_dokumente->isEmpty())
        return {};
    return m_dokumente->fieldByName(QStringLiteral("Dokument_ID")).asString();
}

void TFRAME_Dokumentenuebersicht::ReloadAt(const QString& dokumentId)
{
    // If the document is no longer listed, for example because it was deleted or archived out of
    // view, locate finds no match.
    if (LoadDokumente() && !dokumentId.isEmpty())
        m_dokumente->locate(QStringLiteral("Dokument_ID"), dokumentId);
}

void TFRAME_Dokumentenuebersicht::ToggleMark()
{
    if (!m_dokumente->active() || m_dokumente->isEmpty())
        return;
    // Works on the current row only; FlipAllMarks relies on this by moving the cursor row by row.
    Field& sel = m_dokumente->fieldByName(QStringLiteral("SEL"));
    m_dokumente->edit();
    sel.setValue(sel.asInteger() == 0 ? 1 : 0);
    m_dokumente->post();
}

void TFRAME_Dokumentenuebersicht::FlipAllMarks()
{
    if (!m_dokumente->active() || m_dokumente->isEmpty())
        return;
    const Bookmark here = m_dokumente->bookmark();
    // Keeps the grid from following the cursor through the whole list; the bookmark then restores
    // the user's row.
    m_dokumente->disableControls();
    for (m_dokumente->first(); !m_dokumente->eof(); m_dokumente->next())
        ToggleMark();
    if (m_dokumente->bookmarkValid(here))
        m_dokumente->gotoBookmark(here);
    m_dokumente->enableControls();
}

QList<TFRAME_Dokumentenuebersicht::Marked> TFRAME_Dokumentenuebersicht::MarkedRows() const
{
    // Rows are read by index, which leaves the cursor where it is. The values are copied, so the
    // list stays usable after a reload has replaced the rows.
    QList<Marked> marked;
    if (!m_dokumente->active())
        return marked;
    const Field& sel = m_dokumente->fieldByName(QStringLiteral("SEL"));
    const Field& id = m_dokumente->fieldByName(QStringLiteral("Dokument_ID"));
    const Field& standort = m_dokumente->fieldByName(QStringLiteral("Standort_ID"));
    const Field& name = m_dokumente->fieldByName(QStringLiteral("Bezeichnung"));
    for (int row = 0; row < m_dokumente->recordCount(); ++row) {
        if (m_dokumente->rowValue(row, sel).toInt() == 1) {
            marked.append({m_dokumente->rowValue(row, id).toString(), m_dokumente->rowValue(row, standort).toInt(),
                           m_dokumente->rowValue(row, name).toString()});
        }
    }
    return marked;
}

void TFRAME_Dokumentenuebersicht::ArchiveMarked()
{
    const QString current = CurrentDokumentId();
    const QList<Marked> marked = MarkedRows();
    if (!marked.isEmpty()) {
        DbConnection& db = Session().connection();
        // One transaction covers the marked rows: commit is reached only when
        // SetDokumentArchiviert has returned for the last one. An exception skips both the commit
        // and the reload.
        Transaction transaction(db);
        for (const Marked& m : marked)
            SetDokumentArchiviert(db, m.dokumentId, m.standort, true);
        transaction.commit();
    }
    // Also runs when nothing was marked, so the action then simply refreshes the list.
    ReloadAt(current);
}

void TFRAME_Dokumentenuebersicht::DeleteMarked()
{
    const QString current = CurrentDokumentId();
    const QList<Marked> marked = MarkedRows();
    DbConnection& db = Session().connection();
    bool all = false;
    try {
        // Each document is asked about until the user picks "yes to all". With A, B and C marked,
        // No followed by YesToAll keeps A and deletes B and C, the latter without a question.
        for (const Marked& m : marked) {
            if (!all) {
                const DlgButton answer =
                    Dialogs().message(DlgType::Confirmation, QString(),
                                      QStringLiteral("Dokument ") + m.bezeichnung + QStringLiteral(" löschen?"),
                                      DlgButton::Yes | DlgButton::No | DlgButton::Abort | DlgButton::YesToAll);
                if (answer == DlgButton::No)
                    continue;
                // Abort, or another answer such as a closed dialog, ends the loop; documents
                // already handled are not restored here.
                if (answer != DlgButton::Yes && answer != DlgButton::YesToAll)
                    break;
                all = answer == DlgButton::YesToAll;
            }
            DeleteDokument(db, m.dokumentId, m.standort);
        }
    } catch (...) {
        // Some documents may be gone before the failure, so the list is refreshed before the error
        // travels on to the screen boundary.
        ReloadAt(current);
        throw;
    }
    ReloadAt(current);
}

void TFRAME_Dokumentenuebersicht::OpenDokument()
{
    // The result can be ignored because OpenStoredDocument shows its own messages for failed
    // folder, write and viewer steps.
    if (m_dokumente->active() && !m_dokumente->isEmpty())
        (void)OpenStoredDocument(*m_dokumente, Session().connection());
}

void TFRAME_Dokumentenuebersicht::OpenKunde()
{
    MainWindowServices* window = MainWindow();
    // Without a main window or a current row there is nothing to show, and the call ends silently.
    if (!window || !m_dokumente->active() || m_dokumente->isEmpty())
        return;
    window->ShowKundeWithVerordnung(m_dokumente->fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                    m_dokumente->fieldByName(QStringLiteral("Standort_ID")).asInteger(), QString());
}

void TFRAME_Dokumentenuebersicht::EditDokumentInfo()
{
    MainWindowServices* window = MainWindow();
    if (!window || !m_dokumente->active() || m_dokumente->isEmpty())
        return;
    // Taken before the dialog opens, so the reload can return to this document whatever happens to
    // the cursor meanwhile.
    const QString current = CurrentDokumentId();
    window->ShowDokumentAdd({m_dokumente->fieldByName(QStringLiteral("Kunden_ID")).asString(),
                             m_dokumente->fieldByName(QStringLiteral("Standort_ID")).asInteger(),
                             m_dokumente->fieldByName(QStringLiteral("Kunde")).asString(), current});
    // Runs whether or not the user saved, as the outcome of the dialog is not looked at.
    ReloadAt(current);
}

bool TFRAME_Dokumentenuebersicht::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ZorvDevDbGrid_Masterdata() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            RunAtScreenBoundary([this] { OpenDokument(); });
            // Consumes the key, so the grid does not act on Enter as well; other events go on to
            // the base class.
            return true;
        }
    }
    return TFRAME_DEFAULT_LIST_ZorvDevCtrl::eventFilter(watched, event);
}
