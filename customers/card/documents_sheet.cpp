/*
 * Shows the customer's stored documents in a read-only grid and runs the actions on the current
 * row. Loading goes through LoadDokumente, which builds the query from the customer, the session's
 * site and the archive box. Actions that may change a document finish with Reload, which runs the
 * query again and can return to a given document. Double click, Enter, Ctrl+Delete, the archive
 * box and showing the sheet enter through RunAtScreenBoundary; the public methods called directly
 * do not.
 */
#include "customers/card/documents_sheet.h"

#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QShortcut>

#include "components/grid/db_grid.h"
#include "customers/card/customer_card.h"
#include "customers/documents/document_add_dialog.h"
#include "customers/documents/document_columns.h"
#include "customers/documents/document_files.h"
#include "customers/record/customer_display.h"
#include "customers/record/document_store.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/business_services.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_documents_sheet.h"

CustomerDocumentsSheet::CustomerDocumentsSheet(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent)
    : QWidget(parent), m_card(card), m_ui(std::make_unique<Ui::CustomerDocumentsSheet>()),
      m_dokumente(new Dataset(this))
{
    m_ui->setupUi(this);
    m_dokumente->setObjectName(QStringLiteral("ADOQuery_Dokumente"));
    m_dokumente->setReadOnly(true);
    // The type field is added before the first load, since the grid column of the same name below
    // refers to it.
    AddDokumentTypeField(*m_dokumente, QStringLiteral("Dokumententyp"));

    TZorvDevDbGrid* grid = m_ui->DBGrid_Dokumente;
    grid->Columns().Add(QStringLiteral("Bezeichnung"), QStringLiteral("Dokument"), 260);
    grid->Columns().Add(QStringLiteral("Zuordnung"), QStringLiteral("Zuordnung"), 90);
    grid->Columns().Add(QStringLiteral("GueltigAb"), QStringLiteral("GueltigAb"), 85);
    grid->Columns().Add(QStringLiteral("GueltigBis"), QStringLiteral("GueltigBis"), 85);
    grid->Columns().Add(QStringLiteral("Dokumententyp"), QStringLiteral("Dokumententyp"), 160);
    grid->SetReadOnly(true);
    // Selects whole rows and takes out cell editing, since the actions work on the current
    // document and not on a cell.
    grid->SetOptions((grid->Options() | TDBGridOption::dgRowSelect) & ~TDBGridOptions(TDBGridOption::dgEditing));
    grid->SetDataSource(m_dokumente);
    grid->horizontalHeader()->setStretchLastSection(true);
    GreyArchivedDokumente(grid);
    grid->OnCellDblClick = [this](TZorvDevColumn*) { RunAtScreenBoundary([this] { OpenDokument(); }); };
    // Return and Enter reach eventFilter before the grid handles them itself.
    grid->installEventFilter(this);
    // The widget context limits Ctrl+Delete to the time the grid has the focus, so the same keys
    // in an edit elsewhere on the card do not delete a document.
    auto* remove = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), grid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this] { RunAtScreenBoundary([this] { DeleteDokument(); }); });
    // The empty id means that switching the archive on or off does not return to the document
    // selected before.
    connect(m_ui->CheckBox_Archiv, &QCheckBox::toggled, this, [this] { RunAtScreenBoundary([this] { Reload({}); }); });
}

// Defined here because the unique_ptr needs the complete Ui class, which the header only declares.
CustomerDocumentsSheet::~CustomerDocumentsSheet() = default;

TZorvDevDbGrid* CustomerDocumentsSheet::DBGrid_Dokumente() const
{
    return m_ui->DBGrid_Dokumente;
}

QCheckBox* CustomerDocumentsSheet::CheckBox_Archiv() const
{
    return m_ui->CheckBox_Archiv;
}

// Queries anew each time the sheet is shown, so a change of customer while another sheet was open
// is picked up. A new customer or a closed customer dataset leaves the list as it is.
void CustomerDocumentsSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_card.IsNewKunde() && m_card.ADOQuery_Kunde_Stammdaten().active())
        RunAtScreenBoundary([this] { LoadDokumente(m_card.KundenID()); });
}

// Closes the dataset before changing connection and command, so the current row is lost; callers
// that need it again keep its id, as Reload does. The result tells whether the dataset is open,
// not whether it has rows.
bool CustomerDocumentsSheet::LoadDokumente(const QString& kundenId)
{
    const SessionContext context = Session();
    m_dokumente->close();
    m_dokumente->setConnection(&context.connection());
    m_dokumente->setCommandText(
        SqlKundeDokumente(kundenId, context.standort, m_ui->CheckBox_Archiv->isChecked()).join(QStringLiteral("\r\n")));
    m_dokumente->open();
    return m_dokumente->active();
}

// Does nothing for a new customer or without customer data. An empty dokumentId loads without
// searching for a row.
void CustomerDocumentsSheet::Reload(const QString& dokumentId)
{
    if (m_card.IsNewKunde() || !m_card.ADOQuery_Kunde_Stammdaten().active())
        return;
    if (LoadDokumente(m_card.KundenID()) && !dokumentId.isEmpty())
        m_dokumente->locate(QStringLiteral("Dokument_ID"), dokumentId);
}

QString CustomerDocumentsSheet::Kundenname() const
{
    const Dataset& kunde = m_card.ADOQuery_Kunde_Stammdaten();
    return KundeDisplayName(kunde.fieldByName(QStringLiteral("Name_2")).asString(),
                            kunde.fieldByName(QStringLiteral("Name_1")).asString());
}

void CustomerDocumentsSheet::ChooseDokument()
{
    // Checked before the file dialog opens, so nobody picks a file for a customer that is not
    // saved yet.
    m_card.RequireSavedKunde();
    const QString path =
        Dialogs().openFileName(QStringLiteral("Dokument hinzufügen"), QDir::homePath(), DokumentFileFilter());
    if (!path.isEmpty())
        AddDokument(path);
}

void CustomerDocumentsSheet::AddDokument(const QString& path)
{
    // Repeated here because AddDokument is public and can be called with a path without going
    // through ChooseDokument.
    m_card.RequireSavedKunde();
    if (!m_card.ADOQuery_Kunde_Stammdaten().active())
        return;
    const std::unique_ptr<TForm_DLG_Dokument_Add> dialog =
        TForm_DLG_Dokument_Add::CreateForFile(nullptr, Kundenname(), path, Session().standort, m_card.KundenID());
    const int result = RunModal(*dialog);
    // Reloads after a cancelled dialog too, but only an accepted one supplies the id of the
    // document to select.
    Reload(result == QDialog::Accepted ? dialog->DokumentId() : QString());
}

void CustomerDocumentsSheet::OpenDokument()
{
    if (m_dokumente->active() && !m_dokumente->isEmpty())
        (void)OpenStoredDocument(*m_dokumente, Session().connection());
}

void CustomerDocumentsSheet::DokumentInfo()
{
    if (!m_dokumente->active() || m_dokumente->isEmpty())
        return;
    // Copied out before the dialog and the reload, because Reload closes the dataset this value
    // comes from.
    const QString dokumentId = m_dokumente->fieldByName(QStringLiteral("Dokument_ID")).asString();
    if (MainWindowServices* window = MainWindow()) {
        window->ShowDokumentAdd({m_dokumente->fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                 m_dokumente->fieldByName(QStringLiteral("Standort_ID")).asInteger(), Kundenname(),
                                 dokumentId});
    }
    // Runs even when there is no main window and so no dialog was shown.
    Reload(dokumentId);
}

void CustomerDocumentsSheet::ToggleArchiv()
{
    if (!m_dokumente->active() || m_dokumente->isEmpty())
        return;
    const QString dokumentId = m_dokumente->fieldByName(QStringLiteral("Dokument_ID")).asString();
    // Writes the opposite of the current state: Archiviert 1 becomes false, any other value
    // becomes true.
    SetDokumentArchiviert(Session().connection(), dokumentId,
                          m_dokumente->fieldByName(QStringLiteral("Standort_ID")).asInteger(), !CurrentArchiviert());
    Reload(dokumentId);
}

void CustomerDocumentsSheet::DeleteDokument()
{
    if (!m_dokumente->active() || m_dokumente->isEmpty())
        return;
    const QString name = m_dokumente->fieldByName(QStringLiteral("Bezeichnung")).asString().trimmed();
    // Any answer but Yes, including closing the box by Abort, leaves the document alone.
    if (Dialogs().message(DlgType::Confirmation, QString(),
                          QStringLiteral("Soll das Dokument ") + name + QStringLiteral(" entfernt werden?"),
                          DlgButton::Yes | DlgButton::Abort) != DlgButton::Yes)
        return;
    // The leading :: picks the free function; inside the class the bare name would find this
    // method, which takes no arguments. The list is reloaded on failure as well, so it shows what
    // is really stored, and the exception then goes on to the caller.
    try {
        ::DeleteDokument(Session().connection(), m_dokumente->fieldByName(QStringLiteral("Dokument_ID")).asString(),
                         m_dokumente->fieldByName(QStringLiteral("Standort_ID")).asInteger());
    } catch (...) {
        Reload({});
        throw;
    }
    Reload({});
}

bool CustomerDocumentsSheet::ListInUse() const
{
    return m_ui->DBGrid_Dokumente->hasFocus() && m_dokumente->active() && !m_dokumente->isEmpty();
}

// Without a current row the answer is false, the same as for a document that is not archived.
bool CustomerDocumentsSheet::CurrentArchiviert() const
{
    return m_dokumente->active() && !m_dokumente->isEmpty() &&
           m_dokumente->fieldByName(QStringLiteral("Archiviert")).asInteger() == 1;
}

bool CustomerDocumentsSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->DBGrid_Dokumente && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunAtScreenBoundary([this] { OpenDokument(); });
            // Returning true consumes the key, so the grid does not also act on it; other keys go
            // on as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
