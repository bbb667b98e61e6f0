// "movanta-admin check" as an administrator runs it on a database: it names each kept value that
// differs from its rows and fails, and with --repair sets them from the rows.
#include <QProcess>

#include <gtest/gtest.h>

#include "data/domain/kept_state.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

class AdminCheck : public DbTest {
protected:
    // The command on the suite's database, the database password on standard input; its exit
    // code and what it printed.
    static int Check(const QStringList& more, QString& output)
    {
        const ConnectionParams server = TestServerParams(databaseName());
        QStringList arguments{S("check"),      S("--host"),    server.host, S("--port"), QString::number(server.port),
                              S("--database"), databaseName(), S("--user"), server.user};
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

} // namespace
