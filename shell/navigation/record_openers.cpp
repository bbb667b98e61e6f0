/*
 * Opens the screens for single records by id. An opener typically builds a frame name from a fixed
 * prefix and the id, has the current location's frame manager show that frame, and then loads the
 * record through the interface the frame offers. The same id gives the same name, so a record maps
 * to one frame name. Dialogs and the user card come from installed services, and nothing opens
 * when the service is missing. Frame and dialog work runs inside RunAtScreenBoundary, while the
 * name lookup runs without it.
 */
#include "shell/navigation/record_openers.h"

#include <QAction>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "data/session/login_check.h"
#include "data/session/standorte.h"
#include "shell/frames/frame_default.h"
#include "shell/frames/frame_form.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/business_services.h"
#include "shell/navigation/file_drops.h"
#include "shell/navigation/frame_interfaces.h"
#include "shell/navigation/navigation_sql.h"
#include "shell/window/main_window_host.h"

namespace {
// The customer id follows this prefix; ShowKundeLoeschen relies on the id being part of the name
// to find the cards it has to close.
const QString kCustomerCardPrefix = QStringLiteral("FRAME_KundenstammdatenEx_");
} // namespace

// The window is also the QObject parent, so Qt deletes this object with it and the reference is
// not left without its window.
TRecordOpeners::TRecordOpeners(MainWindowHost& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("RecordOpeners"));
}

TFRAME_DEFAULT* TRecordOpeners::openRecordFrame(const QString& name, const QString& frameClass,
                                                const QString& nodeCaption)
{
    TZorvDevFrameManager* manager = m_window.CurrentFrameManager();
    TFRAME_DEFAULT* frame = nullptr;
    // ShowFrame hands the frame back through its first argument; its result decides whether that
    // pointer is used, so callers have just nullptr to test for.
    if (!manager ||
        !manager->ShowFrame(frame, name, frameClass, nodeCaption, {3, 2}, m_window.TreeView_AktiveVorgaenge(),
                            m_window.ActiveFramesRoot(), -1, nullptr, true))
        return nullptr;
    return frame;
}

TFRAME_DEFAULT* TRecordOpeners::openCustomerCard(const QString& kundenId)
{
    return openRecordFrame(kCustomerCardPrefix + kundenId, kCustomerCardClass, QStringLiteral("Kunde -"));
}

void TRecordOpeners::ShowKunde(const QString& kundenId)
{
    if (kundenId.isEmpty())
        return;
    RunAtScreenBoundary([&] {
        TFRAME_DEFAULT* frame = openCustomerCard(kundenId);
        if (!frame)
            return;
        // The frame is reached through its interface, not its class; one without the interface
        // stays open with nothing loaded.
        if (auto* card = qobject_cast<CustomerCardFrame*>(frame))
            card->LoadKunde(kundenId);
        AcceptDroppedFiles(frame);
    });
}

// Unlike ShowKunde, this reports whether the record was loaded, and files can be dropped on the
// card just in that case.
bool TRecordOpeners::ShowKundeWithVerordnung(const QString& kundenId, int standortId, const QString& rkvId)
{
    // The card works on the current location, so a customer of another one is refused with a
    // message instead of being looked up in the wrong place.
    if (standortId <= 0 || standortId != m_window.ZorvDevStandorte().CurrentStandortID()) {
        ShowInfo(QStringLiteral("Die Kundendaten können jetzt nicht angezeigt werden."));
        return false;
    }
    // An id is K plus nine more characters, as in K000000123; anything else returns false without
    // a message.
    if (kundenId.size() != 10 || !kundenId.startsWith(u'K'))
        return false;
    // Set inside the lambda and read after it, so it stays false when the frame does not open or
    // the block ends early.
    bool loaded = false;
    RunAtScreenBoundary([&] {
        TFRAME_DEFAULT* frame = openCustomerCard(kundenId);
        auto* card = qobject_cast<CustomerCardFrame*>(frame);
        loaded = card && card->LoadKundeRKV(kundenId, rkvId);
        if (loaded)
            AcceptDroppedFiles(frame);
    });
    return loaded;
}

// The frame name must contain the id, or two records would share a frame. The load callable is run
// before this returns, so it may capture the caller's arguments by reference.
template <class Interface, class Load>
void TRecordOpeners::showRecord(const QString& id, const QString& name, const QString& frameClass,
                                const QString& nodeCaption, Load load)
{
    if (id.isEmpty())
        return;
    RunAtScreenBoundary([&] {
        // qobject_cast of nullptr gives nullptr, so a frame that did not open and one without the
        // interface both skip the load.
        if (auto* record = qobject_cast<Interface*>(openRecordFrame(name, frameClass, nodeCaption)))
            load(*record);
    });
}

void TRecordOpeners::ShowArzt(const QString& arztId)
{
    showRecord<DoctorFrame>(arztId, QStringLiteral("Frame_ArztEx_") + arztId,
                            QStringLiteral("TFRAME_AerzteStammdaten_ZorvDevCtrl"), QStringLiteral("Arzt - ") + arztId,
                            [&](DoctorFrame& doctor) { doctor.LoadArzt(arztId); });
}

// The id "0" stands for a new employee; other ids load an existing one. The frame's query is
// filled directly here instead of through an interface.
void TRecordOpeners::ShowMitarbeiter(const QString& mitarbeiterId)
{
    if (mitarbeiterId.isEmpty())
        return;
    RunAtScreenBoundary([&] {
        TFRAME_DEFAULT* frame =
            openRecordFrame(QStringLiteral("Frame_Mitarbeiter_") + mitarbeiterId,
                            QStringLiteral("TFRAME_DEFAULT_MITARBEITER_FORM"), QStringLiteral("MA - "));
        auto* query = frame ? frame->findChild<Dataset*>(QStringLiteral("ADOQuery_Mitarbeiter")) : nullptr;
        if (!query)
            return;
        const QString table = QStringLiteral("tab_mitarbeiter");
        const QString keyColumn = QStringLiteral("Mitarbeiter_ID");
        TZorvDevFrameManager* manager = m_window.CurrentFrameManager();
        if (mitarbeiterId != QLatin1String("0")) {
            // An open record stays as it is: it may hold changes not saved yet.
            if (!TFRAME_DEFAULT_FORM::OpenRecordByKey(query, table, true, mitarbeiterId, keyColumn))
                return;
            // Runs after the query holds the record, and the caption is read from that same
            // record: Name_2, a comma, then Name_1.
            frame->InitFrame()->trigger();
            manager->SetNavNodeCaption(frame,
                                       QStringLiteral("MA - ") +
                                           query->fieldByName(QStringLiteral("Name_2")).asString() + u',' +
                                           query->fieldByName(QStringLiteral("Name_1")).asString(),
                                       {-1, -1});
        } else if (!query->active()) {
            // Done just while the query is closed: calling this again with "0" brings the started
            // record back to the front instead of appending a second one. The query is opened
            // before append, which needs an open dataset.
            TFRAME_DEFAULT_FORM::OpenRecordByKey(query, table, true, mitarbeiterId, keyColumn);
            query->append();
            manager->SetNavNodeCaption(frame, QStringLiteral("Neuen Mitarbeiter erfassen"), {-1, -1});
        }
    });
}

void TRecordOpeners::ShowUser(const QString& benutzerId)
{
    // The user card keeps unsaved input when it is opened again.
    if (UserCards* cards = InstalledUserCards())
        cards->ShowUserCard(benutzerId);
}

// The id alone names the frame; the category name goes into the caption and the load call, so a
// renamed category still leads to the same frame.
void TRecordOpeners::ShowHMKKategorie(const QString& akId, const QString& name)
{
    showRecord<CatalogueCategoryFrame>(akId, QStringLiteral("FRAME_Heilmittelkatalog_KategorieListe_") + akId,
                                       QStringLiteral("TFRAME_Heilmittelkatalog_KategorieListe"),
                                       QStringLiteral("HMK - ") + name,
                                       [&](CatalogueCategoryFrame& category) { category.LoadKategorie(akId, name); });
}

void TRecordOpeners::ShowHMKLeistung(const QString& hmlId)
{
    MasterdataDialogs* dialogs = InstalledMasterdataDialogs();
    if (hmlId.isEmpty() || !dialogs)
        return;
    RunAtScreenBoundary([&] { dialogs->EditHmkLeistung(&m_window, hmlId); });
}

void TRecordOpeners::ShowDokumentAdd(const DokumentAddContext& context)
{
    if (CustomerDialogs* dialogs = InstalledCustomerDialogs())
        RunAtScreenBoundary([&] { dialogs->AddDokument(&m_window, context); });
}

// Needs administrator rights, checked before anything else, so other users get the message even
// for an empty id.
void TRecordOpeners::ShowKundeLoeschen(const QString& kundenId)
{
    if (!m_window.Benutzer().IstAdmin) {
        ShowError(QStringLiteral("Zum Löschen eines Kunden benötigen Sie Adminrechte!"));
        return;
    }
    CustomerDialogs* dialogs = InstalledCustomerDialogs();
    TZorvDevFrameManager* manager = m_window.CurrentFrameManager();
    // The empty id has to stop here: contains() below is true for an empty string and would match
    // every customer card.
    if (kundenId.isEmpty() || !dialogs || !manager)
        return;
    RunAtScreenBoundary([&] {
        dialogs->DeleteKunde(&m_window, kundenId, m_window.ZorvDevStandorte().CurrentStandortID());
        const QList<TFRAME_DEFAULT*> frames = manager->Frames();
        // Works on a copy of the list, from the back, so closing a frame does not shift the
        // positions still to be visited.
        for (qsizetype i = frames.size() - 1; i >= 0; --i) {
            TFRAME_DEFAULT* frame = frames.at(i);
            if (frame->ClassName() == kCustomerCardClass && frame->objectName().contains(kundenId))
                manager->CloseFrame(frame);
        }
        // The list is fetched again because the copy above still holds the cards just closed.
        for (TFRAME_DEFAULT* frame : manager->Frames()) {
            // inherits() also accepts classes derived from the list frame, whereas the card test
            // above wants exactly one class.
            if (frame->inherits("TFRAME_DEFAULT_LIST_ZorvDevCtrl"))
                frame->ExtRefresh()->trigger();
        }
    });
    m_window.CountActiveFrames();
}

// Location 0 means the current one: with 4 current, 0 queries location 4. An id of the wrong
// length gives a fixed text without a query, a null result an empty string. Exceptions reach the
// caller.
QString TRecordOpeners::GetKundename(const QString& kundenId, int standortId)
{
    if (kundenId.size() != 10)
        return QStringLiteral("!Interner Fehler!");
    const int standort = standortId == 0 ? m_window.ZorvDevStandorte().CurrentStandortID() : standortId;
    // Empty parts are left out like missing ones: no dangling comma after the name.
    const QVariant name = DbConnection::mainOrThrow().scalar(SqlKundeName(kundenId, standort));
    return name.toString();
}
