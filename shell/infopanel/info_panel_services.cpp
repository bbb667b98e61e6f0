/*
 * Builds messages for the info panel of the current location and delivers them. The Add methods
 * fill in caption, location number and lines, and PostInfoPanelMessage() brings the panel up
 * before handing the message over. GetInfoPanel() creates a location's panel on first need and
 * connects its clicks to the main window. Without a current location there is no panel, and
 * messages are dropped.
 */
#include "shell/infopanel/info_panel_services.h"

#include <QRegularExpression>

#include "components/dropinfos/drop_infos_control.h"
#include "components/dropinfos/info_panel_msg.h"
#include "data/session/standorte.h"
#include "shell/frames/screen_boundary.h"
#include "shell/infopanel/info_panel.h"
#include "shell/navigation/business_services.h"
#include "shell/window/main_window_host.h"

namespace {
// Not 0, so AddInfoMessage() takes the branch that adds the text with a priority.
constexpr quint8 kAlertPriority = 4;

QStringList textLines(const QString& text)
{
    // The two-character break is tried first, so "a\r\nb" gives two lines and not three with an
    // empty one between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return text.split(lineBreak);
}
} // namespace

TInfoPanels::TInfoPanels(MainWindowHost& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("InfoPanels"));
}

TFORM_INFOPANEL* TInfoPanels::GetInfoPanel()
{
    TZorvDevStandort* standort = m_window.ZorvDevStandorte().Current();
    if (!standort)
        return nullptr;
    // Searched among the location's own children, so another location's panel is never picked up.
    auto* holder = standort->findChild<TInfoPanelHolder*>(QStringLiteral("Form_InfoPanel"), Qt::FindDirectChildrenOnly);
    if (!holder) {
        // The location owns the holder, while the main window is the parent of the panel's window.
        // The callbacks below are set just this once.
        holder = new TInfoPanelHolder(standort, &m_window);
        TFORM_INFOPANEL* panel = holder->Panel();
        // The panel's notices go straight to the main window.
        panel->OnKundeMessage = [this](const QString& sender, const QString& kundenId) {
            m_window.KundeMessage(sender, kundenId);
        };
        panel->OnInsuranceNoMessage = [this](const QString& sender, const QString& insuranceNo) {
            m_window.InsuranceNoMessage(sender, insuranceNo);
        };
    }
    return holder->Panel();
}

void TInfoPanels::AddInfoMessage(const QString& caption, const QString& text, quint8 priority)
{
    auto message = std::make_unique<TInfoPanelMsg>(kInfoNotice);
    message->SetCaption(caption);
    message->SetNumber(m_window.ZorvDevStandorte().CurrentStandortID());
    // With a priority the text goes in as one entry, line breaks included; with 0 it is split into
    // lines.
    if (priority != 0)
        message->AddLine(text, priority);
    else
        message->SetLines(textLines(text));
    PostInfoPanelMessage(std::move(message));
}

void TInfoPanels::AddInfoPanelAlert(const QString& caption, const QString& text)
{
    AddInfoMessage(caption, text, kAlertPriority);
}

void TInfoPanels::AddInfoPanelError(const QString& key, const QString& text)
{
    auto message = std::make_unique<TInfoPanelMsg>(kInfoError);
    message->SetCaption(QStringLiteral("Fehler"));
    message->SetKey(key);
    message->SetNumber(m_window.ZorvDevStandorte().CurrentStandortID());
    message->SetLines(textLines(text));
    message->SortByPriority();
    PostInfoPanelMessage(std::move(message));
}

void TInfoPanels::AddKundeHinweis(const CheckInCustomerHint& kunde)
{
    auto message = std::make_unique<TInfoPanelMsg>(kInfoCustomerHint);
    message->SetCaption(QStringLiteral("Hinweis - ") + kunde.kundenname);
    message->SetKey(kunde.kundenId);
    // This is the hint's own location; the message still goes to the panel of the current one.
    message->SetNumber(kunde.standortId);
    // The notice carries the time of the check-in rather than that of its creation.
    message->SetTime(kunde.checkInZeit);
    for (const auto& [text, priority] : kunde.lines)
        message->AddLine(text, priority);
    message->SortByPriority();
    // The remarks dialog belongs to the attendance library.
    if (InstalledAttendanceServices()) {
        message->AddMenuEntry(QStringLiteral("Kundenbemerkungen öffnen"), [this](TInfoPanelMsg* shown) {
            // Asked for again at the click, as the services may have changed since the entry was
            // added. The customer id comes from the message clicked, so nothing of the hint needs
            // to be kept.
            AttendanceServices* services = InstalledAttendanceServices();
            if (services && shown)
                RunAtScreenBoundary([&] { services->ShowKundenBemerkungen(&m_window, shown->Key(), 0); });
        });
    }
    PostInfoPanelMessage(std::move(message));
}

void TInfoPanels::PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message)
{
    // Gives the panel its location and brings it up before the message is added, without reading
    // the birthdays for each notice.
    RefreshInfoPanel(false);
    if (TFORM_INFOPANEL* panel = GetInfoPanel())
        PostInfoPanelMsg(panel->ScrollBox_Info(), std::move(message));
}

void TInfoPanels::RefreshInfoPanel(bool rebuildBirthdays)
{
    TFORM_INFOPANEL* panel = GetInfoPanel();
    if (!panel)
        return;
    // Must come before BuildBirthdayList(), which reads the location and range from the panel.
    panel->SetStandortID(m_window.ZorvDevStandorte().CurrentStandortID());
    panel->SetBirthdayRange(1);
    // A visible panel is hidden so that PositionPanel() shows it afresh; its birthdays are not
    // read again, whatever the argument says. For a hidden panel a failed reading is reported, and
    // the panel still comes up.
    if (panel->isVisible())
        panel->hide();
    else if (rebuildBirthdays)
        RunAtScreenBoundary([panel] { panel->BuildBirthdayList(); });
    panel->PositionPanel();
}
