// The provision for an external billing service: the rows its service reads, the placeholder
// receipt number of the closed cases and what a failing case leaves.
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "billing/run/billing_run.h"
#include "billing/run/external/external_provision.h"
#include "billing_run_fixture.h"
#include "data/core/db_connection.h"
#include "support/qstring_print.h"
#include "support/stage_desk.h"

// Anna Müller's RR00000001 (position 56, TK "12345") with visits around its issue and provision
// days, and Jo Meier's RR00000002 (position 57 at 12,50 €, TK "1234") billed up to March.
class ExternalProvision : public BillingRunDb {
protected:
    // The base class goes first, because the two updates below only change rows that exist already
    // and insert none.
    void SetUp() override
    {
        BillingRunDb::SetUp();
        const Rows rows(db());
        db().execute(S("UPDATE tab_iknummern SET IK_Modus=1"));
        // The five-character TK shows up in the expected prescription row of RR00000001. The
        // four-character "1234" of position 57 leaves the same column of RR00000002 empty.
        db().execute(S("UPDATE tab_hmk_rehakatalog SET TK='12345' WHERE RehaPosNr=56"));
        // The tab, the line break and the doubled blanks in the name are there on purpose: the
        // service's row has to read "Funktions- training im Wasser".
        rows.rehaFee(1, 57, "2023-01-01", "Funktions-\ttraining \r\n  im Wasser")
            .worth("12.50", 1250)
            .set("TK", "1234")
            .insert();
        mandantId(S("MV12345678"));
        // Three of these six visits reach the service: 10 January, 10 April and 31 May. The one at
        // 23:59:59 proves that the provision day counts to its last second, and the trailing 1
        // marks the absence.
        rows.visits({{"BV00000001", "RR00000001", "2024-01-09 10:00:00"},
                     {"BV00000002", "RR00000001", "2024-01-10 08:00:00"},
                     {"BV00000003", "RR00000001", "2024-04-10 18:00:00"},
                     {"BV00000004", "RR00000001", "2024-05-20 10:00:00", 1},
                     {"BV00000005", "RR00000001", "2024-05-31 23:59:59"},
                     {"BV00000006", "RR00000001", "2024-06-01 09:00:00"}});
        person("KN00000002", "KV00000002", "Jo", "Meier");
        prescription("RR00000002", "KN00000002", "KV00000002").fee(1, "57").insert();
        // With March billed, the visit of 2024-03-20 stays out and the one of 2024-04-02 is the
        // single row this case hands over.
        billed("RR00000002", "2024-03-31", "2024-04-02 09:00:00", "4711");
        provide("RR00000002", "2024-05-31 16:00:00");
        rows.visits(
            {{"BV00000011", "RR00000002", "2024-03-20 10:00:00"}, {"BV00000012", "RR00000002", "2024-04-02 10:00:00"}});
    }
    static void mandantId(const QString& value)
    {
        // Deleting first keeps one row under the name, since a test may set the id again after
        // SetUp has done so.
        db().execute(S("DELETE FROM systab_global_values WHERE name='Mandant_ID'"));
        Rows(db()).globalValue(S("Mandant_ID"), value).insert();
    }

    // Runs the channel on the two cases; the hints it left. `failed` says whether it raised.
    QString runChannel(bool* failed = nullptr)
    {
        BillingRunData data;
        data.billingIk = S("260000011");
        data.runKind = 1;
        data.ikModus = 1;
        data.runTime = kRunTime;
        data.billingDate = QDate(2024, 6, 13);
        data.cases = cases;
        data.benutzerId = 3;
        BillingRun run(db(), data);
        // The starting text shows whether the run cleared the hints: it is gone after a success
        // and still leads the text after a failure.
        QString hints = S("vorher\r\n");
        run.addHint = [&hints](const QString& text) { hints += text; };
        run.clearHints = [&hints] { hints.clear(); };
        run.jingle = [this] { ++jingles; };
        // The callback is handed over here, so a test that counts steps has to set the member
        // before it calls runChannel.
        run.stepProgress = stepProgress;
        run.CaseIndex = 0;
        bool raised = false;
        try {
            ProvideExternal(run);
        } catch (const DataError&) {
            // DataError is the one exception treated as a failed run. Another type escapes to
            // GoogleTest and fails the test.
            raised = true;
        }
        // A run that gets through has to move CaseIndex from 0 to -1. After a raise the index may
        // stand anywhere.
        EXPECT_EQ(run.CaseIndex, raised ? run.CaseIndex : -1);
        // A caller that passes no pointer expects success, so a raise fails its test and prints
        // the hints.
        if (failed)
            *failed = raised;
        else
            EXPECT_FALSE(raised) << hints.toStdString();
        return hints;
    }
    static QStringList RowsOf(const QString& sql)
    {
        QStringList lines;
        for (const QVariantList& row : db().select(sql).rows) {
            // NULL is spelled out so that it differs from an empty string; the expected rows
            // contain both, as in "NULL|NULL" and "||".
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isNull() ? S("NULL") : v.toString());
            lines << values.join(u'|');
        }
        return lines;
    }
    static QStringList stages()
    {
        // The condition drops the earlier TA stage of RR00000002, billed on 2024-04-02, and keeps
        // what is still prepared or was closed by the run under test.
        return RowsOf(S("SELECT Rezept_ID,Stufe,AR_Bis,AR_Datum,BN,RN FROM tab_rezepte_ar WHERE Stufe<>'TA' OR "
                        "AR_Datum>'2024-06-01' ORDER BY Rezept_ID"));
    }
    static qint64 arsRows()
    {
        // One sum over both tables, so 0 proves that neither of them holds a row.
        return db()
            .scalar(S("SELECT (SELECT COUNT(*) FROM tab_ars_verordnungen)+"
                      "(SELECT COUNT(*) FROM tab_ars_leistungen)"))
            .toLongLong();
    }
    void TearDown() override
    {
        // arsRows and RowsOf read the whole tables, so rows left behind would be counted in the
        // next pass of a test that loops.
        db().execute(S("DELETE FROM tab_ars_verordnungen"));
        db().execute(S("DELETE FROM tab_ars_leistungen"));
        // Just one test creates the trigger, hence IF EXISTS.
        db().execute(S("DROP TRIGGER IF EXISTS test_no_visit"));
        BillingRunDb::TearDown();
    }

    int jingles = 0;
    // The run takes the cases in this order, which is why a failure in the second one can show
    // that the first stays closed.
    std::vector<BillingCase> cases{{S("RR00000001"), 1, 0}, {S("RR00000002"), 1, 1}};
    std::function<void()> stepProgress;
};

TEST_F(ExternalProvision, RowsForTheServiceAndCasesClosedWithThePlaceholder)
{
    // The hint must match in full, so this also proves that "vorher" was cleared.
    EXPECT_EQ(runChannel(), S("Die Abrechnungsdaten wurden zur externen Abrechnung bereitgestellt."));
    EXPECT_EQ(jingles, 1);
    // SELECT * makes the table's column order part of the expectation: a column added or moved
    // changes these strings.
    EXPECT_EQ(RowsOf(S("SELECT * FROM tab_ars_verordnungen ORDER BY Rezept_ID")),
              QStringList({S("MV12345678|RR00000001|1|2024-06-14T09:30:15.000|260000011|NULL|NULL|5000000|2024-01-10|"
                             "2024-01-15|2024-01-15||Müller|Anna|1958-03-07|Lindenweg 3|50667|Köln|A123456789|10001|"
                             "101234567|123456701|011234500||||12345|0|1|2024-06-14"),
                           S("MV12345678|RR00000002|1|2024-06-14T09:30:15.000|260000011|NULL|NULL|5000000|2024-01-10|"
                             "2024-01-15|2024-01-15||Meier|Jo|1958-03-07|Lindenweg 3|50667|Köln|A123456789|10001|"
                             "101234567|123456701|011234500|||||0|1|2024-06-14")}));
    // The issue day counts, the day after the provision and an absence do not; a visit takes
    // the fee of its day; billed months stay out.
    EXPECT_EQ(RowsOf(S("SELECT Rezept_ID,LfdNr,Leistung_Datum,Leistung_PosNr,Bezeichnung,Menge,EinzelPreis FROM "
                       "tab_ars_leistungen ORDER BY Rezept_ID,LfdNr")),
              QStringList({S("RR00000001|1|2024-01-10|56|Rehasport Gruppe|1.00|8.50"),
                           S("RR00000001|2|2024-04-10|56|Rehasport Gruppe 2024|1.00|8.51"),
                           S("RR00000001|3|2024-05-31|56|Rehasport Gruppe 2024|1.00|8.51"),
                           S("RR00000002|1|2024-04-02|57|Funktions- training im Wasser|1.00|12.50")}));
    // Both cases are closed up to 2024-05-31, the provision day, and not up to the day of the run.
    // BN takes the placeholder while RN stays NULL.
    EXPECT_EQ(stages(), QStringList({S("RR00000001|TA|2024-05-31|2024-06-14T09:30:15.000|00000005|NULL"),
                                     S("RR00000002|TA|2024-05-31|2024-06-14T09:30:15.000|00000005|NULL")}));
}

TEST_F(ExternalProvision, MandantIdAndIkIdDecideWhatIsWritten)
{
    // Each refused id breaks one thing: "MV1234567" is a character short, "XY12345678" has the
    // wrong prefix and "MV1234567A" ends in a letter. Their number columns are nullptr because
    // nothing is written to compare.
    const struct {
        const char* mandantId;
        QVariant ikId;
        const char* failure; // nullptr: provided
        const char* arsBn;
        const char* bn;
    } cases[] = {
        {"MV123456789", 5, nullptr, "5000000", "00000005"}, // 11 characters: the first 10 count
        {"MV1234567", 5, "Ungültige Mandant_ID", nullptr, nullptr},
        {"XY12345678", 5, "Ungültige Mandant_ID", nullptr, nullptr},
        {"MV1234567A", 5, "Ungültige Mandant_ID", nullptr, nullptr},
        {"MV12345678", 0, nullptr, "0000000", "00000000"},
        {"MV12345678", QVariant(), nullptr, "0000000", "00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mandantId + std::string(" IK_ID ") + c.ikId.toString().toStdString());
        // GoogleTest has already called SetUp once and calls TearDown again after the body, so
        // both must bear being repeated.
        SetUp();
        mandantId(S(c.mandantId));
        // NULL and 0 are separate rows of the table because both have to end in the all-zero
        // numbers.
        db().execute(S("UPDATE tab_iknummern SET IK_ID=") + (c.ikId.isNull() ? S("NULL") : c.ikId.toString()));
        bool failed = false;
        const QString hints = runChannel(&failed);
        EXPECT_EQ(failed, c.failure != nullptr);
        if (c.failure) {
            // No case is named here, unlike in the failing visit test, and neither case has been
            // touched.
            EXPECT_EQ(hints, S("vorher\r\nFehler bei der Bearbeitung:\r\n\r\n") + S(c.failure) + S("\r\n\r\n"));
            EXPECT_EQ(arsRows(), 0);
            EXPECT_EQ(stages().filter(S("|bereitTA|")).size(), 2);
        } else {
            // DISTINCT over both cases must give a single line, so the two share the same id and
            // number.
            EXPECT_EQ(RowsOf(S("SELECT DISTINCT Mandant_ID,Abrechnung_BN FROM tab_ars_verordnungen")),
                      QStringList({S("MV12345678|") + S(c.arsBn)}));
            EXPECT_EQ(RowsOf(S("SELECT DISTINCT BN FROM tab_rezepte_ar WHERE AR_Datum>'2024-06-01'")),
                      QStringList({S(c.bn)}));
        }
        TearDown();
    }
}

TEST_F(ExternalProvision, AFailingVisitRowLeavesItsCaseUntouched)
{
    // SIGNAL makes MySQL refuse the insert. The condition lets the visits of RR00000001 through,
    // so the run gets as far as the second case.
    db().execute(S("CREATE TRIGGER test_no_visit BEFORE INSERT ON tab_ars_leistungen FOR EACH ROW BEGIN "
                   "IF NEW.Rezept_ID='RR00000002' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='kein Besuch'; "
                   "END IF; END"));
    bool failed = false;
    const QString hints = runChannel(&failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(hints.startsWith(S("vorher\r\nFehler bei der Bearbeitung (in RR000000020011):\r\n\r\n")))
        << hints.toStdString();
    EXPECT_TRUE(hints.contains(S("kein Besuch"))) << hints.toStdString();
    EXPECT_EQ(jingles, 0);
    // The first case stays provided and closed; the failing one has no row and stays prepared.
    EXPECT_EQ(RowsOf(S("SELECT DISTINCT Rezept_ID FROM tab_ars_verordnungen UNION ALL SELECT DISTINCT Rezept_ID "
                       "FROM tab_ars_leistungen")),
              QStringList({S("RR00000001"), S("RR00000001")}));
    // The prepared stage keeps its open end 2999-12-31 and its provision time, so the case can be
    // billed by a later run.
    EXPECT_EQ(stages(), QStringList({S("RR00000001|TA|2024-05-31|2024-06-14T09:30:15.000|00000005|NULL"),
                                     S("RR00000002|bereitTA|2999-12-31|2024-05-31T16:00:00.000|NULL|NULL")}));
}

// A case costs its one read, the transaction's three, the prescription row, its visits' rows in one
// statement, the lock of its prescription, the closing and the prescription's billing state, however
// many visits it has; the legacy totals add their read and write. The first case carries the run's
// reads too.
TEST_F(ExternalProvision, ACaseCostsNineStatementsWhateverItsVisits)
{
    const struct {
        const char* legacyFlag;
        std::vector<qint64> laterCases; // RR00000002 with one visit, RR00000003 with four
    } runs[] = {{"0", {9, 9}}, {"-1", {11, 11}}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.legacyFlag);
        SetUp();
        person("KN00000003", "KV00000003", "Eva", "Schulz");
        prescription("RR00000003", "KN00000003", "KV00000003").insert();
        provide("RR00000003", "2024-05-31 16:00:00");
        Rows(db()).visits({{"BV00000021", "RR00000003", "2024-02-01 10:00:00"},
                           {"BV00000022", "RR00000003", "2024-02-08 10:00:00"},
                           {"BV00000023", "RR00000003", "2024-02-15 10:00:00"},
                           {"BV00000024", "RR00000003", "2024-02-22 10:00:00"}});
        cases.push_back({S("RR00000003"), 1, 0});
        Rows(db()).globalValue(S("opt_FixLegacyARFields"), S(r.legacyFlag)).insert();
        std::vector<qint64> perCase;
        qint64 before = DbConnection::statementCount();
        // Called once per case, this stores the statements since the previous call and then
        // restarts the count. The first start value is taken before the run, so the first figure
        // is larger.
        stepProgress = [&] {
            perCase.push_back(DbConnection::statementCount() - before);
            before = DbConnection::statementCount();
        };
        runChannel();
        // Fatal, because the next line steps past the first element.
        ASSERT_EQ(perCase.size(), 3U);
        EXPECT_EQ(std::vector<qint64>(perCase.begin() + 1, perCase.end()), r.laterCases);
        // Three prescription rows and eight visit rows: three of RR00000001, one of RR00000002 and
        // four of RR00000003.
        EXPECT_EQ(arsRows(), 3 + 8);
        db().execute(S("DELETE FROM systab_global_values WHERE name='opt_FixLegacyARFields'"));
        // The member outlives the pass and SetUp does not reset it, so the third case would
        // otherwise be in the list twice.
        cases.pop_back();
        TearDown();
    }
}

TEST(CollapseBlanks, RunsOfControlCharactersBecomeOneBlank)
{
    // Blanks at the ends shrink to one but are not trimmed away.
    EXPECT_EQ(CollapseBlanks(S("  a\t\tb\r\nc ")), S(" a b c "));
    // The result is also cut: 300 characters come back as 255.
    EXPECT_EQ(CollapseBlanks(QString(300, u'x')).size(), 255);
}

// Desk B, a process of its own, enters a visit of RR00000002 inside its provided period after the
// provision read the case and before its closing: the service's rows do not carry it, so the case
// is neither closed nor handed to the service, and the run names it. The next run carries and
// stores both visits.
TEST_F(ExternalProvision, AVisitEnteredAfterTheCaseWasReadIsNeverStoredAsBilled)
{
    bool entered = false;
    // The insert carries the id in its SQL text, so the sink can pick out the second case. The
    // flag is set before desk B starts and lets it enter one visit at most.
    DbConnection::setStatementSink([&entered](DbConnection&, const QString& sql, const QVariantList&) {
        if (!entered && sql.startsWith(S("INSERT INTO tab_ars_verordnungen")) && sql.contains(S("RR00000002"))) {
            entered = true;
            EXPECT_TRUE(
                AllWorkstationsSucceeded({RunStageDesk(databaseName(), {S("visit RR00000002 2024-05-10T10:00:00")})}));
        }
    });
    bool failed = false;
    const QString hints = runChannel(&failed);
    // The sink holds a reference to a local variable and must not see the second run, so it is
    // taken out right after the first.
    DbConnection::setStatementSink({});
    // Without this check the test could not tell a refused closing from a desk B that never ran.
    ASSERT_TRUE(entered);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(hints.contains(S("(in RR000000020011):\r\n\r\nDie Besuche der Verordnung wurden an einem anderen "
                                 "Arbeitsplatz geändert")))
        << hints.toStdString();
    EXPECT_EQ(stages(), QStringList({S("RR00000001|TA|2024-05-31|2024-06-14T09:30:15.000|00000005|NULL"),
                                     S("RR00000002|bereitTA|2999-12-31|2024-05-31T16:00:00.000|NULL|NULL")}));
    // The prescription row had already been sent when the visit came in; its absence shows that
    // the case's transaction was rolled back.
    EXPECT_EQ(RowsOf(S("SELECT Rezept_ID FROM tab_ars_verordnungen WHERE Rezept_ID='RR00000002'")), QStringList());

    cases = {{S("RR00000002"), 1, 1}};
    runChannel();
    // The visits of 2024-04-02 and 2024-05-10 give "2|2": the count stored with the stage equals
    // the rows the service gets.
    EXPECT_EQ(RowsOf(S("SELECT a.ATN,(SELECT COUNT(*) FROM tab_ars_leistungen l WHERE l.Rezept_ID=a.Rezept_ID) FROM "
                       "tab_rezepte_ar a WHERE a.Rezept_ID='RR00000002' AND a.Stufe='TA' AND a.AR_Bis='2024-05-31'")),
              QStringList{S("2|2")});
}
