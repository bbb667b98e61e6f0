/*
 * Stands in for the main window by writing most requests of the screens as text into `calls` and
 * returning plain default answers. The longer constructor builds the data module and the helper on
 * it; connectTo then gives them a database and an open location. The task controls and the
 * calendar tree exist only after their add functions have run, and until then the getters answer
 * null. Pending signature data is the one request that is also kept as state for later reading.
 */
#include "support/shell/test_main_window.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include "components/dropinfos/info_panel_msg.h"
#include "data/core/db_error.h"
#include "shell/navigation/business_services.h"
#include "support/test_database.h"

TestMainWindow::TestMainWindow()
{
    // Only the interval is set; the timer is not started here.
    m_activeFrame.setInterval(500);
}

TestMainWindow::TestMainWindow(int benutzerId, const QString& login, const QString& vorname, const QString& nachname)
    : TestMainWindow()
{
    dm = std::make_unique<TDM>(nullptr, true);
    // The helper works on a bare pointer to the data module. The members are declared in such an
    // order that the helper is destroyed before both the module and the locations it was given.
    helper = std::make_unique<TZorvHelperClass>(dm.get());
    helper->setStandorte(standorte);
    user.Benutzer_ID = benutzerId;
    user.Benutzername = login;
    user.Vorname = vorname;
    user.Nachname = nachname;
    helper->setCurrentUser(benutzerId);
}

TestMainWindow::~TestMainWindow() = default;

void TestMainWindow::connectTo(const QString& database, int standort, const QString& name)
{
    // Needs the constructor with a user: the plain one leaves `dm` null.
    dm->connectTo(TestServerParams(database));
    standorte.OpenStandort(standort, name, true);
}

void TestMainWindow::addTaskControls()
{
    taskCalendar = std::make_unique<QCalendarWidget>();
    taskPeriod = std::make_unique<QComboBox>();
    // A placeholder entry, so that a screen has to cope with a list that is not yet filled.
    taskPeriod->addItem(QStringLiteral("Loading..."));
    taskOverdue = std::make_unique<QCheckBox>();
    taskOverdue->setChecked(true);
    taskOwn = std::make_unique<QCheckBox>();
    taskOwn->setChecked(true);
    // Left unchecked, unlike the two boxes before it.
    taskDone = std::make_unique<QCheckBox>();
}

void TestMainWindow::addCalendarTree()
{
    calendarPage = std::make_unique<QWidget>();
    calendarPage->setObjectName(QStringLiteral("ZorvDevPCPanel_Arbeitsplatz_Termine"));
    // The page owns both the layout and the tree through Qt's parent relation; `calendarTree` is a
    // plain pointer that must not be deleted and is valid only as long as the page.
    auto* layout = new QVBoxLayout(calendarPage.get());
    calendarTree = new QTreeWidget(calendarPage.get());
    calendarTree->setObjectName(QStringLiteral("TreeView_Arbeitsplatz_Termine"));
    layout->addWidget(calendarTree);
}

TZorvHelperClass& TestMainWindow::ZorvHelper()
{
    // Screens that number or lock records need a window with a data module.
    if (!helper)
        throw DataError(QStringLiteral("Das Testhauptfenster hat keine Nummernvergabe."));
    return *helper;
}

bool TestMainWindow::ShowKundeWithVerordnung(const QString& kundenId, int standortId, const QString& rkvId)
{
    calls << QStringLiteral("ShowKundeWithVerordnung %1 %2 %3").arg(kundenId).arg(standortId).arg(rkvId);
    // Tells the caller that nothing was shown, after the request has been recorded.
    return false;
}

void TestMainWindow::ShowHMKKategorie(const QString& akId, const QString& name)
{
    calls << QStringLiteral("ShowHMKKategorie ") + akId + u' ' + name;
}

void TestMainWindow::ShowDokumentAdd(const DokumentAddContext& context)
{
    calls << QStringLiteral("ShowDokumentAdd ") + context.kundenId + u' ' + context.dokumentId;
}

void TestMainWindow::ShowKundeLoeschen(const QString& kundenId)
{
    calls << QStringLiteral("ShowKundeLoeschen ") + kundenId;
}

QString TestMainWindow::GetKundename(const QString& kundenId, int standortId)
{
    calls << QStringLiteral("GetKundename %1 %2").arg(kundenId).arg(standortId);
    // No customer is looked up, so the caller gets an empty name for any id.
    return {};
}

void TestMainWindow::KundeMessage(const QString& sender, const QString& kundenId)
{
    calls << QStringLiteral("KundeMessage ") + sender + u' ' + kundenId;
}

void TestMainWindow::AddInfoMessage(const QString& caption, const QString& text, quint8 priority)
{
    // Caption and text are put in together, so a "%2" inside the caption is not taken for a place
    // to fill. Caption "A", text "B" and priority 2 give "AddInfoMessage A|B|2".
    calls << QStringLiteral("AddInfoMessage %1|%2|%3").arg(caption, text).arg(priority);
}

void TestMainWindow::AddInfoPanelAlert(const QString& caption, const QString& text)
{
    calls << QStringLiteral("AddInfoPanelAlert ") + caption + u'|' + text;
}

void TestMainWindow::AddInfoPanelError(const QString& key, const QString& text)
{
    calls << QStringLiteral("AddInfoPanelError ") + key + u'|' + text;
}

void TestMainWindow::AddKundeHinweis(const CheckInCustomerHint& kunde)
{
    // The whole hint is kept here, because the line in `calls` holds no more than the customer's
    // id.
    hints.push_back(kunde);
    calls << QStringLiteral("AddKundeHinweis ") + kunde.kundenId;
}

void TestMainWindow::PostInfoPanelMessage(std::unique_ptr<TInfoPanelMsg> message)
{
    // Ownership ends here: the message is destroyed on return and just its caption survives in
    // `calls`. It must not be null.
    calls << QStringLiteral("PostInfoPanelMessage ") + message->Caption();
}

void TestMainWindow::SetVisitSignatureRequest(const QString& rkvId, int standortId, int, const QDateTime& checkInZeit,
                                              const QString& kundenname)
{
    // Ids beginning with "RR" or "FR" replace the pending signature. With another prefix the
    // former pending data stays as it was, though the call is still recorded, so a test can tell a
    // request made from a request kept.
    if (rkvId.startsWith(QLatin1String("RR")) || rkvId.startsWith(QLatin1String("FR"))) {
        m_signature.RKV_ID = rkvId;
        m_signature.Standort_ID = standortId;
        m_signature.CheckInZeit = checkInZeit;
        m_signature.Kundenname = kundenname;
    }
    // The time is written without its date, for example "09:30:00"; the additional number is not
    // recorded.
    calls << QStringLiteral("SetVisitSignatureRequest %1 %2 %3 %4")
                 .arg(rkvId)
                 .arg(standortId)
                 .arg(checkInZeit.toString(QStringLiteral("hh:mm:ss")), kundenname);
}

void TestMainWindow::ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                                       const QDateTime& checkInZeit)
{
    // Recorded only: the pending signature is neither read nor changed.
    calls << QStringLiteral("ShowFormSignature %1 %2 %3 %4")
                 .arg(rkvId)
                 .arg(standortId)
                 .arg(checkInZeit.toString(QStringLiteral("hh:mm:ss")), kundenname);
}
