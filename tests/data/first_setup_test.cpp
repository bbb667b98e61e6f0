/*
 * Runs the first set-up against emptied tables and checks that its administrator can log in, that
 * refused calls leave no rows behind, and that two simultaneous set-ups produce one winner. The
 * tests start from validData() and change single fields where they need bad input; countRows()
 * tells whether anything was written. For the race, the test program starts itself twice as
 * separate processes, which run the disabled test at the end and report their result as a line on
 * standard output.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>

#include <cstdio>
#include <gtest/gtest.h>

#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/session/first_setup.h"
#include "data/session/konfiguration.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "login_form_stand_in.h"
#include "support/server_clock.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {
// Passes all input checks. The password contains quotes, a backslash and an umlaut, so it would no
// longer match if it were altered on its way to the hash. Nachname is not set here; the login test
// expects the default "Administrator".
FirstSetupData validData()
{
    FirstSetupData data;
    data.StandortKurz = S("Mitte");
    data.StandortBezeichnung = S("Praxis Mitte");
    data.Benutzername = S("chefin");
    data.Vorname = S("Jördis");
    data.Passwort = S("Geheim \"123\" \\ü");
    return data;
}
} // namespace

// Every case starts on a database as db/schema.sql and db/reference.sql leave it.
class FirstSetup : public DbTest {
protected:
    void SetUp() override
    {
        truncate({S("tab_standorte"), S("systab_benutzer"), S("systab_benutzergruppen"), S("systab_benutzer_standorte"),
                  S("systab_ini")});
    }
    // Removes a fixed server time, so the year 2031 set by the login test doesn't carry over.
    void TearDown() override { SetServerClock(db(), {}); }

    // Rows of the tables the set-up writes.
    static int countRows()
    {
        // One sum over the five tables: 0 means nothing was written, and an equal sum before and
        // after a call means no rows were added.
        return db()
            .scalar(S("SELECT (SELECT COUNT(*) FROM tab_standorte) + (SELECT COUNT(*) FROM systab_benutzer)"
                      " + (SELECT COUNT(*) FROM systab_benutzergruppen)"
                      " + (SELECT COUNT(*) FROM systab_benutzer_standorte) + (SELECT COUNT(*) FROM systab_ini)"))
            .toInt();
    }
};

TEST_F(FirstSetup, TheAdministratorLogsInAtTheNewLocation)
{
    // "Today" is the server's: the account is valid from the server's date on.
    SetServerClock(db(), QDateTime(QDate(2031, 5, 6), QTime(8, 0)));
    RunFirstSetup(db(), validData());

    // CheckUserLogin fills this object, so the rights and names checked below are those read back
    // from the database, not the input.
    TZorvBenutzerClass user;
    EXPECT_EQ(CheckUserLogin(S("chefin"), S("Geheim \"123\" \\ü"), kFirstStandortId, user, &db()), LoginOk);
    EXPECT_TRUE(user.IstAdmin);
    EXPECT_TRUE(user.Supervisor);
    EXPECT_EQ(user.Vorname, S("Jördis"));
    EXPECT_EQ(user.Nachname, S("Administrator"));
    EXPECT_EQ(user.StandortListe, QStringList{S("1")});
    EXPECT_TRUE(user.LoeschBesuche && user.LoeschKontakte && user.LoeschBemerkungen && user.LoeschVertraege &&
                user.LoeschKurszuordnungen && user.AendForderungsmanagement && user.AendAbrechnungsmanagement);
    TZorvBenutzerClass other;
    // The beginning of the right password is not enough.
    EXPECT_EQ(CheckUserLogin(S("chefin"), S("Geheim"), kFirstStandortId, other, &db()), LoginWrongData);

    // The password is kept only as its hash.
    const SqlRows stored = db().select(S("SELECT Passwort, gueltig_von FROM systab_benutzer"));
    ASSERT_EQ(stored.rows.size(), 1u);
    // The stored text starts with the name of the hash algorithm, and no part of the password is
    // readable in it.
    EXPECT_TRUE(stored.value(0, S("Passwort")).toString().startsWith(S("$argon2id$")));
    EXPECT_FALSE(stored.value(0, S("Passwort")).toString().contains(S("Geheim")));
    EXPECT_EQ(stored.value(0, S("gueltig_von")).toDate(), QDate(2031, 5, 6));

    // The login offers the location by its short name; its settings row is a configuration document.
    const SqlRows standorte = db().select(S("SELECT Standort_ID, BezeichnungKurz, Bezeichnung FROM tab_standorte"));
    ASSERT_EQ(standorte.rows.size(), 1u);
    EXPECT_EQ(standorte.value(0, S("BezeichnungKurz")).toString(), S("Mitte"));
    EXPECT_EQ(standorte.value(0, S("Bezeichnung")).toString(), S("Praxis Mitte"));
    // Goes through the application's own data module and login form, to show that the rows are
    // usable there and not merely present.
    TDM dm(nullptr, false);
    dm.connectTo(TestServerParams(databaseName()));
    TFORM_LOGIN login;
    ASSERT_TRUE(dm.LoadTableList(&login));
    // The set-up writes two settings rows, one for id 0 and one for the new location 1, and both
    // must load.
    for (const char* standort : {"0", "1"}) {
        TKonfiguration konfiguration(&dm);
        EXPECT_TRUE(konfiguration.Load(S(standort))) << standort;
    }
}

TEST_F(FirstSetup, RefusedOnADatabaseInUseWithoutWritingAnything)
{
    RunFirstSetup(db(), validData());
    const int before = countRows();
    FirstSetupData second = validData();
    // A different user name, so the refusal can't come from a duplicate name.
    second.Benutzername = S("zweiter");
    EXPECT_THROW(RunFirstSetup(db(), second), DataError);
    EXPECT_EQ(countRows(), before);

    // Users without a location count as well (the demo's administrator has none).
    truncate({S("tab_standorte")});
    try {
        RunFirstSetup(db(), second);
        ADD_FAILURE() << "a database with users was set up";
    } catch (const DataError& e) {
        EXPECT_TRUE(e.message().startsWith(S("Die Datenbank hat bereits Standorte oder Benutzer."))) << e.what();
    }
    // The refused call must not have put a location back into the table just emptied.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_standorte")).toInt(), 0);
}

TEST_F(FirstSetup, RefusedWithoutTheSchema)
{
    db().execute(S("RENAME TABLE systab_ini TO systab_ini_saved"));
    // The guard renames the table back however the test ends. Otherwise later tests would run
    // without systab_ini.
    const auto restore = qScopeGuard([] { db().execute(S("RENAME TABLE systab_ini_saved TO systab_ini")); });
    try {
        RunFirstSetup(db(), validData());
        ADD_FAILURE() << "set up without systab_ini";
    } catch (const DataError& e) {
        // The message has to name the script to load, not just pass on the server's error.
        EXPECT_TRUE(e.message().contains(S("db/schema.sql"))) << e.what();
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_standorte")).toInt(), 0);
}

TEST_F(FirstSetup, BadInputIsNamedAndNothingWritten)
{
    // A plain function pointer is enough, as the lambdas capture nothing. Each one spoils a single
    // field of otherwise valid data.
    struct Case {
        void (*change)(FirstSetupData&);
        const char* message;
    };
    // Lengths are tested one above the limit, for example 31 characters where 30 are allowed. The
    // passwords with a blank at either end have nine characters, so they pass the minimum of 8 and
    // reach the rule about blanks.
    const Case cases[] = {
        {[](FirstSetupData& d) { d.StandortKurz = S("  "); }, "Die Kurzbezeichnung des Standorts fehlt."},
        {[](FirstSetupData& d) { d.StandortKurz = QString(31, u'x'); },
         "Die Kurzbezeichnung des Standorts darf höchstens 30 Zeichen lang sein."},
        {[](FirstSetupData& d) { d.StandortBezeichnung = QString(101, u'ä'); },
         "Die Bezeichnung des Standorts darf höchstens 100 Zeichen lang sein."},
        {[](FirstSetupData& d) { d.Benutzername.clear(); }, "Der Benutzername fehlt."},
        {[](FirstSetupData& d) { d.Nachname = QString(51, u'n'); },
         "Der Nachname darf höchstens 50 Zeichen lang sein."},
        {[](FirstSetupData& d) { d.Passwort = S("1234567"); }, "Das Passwort muss mindestens 8 Zeichen lang sein."},
        {[](FirstSetupData& d) { d.Passwort = S(" 12345678"); },
         "Das Passwort darf nicht mit Leerzeichen beginnen oder enden."},
        {[](FirstSetupData& d) { d.Passwort = S("12345678 "); },
         "Das Passwort darf nicht mit Leerzeichen beginnen oder enden."},
    };
    for (const Case& c : cases) {
        FirstSetupData data = validData();
        c.change(data);
        // The check on its own and the set-up must name the same problem in the same words.
        EXPECT_EQ(CheckFirstSetupData(data), S(c.message));
        try {
            RunFirstSetup(db(), data);
            ADD_FAILURE() << c.message;
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), S(c.message));
        }
        EXPECT_EQ(countRows(), 0) << c.message;
    }
    // Names at their column widths fit.
    FirstSetupData longest = validData();
    // The limit counts characters, not bytes: 30 times ö takes 60 bytes in UTF-8 and still fits.
    // An empty answer from the check means valid.
    longest.StandortKurz = QString(30, u'ö');
    longest.Benutzername = QString(50, u'b');
    EXPECT_EQ(CheckFirstSetupData(longest), QString());
    RunFirstSetup(db(), longest);
    EXPECT_EQ(db().scalar(S("SELECT BezeichnungKurz FROM tab_standorte")).toString(), QString(30, u'ö'));
}

TEST_F(FirstSetup, OfTwoWorkstationsAtOnceOneWins)
{
    // Both writers wait behind a table lock and start together when it goes.
    auto holder = openSecondConnection(S("mvt_holder"));
    // A WRITE lock also stops other sessions from reading the table, so neither process can get
    // past its first access to it.
    holder->execute(S("LOCK TABLES tab_standorte WRITE"));
    QProcess workstations[2];
    for (int i = 0; i < 2; ++i) {
        // The child processes have no access to this test's objects; they learn the database and
        // their user name from the environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("MOVANTA_FIRST_SETUP_DATABASE"), databaseName());
        env.insert(S("MOVANTA_FIRST_SETUP_USER"), S("platz%1").arg(i));
        workstations[i].setProcessEnvironment(env);
        // Error output goes straight to the console, while standard output is kept for reading the
        // answer.
        workstations[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The filter selects just the workstation test, which a normal run skips because of its
        // DISABLED_ prefix.
        workstations[i].start(
            QCoreApplication::applicationFilePath(),
            {S("--gtest_also_run_disabled_tests"), S("--gtest_filter=DISABLED_FirstSetupWorkstation.*")});
    }
    // Releasing the lock before both sessions wait would let one finish early, and there would be
    // no race. After a timeout the EXPECT still lets the test go on to UNLOCK TABLES, so the
    // children aren't left waiting.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return holder
                       ->scalar(S("SELECT COUNT(*) FROM information_schema.processlist WHERE db=? AND state LIKE "
                                  "'Waiting for table%'"),
                                {databaseName()})
                       .toInt() >= 2;
        },
        30000))
        << "both workstations wait for the tables";
    holder->execute(S("UNLOCK TABLES"));

    QStringList answers;
    for (QProcess& p : workstations) {
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString output = QString::fromUtf8(p.readAllStandardOutput());
        // GoogleTest prints its own lines around the answer, so the marker is searched for. It is
        // 10 characters long, hence at + 10, and the text is taken up to the end of the line.
        const qsizetype at = output.indexOf(S("Ergebnis: "));
        ASSERT_GE(at, 0) << output.toStdString();
        answers << output.mid(at + 10).section(u'\n', 0, 0);
    }
    // Either the later one sees the winner's rows or its insert collides with them.
    EXPECT_EQ(answers.count(S("angelegt")), 1) << answers.join(u'|').toStdString();
    EXPECT_EQ(answers.filter(S("Die Datenbank hat bereits Standorte oder Benutzer.")).size(), 1)
        << answers.join(u'|').toStdString();
    // The loser must leave nothing behind: one user, one assignment and the two settings rows all
    // belong to the winner.
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_benutzer")).toInt(), 1);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_benutzer_standorte")).toInt(), 1);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM systab_ini")).toInt(), 2);
}

// One workstation of OfTwoWorkstationsAtOnceOneWins, run in a process of its own.
TEST(DISABLED_FirstSetupWorkstation, Run)
{
    DbConnection connection(S("mvt_workstation"));
    connection.open(TestServerParams(qEnvironmentVariable("MOVANTA_FIRST_SETUP_DATABASE")));
    FirstSetupData data = validData();
    data.Benutzername = qEnvironmentVariable("MOVANTA_FIRST_SETUP_USER");
    // Stands unless the set-up throws; then the error text becomes the answer.
    QString answer = S("angelegt");
    try {
        RunFirstSetup(connection, data);
    } catch (const DataError& e) {
        answer = e.message();
    }
    // The parent test looks for this exact marker and reads the rest of the line.
    std::printf("Ergebnis: %s\n", answer.toUtf8().constData());
    std::fflush(stdout);
}
