/*
 * Builds the settings dialog from three pages, each set into a panel of one page control and
 * chosen by a tab bar. The constructor creates the pages, places them, locks the check-in page for
 * non-administrators and then loads all three. Edits stay in the pages' properties until Save or
 * Close runs SaveAll, which asks the pages one after another. Tab index, panel index and the order
 * of the fillPage calls must agree, since the same number selects all three.
 */
#include "shell/settings/settings_dialog.h"

#include <QLayout>
#include <QPushButton>
#include <QTabBar>

#include "components/panels/panel_control.h"
#include "shell/frames/screen_boundary.h"
#include "shell/settings/settings_cardreader_page.h"
#include "shell/settings/settings_checkin_page.h"
#include "shell/settings/settings_general_page.h"
#include "ui_settings_dialog.h"

TFORM_DLG_Einstellungen::TFORM_DLG_Einstellungen(int standortId, bool administrator, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFORM_DLG_Einstellungen>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("FORM_DLG_Einstellungen"));
    TZorvDevPanelControl* pages = m_ui->ZorvDevPanelControl_Einstellungen;
    // The tab set chooses the page.
    pages->HeaderOptions().SetVisible(false);
    pages->FooterOptions().SetVisible(false);
    m_ui->ZorvDevPCPanel_Einstellungen_Allgemein->SetCaption(QStringLiteral("Allgemeines"));
    m_ui->ZorvDevPCPanel_Einstellungen_Kartenleser->SetCaption(QStringLiteral("Kartenleser"));
    m_ui->ZorvDevPCPanel_Einstellungen_Checkin->SetCaption(QStringLiteral("Checkin"));
    m_ui->ZorvDevPCPanel_Einstellungen_Tagesliste->SetCaption(QStringLiteral("Tagesliste"));
    pages->SetActiveIndex(0);
    QTabBar* tabs = m_ui->TabSet_Einstellungen;
    for (const char* caption : {"Allgemeines", "Kartenleser", "CheckIn"})
        tabs->addTab(QString::fromUtf8(caption));
    tabs->setCurrentIndex(0);
    // Connected only after the tabs are filled: adding the first tab already emits currentChanged,
    // which would otherwise run the handler during set-up.
    connect(tabs, &QTabBar::currentChanged, this, &TFORM_DLG_Einstellungen::TabSet_EinstellungenChange);

    m_general = new TFrame_Einstellungen_Allgemein(this);
    m_cardreader = new TFrame_Einstellungen_Cardreader(this);
    m_checkIn = new TFrame_Einstellungen_CheckIn(standortId, this);
    fillPage(0, m_general);
    fillPage(1, m_cardreader);
    fillPage(2, m_checkIn);
    if (!administrator)
        m_checkIn->SetReadOnly(true);
    m_general->LoadSettings();
    m_cardreader->LoadSettings();
    m_checkIn->LoadSettings();

    connect(m_ui->BitBtn_Save, &QPushButton::clicked, this, [this] { RunAtScreenBoundary([this] { SaveAll(); }); });
    connect(m_ui->BitBtn_Close, &QPushButton::clicked, this, [this] {
        // Stays false unless SaveAll returns true, so a page that fails to save keeps the dialog
        // open with its entries.
        bool saved = false;
        RunAtScreenBoundary([this, &saved] { saved = SaveAll(); });
        if (saved)
            accept();
    });
    // Writes nothing and undoes nothing: what an earlier click on Save has stored remains.
    connect(m_ui->BitBtn_Abort, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where the Ui class is complete; unique_ptr can't delete the type that the header
// only declares.
TFORM_DLG_Einstellungen::~TFORM_DLG_Einstellungen() = default;

// Hands the page from the dialog to the panel, which then owns and deletes it. The index must name
// an existing panel that already has a layout.
void TFORM_DLG_Einstellungen::fillPage(int index, TFrame_Einstellungen_Default* page)
{
    TZorvDevPCPanel* panel = m_ui->ZorvDevPanelControl_Einstellungen->GetPanel(index);
    page->setParent(panel);
    panel->layout()->addWidget(page);
}

// There is no rollback: if the card reader page fails, the general page is already written and the
// check-in page is not asked.
bool TFORM_DLG_Einstellungen::SaveAll()
{
    for (TFrame_Einstellungen_Default* page : {static_cast<TFrame_Einstellungen_Default*>(m_general),
                                               static_cast<TFrame_Einstellungen_Default*>(m_cardreader),
                                               static_cast<TFrame_Einstellungen_Default*>(m_checkIn)}) {
        if (!page->SaveSettings())
            return false;
    }
    return true;
}

void TFORM_DLG_Einstellungen::TabSet_EinstellungenChange(int index)
{
    // QTabBar reports -1 when no tab is current; only 0 to 2 have a page behind them.
    if (index >= 0 && index <= 2)
        m_ui->ZorvDevPanelControl_Einstellungen->SetActiveIndex(index);
}
