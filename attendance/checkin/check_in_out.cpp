/*
 * Turns an arrival at the front desk into one outcome: refusal, check-out, direct check-in or a
 * place among the waiting customers. An insurance number is first resolved to a customer number,
 * and both ways meet in checkIn. One database read feeds the whole decision: CheckCustomerStatus
 * takes the status from its first row, serviceRows takes the services from all rows. Settings,
 * FewUnitsText and m_current belong to the running check-in and are set before the rules use them.
 * A customer with a choice to make moves into m_pending, which owns it until RemovePending.
 */
#include "attendance/checkin/check_in_out.h"

#include <QTimer>

#include "attendance/checkin/checkin_sql.h"
#include "attendance/checkin/checkin_texts.h"
#include "attendance/checkin/message_list_frame.h"
#include "attendance/daylist/daylist_frame.h"
#include "attendance/daylist/daylist_sql.h"
#include "attendance/remarks/remarks_service.h"
#include "components/sound/zorv_dev_jingle.h"
#include "data/core/conversions.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/core/scope_guard.h"
#include "shell/frames/frame_manager.h"
#include "shell/infopanel/info_panel_services.h"
#include "shell/session/session_context.h"
#include "shell/window/main_window_services.h"

const QString TCheckInOut::TuneSuccess = QStringLiteral("I11,D75,60,64,67,D200,72");
const QString TCheckInOut::TuneRefusal = QStringLiteral("I11,D100,60,57");
const QString TCheckInOut::TuneAlarm =
    QStringLiteral("I11,D25,57,69,57,69,57,D200,0,D25,69,57,69,57,69,D200,0,D25,57,69,57,69,57");
const QString TCheckInOut::TuneCheckOut = QStringLiteral("I11,D75,72,67,64,D200,60,0");
const QString TCheckInOut::TuneDirectFailure = QStringLiteral("I11,D100,57,57,57,57,57");

namespace {

// Results of CheckCustomerStatus. The header documents them as bare numbers, so a change here must
// be made there too.
constexpr int kRefused = 1;
constexpr int kCheckedOut = 2;
constexpr int kGoOn = 3;
// Delay in directCheckIn between the success tune and the line that reports a failed write.
constexpr int kFailurePauseMs = 500;

DbConnection& db()
{
    return Session().connection();
}

int currentLocation()
{
    return Session().standort;
}

// NULL becomes an invalid QDate, so a missing limit can be told from a real date with isValid().
QDate dateOf(const QVariant& value)
{
    return value.isNull() ? QDate() : value.toDate();
}

} // namespace

// Loading here is an early attempt; LoadCustomerServices calls loadLookups again, so the object
// may be created before there is a connection.
TCheckInOut::TCheckInOut(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("CheckInOut"));
    loadLookups();
}

TCheckInOut::~TCheckInOut()
{
    // The message list holds no customer of its own: it finds them here and forgets what is gone.
    m_pending.clear();
}

// ---------------------------------------------------------------- lookups

void TCheckInOut::loadLookups()
{
    if (!Session().connectionOrNull())
        return;
    try {
        // Each lookup has its own guard, so a loaded one costs no further query. An empty
        // catalogue counts as loaded here, while an empty interval table is read again on the next
        // call.
        if (!m_lookups.rehaCatalog) {
            const SqlRows rows = db().select(SqlRehaCatalogNames());
            // Filled locally and moved in at the end, so a read that fails leaves the member unset
            // and the next call tries again.
            QHash<QString, QString> catalog;
            for (const QVariantList& row : rows.rows) {
                const QString position = row.at(0).toString();
                // The first name for a position wins, since insert would replace it: rows (A, x)
                // and (A, y) leave x.
                if (!catalog.contains(position))
                    catalog.insert(position, row.at(1).toString());
            }
            m_lookups.rehaCatalog = std::move(catalog);
        }
        if (m_lookups.intervalWords.isEmpty()) {
            const SqlRows rows = db().select(SqlIntervalWords());
            const int kind = rows.columnIndex(QStringLiteral("Intervall_Art"));
            const int word = rows.columnIndex(QStringLiteral("Uebrig"));
            for (const QVariantList& row : rows.rows)
                m_lookups.intervalWords.insert(row.at(kind).toString(), row.at(word).toString());
        }
    } catch (const DataError&) {
        // Read again at the next check-in; until then the texts stay as loaded.
    }
}

// ---------------------------------------------------------------- arrivals

void TCheckInOut::CheckInByCustomerNo(const QString& customerNo, int, const QDateTime& time)
{
    // The mode has no effect here. An invalid time is allowed and is replaced by the server's time
    // in CheckCustomerStatus.
    checkIn(customerNo, time);
}

// Runs one arrival from start to end. The customer object is owned locally and dies on return,
// unless services are left to choose from; then ownership passes to m_pending.
void TCheckInOut::checkIn(const QString& customerNo, const QDateTime& time)
{
    MainWindowServices* window = MainWindow();
    if (!window)
        return;
    // Tested before anything is read. The alarm is forced because m_settings still holds the
    // values of the previous run at this point.
    if (!Session().atLoginStandort()) {
        PlayTune(TuneAlarm, true);
        ShowHint(QStringLiteral("Checkin nur bei geöffneten Anmeldestandort möglich!"));
        return;
    }
    // Must come before the unforced tunes and the service rules, which both read m_settings.
    // FewUnitsText is emptied with it, or lines about the previous customer would show up for this
    // one.
    m_settings = window->CheckInSettings();
    FewUnitsText.clear();
    // Keeps a customer number from waiting twice, which PendingCustomer relies on when it returns
    // the first match. To check a waiting customer again, the entry has to leave m_pending first.
    if (const TKunde* pending = PendingCustomer(customerNo)) {
        ShowLine(customerNo, pending->AnredeSubject + QStringLiteral("steht bereits in der Meldungsliste!"), true,
                 TuneRefusal);
        return;
    }
    const int location = currentLocation();
    auto kunde = std::make_unique<TKunde>(customerNo, location, time);
    // Lets ShowLine caption its line with the customer's name while the customer is not yet in
    // m_pending.
    const ScopedValue<const TKunde*> current(m_current, kunde.get());
    const SqlRows decision = ReadDecision(*kunde);
    switch (CheckCustomerStatus(*kunde, decision)) {
    case kRefused:
        // Forced, so a refusal is heard even when the settings silence the other tunes.
        ShowCustomerMessages(*kunde, TuneRefusal, true);
        return;
    case kCheckedOut:
        // Also from "Kunden Einchecken", where a check-out is not what the click asked for.
        if (MainWindowServices* shown = MainWindow())
            shown->AddInfoPanelAlert(kunde->DisplayName,
                                     kunde->AnredeSubject +
                                         QStringLiteral("stand bereits in der Tagesliste und wurde ausgecheckt."));
        RefreshDayList(customerNo, location, kunde->ServerNow);
        return;
    case kGoOn:
        break;
    default:
        ShowCustomerMessages(*kunde, TuneAlarm, true);
        return;
    }
    // The return value is not needed because CheckedIn tells the same. After a failed direct
    // check-in it is still false and the entries are still there, so the customer continues to the
    // message list below.
    LoadCustomerServices(*kunde, decision);
    if (kunde->CheckedIn)
        return;
    if (!kunde->Entries.empty()) {
        if (m_settings.AlwaysIntoInfopanel && !kunde->Remarks.isEmpty())
            kunde->AddLine(kunde->Remarks, CheckInPriority::Remark);
        if (!kunde->Messages.empty())
            ShowCustomerMessages(*kunde, TuneSuccess, false);
        else
            PlayTune(TuneSuccess, false);
        // Taken before the move, which leaves `kunde` null. Only the pointer changes owner, the
        // object keeps its address, so `waiting` and m_current stay valid.
        TKunde& waiting = *kunde;
        m_pending.push_back(std::move(kunde));
        // Called after the push, because the message list looks its customers up in m_pending.
        ShowServiceSelection(*this, waiting);
        return;
    }
    if (!kunde->Remarks.isEmpty())
        kunde->AddLine(kunde->Remarks, CheckInPriority::Remark);
    // The coded line asks the desk to confirm a repeat, which is pointless with nothing left to
    // choose. The reason below takes its place.
    kunde->RemoveCode(kCodeAlreadyCheckedIn);
    QString why;
    // Visits of today outrank the collected reasons. The mask is 2 | 8 = 10: reasons 12 (expired
    // and not yet valid) give 12 & 10 = 8 and the second text, while 4 (expired alone) gives 0 and
    // the third.
    if (kunde->VisitsToday > 0)
        why = QStringLiteral("hat heute keine verfügbaren Leistungen mehr!");
    else if (kunde->NoServiceReasons & (nsUsedToday | nsNotYetValid))
        why = QStringLiteral("erhält keine Leistungen am heutigen Tag!");
    else
        why = QStringLiteral("hat keine aktiven Leistungen!");
    kunde->AddLine(kunde->AnredeSubject + why, CheckInPriority::Warning);
    ShowCustomerMessages(*kunde, TuneRefusal, true);
}

SqlRows TCheckInOut::ReadDecision(const TKunde& kunde)
{
    SqlRows rows;
    try {
        rows = db().select(SqlCheckInDecision(kunde.CustomerNo, kunde.Location(), kunde.CheckInTime));
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("CheckStatus Fehler #1:\r\n") + e.message());
    }
    // Even an unknown customer is expected to yield a row, with istAktiv NULL. No row at all is
    // therefore an error, and later code may read row 0 without asking.
    if (rows.isEmpty())
        throw DataError(QStringLiteral("CheckStatus Fehler #2:\r\nDer Status des Kunden wurde nicht gelesen."));
    return rows;
}

// Copies the status into the customer and then tests from the hardest obstacle down: unknown,
// inactive, already in the day list, due for check-out. The first hit decides, so the birthday and
// repeat lines appear only for a customer who goes on to the services.
int TCheckInOut::CheckCustomerStatus(TKunde& kunde, const SqlRows& rows)
{
    const auto value = [&rows](const char* column) { return rows.value(0, QLatin1String(column)); };
    const QDateTime serverNow = value("ct").toDateTime();
    const QVariant active = value("istAktiv");
    kunde.ServerNow = serverNow;
    // A check-in by insurance card arrives without a time and gets the server's here. A time given
    // by the caller is kept.
    if (!kunde.CheckInTime.isValid())
        kunde.CheckInTime = serverNow;
    kunde.SetSalutation(value("Anrede_ID").toInt());
    kunde.DisplayName = value("Kunde").toString();
    kunde.Remarks = value("Bemerkungen").toString();
    kunde.HasOpenPhysio = value("hatPE").toInt() > 0;
    const int tls = value("TLS").toInt();

    try {
        // NULL means that the number was not found. An empty number gets its own text, as it comes
        // from a card nobody has written yet.
        if (active.isNull()) {
            kunde.AddLine(kunde.CustomerNo.isEmpty() ? QStringLiteral("Die Kundenkarte ist noch unbeschrieben!")
                                                     : QStringLiteral("Die Kundennummer ") + Quoted(kunde.CustomerNo) +
                                                           QStringLiteral(" ist an diesem Standort nicht bekannt!"),
                          CheckInPriority::Error);
            return kRefused;
        }
        if (active.toInt() == 0) {
            kunde.AddLine(kunde.AnredeSubject +
                              (kunde.DisplayName.isEmpty() ? kNoDateText : Quoted(kunde.DisplayName)) +
                              QStringLiteral(" ist auf inaktiv gesetzt!"),
                          CheckInPriority::Error);
            return kRefused;
        }
        // The waiting time between check-in and check-out is not computed here; the query has
        // already settled it, 1 for still too early and 2 for due.
        if (tls == 1) {
            kunde.AddLine(kunde.AnredeSubject + QStringLiteral("steht bereits in der Tagesliste!"),
                          CheckInPriority::Warning);
            return kRefused;
        }
        if (tls == 2) {
            // The visit ends at the server's time, not at CheckInTime, which the caller may have
            // set.
            CheckOutCustomer(kunde.CustomerNo, serverNow);
            return kCheckedOut;
        }
        kunde.VisitsToday = value("AnzLeistungen").toInt();
        // Stored as a code and not as text, because the wording depends on RepeatConfirmed, which
        // may change while the customer waits.
        if (kunde.VisitsToday > 0)
            kunde.AddLine(CheckInCodeLine(kCodeAlreadyCheckedIn), CheckInPriority::Warning);
        if (value("GeBuTag").toInt() == 1)
            kunde.AddLine(kunde.AnredeSubject + QStringLiteral("hat heute Geburtstag!"), CheckInPriority::Hint);
        return kGoOn;
    } catch (const DataError& e) {
        // Also catches what CheckOutCustomer throws, so a failed read of open visits shows two
        // prefixes, "CheckStatus Fehler #3" and then "ChkOutRVIDs Fehler".
        throw DataError(QStringLiteral("CheckStatus Fehler #3:\r\n") + e.message());
    }
}

// Ends visits in two passes: first through the open day list, then directly in the database for
// those still open. The order matters, since the query is meant to find just the remainder.
void TCheckInOut::CheckOutCustomer(const QString& customerNo, const QDateTime& time)
{
    if (customerNo.size() != 10)
        return;
    PlayTune(TuneCheckOut, false);
    const int location = currentLocation();
    TFRAME_TAGESLISTE* list = CurrentTagesliste();
    // A list that shows another day does not hold the visits to be ended, so it is bypassed and
    // the database pass does all the work.
    const bool throughList = list && list->ShownDay() == time.date();
    if (throughList)
        list->CheckOutCustomer(customerNo, time);
    // Whatever the list did not show (a search hides it, it was not read yet) ends here.
    QString visits;
    try {
        visits = db().scalar(SqlOpenVisitsOfToday(customerNo, location)).toString();
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("ChkOutRVIDs Fehler:\r\n") + e.message());
    }
    const std::optional<QString> sql = SqlCheckOutVisits(visits, location, time);
    // No statement means that nothing is left to end, and the list then needs no extra refresh.
    if (!sql)
        return;
    try {
        db().execute(*sql);
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("ChkOutINS Fehler:\r\n") + e.message());
    }
    if (throughList)
        list->RequestRefresh(true);
}

// Converts the rows, has the rules judge them and acts on a direct decision. It also returns true
// when no direct check-in was due, so true alone does not mean that the customer is checked in.
bool TCheckInOut::LoadCustomerServices(TKunde& kunde, const SqlRows& read)
{
    loadLookups();
    const std::vector<ServiceRow> rows = serviceRows(kunde, read);
    const ServiceDecision decision = JudgeServices(kunde, rows, m_settings, m_lookups, FewUnitsText);
    if (!decision.direct)
        return true;
    // Needs at least one entry in the customer, because directCheckIn takes the front one
    // unchecked.
    directCheckIn(kunde);
    return kunde.CheckedIn;
}

std::vector<ServiceRow> TCheckInOut::serviceRows(const TKunde& kunde, const SqlRows& decision)
{
    // The services' columns follow the status's; a status without services has them NULL.
    const int first = decision.columnIndex(QStringLiteral("Leistung_ID"));
    const int record = decision.columnIndex(QStringLiteral("Rezept_ID"));
    std::vector<ServiceRow> result;
    QStringList corrected;
    for (const QVariantList& r : decision.rows) {
        // Skips the row of a customer without services, and all rows if the result lacks either
        // column.
        if (first < 0 || record < 0 || r.at(record).isNull())
            continue;
        // Service columns are read by their distance from Leistung_ID: if that is column 12, at(9)
        // reads column 21. A column added or moved in the query shifts every number below.
        const auto at = [&r, first](int column) { return r.at(first + column); };
        ServiceRow row;
        row.Leistung_ID = at(0).toInt();
        row.VM = at(1).toInt();
        row.DPZ = at(2).toInt();
        row.DPZ_Art = at(3).toString();
        row.RezeptArtID = at(4).toInt();
        row.Verordnung_ID = at(5).toString();
        // A NULL leaves the field at its default, so it is not mistaken for an empty text.
        if (!at(6).isNull())
            row.kuzu = at(6).toString();
        row.AnzHeute = at(7).toInt();
        row.Modellname = at(8).toString();
        row.GueltigAb = dateOf(at(9));
        row.GueltigBis = dateOf(at(10));
        row.Wochentage = at(11).toInt();
        row.Rezept_ID = at(12).toString();
        row.Z = at(13).toInt();
        row.HM = at(14).toString();
        row.TNZ = at(15).toInt();
        row.aw = at(16).toInt();
        row.noCIO = at(17).toInt();
        if (row.noCIO != 0)
            corrected << row.Rezept_ID;
        result.push_back(std::move(row));
    }
    // The date the message of a corrected prescription names; read only when one is there.
    if (!corrected.isEmpty()) {
        const SqlRows provided = db().select(SqlProvidedUntil(corrected, kunde.Location()));
        // A prescription with several services occupies several rows, and each of its corrected
        // rows gets the date. Rows with noCIO 0 stay without one.
        for (ServiceRow& row : result) {
            for (const QVariantList& p : provided.rows) {
                if (row.noCIO != 0 && p.at(0).toString() == row.Rezept_ID)
                    row.ProvidedUntil = dateOf(p.at(1));
            }
        }
    }
    return result;
}

void TCheckInOut::directCheckIn(TKunde& kunde)
{
    if (!FewUnitsText.isEmpty())
        kunde.AddLine(FewUnitsText, CheckInPriority::Hint);
    if (!kunde.Remarks.isEmpty())
        kunde.AddLine(kunde.Remarks, CheckInPriority::Remark);
    // The desk hears and reads the outcome before the visit is written.
    if (!kunde.Messages.empty())
        ShowCustomerMessages(kunde, TuneSuccess, true);
    else
        PlayTune(TuneSuccess, false);
    TRezept* first = kunde.Entries.front().get();
    // Has to run before CheckIn, because it may move the entry's visit time to the start of the
    // course. The returned series is not needed here.
    kunde.FindCourseSeries(*first, first->Rezept_ID);
    if (kunde.CheckIn(first)) {
        kunde.CheckedIn = true;
        if (MainWindowServices* window = MainWindow())
            window->SetVisitSignatureRequest(first->Rezept_ID, kunde.Location(), 0, kunde.CheckInTime,
                                             kunde.DisplayName);
        RefreshDayList(kunde.CustomerNo, kunde.Location(), kunde.ServerNow);
        return;
    }
    // The customer goes to the message list now; the failure is told a moment later.
    const QString customerNo = kunde.CustomerNo;
    // Captures the number by value, since the customer may have left the list and been freed when
    // the timer fires. With `this` as context, Qt drops the call if the engine is destroyed first.
    // By then the customer normally waits in m_pending, where ShowLine finds the name.
    QTimer::singleShot(kFailurePauseMs, this, [this, customerNo] {
        ShowLine(customerNo,
                 QStringLiteral("Fehler beim direkten Check-In! Der Kunde steht jetzt in der Meldungsliste!"), true,
                 TuneDirectFailure);
    });
}

// Uses the insurance number alone; insurer, mode and time are ignored. Only a single holder at the
// current location is checked in, and several holders are refused because the card cannot tell
// them apart.
void TCheckInOut::CheckInByInsuranceNo(const QString& insuranceNo, const QString&, int, const QDateTime&)
{
    MainWindowServices* window = MainWindow();
    if (!window)
        return;
    const SqlRows rows = db().select(SqlInsuranceCardHolders(insuranceNo));
    const auto value = [&rows](const char* column) { return rows.value(0, QLatin1String(column)); };
    const int holders = value("n").toInt();
    if (holders == 0) {
        window->AddInfoPanelAlert(QStringLiteral("Fehler"),
                                  QStringLiteral("Diese Versichertenkarte kann keinem Kunden\rzugeordnet werden! "
                                                 "Versichertennummer=") +
                                      insuranceNo);
        PlayTune(TuneRefusal, true);
    } else if (holders == 1 && value("StandortID").toInt() == currentLocation()) {
        // The invalid time asks for the server's time.
        CheckInByCustomerNo(value("PatientenNr").toString(), 0, QDateTime());
    } else if (holders == 1) {
        window->AddInfoPanelAlert(QStringLiteral("Fehler"),
                                  QStringLiteral("Der Kunde ") + value("Vorname").toString() + u' ' +
                                      value("Familienname").toString() +
                                      QStringLiteral(" ist an diesem Standort nicht erfasst!"));
        PlayTune(TuneRefusal, true);
    } else {
        window->AddInfoPanelError(insuranceNo, QStringLiteral("Die Versichertennummer ") + insuranceNo +
                                                   QStringLiteral(" existiert mehrfach!"));
        PlayTune(TuneRefusal, true);
    }
}

void TCheckInOut::RejectCard()
{
    if (MainWindowServices* window = MainWindow())
        window->AddInfoPanelAlert(QStringLiteral("Ungültiger Vorgang um  ") + TimeToText(false, Session().serverNow()),
                                  QStringLiteral("Keine gültige KV- oder Kundenkarte!"));
    PlayTune(TuneAlarm, true);
}

void TCheckInOut::ShowInsuranceNoOwners(const QString& insuranceNo)
{
    SqlRows rows;
    try {
        rows = db().select(SqlInsuranceCardOwners(insuranceNo));
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("MultiKVK Fehler #1:\r\n") + e.message());
    }
    QString text;
    for (const QVariantList& row : rows.rows)
        text += row.at(0).toString() + u' ' + row.at(1).toString() + QStringLiteral("  (am Standort ") +
                row.at(2).toString() + QStringLiteral(")\n");
    Dialogs().message(DlgType::Information, QString(), text, DlgButton::Ok);
}

// ---------------------------------------------------------------- telling the front desk

void TCheckInOut::PlayTune(const QString& melody, bool forced)
{
    // An unforced tune needs PlayAllJingles on and RecheckMuted off; a forced one skips both
    // tests. The settings are those of the latest check-in that got as far as reading them.
    if (!forced && (!m_settings.PlayAllJingles || RecheckMuted))
        return;
    Q_EMIT tunePlayed(melody);
    MainWindowServices* window = MainWindow();
    TZorvDevJingle* jingle = window ? window->Jingle() : nullptr;
    if (!jingle)
        return;
    try {
        jingle->Play(melody);
    } catch (const JingleError&) {
        // A silent workstation checks in all the same.
    }
}

void TCheckInOut::ShowCustomerMessages(const TKunde& kunde, const QString& melody, bool forced)
{
    if (MainWindowServices* window = MainWindow()) {
        CheckInCustomerHint hint;
        hint.kundenname = kunde.DisplayName;
        hint.kundenId = kunde.CustomerNo;
        hint.standortId = kunde.Location();
        hint.checkInZeit = kunde.CheckInTime;
        // Codes become text at this moment, so the panel gets the wording that fits the customer's
        // present state.
        hint.lines = kunde.ShownLines();
        window->AddKundeHinweis(hint);
    }
    PlayTune(melody, forced);
}

void TCheckInOut::ShowLine(const QString& customerNo, const QString& text, bool forced, const QString& melody)
{
    // The caption falls back in steps: the name of a waiting customer, the name of the one being
    // checked in, then the bare number. The number is compared with m_current because a delayed
    // line may concern someone else.
    QString caption = customerNo;
    if (const TKunde* pending = PendingCustomer(customerNo))
        caption = pending->DisplayName;
    else if (m_current && m_current->CustomerNo == customerNo)
        caption = m_current->DisplayName;
    try {
        if (MainWindowServices* window = MainWindow())
            window->AddInfoPanelAlert(caption, text);
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("IP Fehler\r\n") + e.message());
    }
    PlayTune(melody, forced);
}

// Does nothing when no day list is open. A failure there is passed on with its own prefix.
void TCheckInOut::RefreshDayList(const QString& customerNo, int location, const QDateTime& serverNow)
{
    try {
        if (TFRAME_TAGESLISTE* list = CurrentTagesliste())
            list->NotifyCheckIn(customerNo, location, serverNow);
    } catch (const DataError& e) {
        throw DataError(QStringLiteral("RefTL Fehler:\r\n") + e.message());
    }
}

// ---------------------------------------------------------------- the message list

TKunde* TCheckInOut::PendingCustomer(const QString& customerNo) const
{
    // The list keeps ownership; the returned pointer is good until RemovePending frees the
    // customer.
    for (const auto& kunde : m_pending) {
        if (kunde->CustomerNo == customerNo)
            return kunde.get();
    }
    return nullptr;
}

// Matches by address, not by customer number. The caller's pointer dangles afterwards. A null
// pointer removes nothing but can still close an empty list.
void TCheckInOut::RemovePending(const TKunde* kunde, bool closeWhenEmpty)
{
    std::erase_if(m_pending, [kunde](const auto& held) { return held.get() == kunde; });
    if (!closeWhenEmpty || !m_pending.empty())
        return;
    if (TFRAME_AuswahlCheckIN* frame = MessageListFrame(); frame && !frame->isHidden())
        frame->CloseFrame();
}

bool TCheckInOut::ShowRemarks(const QString& customerNo, int location)
{
    // Filled in by the call; preset to false, so an untouched flag means that no open remarks
    // remain.
    bool open = false;
    AttendanceRemarks().ShowKundenBemerkungenEx(customerNo, location, 2, open, nullptr);
    return open;
}

// Looked up by frame name on each call instead of being remembered, so a closed frame leaves no
// stale pointer. Null when the window, its manager or the frame is absent.
TFRAME_AuswahlCheckIN* TCheckInOut::MessageListFrame() const
{
    MainWindowServices* window = MainWindow();
    TZorvDevFrameManager* manager = window ? window->CurrentFrameManager() : nullptr;
    return manager ? qobject_cast<TFRAME_AuswahlCheckIN*>(manager->FindFrame(TFRAME_AuswahlCheckIN::FrameName()))
                   : nullptr;
}
