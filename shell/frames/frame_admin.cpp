/*
 * Builds the page of an administration screen and decides whether the screen may exist at all. The
 * constructor only sets up controls; the check waits for AfterConstruction, where the manager and
 * the current user are tested in turn and a failure shows its message before aborting. The title
 * lives in the panel control, so the setter and the report caption both go there.
 */
#include "shell/frames/frame_admin.h"

#include "components/panels/panel_control.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "shell/frames/page_frame.h"
#include "shell/session/session_context.h"
#include "ui_frame_admin.h"

TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::TFRAME_DEFAULT_ADMIN_ZorvDevCtrl(QObject* owner)
    : TFRAME_DEFAULT(owner), m_ui(std::make_unique<Ui::TFRAME_DEFAULT_ADMIN_ZorvDevCtrl>())
{
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    SetUpPageFrame(*this, content, *m_ui->ZorvDevPanelControl_Default, {hbsClose, hbsMinimize});
}

TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::~TFRAME_DEFAULT_ADMIN_ZorvDevCtrl() = default;

void TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::AfterConstruction()
{
    TFRAME_DEFAULT::AfterConstruction();
    if (!FrameManager()) {
        ShowError(QStringLiteral("Fehlerhafte Initialisierung des Frames\n") + ClassName() +
                  QStringLiteral("\nOwner muss der ZorvDevFrameManager sein!"));
        Abort();
    }
    if (!Session().isAdmin()) {
        // The constructors have finished by now, so this virtual call reaches a derived screen's
        // own wording.
        ShowNoRightsMessage();
        Abort();
    }
}

void TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::ShowNoRightsMessage()
{
    ShowError(
        QStringLiteral("Sie verfügen nicht über die erforderlichen Rechte\num diesen Bereich einsehen zu können!"));
}

void TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::SetFrameTitle(const QString& text)
{
    SetPageFrameTitle(*m_ui->ZorvDevPanelControl_Default, text);
}

QString TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::ReportAreaCaption() const
{
    // Reading the base's title label instead would give reports a text that SetFrameTitle never
    // changes here.
    return PageFrameTitle(*m_ui->ZorvDevPanelControl_Default);
}

TZorvDevPanelControl* TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::ZorvDevPanelControl_Default() const
{
    return m_ui->ZorvDevPanelControl_Default;
}
TZorvDevPCPanel* TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::ZorvDevPCPanel_Default() const
{
    return m_ui->ZorvDevPCPanel_Default;
}
QWidget* TFRAME_DEFAULT_ADMIN_ZorvDevCtrl::ToolBar_Buttons() const
{
    return m_ui->ToolBar_Buttons;
}
