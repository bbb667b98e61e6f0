/*
 * Shows a customer's contracts in two lists, current and old, with the details of the selected
 * current one. Load fills both lists from one query, and scrolling in the current list refreshes
 * the labels and the optional details widget. Opening starts from the current list, term editing
 * from the old one, deleting from either. Deletions and term changes reload through the card. The
 * details and the term editing depend on installed services.
 */
#include "customers/card/contracts_overview.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QShortcut>

#include "components/grid/db_grid.h"
#include "components/grid/list_grid.h"
#include "components/panels/chevron_panel.h"
#include "customers/card/card_lists.h"
#include "customers/card/card_sql.h"
#include "customers/card/customer_card.h"
#include "customers/interfaces/contracts.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/domain/visit_writers.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "ui_contracts_overview.h"

CustomerContractsOverview::CustomerContractsOverview(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent)
    : QWidget(parent), m_card(card), m_ui(std::make_unique<Ui::CustomerContractsOverview>()),
      m_current(new Dataset(this)), m_old(new Dataset(this))
{
    m_ui->setupUi(this);
    // The state decides the list: 0 and 2 count as current, 1 as old, and a row with another value
    // would appear in neither.
    SetUpFilteredList(*m_current, "ClientDataSet_Vertraege_Aktuell", QStringLiteral("istFertig=0 OR istFertig=2"));
    SetUpFilteredList(*m_old, "ClientDataSet_Vertraege_Alt", QStringLiteral("istFertig=1"));
    m_current->AfterScroll = [this](Dataset&) { showSelected(); };

    SetUpListGrid(m_ui->ZorvDevDbGrid_Vertraege_Aktuell, m_current,
                  {{QStringLiteral("Modellname"), QStringLiteral("Modellname"), 260},
                   {QStringLiteral("Rezept_ID"), QStringLiteral("Vertragsnummer"), 110}});
    SetUpListGrid(m_ui->ZorvDevDbGrid_Vertraege_Alt, m_old,
                  {{QStringLiteral("Vertragsart"), QStringLiteral("Vertragsart"), 140},
                   {QStringLiteral("Modellname"), QStringLiteral("Modellname"), 260}});

    m_ui->ZorvDevChevronPanel_Vertragsdetails->SetCaption(QStringLiteral("Details zum ausgewählten Vertrag"));
    // Without the service m_details stays null and only the labels describe the contract.
    if (ContractDetailsService* service = ContractDetailsService::Installed()) {
        m_details = service->CreateVertragDetails(m_ui->Panel_Vertrag_Details);
        if (m_details)
            m_ui->Panel_Vertrag_Details->layout()->addWidget(m_details->Widget());
    }
    // No list is open yet, so this puts the placeholders for missing dates into the labels.
    showSelected();

    m_open = ListFrames::AddFrameAction(card, "Action_Load_Kunde_Vertrag", QStringLiteral("Vertrag öffnen"), [this] {
        if (!m_current->active() || m_current->isEmpty())
            return;
        (void)m_card.OpenVertragFrame(m_current->fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                      m_current->fieldByName(QStringLiteral("Rezept_ID")).asString());
    });
    // The double click triggers the action instead of opening the contract itself, so both ways
    // share the check for an empty list.
    m_ui->ZorvDevDbGrid_Vertraege_Aktuell->OnCellDblClick = [this](TZorvDevColumn*) { m_open->trigger(); };

    m_term = ListFrames::AddFrameAction(card, "Action_Vertrag_Alt_Laufzeit_Edit",
                                        QStringLiteral("Vertragslaufzeit bearbeiten"), [this] { editTerm(); });
    m_oldMenu = new QMenu(this);
    m_oldMenu->setObjectName(QStringLiteral("PopupMenu_Vertraege_Alt"));
    m_oldMenu->addAction(m_term);
    TZorvDevDbGrid* oldGrid = m_ui->ZorvDevDbGrid_Vertraege_Alt;
    oldGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(oldGrid, &QWidget::customContextMenuRequested, this,
            [this, oldGrid](const QPoint& pos) { m_oldMenu->popup(oldGrid->viewport()->mapToGlobal(pos)); });
    // Checked again each time the menu opens, since the rows, the user's role or the service may
    // differ from the last load.
    connect(m_oldMenu, &QMenu::aboutToShow, this, &CustomerContractsOverview::updateTermAction);
    m_term->setEnabled(false);

    for (TZorvDevDbGrid* grid : {m_ui->ZorvDevDbGrid_Vertraege_Aktuell, m_ui->ZorvDevDbGrid_Vertraege_Alt}) {
        auto* shortcut =
            new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), grid, nullptr, nullptr, Qt::WidgetShortcut);
        // The list is looked up when the key is pressed, and the widget context makes the key act
        // only in the focused grid.
        connect(shortcut, &QShortcut::activated, this,
                [this, grid] { RunAtScreenBoundary([this, grid] { DeleteVertrag(*grid->DataSource()); }); });
    }
}

// Defined here because deleting the Ui object needs its complete type.
CustomerContractsOverview::~CustomerContractsOverview() = default;

TZorvDevDbGrid* CustomerContractsOverview::ZorvDevDbGrid_Vertraege_Aktuell() const
{
    return m_ui->ZorvDevDbGrid_Vertraege_Aktuell;
}

TZorvDevDbGrid* CustomerContractsOverview::ZorvDevDbGrid_Vertraege_Alt() const
{
    return m_ui->ZorvDevDbGrid_Vertraege_Alt;
}

// Opens both lists from the same statement; the result is that of opening them, not whether
// contracts were found.
bool CustomerContractsOverview::Load(const QString& kundenId, int standort)
{
    const bool open = OpenFilteredLists({m_current, m_old}, SqlKundeVertraege(kundenId, standort));
    m_old->first();
    // Called explicitly so that labels and details are also reset when the customer has no current
    // contract to scroll to.
    showSelected();
    updateTermAction();
    return open;
}

bool CustomerContractsOverview::Loaded() const
{
    return m_current->active() && m_old->active();
}

// Without a current row the dates turn into dashes, the employee is cleared, and the details
// widget gets an empty id with location 0, so nothing of the previous contract is passed on.
void CustomerContractsOverview::showSelected()
{
    const bool row = m_current->active() && !m_current->isEmpty();
    auto date = [&](const char* field) {
        return DateOrDashes(row ? m_current->fieldByName(QLatin1String(field)).asDate() : QDate());
    };
    m_ui->DBText_GueltigAb->setText(date("GueltigAb"));
    m_ui->DBText_GueltigBis->setText(date("GueltigBis"));
    m_ui->DBText_Vertragsabschluss->setText(date("Vertragsabschluss"));
    m_ui->DBText_Mitarbeiter->setText(row ? m_current->fieldByName(QStringLiteral("Mitarbeiter")).asString()
                                          : QString());
    if (m_details) {
        m_details->LoadLeistungen(row ? m_current->fieldByName(QStringLiteral("Rezept_ID")).asString() : QString(),
                                  row ? m_current->fieldByName(QStringLiteral("StandortID")).asInteger() : 0);
    }
}

// Deletes the selected contract of the given list, provided no invoice exists for it. Id and
// location are copied first, and the card reloads only when DeleteContract reports success.
void CustomerContractsOverview::DeleteVertrag(Dataset& list)
{
    if (!list.active() || list.isEmpty())
        return;
    const SessionContext context = Session();
    const QString id = list.fieldByName(QStringLiteral("Rezept_ID")).asString();
    const int standort = list.fieldByName(QStringLiteral("StandortID")).asInteger();
    // Checked before anything is deleted: a single invoice gives 1 > 0 and ends with the message,
    // without DeleteContract being called.
    if (context.connection().scalar(SqlVertragRechnungen(id, standort)).toInt() > 0) {
        ShowError(QStringLiteral("Zu diesem Vertrag wurden schon Rechnungen generiert, löschen daher nicht erlaubt!"));
        return;
    }
    if (DeleteContract(id, standort, context.may(Right::DeleteContracts)))
        (void)m_card.LoadKundeVertraege(m_card.KundenID());
}

// Term editing needs the installed service, an administrator and at least one old contract; if one
// of them is missing, the action is disabled.
void CustomerContractsOverview::updateTermAction()
{
    m_term->setEnabled(ContractTermService::Installed() && Session().isAdmin() && m_old->active() && !m_old->isEmpty());
}

void CustomerContractsOverview::editTerm()
{
    ContractTermService* service = ContractTermService::Installed();
    // Looked up again here, because the service pointer is needed for the call and the row for its
    // id and location.
    if (!service || !m_old->active() || m_old->isEmpty())
        return;
    // A false result leaves both lists as they are; after a change the reload sorts the contract
    // into the list that fits its state.
    if (service->EditVertragLaufzeit(&m_card, m_old->fieldByName(QStringLiteral("Rezept_ID")).asString(),
                                     m_old->fieldByName(QStringLiteral("StandortID")).asInteger(), m_term->text()))
        (void)m_card.LoadKundeVertraege(m_card.KundenID());
}
