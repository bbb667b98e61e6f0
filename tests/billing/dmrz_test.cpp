// The DMRZ file of a billing run: its content field by field, and what a failure leaves.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/check/check_errors.h"
#include "billing/check/errors_dialog.h"
#include "billing/check/prebilling_check.h"
#include "billing/run/billing_run.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/dmrz/dmrz_lines.h"
#include "billing/run/new_run.h"
#include "billing_run_fixture.h"
#include "data/core/scope_guard.h"
#include "data/core/server_lock.h"
#include "data/core/windows1252.h"
#include "data/domain/check_ar.h"
#include "support/file_modes.h"
#include "support/qstring_print.h"
#include "support/test_environment.h"

namespace {

// The fields of one CSV line by the format's own rules: every field in double quotes, a doubled
// quote inside stands for one, ";" between fields. Empty when the line breaks them.
QStringList ReadFields(const QString& line)
{
    // Reads one character at a time with i as the only position, which the loop inside the quotes
    // moves on as well. The text "a""b";"c" gives the two fields a"b and c. An empty list is the
    // sign of a broken line, so callers that compare the number of fields notice it.
    QStringList fields;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] != u'"')
            return {};
        QString value;
        for (++i;; ++i) {
            // The line ended inside a quoted field, so the closing quote is missing.
            if (i >= line.size())
                return {};
            if (line[i] == u'"') {
                // A quote followed by another one belongs to the value. Both are consumed, one
                // here and one by the loop, and a single quote is kept. A quote followed by
                // something else closes the field.
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    value += u'"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            value += line[i];
        }
        fields << value;
        // After the closing quote the line may end or go on with a semicolon, which the increment
        // steps over. Any other character breaks the format.
        if (i < line.size() && line[i++] != u';')
            return {};
    }
    return fields;
}

// The file as iconv decodes it from Windows-1252.
QString Iconv(const QByteArray& bytes)
{
    // An independent decoder, so that the program's own Windows-1252 tables are not checked
    // against themselves alone.
    QProcess iconv;
    iconv.start(S("iconv"), {S("-f"), S("CP1252"), S("-t"), S("UTF-8")});
    iconv.waitForStarted();
    iconv.write(bytes);
    // iconv reads until its input ends. Without closing the channel it would keep waiting, and
    // waitForFinished would run into its time limit.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().toStdString();
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened fails the test here but does not stop it. The caller then gets
    // an empty array, and its comparison fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}
} // namespace

// Three cases of one run: Anna Müller's over two fee periods with a tele-session and an absence,
// Jo Meier;Schulz's billed before and broken off, and one at location 2 for final billing.
class DmrzFile : public BillingRunDb {
protected:
    // Several tests call this again for each row of their tables and count on the same starting
    // data each time. The folder is a member and is not renewed, so a file written in an earlier
    // pass is still there in the next.
    void SetUp() override
    {
        BillingRunDb::SetUp();
        const Rows rows(db());
        // Three of these five visits reach the file: 5 March, 10 April and 31 May. The one on 20
        // May is the absence. The last second of 31 May still counts, because the billed period
        // ends with that day, and 3 June lies behind it.
        rows.visits({{"BV00000001", "RR00000001", "2024-03-05 10:00:00"},
                     {"BV00000002", "RR00000001", "2024-04-10 18:00:00", 2, 1, "tele"},
                     {"BV00000003", "RR00000001", "2024-05-20 10:00:00", 1},
                     {"BV00000004", "RR00000001", "2024-05-31 23:59:59"},
                     {"BV00000005", "RR00000001", "2024-06-03 10:00:00"}});
        // The quotes and the semicolon in the name are the characters with a meaning in the file
        // format, so this case shows whether fields are quoted properly.
        brokenOffCase("Jo \"Jo\"", "Meier;Schulz", "bereitTA");
        person("KN00000003", "KV00000003", "Emil", "Özdemir", 2);
        prescription("RR00000003", "KN00000003", "KV00000003").at(2).insert();
        provide("RR00000003", "2024-06-10 12:00:00", "bereitEA", 2);
        rows.visits({{"BV00000021", "RR00000003", "2024-06-10 09:00:00", 2, 2}});
        ASSERT_TRUE(m_folder.isValid());
    }

    BillingRunData runData(int ikModus = 0) const
    {
        BillingRunData data;
        data.billingIk = S("260000011");
        data.runKind = 1;
        data.ikModus = ikModus;
        data.runTime = kRunTime;
        data.billingDate = QDate(2024, 6, 13);
        // The values of a case come back in the error texts as one key: ID, location in three
        // digits, last value. {RR00000002, 1, 1} reads RR000000020011 and {RR00000003, 2, 0} reads
        // RR000000030020.
        data.cases = {{S("RR00000001"), 1, 0}, {S("RR00000002"), 1, 1}, {S("RR00000003"), 2, 0}};
        data.exportFolder = m_folder.path();
        data.benutzerId = 3;
        return data;
    }
    // Runs a channel; the hints it left. `failed` says whether it raised.
    QString run(bool again, bool* failed = nullptr, std::function<void(BillingRun&)> step = {},
                DbConnection* connection = nullptr) const
    {
        // A re-export differs from a new run in two ways, the mode -1 in the data and the function
        // called below.
        BillingRun billingRun(connection ? *connection : db(), runData(again ? -1 : 0));
        // The step is called while the run is going on and sees its CaseIndex. Tests use it to
        // change tables or to throw in the middle of a run.
        return RunChannel(
            billingRun, [again](BillingRun& r) { again ? ReExportDmrzCsv(r) : ExportDmrzCsv(r); }, failed, step);
    }
    // The name ends with the run time as two-digit year, month, day, hour, minute and second, so
    // the fixed run time makes it predictable.
    QString filePath() const { return QDir(m_folder.path()).filePath(S("DMRZ-IK260000011-240614093015.csv")); }
    // Hidden files are listed too, because a temporary file of the export begins with a dot and
    // would otherwise be overlooked.
    QStringList folderFiles() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }
    // Each stage becomes one text with all its columns, in a fixed order. Equal lists before and
    // after a run show that it changed no column, added no stage and removed none.
    static QStringList stageRows()
    {
        QStringList stages;
        const SqlRows rows = db().select(S("SELECT * FROM tab_rezepte_ar ORDER BY AR_ID"));
        for (const QVariantList& row : rows.rows) {
            QStringList values;
            for (const QVariant& v : row)
                values << v.toString();
            stages << values.join(u'|');
        }
        return stages;
    }
    static int billedCases()
    {
        // A stage closed by the run carries the run time as its AR_Datum, which tells it from
        // stages billed earlier, such as the first billing of RR00000002.
        return db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE AR_Datum='2024-06-14 09:30:15'")).toInt();
    }

    QTemporaryDir m_folder;
};

// A run killed half way on a file system without unnamed files left its hidden temporary file,
// with names and insurance numbers; the next run of the same file removes it.
TEST_F(DmrzFile, TheNextRunRemovesWhatAKilledRunLeft)
{
    // The name is that of the coming file with a dot in front and a random-looking ending, the
    // pattern by which the next run recognises its own leftovers.
    QFile left(QDir(m_folder.path()).filePath(S(".DMRZ-IK260000011-240614093015.csv.Ab3xYz")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("05000001;14.06.2024;Müller;Anna;A123456789\r\n");
    left.close();
    run(false);
    EXPECT_EQ(folderFiles(), QStringList{S("DMRZ-IK260000011-240614093015.csv")});
}

TEST_F(DmrzFile, ThreeCasesFieldByField)
{
    const QString hints = run(false);
    // Equality, not mere containment, shows that the run left no other hint beside the closing
    // message.
    EXPECT_EQ(hints, DmrzDoneMessage(false, QDir::toNativeSeparators(filePath())));
    EXPECT_EQ(folderFiles(), QStringList{S("DMRZ-IK260000011-240614093015.csv")});
    const QByteArray bytes = ReadFile(filePath());
    const QString golden = QDir(SourceDir()).filePath(S("tests/billing/golden/dmrz-three-cases.csv"));
    // With this variable set the expected file is written first and then compared with itself.
    // Such a run proves nothing about the content, so the changed file has to be read before it is
    // kept.
    if (qEnvironmentVariable("MOVANTA_WRITE_GOLDEN") == QLatin1String("1")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // Compares bytes, so the encoding and the line ends count as well as the text.
    EXPECT_EQ(bytes, ReadFile(golden));

    const QString text = Iconv(bytes);
    // Both decoders must agree on the file before the fields are read from the text.
    EXPECT_EQ(text, DecodeWindows1252(bytes));
    ASSERT_TRUE(text.endsWith(S("\r\n")));
    QStringList lines = text.split(S("\r\n"));
    // The text ends with a line break, so splitting leaves an empty last entry, which is not a
    // line of the file.
    lines.removeLast();
    ASSERT_EQ(lines.size(), 6);
    for (const QString& line : lines) {
        // A break left over here would be a lone CR or LF inside a line, since the pairs were
        // consumed by the split.
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
        ASSERT_EQ(ReadFields(line).size(), 68) << line.toStdString();
    }
    // Per line: receipt number, line receipt number, visit date, price, service name.
    const struct {
        // The letters after the receipt number count the lines of a case and start again with AA
        // for the next one. The price and the service name follow the date of the visit: 8,50 on 5
        // March, 8,51 from April on.
        const char* bn;
        const char* lineBn;
        const char* day;
        const char* price;
        const char* service;
    } expected[] = {
        {"05000001", "05000001AA", "05.03.2024", "8,50", "Rehasport Gruppe"},
        {"05000001", "05000001AB", "10.04.2024", "8,51", "Rehasport Gruppe 2024"},
        {"05000001", "05000001AC", "31.05.2024", "8,51", "Rehasport Gruppe 2024"},
        {"05000002", "05000002AA", "02.04.2024", "8,51", "Rehasport Gruppe 2024"},
        {"05000002", "05000002AB", "15.04.2024", "8,51", "Rehasport Gruppe 2024"},
        {"05000003", "05000003AA", "10.06.2024", "8,51", "Rehasport Gruppe 2024"},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QStringList f = ReadFields(lines[i]);
        // The indexes start at zero while the messages of the program count from one, so f[9] is
        // what an error text calls "Feld 10".
        EXPECT_EQ(f[0], S(expected[i].bn));
        EXPECT_EQ(f[1], S("14.06.2024"));
        EXPECT_EQ(f[23], S(expected[i].lineBn));
        // A visit takes up one day, so the same date stands in three fields.
        EXPECT_EQ(f[24], S(expected[i].day));
        EXPECT_EQ(f[25], S(expected[i].day));
        EXPECT_EQ(f[26], S(expected[i].day));
        EXPECT_EQ(f[30], S(expected[i].price));
        EXPECT_EQ(f[39], S(expected[i].service));
        EXPECT_EQ(f[48], S("260000011"));
        EXPECT_EQ(f[16], S("109519005"));
        EXPECT_EQ(f[15], S("10000"));
        // Here it is enough that these fields are filled. Their exact values are held by the
        // comparison with the expected file above.
        for (const int constant : {27, 29, 31, 32, 33, 34, 35, 36, 38, 53, 67})
            EXPECT_FALSE(f[constant].isEmpty()) << constant + 1;
        EXPECT_EQ(f[35], S("56"));
        EXPECT_EQ(f[67], S("0"));
    }
    EXPECT_EQ(ReadFields(lines[0])[9], S("Müller"));
    EXPECT_EQ(ReadFields(lines[3])[8], S("Jo \"Jo\""));
    EXPECT_EQ(ReadFields(lines[3])[9], S("Meier;Schulz"));
    EXPECT_EQ(ReadFields(lines[0])[7], S("AEAAAAABAQ"));
    EXPECT_EQ(ReadFields(lines[5])[7], S("AMAAAAACAQ")) << "the location in the code";
    EXPECT_EQ(billedCases(), 3);
}

// The stages and the visits of a batch of cases in one statement each, their closing in two and
// the prescriptions' billing states in one: a run of three cases costs what a run of one does.
TEST_F(DmrzFile, StatementsPerBatchNotPerCase)
{
    // Each count starts from fresh data. The setup and the construction of the run lie before the
    // first reading of the counter and are not counted. The export is called directly instead of
    // through RunChannel, which is why CaseIndex is set by hand.
    auto statementsOfRun = [this](size_t cases) {
        SetUp();
        BillingRunData data = runData();
        data.cases.resize(cases);
        BillingRun billingRun(db(), data);
        billingRun.CaseIndex = 0;
        const qint64 before = DbConnection::statementCount();
        ExportDmrzCsv(billingRun);
        return DbConnection::statementCount() - before;
    };
    const qint64 one = statementsOfRun(1);
    EXPECT_EQ(statementsOfRun(3), one);
    // The exact number makes an added statement visible even when it runs once a batch. Whoever
    // adds one on purpose has to raise this number, and the totals test below builds on the same
    // 15.
    EXPECT_EQ(one, 15) << "locks, receipt numbers, legacy flag, stages, visits, the closing transaction's reads, "
                          "closing, billing states";
}

// With the legacy totals on, the run copies the billed stages back into each prescription as the
// prescription would copy its own: Müller's first partial billing, Meier;Schulz's second, and
// Özdemir's final billing, which finishes her prescription and ends its course assignments.
TEST_F(DmrzFile, LegacyTotalsAsEachPrescriptionCopiesItsOwn)
{
    Rows(db()).globalValue(S("opt_FixLegacyARFields"), S("-1")).insert();
    // The setting lies in a global table and would change the statement counts of later tests. The
    // guard removes it even when an assertion ends this test early.
    const ScopeGuard off(
        [] { db().execute(S("DELETE FROM systab_global_values WHERE name='opt_FixLegacyARFields'")); });
    // Leaves the two assignments inserted below as the only ones, so the list read at the end
    // holds nothing else.
    db().execute(S("DELETE FROM tab_kurse_zuordnungen"));
    Rows(db()).assignment(S("RR00000003"), S("TM00000001"), "2024-05-06").at(2).insert(); // ends at the last visit
    Rows(db()).assignment(S("RR00000003"), S("TM00000002"), "2024-07-01").at(2).insert(); // begins later: goes
    run(false);
    // Prescriptions and assignments come back in one sorted list of texts. CONCAT_WS skips NULL,
    // which would shift the columns that follow, so IFNULL puts a "-" in their place.
    const auto rows = [] {
        QStringList lines;
        for (const QVariantList& row :
             db().select(S("SELECT CONCAT_WS('|',Rezept_ID,AR,RezeptwertGesamt1,IFNULL(AR1_Datum,'-'),"
                           "IFNULL(AR1_BisDatum,'-'),IFNULL(BN1,'-'),IFNULL(RN1,'-'),RezeptwertGesamt2,"
                           "IFNULL(AR2_Datum,'-'),IFNULL(AR2_BisDatum,'-'),IFNULL(BN2,'-'),IFNULL(RN2,'-'),"
                           "IFNULL(BN,'-'),IFNULL(RN,'-'),IFNULL(AR3_Datum,'-'),Rezeptwert,istFertig) FROM "
                           "tab_rezepte UNION ALL SELECT CONCAT_WS('|',RKV_ID,Serien_ID,IFNULL(GueltigBis,'-')) FROM "
                           "tab_kurse_zuordnungen ORDER BY 1"))
                 .rows)
            lines << row.value(0).toString();
        return lines;
    };
    // In the second row 17.02 is the sum of that case's two lines in the file, 8,51 each. Of the
    // two assignments one remains, ended on 10 June, the day of the last visit. The one beginning
    // on 1 July is gone.
    const QStringList copied = rows();
    // Meier;Schulz's first billing came with no price (EP 0); the second is the two visits the file
    // carries up to the break-off, not the one after it.
    EXPECT_EQ(copied,
              (QStringList{S("RR00000001|1|25.53|2024-06-14 09:30:15|2024-05-31|05000001|-|0.00|-|-|-|-|-|-|-|8.51|0"),
                           S("RR00000002|2|0.00|2024-04-02 09:00:00|2024-03-31|05000000|-|17.02|2024-06-14 09:30:15|"
                             "2024-05-31|05000002|-|-|-|-|0.00|0"),
                           S("RR00000003|3|0.00|-|-|-|-|0.00|-|-|-|-|05000003|-|2024-06-14 09:30:15|8.51|1"),
                           S("RR00000003|TM00000001|2024-06-10")}));
    // Now each prescription computes its totals itself and writes them over the copied ones. An
    // unchanged list shows that the batch and the single way agree.
    for (const auto& [rezeptId, standort] : {std::pair{"RR00000001", 1}, {"RR00000002", 1}, {"RR00000003", 2}})
        EXPECT_TRUE(TCheckAr(standort, S(rezeptId), 3, &db()).UpdatePrescriptionTotals(true));
    EXPECT_EQ(rows(), copied);
}

// The totals cost the same statements for one case as for several: two a batch, and two more for
// the course assignments when a final billing is among them.
TEST_F(DmrzFile, LegacyTotalsPerBatchNotPerCase)
{
    // Takes positions in the list of cases, so a count can be made with or without the final
    // billing at position 2.
    auto statementsOfRun = [this](std::initializer_list<size_t> picked) {
        SetUp();
        // The function runs several times in one test, so the value of the call before is deleted
        // first and the setting stands in the table once.
        db().execute(S("DELETE FROM systab_global_values WHERE name='opt_FixLegacyARFields'"));
        Rows(db()).globalValue(S("opt_FixLegacyARFields"), S("-1")).insert();
        BillingRunData data = runData();
        std::vector<BillingCase> cases;
        for (const size_t i : picked)
            cases.push_back(data.cases[i]);
        data.cases = cases;
        BillingRun billingRun(db(), data);
        billingRun.CaseIndex = 0;
        const qint64 before = DbConnection::statementCount();
        ExportDmrzCsv(billingRun);
        return DbConnection::statementCount() - before;
    };
    const ScopeGuard off(
        [] { db().execute(S("DELETE FROM systab_global_values WHERE name='opt_FixLegacyARFields'")); });
    // Case 0 and case 1 are partial billings, which gives 17 statements for one as for both.
    const qint64 partial = statementsOfRun({0});
    EXPECT_EQ(statementsOfRun({0, 1}), partial);
    EXPECT_EQ(partial, 15 + 2) << "the billed stages read and the prescriptions written once";
    // Case 2 is the final billing and brings the count to 19. With the two partial ones added it
    // must stay there.
    const qint64 final = statementsOfRun({2});
    EXPECT_EQ(statementsOfRun({0, 1, 2}), final);
    EXPECT_EQ(final, partial + 2) << "the course assignments of the finished prescriptions";
}

// Batches of two over three cases: the run hands each batch over in run order, numbers the cases
// across them, and a case provided again while the run prepares is named (in either batch) and
// nothing is closed.
TEST_F(DmrzFile, ANewRunReadsAndClosesItsCasesInBatches)
{
    // The first row lets the run go through undisturbed. The other two disturb a case of the first
    // batch and the one of the second, because a batch already handed over must still be covered.
    const struct {
        const char* providedAgain;
        const char* key;
    } runs[] = {{nullptr, nullptr}, {"RR00000002", "RR000000020011"}, {"RR00000003", "RR000000030020"}};
    for (const auto& c : runs) {
        SCOPED_TRACE(c.providedAgain ? c.providedAgain : "all closed");
        const bool provideAgain = c.providedAgain != nullptr;
        SetUp();
        std::vector<QStringList> batches;
        NewRunSteps steps;
        // Three cases in batches of two give one full batch and one with a single case, so both
        // the border and the short last batch are tested.
        steps.batchSize = 2;
        steps.prepareBatch = [&batches](std::span<const BillingCase> batch) {
            batches.emplace_back();
            for (const BillingCase& billingCase : batch)
                batches.back() << billingCase.rezeptId;
        };
        // Returns the provision date of the open stage, the one whose AR_Bis is 2999-12-31, as it
        // stands while the run prepares. The closing goes through if the stage still carries this
        // date, which is how a later provision is noticed.
        steps.prepareCase = [](const BillingRun::TakenCase& taken, qint64) {
            return PreparedClosing{{},
                                   db().scalar(S("SELECT AR_Datum FROM tab_rezepte_ar WHERE Rezept_ID=? AND "
                                                 "AR_Bis='2999-12-31'"),
                                               {taken.rezeptId})
                                       .toDateTime(),
                                   {}};
        };
        // These steps write no file, so there is nothing to put in place before the closing.
        steps.putInPlace = [] {};
        BillingRun billingRun(db(), runData());
        bool failed = false;
        const QString hints = RunChannel(
            billingRun, [&steps](BillingRun& r) { BillNewRun(r, steps); }, &failed,
            [&c](BillingRun& r) {
                // By the third case the first batch has long been prepared. Moving the date on by
                // an hour has the effect of a new provision: the stage no longer carries the date
                // that was prepared.
                if (c.providedAgain && r.CaseIndex == 3)
                    db().execute(S("UPDATE tab_rezepte_ar SET AR_Datum=AR_Datum+INTERVAL 1 HOUR WHERE Rezept_ID=? AND "
                                   "AR_Bis='2999-12-31'"),
                                 {S(c.providedAgain)});
            });
        // The batches are complete in the failing runs too, because the changed date comes to
        // light at the closing, after both have been handed over.
        EXPECT_EQ(batches, (std::vector<QStringList>{{S("RR00000001"), S("RR00000002")}, {S("RR00000003")}}));
        EXPECT_EQ(failed, provideAgain);
        const SqlRows closed = db().select(
            S("SELECT CONCAT(Rezept_ID,' ',BN) FROM tab_rezepte_ar WHERE AR_Datum='2024-06-14 09:30:15' ORDER BY 1"));
        QStringList numbers;
        for (const QVariantList& row : closed.rows)
            numbers << row.value(0).toString();
        if (provideAgain) {
            // The message names the case that was changed, not the one the run had reached:
            // RR00000002 is reported although CaseIndex was already 3.
            EXPECT_EQ(hints, S("Fehler bei der Bearbeitung (in ") + S(c.key) +
                                 S("):\r\n\r\nDie Verordnung konnte nicht aktualisiert werden\r\n\r\n"));
            // The cases that were not disturbed stay open as well; the closing holds for the whole
            // run or not at all.
            EXPECT_EQ(numbers, QStringList());
        } else {
            // The numbers go on across the border of the batches: 05000003 belongs to the second
            // one.
            EXPECT_EQ(numbers,
                      (QStringList{S("RR00000001 05000001"), S("RR00000002 05000002"), S("RR00000003 05000003")}));
        }
    }
}

TEST_F(DmrzFile, AFailingCaseLeavesNoFileAndClosesNothing)
{
    // The failures strike in the first, the second and the third case. In the later two, cases
    // before the failing one were already in order, and still nothing of them may remain.
    const struct {
        const char* name;
        std::function<void()> change;
        const char* hint;
    } cases[] = {
        {"an insurer billing number of 8 digits",
         [] { db().execute(S("UPDATE tab_krankenkassen_daten SET KassenNrAR='10951900'")); },
         "Fehler bei der Bearbeitung (in RR000000010010):\r\n\r\nungültige Kassennummer\r\n\r\n"},
        {"a name outside the code page, in the second case",
         [] { db().execute(S("UPDATE tab_kundendaten_kvk SET Familienname='Łukasz' WHERE KVK_ID='KV00000002'")); },
         "Fehler bei der Bearbeitung (in RR000000020011):\r\n\r\nDas Zeichen \"Ł\" in Feld 10 (\"Łukasz\") kann in "
         "der DMRZ-Datei (Windows-1252) nicht geschrieben werden.\r\n\r\n"},
        {"the third case withdrawn meanwhile",
         [] { db().execute(S("DELETE FROM tab_rezepte_ar WHERE Rezept_ID='RR00000003'")); },
         "Fehler bei der Bearbeitung (in RR000000030020):\r\n\r\nVerordnung nicht gefunden!\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.change();
        // Read after the change, because the third change deletes a stage itself. Read earlier,
        // the list would differ from the one at the end without any fault of the run.
        const QStringList stages = stageRows();
        bool failed = false;
        EXPECT_EQ(run(false, &failed), S(c.hint));
        EXPECT_TRUE(failed);
        // The list includes hidden files, so a temporary file left behind would fail here too.
        EXPECT_EQ(folderFiles(), QStringList());
        EXPECT_EQ(stageRows(), stages);
    }
}

// A street and place the file cannot hold: the check before billing refuses that case, naming it
// and the fields, so it is never provided, and the run of the others completes.
TEST_F(DmrzFile, TheCheckRefusesACaseTheFileCannotHoldAndTheOthersAreBilled)
{
    // Windows-1252 has ó but neither Ł nor ź. That is why the message expected below ends with
    // "Łź" and does not mention the ó.
    db().execute(S("UPDATE tab_kundendaten_kvk SET Strasse='Łódźer Weg 3', Ortsname='Łódź' WHERE KVK_ID='KV00000002'"));
    BillingRunData data = runData();
    std::vector<BillingCase> provided;
    QStringList blocking;
    for (const BillingCase& c : data.cases) {
        TCheckAr checker(c.standort, c.rezeptId, 3);
        TCheckArState state;
        ASSERT_TRUE(checker.GetBillingState(state));
        TPreBillingCheck check;
        ASSERT_TRUE(check.OpenCheckData(checker));
        (void)check.CheckPrescription(checker);
        // The verdict is taken from the collected errors, not from the return value above. The
        // list of errors may be null, which the loop tests first, and such a case counts as not
        // blocked.
        bool blocked = false;
        for (int i = 0; check.Form_Errors() && i < check.Form_Errors()->Errors().CategoryCount(); ++i) {
            const TCheckArErrorCategory& category = check.Form_Errors()->Errors().Category(i);
            for (int e = 0; e < category.ErrorCount(); ++e) {
                // Severity 3 is what keeps a case from being billed. The loop goes on after the
                // first hit, so both the street and the place end up in the list.
                if (category.Error(e).Severity() == 3) {
                    blocked = true;
                    blocking << category.Error(e).Text();
                }
            }
        }
        // A blocked case is never provided.
        if (blocked)
            ASSERT_EQ(checker.DeleteProvision(checker.ProvidedStage().value()), ShownWrite::Written);
        else
            provided.push_back(c);
    }
    const QString text = S("Ein Feld enthält Zeichen, die die Abrechnungsdateien (DMRZ: Windows-1252, eDl: XML) nicht "
                           "aufnehmen können: „%1“ im Fall Meier;Schulz, Jo \"Jo\" (Verordnung vom 10.01.2024): Łź");
    EXPECT_EQ(blocking, (QStringList{text.arg(S("Straße")), text.arg(S("Ort"))}));

    data.cases = provided;
    // Runs with the cases that passed the check, two of three, so the file must hold Müller and
    // Özdemir and no trace of the refused one.
    BillingRun billingRun(db(), data);
    RunChannel(billingRun, [](BillingRun& r) { ExportDmrzCsv(r); });
    const QString file = DecodeWindows1252(ReadFile(filePath()));
    EXPECT_TRUE(file.contains(S("\"Müller\"")) && file.contains(S("\"Özdemir\""))) << file.toStdString();
    EXPECT_FALSE(file.contains(S("Schulz")));
    EXPECT_EQ(billedCases(), 2);
}

TEST_F(DmrzFile, AnAbortAfterTheSecondCaseClosesNothing)
{
    const QStringList stages = stageRows();
    bool failed = false;
    // The exception comes at the second case, when the first has been worked through. That the
    // first stays open too shows that closing waits until the whole run is through.
    const QString hints = run(false, &failed, [](BillingRun& billingRun) {
        if (billingRun.CaseIndex == 2)
            throw RunAborted();
    });
    EXPECT_TRUE(failed);
    EXPECT_EQ(hints, S("*** Abbruch durch Benutzer ***\r\n\r\n"));
    EXPECT_EQ(folderFiles(), QStringList());
    EXPECT_EQ(stageRows(), stages);
}

TEST_F(DmrzFile, ReExportWritesTheSameBytesAndNothingElse)
{
    run(false);
    const QByteArray first = ReadFile(filePath());
    // With the old file gone, the comparison below can succeed only if the re-export really writes
    // a new one.
    ASSERT_TRUE(QFile::remove(filePath()));
    // A later provision of the first case stays as it is.
    provide("RR00000001", "2024-06-13 10:00:00");
    // Taken after the new provision, so the list at the end must still contain it unchanged.
    const QStringList stages = stageRows();
    const QString hints = run(true);
    EXPECT_EQ(hints, DmrzDoneMessage(true, QDir::toNativeSeparators(filePath())));
    EXPECT_TRUE(hints.startsWith(S("Die Abrechnungsdaten wurden erneut zur Übertragung")));
    // The bytes are the same although the first case has been provided again since, so the
    // re-export goes by the billed stages and not by the open one.
    EXPECT_EQ(ReadFile(filePath()), first);
    EXPECT_EQ(stageRows(), stages);
}

// The file holds insured persons' data: readable by the user only, new or written over a file
// others could read, whatever the process's umask.
TEST_F(DmrzFile, TheFileIsReadableByTheUserOnly)
{
    // A umask of zero takes no rights away, so the rights found on the file are those the program
    // has set itself and not an effect of the environment.
    const Umask none(0);
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The order matters: the first pass writes the file that the second one opens up to others and
    // then exports over.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "re-export over a readable file" : "new run");
        if (again) {
            ASSERT_TRUE(QFile::setPermissions(filePath(), QFile::permissions(filePath()) | others));
        }
        run(again);
        EXPECT_EQ(QFile::permissions(filePath()) & others, QFileDevice::Permissions());
        EXPECT_TRUE(QFile::permissions(filePath()).testFlag(QFileDevice::ReadOwner));
    }
}

TEST_F(DmrzFile, ASecondRunOfTheIkIsRefused)
{
    const std::unique_ptr<DbConnection> other = openSecondConnection(S("other desk"));
    // The name of the lock contains the billing IK, so the refusal concerns runs of the same IK.
    // It is held over a connection of its own, the way another desk would hold it.
    const ServerLock held(*other, S("Abrechnungslauf260000011"), 0);
    ASSERT_TRUE(held.acquired());
    bool failed = false;
    // The message names no case, unlike the failures inside a run, because the run is refused
    // before it reaches the first one.
    EXPECT_EQ(
        run(false, &failed),
        S("Fehler bei der Bearbeitung:\r\n\r\nFür das gewählte IK kann zur Zeit nicht abgerechnet werden.\r\n\r\n"));
    EXPECT_TRUE(failed);
    EXPECT_EQ(billedCases(), 0);
}

TEST(DmrzLines, FileNameAndQuoting)
{
    // Each part of the time takes two digits: 14:03:09 becomes 140309.
    EXPECT_EQ(DmrzFileName(S("260000011"), QDateTime(QDate(2024, 1, 15), QTime(14, 3, 9))),
              S("DMRZ-IK260000011-240115140309.csv"));
    // A length of 0 means no limit, while 3 cuts abcdef down to abc. The semicolon needs no
    // treatment of its own beyond the quotes around the field.
    const struct {
        const char* value;
        int maxLength;
        const char* quoted;
    } cases[] = {{"", 0, "\"\""}, {"a\"b", 0, "\"a\"\"b\""}, {"a;b", 0, "\"a;b\""}, {"abcdef", 3, "\"abc\""}};
    for (const auto& c : cases)
        EXPECT_EQ(QuoteField(S(c.value), c.maxLength), S(c.quoted)) << c.value;
    QStringList fields(68);
    fields[0] = S("x;y");
    const QByteArray line = DmrzLineBytes(fields);
    EXPECT_TRUE(line.endsWith("\r\n"));
    // 68 fields have 67 borders between them. The semicolon inside the first field is not counted,
    // because it does not stand between two quotes, and the empty fields are quoted like the
    // others.
    EXPECT_EQ(line.count("\";\""), 67);
}
