#include "checkin_test_support.h"

#include <QCoreApplication>
#include <QEvent>

#include "attendance/checkin/message_list_frame.h"
#include "attendance/daylist/daylist_frame.h"
#include "components/signature/signature_request.h"
#include "shell/frames/frame_manager.h"
#include "shell/frames/frame_registry.h"
#include "support/text.h"

CheckInTestWindow::CheckInTestWindow()
    : messageListAction(new QAction(S("Checkin Meldungsliste anzeigen"), this)),
      manager(std::make_unique<TZorvDevFrameManager>())
{
    messageListAction->setObjectName(S("Action_ShowHideMeldungsliste"));
    manager->SetDefaultParent(this);
    resize(1200, 800);
}

CheckInTestWindow::~CheckInTestWindow()
{
    manager.reset();
}

void CheckInTestWindow::AddKundeHinweis(const CheckInCustomerHint& kunde)
{
    hints.push_back(kunde);
    calls << S("AddKundeHinweis ") + kunde.kundenId;
}

void CheckInTestWindow::SetVisitSignatureRequest(const QString& rkvId, int standortId, int,
                                                 const QDateTime& checkInZeit, const QString& kundenname)
{
    // As the main window keeps it: prescriptions of rehabilitation sport and functional training only.
    if (rkvId.startsWith(S("RR")) || rkvId.startsWith(S("FR"))) {
        PendingSignature().RKV_ID = rkvId;
        PendingSignature().Standort_ID = standortId;
        PendingSignature().CheckInZeit = checkInZeit;
        PendingSignature().Kundenname = kundenname;
    }
    calls << S("SetVisitSignatureRequest %1 %2 %3 %4")
                 .arg(rkvId)
                 .arg(standortId)
                 .arg(checkInZeit.toString(S("hh:mm:ss")), kundenname);
}

void CheckInTestWindow::ShowFormSignature(const QString& rkvId, int standortId, const QString& kundenname,
                                          const QDateTime& checkInZeit)
{
    calls << S("ShowFormSignature %1 %2 %3 %4")
                 .arg(rkvId)
                 .arg(standortId)
                 .arg(checkInZeit.toString(S("hh:mm:ss")), kundenname);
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
    exec(S("DROP TRIGGER IF EXISTS refuse_contract_visit"));
    StoreAttendanceBasics(db());
    exec(S("INSERT INTO tab_vertragsmodelle (VM_ID, Modellname) VALUES ('VM00000001', 'Fitness Plus')"));
    exec(S("INSERT INTO tab_hmk_rehakatalog (RehaKatNr, RehaPosNr, GueltigAb, Bezeichnung) VALUES "
           "(1, 101, '2020-01-01', 'Rehasport Orthopädie'), (1, 101, '2024-01-01', 'Rehasport Orthopädie neu')"));
    RegisterFrameClass<TFRAME_TAGESLISTE>();
    RegisterFrameClass<TFRAME_AuswahlCheckIN>();
    tunes.clear();
    engine = std::make_unique<TCheckInOut>(nullptr);
    QObject::connect(engine.get(), &TCheckInOut::tunePlayed, [this](const QString& melody) { tunes << melody; });
}

void CheckInTest::TearDown()
{
    engine.reset();
    desk().manager.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    exec(S("DROP TRIGGER IF EXISTS refuse_contract_visit"));
    AttendanceTest::TearDown();
}

void CheckInTest::prescription(const QString& id, const QString& kunde, int kind, int units, int perWeek,
                               const QString& from, const QString& to)
{
    exec(
        S("INSERT INTO tab_rezepte (Rezept_ID, StandortID, Kunden_ID, RezeptArtID, Anzahl, EmpfAnzProWoche, "
          "DurchfuehrungProWoche, GueltigAb, GueltigBis, RehaPosNr) VALUES ('%1', 1, '%2', %3, %4, %5, %6, '%7', '%8', "
          "'101')")
            .arg(id, kunde)
            .arg(kind)
            .arg(units)
            .arg(kind == 1 ? perWeek : 0)
            .arg(kind == 2 ? perWeek : 0)
            .arg(from, to));
}

void CheckInTest::contract(const QString& id, const QString& kunde, const QString& verordnung)
{
    exec(S("INSERT INTO tab_vertraege (Rezept_ID, StandortID, Kunden_ID, VM_ID, GueltigAb, GueltigBis, Verordnung_ID) "
           "VALUES ('%1', 1, '%2', 'VM00000001', '2026-01-01', '2026-12-31', %3)")
             .arg(id, kunde, verordnung.isEmpty() ? S("NULL") : S("'%1'").arg(verordnung)));
}

void CheckInTest::contractService(const QString& id, int leistungId, int dpz, const QString& art, int dienstleistung)
{
    exec(S("INSERT INTO tab_vertrag_leistungen (Rezept_ID, Standort_ID, Leistung_ID, Typ, Dienstleistung_ID, DPZ, "
           "DPZ_Art) "
           "VALUES ('%1', 1, %2, 2, %3, %4, '%5')")
             .arg(id)
             .arg(leistungId)
             .arg(dienstleistung)
             .arg(dpz)
             .arg(art));
}

void CheckInTest::series(const QString& id, const QDate& first, int startMinute, bool active)
{
    const QString course = S("KL") + id.right(8);
    exec(S("INSERT INTO tab_kurse (Kurs_ID, Standort_ID, Bezeichnung, GueltigAb, istAktiv) VALUES ('%1', 1, 'Kurs %2', "
           "'2025-01-01', %3)")
             .arg(course, id.right(2))
             .arg(active ? 1 : 0));
    exec(S("INSERT INTO tab_kurs_serien (Serien_ID, Kurs_ID, Standort_ID, GueltigAb, Zeit_Start, Zeit_Ende, "
           "SerieIntervall) VALUES ('%1', '%2', 1, '%3', %4, %5, 2)")
             .arg(id, course, first.toString(Qt::ISODate))
             .arg(startMinute)
             .arg(startMinute + 60));
}

void CheckInTest::assign(const QString& rkvId, const QString& serienId)
{
    exec(S("INSERT INTO tab_kurse_zuordnungen (RKV_ID, Standort_ID, Serien_ID, GueltigAb) VALUES ('%1', 1, '%2', "
           "'2026-01-01')")
             .arg(rkvId, serienId));
}

void CheckInTest::visit(const QString& id, const QString& rkvId, const QTime& time, int leistung, const QDate& day)
{
    exec(S("INSERT INTO tab_besuchsverlauf (Verlauf_ID, StandortID, RKV_ID, Datum, Leistung) VALUES ('%1', 1, '%2', "
           "'%3 %4', %5)")
             .arg(id, rkvId, (day.isValid() ? day : Today()).toString(Qt::ISODate), time.toString(S("hh:mm:ss")))
             .arg(leistung));
}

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
    return qobject_cast<TFRAME_AuswahlCheckIN*>(desk().manager->FindFrame(TFRAME_AuswahlCheckIN::FrameName()));
}

TFRAME_TAGESLISTE* CheckInTest::openDayList()
{
    TFRAME_TAGESLISTE* list = nullptr;
    desk().manager->OpenFrame(list, TFRAME_TAGESLISTE::FrameName(), nullptr, true);
    return list;
}
