/*
 * Carries what the screens share: named actions, visibility hooks, closing, renaming, refreshing
 * and the answers to the report engine. The constructor connects actions and buttons to virtual
 * handlers through one wrapper, and AfterConstruction must follow it because the class name is
 * virtual. Closing asks CanCloseFrame and hands the frame to its manager, while a call counter
 * delays the freeing until the outermost call returns. Showing and hiding reach the hooks through
 * setVisible, and report work is passed on to m_reports.
 */
#include "shell/frames/frame_default.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "components/panels/panel_fonts.h"
#include "components/panels/panel_image_list.h"
#include "components/panels/vcl_optimizer.h"
#include "data/core/widget_helpers.h"
#include "data/dataset/dataset.h"
#include "data/session/login_check.h"
#include "data/session/secure_objects.h"
#include "shell/frames/frame_gate.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"
#include "ui_frame_default.h"

namespace {
// The optimizer runs switched on for one call and is off again afterwards, also after a failure.
struct OptimizerGuard {
    OptimizerGuard() { ZorvDevVCLOptimizer().SetActive(true); }
    ~OptimizerGuard() { ZorvDevVCLOptimizer().SetActive(false); }
};
} // namespace

// The digits may be missing: "AB12" and "AB" pass, while "A", "A1", "ab12" and "AB1x" fail.
// Comparing the code units keeps umlauts and non-Latin digits out.
bool IsRecordIdShape(const QString& id)
{
    if (id.size() < 2)
        return false;
    for (int i = 0; i < id.size(); ++i) {
        const char16_t c = id.at(i).unicode();
        const bool ok = i < 2 ? (c >= u'A' && c <= u'Z') : (c >= u'0' && c <= u'9');
        if (!ok)
            return false;
    }
    return true;
}

// Both casts may give null: an owner that is no widget leaves the frame without a parent, and one
// that is no frame manager leaves it without a manager, which the methods below test for.
TFRAME_DEFAULT::TFRAME_DEFAULT(QObject* owner)
    : QFrame(qobject_cast<QWidget*>(owner)), m_ui(std::make_unique<Ui::TFRAME_DEFAULT>()),
      m_frameManager(qobject_cast<TZorvDevFrameManager*>(owner))
{
    m_ui->setupUi(this);
    setFont(FormFont());
    QFont titleFont = FormFont();
    titleFont.setBold(true);
    m_ui->Panel_Titel->setFont(titleFont);
    m_imageList = new PanelImageList(QSize(16, 16), this);
    m_imageList->setObjectName(QStringLiteral("ImageList_FrameActions"));

    // Overridden handlers may raise; the user sees the message and the frame stays as it was.
    // A screen whose right went meanwhile does nothing more but close.
    const auto guarded = [this](void (TFRAME_DEFAULT::*handler)()) {
        return [this, handler] {
            // Declared first so that it ends last: a handler that closes its own frame still
            // returns into a living object.
            const Call call(*this);
            const bool leaving =
                handler == &TFRAME_DEFAULT::Button_CloseClick || handler == &TFRAME_DEFAULT::Button_MiniMizeClick;
            if (leaving || GuardedFrameMayAct(*this))
                RunAtScreenBoundary([this, handler] { (this->*handler)(); });
        };
    };
    // A pointer to a virtual member dispatches through the object, so connecting the base's
    // handler once also runs a derived override. OnChildSave and OnChildCancel get no handler
    // here.
    connect(m_ui->FrameManagerShowMe, &QAction::triggered, this, guarded(&TFRAME_DEFAULT::FrameManagerShowMeExecute));
    connect(m_ui->OnNodeDblClick, &QAction::triggered, this, guarded(&TFRAME_DEFAULT::OnNodeDblClickExecute));
    connect(m_ui->InitFrame, &QAction::triggered, this, guarded(&TFRAME_DEFAULT::InitFrameExecute));
    connect(m_ui->ExtRefresh, &QAction::triggered, this, guarded(&TFRAME_DEFAULT::ExtRefreshExecute));
    connect(m_ui->ExtSave, &QAction::triggered, this, guarded(&TFRAME_DEFAULT::ExtSaveExecute));
    connect(m_ui->ExtSelectAll, &QAction::triggered, this, guarded(&TFRAME_DEFAULT::ExtSelectAllExecute));
    connect(m_ui->ExtUnselectAll, &QAction::triggered, this, guarded(&TFRAME_DEFAULT::ExtUnselectAllExecute));
    connect(m_ui->ExtInitNewData, &QAction::triggered, this, guarded(&TFRAME_DEFAULT::ExtInitNewDataExecute));
    connect(m_ui->Button_Close, &QPushButton::clicked, this, guarded(&TFRAME_DEFAULT::Button_CloseClick));
    connect(m_ui->Button_MiniMize, &QPushButton::clicked, this, guarded(&TFRAME_DEFAULT::Button_MiniMizeClick));
}

TFRAME_DEFAULT::~TFRAME_DEFAULT() = default;

void TFRAME_DEFAULT::AfterConstruction()
{
    // Rights are stored under the fixed class name, which the constructor cannot ask for yet.
    setProperty(OwnerClassNameProperty, ClassName());
    // A repeated call keeps the rights object that exists, so pointers handed out by SecObjList
    // stay valid.
    if (!m_secObjList)
        m_secObjList = TZorvDevSecureObjects::Create(this);
    // Administrators edit the frame's rights from its popup menus.
    if (MainWindowServices* window = MainWindow())
        window->AddRightsMenuItems(this);
}

TFRAME_DEFAULT::Call::Call(TFRAME_DEFAULT& frame) : m_frame(&frame)
{
    ++frame.m_calls;
}

TFRAME_DEFAULT::Call::~Call()
{
    // Calls nest: an action holds one and a dialog inside it a second, so the count goes 2, 1, 0
    // and only the last step frees closed frames. If the frame is already destroyed, the QPointer
    // is null and there is no counter left to touch.
    if (!m_frame || --m_frame->m_calls > 0)
        return;
    // This may free the very frame the call belonged to, so nothing may use it after this line.
    if (m_frame->m_frameManager)
        m_frame->m_frameManager->freeClosed();
}

TZorvDevFrameManager* TFRAME_DEFAULT::FrameManager() const
{
    return m_frameManager;
}

QAction* TFRAME_DEFAULT::OnNodeDblClick() const
{
    return m_ui->OnNodeDblClick;
}
QAction* TFRAME_DEFAULT::FrameManagerShowMe() const
{
    return m_ui->FrameManagerShowMe;
}
QAction* TFRAME_DEFAULT::InitFrame() const
{
    return m_ui->InitFrame;
}
QAction* TFRAME_DEFAULT::OnChildSave() const
{
    return m_ui->OnChildSave;
}
QAction* TFRAME_DEFAULT::OnChildCancel() const
{
    return m_ui->OnChildCancel;
}
QAction* TFRAME_DEFAULT::ExtRefresh() const
{
    return m_ui->ExtRefresh;
}
QAction* TFRAME_DEFAULT::ExtSave() const
{
    return m_ui->ExtSave;
}
QAction* TFRAME_DEFAULT::ExtSelectAll() const
{
    return m_ui->ExtSelectAll;
}
QAction* TFRAME_DEFAULT::ExtUnselectAll() const
{
    return m_ui->ExtUnselectAll;
}
QAction* TFRAME_DEFAULT::ExtInitNewData() const
{
    return m_ui->ExtInitNewData;
}

QList<QAction*> TFRAME_DEFAULT::ActionList_Frames() const
{
    return {m_ui->OnNodeDblClick, m_ui->FrameManagerShowMe, m_ui->InitFrame, m_ui->OnChildSave,
            m_ui->OnChildCancel,  m_ui->ExtRefresh,         m_ui->ExtSave,   m_ui->ExtSelectAll,
            m_ui->ExtUnselectAll, m_ui->ExtInitNewData};
}

QLabel* TFRAME_DEFAULT::Panel_Titel() const
{
    return m_ui->Panel_Titel;
}
QPushButton* TFRAME_DEFAULT::Button_Close() const
{
    return m_ui->Button_Close;
}
QPushButton* TFRAME_DEFAULT::Button_MiniMize() const
{
    return m_ui->Button_MiniMize;
}
QWidget* TFRAME_DEFAULT::ClientArea() const
{
    return m_ui->Panel_Client;
}

// ---- virtual operations

void TFRAME_DEFAULT::SetFrameTitle(const QString& text)
{
    if (m_ui->Panel_Titel->text() != text)
        m_ui->Panel_Titel->setText(text);
}

bool TFRAME_DEFAULT::GetReportParams(ZorvDevReport&)
{
    return true;
}

void TFRAME_DEFAULT::RegisterScriptFunctions(ZorvDevReport& report)
{
    FrameReports::RegisterStandardScriptFunctions(report, ClassName());
}

void TFRAME_DEFAULT::ReportFinished() {}

void TFRAME_DEFAULT::CallScriptFunction(const QString& functionName, const QVariantList& params, QVariant& answer)
{
    m_reports.CallStandardScriptFunction(functionName, params, answer);
}

void TFRAME_DEFAULT::FrameShown()
{
    if (MainWindowServices* window = MainWindow()) {
        // The base's ActiveFrameTick stops this timer again, so a frame that needs lasting ticks
        // must override that method without calling the base.
        window->Timer_ActiveFrame().start();
        window->SetDigitalSignaturesOn(window->LoadSignatureSettings());
    }
}

void TFRAME_DEFAULT::FrameHidden() {}

void TFRAME_DEFAULT::BeforeReport(ZorvDevReport&) {}

void TFRAME_DEFAULT::ActiveFrameTick(int)
{
    if (MainWindowServices* window = MainWindow())
        window->Timer_ActiveFrame().stop();
}

bool TFRAME_DEFAULT::CanPrint()
{
    return m_reports.CanPrint();
}

bool TFRAME_DEFAULT::CanCloseFrame()
{
    return true;
}

// ---- handlers

void TFRAME_DEFAULT::FrameManagerShowMeExecute()
{
    if (m_frameManager)
        m_frameManager->BringFrameToFront(this);
}

void TFRAME_DEFAULT::Button_CloseClick()
{
    CloseFrame();
}

void TFRAME_DEFAULT::FrameResize()
{
    // Kept for the frames that hook into it; the optimizer itself has nothing to do on Qt.
    const OptimizerGuard optimizer;
    ZorvDevVCLOptimizer().Optimize(this, {QStringLiteral("TGridPanel")});
}

void TFRAME_DEFAULT::setVisible(bool visible)
{
    // isHidden tells the frame's own state even while its parent is invisible, which isVisible
    // would not. Comparing it before and after keeps a repeated show or hide from running the
    // hooks twice.
    const bool wasHidden = isHidden();
    QFrame::setVisible(visible);
    if (wasHidden == isHidden())
        return;
    if (visible)
        FrameShown();
    else
        FrameHidden();
}

void TFRAME_DEFAULT::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // A hidden frame skips the hook, so layout work in an override must not count on seeing a size
    // set while hidden.
    if (isVisible())
        FrameResize();
}

// ---- close protocol, names, refresh

bool TFRAME_DEFAULT::CloseFrame()
{
    // The false answer here means "not yet": the retry starts CloseFrame from the top, so
    // CanCloseFrame is asked about the state after the work, not before it.
    if (m_frameManager && m_frameManager->ClosingWaits()) {
        EventWork::WhenFinished(this, [this] {
            // A frame closed meanwhile is not asked again.
            if (m_frameManager && m_frameManager->Frames().contains(this))
                CloseFrame();
        });
        return false;
    }
    if (!CanCloseFrame())
        return false;
    // Without a manager the answer stays false, even though CanCloseFrame agreed. The main window
    // recounts in either case.
    const bool closed = m_frameManager && m_frameManager->CloseFrame(this);
    if (MainWindowServices* window = MainWindow())
        window->CountActiveFrames();
    return closed;
}

bool TFRAME_DEFAULT::RenameNewFrame(const QString& id, bool flag)
{
    if (!flag || id.isEmpty() || !IsRecordIdShape(id) || !m_frameManager)
        return false;
    const QString name = objectName();
    // The underscore matters: a name ending in "_10" belongs to a saved record and is left alone.
    if (!name.endsWith(QLatin1String("_0")))
        return false;
    // Only the zero is cut off: "Frame_0" with the id "AB12" becomes "Frame_AB12".
    const QString newName = name.chopped(1) + id;
    // Frames are looked up by name, so two frames with one name could not be told apart; the new
    // frame then keeps its "_0".
    if (m_frameManager->FindFrame(newName))
        return false;
    setObjectName(newName);
    return true;
}

void TFRAME_DEFAULT::RefreshAllFrames()
{
    if (!m_frameManager)
        return;
    for (TFRAME_DEFAULT* frame : m_frameManager->Frames()) {
        // Going through the action rather than the handler keeps the wrapper's checks and lets a
        // disabled action do nothing. The calling frame is in the list too and refreshes itself.
        if (auto* action = frame->findChild<QAction*>(QStringLiteral("ExtRefresh")))
            action->trigger();
    }
}

void TFRAME_DEFAULT::ReopenQuery(Dataset* query, const QString& keyFields)
{
    if (!query || !query->active() || query->isEmpty())
        return;
    const QStringList keys = keyFields.split(u';', Qt::SkipEmptyParts);
    QVariantList keyValues;
    // Key values and position must be read before the close, which takes the current record away.
    for (const QString& key : keys)
        keyValues << query->fieldByName(key.trimmed()).value();
    const int recNo = query->recNo();
    query->close();
    query->open();
    if (query->isEmpty())
        return;
    // A record that is gone leaves the cursor on the first one.
    if (!keys.isEmpty()) {
        if (!query->locate(keys.join(u';'), keyValues))
            query->first();
    } else if (recNo >= 1 && recNo <= query->recordCount()) {
        query->setRecNo(recNo);
    } else {
        query->first();
    }
}

// ---- reports

void TFRAME_DEFAULT::AddReportDataSet(const QString& name, Dataset* dataset)
{
    m_reports.AddReportDataSet(name, dataset);
}

void TFRAME_DEFAULT::ShowPrintDialog()
{
    m_reports.ShowPrintDialog();
}

QString TFRAME_DEFAULT::ReportAreaCaption() const
{
    return m_ui->Panel_Titel->text();
}

QWidget* TFRAME_DEFAULT::ReportDialogParent()
{
    if (MainWindowServices* services = MainWindow()) {
        // The panel's top-level window serves as parent, so the dialog does not hang on a frame
        // that may close; without a main window or panel the frame's own window is used.
        if (QWidget* area = services->Panel_Bereich())
            return area->window();
    }
    return window();
}

int TFRAME_DEFAULT::ReportStandortId() const
{
    return Session().standort;
}

bool TFRAME_DEFAULT::ReportMayReadMoney() const
{
    return Session().may(Right::UseMoneyScreens);
}

int TFRAME_DEFAULT::ReportUserGroup() const
{
    // One copy of the session serves both the test and the read; with nobody logged in the group
    // is 0.
    const SessionContext session = Session();
    return session.user ? session.user->Benutzergruppen_ID : 0;
}

bool TFRAME_DEFAULT::ReportUserAdministers() const
{
    return Session().isAdmin();
}
