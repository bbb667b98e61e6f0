/*
 * Builds the editing base from its generated form and hands its controls out through accessors.
 * The title is written to and read from the page container, so the class keeps no copy of it.
 * Printing is decided by the base class first and then by the changed flag.
 */
#include "shell/frames/frame_form_ctrl.h"

#include <QMenu>
#include <QToolButton>

#include "components/panels/panel_control.h"
#include "data/core/dialogs.h"
#include "shell/frames/page_frame.h"
#include "ui_frame_form_ctrl.h"

TFRAME_DEFAULT_FORM_ZorvDevCtrl::TFRAME_DEFAULT_FORM_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT(owner), m_ui(std::make_unique<Ui::TFRAME_DEFAULT_FORM_ZorvDevCtrl>())
{
    auto* content = new QWidget(this);
    // Creates the controls behind the m_ui pointers, so the steps below that use them must come
    // after it.
    m_ui->setupUi(content);
    SetUpPageFrame(*this, content, *m_ui->ZorvDevPanelControl_Default, {hbsClose});

    // Both menus start empty and are children of the frame, which deletes them.
    m_menuNew = new QMenu(this);
    m_menuNew->setObjectName(QStringLiteral("PopupMenu_ToolButton_Neu"));
    m_ui->ToolButton_New->setMenu(m_menuNew);
    m_menuContext = new QMenu(this);
    m_menuContext->setObjectName(QStringLiteral("PopupMenu_Frame_Context"));
    // Qt emits customContextMenuRequested only under this policy. The position arrives in frame
    // coordinates, while popup needs global ones.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menuContext->popup(mapToGlobal(pos)); });
}

// Defaulted here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares it.
TFRAME_DEFAULT_FORM_ZorvDevCtrl::~TFRAME_DEFAULT_FORM_ZorvDevCtrl() = default;

void TFRAME_DEFAULT_FORM_ZorvDevCtrl::SetFrameTitle(const QString& text)
{
    SetPageFrameTitle(*m_ui->ZorvDevPanelControl_Default, text);
}

QString TFRAME_DEFAULT_FORM_ZorvDevCtrl::ReportAreaCaption() const
{
    return PageFrameTitle(*m_ui->ZorvDevPanelControl_Default);
}

bool TFRAME_DEFAULT_FORM_ZorvDevCtrl::CanPrint()
{
    // A refusal by the base returns before the message about unsaved data.
    if (!TFRAME_DEFAULT::CanPrint())
        return false;
    if (m_dataChanged) {
        ShowInfo(QStringLiteral("Daten müssen vor dem Drucken gespeichert werden"));
        return false;
    }
    return true;
}

TZorvDevPanelControl* TFRAME_DEFAULT_FORM_ZorvDevCtrl::ZorvDevPanelControl_Default() const
{
    return m_ui->ZorvDevPanelControl_Default;
}
TZorvDevPCPanel* TFRAME_DEFAULT_FORM_ZorvDevCtrl::ZorvDevPCPanel_Default() const
{
    return m_ui->ZorvDevPCPanel_Default;
}
QWidget* TFRAME_DEFAULT_FORM_ZorvDevCtrl::ToolBar_Buttons() const
{
    return m_ui->ToolBar_Buttons;
}
QToolButton* TFRAME_DEFAULT_FORM_ZorvDevCtrl::ToolButton_New() const
{
    return m_ui->ToolButton_New;
}
QToolButton* TFRAME_DEFAULT_FORM_ZorvDevCtrl::ToolButton_Save() const
{
    return m_ui->ToolButton_Save;
}
QToolButton* TFRAME_DEFAULT_FORM_ZorvDevCtrl::ToolButton_Cancel() const
{
    return m_ui->ToolButton_Cancel;
}
QToolButton* TFRAME_DEFAULT_FORM_ZorvDevCtrl::ToolButton_Delete() const
{
    return m_ui->ToolButton_Delete;
}
