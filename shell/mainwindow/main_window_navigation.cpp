// The main window's navigation, record openers, info panels and devices: it owns them and hands
// the screens' calls on.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include "components/cardreader/card_reader.h"
#include "components/dropinfos/info_panel_msg.h"
#include "data/core/widget_helpers.h"
#include "shell/devices/card_readers.h"
#include "shell/devices/check_in_engine.h"
#include "shell/devices/signature_host.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/infopanel/info_panel.h"
#include "shell/infopanel/info_panel_services.h"
#include "shell/mainwindow/main_window.h"
#include "shell/navigation/business_services.h"
#include "shell/navigation/navigation.h"
#include "shell/navigation/record_openers.h"
#include "shell/navigation/rights_menu.h"
#include "ui_main_window.h"

namespace {
// The margins of the tree's panel and of the side bar around it.
constexpr int kSideBarMargins = 8;
} // namespace

// Creates the five helpers that most of the methods below forward to. Those methods go through the
// pointers without a null check, so this has to run before any of them is called.
void TFORM_HF::setUpNavigationAndDevices()
{
    m_navigation = new TNavigation(*this);
    m_openers = new TRecordOpeners(*this);
    m_infoPanels = new TInfoPanels(*this);
    m_cardReaders = new TCardReaders(*this, m_timerCheckPolling);
    m_signatures = new TSignatureHost(*this, m_timerDSignature);
    // Once the window's own popup menus exist, the navigation trees' among them.
    AddRightsMenuItems(this);
}

// May run repeatedly: the check-in engine is created only while there is none, but the readers are
// restarted on each call that asks for it. It needs m_cardReaders, so it comes after
// setUpNavigationAndDevices.
void TFORM_HF::startDevices(bool startReaders)
{
    if (!m_checkIn) {
        // Without installed attendance services m_checkIn stays empty, which is why
        // InsuranceNoMessage tests it before use.
        if (AttendanceServices* attendance = InstalledAttendanceServices())
            m_checkIn = attendance->CreateCheckInEngine(this);
    }
    if (startReaders)
        m_cardReaders->RestartReaders();
}

// Frees the signature host, then the readers, then the check-in engine. The pointers are set to
// null, so a second call does nothing; the forwarding methods for readers and signatures must not
// be called any more, because they use these pointers unchecked.
void TFORM_HF::tearDownDevices()
{
    delete m_signatures;
    m_signatures = nullptr;
    delete m_cardReaders;
    m_cardReaders = nullptr;
    m_checkIn.reset();
}

QTreeWidget* TFORM_HF::TreeView_Navigation() const
{
    return m_ui->TreeView_Navigation;
}

QTreeWidget* TFORM_HF::TreeView_Administration() const
{
    return m_ui->TreeView_Administration;
}

// Widens the side bar until the wider of the two trees fits, and never narrows it. It measures
// what each tree needs inside its view, adds the space around the view, and moves the splitter
// only if the side bar is too small.
void TFORM_HF::FitSideBarToTrees()
{
    QTreeWidget* shown = m_ui->TreeView_Navigation;
    const int scrollBar = shown->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, shown);
    // Both trees lie on pages of one panel: the view of the one in sight is that of the other.
    const bool laidOut = shown->isVisible();
    int needed = 0;
    for (QTreeWidget* tree : {m_ui->TreeView_Navigation, m_ui->TreeView_Administration}) {
        const QAbstractItemView* view = tree;
        // The widest node with its indentation and icon (QTreeView keeps that measure protected),
        // and a vertical scroll bar once the expanded tree is taller than the view.
        int rows = 0;
        // The iterator also visits the children of collapsed nodes, so the count stands for the
        // fully expanded tree, not for the rows now in sight.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++rows;
        // Before the tree is visible its viewport height says nothing useful, so a scroll bar is
        // assumed. Afterwards the first row's height stands for all rows: 40 nodes of 20 pixels
        // make 800, which in a view 600 high counts the scroll bar in.
        const bool scrolls = !laidOut || rows * view->sizeHintForRow(0) > shown->viewport()->height();
        // The larger need of both trees counts, so switching between them calls for no other
        // width. With columns of 250 and 300 and a scroll bar of 17 for both, the result is 317.
        needed = std::max(needed, view->sizeHintForColumn(0) + (scrolls ? scrollBar : 0));
    }
    // The tree's frame and the panel's margins beside the view.
    needed += laidOut ? m_ui->Panel_Navi_Favoriten->width() - shown->viewport()->width() -
                            (shown->verticalScrollBar()->isVisible() ? scrollBar : 0)
                      : 2 * shown->frameWidth() + kSideBarMargins;
    // The first size is the side bar, the second the frames. A side bar that is already wide
    // enough, for instance because the user dragged it, is left alone.
    QList<int> sizes = m_ui->Splitter_SideBar->sizes();
    if (sizes.size() < 2 || sizes[0] >= needed)
        return;
    // Never more than half the window: the frames keep the rest.
    const int wanted = std::min(needed, std::max(sizes[0], (sizes[0] + sizes[1]) / 2));
    // What the side bar gains the frames lose, so the total stays the same. With sizes 200 and
    // 1000, a need of 320 gives 320 and 880; a need of 700 is cut to half of 1200 and gives 600
    // and 600. A side bar already past half keeps its width.
    sizes[1] -= wanted - sizes[0];
    sizes[0] = wanted;
    m_ui->Splitter_SideBar->setSizes(sizes);
}

void TFORM_HF::ShowStatusPanel(int panel, const QString& text)
{
    ShowStatusText(m_ui->StatusBar, panel, text, 0);
}

// Writes to the same bar as ShowStatusPanel, but always to panel 0 and with a last argument that
// depends on m_switchPauses.
void TFORM_HF::ShowStatusProgress(const QString& text)
{
    ShowStatusText(m_ui->StatusBar, 0, text, m_switchPauses ? 50 : 0);
}

// The result is a null image when the label holds no pixmap.
QImage TFORM_HF::SignaturePadBackground() const
{
    return m_ui->Image_BGSigPad->pixmap().toImage();
}

// ---- record openers

void TFORM_HF::ShowKunde(const QString& kundenId)
{
    m_openers->ShowKunde(kundenId);
}

bool TFORM_HF::ShowKundeWithVerordnung(const QString& kundenId, int standortId, const QString& rkvId)
{
    return m_openers->ShowKundeWithVerordnung(kundenId, standortId, rkvId);
}

void TFORM_HF::ShowArzt(const QString& arztId)
{
    m_openers->ShowArzt(arztId);
}

void TFORM_HF::ShowMitarbeiter(const QString& mitarbeiterId)
{
    m_openers->ShowMitarbeiter(mitarbeiterId);
}

void TFORM_HF::ShowUser(const QString& benutzerId)
{
    m_openers->ShowUser(benutzerId);
}

void TFORM_HF::ShowHMKKategorie(const QString& akId, const QString& name)
{
    m_openers->ShowHMKKategorie(akId, name);
}

void TFORM_HF::ShowHMKLeistung(const QString& hmlId)
{
    m_openers->ShowHMKLeistung(hmlId);
}

void TFORM_HF::ShowDokumentAdd(const DokumentAddContext& context)
{
    m_openers->ShowDokumentAdd(context);
}

void TFORM_HF::ShowKundeLoeschen(const QString& kundenId)
{
    m_openers->ShowKundeLoeschen(kundenId);
}

QString TFORM_HF::GetKundename(const QString& kundenId, int standortId)
{
    return m_openers->GetKundename(kundenId, standortId);
}

// Opens the customer's record for two kinds of sender only; messages from any other sender are
// ignored.
void TFORM_HF::KundeMessage(const QString& sender, const QString& kundenId)
{
    // An ID that is not exactly ten characters long, an empty one included, is dropped before the
    // sender is looked at.
    if (kundenId.size() != 10)
        return;
    // The panel may be null. Its messages are then not recognised, but a new customer's card still
    // opens the record.
    TFORM_INFOPANEL* panel = GetInfoPanel();
    // A customer hint of the info panel, or a new customer's card that was saved for the first time.
    if ((panel && sender == panel->objectName()) || sender == QLatin1String("Neuanlage"))
        ShowKunde(kundenId);
}

// The sender is not used. Nothing happens for an empty number, before startDevices has created the
// check-in engine, or after tearDownDevices has released it.
void TFORM_HF::InsuranceNoMessage(const QString&, const QString& insuranceNo)
{
    if (!insuranceNo.isEmpty() && m_checkIn)
        m_checkIn->ShowInsuranceNoOwners(insuranceNo);
}

TFRAME_DEFAULT* TFORM_HF::GlobalFrameReference(const QString& frameName) const
{
    return m_navigation->GlobalFrameReference(frameName);
}

// The leading :: reaches the free function of the same name, which this member would otherwise
// hide. The call in setUpNavigationAndDevices comes here and so gets the window's own action
// passed along.
void TFORM_HF::AddRightsMenuItems(QWidget* formOrFrame)
{
    ::AddRightsMenuItems(formOrFrame, m_ui->Action_Load_DLG_Rechte);
}

// ---- info panel

TFORM_INFOPANEL* TFORM_HF::GetInfoPanel()
{
    return m_infoPanels->GetInfoPanel();
}

void TFORM_HF::AddInfoMessage(const QString& caption, const QString& text, quint8 priority)
{
    m_infoPanels->AddInfoMessage(caption, text, priority);
}

void TFORM_HF::AddInfoPanelAlert(const QString& caption, const QString& text)
{
    m_infoPanels->AddInfoPanelAlert(caption, text);
}

void TFORM_HF::AddInfoPanelError(const QString& key, const QString& text)
{
    m_infoPanels->AddInfoPanelError(key, text);
}

void TFORM_HF::AddKundeHinweis(const CheckInCustomerHint& kunde)
{
    m_infoPanels->AddKundeHinweis(kunde);
}

// Ownership goes with the message: the caller has to move its pointer in and holds nothing
// afterwards.
void TFORM_HF::PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message)
{
    m_infoPanels->PostInfoPanelMessage(std::move(message));
}

void TFORM_HF::RefreshInfoPanel(bool rebuildBirthdays)
{
    m_infoPanels->RefreshInfoPanel(rebuildBirthdays);
}

// ---- devices

TZorvDevCardReader* TFORM_HF::ZorvDevCTAPIReader_KVK() const
{
    return m_cardReaders->KVK();
}

TZorvDevSignature* TFORM_HF::ZorvDevSignature() const
{
    return m_signatures->Pad();
}

// Returns a reference, so callers work on the pending data itself and not on a copy.
ZorvDevDSData& TFORM_HF::PendingSignature()
{
    return m_signatures->PendingSignature();
}

void TFORM_HF::SetVisitSignatureRequest(const QString& rkvId, int standortId, int zusatznummer,
                                        const QDateTime& checkInZeit, const QString& kundenname)
{
    m_signatures->SetVisitSignatureRequest(rkvId, standortId, zusatznummer, checkInZeit, kundenname);
}

void TFORM_HF::ClearSignatureRequest()
{
    m_signatures->ClearSignatureRequest();
}

bool TFORM_HF::StartSignaturePad(TZorvDevSigPadGUI layout)
{
    return m_signatures->StartSignaturePad(layout);
}

void TFORM_HF::ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                                 const QDateTime& checkInZeit)
{
    m_signatures->ShowFormSignature(rkvId, standortId, kundenname, checkInZeit);
}

void TFORM_HF::FinishSignature()
{
    m_signatures->FinishSignature();
}

// Refreshes the day list if the current frame manager has it open; without a manager or such a
// frame nothing happens.
void TFORM_HF::RefreshTagesliste()
{
    TZorvDevFrameManager* manager = CurrentFrameManager();
    // Going through the frame's own refresh action means that a disabled action leaves the list as
    // it is.
    if (TFRAME_DEFAULT* dayList = manager ? manager->FindFrame(QStringLiteral("FRAME_TAGESLISTE")) : nullptr)
        dayList->ExtRefresh()->trigger();
}

void TFORM_HF::SetFormSignaturUelLeb(BillingSignatureDialog* dialog)
{
    m_signatures->SetFormSignaturUelLeb(dialog);
}
