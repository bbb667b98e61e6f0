// The prepared-cases list: its statement, its rules, the IK lock and the hand-over to the run.
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "billing/prepared/prepared_cases_frame.h"
#include "billing/run/billing_run_dialog.h"
#include "billing/run/details/billing_details_dialog.h"
#include "billing/run/signatures/billing_signature_dialog.h"
#include "billing_run_fixture.h"
#include "components/grid/db_grid.h"
#include "components/signature/signature_marks.h"
#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "data/domain/billing_state.h"
#include "data/domain/visit_summary.h"
#include "frame_output.h"
#include "support/drop_downs.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/raised.h"
#include "support/shell/test_main_window.h"
#include "support/stage_desk.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {

// The provided cases as the list reads them: "Rezept_ID IK AR CountAR/CountDSig VOUpload SEL".
QStringList ListedCases(Dataset& rows)
{
    // Builds one line per row without moving the current record, so a test can compare the list
    // between two steps of the cursor.
    QStringList cases;
    const auto field = [&rows](const char* name) -> const Field& { return rows.fieldByName(QLatin1String(name)); };
    for (int row = 0; row < rows.recordCount(); ++row) {
        const auto value = [&](const char* name) { return rows.rowValue(row, field(name)).toString(); };
        // "RR00000001 260000011 1.AR 2/1 1 0" means two visits to bill, one of them signed, a scan
        // present and the row not ticked. AR_Label is a calculated field, so the dataset must have
        // it and its OnCalcFields handler.
        cases << S("%1 %2 %3 %4/%5 %6 %7")
                     .arg(value("Rezept_ID"), value("IK"), value("AR_Label"), value("CountAR"), value("CountDSig"),
                          value("VOUpload"), value("SEL"));
    }
    return cases;
}

// A user's frame at a location of the database, with the IK chosen: reports "locked" or the
// message it got; the first desk holds its lock until the second has answered.
const bool g_ikDesk = RegisterWorkstationRole("prepared-ik-desk", [](const WorkstationContext& context) {
    // The arguments are the database name and the paths of three files, chosen, answered and
    // closed. The content of the files does not matter; that one exists tells the other process
    // how far its partner has come.
    const QString chosen = context.arguments.value(1);
    const QString answered = context.arguments.value(2);
    // Desk 0 is user 3 at location 1, desk 1 is user 4 at location 2, so the lock is tried between
    // different users and different locations.
    TestMainWindow window(3 + context.index, S("desk%1").arg(context.index));
    window.connectTo(context.arguments.value(0), 1 + context.index);
    window.user.IstAdmin = true;
    SetMainWindow(&window);
    PresetDialogs dialogs;
    TFRAME_Verordnungsabrechnungen_Liste frame;
    frame.OpenList(1);
    context.ready();
    // Desk 1 must not choose before desk 0 holds the lock, or the order of the results would
    // depend on timing. Each wait that times out returns its own exit code, 2, 3 or 4.
    if (context.index == 1 && !WaitUntil([&] { return QFile::exists(chosen); }, 60000))
        return 2;
    // Entry 0 is the placeholder "(bitte auswählen)", entry 1 the first IK. IkChosen() is called
    // directly, in place of a user's choice.
    frame.ComboBoxIK()->setCurrentIndex(1);
    frame.IkChosen();
    // An empty LockedIK() means the lock was refused; the last message shown then holds the
    // reason. The next line reports what the box shows after the attempt.
    context.report(frame.LockedIK().isEmpty() ? S("refused: ") + dialogs.texts().back() : S("locked"));
    context.report(frame.ComboBoxIK()->currentText());
    const QString closed = context.arguments.value(3);
    if (context.index == 0) {
        // Opening for writing creates the file, and the temporary QFile closes it again at once.
        QFile(chosen).open(QIODevice::WriteOnly);
        if (!WaitUntil([&] { return QFile::exists(answered); }, 60000))
            return 3;
        (void)frame.CanCloseFrame();
        // Written only after CanCloseFrame(), which gives the lock back; written earlier, it could
        // send desk 1 into its second attempt while the lock still stands.
        QFile(closed).open(QIODevice::WriteOnly);
    } else {
        QFile(answered).open(QIODevice::WriteOnly);
        // Once the first desk has closed its screen, the IK is free here.
        if (!WaitUntil([&] { return QFile::exists(closed); }, 60000))
            return 4;
        // The refusal put the box back to the placeholder, so the IK has to be chosen anew.
        frame.ComboBoxIK()->setCurrentIndex(1);
        frame.IkChosen();
        context.report(frame.LockedIK().isEmpty() ? S("refused again") : S("locked after the close"));
        (void)frame.CanCloseFrame();
    }
    // The main window is a local variable, so the global pointer to it is cleared before it goes
    // out of scope.
    SetMainWindow(nullptr);
    return 0;
});

} // namespace

// Besides the fixture's RR00000001 (location 1, visits on 5 March signed, on the provision's
// day and after it): RR00000002 billed up to March with three unsigned visits since, a
// functional training FR00000001 of another IK, RR00000003 at location 2 never billed with two
// signed visits, and a finished prescription that is not listed.
class PreparedCases : public BillingRunDb {
protected:
    void SetUp() override
    {
        BillingRunDb::SetUp();
        // Lock rows left by an earlier test would make the IK look taken and spoil the counts of
        // locks().
        truncate({S("systab_sperrtabelle")});
        const Rows rows(db());
        // The case is provided on 31 May at 16:00. The visit at 18:00 that day still counts and
        // the one on 3 June does not, which gives two visits.
        rows.visits({{"BV00000001", "RR00000001", "2024-03-05 10:00:00"},
                     {"BV00000002", "RR00000001", "2024-05-31 18:00:00"},
                     {"BV00000003", "RR00000001", "2024-06-03 10:00:00"}});
        // One of the two counted visits is signed, so the case lists as 2/1 and its signature mark
        // is "in part".
        rows.visitSignature(S("BV00000001"), S("MVSIG1\nend\n")).insert();
        // Two documents belong to this prescription, a "VO-Scan" and an "Arztbrief"; the list is
        // expected to show 1 under VOUpload.
        rows.row(S("tab_kunden_dokumente"), S("Standort_ID"))
            .set({{"Dokument_ID", S("DO00000001")},
                  {"Kunden_ID", S("KN00000001")},
                  {"Bezeichnung", S("VO-Scan")},
                  {"Dateiname", S("vo.pdf")},
                  {"DocZuordnung", S("RR00000001")}})
            .insert();
        rows.row(S("tab_kunden_dokumente"), S("Standort_ID"))
            .set({{"Dokument_ID", S("DO00000002")},
                  {"Kunden_ID", S("KN00000001")},
                  {"Bezeichnung", S("Arztbrief")},
                  {"Dateiname", S("brief.pdf")},
                  {"DocZuordnung", S("RR00000001")}})
            .insert();
        brokenOffCase("Jo", "Meier", "bereitEA");
        rows.ik(2, 2, "260000029").at(1).set("IK_ID", 6).insert();
        person("KN00000003", "KV00000003", "Eva", "Fuchs");
        prescription("FR00000001", "KN00000003", "KV00000003").kind(2).ik(2).insert();
        // The end date 2999-12-31 stands for a provision not yet billed. IK_lfd 2 ties the case to
        // the second IK, and as it has no visits it lists as 0/0.
        rows.billingStage(S("FR00000001"), S("bereitTA"), "2999-12-31")
            .at(1)
            .on("2024-05-31 16:00:00")
            .set("IK_lfd", 2)
            .insert();
        person("KN00000004", "KV00000004", "Uwe", "Albers", 2);
        prescription("RR00000003", "KN00000004", "KV00000004").at(2).insert();
        rows.visits({{"BV00000021", "RR00000003", "2024-04-02 10:00:00", 2, 2},
                     {"BV00000022", "RR00000003", "2024-04-09 10:00:00", 2, 2}});
        // Both visits are signed, so this case lists as 2/2, the one with complete signatures.
        for (const char* id : {"BV00000021", "BV00000022"})
            rows.visitSignature(S(id), S("MVSIG1\nend\n")).at(2).insert();
        provide("RR00000003", "2024-05-31 16:00:00", "bereitTA", 2);
        person("KN00000005", "KV00000005", "Ina", "Roth");
        prescription("RR00000004", "KN00000005", "KV00000005").finished().insert();
        // Provided like the others, so that its absence from the list can only come from the
        // prescription being finished.
        provide("RR00000004", "2024-05-31 16:00:00");
        // The list orders by insured number.
        db().execute(S("UPDATE tab_kundendaten_kvk SET VersichertenNr=CONCAT('A',RIGHT(KVK_ID,9))"));
    }

    // Kind 0 and an empty IK mean no restriction. The end date is the day before the 14 June 2024
    // used as today, and an admin sees the cases of each location.
    static PreparedCasesQuery query(int kind = 0, const QString& ik = {})
    {
        PreparedCasesQuery q;
        q.kind = kind;
        q.endDate = QDate(2024, 6, 13);
        q.ik = ik;
        q.admin = true;
        return q;
    }
    static QStringList iks(const PreparedCasesQuery& q)
    {
        QStringList found;
        for (const QVariantList& row : db().select(SqlProvidedIk(q)).rows)
            found << row.value(0).toString();
        return found;
    }
    // The lock row carries location 0 and not that of the desk, so the same IK is also locked for
    // users of other locations.
    static int locks(const char* ik)
    {
        return db()
            .scalar(S("SELECT COUNT(*) FROM systab_sperrtabelle WHERE Tabellennamen='Abrechnungslauf' AND "
                      "ID_in_Tabellen=? AND StandortID=0"),
                    {S(ik)})
            .toInt();
    }
};

TEST_F(PreparedCases, ListCountsVisitsSinceTheLastBillingFromSummaryOrVisits)
{
    TZorvDevADODataSet rows;
    // The list statement has no AR_Label column; it is worked out from AR and Stufe. The field and
    // its handler must be in place before open() reads the rows.
    rows.addField(S("AR_Label"), FieldType::String, 10, FieldKind::Calculated);
    rows.OnCalcFields = [](Dataset& r) {
        r.fieldByName(S("AR_Label"))
            .setValue(ArLabel(r.fieldByName(S("AR")).asInteger(), r.fieldByName(S("Stufe")).asString()));
    };
    rows.setCommandText(BuildListSql(query()));
    rows.open();
    // RR00000001 counts the visit late on its provision day, not the one after; RR00000002 counts
    // from the day after its last billing; RR00000003 takes its counts from the summary.
    EXPECT_EQ(ListedCases(rows),
              (QStringList{S("RR00000001 260000011 1.AR 2/1 1 0"), S("RR00000002 260000011 2EAR 3/0 0 0"),
                           S("RR00000003 260000011 1.AR 2/2 0 0"), S("FR00000001 260000029 1.AR 0/0 0 0")}));
    rows.close();

    // The blanks around the IK must not keep it from matching. With an IK given, its rows come
    // ticked, which is the 1 at the end of each line.
    PreparedCasesQuery locationOne = query(1, S(" 260000011 "));
    locationOne.admin = false;
    // Without admin rights only the permitted locations are listed, so RR00000003 at location 2
    // drops out.
    locationOne.erlaubteStandorte = {S("1")};
    rows.setCommandText(BuildListSql(locationOne));
    rows.open();
    EXPECT_EQ(ListedCases(rows),
              (QStringList{S("RR00000001 260000011 1.AR 2/1 1 1"), S("RR00000002 260000011 2EAR 3/0 0 1")}));
    // One day before the provision of 31 May: with no provided case left, no IK is offered either.
    locationOne.endDate = QDate(2024, 5, 30);
    EXPECT_EQ(iks(locationOne), QStringList{});
    EXPECT_EQ(iks(query()), (QStringList{S("260000011"), S("260000029")}));
    EXPECT_EQ(iks(query(2)), QStringList{S("260000029")});
}

// RR00000002, billed up to 31 March and provided up to 31 May, counts its three visits of April
// whichever of its visits before, on, within and after that period carry a signature.
TEST_F(PreparedCases, SignedVisitsCountOnlyWithinThePeriodOfTheCase)
{
    // Two visits on the edges are added: the evening of the last billed day, 31 March, and 5 June,
    // after the provision. Neither belongs to the three visits counted.
    Rows(db()).visits(
        {{"BV00000015", "RR00000002", "2024-03-31 18:00:00"}, {"BV00000016", "RR00000002", "2024-06-05 10:00:00"}});
    const struct {
        const char* name;
        std::vector<const char*> signedVisits;
        // Visits and signed visits. The 3 stays the same in each case; only signatures on
        // BV00000012 to BV00000014 may raise the second number.
        const char* counts;
    } cases[] = {
        {"none signed", {}, "3/0"},
        {"before the period", {"BV00000011"}, "3/0"},
        {"on the last billed day", {"BV00000015"}, "3/0"},
        {"after the provision", {"BV00000016"}, "3/0"},
        {"one within", {"BV00000012"}, "3/1"},
        {"all within", {"BV00000012", "BV00000013", "BV00000014"}, "3/3"},
        {"all within and after", {"BV00000012", "BV00000013", "BV00000014", "BV00000016"}, "3/3"},
        {"every visit", {"BV00000011", "BV00000012", "BV00000013", "BV00000014", "BV00000015", "BV00000016"}, "3/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The signatures of the case before go first, so that the summary refreshed next is built
        // without them.
        truncate({S("tab_besuchsverlauf_dsig")});
        RefreshVisitSummaries(db(), 1, {S("RR00000002")});
        for (const char* id : c.signedVisits)
            Rows(db()).visitSignature(S(id), S("MVSIG1\nend\n")).insert();
        const SqlRows rows = db().select(BuildListSql(query(1)));
        QStringList counts;
        for (size_t row = 0; row < rows.rows.size(); ++row) {
            if (rows.value(row, S("Rezept_ID")).toString() == QLatin1String("RR00000002"))
                counts << rows.value(row, S("CountAR")).toString() + u'/' + rows.value(row, S("CountDSig")).toString();
        }
        // Comparing with a list of one entry also catches the prescription missing from the result
        // or appearing twice.
        EXPECT_EQ(counts, QStringList{S(c.counts)});
    }
}

TEST(PreparedCaseRules, MarksAndTheHandOverOfTheSelectedCases)
{
    // bereitTA gives the number with ".AR", bereitEA the number with "EAR". A stage that is not a
    // provision, such as TA, is marked "<inv>".
    EXPECT_EQ(ArLabel(3, S("bereitTA")), S("3.AR"));
    EXPECT_EQ(ArLabel(1, S("bereitEA")), S("1EAR"));
    EXPECT_EQ(ArLabel(2, S("TA")), S("2<inv>"));
    // The arguments are signed visits and all visits: 0 of 4 gives an empty mark, 4 of 4 gives "1"
    // and 1 of 4 gives "2".
    EXPECT_EQ(VisitSignatureMark(0, 4) + u'|' + VisitSignatureMark(4, 4) + u'|' + VisitSignatureMark(1, 4), S("|1|2"));
    EXPECT_EQ(KindLetter(1) + KindLetter(2) + KindLetter(3) + ExternalMark(1) + ExternalMark(2), S("RFX"));

    const PreparedCase plain{S("RR00000001"), 1, 1, 0, 1, 0, {}, {}, 0, 3};
    // The blanks around the id, a location of four digits and two scans each test one step of the
    // hand-over: trimming, key building and counting.
    const PreparedCase scanned{S(" RR00000002 "), 1234, 1, 0, 2, 2, S("UL00000001"), S("LB00000001"), 3, 3};
    const RunHandOver handOver = CollectRunCases({plain, scanned}, 1, 0, true);
    ASSERT_EQ(handOver.cases.size(), 2u);
    // The key joins the trimmed id, the location padded to three digits and the number of the
    // billing: RR00000002, 1234 and 2. Location 1 would read "001"; a longer number is not cut.
    EXPECT_EQ(BillingCaseKey(handOver.cases[1]), S("RR0000000212342"));
    // Counts cases with a scan and not the scans, so the two scans of the second case add one.
    EXPECT_EQ(handOver.scannedCaseCount, 1);
    // The first case has no signature ids but no signed visits either, so nothing is missing from
    // it.
    EXPECT_FALSE(handOver.missingSignature);

    const struct {
        PreparedCase row;
        bool signaturesOn;
        const char* raised; // nullptr: handed over
        // True when a case has signed visits but lacks one of its two signature ids. An id of one
        // blank counts as lacking, and with signatures switched off the flag stays false.
        bool missingSignature;
    } cases[] = {
        {{S("FR00000001"), 1, 2, 0, 1, 0, {}, {}, 0, 0}, true, "Die VO-Art weicht ab", false},
        {{S("RR00000001"), 1, 1, 1, 1, 0, {}, {}, 0, 0}, true, "Fehler im IK-Modus", false},
        {{S("RR0001"), 1, 1, 0, 1, 0, {}, {}, 0, 0}, true, "Ungültige Rezept-ID", false},
        {{S("RR00000001"), 1, 1, 0, 1, 0, S("UL00000001"), S(" "), 1, 3}, true, nullptr, true},
        {{S("RR00000001"), 1, 1, 0, 1, 0, {}, S("LB00000001"), 3, 3}, true, nullptr, true},
        {{S("RR00000001"), 1, 1, 0, 1, 0, {}, {}, 3, 3}, false, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.rezeptId.toStdString());
        if (c.raised) {
            // The row follows an acceptable one, so a deviation must be found behind the first
            // case too, and it stops the whole hand-over with the given text.
            EXPECT_EQ(RaisedText([&] { (void)CollectRunCases({plain, c.row}, 1, 0, c.signaturesOn); }), S(c.raised));
            continue;
        }
        EXPECT_EQ(CollectRunCases({plain, c.row}, 1, 0, c.signaturesOn).missingSignature, c.missingSignature);
    }
}

// The frame offscreen on the fixture's cases, as user 3 at location 1.
class PreparedCasesFrame : public PreparedCases {
protected:
    void SetUp() override
    {
        PreparedCases::SetUp();
        window = std::make_unique<TestMainWindow>(3, S("abrechnung"));
        window->connectTo(databaseName(), 1);
        window->user.IstAdmin = true;
        // The window works on a connection of its own, so the clock is set on that one; the end
        // date the frame proposes depends on it.
        SetServerClock(window->dm->connection(), QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
        // Must come before the frame is created, since the frame finds its user and connection
        // through the main window.
        SetMainWindow(window.get());
        frame = std::make_unique<TFRAME_Verordnungsabrechnungen_Liste>();
        frame->OpenList(1);
    }
    void TearDown() override
    {
        // Taken down in reverse order: the frame before the window it works with. The window's
        // connection goes with it, so the test's own is made the main one again before the base
        // class tears down.
        frame.reset();
        SetMainWindow(nullptr);
        window.reset();
        DbConnection::setMain(&db());
        PreparedCases::TearDown();
    }
    void chooseIk(int index)
    {
        frame->ComboBoxIK()->setCurrentIndex(index);
        frame->IkChosen();
    }

    std::unique_ptr<TestMainWindow> window;
    // Answers the message boxes of the frame and keeps their texts for wasShown() and texts(), so
    // no test waits for a click.
    PresetDialogs dialogs;
    std::unique_ptr<TFRAME_Verordnungsabrechnungen_Liste> frame;
};

TEST_F(PreparedCasesFrame, TheIkChoiceLocksAndSelectsAndEveryOtherRefreshLetsGo)
{
    // Checks the grid's model against the rules of Qt's item models through each change of this
    // test; breaches are logged as warnings.
    QAbstractItemModelTester tester(frame->ZorvDevDbGrid_Masterdata()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // The clock says 14 June, and the frame starts with the last whole day before it.
    EXPECT_EQ(frame->EndDate(), QDate(2024, 6, 13));
    // The placeholder and one IK: the frame was opened for kind 1, and the second IK has only a
    // functional training.
    EXPECT_EQ(frame->ComboBoxIK()->count(), 2);
    EXPECT_FALSE(frame->Action_Abrechnungslauf()->isEnabled());
    EXPECT_EQ(ListedCases(frame->ADOQuery_RezepteAR()).size(), 3);

    chooseIk(1);
    EXPECT_EQ(frame->LockedIK(), S("260000011"));
    EXPECT_EQ(locks("260000011"), 1);
    EXPECT_TRUE(frame->Action_Abrechnungslauf()->isEnabled());
    EXPECT_EQ(frame->Label_IK_Beschreibung()->text(), db().scalar(S("SELECT Beschreibung FROM tab_iknummern "
                                                                    "WHERE IK_lfd=1 AND Standort_ID=1")));
    // Choosing the IK ticks each of its cases, so each line ends in SEL 1.
    for (const QString& row : ListedCases(frame->ADOQuery_RezepteAR()))
        EXPECT_TRUE(row.endsWith(S(" 1"))) << row.toStdString();

    // Today is no whole day: back to yesterday, and the refresh drops the IK with its lock.
    frame->EndDateChosen(QDate(2024, 6, 14));
    EXPECT_TRUE(dialogs.wasShown(S("Es können nur ganze Tage abgerechnet werden.")));
    EXPECT_EQ(frame->EndDate(), QDate(2024, 6, 13));
    EXPECT_EQ(frame->LockedIK(), QString());
    EXPECT_EQ(locks("260000011"), 0);

    // Every kind: an IK may be chosen, the run stays disabled.
    frame->ComboBoxRA()->setCurrentIndex(0);
    frame->Refresh(false);
    chooseIk(1);
    EXPECT_EQ(frame->LockedIK(), S("260000011"));
    EXPECT_FALSE(frame->Action_Abrechnungslauf()->isEnabled());
    // Closing gives the lock back, which the count after it confirms; without that the IK would
    // stay blocked for other desks.
    EXPECT_TRUE(frame->CanCloseFrame());
    EXPECT_EQ(locks("260000011"), 0);
}

TEST_F(PreparedCasesFrame, TheRunGetsTheSelectedCasesOnlyWithBothSignatures)
{
    window->signaturesOn = true;
    window->storedSignaturesOn = true;
    chooseIk(1);
    int runs = 0;
    // Takes the place of the billing dialog: it counts the call and returns 0, the value of
    // QDialog::Rejected.
    PresetModal<TForm_Abrechnung_GKV>([&runs](TForm_Abrechnung_GKV&) { return ++runs, 0; });
    // RR00000001 and RR00000003 have signed visits but no course leader's or provider's signature.
    frame->StartBillingRun();
    EXPECT_TRUE(dialogs.wasShown(S("Es fehlt mindestens eine Unterschrift")));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(frame->LockedIK(), S("260000011")); // the IK stays chosen

    // The pattern covers bereitTA and bereitEA, so each provided case gets both ids. The frame
    // still holds the old values, and the IK is chosen again to load the new ones.
    db().execute(S("UPDATE tab_rezepte_ar SET Signatur_ID_UEL='UL00000001', Signatur_ID_LEB='LB00000001' "
                   "WHERE Stufe LIKE 'bereit%'"));
    chooseIk(1);
    frame->ADOQuery_RezepteAR().first();
    // The second row is RR00000002. ToggleRow() works on the current record, so the cursor must
    // stand on it.
    frame->ADOQuery_RezepteAR().next();
    frame->ToggleRow(); // RR00000002 left out
    QString folder;
    // The details dialog comes before the billing dialog and must be accepted for the run to go
    // on; both answers are set up before StartBillingRun() opens them.
    PresetModal<TForm_DLG_VO_Abrechnungsdetails>([](TForm_DLG_VO_Abrechnungsdetails&) { return QDialog::Accepted; });
    PresetModal<TForm_Abrechnung_GKV>([&](TForm_Abrechnung_GKV& dialog) {
        ++runs;
        QStringList keys;
        for (const BillingCase& c : dialog.CaseList())
            keys << BillingCaseKey(c);
        // The id, the location in three digits and the billing number: "001" and 1 for RR00000001,
        // "002" and 1 for RR00000003 at location 2.
        EXPECT_EQ(keys, (QStringList{S("RR000000010011"), S("RR000000030021")}));
        EXPECT_EQ(dialog.ScannedCaseCount(), 1);
        EXPECT_EQ(dialog.windowTitle(), S("Abrechnung GKV"));
        dialog.SetExportFolder(S("/tmp/gkv"));
        return 0;
    });
    frame->StartBillingRun();
    EXPECT_EQ(runs, 1);
    // The folder is taken over from the dialog even though the run was cancelled with 0.
    EXPECT_EQ(window->user.ExportFolderGKV, S("/tmp/gkv"));
    // The run cancelled: the IK stays chosen and locked; closing the frame lets it go.
    EXPECT_EQ(locks("260000011"), 1);
    EXPECT_TRUE(frame->CanCloseFrame());
    EXPECT_EQ(locks("260000011"), 0);
}

// Choosing the kind and cancelling the run keep the chosen IK, with its lock never let go in
// between (the same lock row), and the ticks; while the run is not possible the frame says what it
// needs.
TEST_F(PreparedCasesFrame, TheKindAndACancelledRunKeepTheIkAndTheTicks)
{
    // The caption is remembered so that the kind can be picked by its text further down.
    const QString rehasport = frame->ComboBoxRA()->itemText(1);
    ASSERT_TRUE(PickFromDropDown(frame->ComboBoxRA(), S("(alle Verordnungen)")));
    EXPECT_EQ(frame->Label_Abrechnen_Hinweis()->text(), S("Zum Abrechnen erst eine Verordnungsart und ein IK wählen."));
    ASSERT_TRUE(PickFromDropDown(frame->ComboBoxIK(), S("260000011")));
    EXPECT_FALSE(frame->Action_Abrechnungslauf()->isEnabled());
    EXPECT_EQ(frame->Label_Abrechnen_Hinweis()->text(),
              S("Zum Abrechnen erst eine Verordnungsart wählen: Rehasport oder Funktionstraining."));
    // Reads the id of the lock row and not just whether there is one: a lock released and taken
    // again would have a new id. Without a row the result is 0.
    const auto lockRow = [] {
        return db()
            .scalar(S("SELECT Sperr_ID FROM systab_sperrtabelle WHERE Tabellennamen='Abrechnungslauf' AND "
                      "ID_in_Tabellen='260000011'"))
            .toLongLong();
    };
    const qint64 lock = lockRow();
    ASSERT_NE(lock, 0);
    frame->ADOQuery_RezepteAR().first();
    frame->ToggleRow(); // RR00000001 left out
    // The expected list after the first row was unticked; the steps below compare with it again to
    // show that neither the kind nor a cancelled run brings the tick back.
    const QStringList ticked{S("RR00000001 260000011 1.AR 2/1 1 0"), S("RR00000002 260000011 2EAR 3/0 0 1"),
                             S("RR00000003 260000011 1.AR 2/2 0 1")};
    ASSERT_EQ(ListedCases(frame->ADOQuery_RezepteAR()), ticked);

    ASSERT_TRUE(PickFromDropDown(frame->ComboBoxRA(), rehasport));
    EXPECT_EQ(frame->ComboBoxIK()->currentText(), S("260000011"));
    EXPECT_EQ(frame->LockedIK(), S("260000011"));
    EXPECT_EQ(lockRow(), lock);
    EXPECT_EQ(ListedCases(frame->ADOQuery_RezepteAR()), ticked);
    EXPECT_TRUE(frame->Action_Abrechnungslauf()->isEnabled());
    EXPECT_EQ(frame->Label_Abrechnen_Hinweis()->text(), QString());

    PresetModal<TForm_DLG_VO_Abrechnungsdetails>([](TForm_DLG_VO_Abrechnungsdetails&) { return QDialog::Accepted; });
    PresetModal<TForm_Abrechnung_GKV>([](TForm_Abrechnung_GKV&) { return static_cast<int>(QDialog::Rejected); });
    // Goes through the action and not StartBillingRun(), so the run also depends on the action
    // being enabled, as it is for a user.
    frame->Action_Abrechnungslauf()->trigger();
    EXPECT_EQ(frame->ComboBoxIK()->currentText(), S("260000011"));
    EXPECT_EQ(lockRow(), lock);
    EXPECT_EQ(ListedCases(frame->ADOQuery_RezepteAR()), ticked);

    // A run that bills every case of the IK: the IK is no longer offered, and no desk is kept from it.
    PresetModal<TForm_DLG_VO_Abrechnungsdetails>([](TForm_DLG_VO_Abrechnungsdetails&) { return QDialog::Accepted; });
    // Stands in for a completed run: it moves the provided cases to the stage TA, so none is left
    // to offer when the frame reloads.
    PresetModal<TForm_Abrechnung_GKV>([](TForm_Abrechnung_GKV&) {
        db().execute(S("UPDATE tab_rezepte_ar SET Stufe='TA' WHERE Stufe LIKE 'bereit%'"));
        return static_cast<int>(QDialog::Accepted);
    });
    frame->Action_Abrechnungslauf()->trigger();
    // The frame may let go of the IK only after trigger() has returned, so the checks wait for it.
    WaitUntil([&] { return frame->LockedIK().isEmpty(); });
    EXPECT_EQ(frame->ComboBoxIK()->findText(S("260000011")), -1);
    EXPECT_EQ(lockRow(), 0) << "the lock is given back";
}

TEST_F(PreparedCasesFrame, TheCourseLeaderSignsTheSelectedCases)
{
    window->signaturesOn = true;
    // Leaves a single course leader, so that entry 0 of the dialog's drop-down is the person
    // inserted next.
    truncate({S("tab_mitarbeiter")});
    Rows(db()).staff(S("MA00000001"), S("Petra"), S("Zander")).set("KursleiterFlag", 1).insert();
    chooseIk(1);
    frame->ADOQuery_RezepteAR().first();
    frame->ToggleRow(); // RR00000001 left out
    // The signature itself has to be stored under the id that the dialog will write into the
    // cases.
    db().execute(S("INSERT INTO tab_rezepte_ar_dsig (Signatur_ID, DS) VALUES ('UL00000009', 'MVSIG1\nend\n')"));
    PresetModal<TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB>([this](TFORM_DLG_DIGITALE_SIGNATUR_UEL_LEB& dialog) {
        EXPECT_EQ(dialog.windowTitle(), S("Bestätigung der Übungsveranstaltungen durch den Übungsleiter"));
        // Two of the three listed cases: the one unticked above must not be offered for signing.
        EXPECT_EQ(dialog.ZorvDevDbGrid1()->rowCount(), 2);
        // The pad's capture as the main window stores it.
        window->PendingSignature().Signatur_ID = S("UL00000009");
        dialog.DBLookupComboBox_MA_Kursleiter()->setCurrentIndex(0);
        dialog.StartSignatureClick();
        // Set before and after StartSignatureClick(), so that SaveClick() finds the id whatever
        // the click does with the pending signature.
        window->PendingSignature().Signatur_ID = S("UL00000009");
        dialog.SaveClick();
        return static_cast<int>(QDialog::Rejected);
    });
    frame->StartDigitalSignature(1);
    // Read from the database, because the dialog answers Rejected even after saving. Two ids are
    // expected and not that of the case left out.
    EXPECT_EQ(db().scalar(S("SELECT GROUP_CONCAT(Rezept_ID ORDER BY Rezept_ID) FROM tab_rezepte_ar "
                            "WHERE Signatur_ID_UEL='UL00000009'"))
                  .toString(),
              S("RR00000002,RR00000003"));

    frame->ComboBoxRA()->setCurrentIndex(0);
    // 1 May lies before the provisions of 31 May, so the list is empty and signing ends with a
    // message instead of a dialog.
    frame->EndDateChosen(QDate(2024, 5, 1));
    frame->StartDigitalSignature(2);
    EXPECT_TRUE(dialogs.wasShown(S("Keine Abrechnungsfälle vorhanden")));
}

TEST_F(PreparedCasesFrame, OpenersKeepToTheCurrentLocationAndWithdrawingRefreshes)
{
    frame->ADOQuery_RezepteAR().first();
    frame->OpenCustomer(true);
    frame->ADOQuery_RezepteAR().last(); // RR00000003 at location 2
    frame->OpenCustomer(false);
    // One recorded call for two attempts: the row at location 1 opens, the row at location 2 gives
    // the message only.
    EXPECT_EQ(window->calls, QStringList{S("ShowKundeWithVerordnung KN00000001 1 RR00000001")});
    EXPECT_TRUE(dialogs.wasShown(S("Die Kundendaten können jetzt nicht angezeigt werden.")));

    // The cursor still stands on RR00000003. Its other location prevents opening the customer but
    // not withdrawing the provision, and the list shrinks from three rows to two.
    frame->UndoArCode();
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_rezepte_ar WHERE Rezept_ID='RR00000003' AND Stufe LIKE "
                            "'bereit%'"))
                  .toInt(),
              0);
    EXPECT_EQ(ListedCases(frame->ADOQuery_RezepteAR()).size(), 2);
}

// Desk A shows RR00000001 provided; desk B, a process of its own, changes its provision; then A
// takes the provision back. B's provision stays, and A is asked to refresh.
TEST_F(PreparedCasesFrame, TakingBackLeavesAProvisionAnotherDeskMadeSince)
{
    // Puts the provisions into one string to compare before and after. AR_ID serves the order
    // only, so a new row with the same values reads like the old one.
    const auto provisions = [] {
        QStringList found;
        for (const QVariantList& row :
             db().select(S("SELECT CONCAT_WS(' ',Stufe,AR_Datum,IK_lfd) FROM tab_rezepte_ar WHERE "
                           "Rezept_ID='RR00000001' AND Stufe LIKE 'bereit%' ORDER BY AR_ID"))
                 .rows)
            found << row.value(0).toString();
        return found.join(S(" | "));
    };
    const struct {
        const char* why;
        QStringList steps;
    } cases[] = {
        {"provided again as shown, a new row",
         {S("take back RR00000001"),
          S("sql INSERT INTO tab_rezepte_ar (Rezept_ID,Standort_ID,AR_Bis,Stufe,AR_Datum,IK_lfd) VALUES "
            "('RR00000001',1,'2999-12-31','bereitTA','2024-05-31 16:00:00',1)"),
          S("sql UPDATE tab_rezepte SET Bereitgestellt=1 WHERE Rezept_ID='RR00000001'")}},
        {"provided again for the final billing", {S("take back RR00000001"), S("provide RR00000001 1 EA 2024-06-13")}},
        {"taken back", {S("take back RR00000001")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new frame for each case, so that desk A shows the provision as it stood before desk B
        // acts.
        frame = std::make_unique<TFRAME_Verordnungsabrechnungen_Liste>();
        frame->OpenList(1);
        ASSERT_TRUE(frame->ADOQuery_RezepteAR().locate(S("Rezept_ID"), S("RR00000001")));
        ASSERT_TRUE(AllWorkstationsSucceeded({RunStageDesk(databaseName(), c.steps)}));
        // What desk B left is the reference. In the last case this is an empty string, and desk A
        // must still report the change instead of passing over it.
        const QString byB = provisions();
        dialogs.clear();
        frame->UndoArCode();
        EXPECT_EQ(provisions(), byB);
        EXPECT_EQ(dialogs.texts(),
                  std::vector<QString>{S("Die Abrechnungsdaten der Verordnung RR00000001 wurden inzwischen an einem "
                                         "anderen Arbeitsplatz geändert. Es wurde nichts gespeichert. Bitte "
                                         "aktualisieren Sie die Anzeige.")});
        frame.reset();
        // Restores the provision for the next case. The rows were changed by plain SQL, so the
        // billing states are refreshed afterwards.
        db().execute(S("DELETE FROM tab_rezepte_ar WHERE Rezept_ID='RR00000001' AND Stufe LIKE 'bereit%'"));
        provide("RR00000001", "2024-05-31 16:00:00");
        db().execute(SqlRefreshAllBillingStates());
    }
}

// The signature columns draw the marks, not the list's "1" and "2": DS in part (RR00000001), none
// (RR00000002) and whole (RR00000003); ÜL and LE for the stages that carry a signature id.
TEST_F(PreparedCasesFrame, SignatureColumnsShowTheMarks)
{
    db().execute(S("UPDATE tab_rezepte_ar SET Signatur_ID_UEL='UL00000001' WHERE Rezept_ID='RR00000001'"));
    // The UEL id is a single blank, which must be drawn as no signature.
    db().execute(S("UPDATE tab_rezepte_ar SET Signatur_ID_UEL=' ', Signatur_ID_LEB='LB00000001' WHERE "
                   "Rezept_ID='RR00000003'"));
    frame->Refresh(false);
    TZorvDevDbGrid* grid = frame->ZorvDevDbGrid_Masterdata();
    // The marks are read from pixels, so the grid needs a real size and must be shown before it is
    // captured; columns outside the picture could not be tested.
    frame->resize(1200, 600);
    frame->show();
    const QImage shot = grid->grab().toImage();
    // The marks a cell shows: "-" none, "S" signed, "P" in part.
    const auto mark = [&](int row, const char* field) {
        QString found;
        // Four pixels close to the ink colour are enough, which tolerates smoothed edges but not a
        // stray pixel.
        if (CellPixelsNear(*grid, shot, row, field, SignatureMarkInk(smSigned)) >= 4)
            found += u'S';
        if (CellPixelsNear(*grid, shot, row, field, SignatureMarkInk(smPartlySigned)) >= 4)
            found += u'P';
        return found.isEmpty() ? S("-") : found;
    };
    QStringList rows;
    for (int row = 0; row < 3; ++row)
        rows << mark(row, "DS_Display") + mark(row, "UEL_Display") + mark(row, "LEB_Display");
    // DS, UEL and LEB per row. RR00000001 has one of two visits signed and a UEL id, "PS-";
    // RR00000003 has both visits signed and a LEB id, "S-S".
    EXPECT_EQ(rows, (QStringList{S("PS-"), S("---"), S("S-S")}));
}

// The built-in list report prints every listed case and the totals through the report engine.
TEST_F(PreparedCasesFrame, TheListReportPrintsTheCasesAndTotals)
{
    ASSERT_TRUE(frame->CanPrint());
    const QString text = BuiltInReportText(frame->Reports(), S("Abrechnung GKV"));
    // The total of 7 is the sum of the visits, 2, 3 and 2. The functional training is not printed
    // because the frame lists kind 1.
    for (const char* part : {"Abrechnung - Verordnungen GKV",
                             "1 260000011 Müller, Anna AV00000001 AOK Rheinland R 1.AR 10.01.2024 31.05.2024 2",
                             "2 260000011 Meier, Jo AV00000002 AOK Rheinland R 2EAR 10.01.2024 31.05.2024 3",
                             "3 260000011 Albers, Uwe AV00000004 AOK Rheinland R 1.AR 10.01.2024 31.05.2024 2",
                             "Verordnungen: 3", "Teilnahmen: 7"})
        EXPECT_TRUE(text.contains(S(part))) << part << "\n" << qPrintable(text);
}

// Two users at two locations choose the same IK: the second is refused and falls back, and gets the
// IK once the first has closed the screen.
TEST_F(PreparedCases, ASecondDeskIsRefusedTheIk)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The order of the arguments is the one the role reads them in: database, chosen, answered,
    // closed.
    const auto runs = RunWorkstationProcesses(S("prepared-ik-desk"), 2,
                                              {databaseName(), QDir(folder.path()).filePath(S("chosen")),
                                               QDir(folder.path()).filePath(S("answered")),
                                               QDir(folder.path()).filePath(S("closed"))});
    ASSERT_TRUE(AllWorkstationsSucceeded(runs));
    EXPECT_EQ(runs[0].lines, (QStringList{S("locked"), S("260000011")}));
    // The three lines are the refusal with its message, the box back on its placeholder and the
    // second attempt after desk 0 has closed.
    EXPECT_EQ(runs[1].lines, (QStringList{S("refused: Für das gewählte IK kann zur Zeit nicht abgerechnet werden."),
                                          S("(bitte auswählen)"), S("locked after the close")}));
    // Both desks closed their frames, the second after getting the lock itself, so no row may
    // remain.
    EXPECT_EQ(locks("260000011"), 0);
}
