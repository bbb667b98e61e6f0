/*
 * Builds the widgets for labels, documents and anamnesis into the customer card, hooks their
 * actions into the card's menus and reloads their contents. SetupAttachmentSheets has to run
 * first, because the other methods use the three sheet pointers it sets without checking them.
 * Dropped files pass one by one through AddDokument to the documents sheet, which does the actual
 * work. On a reload, labels and anamnesis are refreshed at once, the document list only while its
 * sheet is in front.
 */
#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include "customers/card/anamnesis_sheet.h"
#include "customers/card/customer_card.h"
#include "customers/card/documents_sheet.h"
#include "customers/card/labels_sheet.h"
#include "shell/frames/screen_boundary.h"
#include "ui_customer_card.h"

// The sheets "Etiketten", "Dokumente" and "Anamnese" of the customer card, their actions and
// files dropped on the card.

void TFRAME_Kundenstammdaten_ZorvDevCtrl::SetupAttachmentSheets()
{
    // Row 0 of each sheet is kept for the compact customer header.
    m_labelsSheet = new CustomerLabelsSheet(*this, m_ui->TabSheet_Etiketten);
    m_ui->GridPanel_Etiketten->addWidget(m_labelsSheet, 1, 0);
    m_documentsSheet = new CustomerDocumentsSheet(*this, m_ui->TabSheet_Dokumente);
    m_ui->GridPanel_Dokumente->addWidget(m_documentsSheet, 1, 0);
    m_anamnesisSheet = new CustomerAnamnesisSheet(*this, m_ui->TabSheet_Anamnese);
    m_ui->GridPanel_Anamnese->addWidget(m_anamnesisSheet, 1, 0);

    // Handlers go through RunAtScreenBoundary instead of being called straight from the slot,
    // because a handler such as the anamnesis one can abort midway and Qt does not support
    // exceptions leaving a slot.
    const auto make = [this](const char* name, const QString& caption, std::function<void()> run) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [run = std::move(run)] { RunAtScreenBoundary(run); });
        addAction(action);
        return action;
    };
    QAction* add = make("Action_Dokument_Add", QStringLiteral("Dokument hinzufügen"),
                        [this] { m_documentsSheet->ChooseDokument(); });
    QAction* info = make("Action_Dokument_Info", QStringLiteral("Dokumentinformationen"),
                         [this] { m_documentsSheet->DokumentInfo(); });
    QAction* archive = make("Action_DokumentArchiv", QStringLiteral("Dokument ins Archiv verschieben"),
                            [this] { m_documentsSheet->ToggleArchiv(); });
    // The check comes first so that a new customer gets no anamnesis tab. The bit must be set
    // before ApplyTabVisibility, which works from the tab bits, and the focus comes last because a
    // hidden memo cannot take it yet.
    QAction* anamnese = make("Action_Neu_Anamnese", QStringLiteral("Anamnese bearbeiten"), [this] {
        RequireSavedKunde();
        m_tabBits |= TabAnamnese;
        ApplyTabVisibility(QStringLiteral("Anamnese"));
        m_anamnesisSheet->Reload(true);
        m_anamnesisSheet->DBMemo_Anamnese()->setFocus();
    });
    QAction* date = make("Action_NewDateAnamnese", QStringLiteral("Datum einfügen"),
                         [this] { m_anamnesisSheet->DatumEinfuegen(); });
    m_anamnesisSheet->ToolButton_Datum()->setDefaultAction(date);

    QMenu* menuNew = PopupMenu_ToolButton_Neu();
    QAction* remarks = Action(QStringLiteral("Action_Neu_Bemerkung"));
    // Each insertion lands directly before the remarks entry, so the menu reads: add document,
    // separator, anamnesis, separator, remarks.
    menuNew->insertAction(remarks, add);
    menuNew->insertSeparator(remarks);
    menuNew->insertAction(remarks, anamnese);
    menuNew->insertSeparator(remarks);
    QMenu* context = PopupMenu_Frame_Context();
    context->addSeparator();
    context->addAction(info);
    context->addAction(archive);
    // One action serves both directions, so its caption is set anew at each opening. With no list
    // in use it falls back to the archiving text, and CurrentArchiviert is not asked.
    connect(context, &QMenu::aboutToShow, this, [this, info, archive] {
        const bool inUse = m_documentsSheet->ListInUse();
        info->setEnabled(inUse);
        archive->setEnabled(inUse);
        archive->setText(inUse && m_documentsSheet->CurrentArchiviert()
                             ? QStringLiteral("Dokument reaktivieren - dearchivieren")
                             : QStringLiteral("Dokument ins Archiv verschieben"));
    });
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::AddDokument(const QString& path)
{
    m_documentsSheet->AddDokument(path);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::FilesDropped(const QStringList& paths)
{
    // Checked once before the loop, so a drop on a new customer adds none of the files instead of
    // stopping at the first.
    RequireSavedKunde();
    for (const QString& path : paths)
        AddDokument(path);
}

void TFRAME_Kundenstammdaten_ZorvDevCtrl::ReloadAttachmentSheets()
{
    m_labelsSheet->ReloadEtiketten();
    m_anamnesisSheet->Reload(false);
    // KundenID throws without an open customer, but it is evaluated only when the documents sheet
    // is the current one.
    if (m_ui->PageControl_Kunde->currentWidget() == m_ui->TabSheet_Dokumente)
        (void)m_documentsSheet->LoadDokumente(KundenID());
}
