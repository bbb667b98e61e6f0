#include "calendar_test_support.h"

#include <QLineEdit>
#include <QTest>

#include "data/core/db_connection.h"
#include "support/text.h"

void CalendarRows::calendar(const QString& kalenderId, const QString& mitarbeiterId, const QString& titel,
                            int farbe) const
{
    Rows(*m_db)
        .row(S("tab_mitarbeiter_kalender"))
        .set({{"Kalender_ID", kalenderId}, {"Mitarbeiter_ID", mitarbeiterId}, {"Titel", titel}, {"Farbe", farbe}})
        .insert();
}

void CalendarRows::grant(const QString& kalenderId, const QString& mitarbeiterId, int berechtigungen) const
{
    Rows(*m_db)
        .row(S("tab_mitarbeiter_kalender_berechtigungen"))
        .set({{"Kalender_ID", kalenderId},
              {"Berechtigter_Mitarbeiter", mitarbeiterId},
              {"Berechtigungen", berechtigungen}})
        .insert();
}

void CalendarRows::termin(const QString& terminId, const QString& kalenderId, const QDate& datum, int start, int ende,
                          const QString& bezeichnung, const QString& sourceId) const
{
    const Rows rows(*m_db);
    rows.row(S("tab_termine"))
        .set({{"Termin_ID", terminId},
              {"Source_ID", sourceId},
              {"Datum", datum},
              {"Zeit_Start", start},
              {"Zeit_Ende", ende}})
        .insert();
    rows.row(S("tab_kalender_termine"))
        .set({{"Termin_ID", terminId}, {"Kalender_ID", kalenderId}, {"Bezeichnung", bezeichnung}})
        .insert();
}

void CalendarRows::series(const QString& terminId, const QString& serienId, const QString& kalenderId, int intervall,
                          const QDate& gueltigAb, int start, int ende, const QDate& gueltigBis,
                          const QString& bezeichnung) const
{
    termin(terminId, kalenderId, gueltigAb, start, ende, bezeichnung, S("ST"));
    Rows(*m_db)
        .row(S("tab_termine_serien"))
        .set({{"Termin_ID", terminId},
              {"Serien_ID", serienId},
              {"GueltigAb", gueltigAb},
              {"GueltigBis", gueltigBis},
              {"SerieIntervall", intervall}})
        .insert();
}

void CalendarRows::exception(const QString& terminId, const QString& serienId, int seriePos,
                             const QString& serieTerminId) const
{
    Rows(*m_db)
        .row(S("tab_termine_serienex"))
        .set({{"Termin_ID", terminId},
              {"Serien_ID", serienId},
              {"SeriePos", seriePos},
              {"SerieTermin_ID", serieTerminId}})
        .insert();
}

void CalendarRows::course(const QString& kursId, int standort, const QString& bezeichnung, const QString& kursleiterId,
                          const QDateTime& start, int intervall, int dauer) const
{
    const Rows rows(*m_db);
    rows.row(S("tab_kursliste"), S("StandortID"))
        .at(standort)
        .set({{"Kurs_ID", kursId}, {"Kursbezeichnung", bezeichnung}, {"KursleiterID", kursleiterId}})
        .insert();
    rows.row(S("tab_kurs_zeiten"), S("StandortID"))
        .at(standort)
        .set({{"Kurslisten_ID", kursId}, {"StartDatumZeit", start}, {"KursInterval", intervall}, {"Kursdauer", dauer}})
        .insert();
}

void CalendarDbTest::SetUp()
{
    StaffFramesTest::SetUp();
    truncate({S("tab_mitarbeiter_kalender"), S("tab_mitarbeiter_kalender_berechtigungen"), S("tab_termine"),
              S("tab_kalender_termine"), S("tab_termine_serien"), S("tab_termine_serienex"), S("tab_kursliste"),
              S("tab_kurs_zeiten"), S("tab_mitarbeiter"), S("systab_benutzer")});
    const Rows base(db());
    base.staff(S("MA00000001"), S("Anna"), S("Arbeit")).insert();
    base.staff(S("MA00000002"), S("Bert"), S("Boss")).insert();
    base.staff(S("MA00000003"), S("Carl"), S("Clever")).insert();
    base.user(7, S("anna"), S("Anna"), S("Arbeit")).set("Mitarbeiter_ID", S("MA00000001")).insert();
    base.user(8, S("bert"), S("Bert"), S("Boss")).set({{"Mitarbeiter_ID", S("MA00000002")}, {"IstAdmin", 1}}).insert();
    user.Mitarbeiter_ID = S("MA00000001");
    user.Vorname = S("Anna");
    user.Nachname = S("Arbeit");
    window.user = user;
}

void CalendarDbTest::asAdministrator()
{
    user.Benutzer_ID = 8;
    user.Mitarbeiter_ID = S("MA00000002");
    user.IstAdmin = true;
    context.benutzerId = 8;
    window.user = user;
}

QStringList CalendarDbTest::listed(const TerminListRequest& request) const
{
    const QString sql = TerminListSql(request);
    if (sql.isEmpty())
        return {};
    const SqlRows result = db().select(sql + S(" ORDER BY Datum,Zeit_Start,Termin_ID"));
    QStringList out;
    for (size_t i = 0; i < result.rows.size(); ++i) {
        const QVariant pos = result.value(i, S("SeriePos"));
        out << result.value(i, S("Datum")).toDate().toString(S("dd.MM.")) + u' ' +
                   result.value(i, S("Zeit_Start")).toTime().toString(S("hh:mm")) +
                   (pos.isNull() ? QString() : S(" #") + pos.toString()) + u' ' +
                   result.value(i, S("Termin_ID")).toString();
    }
    return out;
}

QStringList CalendarDbTest::listed(const QStringList& calendars, const QDate& first, const QDate& last) const
{
    TerminListRequest request;
    request.first = first;
    request.last = last;
    request.calendarIds = calendars;
    return listed(request);
}

void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
