#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <tuple>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/domain/kept_state.h"
#include "data/domain/signature_records.h"
#include "data/domain/visit_writers.h"
#include "data/session/helper_class.h"
#include "data/session/main_data_module.h"
#include "support/locking_desk.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/visit_month_checks.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"
#include "support/workstations.h"

namespace {

const QDateTime kVisitTime(QDate(2024, 5, 6), QTime(17, 2, 0));

// The visit of the number at location 1 as it stands now, as the pad's screen names it.
SignedVisit visitAsStored(DbConnection& connection, const QString& verlaufId)
{
    const SqlRows rows = connection.select(
        S("SELECT RKV_ID, Datum FROM tab_besuchsverlauf WHERE Verlauf_ID=? AND StandortID=1"), {verlaufId});
    if (rows.isEmpty())
        return {verlaufId, {}, {}};
    return {verlaufId, rows.value(0, S("RKV_ID")).toString(), rows.value(0, S("Datum")).toDateTime()};
}

// The code ConfirmByCode shows after "Code: ".
std::optional<QString> typeShownCode(const QString& prompt)
{
    return prompt.section(S("Code: "), -1).trimmed();
}
// Two workstations at one prescription: the first signs the visits named after the database,
// the second checks in as many visits from 01.06.2024 on and signs each at once.
const bool g_signAndCheckIn = RegisterWorkstationRole("sign-and-check-in", [](const WorkstationContext& context) {
    DbConnection connection(S("sign-and-check-in"));
    connection.open(TestServerParams(context.arguments.value(0)));
    const QStringList visits = context.arguments.mid(1);
    context.ready();
    for (int i = 0; i < visits.size(); ++i) {
        QString verlaufId = visits.at(i);
        if (context.index == 1) {
            const QDateTime when(QDate(2024, 6, 1).addDays(i), QTime(17, 0));
            if (!DbInsertVisit(connection, S("RR00000001"), 1, 2, when, QString(), QString()))
                return 1;
            verlaufId = connection
                            .scalar(S("SELECT Verlauf_ID FROM tab_besuchsverlauf WHERE RKV_ID='RR00000001' AND "
                                      "Datum=?"),
                                    {when})
                            .toString();
        }
        if (WriteVisitSignature(connection, 1, visitAsStored(connection, verlaufId), S("MVSIG1\nend\n"), kVisitTime) !=
            SignatureWrite::Stored)
            return 1;
    }
    return 0;
});

// Another desk deletes the newest visit, BV00000004, and checks in RR00000002 on 31.05., which gets
// its number.
const bool g_deleteAndCheckIn = RegisterWorkstationRole("delete-and-check-in", [](const WorkstationContext& context) {
    DbConnection connection(S("delete-and-check-in"));
    connection.open(TestServerParams(context.arguments.value(0)));
    DbConnection::setMain(&connection);
    context.ready();
    if (!DeleteVisits(S("BV00000004"), 1, dvVerlaufId))
        return 1;
    return DbInsertVisit(connection, S("RR00000002"), 1, 2, QDateTime(QDate(2024, 5, 31), QTime(18, 0)), QString(),
                         QString())
               ? 0
               : 1;
});

// Another desk in the middle of a change of RR00000001: holds its row until the file named
// second exists.
const bool g_holdPrescription = RegisterWorkstationRole("hold-prescription", [](const WorkstationContext& context) {
    DbConnection connection(S("hold-prescription"));
    connection.open(TestServerParams(context.arguments.value(0)));
    Transaction transaction(connection);
    connection.execute(S("UPDATE tab_rezepte SET Anzahl=Anzahl+1 WHERE Rezept_ID='RR00000001'"));
    context.ready();
    return WaitUntil([&] { return QFile::exists(context.arguments.value(1)); }, 60000) ? 0 : 2;
});

// Another desk stores an invoice of VG00000001 at location 1, paid (as its invoices list does).
const bool g_storeContractInvoice =
    RegisterWorkstationRole("store-contract-invoice", [](const WorkstationContext& context) {
        DbConnection connection(S("store-contract-invoice"));
        connection.open(TestServerParams(context.arguments.value(0)));
        context.ready();
        Rows(connection).invoice(S("VG00000001"), QDate(2024, 6, 30)).set("Status", 4).at(1).insert();
        return 0;
    });

} // namespace

class Visits : public DbTest {
protected:
    void SetUp() override { clean(); }

    static void clean()
    {
        for (const char* trigger : {"fail_tagesliste", "fail_zuordnungen", "fail_vertraege", "fail_besuche"})
            db().execute(S("DROP TRIGGER IF EXISTS %1").arg(S(trigger)));
        truncate({S("tab_besuchsverlauf"), S("tab_besuchsverlauf_details"), S("tab_besuchsverlauf_dsig"),
                  S("tab_tagesliste"), S("tab_besuchsverlauf_diabwerte"), S("systab_sperrtabelle"), S("tab_vertraege"),
                  S("tab_vertraege_kosten"), S("tab_vertraege_laufzeit"), S("tab_vertrag_leistungen"),
                  S("tab_vertraege_rechnungen"), S("tab_kurse_zuordnungen")});
    }

    static int count(const QString& sql) { return db().scalar(S("SELECT COUNT(*) FROM ") + sql).toInt(); }

    static QString lastVisitId(int standort)
    {
        return db()
            .scalar(S("SELECT MAX(Verlauf_ID) FROM tab_besuchsverlauf WHERE StandortID=%1").arg(standort))
            .toString();
    }

    // A trigger that refuses deleting rows of the table, so that one step of a delete fails.
    static void failDeletesOf(const char* trigger, const char* table)
    {
        db().execute(S("CREATE TRIGGER %1 BEFORE DELETE ON %2 FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Löschen gesperrt'")
                         .arg(S(trigger), S(table)));
    }
};

TEST_F(Visits, NumbersPerLocationAfterVisitsAndReservations)
{
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, kVisitTime, QString(), QString()));
    EXPECT_EQ(lastVisitId(1), S("BV00000001"));

    Rows(db()).visit("BV00000099", "RR00000001", kVisitTime).leistung(2).insert();
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, kVisitTime, QString(), QString()));
    EXPECT_EQ(lastVisitId(1), S("BV00000100"));

    // Another location has its own range.
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 2, 2, kVisitTime, QString(), QString()));
    EXPECT_EQ(lastVisitId(2), S("BV00000001"));

    // A number reserved for a screen that writes the visit later is not taken; reservations
    // of another location or another table are no concern of this location.
    Rows(db()).lock("tab_besuchsverlauf", "BV00000150", 5).insert();
    Rows(db()).lock("tab_besuchsverlauf", "BV00000400", 5).at(2).insert();
    Rows(db()).lock("tab_kunden", "KN00000900", 5).insert();
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, kVisitTime, QString(), QString()));
    EXPECT_EQ(lastVisitId(1), S("BV00000151"));

    // And NextRecordId, in turn, numbers after the visits just written.
    TDM dm(nullptr, false);
    dm.connectTo(TestServerParams(databaseName()));
    TZorvHelperClass helper(&dm);
    helper.setStandortSource([] { return 1; });
    EXPECT_EQ(helper.NextRecordId(S("tab_besuchsverlauf"), S("BV"), 0, 5), S("BV00000152"));
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, kVisitTime, QString(), QString()));
    EXPECT_EQ(lastVisitId(1), S("BV00000153"));
}

// Rows of a visit that stay after it (blood-sugar values, rows older versions left): a new visit,
// checked in or reserved for a screen, takes a number above the one they name, so that it never
// shows up with another participant's signature or values.
TEST_F(Visits, ANumberIsNotGivenAgainWhileARowNamesIt)
{
    const struct {
        const char* name;
        std::function<void(const QString& verlaufId)> insert;
    } cases[] = {
        {"a signature",
         [](const QString& id) { Rows(db()).visitSignature(id, S("MVSIG1\nend\n")).TableRow::insert(); }},
        {"a series detail", [](const QString& id) { Rows(db()).visitSeries(id, S("TM00000001")).insert(); }},
        {"a day-list row", [](const QString& id) { Rows(db()).dayList(id).insert(); }},
        {"blood-sugar values",
         [](const QString& id) {
             TableRow(db(), S("tab_besuchsverlauf_diabwerte")).set({{"Standort_ID", 1}, {"Verlauf_ID", id}}).insert();
         }},
    };
    TDM dm(nullptr, false);
    dm.connectTo(TestServerParams(databaseName()));
    TZorvHelperClass helper(&dm);
    helper.setStandortSource([] { return 1; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clean();
        ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, kVisitTime, QString(), QString()));
        // The highest visit was deleted; its row stayed.
        c.insert(S("BV00000007"));
        // Another location's rows are no concern of location 1.
        Rows(db()).visitSignature(S("BV00000900"), S("MVSIG1\nend\n")).at(2).TableRow::insert();
        ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, kVisitTime, QString(), QString()));
        EXPECT_EQ(lastVisitId(1), S("BV00000008"));
        EXPECT_EQ(helper.NextRecordId(S("tab_besuchsverlauf"), S("BV"), 0, 5), S("BV00000009"));
    }
    clean();
}

TEST_F(Visits, InsertWritesTheRowAndTheSeriesDetail)
{
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, kVisitTime, S("TM00000007"), QString()));
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 4, kVisitTime, S("TM0000007"), S("Knie \"links\"")));
    const SqlRows rows = db().select(S("SELECT v.Verlauf_ID, RKV_ID, Datum, Leistung, Bemerkung, d.Serien_ID "
                                       "FROM tab_besuchsverlauf v LEFT JOIN tab_besuchsverlauf_details d "
                                       "ON d.Verlauf_ID = v.Verlauf_ID AND d.Standort_ID = v.StandortID "
                                       "ORDER BY v.Verlauf_ID"));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.value(0, S("Datum")).toDateTime(), kVisitTime);
    EXPECT_EQ(rows.value(0, S("Leistung")).toInt(), 2);
    EXPECT_TRUE(rows.value(0, S("Bemerkung")).isNull()); // an empty remark is NULL
    EXPECT_EQ(rows.value(0, S("Serien_ID")).toString(), S("TM00000007"));
    // A series id of 9 characters names no series: no detail row.
    EXPECT_TRUE(rows.value(1, S("Serien_ID")).isNull());
    EXPECT_EQ(rows.value(1, S("Bemerkung")).toString(), S("Knie \"links\""));
}

TEST_F(Visits, WorkstationsWritingAtOnceNeverShareANumber)
{
    constexpr int kWorkstations = 4;
    constexpr int kVisits = 15;
    std::mutex mutex;
    QStringList reserved;
    const QString database = databaseName();
    const QStringList errors = RunWorkstationsAtOnce(kWorkstations, [&](int w) {
        if (w == 0) {
            // One workstation reserves visit numbers for a screen while the others check in.
            TDM dm(nullptr, false);
            dm.connectTo(TestServerParams(database));
            TZorvHelperClass helper(&dm);
            helper.setStandortSource([] { return 1; });
            QStringList mine;
            for (int i = 0; i < kVisits; ++i)
                mine << helper.NextRecordId(S("tab_besuchsverlauf"), S("BV"), 0, 50);
            std::lock_guard lock(mutex);
            reserved << mine;
            return;
        }
        DbConnection connection(S("visits_ws_%1").arg(w));
        connection.open(TestServerParams(database));
        for (int i = 0; i < kVisits; ++i) {
            if (!DbInsertVisit(connection, S("RR0000000%1").arg(w), 1, 2, kVisitTime, QString(), QString()))
                throw DataError(S("kein Besuch geschrieben"));
        }
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(count(S("tab_besuchsverlauf")), (kWorkstations - 1) * kVisits);
    EXPECT_EQ(count(S("(SELECT DISTINCT Verlauf_ID FROM tab_besuchsverlauf) x")), (kWorkstations - 1) * kVisits);
    // No reserved number was taken by a visit.
    const SqlRows visits = db().select(S("SELECT Verlauf_ID FROM tab_besuchsverlauf"));
    QSet<QString> ids;
    for (const QVariantList& row : visits.rows)
        ids.insert(row.value(0).toString());
    for (const QString& id : reserved)
        EXPECT_FALSE(ids.contains(id)) << id.toStdString();
    EXPECT_EQ(QSet<QString>(reserved.begin(), reserved.end()).size(), kVisits);
}

TEST_F(Visits, UpdateAndDetailOfAnExistingVisit)
{
    Rows(db()).visit("BV00000001", "RR00000001", "2024-05-06 17:00:00").leistung(2).remark("alt").insert();
    Rows(db()).visit("BV00000001", "RR00000001", "2024-05-06 17:00:00").at(2).leistung(2).remark("Nord").insert();
    // No date: Datum stays; an empty remark becomes NULL.
    EXPECT_TRUE(DbUpdateVisit(S("BV00000001"), 1, 1, QString(), QDateTime()));
    SqlRows row = db().select(S("SELECT Datum, Leistung, Bemerkung FROM tab_besuchsverlauf WHERE StandortID=1"));
    EXPECT_EQ(row.value(0, S("Datum")).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(17, 0)));
    EXPECT_EQ(row.value(0, S("Leistung")).toInt(), 1);
    EXPECT_TRUE(row.value(0, S("Bemerkung")).isNull());
    EXPECT_EQ(db().scalar(S("SELECT Bemerkung FROM tab_besuchsverlauf WHERE StandortID=2")).toString(), S("Nord"));

    EXPECT_TRUE(DbUpdateVisit(S("BV00000001"), 1, 2, S("neu"), kVisitTime));
    EXPECT_TRUE(DbUpdateVisit(S("BV00000001"), 1, 2, S("neu"), kVisitTime)); // unchanged values still count
    EXPECT_EQ(db().scalar(S("SELECT Datum FROM tab_besuchsverlauf WHERE StandortID=1")).toDateTime(), kVisitTime);
    EXPECT_FALSE(DbUpdateVisit(S("BV00000002"), 1, 2, S("neu"), kVisitTime));

    EXPECT_TRUE(DbInsertVisitDetail(S("BV00000001"), 1, 4, S("Kurs"), QDateTime(), S("TM00000003")));
    EXPECT_EQ(
        db().scalar(S("SELECT Serien_ID FROM tab_besuchsverlauf_details WHERE Verlauf_ID='BV00000001'")).toString(),
        S("TM00000003"));
    EXPECT_EQ(db().scalar(S("SELECT Leistung FROM tab_besuchsverlauf WHERE StandortID=1")).toInt(), 4);
    // A second detail is refused by the key, and the visit keeps its values.
    EXPECT_THROW((void)DbInsertVisitDetail(S("BV00000001"), 1, 8, S("x"), QDateTime(), S("TM00000004")), DbError);
    EXPECT_EQ(db().scalar(S("SELECT Leistung FROM tab_besuchsverlauf WHERE StandortID=1")).toInt(), 4);
    // The detail of a visit that doesn't exist is taken back with the failed update.
    EXPECT_FALSE(DbInsertVisitDetail(S("BV00000077"), 1, 2, S("x"), QDateTime(), S("TM00000004")));
    EXPECT_EQ(count(S("tab_besuchsverlauf_details WHERE Verlauf_ID='BV00000077'")), 0);
}

TEST_F(Visits, DeleteVisitsByModeWithTheirRows)
{
    const auto fill = [] {
        truncate({S("tab_besuchsverlauf"), S("tab_tagesliste"), S("tab_besuchsverlauf_details"),
                  S("tab_besuchsverlauf_dsig")});
        // Each visit with its day-list row, its series and its signature.
        const Rows rows(db());
        for (const auto& [id, standort, rkv] : {std::tuple{"BV00000001", 1, "RR00000001"},
                                                {"BV00000002", 1, "RR00000001"},
                                                {"BV00000003", 1, "VG00000001"},
                                                {"BV00000004", 1, "FR00000002"},
                                                {"BV00000001", 2, "RR00000001"}}) {
            rows.visit(id, rkv, kVisitTime).at(standort).leistung(2).insert();
            rows.dayList(id).at(standort).insert();
            rows.visitSeries(id, "TM00000001").at(standort).insert();
            rows.visitSignature(id, QString()).at(standort).insert();
        }
    };
    const auto left = [](const char* table, const char* location) {
        const SqlRows rows =
            db().select(S("SELECT Verlauf_ID, %1 FROM %2 ORDER BY %1, Verlauf_ID").arg(S(location), S(table)));
        QStringList ids;
        for (const QVariantList& row : rows.rows)
            ids << row.value(1).toString() + u'/' + row.value(0).toString().right(1);
        return ids.join(u' ');
    };
    const struct {
        const char* name;
        const char* ids;
        int mode;
        const char* left;
    } cases[] = {
        {"one visit", "BV00000001", dvVerlaufId, "1/2 1/3 1/4 2/1"},
        {"list in double quotes", "\"BV00000001\",\"BV00000003\"", dvVerlaufIdList, "1/2 1/4 2/1"},
        {"list in single quotes", "'BV00000002', 'BV00000004'", dvVerlaufIdList, "1/1 1/3 2/1"},
        {"one prescription", "RR00000001", dvRkvId, "1/3 1/4 2/1"},
        {"several prescriptions", "\"RR00000001\",\"VG00000001\"", dvRkvIdList, "1/4 2/1"},
        {"a list that tries to widen the condition", "\"BV00000001\") OR (1=1", dvVerlaufIdList, "1/1 1/2 1/3 1/4 2/1"},
        {"an id that tries to widen the condition", "RR00000001\" OR \"1\"=\"1", dvRkvId, "1/1 1/2 1/3 1/4 2/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill();
        EXPECT_TRUE(DeleteVisits(S(c.ids), 1, c.mode));
        // Day-list, detail and signature rows go with their visit.
        for (const auto& [table, location] : {std::pair{"tab_besuchsverlauf", "StandortID"},
                                              {"tab_tagesliste", "Standort_ID"},
                                              {"tab_besuchsverlauf_details", "Standort_ID"},
                                              {"tab_besuchsverlauf_dsig", "Standort_ID"}})
            EXPECT_EQ(left(table, location), S(c.left)) << table;
    }

    fill();
    EXPECT_FALSE(DeleteVisits(QString(), 1, dvVerlaufId));
    EXPECT_FALSE(DeleteVisits(S(" , "), 1, dvVerlaufIdList));
    EXPECT_EQ(count(S("tab_besuchsverlauf")), 5);

    // A failing part of the statement takes nothing with it and reports the server's text.
    failDeletesOf("fail_tagesliste", "tab_tagesliste");
    try {
        (void)DeleteVisits(S("RR00000001"), 1, dvRkvId);
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().startsWith(S("Del_BV_Error:\n"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(S("Löschen gesperrt")));
    }
    EXPECT_EQ(count(S("tab_besuchsverlauf")), 5);
    EXPECT_EQ(count(S("tab_besuchsverlauf_dsig")), 5);
}

// The prescription's visit summary (visit_summary.h) as every writer of visits and signatures
// leaves it: RR00000001 has a signed visit on 10.05., an unsigned one on 17.05. (BV00000002) and a
// signed one on 24.05.
class VisitSummary : public Visits {
protected:
    void SetUp() override
    {
        Visits::SetUp();
        truncate({S("tab_rezepte")});
        Rows(db()).prescription("RR00000001", "KN00000001").insert();
        for (const int day : {10, 17, 24})
            ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, at(day), QString(), QString()));
        for (const char* signedVisit : {"BV00000001", "BV00000003"})
            ASSERT_EQ(WriteVisitSignature(db(), 1, visitAsStored(db(), S(signedVisit)), S("MVSIG1\nend\n"), at(24)),
                      SignatureWrite::Stored);
    }
    static QDateTime at(int dayOfMay) { return QDateTime(QDate(2024, 5, dayOfMay), QTime(17, 0)); }
    // Units, the day of the latest, the day of the latest unsigned and of the latest signed ("-": none).
    static QString summary()
    {
        return db()
            .scalar(S("SELECT CONCAT_WS(' ',BesuchteEinheiten,IFNULL(BesuchtBis,'-'),IFNULL(UnsigniertBis,'-'),"
                      "IFNULL(SigniertBis,'-')) FROM tab_rezepte WHERE Rezept_ID='RR00000001'"))
            .toString();
    }
};

TEST_F(VisitSummary, EveryWriterKeepsIt)
{
    EXPECT_EQ(summary(), S("3 2024-05-24 2024-05-17 2024-05-24"));
    const struct {
        const char* name;
        std::function<bool()> write;
        const char* summary;
    } cases[] = {
        {"a unit checked in", [] { return DbInsertVisit(S("RR00000001"), 1, 2, at(31), {}, {}); },
         "4 2024-05-31 2024-05-31 2024-05-24"},
        {"with its series", [] { return DbInsertVisit(S("RR00000001"), 1, 2, at(31), S("TM00000001"), {}); },
         "4 2024-05-31 2024-05-31 2024-05-24"},
        {"an absence checked in", [] { return DbInsertVisit(S("RR00000001"), 1, 1, at(31), {}, {}); },
         "3 2024-05-24 2024-05-17 2024-05-24"},
        {"a unit at another location", [] { return DbInsertVisit(S("RR00000001"), 2, 2, at(31), {}, {}); },
         "3 2024-05-24 2024-05-17 2024-05-24"},
        {"a past unit entered", [] { return VisitInsertBatch(db()).Insert(S("RR00000001"), 1, 2, at(30), {}); },
         "4 2024-05-30 2024-05-30 2024-05-24"},
        {"the first unit of a month", [] { return DbInsertVisit(S("RR00000001"), 1, 2, at(31).addDays(1), {}, {}); },
         "4 2024-06-01 2024-06-01 2024-05-24"},
        {"an arrival with a contract's first visit of the month",
         [] {
             return VisitInsertBatch(db()).InsertArrival(
                 1, {{S("RR00000001"), 2, {}, at(31)}, {S("VG00000001"), 2, S("TM00000001"), at(31)}});
         },
         "4 2024-05-31 2024-05-31 2024-05-24"},
        {"the unsigned one signed",
         [] {
             return WriteVisitSignature(db(), 1, visitAsStored(db(), S("BV00000002")), S("MVSIG1\nend\n"), at(24)) ==
                    SignatureWrite::Stored;
         },
         "3 2024-05-24 - 2024-05-24"},
        {"a signature replaced by an empty one",
         [] {
             return WriteVisitSignature(db(), 1, visitAsStored(db(), S("BV00000003")), QString(), at(24)) ==
                    SignatureWrite::Stored;
         },
         "3 2024-05-24 2024-05-24 2024-05-10"},
        {"the unsigned one made an absence", [] { return DbUpdateVisit(S("BV00000002"), 1, 1, {}, {}); },
         "2 2024-05-24 - 2024-05-24"},
        {"the unsigned one moved", [] { return DbUpdateVisit(S("BV00000002"), 1, 2, {}, at(3)); },
         "3 2024-05-24 2024-05-03 2024-05-24"},
        {"the unsigned one moved into a series",
         [] { return DbInsertVisitDetail(S("BV00000002"), 1, 2, {}, at(20), S("TM00000001")); },
         "3 2024-05-24 2024-05-20 2024-05-24"},
        {"the unsigned one deleted", [] { return DeleteVisits(S("BV00000002"), 1, dvVerlaufId); },
         "2 2024-05-24 - 2024-05-24"},
        {"the signed ones deleted", [] { return DeleteVisits(S("'BV00000001','BV00000003'"), 1, dvVerlaufIdList); },
         "1 2024-05-17 2024-05-17 -"},
        {"every visit deleted", [] { return DeleteVisits(S("RR00000001"), 1, dvRkvId); }, "0 - - -"},
        {"every visit of a list deleted", [] { return DeleteVisits(S("'RR00000001'"), 1, dvRkvIdList); }, "0 - - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_TRUE(c.write());
        EXPECT_EQ(summary(), S(c.summary));
        EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    }
}

// RR00000001 billed up to 31.05. as stored: no writer puts a visit of it on that day or before,
// nor writes anything else of the same write; a contract's visit, a later day and a remark are
// written.
TEST_F(VisitSummary, NoWriterPutsAVisitIntoTheBilledPeriod)
{
    const QString refused = S("Der Tag %1 liegt inzwischen in einem bereits abgerechneten Zeitraum (abgerechnet bis "
                              "31.05.2024). Es wurde nichts gespeichert. Bitte aktualisieren Sie die Anzeige.");
    const struct {
        const char* name;
        std::function<bool()> write;
        const char* refusedDay; // nullptr: written
    } cases[] = {
        {"a unit checked in on the billed day", [] { return DbInsertVisit(S("RR00000001"), 1, 2, at(31), {}, {}); },
         "31.05.2024"},
        {"an absence entered", [] { return DbInsertVisit(S("RR00000001"), 1, 1, at(30), {}, {}); }, "30.05.2024"},
        {"a past unit entered", [] { return VisitInsertBatch(db()).Insert(S("RR00000001"), 1, 2, at(30), {}); },
         "30.05.2024"},
        {"an arrival with the contract's visit",
         [] {
             return VisitInsertBatch(db()).InsertArrival(
                 1, {{S("VG00000001"), 2, {}, at(31)}, {S("RR00000001"), 2, S("TM00000001"), at(31)}});
         },
         "31.05.2024"},
        {"a visit moved to a billed day", [] { return DbUpdateVisit(S("BV00000003"), 1, 2, {}, at(28)); },
         "28.05.2024"},
        {"the contract's visit alone", [] { return DbInsertVisit(S("VG00000001"), 1, 2, at(30), {}, {}); }, nullptr},
        {"a billed visit's remark", [] { return DbUpdateVisit(S("BV00000002"), 1, 2, S("Knie"), {}); }, nullptr},
        {"a unit the day after", [] { return DbInsertVisit(S("RR00000001"), 1, 2, at(31).addDays(1), {}, {}); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        truncate({S("tab_rezepte_ar")});
        Rows(db()).billingStage("RR00000001", "TA", "2024-05-31").on("2024-06-01 08:00:00").insert();
        const QString before = summary();
        const auto visits = [] {
            return db()
                .scalar(S("SELECT GROUP_CONCAT(Verlauf_ID,' ',Datum,' ',Leistung,IFNULL(Bemerkung,'') ORDER BY "
                          "Verlauf_ID) FROM "
                          "tab_besuchsverlauf"))
                .toString();
        };
        const QString visitsBefore = visits();
        if (c.refusedDay) {
            try {
                (void)c.write();
                ADD_FAILURE() << "written";
            } catch (const DataError& e) {
                EXPECT_EQ(e.message(), refused.arg(S(c.refusedDay)));
            }
            EXPECT_EQ(visits(), visitsBefore);
            EXPECT_EQ(summary(), before);
        } else {
            EXPECT_TRUE(c.write());
            EXPECT_NE(visits() + summary(), visitsBefore + before) << "written";
        }
        EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
    }
}

TEST_F(VisitSummary, WorkstationsSigningAndCheckingInAtOnceLeaveItRight)
{
    // Twenty unsigned visits in May besides the fixture's.
    QStringList visits{S("BV00000002")};
    for (int day = 1; day <= 19; ++day) {
        ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, at(day), QString(), QString()));
        visits << lastVisitId(1);
    }
    const auto runs = RunWorkstationProcesses(S("sign-and-check-in"), 2, QStringList{databaseName()} + visits);
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    EXPECT_EQ(count(S("tab_besuchsverlauf_dsig")), 42);
    EXPECT_EQ(summary(), S("42 2024-06-20 - 2024-06-20")) << "every visit is signed";
}

// A visit is stored with its summary and month count or not at all, and the message says it was
// not stored: trying again then stores it once.
TEST_F(VisitSummary, AVisitWaitingTooLongForItsPrescriptionIsNotStored)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString done = QDir(folder.path()).filePath(S("done"));
    WorkstationProcess editor(S("hold-prescription"), {databaseName(), done});
    ASSERT_TRUE(editor.waitUntilReady());
    db().execute(S("SET SESSION innodb_lock_wait_timeout=1"));
    const ScopeGuard timeout([] { db().execute(S("SET SESSION innodb_lock_wait_timeout=DEFAULT")); });
    try {
        (void)DbInsertVisit(db(), S("RR00000001"), 1, 2, at(31), QString(), QString());
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), 1205);
        EXPECT_TRUE(e.message().startsWith(S("Der Besuch wurde nicht gespeichert.\n"))) << e.message().toStdString();
    }
    EXPECT_EQ(count(S("tab_besuchsverlauf")), 3);
    EXPECT_EQ(summary(), S("3 2024-05-24 2024-05-17 2024-05-24"));
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());

    QFile(done).open(QIODevice::WriteOnly);
    EXPECT_EQ(editor.finish().exitCode, 0);
    ASSERT_TRUE(DbInsertVisit(db(), S("RR00000001"), 1, 2, at(31), QString(), QString()));
    EXPECT_EQ(count(S("tab_besuchsverlauf")), 4);
    EXPECT_EQ(summary(), S("4 2024-05-31 2024-05-31 2024-05-24"));
    EXPECT_EQ(VisitMonthCountsDiffer(db()), QStringList());
}

// Another desk deletes a visit while its signature is stored: the signature waits for the delete
// and finds no visit to belong to, and nothing is stored.
TEST_F(VisitSummary, ASignatureOfAVisitDeletedMeanwhileIsNotStored)
{
    LockingDesk other(databaseName(), LockingDesk::Ending::Commits,
                      {S("DELETE FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000002' AND StandortID=1")});
    ASSERT_TRUE(other.waitUntilLocked());
    EXPECT_EQ(WriteVisitSignature(db(), 1, visitAsStored(db(), S("BV00000002")), S("MVSIG1\nend\n"), at(24)),
              SignatureWrite::VisitDeleted);
    EXPECT_EQ(other.finish().lines, (QStringList{S("waited"), S("committed")}));
    EXPECT_EQ(count(S("tab_besuchsverlauf_dsig WHERE Verlauf_ID='BV00000002'")), 0);
    EXPECT_EQ(SignaturesWithoutVisit(db()), QStringList());
    // The desk deleted the row alone; the kept values follow it here.
    RepairKeptState(db());
}

// The pad is open for RR00000001's visit of 31.05. while another desk deletes it and the next
// check-in, of RR00000002, gets its number: the signature belongs to no visit there now.
TEST_F(VisitSummary, ASignatureIsNotStoredOnTheVisitThatGotItsNumberMeanwhile)
{
    Rows(db()).prescription("RR00000002", "KN00000002").insert();
    ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 1, 2, at(31), QString(), QString()));
    const SignedVisit shownOnThePad = visitAsStored(db(), S("BV00000004"));
    ASSERT_TRUE(AllWorkstationsSucceeded(RunWorkstationProcesses(S("delete-and-check-in"), 1, {databaseName()})));
    ASSERT_EQ(visitAsStored(db(), S("BV00000004")).rkvId, S("RR00000002")) << "the number was given again";
    EXPECT_EQ(WriteVisitSignature(db(), 1, shownOnThePad, S("MVSIG1\nend\n"), at(31)), SignatureWrite::VisitDeleted);
    EXPECT_EQ(count(S("tab_besuchsverlauf_dsig WHERE Verlauf_ID='BV00000004'")), 0);
}

// A check-in meets another desk's delete of the last visit, whose summary refresh then waits for
// the check-in's prescription: the server takes the check-in back as the lighter of the two, and the
// check-in is written again once the delete has committed.
TEST_F(VisitSummary, ACheckInThatMeetsADeleteInADeadlockIsStored)
{
    // The desk has changed more rows than the check-in (visits at another location), so that the
    // server takes the check-in back.
    for (int day = 1; day <= 30; ++day)
        ASSERT_TRUE(DbInsertVisit(S("RR00000001"), 3, 2, at(day), QString(), QString()));
    LockingDesk other(databaseName(), LockingDesk::Ending::RunsLastThenCommits,
                      {S("UPDATE tab_besuchsverlauf SET Bemerkung='geändert' WHERE RKV_ID='RR00000001'"),
                       S("DELETE FROM tab_besuchsverlauf WHERE Verlauf_ID='BV00000003' AND StandortID=1"),
                       S("UPDATE tab_rezepte SET BesuchteEinheiten=BesuchteEinheiten WHERE Rezept_ID='RR00000001'")});
    ASSERT_TRUE(other.waitUntilLocked());
    EXPECT_TRUE(DbInsertVisit(db(), S("RR00000001"), 1, 2, at(31), QString(), QString()));
    EXPECT_EQ(other.finish().lines, (QStringList{S("waited"), S("ran last"), S("committed")}));
    EXPECT_EQ(count(S("tab_besuchsverlauf WHERE Datum='2024-05-31 17:00:00'")), 1);
    EXPECT_EQ(lastVisitId(1), S("BV00000004")) << "above the deleted visit, whose signature the desk left";
    // The desk deleted the row alone; the kept values and its signature follow it here.
    RepairKeptState(db());
}

class ContractDelete : public Visits {
protected:
    void SetUp() override
    {
        Visits::SetUp();
        // The contract VG00000001 at location 1 with a row in every table but the invoices (a contract with
        // invoices is never deleted), and its namesake at location 2 with an invoice too.
        for (int standort : {1, 2}) {
            const Rows rows(db());
            rows.contract("VG00000001", "KN00000001").at(standort).insert();
            rows.contractCost("VG00000001", 1).at(standort).insert();
            rows.contractCost("VG00000001", 2).at(standort).insert();
            rows.contractTerm("VG00000001", 1).at(standort).insert();
            rows.contractService("VG00000001", 1).at(standort).insert();
            if (standort == 2)
                rows.invoice("VG00000001", "2024-05-31").at(standort).insert();
            rows.assignment("VG00000001", "TM00000001", "2024-05-01").at(standort).insert();
            rows.visit("BV00000001", "VG00000001", kVisitTime).at(standort).leistung(2).insert();
            rows.dayList("BV00000001").at(standort).insert();
        }
    }

    // Rows of the contract at location 1, table by table.
    static QList<int> rowsAtLocation1()
    {
        QList<int> rows;
        for (const char* where :
             {"tab_vertraege WHERE StandortID=1", "tab_vertraege_kosten WHERE Standort_ID=1",
              "tab_vertraege_laufzeit WHERE Standort_ID=1", "tab_vertrag_leistungen WHERE Standort_ID=1",
              "tab_vertraege_rechnungen WHERE Standort_ID=1", "tab_kurse_zuordnungen WHERE Standort_ID=1",
              "tab_besuchsverlauf WHERE StandortID=1", "tab_tagesliste WHERE Standort_ID=1"})
            rows << count(S(where));
        return rows;
    }
    static QList<int> complete() { return {1, 2, 1, 1, 0, 1, 1, 1}; }
    static QList<int> gone() { return {0, 0, 0, 0, 0, 0, 0, 0}; }
};

TEST_F(ContractDelete, DeletesEverythingOfTheContractAtItsLocation)
{
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::Yes).answerInputWith(typeShownCode);
    EXPECT_TRUE(DeleteContract(S("VG00000001"), 1, true));
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_EQ(rowsAtLocation1(), gone());
    EXPECT_EQ(count(S("tab_vertraege_kosten WHERE Standort_ID=2")), 2);
    EXPECT_EQ(count(S("tab_besuchsverlauf WHERE StandortID=2")), 1);
}

TEST_F(ContractDelete, DeletingAContractRemovesItsVisitsSignatureRows)
{
    // A left signature would become the signature of the next visit that takes the id.
    for (int standort : {1, 2})
        Rows(db()).visitSignature(S("BV00000001"), S("signiert")).at(standort).insert();
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::Yes).answerInputWith(typeShownCode);
    ASSERT_TRUE(DeleteContract(S("VG00000001"), 1, true));
    EXPECT_EQ(count(S("tab_besuchsverlauf_dsig WHERE Standort_ID=1")), 0);
    EXPECT_EQ(count(S("tab_besuchsverlauf_dsig WHERE Standort_ID=2")), 1) << "the other location's visit keeps its own";
}

// The card's overview saw no invoice of the contract; while desk A types the code, desk B stores one.
// A's delete keeps the contract and B's invoice whole and says why.
TEST_F(ContractDelete, AnInvoiceStoredMeanwhileKeepsTheContract)
{
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::Yes).answerInputWith([](const QString& prompt) {
        EXPECT_TRUE(
            AllWorkstationsSucceeded(RunWorkstationProcesses(S("store-contract-invoice"), 1, {databaseName()})));
        return typeShownCode(prompt);
    });
    EXPECT_FALSE(DeleteContract(S("VG00000001"), 1, true));
    EXPECT_TRUE(dialogs.wasShown(S("Zu diesem Vertrag wurden inzwischen Rechnungen generiert")));
    QList<int> mitRechnung = complete();
    mitRechnung[4] = 1;
    EXPECT_EQ(rowsAtLocation1(), mitRechnung);
}

TEST_F(ContractDelete, NothingGoesWithoutBothConfirmations)
{
    {
        PresetDialogs dialogs;
        dialogs.answer(DlgButton::No);
        EXPECT_FALSE(DeleteContract(S("VG00000001"), 1, true));
    }
    {
        // A wrong code, then giving up.
        PresetDialogs dialogs;
        dialogs.answer(DlgButton::Yes).answerInput(S("0000x")).answer(DlgButton::Abort);
        EXPECT_FALSE(DeleteContract(S("VG00000001"), 1, true));
        EXPECT_TRUE(dialogs.wasShown(S("Code nicht korrekt")));
    }
    {
        PresetDialogs dialogs;
        EXPECT_FALSE(DeleteContract(S("VG00000001"), 1, false));
        EXPECT_TRUE(dialogs.wasShown(S("Sie haben nicht die nötigen Rechte")));
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }
    EXPECT_EQ(rowsAtLocation1(), complete());
}

TEST_F(ContractDelete, AFailingStepLeavesTheContractWhole)
{
    const struct {
        const char* trigger;
        const char* table;
    } steps[] = {
        {"fail_zuordnungen", "tab_kurse_zuordnungen"}, // step 4, after three deletes
        {"fail_vertraege", "tab_vertraege"},           // the last step, after the visits went
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.table);
        SetUp();
        failDeletesOf(step.trigger, step.table);
        PresetDialogs dialogs;
        dialogs.answer(DlgButton::Yes).answerInputWith(typeShownCode);
        EXPECT_FALSE(DeleteContract(S("VG00000001"), 1, true));
        EXPECT_TRUE(dialogs.wasShown(S("Fehler beim Löschen des Vertrages!")));
        EXPECT_EQ(rowsAtLocation1(), complete());
    }

    // The visits' own error ends the operation as it stands, and takes the earlier steps back too.
    SetUp();
    failDeletesOf("fail_besuche", "tab_besuchsverlauf");
    PresetDialogs dialogs;
    dialogs.answer(DlgButton::Yes).answerInputWith(typeShownCode);
    try {
        (void)DeleteContract(S("VG00000001"), 1, true);
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().startsWith(S("Del_BV_Error:")));
    }
    EXPECT_EQ(rowsAtLocation1(), complete());
}
