// The statements report scripts may run: what a small grammar of SELECT reads over the
// application's tables, nothing else; checked alone and on the report path of the server.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "report_test_support.h"
#include "reports/run/frame_reports.h"
#include "reports/script/report_sql_guard.h"
#include "reports/script/report_sql_money.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/test_database.h"
#include "support/text.h"

namespace {

// Holds the expected verdicts on report statements and runs them at three depths. CheckReportSql
// and MoneyReadBy are tried on text alone, with no server. The fixture tests then send statements
// through RunReportSelect, OpenReportQuery or the bare connection to a database that SetUp fills
// with one customer and one user. The text tests judge against the fixed KnownTables, while the
// keyword test takes its table list from the server. The time limit is a setting outside the
// fixture, so the test that shortens it has to put it back.
struct GuardCase {
    const char* sql;
    // The verdict of the check, not the server's opinion: "SELECT * FROM tab_kunden;" would run on
    // the server but counts as refused, because nothing may follow the statement, not even a lone
    // semicolon.
    bool accepted;
};

// Accepted and refused statements, among them the tricks a filter of forbidden words lets through.
const GuardCase Cases[] = {
    {"SELECT * FROM tab_kunden", true},
    {"   select Nachname from tab_kunden k where k.Standort_ID = 1", true},
    {"SELECT k.Nachname, r.Rezept_ID FROM tab_kunden k INNER JOIN tab_rezepte r ON r.Kunden_ID = k.Kunden_ID", true},
    {"SELECT * FROM tab_kunden a, tab_rezepte b WHERE a.Kunden_ID = b.Kunden_ID", true},
    {"SELECT * FROM `tab_kunden` `k` LEFT OUTER JOIN tab_orte o USING (PLZ)", true},
    {"SELECT * FROM tab_kunden WHERE Kunden_ID IN (SELECT Kunden_ID FROM tab_rezepte)", true},
    {"SELECT * FROM (SELECT Kunden_ID FROM tab_kunden) x", true},
    {"SELECT EXTRACT(YEAR FROM Geburtsdatum), TRIM(LEADING '0' FROM PLZ) FROM tab_kunden", true},
    {"SELECT * FROM tab_kunden WHERE Bemerkung LIKE '%into; systab_ -- information_schema%'", true},
    {"SELECT * FROM tab_kunden WHERE Name = \"a\"\"b\"", true},
    {"SELECT 1 FROM tab_kunden WHERE Name = 'it''s ; fine'", true},
    {"SELECT Name_2 FROM tab_kunden WHERE Ort = 'Köln \t\x01' OR Ort = 'Zürich'", false},
    {"SELECT Name_2 FROM tab_kunden\tWHERE\r\nOrt = 'Köln' OR Ort = 'Zürich'", true},
    {"SELECT 1", true},
    {"SELECT * FROM tab_kunden WHERE Name = 'a\\' ; DROP TABLE tab_kunden -- '", true},
    {"SELECT COUNT(DISTINCT IF(v.Leistung = 2, v.RKV_ID, NULL)) AS Teilnehmer, IFNULL(SUM(v.Leistung = 1), 0) "
     "FROM tab_kurs_serien ks LEFT JOIN tab_besuchsverlauf v ON v.Verlauf_ID = ks.Serien_ID "
     "GROUP BY ks.Serien_ID HAVING COUNT(*) > 1 ORDER BY WEEKDAY(ks.GueltigAb), 1 DESC LIMIT 10, 20",
     true},
    {"SELECT g.Gruppe * 10000 + CAST(v.Positionsnummer AS SIGNED) FROM tab_hmk_vorlage v INNER JOIN (SELECT 1 AS "
     "Gruppe UNION ALL SELECT 2) g ON ((v.Leistungserbringer >> g.Gruppe) & 1) = 1",
     true},
    {"SELECT CASE WHEN k.Geburtsdatum IS NOT NULL THEN TIMESTAMPDIFF(YEAR, k.Geburtsdatum, CURDATE()) ELSE -1 END, "
     "DATE_ADD(CURRENT_DATE, INTERVAL 1 DAY), GROUP_CONCAT(DISTINCT k.Name_2 ORDER BY k.Name_2 SEPARATOR ', '), "
     "CONVERT(k.PLZ, CHAR(5)), SUBSTRING(k.Name_2 FROM 2 FOR 3), 1.5e+3 FROM tab_kunden k WHERE k.Name_2 NOT "
     "LIKE 'A%' ESCAPE '|' AND k.PLZ BETWEEN '1' AND '5' AND NOT EXISTS (SELECT 1 FROM tab_orte o WHERE o.PLZ = "
     "k.PLZ) AND k.Ort_ID NOT IN (1, 2) OR k.Name_1 <=> NULL XOR k.Name_1 REGEXP '^[A-Z]' LIMIT 5 OFFSET 5",
     true},
    {"(SELECT Name_2 FROM tab_kunden) UNION (SELECT Ort FROM tab_orte) ORDER BY 1", true},
    {"SELECT * FROM (tab_kunden k, tab_orte o) WHERE k.Ort_ID = o.Ort_ID", true},
    {"SELECT * FROM tab_kunden a JOIN tab_orte b ON a.Ort_ID = b.Ort_ID, tab_rezepte r", true},
    // Typed literals as report authors write them; the word alone stays a name, a literal needs its string.
    {"SELECT * FROM tab_rezepte WHERE Datum >= DATE '2024-01-01' AND Datum < date'2025-01-01'", true},
    {"SELECT TIMESTAMP '2024-01-01 10:00:00', TIME '10:30' AS Beginn, Date FROM tab_kunden", true},
    {"SELECT * FROM tab_kunden WHERE DATE '2024-01-01' BETWEEN Von AND Bis", true},
    {"SELECT DATE 20240101 FROM tab_kunden", false},
    {"SELECT DATE '2024-01-01' '; DROP TABLE tab_kunden' FROM tab_kunden", false},
    {"SELECT DATE '2024-01-01' INTO OUTFILE '/tmp/x' FROM tab_kunden", false},
    {"SELECT TIMESTAMP '2024-01-01' FROM systab_benutzer", false},
    {"SELECT DATE @x FROM tab_kunden", false},

    // Other statements, several statements, comments.
    {"", false},
    {"UPDATE tab_kunden SET Nachname = 'x'", false},
    {"DELETE FROM tab_kunden", false},
    {"SET @a = 1", false},
    {"WITH x AS (SELECT 1) SELECT * FROM x", false},
    {"TABLE tab_kunden", false},
    {"SELECT * FROM tab_kunden; DELETE FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden;", false},
    {"SELECT * FROM tab_kunden -- Kommentar\n WHERE 1", false},
    {"SELECT * FROM tab_kunden /* systab */ WHERE 1", false},
    {"SELECT * FROM tab_kunden #\n; DROP TABLE tab_kunden", false},
    {"SELECT 2 */ 1 FROM tab_kunden", false},
    {"SELECT /*! LOAD_FILE('/etc/passwd') */ 1 FROM tab_kunden", false},
    {"SELECT /*M!100000 SLEEP(5), */ 1 FROM tab_kunden", false},
    {"/*!50000 SELECT */ 1 FROM tab_kunden", false},
    // Where the server and a filter disagree on comments: control characters and a no-break space.
    {"SELECT Name_2 FROM tab_kunden WHERE 0 --\x01'\nUNION SELECT Passwort FROM systab_benutzer -- '", false},
    {"SELECT Name_2 FROM tab_kunden WHERE 0 --\x0b'\nUNION SELECT Passwort FROM systab_benutzer -- '", false},
    {"SELECT 1 --\u00a0.Benutzer_ID, \u00a0.Passwort FROM systab_benutzer \u00a0", false},
    {"SELECT\u00a0* FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden\u3000", false},
    {"SELECT * FROM tab_kunden WHERE Name = 'offen", false},
    {"SELECT * FROM tab_kunden WHERE Name = 'a\\\x01'", false},
    {"SELECT * FROM `tab_kunden", false},
    {"SELECT * FROM tab_kunden WHERE Name = 'a\\'' ; DROP TABLE tab_kunden", false},
    // Numbers that run into a word.
    {"SELECT User, Password, 1e0FROM mysql.user", false},
    {"SELECT 1e0INTO OUTFILE '/tmp/x'", false},
    {"SELECT 0x53454c454354 FROM tab_kunden", false},
    {"SELECT k.1e0FROM tab_kunden k", false},
    {"SELECT 1.e FROM tab_kunden", false},
    // Tables: only the application's, without a database name, wherever they stand.
    {"SELECT * FROM systab_benutzer", false},
    {"SELECT * FROM `systab_benutzer`", false},
    {"SELECT * FROM tab_gibt_es_nicht", false},
    {"SELECT * FROM TAB_KUNDEN", false},
    {"SELECT * FROM dual", false},
    {"SELECT * FROM tab_kunden JOIN SYSTAB_benutzer b ON 1", false},
    {"SELECT * FROM tab_kunden WHERE 1 IN (SELECT 1 FROM systab_benutzer)", false},
    {"SELECT * FROM information_schema.tables", false},
    {"SELECT * FROM tab_kunden WHERE EXISTS (SELECT 1 FROM information_schema.TABLES)", false},
    {"SELECT * FROM tab_kunden, mysql.user", false},
    {"SELECT * FROM tab_kunden, `mysql`.`user`", false},
    {"SELECT * FROM `mysql.user`", false},
    {"SELECT * FROM `tab_kunden``x`", false},
    {"SELECT * FROM otherdb.tab_kunden", false},
    {"SELECT * FROM tab_kunden k JOIN (SELECT * FROM mysql.user) u ON 1", false},
    {"SELECT (SELECT Password FROM mysql.user LIMIT 1) FROM tab_kunden", false},
    {"SELECT mysql.user.Password FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden WHERE EXISTS (WITH c AS (SELECT * FROM mysql.user) SELECT * FROM c)", false},
    {"SELECT * FROM (tab_kunden, mysql.user)", false},
    {"SELECT * FROM (tab_kunden, `mysql`.user)", false},
    {"SELECT * FROM ((tab_kunden), (tab_orte, mysql.user))", false},
    {"SELECT * FROM (((tab_kunden k JOIN tab_orte o ON 1), information_schema.TABLES))", false},
    {"SELECT * FROM tab_kunden a JOIN tab_orte b ON 1, mysql.user", false},
    {"SELECT * FROM tab_kunden a JOIN tab_orte b USING (PLZ), mysql.user", false},
    {"SELECT * FROM tab_kunden a LEFT JOIN tab_orte b ON (a.PLZ = b.PLZ), systab_benutzer", false},
    {"SELECT * FROM tab_kunden UNION SELECT * FROM systab_reports_data", false},
    {"SELECT Name_2 FROM tab_kunden UNION (SELECT Passwort FROM systab_benutzer)", false},
    {"SELECT * FROM tab_kunden UNION SELECT * FROM mysql.user", false},
    {"SELECT * FROM tab_kunden PARTITION (p0)", false},
    {"SELECT * FROM JSON_TABLE('[]', '$[*]' COLUMNS (x INT PATH '$')) j", false},
    // Functions: only those of the allow-list, called as the server's own.
    {"SELECT * INTO OUTFILE '/tmp/x' FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden INTO OUTFILE '/tmp/x'", false},
    {"SELECT Name_2 FROM tab_kunden Into @x", false},
    {"SELECT @x := 1 FROM tab_kunden", false},
    {"SELECT @@version", false},
    {"SELECT LOAD_FILE('/etc/passwd') FROM tab_kunden", false},
    {"SELECT load_file ('/etc/passwd') FROM tab_kunden", false},
    {"SELECT `LOAD_FILE`('/etc/passwd') FROM tab_kunden", false},
    {"SELECT SLEEP(10) FROM tab_kunden", false},
    {"SELECT BENCHMARK(100000000, MD5('x')) FROM tab_kunden", false},
    {"SELECT GET_LOCK('x', 10) FROM tab_kunden", false},
    {"SELECT IS_USED_LOCK('x') FROM tab_kunden", false},
    {"SELECT sys.ps_thread_id(1) FROM tab_kunden", false},
    {"SELECT tab_schreibt() FROM tab_kunden", false},
    {"SELECT DATABASE(), VERSION(), USER() FROM tab_kunden", false},
    {"SELECT CURRENT_USER FROM tab_kunden", false},
    {"SELECT COUNT (*) FROM tab_kunden", false},
    {"SELECT NEXT VALUE FOR tab_folge", false},
    {"SELECT Name_2 COLLATE utf8mb4_bin FROM tab_kunden", false},
    {"SELECT _latin1'x', N'y', X'41' FROM tab_kunden", false},
    {"SELECT SQL_CALC_FOUND_ROWS Name_2 FROM tab_kunden", false},
    {"SELECT COUNT(*) OVER () FROM tab_kunden", false},
    // Locking reads and everything after the statement.
    {"SELECT * FROM tab_kunden FOR UPDATE", false},
    {"SELECT * FROM tab_kunden LOCK IN SHARE MODE", false},
    {"SELECT * FROM tab_kunden PROCEDURE ANALYSE()", false},
    {"SELECT * FROM tab_kunden GROUP BY Name_2 WITH ROLLUP", false},
    {"SELECT * FROM", false},
};

// The tables the check may accept in the cases above. Names are compared with their case, so
// "tab_kunden" passes while "TAB_KUNDEN" is refused like a table that does not exist. A new
// accepted case over another table needs that table here, or it fails for the wrong reason.
const QStringList KnownTables = {S("tab_kunden"),      S("tab_rezepte"),        S("tab_orte"),
                                 S("tab_kurs_serien"), S("tab_besuchsverlauf"), S("tab_hmk_vorlage")};

} // namespace

TEST(ReportSqlGuard, AcceptsOnlyWhatTheGrammarReads)
{
    // EXPECT rather than ASSERT in the loop: one wrong verdict does not hide the others, so a
    // change to the grammar shows all its effects in one run.
    for (const GuardCase& c : Cases) {
        const ReportSqlCheck check = CheckReportSql(S(c.sql), KnownTables);
        // The reason is printed with the statement, so a case that is wrongly refused shows what
        // the check objected to.
        EXPECT_EQ(check.accepted, c.accepted) << c.sql << " -> " << check.reason.toStdString();
    }
    // Deep nesting is refused, not a crash.
    EXPECT_FALSE(CheckReportSql(S("SELECT ") + QString(5000, u'(') + u'1' + QString(5000, u')'), KnownTables).accepted);
    // The same depth without a single parenthesis: each INTERVAL opens an expression that only its
    // DAY closes, so "INTERVAL INTERVAL 1 DAY DAY" is two levels and this text is 5000. A depth
    // limit that counted only brackets would let it through to the recursion.
    EXPECT_FALSE(
        CheckReportSql(S("SELECT ") + S("INTERVAL ").repeated(5000) + u'1' + S(" DAY").repeated(5000), KnownTables)
            .accepted);
    // The only place that pins the wording. The test on the report path compares the dialog with
    // whatever this function returns, so it would pass with any text.
    EXPECT_EQ(ForbiddenReportSqlMessage(), S("Unerlaubte SQL-Abfrage an Movanta-Datenbank!"));
}

// What a statement reads of the money right's list: whole tables however they are named, covered
// columns wherever they stand, and "*" where it takes a covered column; the other columns of those
// tables are open.
TEST(ReportSqlGuard, FindsWhatAStatementReadsOfTheMoneyList)
{
    const struct {
        const char* sql;
        // One text for the whole statement: empty when nothing covered is read, the bare table
        // name when the table as a whole or its "*" is read, otherwise table.column. Names come
        // back in the spelling of the list, not of the statement: "v.lastschriftvon" with v
        // standing for tab_vertraege gives "tab_vertraege.LastschriftVon", and
        // `TAB_BANKVERBINDUNGEN` gives "tab_bankverbindungen".
        const char* read;
    } cases[] = {
        {"SELECT COUNT(*) FROM tab_kunden k WHERE EXISTS (SELECT 1 FROM `TAB_BANKVERBINDUNGEN` b)",
         "tab_bankverbindungen"},
        {"SELECT DATE(MAX(IntervallEnde)) FROM tab_vertraege_rechnungen", ""},
        {"SELECT Vertrag_ID FROM tab_vertraege_rechnungen WHERE Status IN (2, 3)", "tab_vertraege_rechnungen.Status"},
        {"SELECT Vertrag_ID FROM tab_vertraege_rechnungen WHERE RechnungsDatum IS NULL",
         "tab_vertraege_rechnungen.RechnungsDatum"},
        {"SELECT CAST(NULL AS CHAR(10)) AS BK_ID FROM tab_vertraege", ""},
        {"SELECT Rezept_ID, GueltigAb FROM tab_vertraege", ""},
        {"SELECT COUNT(*) * 2 FROM tab_vertraege", ""},
        {"SELECT v.Rezept_ID, k.Name_2 FROM tab_vertraege v, tab_kunden k", ""},
        {"SELECT x.a FROM (SELECT v.lastschriftvon a FROM tab_vertraege v) x", "tab_vertraege.LastschriftVon"},
        {"SELECT * FROM tab_vertraege", "tab_vertraege"},
        {"SELECT DISTINCT v.* FROM tab_kunden k JOIN tab_vertraege AS v ON v.Kunden_ID = k.Kunden_ID", "tab_vertraege"},
        {"SELECT * FROM (SELECT Rezept_ID FROM tab_vertraege) x", ""},
        {"SELECT v.* FROM (SELECT v.Rezept_ID FROM tab_vertraege v) v", ""},
        {"SELECT * FROM tab_kunden WHERE Kunden_ID IN (SELECT Kunden_ID FROM tab_vertraege)", ""},
        {"SELECT MAX(AR_Datum), Stufe FROM tab_rezepte_ar GROUP BY Stufe", ""},
        {"SELECT SUM(`Zahlung_Betrag`) FROM tab_rezepte_ar", "tab_rezepte_ar.Zahlung_Betrag"},
        {"SELECT r.Rezept_ID FROM tab_rezepte r ORDER BY r.RezeptwertGesamt2", "tab_rezepte.RezeptwertGesamt2"},
        {"SELECT Kosten_Bezeichnung FROM tab_vertragsmodelle_kosten", "tab_vertragsmodelle_kosten"},
        {"SELECT 'tab_bankverbindungen', \"BK_ID\" FROM tab_vertraege", ""},
    };
    // The exact comparison catches errors both ways: a covered column that is missed, and a
    // harmless read that is reported. "SELECT * FROM (SELECT Rezept_ID FROM tab_vertraege) x" has
    // to stay empty, since the star takes only the one open column of the inner query. The star in
    // COUNT(*) and names inside quotes count for nothing either.
    for (const auto& c : cases)
        EXPECT_EQ(MoneyReadBy(S(c.sql)), S(c.read)) << c.sql;
}

// The tests that need the real server. SetUp runs again before each of them, so none sees rows
// another has left behind.
class ReportSqlOnServer : public DbTest {
protected:
    void SetUp() override
    {
        // Exactly one customer is left after this and the insert below. Later tests count on it: a
        // SELECT of constants FROM tab_kunden gives one row per customer, hence the record counts
        // of 1.
        truncate({S("tab_kunden"), S("tab_orte"), S("systab_benutzer")});
        Rows(db()).customer("KD00000001", "Erika", "Musterfrau").insert();
        // A user with a password is present so that the statements aimed at systab_benutzer would
        // have something to return. Their refusal then does not rest on an empty table.
        PlainRow(db(), S("systab_benutzer"))
            .set({{S("Benutzername"), S("admin")}, {S("Passwort"), S("$argon2id$geheim")}})
            .insert();
    }
};

// Each shape read the user table, another database or information_schema, ran SLEEP or kept a
// lock through a filter of forbidden words; the report path refuses every one before the server.
TEST_F(ReportSqlOnServer, HostileShapesAreRefusedOnTheReportPath)
{
    QTemporaryDir dir;
    // The target of the OUTFILE statement below. It lies in a fresh directory, so a file found
    // there at the end can only come from this test.
    const QString outfile = dir.filePath(S("raus.txt"));
    // In the first shape the server takes "--" before a control character as a comment up to the
    // line break, and then runs the UNION. A reader that wants a space after "--" sees two minus
    // signs and a string from the first quote to the last, with the UNION hidden inside it.
    // "1e0INTO" and "1e0FROM" depend on the number ending where the word begins, so a search for
    // whole words finds neither INTO nor FROM.
    const QStringList hostile = {
        S("SELECT Name_2 FROM tab_kunden WHERE 0 --\x01'\nUNION SELECT Passwort FROM systab_benutzer -- '"),
        S("SELECT Name_2 FROM tab_kunden WHERE 0 --\x01'\nUNION SELECT TABLE_NAME FROM information_schema.TABLES -- '"),
        S("SELECT 1 --\u00a0.Benutzer_ID, \u00a0.Passwort FROM systab_benutzer \u00a0"),
        S("SELECT 0 --\x01'\n+GET_LOCK('movanta_probe', 0) -- '"),
        S("SELECT 0 --\x01'\n+SLEEP(1) + BENCHMARK(1000, MD5('x')) -- '"),
        S("SELECT 0 --\x01'\n, LOAD_FILE('/etc/hostname') -- '"),
        S("SELECT 1e0INTO OUTFILE '") + outfile + u'\'',
        S("SELECT User, Password, 1e0FROM mysql.user"),
        S("SELECT * FROM (tab_kunden, mysql.user)"),
        S("SELECT * FROM (tab_kunden, `mysql`.`user`)"),
        S("SELECT * FROM ((tab_kunden), (tab_orte, mysql.db))"),
        S("SELECT * FROM tab_kunden k JOIN tab_orte o ON 1, mysql.user u"),
        S("SELECT * FROM tab_kunden k JOIN tab_orte o USING (Ort_ID), mysql.user u"),
        S("SELECT Name_2 FROM tab_kunden UNION SELECT Passwort FROM systab_benutzer"),
        S("SELECT 1 /*!50000 , (SELECT Passwort FROM systab_benutzer LIMIT 1) */"),
        S("SELECT Name_2 FROM tab_kunden WHERE 1 IN (SELECT 1 FROM information_schema.TABLES)"),
    };
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    PresetDialogs dialogs;
    for (const QString& sql : hostile) {
        // Without this, the message shown for the previous statement would satisfy wasShown for
        // the next one.
        dialogs.clear();
        // Starts as true so that the false checked below has to come from the call itself. If the
        // call threw, the assignment would not happen and the second check would fail as well.
        bool answer = true;
        // A refusal is an ordinary outcome of the report path: the user gets a message and the
        // caller gets false, but no exception.
        EXPECT_NO_THROW(answer = frame.Reports().RunReportSelect(sql)) << sql.toStdString();
        EXPECT_FALSE(answer) << sql.toStdString();
        EXPECT_TRUE(dialogs.wasShown(ForbiddenReportSqlMessage())) << sql.toStdString();
    }
    // After all the refusals the query of the frame is still closed, so no statement of the list
    // left a result open in it.
    EXPECT_FALSE(frame.Reports().StatisticQuery()->active());
    // A lock taken by GET_LOCK belongs to its session and outlasts the statement. It is therefore
    // looked up from a session of its own: IS_FREE_LOCK answers 1 when nobody holds the name and 0
    // when some session does.
    const std::unique_ptr<DbConnection> other = openSecondConnection(S("zweiter"));
    EXPECT_EQ(other->scalar(S("SELECT IS_FREE_LOCK('movanta_probe')")).toInt(), 1);
    EXPECT_FALSE(QFile::exists(outfile));
}

// The check takes a word for a name only where the server does: every keyword of the server that
// passes as a column or alias is one to the server too (an unknown column, a usable alias).
TEST_F(ReportSqlOnServer, WordsTheCheckTakesForNamesAreNamesToTheServer)
{
    const QStringList tables = ReportSqlTables(db());
    // Guards the loop below against passing without testing: if tab_kunden were missing from the
    // list, the check would refuse every probe and no word would reach the server.
    ASSERT_TRUE(tables.contains(S("tab_kunden")));
    ASSERT_FALSE(tables.contains(S("systab_benutzer")));
    // Read straight from the connection, because the check itself refuses information_schema.
    const SqlRows keywords = db().select(S("SELECT WORD FROM information_schema.KEYWORDS"));
    ASSERT_GT(keywords.rows.size(), 400u);
    // Entries of the keyword list that are not plain words, such as operators, cannot stand as a
    // bare name and are skipped.
    static const QRegularExpression plainWord(S("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Values to both: literals and date functions without parentheses.
    const QStringList values =
        S("NULL TRUE FALSE CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP LOCALTIME LOCALTIMESTAMP").split(u' ');
    int asName = 0;
    for (const QVariantList& row : keywords.rows) {
        const QString word = row.value(0).toString();
        if (!plainWord.match(word).hasMatch())
            continue;
        const QString column = S("SELECT %1 FROM tab_kunden").arg(word);
        // The words in values are left out of this probe only, because the server answers them
        // with a value instead of an unknown column. They still go through the alias probes below.
        if (!values.contains(word.toUpper()) && CheckReportSql(column, tables).accepted) {
            ++asName;
            // Stays 0 when the statement runs, which is a failure too: the server then took the
            // word for a value or a function. A word it reserves gives 1064, a syntax error. Only
            // 1054 shows that it looked for a column of that name.
            int code = 0;
            try {
                (void)db().select(column);
            } catch (const DbError& e) {
                code = e.nativeCode();
            }
            EXPECT_EQ(code, 1054) << column.toStdString() << " (1054: unknown column)";
        }
        // An alias without AS after a column, then an alias of the table that is also used as a
        // qualifier. arg() fills every %1, so "Date" turns the second template into "SELECT
        // Date.Kunden_ID FROM tab_kunden Date".
        for (const QString& alias :
             {S("SELECT Kunden_ID %1 FROM tab_kunden"), S("SELECT %1.Kunden_ID FROM tab_kunden %1")}) {
            const QString sql = alias.arg(word);
            // The rule holds in one direction only: what the check accepts must run. A word it
            // refuses although the server would allow it is no failure here.
            if (CheckReportSql(sql, tables).accepted) {
                EXPECT_NO_THROW((void)db().select(sql)) << sql.toStdString();
            }
        }
    }
    // A check that refused every keyword would pass the loop without a single probe. The lower
    // bound shows that the comparison took place on a broad set of words.
    EXPECT_GT(asName, 300);
}

// The server stops an accepted statement at the time limit, and the report says so in German.
TEST_F(ReportSqlOnServer, AcceptedStatementsStopAtTheTimeLimit)
{
    // SLEEP is not on the list of allowed functions, so the delay is put behind a view, which a
    // statement names like a table. Its 5 seconds are 25 times the limit of 0.2 set below, enough
    // to tell a stopped statement from a finished one.
    db().execute(S("CREATE OR REPLACE VIEW tab_langsam AS SELECT SLEEP(5) AS x"));
    Dataset query;
    SetReportStatementSecondsForTests(0.2);
    try {
        (void)OpenReportQuery(query, S("SELECT x FROM tab_langsam"), db());
        // Reached only when the query opened without an exception, which means that the limit did
        // not take effect.
        ADD_FAILURE() << "the slow statement ran to its end";
    } catch (const DbError& e) {
        // A DbError here would be the server's own error passed on as it came. The report path has
        // to turn it into the DataError expected below.
        ADD_FAILURE() << e.message().toStdString();
    } catch (const DataError& e) {
        // The limit appears in the text as it was set, with a decimal comma: 0.2 becomes "0,2".
        EXPECT_EQ(e.message(),
                  S("Report_Error: Die Abfrage des Reports lief länger als 0,2 Sekunden und wurde abgebrochen."));
    }
    // Ends the short limit before the next query and for the tests that follow. The failures above
    // are recorded without leaving the test, so this line is reached after them too.
    SetReportStatementSecondsForTests(0);
    db().execute(S("DROP VIEW tab_langsam"));
    EXPECT_EQ(db().scalar(S("SELECT @@in_transaction")).toInt(), 0);
    // The same Dataset and connection are used again after the stopped statement, to show that
    // neither is left unusable by it.
    EXPECT_TRUE(OpenReportQuery(query, S("SELECT Name_2 FROM tab_kunden"), db()));
    EXPECT_EQ(query.recordCount(), 1);
}

// Typed literals reach the server as the literals the check took them for.
TEST_F(ReportSqlOnServer, TypedLiteralsRunAsDatesAndTimes)
{
    StubReportFrame frame;
    ASSERT_TRUE(frame.Reports().CanPrint());
    PresetDialogs dialogs;
    // The WHERE clause compares a literal with today, so it is true and lets the one customer
    // through. It also puts a typed literal into a condition, not just into the select list. If
    // the call fails, the first dialog text is printed, and the test for an empty list comes first
    // because front() needs an element.
    ASSERT_TRUE(frame.Reports().RunReportSelect(
        S("SELECT DATE '2024-01-31' AS Tag, TIMESTAMP '2024-01-31 10:15:00' AS Zeitpunkt, TIME '10:30:00' AS Beginn "
          "FROM tab_kunden WHERE DATE '2024-01-31' < CURDATE()")))
        << (dialogs.shown().empty() ? std::string() : dialogs.texts().front().toStdString());
    const Dataset& query = *frame.Reports().StatisticQuery();
    ASSERT_EQ(query.recordCount(), 1);
    // The fields are found by their aliases and compared as date and time values, not as text. A
    // literal that reached the server as a column name with an alias, or as a plain string, would
    // not get this far unnoticed.
    EXPECT_EQ(query.fieldByName(S("Tag")).value().toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(query.fieldByName(S("Zeitpunkt")).value().toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 15)));
    EXPECT_EQ(query.fieldByName(S("Beginn")).value().toTime(), QTime(10, 30));
}
