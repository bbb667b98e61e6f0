/*
 * Prepares a check-in desk for a test: a main window with a frame manager, stored basic rows, and
 * an engine whose tunes are recorded. SetUp builds from the database up to the engine, and
 * TearDown takes the desk down in the opposite order, because the window holds only a plain
 * pointer to the manager the fixture owns. In between, the helpers store rows through Rows, and
 * the readers return visits, hints and frames for a test to compare.
 */
#include "checkin_test_support.h"

#include <QCoreApplication>
#include <QEvent>

#include "attendance/checkin/message_list_frame.h"
#include "attendance/daylist/daylist_frame.h"
#include "components/signature/signature_request.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"
#include "support/rows.h"
#include "support/text.h"

// The returned pointer is the only owner: the caller must clear window.frameManager before letting
// the manager go. The action is a child of the window and is deleted with it.
std::unique_ptr<TZorvDevFrameManager> EquipCheckInDesk(TestMainWindow& window)
{
    auto* messageListAction = new QAction(S("Checkin Meldungsliste anzeigen"), &window);
    messageListAction->setObjectName(S("Action_ShowHideMeldungsliste"));
    auto manager = std::make_unique<TZorvDevFrameManager>();
    manager->SetDefaultParent(&window);
    window.frameManager = manager.get();
    window.resize(1200, 800);
    return manager;
}

void CheckInTest::SetUp()
{
    AttendanceTest::SetUp();
    truncate(AttendanceBasicsTables() +
             QStringList{S("tab_rezepte"), S("tab_rezepte_pt"), S("tab_rezepte_ar"), S("tab_vertraege"),
                         S("tab_vertragsmodelle"), S("tab_vertrag_leistungen"), S("tab_besuchsverlauf"),
                         S("tab_besuchsverlauf_details"), S("tab_besuchsverlauf_dsig"), S("tab_tagesliste"),
                         S("tab_kunden_bemerkungen"), S("tab_kundendaten_kvk"), S("tab_kurse"), S("tab_kurs_serien"),
                         S("tab_kurse_zuordnungen"), S("tab_hmk_rehakatalog"), S("systab_sperrtabelle")});
    // Emptying tables leaves triggers in place, and a leftover one would make the contract visits
    // of the next test fail.
    exec(S("DROP TRIGGER IF EXISTS refuse_contract_visit"));
    StoreAttendanceBasics(db());
    const Rows rows(db());
    rows.contractModel("VM00000001", "Fitness Plus").insert();
    rows.rehaFee(1, 101, "2020-01-01", "Rehasport Orthopädie").insert();
    rows.rehaFee(1, 101, "2024-01-01", "Rehasport Orthopädie neu").insert();
    manager = EquipCheckInDesk(*window);
    RegisterFrameClass<TFRAME_TAGESLISTE>();
    RegisterFrameClass<TFRAME_AuswahlCheckIN>();
    tunes.clear();
    engine = std::make_unique<TCheckInOut>(nullptr);
    // The lambda writes to this fixture; the connection ends with the engine, which TearDown
    // destroys while tunes still exists.
    QObject::connect(engine.get(), &TCheckInOut::tunePlayed, [this](const QString& melody) { tunes << melody; });
}

void CheckInTest::TearDown()
{
    engine.reset();
    // Cleared before the manager is destroyed, or the window would keep a dangling pointer.
    window->frameManager = nullptr;
    manager.reset();
    // Objects released with deleteLater wait for an event loop; this destroys them now, before the
    // base class takes its part down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    exec(S("DROP TRIGGER IF EXISTS refuse_contract_visit"));
    AttendanceTest::TearDown();
}

// The kind decides which of the two weekly counts gets perWeek: 2 becomes (2, 0) for kind 1 and
// (0, 2) for kind 2, and another kind gets (0, 0).
void CheckInTest::prescription(const QString& id, const QString& kunde, int kind, int units, int perWeek,
                               const QString& from, const QString& to)
{
    Rows(db())
        .prescription(id, kunde)
        .kind(kind)
        .units(units)
        .perWeek(kind == 1 ? perWeek : 0, kind == 2 ? perWeek : 0)
        .valid(from, to)
        .set("RehaPosNr", "101")
        .insert();
}

void CheckInTest::contract(const QString& id, const QString& kunde, const QString& verordnung)
{
    Rows(db())
        .contract(id, kunde)
        .model("VM00000001")
        .valid("2026-01-01", "2026-12-31")
        .boundTo(verordnung.isEmpty() ? QVariant() : verordnung)
        .insert();
}

void CheckInTest::contractService(const QString& id, int leistungId, int dpz, const QString& art, int dienstleistung)
{
    Rows(db()).contractService(id, leistungId).service(dienstleistung).quota(dpz, art).insert();
}

// The course number is built from the last eight characters of the series number: TM00000001 gives
// KL00000001, named "Kurs 01", so two series ending alike would ask for the same course. Minute
// 600 means 10:00 to 11:00. The active flag goes to the course, not to the series.
void CheckInTest::series(const QString& id, const QDate& first, int startMinute, bool active)
{
    const QString course = S("KL") + id.right(8);
    const Rows rows(db());
    rows.course(course, S("Kurs ") + id.right(2), "2025-01-01").active(active).insert();
    rows.series(id, course, first).times(startMinute, startMinute + 60).insert();
}

void CheckInTest::assign(const QString& rkvId, const QString& serienId)
{
    Rows(db()).assignment(rkvId, serienId, "2026-01-01").insert();
}

// An invalid day, which is the default, stands for Today().
void CheckInTest::visit(const QString& id, const QString& rkvId, const QTime& time, int leistung, const QDate& day)
{
    Rows(db()).visit(id, rkvId, QDateTime(day.isValid() ? day : Today(), time)).leistung(leistung).insert();
}

// Reads location 1 and today only, so a visit stored for another day is left out. The left join
// keeps a visit without course details; its last part is then empty, as in
// "RR00000001|10:00:00|2|".
QStringList CheckInTest::visits()
{
    QStringList result;
    const SqlRows rows =
        db().select(S("SELECT v.RKV_ID, TIME(v.Datum), v.Leistung, IFNULL(d.Serien_ID, '') FROM tab_besuchsverlauf v "
                      "LEFT JOIN tab_besuchsverlauf_details d ON d.Verlauf_ID = v.Verlauf_ID AND d.Standort_ID = "
                      "v.StandortID WHERE v.StandortID = 1 AND DATE(v.Datum) = '%1' ORDER BY v.Verlauf_ID")
                        .arg(Today().toString(Qt::ISODate)));
    for (const QVariantList& row : rows.rows)
        result << S("%1|%2|%3|%4")
                      .arg(row[0].toString(), row[1].toTime().toString(S("hh:mm:ss")), row[2].toString(),
                           row[3].toString());
    return result;
}

// Joins the lines of all hints in their order and clears nothing, so after several check-ins the
// newest line is the last.
QStringList CheckInTest::hintLines() const
{
    QStringList result;
    for (const CheckInCustomerHint& hint : desk().hints) {
        for (const auto& [text, priority] : hint.lines)
            result << QString::number(priority) + u' ' + text;
    }
    return result;
}

TFRAME_AuswahlCheckIN* CheckInTest::messageList() const
{
    return qobject_cast<TFRAME_AuswahlCheckIN*>(manager->FindFrame(TFRAME_AuswahlCheckIN::FrameName()));
}

TFRAME_TAGESLISTE* CheckInTest::openDayList()
{
    TFRAME_TAGESLISTE* list = nullptr;
    manager->OpenFrame(list, TFRAME_TAGESLISTE::FrameName(), nullptr, true);
    return list;
}
