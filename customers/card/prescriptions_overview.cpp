/*
 * Shows a customer's prescriptions as an unfinished and a finished list and supplies the card
 * actions that work on their rows. One statement feeds both datasets, whose istFertig filters
 * divide the rows, and calculated fields add the readable texts. The actions are registered with
 * the card and act on the current row of one list. Reactivating goes through the card and, when it
 * succeeds, has the card load the prescriptions again.
 */
#include "customers/card/prescriptions_overview.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "components/grid/db_grid.h"
#include "components/grid/list_grid.h"
#include "customers/card/card_lists.h"
#include "customers/card/card_sql.h"
#include "customers/card/customer_card.h"
#include "customers/card/service_tabs.h"
#include "customers/interfaces/receipt_number.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/core/questions.h"
#include "data/dataset/dataset.h"
#include "data/domain/prescription_kinds.h"
#include "shell/frames/screen_boundary.h"
#include "shell/lists/list_frame_support.h"
#include "shell/session/session_context.h"
#include "ui_prescriptions_overview.h"

CustomerPrescriptionsOverview::CustomerPrescriptionsOverview(TFRAME_Kundenstammdaten_ZorvDevCtrl& card, QWidget* parent)
    : QWidget(parent), m_card(card), m_ui(std::make_unique<Ui::CustomerPrescriptionsOverview>()),
      m_current(new Dataset(this)), m_old(new Dataset(this))
{
    m_ui->setupUi(this);
    setUpDataset(*m_current, "ClientDataSet_Rezepte_Aktuell", QStringLiteral("istFertig=0"));
    setUpDataset(*m_old, "ClientDataSet_Rezepte_Alt", QStringLiteral("istFertig=1"));
    // Only the finished list has this field. The calculation set in setUpDataset looks for it by
    // name on each run, so it may be added after that handler.
    m_old->addField(QStringLiteral("Durchfuehrung_von_bis"), FieldType::String, 30, FieldKind::Calculated);

    SetUpListGrid(m_ui->ZorvDevDbGrid_Rezepte_Aktuell, m_current,
                  {{QStringLiteral("Rezeptart"), QStringLiteral("Rezeptart"), 180},
                   {QStringLiteral("GueltigAb"), QStringLiteral("Gültig Ab"), 90},
                   {QStringLiteral("GueltigBis"), QStringLiteral("Gültig Bis"), 90}});
    SetUpListGrid(m_ui->ZorvDevDbGrid_Rezepte_Alt, m_old,
                  {{QStringLiteral("Rezeptart"), QStringLiteral("Rezeptart"), 180},
                   {QStringLiteral("AG"), QStringLiteral("Abb"), 34, Qt::AlignCenter},
                   {QStringLiteral("GueltigAb"), QStringLiteral("Gültig Ab"), 90},
                   {QStringLiteral("GueltigBis"), QStringLiteral("Gültig Bis"), 90}});
    // AG holds 1 or 0 and is shown as a check box instead of a number.
    if (TZorvDevColumn* broken = m_ui->ZorvDevDbGrid_Rezepte_Alt->Columns().FindByField(QStringLiteral("AG"))) {
        broken->SetDrawStyle(TZorvColumnDrawStyle::cdsCheckBox);
        broken->SetValueChecked(QStringLiteral("1"));
        broken->SetValueUnchecked(QStringLiteral("0"));
    }

    // Opens the current row of the unfinished list. RezeptArtID and FormVersion go along because
    // together they choose the editor frame. An empty list has no row to read, hence the check.
    m_open = ListFrames::AddFrameAction(card, "Action_Load_Kunde_Rezept", QStringLiteral("Rezept öffnen"), [this] {
        if (!m_current->active() || m_current->isEmpty())
            return;
        (void)m_card.ServiceTabs().OpenRezeptFrame(m_current->fieldByName(QStringLiteral("Kunden_ID")).asString(),
                                                   m_current->fieldByName(QStringLiteral("Rezept_ID")).asString(),
                                                   m_current->fieldByName(QStringLiteral("FormVersion")).asInteger(),
                                                   m_current->fieldByName(QStringLiteral("RezeptArtID")).asInteger());
    });
    // The double click triggers the action instead of opening the tab directly. A disabled action
    // ignores the trigger, so the click does nothing either when UpdateServiceTabActions found no
    // frame factory.
    m_ui->ZorvDevDbGrid_Rezepte_Aktuell->OnCellDblClick = [this](TZorvDevColumn*) { m_open->trigger(); };

    m_reactivate = ListFrames::AddFrameAction(card, "Action_VO_Reaktivieren", QStringLiteral("Rezept reaktivieren"),
                                              [this] { reactivateSelected(); });
    // Stays off until UpdateActions allows it when the context menu opens.
    m_reactivate->setEnabled(false);
    // Not offered on the card (disabled, its entry hidden): the receipt number is printed from the
    // prescription and the services overview.
    m_receipt = ListFrames::AddFrameAction(
        card, "Action_VO_Belegnummer_drucken", QStringLiteral("Belegnummer drucken"), [this] {
            // The dialog is looked up when the action runs, not when it is created, and may be
            // absent.
            ReceiptNumberPrintDialog* dialog = ReceiptNumberPrintDialog::Installed();
            if (dialog && m_current->active() && !m_current->isEmpty())
                dialog->ShowBelegnummerDruck(&m_card, m_current->fieldByName(QStringLiteral("Rezept_ID")).asString(),
                                             m_current->fieldByName(QStringLiteral("Standort_ID")).asInteger());
        });
    m_receipt->setEnabled(false);
    m_receipt->setVisible(false);

    QMenu* context = card.PopupMenu_Frame_Context();
    context->addSeparator();
    context->addAction(m_reactivate);
    context->addSeparator();
    context->addAction(m_receipt);
    // The signal comes before the menu is displayed, so the entries match the focus and rows of
    // that moment.
    connect(context, &QMenu::aboutToShow, this, &CustomerPrescriptionsOverview::UpdateActions);
}

CustomerPrescriptionsOverview::~CustomerPrescriptionsOverview() = default;

TZorvDevDbGrid* CustomerPrescriptionsOverview::ZorvDevDbGrid_Rezepte_Aktuell() const
{
    return m_ui->ZorvDevDbGrid_Rezepte_Aktuell;
}

TZorvDevDbGrid* CustomerPrescriptionsOverview::ZorvDevDbGrid_Rezepte_Alt() const
{
    return m_ui->ZorvDevDbGrid_Rezepte_Alt;
}

// Both lists share this setup, and only the filter tells them apart. Rezeptart is calculated from
// RezeptArtID, so the statement has to deliver the number but no text.
void CustomerPrescriptionsOverview::setUpDataset(Dataset& dataset, const char* name, const QString& filter)
{
    SetUpFilteredList(dataset, name, filter);
    dataset.addField(QStringLiteral("Rezeptart"), FieldType::String, 50, FieldKind::Calculated);
    dataset.OnCalcFields = [](Dataset& d) {
        d.fieldByName(QStringLiteral("Rezeptart"))
            .setValue(ServiceKindName(d.fieldByName(QStringLiteral("RezeptArtID")).asInteger()));
        // The unfinished list has no such field and gets null here, which lets one handler serve
        // both datasets. The period joins the two displayed dates with a hyphen.
        if (Field* period = d.findField(QStringLiteral("Durchfuehrung_von_bis")))
            period->setValue(QString(d.fieldByName(QStringLiteral("GueltigAb")).displayText() + QStringLiteral(" - ") +
                                     d.fieldByName(QStringLiteral("GueltigBis")).displayText()));
    };
}

bool CustomerPrescriptionsOverview::Load(const QString& kundenId, int standort)
{
    // Both datasets are handed over together, so they show the same reading of the data and a
    // prescription appears in the list its istFertig value selects.
    return OpenFilteredLists({m_current, m_old}, SqlKundeRezepte(kundenId, standort));
}

bool CustomerPrescriptionsOverview::Loaded() const
{
    // Both lists must be open; ReloadRezeptUebersicht uses this to leave an overview alone that
    // has not been read yet.
    return m_current->active() && m_old->active();
}

bool CustomerPrescriptionsOverview::Reaktiviere(const QString& rezeptId, int rezeptArtId, int standort)
{
    const SessionContext context = Session();
    // The administrator check is repeated here although the menu entry is disabled for others,
    // because this method is public and can be called without the menu. Both checks come before
    // any statement is run.
    if (!context.isAdmin() || !CanReactivateRezept(rezeptId, rezeptArtId))
        return false;
    // A count of 0 means that no row matched the id, kind and location, and is reported as
    // failure.
    return context.connection().execute(SqlReaktiviereRezept(rezeptId, rezeptArtId, standort)) == 1;
}

void CustomerPrescriptionsOverview::reactivateSelected()
{
    if (!m_old->active() || m_old->isEmpty())
        return;
    // The confirmation comes before anything is written, and declining it leaves the prescription
    // finished.
    if (!ConfirmByCode(QStringLiteral("Fertigstatus zurücksetzen"),
                       QStringLiteral("Um den Fertigstatus zurückzusetzen")))
        return;
    // The id and kind are read from the current row before the reload replaces the rows. The
    // reload runs only after success, and the prescription then moves to the unfinished list.
    if (m_card.ReaktiviereRezept(m_old->fieldByName(QStringLiteral("Rezept_ID")).asString(),
                                 m_old->fieldByName(QStringLiteral("RezeptArtID")).asInteger()))
        (void)m_card.LoadKundeRezepte(m_card.KundenID());
    else
        ShowError(QStringLiteral("Das Rezept konnte nicht zurückgesetzt werden!"));
}

void CustomerPrescriptionsOverview::UpdateActions()
{
    // The entry needs the focus on the finished list, so that it acts on the row the user is
    // working with. With the focus on the unfinished list it stays disabled, even if finished rows
    // exist.
    const QWidget* focus = QApplication::focusWidget();
    // Only administrators may set a finished prescription open again.
    m_reactivate->setEnabled(Session().isAdmin() && focus == m_ui->ZorvDevDbGrid_Rezepte_Alt && m_old->active() &&
                             !m_old->isEmpty());
}
