/*
 * Lets the logged-in user pick a permitted location and opens it in the running main window.
 * ShowLoadStandortDialog() requires a current location, loads the list and runs the dialog; the
 * search edit then narrows the rows through the dataset's filter. The login button and a double
 * click both lead to Confirm(), which accepts only after OpenSelected() got a location. Handlers
 * that work on the dataset run inside RunAtScreenBoundary().
 */
#include "shell/admin/load_standort_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "components/grid/db_grid.h"
#include "data/core/dialogs.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/field_link.h"
#include "data/domain/domain_sql.h"
#include "data/session/standorte.h"
#include "shell/admin/admin_sql.h"
#include "shell/frames/screen_boundary.h"
#include "shell/window/session_host.h"
#include "ui_load_standort_dialog.h"

TForm_DLG_LoadStandort::TForm_DLG_LoadStandort(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TForm_DLG_LoadStandort>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_ui->SpeedButton_Filter_Search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));

    m_standorte = new TZorvDevADODataSet(this);
    m_standorte->setObjectName(QStringLiteral("ADOQuery_Standorte"));
    m_standorte->setLockType(LockType::ReadOnly);

    TZorvDevDbGrid* grid = m_ui->ZorvDevDbGrid1;
    TZorvDevColumn* number = grid->Columns().Add(QString(), QStringLiteral("Nr"), 30);
    number->SetDrawStyle(TZorvColumnDrawStyle::cdsIndexFixed);
    grid->Columns().Add(QStringLiteral("Standort"), QStringLiteral("Standort"), 300);
    grid->SetDataSource(m_standorte);
    grid->OnCellDblClick = [this](TZorvDevColumn*) { RunAtScreenBoundary([this] { Confirm(); }); };
    new FieldLink(m_ui->DBText_Benutzername, m_standorte, QStringLiteral("Benutzername"), this);
    new FieldLink(m_ui->DBText_Benutzergruppe, m_standorte, QStringLiteral("Benutzergruppe"), this);

    connect(m_ui->Edit_Filter_Suche, &QLineEdit::textChanged, this,
            [this] { RunAtScreenBoundary([this] { ApplyFilter(); }); });
    connect(m_ui->SpeedButton_Filter_Search, &QToolButton::clicked, this,
            [this] { RunAtScreenBoundary([this] { ApplyFilter(); }); });
    connect(m_ui->Button_Anmelden, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { Confirm(); }); });
    connect(m_ui->Button_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares.
TForm_DLG_LoadStandort::~TForm_DLG_LoadStandort() = default;

QString TForm_DLG_LoadStandort::SqlStandortListe(int benutzerId)
{
    return SqlUserLocationChoices(benutzerId);
}

// An open but empty list also counts as success: the dialog then appears, and Confirm() reports
// that nothing can be opened.
bool TForm_DLG_LoadStandort::LoadStandorte(int benutzerId)
{
    m_standorte->close();
    m_standorte->SQL().setText(SqlStandortListe(benutzerId));
    m_standorte->open();
    // Text already in the search edit narrows the newly loaded rows too.
    ApplyFilter();
    return m_standorte->active();
}

void TForm_DLG_LoadStandort::ApplyFilter()
{
    if (!m_standorte->active())
        return;
    const QString text = m_ui->Edit_Filter_Suche->text();
    m_standorte->setFilterText(FilterLikeExpr(m_standorte, QStringLiteral("Standort"), text));
    // Blank text switches the filter off, so all loaded rows show again.
    m_standorte->setFiltered(!text.trimmed().isEmpty());
}

bool TForm_DLG_LoadStandort::OpenSelected()
{
    SessionHost* window = RunningSessionHost();
    // Without a main window or a row to read, the dialog reports the error and closes as
    // cancelled.
    if (!window || !m_standorte->active() || m_standorte->isEmpty()) {
        ShowError(QStringLiteral("Fehler beim Laden des Standortes!"));
        reject();
        return false;
    }
    const int id = m_standorte->fieldByName(QStringLiteral("Standort_ID")).asInteger();
    const QString name = m_standorte->fieldByName(QStringLiteral("Standort")).asString();
    // Hiding makes exec() return once control is back in its loop. The result is Accepted only if
    // Confirm() calls accept() before that, so a location that fails to open leaves the dialog
    // closed and rejected.
    hide();
    return window->ZorvDevStandorte().OpenStandort(id, name, true) != nullptr;
}

void TForm_DLG_LoadStandort::Confirm()
{
    if (OpenSelected())
        accept();
}

TZorvDevDbGrid* TForm_DLG_LoadStandort::ZorvDevDbGrid1() const
{
    return m_ui->ZorvDevDbGrid1;
}
QLineEdit* TForm_DLG_LoadStandort::Edit_Filter_Suche() const
{
    return m_ui->Edit_Filter_Suche;
}
QPushButton* TForm_DLG_LoadStandort::Button_Anmelden() const
{
    return m_ui->Button_Anmelden;
}

bool ShowLoadStandortDialog(SessionHost& window, QWidget* parent)
{
    if (!window.ZorvDevStandorte().Current())
        return false;
    TForm_DLG_LoadStandort dialog(parent);
    if (!dialog.LoadStandorte(window.GetBenutzerID()))
        return false;
    return dialog.exec() == QDialog::Accepted;
}
