// The statements report scripts may run: one read over the application's tables, nothing else.
#include <gtest/gtest.h>

#include "reports/script/report_sql_guard.h"
#include "support/text.h"

namespace {

struct GuardCase {
    const char* sql;
    bool accepted;
};

// Accepted and refused statements, among them the tricks a text filter lets through.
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
    {"SELECT * FROM tab_kunden -- Kommentar; DROP TABLE tab_kunden\n WHERE 1", true},
    {"SELECT * FROM tab_kunden /* systab */ WHERE Name = \"a\"\"b\"", true},
    {"SELECT 1 FROM tab_kunden WHERE Name = 'it''s ; fine'", true},

    {"", false},
    {"UPDATE tab_kunden SET Nachname = 'x'", false},
    {"DELETE FROM tab_kunden", false},
    {"WITH x AS (SELECT 1) SELECT * FROM x", false},
    {"SELECT * FROM tab_kunden; DELETE FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden;", false},
    {"SELECT * FROM systab_benutzer", false},
    {"SELECT * FROM `systab_benutzer`", false},
    {"SELECT * FROM tab_kunden JOIN SYSTAB_benutzer b ON 1", false},
    {"SELECT * FROM tab_kunden WHERE 1 IN (SELECT 1 FROM systab_benutzer)", false},
    {"SELECT * FROM information_schema.tables", false},
    {"SELECT * FROM tab_kunden, mysql.user", false},
    {"SELECT * FROM tab_kunden, `mysql`.`user`", false},
    {"SELECT * FROM otherdb.tab_kunden", false},
    {"SELECT * FROM tab_kunden k JOIN (SELECT * FROM mysql.user) u ON 1", false},
    {"SELECT (SELECT Passwort FROM mysql.user LIMIT 1) FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden WHERE EXISTS (WITH c AS (SELECT * FROM mysql.user) SELECT * FROM c)", false},
    {"SELECT * FROM dual", false},
    {"SELECT 1", true},
    {"SELECT * INTO OUTFILE '/tmp/x' FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden Into @x", false},
    {"SELECT LOAD_FILE('/etc/passwd') FROM tab_kunden", false},
    {"SELECT load_file ('/etc/passwd') FROM tab_kunden", false},
    {"SELECT `LOAD_FILE`('/etc/passwd') FROM tab_kunden", false},
    {"SELECT SLEEP(10) FROM tab_kunden", false},
    {"SELECT sleep/**/(10) FROM tab_kunden", false},
    {"SELECT BENCHMARK(100000000, MD5('x')) FROM tab_kunden", false},
    {"SELECT GET_LOCK('x', 10) FROM tab_kunden", false},
    {"SELECT IS_USED_LOCK('x') FROM tab_kunden", false},
    {"SELECT sys.ps_thread_id(1) FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden FOR UPDATE", false},
    {"SELECT * FROM tab_kunden LOCK IN SHARE MODE", false},
    {"SELECT /*! LOAD_FILE('/etc/passwd') */ 1 FROM tab_kunden", false},
    {"SELECT /*M! SLEEP(5) */ 1 FROM tab_kunden", false},
    {"SELECT * FROM tab_kunden WHERE Name = 'offen", false},
    {"SELECT * FROM tab_kunden /* offen", false},
    {"SELECT * FROM `tab_kunden", false},
    {"SELECT * FROM tab_kunden WHERE Name = 'a\\' ; DROP TABLE tab_kunden -- '", true},
    {"SELECT * FROM tab_kunden WHERE Name = 'a\\'' ; DROP TABLE tab_kunden", false},
    {"SELECT * FROM tab_kunden #\n; DROP TABLE tab_kunden", false},
    {"SELECT * FROM", false},
    {"TABLE tab_kunden", false},
    {"SELECT * FROM tab_kunden UNION SELECT * FROM systab_reports_data", false},
    {"SELECT * FROM tab_kunden UNION SELECT * FROM mysql.user", false},
};

} // namespace

TEST(ReportSqlGuard, AcceptsOnlyOneReadOverApplicationTables)
{
    for (const GuardCase& c : Cases) {
        const ReportSqlCheck check = CheckReportSql(S(c.sql));
        EXPECT_EQ(check.accepted, c.accepted) << c.sql << " -> " << check.reason.toStdString();
    }
    EXPECT_EQ(ForbiddenReportSqlMessage(), S("Unerlaubte SQL-Abfrage an Movanta-Datenbank!"));
}
