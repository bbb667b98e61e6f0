// "movanta-admin check" as an administrator runs it on a database: it names each kept value that
// differs from its rows and fails, and with --repair sets them from the rows.
#include <QProcess>

#include <gtest/gtest.h>

#include "data/core/scope_guard.h"
#include "data/domain/kept_state.h"
#include "data/session/schema_version.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

class AdminCheck : public DbTest {
protected:
    // The command on the suite's database, the database password on standard input; its exit
    // code and what it printed.
    static int Check(const QStringList& more, QString& output, const QString& database = databaseName())
    {
        const ConnectionParams server = TestServerParams(databaseName());
        QStringList arguments{S("check"),      S("--host"), server.host, S("--port"), QString::number(server.port),
                              S("--database"), database,    S("--user"), server.user};
        if (!server.unixSocket.isEmpty())
            arguments << S("--socket") << server.unixSocket;
        QProcess admin;
        admin.start(S(MOVANTA_ADMIN_PROGRAM), arguments + more);
        EXPECT_TRUE(admin.waitForStarted());
        admin.write(server.password.toUtf8() + '\n');
        admin.closeWriteChannel();
        EXPECT_TRUE(admin.waitForFinished());
        output = QString::fromUtf8(admin.readAllStandardOutput() + admin.readAllStandardError());
        return admin.exitStatus() == QProcess::NormalExit ? admin.exitCode() : -1;
    }
};

TEST_F(AdminCheck, NamesTheDifferencesAndRepairsThemOnRequest)
{
    Rows rows(db());
    rows.prescription(S("RR00000001"), S("KN00000001")).insert();
    rows.visit(S("BV00000001"), S("RR00000001"), S("2025-06-10T17:00:00")).leistung(2).insert();
    QString output;
    ASSERT_EQ(Check({}, output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(S("Alle gespeicherten Summen stimmen mit ihren Zeilen überein.")))
        << output.toStdString();

    // A stage written without the prescription's billing state.
    rows.billingStage(S("RR00000001"), S("TA"), S("2025-06-30")).TableRow::insert();
    const QString line = S("RR00000001 (Standort 1) AbgerechnetBis: gespeichert NULL, aus den Zeilen 2025-06-30");
    EXPECT_EQ(Check({}, output), 1);
    EXPECT_TRUE(output.contains(line)) << output.toStdString();
    EXPECT_EQ(KeptStateDifferences(db()).size(), 1u) << "the check alone writes nothing";

    EXPECT_EQ(Check({S("--repair")}, output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(line)) << output.toStdString();
    EXPECT_TRUE(KeptStateDifferences(db()).empty());
}

// Only a database of the program's own schema version is checked; whatever keeps the check from
// running ends with a code of its own, never with that of "differences found" or "all agree".
TEST_F(AdminCheck, ChecksOnlyTheProgramsSchemaVersion)
{
    const int program = SchemaVersionOfProgram();
    const ScopeGuard restore([program] {
        db().execute(S("UPDATE systab_schema_version SET Version = ? WHERE Version <> ?"), {program, program});
    });
    const struct {
        const char* title;
        int version;
        const char* advice;
    } cases[] = {
        {"older", program - 1, "movanta-admin upgrade"},
        {"newer", program + 1, "aktualisieren Sie Movanta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        db().execute(S("UPDATE systab_schema_version SET Version = ?"), {c.version});
        for (const QStringList& more : {QStringList(), QStringList{S("--repair")}}) {
            QString output;
            EXPECT_EQ(Check(more, output), 3) << output.toStdString();
            EXPECT_TRUE(output.contains(S("nicht geprüft"))) << output.toStdString();
            EXPECT_TRUE(output.contains(S("Version %1").arg(c.version))) << output.toStdString();
            EXPECT_TRUE(output.contains(S("Version %1").arg(program))) << output.toStdString();
            EXPECT_TRUE(output.contains(S(c.advice))) << output.toStdString();
            EXPECT_FALSE(output.contains(S("stimmen"))) << output.toStdString();
        }
    }
    QString output;
    EXPECT_EQ(Check({}, output, databaseName() + S("_fehlt")), 3) << output.toStdString();
    EXPECT_TRUE(output.contains(S("nicht geprüft"))) << output.toStdString();
}

// A signature whose visit is gone would pass to the next visit given its number: the check names
// it, and the repair removes it.
TEST_F(AdminCheck, NamesSignaturesWithoutTheirVisitAndRemovesThemOnRequest)
{
    truncate({S("tab_rezepte"), S("tab_rezepte_ar"), S("tab_besuchsverlauf"), S("tab_besuchsverlauf_monate"),
              S("tab_besuchsverlauf_dsig")});
    Rows rows(db());
    rows.prescription(S("RR00000001"), S("KN00000001")).insert();
    rows.visit(S("BV00000001"), S("RR00000001"), S("2025-06-10T17:00:00")).leistung(2).insert();
    rows.visitSignature(S("BV00000001"), S("MVSIG1\nend\n")).insert();
    rows.visitSignature(S("BV00000002"), S("MVSIG1\nend\n")).at(2).insert();
    QString output;
    EXPECT_EQ(Check({}, output), 1);
    EXPECT_TRUE(output.contains(S("Unterschrift ohne Besuch: BV00000002 (Standort 2)\n1 Abweichungen.")))
        << output.toStdString();
    EXPECT_EQ(SignaturesWithoutVisit(db()).size(), 1) << "the check alone writes nothing";

    EXPECT_EQ(Check({S("--repair")}, output), 0) << output.toStdString();
    EXPECT_EQ(SignaturesWithoutVisit(db()), QStringList());
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig")).toInt(), 1) << "the visit's stays";
}

// Older versions left the signature of a deleted visit to the next visit given its number: taken
// before that visit's check-in, the check names it and the repair removes it. A signature taken
// after its check-in stays, also when the visit was dated at its course's start or moved into a
// later course since.
TEST_F(AdminCheck, NamesSignaturesTakenBeforeTheirVisitAndRemovesThemOnRequest)
{
    truncate({S("tab_rezepte"), S("tab_rezepte_ar"), S("tab_besuchsverlauf"), S("tab_besuchsverlauf_monate"),
              S("tab_besuchsverlauf_dsig"), S("tab_tagesliste"), S("tab_besuchsverlauf_details")});
    Rows rows(db());
    rows.prescription(S("RR00000001"), S("KN00000001")).insert();
    const struct {
        const char* verlaufId;
        const char* datum;
        const char* ankunft; // the arrival its day-list row keeps
        bool moved;          // has a detail row: moved into a course
        const char* signed_;
        bool named;
    } cases[] = {
        {"BV00000001", "2025-06-10T17:00:00", nullptr, false, "2025-06-10T17:01:00", false},
        {"BV00000002", "2025-06-10T17:00:00", nullptr, false, "2025-06-10T16:40:00", true},
        {"BV00000003", "2025-06-10T09:00:00", "2025-06-10T08:55:00", false, "2025-06-10T08:56:00", false},
        {"BV00000004", "2025-06-10T09:00:00", "2025-06-10T08:55:00", false, "2025-06-10T08:30:00", true},
        {"BV00000005", "2025-06-10T10:00:00", nullptr, true, "2025-06-10T08:01:00", false},
        {"BV00000006", "2025-06-10T10:00:00", nullptr, true, "2025-06-09T18:00:00", true},
    };
    QStringList named;
    for (const auto& c : cases) {
        rows.visit(S(c.verlaufId), S("RR00000001"), S(c.datum)).leistung(2).insert();
        if (c.ankunft)
            rows.dayList(S(c.verlaufId)).set("Ankunft", S(c.ankunft)).insert();
        if (c.moved)
            rows.visitSeries(S(c.verlaufId), S("TM00000001")).insert();
        rows.visitSignature(S(c.verlaufId), S("MVSIG1\nend\n")).set("Erfassungszeitpunkt", S(c.signed_)).insert();
        if (c.named)
            named << S("%1 (Standort 1)").arg(S(c.verlaufId));
    }
    QString output;
    EXPECT_EQ(Check({}, output), 1);
    for (const QString& signature : named)
        EXPECT_TRUE(output.contains(S("Unterschrift vor dem Check-in ihres Besuchs: ") + signature + u'\n'))
            << output.toStdString();
    EXPECT_TRUE(output.contains(S("\n3 Abweichungen."))) << output.toStdString();
    EXPECT_EQ(SignaturesBeforeTheirVisit(db()), named) << "the check alone writes nothing";

    EXPECT_EQ(Check({S("--repair")}, output), 0) << output.toStdString();
    EXPECT_EQ(SignaturesBeforeTheirVisit(db()), QStringList());
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig")).toInt(), 3) << "the visits' own stay";
}

} // namespace
