// The eDl channels of a billing run: the file (golden texts checked against a schema and read back
// for the attribute order), amounts, the run folders and what a failure or an abort leaves.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "billing/cases/case_data_sql.h"
#include "billing/cases/case_reads.h"
#include "billing/confirmation/confirmation_qr.h"
#include "billing/confirmation/confirmation_sql.h"
#include "billing/run/dmrz/dmrz_export.h"
#include "billing/run/edl/edl_document.h"
#include "billing/run/edl/edl_export.h"
#include "billing/run/edl/edl_work_folder.h"
#include "components/qr/qr_encoder.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "data/domain/receipt_number.h"
#include "edl_fixture.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/stage_desk.h"

namespace {
// The attribute names of every element in document order, "Element: a b c".
QStringList AttributeOrder(const QByteArray& xml)
{
    // Gathers one line per distinct pair of element name and attribute list, in the order of first
    // appearance. An element without attributes gives its name, a colon and a blank, as in "eDl:
    // ".
    QStringList out;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        QStringList names;
        for (const QXmlStreamAttribute& a : reader.attributes())
            names << a.name().toString();
        const QString line = reader.name().toString() + S(": ") + names.join(u' ');
        // Elements repeated with the same attributes add one line, so two visits show once. A
        // repetition with other attributes or another order adds a line of its own and breaks the
        // comparison with the expected list.
        if (!out.contains(line))
            out << line;
    }
    // atEnd() also turns true on a parse error, which ends the loop early. Without this check a
    // broken document would merely look like one with fewer elements.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

// Compares the written file with the golden text and then validates that same file against the
// schema. `golden` is a bare file name that Golden() turns into a path. An ASSERT in here ends
// this helper alone, and the calling test goes on.
void ExpectGolden(const QString& path, const char* golden)
{
    const QByteArray written = ReadAll(path);
    // MOVANTA_WRITE_GOLDEN=1 writes a changed format back for review.
    if (qEnvironmentVariableIntValue("MOVANTA_WRITE_GOLDEN") == 1) {
        // `out` lives in this inner block so that its destructor flushes and closes the file
        // before the comparison below reads it. In this mode both sides hold the same bytes, so
        // the schema check is what can still fail.
        QFile out(Golden(golden));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(written);
    }
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(ReadAll(Golden(golden))));
    ExpectSchemaValid(path);
}
} // namespace

// The fixed form keeps two decimals, while the short one drops trailing zeros and then a bare
// point: 1250 cents give "12.50" and "12.5", 1200 give "12.00" and "12". 7 cents check that the
// zero after the point survives, and -1250 that the sign does.
TEST(EdlDocumentTest, AmountsFromCents)
{
    const struct {
        qint64 cents;
        const char* fixed;
        const char* shortForm;
    } cases[] = {{12340, "123.40", "123.4"}, {1250, "12.50", "12.5"}, {1200, "12.00", "12"},
                 {0, "0.00", "0"},           {7, "0.07", "0.07"},     {-1250, "-12.50", "-12.5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EdlAmountFixed(Money::fromCents(c.cents)), S(c.fixed));
        EXPECT_EQ(EdlAmountShort(Money::fromCents(c.cents)), S(c.shortForm));
    }
}

TEST(EdlDocumentTest, DataCentreAttributesOnlyWhereAsked)
{
    // Fields left unset here, such as the first name, are still expected as attributes in the
    // order below. They have to be written empty, not left out.
    EdlPrescription p;
    p.receiptNumber = S("260000011 12 6100000001001");
    p.lastName = S("Müller & Söhne <GmbH>");
    p.grossTotal = Money::fromCents(12340);
    p.tariffArea = 2;
    p.gkz = S("K1");
    // The two visits differ in amount and flag so that both short forms and both flag values
    // appear: 1250 cents with true give Betrag="12.5" and eTNB="1", 1200 with false give "12" and
    // "0". The total uses the fixed form, "123.40".
    p.visits = {{QDate(2024, 3, 5), Money::fromCents(1250), true}, {QDate(2024, 3, 6), Money::fromCents(1200), false}};
    for (const bool dataCentre : {false, true}) {
        SCOPED_TRACE(dataCentre);
        EdlDocument document(dataCentre);
        document.add(p);
        const QByteArray xml = document.finish();
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<eDl>\n    <Rezept "));
        EXPECT_TRUE(xml.contains("Name=\"Müller &amp; Söhne &lt;GmbH&gt;\""));
        EXPECT_TRUE(xml.contains("Gesamtbrutto=\"123.40\""));
        // Comparing with `dataCentre` checks both directions: each fragment has to be there in the
        // data centre's form and absent from the plain one.
        for (const char* attribute :
             {"GKZ=\"K1\"", "VO=\"0\"", "TK=\"2000\"", "Betrag=\"12.5\"", "Betrag=\"12\"", "eTNB=\"1\"", "eTNB=\"0\""})
            EXPECT_EQ(xml.contains(attribute), dataCentre) << attribute;
        const QString person = S("Rezept: Zuzahlung Rezept-ID Versichertennummer Name Vorname Versichertenstatus "
                                 "Strasse PLZ Ort Geburtsdatum BSNR LANR KVK-IK Ausstelldatum ");
        // The data centre's four attributes sit between Ausstelldatum and Gesamtbrutto, not at the
        // end, so a writer that appended them would fail here. Both visits carry the same
        // attribute names and therefore share the last line.
        EXPECT_EQ(AttributeOrder(xml),
                  (QStringList{S("eDl: "),
                               person + (dataCentre ? S("GKZ Genehmigungsdatum VO TK ") : QString()) +
                                   S("Gesamtbrutto Therapiebericht"),
                               S("Position: Positionsnummer Faktor"),
                               dataCentre ? S("Behandlungsmassnahme: Behandlungsdatum Betrag eTNB")
                                          : S("Behandlungsmassnahme: Behandlungsdatum")}));
    }
}

// A value XML cannot hold refuses the case by name; what it can hold is read back as written.
TEST(EdlDocumentTest, RefusesACaseWithACharacterTheFileCannotHold)
{
    // The last row is the counterpart of the refusals. Its character beyond the basic plane is
    // stored in a QString as two surrogates, so a check that refused surrogates singly, without
    // looking for the pair, would fail it.
    const struct {
        const char* what;
        QString lastName;
        const char* refusal; // empty: written
    } cases[] = {
        {"bell", S("Mül\aler"), "\"Name\" enthält ein unzulässiges Zeichen (U+0007)."},
        {"lone surrogate", S("Ay") + QChar(0xD800) + S("e"), "\"Name\" enthält ein unzulässiges Zeichen (U+D800)."},
        {"non-character", S("Ay") + QChar(0xFFFF), "\"Name\" enthält ein unzulässiges Zeichen (U+FFFF)."},
        {"umlauts, tab and a character outside the basic plane", S("Ayşe\tÖz ") + QString::fromUcs4(U"\U0001F600"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EdlPrescription p;
        p.receiptNumber = S("260000011 12 6100000001001");
        p.lastName = c.lastName;
        p.firstName = S("Anna");
        EdlDocument document(true);
        // add() itself has to raise the refusal, before finish() is reached. Start and end of the
        // message are compared separately: the start names the patient and the receipt, the end
        // names the attribute and the code point, and the wording between them stays free.
        if (*c.refusal) {
            try {
                document.add(p);
                ADD_FAILURE() << "written";
            } catch (const DataError& e) {
                EXPECT_TRUE(e.message().startsWith(S("Der Fall von ") + c.lastName +
                                                   S(", Anna (Beleg 260000011 12 6100000001001) kann nicht")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().endsWith(S(c.refusal))) << e.message().toStdString();
            }
            continue;
        }
        document.add(p);
        QXmlStreamReader reader(document.finish());
        // Moves on to the first Rezept element, whose attributes can be read while the reader
        // stands on it.
        while (!reader.atEnd() && reader.name() != S("Rezept"))
            reader.readNext();
        // XML turns a raw tab in an attribute value into a blank on reading. Equality with the
        // original name therefore needs the tab written as a character reference.
        EXPECT_EQ(reader.attributes().value(S("Name")).toString(), c.lastName);
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    }
}

// Runs a billing channel over two provided cases and lets the tests look at the files, the stages
// in the database, the dialogs and the hints. Some tests call TearDown() and SetUp() themselves to
// start each round with unbilled cases. The members declared here outlive such a round, so a test
// has to reset what it compares again.
class EdlRun : public EdlRunDb {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown(), since the cases, the database and the
        // folder used below belong to it.
        EdlRunDb::SetUp();
        // Of the two cases this one gets a confirmation PDF; the runs below expect no ZRW file for
        // RR00000012.
        signedCase("RR00000011", "KN00000011", 604503, {S("2024-03-05"), S("2024-03-12T"), S("2024-04-02")}, 2);
        // A card whose insurer is unknown: the insured data are not found.
        signedCase("RR00000012", "KN00000012", 604509, {S("2024-04-09")}, 0, "Meier");
        db().execute(S("UPDATE tab_kundendaten_kvk SET KK_Nummer='7654321' WHERE KVK_ID='KV00000012'"));
        // The work folder lies inside the test's own folder, so the run folders of the ADH channel
        // end up there too.
        ASSERT_TRUE(SetBillingWorkFolder(QDir(folder.path()).filePath(S("work"))));
        InstallConfirmationQr(&qr);
    }
    void TearDown() override
    {
        // The installed pointer leads to a member of this fixture. Left in place, it would outlast
        // the object it points to.
        InstallConfirmationQr(nullptr);
        EdlRunDb::TearDown();
    }
    // Runs the channel over the two cases; the hints. `failed` says whether it raised.
    QString run(int channel, bool* failed = nullptr, std::function<void(BillingRun&)> step = {})
    {
        // A new BillingRun for each call, so no case index or hint carries over from an earlier
        // run. `step` is handed to RunChannel and lets a test interfere between the cases.
        BillingRun billingRun(db(), runData({{S("RR00000011"), 1, 0}, {S("RR00000012"), 1, 0}}));
        // Records the requested jump to invoice printing instead of opening anything.
        billingRun.showInvoicePrint = [this](const QDateTime& runTime) { jumpedTo = runTime; };
        return RunChannel(
            billingRun, [channel](BillingRun& r) { ExportXmlChannel(r, channel); }, failed, step);
    }
    static QStringList invoiceNumbers()
    {
        // One entry per case: ID, stage and invoice number, parted by blanks. A case without a
        // number ends in a blank, as in "RR00000011 bereitTA ". IDs up to RR00000010 are left out.
        QStringList rns;
        for (const QVariantList& row :
             db().select(S("SELECT Rezept_ID,Stufe,IFNULL(RN,'') FROM tab_rezepte_ar WHERE Rezept_ID>'RR00000010' "
                           "ORDER BY Rezept_ID"))
                 .rows)
            rns << row.value(0).toString() + u' ' + row.value(1).toString() + u' ' + row.value(2).toString();
        return rns;
    }
    // Builds the receipt number with the same function the program offers, so the expected PDF
    // names follow its format.
    QString receipt(const char* rezeptId) const { return BuildBelegnummer(S("260000011"), S(rezeptId), 1); }

    // Collects the codes made for confirmations in `made`, which the tests count.
    SquareQr qr;
    PresetDialogs dialogs;
    // Stays an invalid QDateTime until a run asks for the jump.
    QDateTime jumpedTo;
};

// The AZH files go straight into the export folder, without a run folder. Both cases are closed,
// although a confirmation is made for one of them.
TEST_F(EdlRun, AzhWritesItsFileAndConfirmationsIntoTheExportFolder)
{
    run(kEdlAzh);
    const QString file = S("AZH-IK260000011-240614093015.xml");
    EXPECT_EQ(files(), (QStringList{file, S("ZRW_") + receipt("RR00000011") + S(".PDF")}));
    ExpectGolden(QDir(folder.path()).filePath(file), "edl-azh.xml");
    // In Qt's permission bits 0x0070 stands for the group and 0x0007 for others. The mask thus
    // finds any right beyond the owner's and ignores the owner's own.
    EXPECT_EQ(QFile::permissions(QDir(folder.path()).filePath(S("ZRW_") + receipt("RR00000011") + S(".PDF"))) & 0x0077,
              0)
        << "health data readable by the owner only";
    // RR00000012, whose insured data are not found, is closed like the other one, but its invoice
    // number ends after the date, without the digits that follow for RR00000011.
    EXPECT_EQ(invoiceNumbers(), (QStringList{S("RR00000011 TA AZH20240614101234567"), S("RR00000012 TA AZH20240614")}));
    EXPECT_TRUE(qr.made.empty()) << "only the ADH confirmations carry a code";
}

// Unlike AZH, this channel puts its files into a folder made for the run below the work folder.
// The file names and the closing follow the same pattern.
TEST_F(EdlRun, AdhMakesANewRunFolderWithCodes)
{
    const QString hints = run(kEdlAdh);
    const QDir centre(QDir(folder.path()).filePath(S("work/ADH-Papenburg")));
    // Hidden folders are listed too, so a leftover working folder with a hidden name would be
    // counted as a second one.
    const QStringList runs = centre.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // An ASSERT, because runs[0] below needs an entry.
    ASSERT_EQ(runs.size(), 1) << runs.join(u' ').toStdString();
    // Checks the shape of the folder name, date and time with dashes, but not which time it is.
    EXPECT_TRUE(QRegularExpression(S("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$")).match(runs[0]).hasMatch());
    const QString runFolder = centre.filePath(runs[0]);
    EXPECT_EQ(files(runFolder),
              (QStringList{S("ADH-IK260000011-240614093015.xml"), S("ZRW_") + receipt("RR00000011") + S(".PDF")}));
    ExpectGolden(QDir(runFolder).filePath(S("ADH-IK260000011-240614093015.xml")), "edl-adh.xml");
    EXPECT_EQ(QFile::permissions(QDir(folder.path()).filePath(S("work"))) & 0x0077, 0) << "owner-only";
    // One code for the one confirmation; RR00000012 gets neither.
    EXPECT_EQ(qr.made.size(), 1u);
    EXPECT_EQ(invoiceNumbers(), (QStringList{S("RR00000011 TA ADH20240614101234567"), S("RR00000012 TA ADH20240614")}));
    EXPECT_TRUE(hints.contains(S("ADH-IK260000011-240614093015.xml")));
}

TEST_F(EdlRun, AdhWithoutQrEncoderStopsBeforeAnyCase)
{
    // Both sources of codes have to go: the fixture's object is taken out, and the library's
    // encoder is then marked unusable.
    InstallConfirmationQr(nullptr);
    QRCodeEncoder().SetUsable(false);
    // The encoder is shared beyond this test. The guard makes it usable again on every way out,
    // even when an exception leaves the test.
    const ScopeGuard usable([] { QRCodeEncoder().SetUsable(true); });
    bool failed = false;
    const QString hints = run(kEdlAdh, &failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(dialogs.wasShown(kQrLibraryMissingText));
    EXPECT_TRUE(hints.contains(kQrLibraryMissingText));
    // Stages and numbers are as before the run, so the missing encoder is noticed before a case is
    // closed.
    EXPECT_EQ(invoiceNumbers(), (QStringList{S("RR00000011 bereitTA "), S("RR00000012 bereitTA ")}));
}

TEST_F(EdlRun, InvoicePrintingClosesWithoutFileAndOffersTheJump)
{
    for (const DlgButton answer : {DlgButton::No, DlgButton::Yes}) {
        SCOPED_TRACE(answer == DlgButton::Yes ? "Yes" : "No");
        // The framework has already called SetUp() once, hence TearDown() first. The first round
        // bills both cases, and the second needs them provided again.
        TearDown();
        SetUp();
        // SetUp() does not touch this member, so a time from an earlier round would remain.
        jumpedTo = {};
        dialogs.answer(answer);
        run(kEdlRbp);
        EXPECT_TRUE(files().filter(S(".xml")).isEmpty());
        EXPECT_TRUE(dialogs.wasShown(S("Wollen Sie zum Rechnungsdruck wechseln?")));
        // Here the number is built from date and time of the run and is the same for both cases.
        // The missing insured data of RR00000012 make no difference.
        EXPECT_EQ(invoiceNumbers(),
                  (QStringList{S("RR00000011 TA RBP20240614-093015"), S("RR00000012 TA RBP20240614-093015")}));
        // The answer decides about the jump alone: the cases are closed after No as well as after
        // Yes.
        EXPECT_EQ(jumpedTo, answer == DlgButton::Yes ? kRunTime : QDateTime());
    }
}

TEST_F(EdlRun, FailureOrAbortClosesNothingAndLeavesNoFile)
{
    const struct {
        const char* what;
        int channel;
        std::function<void(BillingRun&)> step;
    } cases[] = {
        {"abort ADH", kEdlAdh, [](BillingRun&) { throw RunAborted(); }},
        {"abort AZH", kEdlAzh, [](BillingRun&) { throw RunAborted(); }},
        // The second case's stage is billed by someone else meanwhile: its closing fails.
        {"closing fails", kEdlAzh,
         [](BillingRun& r) {
             // The step acts at index 1, before the closing, and takes RR00000012 out of the stage
             // the closing expects. RR00000011 is untouched, so its closing alone would have
             // succeeded.
             if (r.CaseIndex == 1)
                 db().execute(S("UPDATE tab_rezepte_ar SET Stufe='TA' WHERE Rezept_ID='RR00000012'"));
         }},
        {"closing fails RBP", kEdlRbp,
         [](BillingRun& r) {
             // The same collision on the way without a file, where the closing has no output to
             // take back.
             if (r.CaseIndex == 1)
                 db().execute(S("UPDATE tab_rezepte_ar SET Stufe='TA' WHERE Rezept_ID='RR00000012'"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        bool failed = false;
        run(c.channel, &failed, c.step);
        EXPECT_TRUE(failed);
        // Looks at RR00000011, because the step itself sets RR00000012 to TA in two of the rows.
        // The first case staying open shows that the closing is all or nothing.
        EXPECT_EQ(
            db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Rezept_ID='RR00000011' AND Stufe='TA'")).toInt(),
            0)
            << "no case closed";
        // The ".part" filter catches a file left under a temporary name, which a search for the
        // final names could miss.
        EXPECT_TRUE(files().filter(S("AZH")).isEmpty() && files().filter(S("ZRW")).isEmpty() &&
                    files().filter(S(".part")).isEmpty())
            << files().join(u' ').toStdString();
        EXPECT_TRUE(files(QDir(folder.path()).filePath(S("work/ADH-Papenburg"))).isEmpty()) << "no run folder";
        EXPECT_TRUE(dialogs.shown().empty() || !dialogs.wasShown(S("Rechnungsdruck")));
    }
}

// After the run made the output of RR00000012 from its partial provision, desk B, a process of its
// own, takes that provision back and provides the prescription for the final billing: the run closes
// nothing, and B's provision stays for the next run. The same on the way without a file (RBP).
TEST_F(EdlRun, ARunClosesNoProvisionMadeAfterItsOutput)
{
    // The row is still at a provided stage after desk B's work, bereitEA instead of bereitTA. A
    // closing that merely looked for some provided stage would not notice the change.
    for (const int channel : {kEdlAzh, kEdlRbp}) {
        SCOPED_TRACE(channel);
        TearDown();
        SetUp();
        bool failed = false;
        const QString hints = run(channel, &failed, [](BillingRun& r) {
            // At index 2 the output of both cases exists and the closing is still to come. The
            // desk's success is checked inside the step, so its changes are in the database before
            // the run goes on.
            if (r.CaseIndex == 2)
                EXPECT_TRUE(AllWorkstationsSucceeded({RunStageDesk(
                    databaseName(), {S("take back RR00000012"), S("provide RR00000012 1 EA 2024-06-13")})}));
        });
        EXPECT_TRUE(failed);
        EXPECT_TRUE(hints.contains(S("Die Verordnung konnte nicht aktualisiert werden"))) << hints.toStdString();
        // RR00000011 stays open too, although nobody changed it, and RR00000012 keeps the stage
        // that desk B gave it.
        EXPECT_EQ(invoiceNumbers(), (QStringList{S("RR00000011 bereitTA "), S("RR00000012 bereitEA ")}));
        EXPECT_TRUE(files().filter(S("AZH")).isEmpty()) << files().join(u' ').toStdString();
    }
}

// Desk B, a process of its own, enters a visit of RR00000011 inside its provided period after the run
// made the case's output: closing it would store as billed a visit the file does not carry, so the
// run closes nothing, leaves no file and names the case. The next run carries and stores all four.
TEST_F(EdlRun, AVisitEnteredAfterTheOutputIsNeverStoredAsBilled)
{
    // The same course of events for two exporters. Each row carries the file name and the new
    // visit's day in that format's notation, since the file is searched for the day as text.
    const struct {
        const char* what;
        std::function<void(BillingRun&)> channel;
        const char* file;
        const char* newDay; // as the file writes it
    } channels[] = {
        {"AZH", [](BillingRun& r) { ExportXmlChannel(r, kEdlAzh); }, "AZH-IK260000011-240614093015.xml", "2024-05-10"},
        {"DMRZ", [](BillingRun& r) { ExportDmrzCsv(r); }, "DMRZ-IK260000011-240614093015.csv", "10.05.2024"},
    };
    for (const auto& c : channels) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Bills RR00000011 alone, so index 1 already means that the output of the last case is
        // made.
        const auto bill = [&](std::function<void(BillingRun&)> step, bool* failed) {
            BillingRun billingRun(db(), runData({{S("RR00000011"), 1, 0}}));
            return RunChannel(billingRun, c.channel, failed, std::move(step));
        };
        // Puts the case's billing state into one string for comparison before and after. IFNULL
        // keeps an empty EP from turning the whole CONCAT into NULL.
        const auto stage = [] {
            return db()
                .scalar(S("SELECT CONCAT(Stufe,' ',ATN,' ',IFNULL(EP,'-')) FROM tab_rezepte_ar WHERE "
                          "Rezept_ID='RR00000011'"))
                .toString();
        };
        const QString provided = stage();
        bool failed = false;
        const QString hints = bill(
            [](BillingRun& r) {
                if (r.CaseIndex == 1)
                    EXPECT_TRUE(AllWorkstationsSucceeded(
                        {RunStageDesk(databaseName(), {S("visit RR00000011 2024-05-10T10:00:00")})}));
            },
            &failed);
        EXPECT_TRUE(failed);
        EXPECT_TRUE(hints.contains(S("(in RR000000110010):\r\n\r\nDie Besuche der Verordnung wurden an einem "
                                     "anderen Arbeitsplatz geändert")))
            << hints.toStdString();
        // Equality with the state read before the run shows that nothing of the failed closing
        // remained.
        EXPECT_EQ(stage(), provided);
        EXPECT_TRUE(files().filter(S(c.file)).isEmpty()) << files().join(u' ').toStdString();

        // The flag still holds the first run's failure.
        failed = false;
        bill({}, &failed);
        EXPECT_FALSE(failed);
        // The 4 counts the three visits from SetUp() and the one desk B entered.
        EXPECT_EQ(stage(), S("TA 4 1250"));
        EXPECT_TRUE(ReadAll(QDir(folder.path()).filePath(S(c.file))).contains(c.newDay));
    }
}

// The channel reads its cases many to a statement: each case's reads are those of its own
// statements, across the batches' borders and for a case listed twice.
TEST_F(EdlRun, CasesReadInBatchesAsEachAlone)
{
    // A signed case with a certified course, and a case without billable visits.
    signedCase("RR00000013", "KN00000013", 604514, {S("2024-03-07"), S("2024-03-14")}, 1);
    const Rows rows(db());
    // The rows are linked by ID: visit BV00001300 to series KS00000001, and that to course
    // KU00000001. This is how the offer text expected for RR00000013 further down gets its number
    // and name.
    rows.course("KU00000001", "Rücken fit", "2024-01-01")
        .set({{"zertKurs", 1}, {"zertAngNr", "KU-123"}, {"zertAngebot", "Rücken fit zertifiziert"}})
        .insert();
    rows.series("KS00000001", "KU00000001", "2024-01-01").insert();
    rows.visitSeries("BV00001300", "KS00000001").insert();
    signedCase("RR00000014", "KN00000014", 604503, {}, 0);
    std::vector<BillingCase> cases;
    // With two cases to a batch this makes {11, 12}, {13, 11} and {14}. The repeated RR00000011
    // falls into another batch than its first entry, and the last batch is not full.
    for (const char* id : {"RR00000011", "RR00000012", "RR00000013", "RR00000011", "RR00000014"})
        cases.push_back({S(id), 1, 0});

    EdlCaseReads reads(db(), cases, true, 2);
    qint64 readStatements = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString id = cases[i].rezeptId;
        SCOPED_TRACE(id.toStdString());
        // Counts around at() alone, because the single statements used for comparison below would
        // otherwise be added.
        const qint64 before = DbConnection::statementCount();
        const EdlCaseReads::Case& read = reads.at(i);
        readStatements += DbConnection::statementCount() - before;

        // From here each part of the batched read is compared with the result of the statement for
        // this one case. Column lists are compared as well, so a helper column added for batching
        // would show.
        EXPECT_EQ(read.providedAt,
                  db().scalar(S("SELECT AR_Datum FROM tab_rezepte_ar WHERE Rezept_ID=? AND Stufe LIKE 'bereit%'"), {id})
                      .toDateTime());
        const SqlRows insured = db().select(InsuredDataSql(id, 1));
        EXPECT_EQ(read.insured.columns, insured.columns);
        EXPECT_TRUE(read.insured.rows == insured.rows);
        const CaseVisits visits = ARTeilnahmenQuery(db(), id, 1, true);
        EXPECT_EQ(read.visits.rows.columns, visits.rows.columns);
        EXPECT_TRUE(read.visits.rows.rows == visits.rows.rows);
        EXPECT_EQ(read.visits.count, visits.count);
        EXPECT_EQ(read.visits.signedCount, visits.signedCount);
        EXPECT_EQ(read.visits.grossTotal, visits.grossTotal);
        EXPECT_EQ(read.visits.tariffArea, visits.tariffArea);
        // What the confirmation reads, for the cases that get one.
        QString offers;
        // For a case without signed visits both confirmation fields have to stay empty.
        if (visits.signedCount > 0)
            CertifiedOffersText(db(), 1, id, offers);
        EXPECT_EQ(read.confirmation.offers, offers);
        EXPECT_EQ(read.confirmation.providerName,
                  visits.signedCount > 0 ? db().scalar(SqlProviderName(id, 1)).toString() : QString());
    }
    EXPECT_EQ(reads.at(2).confirmation.offers, S("KU-123 - Rücken fit zertifiziert\n\r"));
    EXPECT_TRUE(reads.at(4).visits.rows.rows.empty());
    // Three batches of three statements (provision stamps, insured data, visits), two more for each
    // with a signed case.
    EXPECT_EQ(readStatements, 3 * 3 + 2 * 2);
}

// An AZH run's statements for two numbers of cases within one batch.
TEST_F(EdlRun, AzhRunStatementsPerCase)
{
    std::vector<qint64> statements;
    for (const int count : {3, 9}) {
        TearDown();
        SetUp();
        std::vector<BillingCase> cases;
        for (int i = 0; i < count; ++i) {
            // The numbers start at 20, as in RR00000020, clear of the two cases SetUp() makes. The
            // byte arrays need names because signedCase() receives pointers into them.
            const QByteArray id = QStringLiteral("RR%1").arg(20 + i, 8, 10, QChar(u'0')).toUtf8();
            const QByteArray kunde = QStringLiteral("KN%1").arg(20 + i, 8, 10, QChar(u'0')).toUtf8();
            signedCase(id.constData(), kunde.constData(), 604503, {S("2024-03-05"), S("2024-03-12")}, 0);
            cases.push_back({QString::fromUtf8(id), 1, 0});
        }
        BillingRun billingRun(db(), runData(cases));
        // Taken after the cases are inserted and the run is built, so the difference covers the
        // run itself.
        const qint64 before = DbConnection::statementCount();
        RunChannel(billingRun, [](BillingRun& r) { ExportXmlChannel(r, kEdlAzh); });
        statements.push_back(DbConnection::statementCount() - before);
    }
    // Reading, writing and closing take the same statements for both: none per case.
    EXPECT_EQ(statements[0], statements[1]);
}
