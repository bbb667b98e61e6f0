/*
 * Drives the billing of a prescription from the editor through the pre-billing check and the
 * provision dialog to the rows in the database, and covers the billing history and the billing
 * notes. ProvideRezeptForBilling() first demands a saved customer card, then judges the billing
 * state, runs the check, opens the dialog and writes the stage. Tests stop this chain at different
 * steps and compare stages, messages and whether the frame closes. Answers and dialogs have to be
 * prepared before the call, since it returns only after they have been used. In some tests a
 * second process changes the data while a question is open, so that the final write meets a newer
 * state.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <gtest/gtest.h>

#include "components/calendar/db_date_time_picker.h"
#include "data/core/db_connection.h"
#include "data/core/db_error.h"
#include "data/core/dialogs.h"
#include "data/dataset/ado_components.h"
#include "data/dataset/dataset.h"
#include "data/domain/check_ar.h"
#include "data/domain/receipt_number.h"
#include "prescriptions/billing/additional_info_dialog.h"
#include "prescriptions/billing/billing_history_frame.h"
#include "prescriptions/billing/provision_dialog.h"
#include "prescriptions/dialogs/belegnummer_druck_dialog.h"
#include "prescriptions/editor/rezept_frame_2011.h"
#include "prescriptions/services/billing_check.h"
#include "prescriptions_test_support.h"
#include "support/rows.h"
#include "support/stage_desk.h"
#include "support/waiting.h"
#include "support/workstation_processes.h"

namespace {

// The pre-billing check as the billing area will offer it: passes, or fails with a list the
// user closes with OK (every error ignored) or not.
class TestBillingCheck : public PrescriptionBillingCheck {
public:
    // A test sets these two before the call. listOk matters just when passes is false, because the
    // error list is not opened otherwise.
    bool passes = true;
    bool listOk = false;
    bool listMade = false;
    QString caption;
    QStringList calls;

    bool OpenCheckData(TCheckAr& checker) override
    {
        calls << S("OpenCheckData ") + checker.RezeptID();
        return true;
    }
    bool CheckPrescription(TCheckAr&) override
    {
        calls << S("CheckPrescription");
        // An error list exists from a failed check until FreeErrorList(), and HasErrorList()
        // answers from this flag.
        listMade = !passes;
        return passes;
    }
    bool HasErrorList() const override { return listMade; }
    void SetGridCaption(const QString& text) override { caption = text; }
    bool ExecuteErrorList(QWidget*) override
    {
        calls << S("ExecuteErrorList");
        // True stands for a list closed with OK, all errors ignored; the provision then goes on as
        // if the check had passed.
        return listOk;
    }
    void FreeErrorList() override
    {
        calls << S("FreeErrorList");
        listMade = false;
    }
};

// Turns a history into lines of the form "cnt|date|Aktion|rot or -". A row without a date, such as
// a waiting provision or an error, shows "-" there, so one string comparison covers order, text
// and colour mark.
QStringList HistoryRows(const Dataset& verlauf)
{
    QStringList rows;
    for (int row = 0; row < verlauf.recordCount(); ++row) {
        const QDate datum = verlauf.rowValue(row, verlauf.fieldByName(S("Datum"))).toDate();
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(verlauf.rowValue(row, verlauf.fieldByName(S("cnt"))).toInt())
                    .arg(datum.isValid() ? datum.toString(S("dd.MM.yyyy")) : S("-"))
                    .arg(verlauf.rowValue(row, verlauf.fieldByName(S("Aktion"))).toString())
                    .arg(verlauf.rowValue(row, verlauf.fieldByName(S("istFehler"))).toBool() ? S("rot") : S("-"));
    }
    return rows;
}

// The code ConfirmByCode asks for stands at the end of its prompt.
std::optional<QString> TypedCode(const QString& prompt)
{
    // The code has four characters. The result is optional because a prompt can also be cancelled,
    // which the tests express with std::nullopt.
    return prompt.right(4);
}

// Another desk whose insert into the stages holds the table's auto-increment lock: after its first
// row it waits on the server, in its transaction, until the test ends the statement.
const bool g_stageInsertHolder = RegisterWorkstationRole("stage-insert-holder", [](const WorkstationContext& context) {
    DbConnection connection(S("stage-insert-holder"));
    connection.open(TestServerParams(context.arguments.value(0)));
    // The transaction is not committed, so the inserted row vanishes when this process ends its
    // connection.
    connection.execute(S("START TRANSACTION"));
    // Reported before the insert, since that statement blocks. Ready therefore does not yet mean
    // that the lock is held, and the test has to wait for the sleep itself.
    context.ready();
    try {
        // For RR00000003 the IF gives 0 and the row is inserted at once. For RR00000004 it sleeps
        // up to 300 seconds, far longer than the one second the test lets the other desk wait.
        connection.execute(S("INSERT INTO tab_rezepte_ar (Rezept_ID, Standort_ID, Stufe) SELECT 'AA00000001', 1, "
                             "'storno' FROM tab_rezepte WHERE Rezept_ID IN ('RR00000003', 'RR00000004') AND "
                             "IF(Rezept_ID = 'RR00000004', SLEEP(300), 0) = 0"));
    } catch (const DbError&) {
        // Ending the statement from outside arrives here as an error. The report lets the test
        // tell this from an insert that ran to its end.
        context.report(S("ended"));
    }
    return 0;
});

class Billing : public PrescriptionTest {
protected:
    void SetUp() override
    {
        PrescriptionTest::SetUp();
        // Some checks read these tables without a condition on the prescription, so they must hold
        // nothing but the rows a test adds.
        truncate({S("tab_vertraege"), S("tab_vertraege_laufzeit"), S("tab_kurse_zuordnungen"),
                  S("tab_rezepte_ar_zusatzinfos")});
        // The fixture's partial billing of RR00000001 has its invoice number.
        exec(S("UPDATE tab_rezepte_ar SET RN = 'R2024-0001' WHERE Rezept_ID = 'RR00000001'"));
        // Registers the fixture's own member by address, so TearDown() has to take it out again.
        PrescriptionBillingCheck::Install(&check);
    }
    void TearDown() override
    {
        // Comes first, so that the program no longer points to the check when the fixture is
        // destroyed.
        PrescriptionBillingCheck::Install(nullptr);
        PrescriptionTest::TearDown();
    }
    // The provision dialog answers with the kind chosen (-1: cancelled) and records what it showed;
    // `meanwhile` runs while it is open, before the choice.
    void provideWith(int arArt, std::function<void()> meanwhile = {})
    {
        // The function runs later, when the editor opens the dialog. It therefore holds its own
        // copies of the kind and of the callback, as provideWith() has long returned by then.
        PresetModal<TFORM_Dlg_VO_Bereitstellung>([this, arArt, meanwhile](TFORM_Dlg_VO_Bereitstellung& dialog) {
            dialogDate = dialog.GetArDatum();
            dialog.UpdateCounts();
            dialogCount = dialog.Label_TN_AR()->text();
            // Runs after date and count were recorded and before the choice, so another desk's
            // change falls between what the dialog showed and what it stores.
            if (meanwhile)
                meanwhile();
            if (arArt < 0)
                return int(QDialog::Rejected);
            // The radio buttons are found by name, with the kind as their last part: 0 partial, 1
            // regular end, 2 break-off.
            dialog.findChild<QRadioButton*>(S("RadioButton_ArArt_%1").arg(arArt))->setChecked(true);
            // Calls the button's handler directly. Whether the choice was accepted or refused is
            // then read from the dialog's result.
            dialog.Button_BereitstellenClick();
            return dialog.result();
        });
    }
    // Gives the stages of one prescription in the order of their AR_ID, each as stage, day and IK
    // number, for example "TA 2024-05-21 IK0". That first one belongs to the fixture, so an
    // untouched RR00000001 has exactly one.
    QStringList stages(const char* rezeptId)
    {
        const SqlRows rows = db().select(S("SELECT CONCAT(Stufe, ' ', DATE(AR_Datum), ' IK', IK_lfd) FROM "
                                           "tab_rezepte_ar WHERE Rezept_ID = '%1' ORDER BY AR_ID")
                                             .arg(S(rezeptId)));
        QStringList result;
        for (const QVariantList& row : rows.rows)
            result << row.value(0).toString();
        return result;
    }

    TestBillingCheck check;
    // Stays invalid until the provision dialog opens. Tests use this to prove that the dialog was
    // not reached.
    QDate dialogDate;
    QString dialogCount;
};

TEST_F(Billing, HistoryListsDatesBillingsCancellationsThenThePendingProvisionAndTheErrors)
{
    // Location 0 and a malformed prescription key are both refused in the constructor, before any
    // history is loaded; the message names location and key.
    EXPECT_THROW(TFrame_Rezept_Abrechnung_Verlauf(nullptr, 0, S("RR00000001")), DataError);
    try {
        TFrame_Rezept_Abrechnung_Verlauf invalid(nullptr, 1, S("RR1"));
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), S("invalid key\n\r(1\"RR1\")"));
    }

    // Without issue date; two partial billings and the final one, a cancelled one, a provision.
    exec(S("UPDATE tab_rezepte SET Ausstellungsdatum = NULL, AbgebrochenAm = '2024-06-11' WHERE Rezept_ID = "
           "'RR00000004'"));
    // The rows stand out of date order to test the sorting. The last one belongs to location 2 and
    // must not appear in the history of location 1.
    const struct {
        int standort;
        const char* bis;
        const char* stufe;
        const char* am;
        const char* bn;
        const char* rn;
        int atn;
        const char* storno;
    } arRows[] = {
        {1, "2024-03-31", "TA", "2024-04-02 09:00:00", "B1", "R1", 8, nullptr},
        {1, "2024-04-30", "storno", "2024-05-02 09:00:00", "B2", nullptr, 6, "2024-05-10"},
        {1, "2024-05-31", "EA", "2024-06-03 09:00:00", "B3", "R3", 9, nullptr},
        {1, "2024-04-30", "TA", "2024-05-12 09:00:00", "B4", nullptr, 7, nullptr},
        {1, "2999-12-31", "bereitTA", "2024-06-13", nullptr, nullptr, 0, nullptr},
        {2, "2024-04-30", "TA", "2024-05-12 09:00:00", "B9", nullptr, 7, nullptr},
    };
    for (const auto& st : arRows) {
        Rows(db())
            .billingStage("RR00000004", st.stufe, st.bis)
            .at(st.standort)
            .on(st.am)
            .set("BN", st.bn)
            .invoice(st.rn)
            .set("ATN", st.atn)
            .set("Storno", st.storno)
            .insert();
    }
    TFrame_Rezept_Abrechnung_Verlauf history(nullptr, 1, S("RR00000004"));
    ASSERT_TRUE(history.LoadHistory());
    // Billings are sorted by the day they were made, a cancelled one by the day of its
    // cancellation, so B2 stands at 10.05. and not at 02.05. Cancelled and final billings take no
    // number: B4 is the second partial billing although B2 lies between. The waiting provision
    // follows without a date, and the errors come last, being the rows that cnt numbers.
    EXPECT_EQ(HistoryRows(history.ClientDataSet_AR_Verlauf()),
              (QStringList{
                  S("0|14.06.2024|Die Verordnung wurde angelegt|-"),
                  S("0|11.06.2024|Das Training wurde abgebrochen|-"),
                  S("0|02.04.2024|1. Abrechnung bis zum 31.03.2024 - 8 TN - BN:\"B1\"  - RN:\"R1\"|-"),
                  S("0|10.05.2024|Stornierung einer Abrechnung bis zum 30.04.2024 - 6 TN - BN:\"B2\"  - RN:\"\"|-"),
                  S("0|12.05.2024|2. Abrechnung bis zum 30.04.2024 - 7 TN - BN:\"B4\"  - RN:\"\"|-"),
                  S("0|03.06.2024|Endabgerechnet bis zum 31.05.2024 - 9 TN - BN:\"B3\"  - RN:\"R3\"|-"),
                  S("0|-|Bereitgestellt zur Abrechnung zum 13.06.2024|-"),
                  S("1|-|Das Ausstellungsdatum ist nicht angegeben|rot"),
                  S("2|-|Kostenübernahme nicht angegeben|rot"),
              }));
    // A stage reset by the runs list has no count.
    exec(S("UPDATE tab_rezepte_ar SET ATN = NULL, EP = NULL WHERE BN = 'B4'"));
    ASSERT_TRUE(history.LoadHistory());
    EXPECT_EQ(HistoryRows(history.ClientDataSet_AR_Verlauf()).at(4),
              S("0|12.05.2024|2. Abrechnung bis zum 30.04.2024 - 0 TN - BN:\"B4\"  - RN:\"\"|-"));

    // The summary: a visit on the last billed day is not new, one a second later is.
    TFrame_Rezept_Abrechnung_Verlauf billed(nullptr, 1, S("RR00000001"));
    ASSERT_TRUE(billed.LoadHistory());
    // A reference into the frame's own dataset: each LoadHistory() refills it, and the checks
    // after the next load read the new values.
    const Dataset& info = billed.ClientDataSet_AR_Info();
    // Of the five visits three lie after the billed 20.05.: 27.05., 09.06. and 10.06.
    EXPECT_EQ(info.fieldByName(S("cTNall")).asInteger(), 5);
    EXPECT_EQ(info.fieldByName(S("cTNnew")).asInteger(), 3) << "the visit of 20.05. is an absence";
    // The absence becomes a real visit in the last second of the billed day. The count of new
    // visits stays at 3, so the whole day belongs to the billing.
    exec(S("UPDATE tab_besuchsverlauf SET Leistung = 2, Datum = '2024-05-20 23:59:59' WHERE Verlauf_ID = "
           "'BV00000003'"));
    ASSERT_TRUE(billed.LoadHistory());
    EXPECT_EQ(info.fieldByName(S("cTNnew")).asInteger(), 3);
    EXPECT_EQ(info.fieldByName(S("cAnzahl")).asInteger(), 50);
    EXPECT_EQ(info.fieldByName(S("IK_Nummer")).asString(), S("260000011"));
    EXPECT_EQ(HistoryRows(billed.ClientDataSet_AR_Verlauf()).first(),
              S("0|06.05.2024|Die Verordnung wurde ausgestellt|-"));

    // The prescription exists at location 1. Under another location the key is well formed, so
    // nothing is thrown and loading reports false.
    TFrame_Rezept_Abrechnung_Verlauf missing(nullptr, 2, S("RR00000001"));
    EXPECT_FALSE(missing.LoadHistory());
}

TEST_F(Billing, ProvisionDialogCountsUpToTheChosenDayOrTheBreakOff)
{
    TFORM_Dlg_VO_Bereitstellung dialog;
    // The key has to be set before the history is loaded, and the counts are taken from the
    // prescription loaded there.
    ASSERT_TRUE(dialog.Frame_AR_Verlauf()->SetKey(S("RR00000001"), 1));
    ASSERT_TRUE(dialog.Frame_AR_Verlauf()->LoadHistory());
    // Visits after the billed 20.05.: 27.05., 09.06. 10:00 and 10.06. 17:00.
    dialog.SetArDatum(QDate(2024, 6, 9));
    dialog.UpdateCounts();
    // Up to 09.06. these are 27.05. and 09.06.; the visit of 10.06. appears just in the count of
    // all new ones.
    EXPECT_EQ(dialog.Label_TN_AR()->text(), S("2"));
    EXPECT_EQ(dialog.Label_TN_Neu()->text(), S("3"));
    EXPECT_EQ(dialog.Label_TnBis()->text(), S("Teilnahmen bis zum gewählten Abrechnungsdatum:"));
    exec(S("UPDATE tab_besuchsverlauf SET Datum = '2024-06-09 23:59:00' WHERE Verlauf_ID = 'BV00000005'"));
    dialog.UpdateCounts();
    EXPECT_EQ(dialog.Label_TN_AR()->text(), S("2")) << "23:59 of the chosen day counts";
    EXPECT_TRUE(dialog.Button_Bereitstellen()->isEnabled());
    EXPECT_EQ(dialog.DateTimePicker_AR_Datum()->palette().color(QPalette::Base), QColor(Qt::white));
    dialog.SetArDatum(QDate(2024, 6, 15));
    // The test's today is 14.06.
    EXPECT_EQ(dialog.DateTimePicker_AR_Datum()->palette().color(QPalette::Base), QColor(Qt::red)) << "tomorrow";

    // Broken off on 01.06.: a later date counts up to the break-off, an earlier one to itself.
    exec(S("UPDATE tab_rezepte SET AbgebrochenAm = '2024-06-01' WHERE Rezept_ID = 'RR00000001'"));
    // The break-off date is read with the history, so the dialog needs a reload before it counts
    // by it.
    ASSERT_TRUE(dialog.Frame_AR_Verlauf()->LoadHistory());
    dialog.UpdateCounts();
    EXPECT_EQ(dialog.Label_TnBis()->text(), S("Teilnahmen bis zum Abbruch des Trainings:"));
    // The chosen 15.06. lies after the break-off, so the count ends on 01.06. and just 27.05. is
    // left.
    EXPECT_EQ(dialog.Label_TN_AR()->text(), S("1"));
    dialog.SetArDatum(QDate(2024, 5, 31));
    // 31.05. lies before the break-off, so the chosen day ends the count again. Setting the date
    // renews the labels itself; no UpdateCounts() is needed here.
    EXPECT_EQ(dialog.Label_TnBis()->text(), S("Teilnahmen bis zum gewählten Abrechnungsdatum:"));
    // Only absences after the billing: nothing to provide.
    dialog.SetArDatum(QDate(2024, 5, 26));
    // No visit lies between the billed 20.05. and 26.05., and a count of 0 locks the button.
    EXPECT_EQ(dialog.Label_TN_AR()->text(), S("0"));
    EXPECT_FALSE(dialog.Button_Bereitstellen()->isEnabled());

    // The warning for functional training 50 days after its last visit, not 42.
    Rows(db()).visit("BV00000007", "FR00000002", "2024-06-03 00:00:00").leistung(2).insert();
    TFORM_Dlg_VO_Bereitstellung ft;
    ASSERT_TRUE(ft.Frame_AR_Verlauf()->SetKey(S("FR00000002"), 1));
    ASSERT_TRUE(ft.Frame_AR_Verlauf()->LoadHistory());
    // From the visit of 03.06. to 15.07. it is 42 days, to 23.07. 50; the limit of seven weeks
    // lies between.
    ft.SetArDatum(QDate(2024, 7, 15));
    EXPECT_FALSE(ft.Label_Warnung()->isVisibleTo(&ft)) << "42 days";
    ft.SetArDatum(QDate(2024, 7, 23));
    EXPECT_TRUE(ft.Label_Warnung()->isVisibleTo(&ft)) << "50 days";
}

TEST_F(Billing, ProvisionAfterTheCheckEndsTheBoundContractAndClosesTheFrame)
{
    // Kind 2 below is refused without a break-off date, so one has to be stored before the frame
    // loads the prescription.
    exec(S("UPDATE tab_rezepte SET AbgebrochenAm = '2024-06-12' WHERE Rezept_ID = 'RR00000001'"));
    Rows(db()).contract("VG00000001", "KN00000001").boundTo("RR00000001", true).insert();
    Rows(db()).contractTerm("VG00000001", 1).set("VertragGueltigBis", "2025-12-31").insert();
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    provideWith(2);
    frame->ProvideRezeptForBilling();
    // A passed check makes no error list, so neither opening nor freeing one appears among the
    // calls.
    EXPECT_EQ(check.calls, (QStringList{S("OpenCheckData RR00000001"), S("CheckPrescription")}));
    EXPECT_EQ(dialogDate, QDate(2024, 6, 13)) << "yesterday";
    // 27.05., 09.06. and 10.06. all lie before the break-off on 12.06.
    EXPECT_EQ(dialogCount, S("3"));
    // Kind 2 is final and therefore stores bereitEA. The stage carries the billing date from the
    // dialog, not the day of the break-off.
    EXPECT_EQ(stages("RR00000001"), (QStringList{S("TA 2024-05-21 IK0"), S("bereitEA 2024-06-13 IK1")}));
    EXPECT_TRUE(dialogs->wasShown(S(
        "Die Verordnung wurde zur Abrechnung bereitgestellt\n\rDer verknüpfte Vertrag wird zum 13.06.2024 beendet.")));
    // The contract ran to 2025-12-31 and now ends on the billing date as well.
    EXPECT_EQ(text(S("SELECT VertragGueltigBis FROM tab_vertraege_laufzeit")), S("2024-06-13"));
    EXPECT_TRUE(owner->calls.contains(S("CloseActiveRezept")));
    EXPECT_TRUE(frame->Closing());
}

TEST_F(Billing, NothingIsProvidedWithoutCheckDialogOkOrIk)
{
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);

    // No check in the program yet.
    PrescriptionBillingCheck::Install(nullptr);
    // Without an installed check the editor stops with a message, instead of providing a
    // prescription nobody has checked.
    frame->ProvideRezeptForBilling();
    EXPECT_EQ(dialogs->texts().back(), S("Die Prüfung vor der Abrechnung ist noch nicht verfügbar."));
    PrescriptionBillingCheck::Install(&check);

    // The check fails and the list is not closed with everything ignored: no dialog.
    check.passes = false;
    // Prepared although it must not be used: the date that is still invalid below proves that the
    // dialog stayed closed.
    provideWith(0);
    frame->ProvideRezeptForBilling();
    EXPECT_EQ(check.caption, S("Fehlerhafte Angaben in der Verordnung vom 06.05.2024"));
    // The first two calls are opening the data and the check. The list is freed even though the
    // user did not accept it.
    EXPECT_EQ(check.calls.mid(2), (QStringList{S("ExecuteErrorList"), S("FreeErrorList")}));
    EXPECT_FALSE(dialogDate.isValid());

    // Cancel in the dialog.
    check.listOk = true;
    // The check goes on failing from here, but its list is now closed with OK, so the following
    // calls get as far as the dialog.
    provideWith(-1);
    frame->ProvideRezeptForBilling();
    EXPECT_TRUE(dialogDate.isValid()) << "the ignored errors let the dialog open";
    EXPECT_EQ(dialogs->texts().back(), S("Bereitstellung nicht erfolgt!"));
    // Just the fixture's partial billing is there.
    EXPECT_EQ(stages("RR00000001").size(), 1);

    // A regular final billing before the end with units left is refused and the dialog closed.
    provideWith(1);
    frame->ProvideRezeptForBilling();
    // Kind 1 needs the end of the prescription or all 50 units, and neither has been reached.
    EXPECT_TRUE(dialogs->wasShown(S("Verordnete Anzahl Teilnahmen nicht erfüllt!\n\rVerordnungsende nicht erreicht!")));

    // Without IK.
    exec(S("UPDATE tab_rezepte SET IK_lfd = 0 WHERE Rezept_ID = 'RR00000001'"));
    // The frame keeps the prescription it loaded, so it has to load again to see the missing IK.
    frame->LoadRezept(S("KN00000001"), S("1"), 1, S("RR00000001"));
    owner->dataChanged = false; // reloading a loaded frame tells the card of a change
    provideWith(0);
    frame->ProvideRezeptForBilling();
    EXPECT_EQ(dialogs->texts().back(), S("Bereitstellung nicht erfolgt!"));
    EXPECT_EQ(stages("RR00000001").size(), 1);
    EXPECT_FALSE(owner->calls.contains(S("CloseActiveRezept")));

    // An unsaved customer card comes first.
    owner->dataChanged = true;
    dialogs->clear();
    frame->ProvideRezeptForBilling();
    // Comparing the whole list shows that this is the single message: the state, the check and the
    // dialog are not reached.
    EXPECT_EQ(dialogs->texts(), std::vector<QString>{S("Der Kundendatensatz muss erst gespeichert werden!")});
}

TEST_F(Billing, AnExistingProvisionIsWithdrawnOnlyAfterYesAndTheCode)
{
    Rows(db()).billingStage("RR00000001", "bereitTA", "2999-12-31").on("2024-06-01").set("IK_lfd", 1).insert();
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    provideWith(0);
    // No ends the call at once: no code is asked for and the provision stays.
    dialogs->answer(DlgButton::No);
    frame->ProvideRezeptForBilling();
    EXPECT_TRUE(dialogs->wasShown(S("Die Verordnung ist schon zur Abrechnung bereitgestellt.\n\rBereitstellung "
                                    "zurücknehmen?")));
    // The answers are used in this order: Yes to the question, a wrong code to the prompt, and
    // Abort to the message about the code.
    dialogs->answer(DlgButton::Yes).answerInput(S("abcd")).answer(DlgButton::Abort);
    frame->ProvideRezeptForBilling();
    EXPECT_TRUE(dialogs->wasShown(S("Code nicht korrekt")));
    // The billed stage and the old provision are both still there, and the invalid date shows that
    // no dialog opened.
    EXPECT_EQ(stages("RR00000001").size(), 2);
    EXPECT_FALSE(dialogDate.isValid());

    dialogs->answer(DlgButton::Yes).answerInputWith(TypedCode);
    frame->ProvideRezeptForBilling();
    // The provision of 01.06. is gone, and the same call went on to the dialog, which stored a new
    // one for yesterday.
    EXPECT_EQ(stages("RR00000001"), (QStringList{S("TA 2024-05-21 IK0"), S("bereitTA 2024-06-13 IK1")}));
    EXPECT_TRUE(dialogs->wasShown(S("Die Verordnung wurde zur Abrechnung bereitgestellt")));
}

// While A's editor asks about taking the provision back, desk B, a process of its own, takes it
// back and provides the prescription again: B's provision stays, and A is asked to refresh.
TEST_F(Billing, TakingBackLeavesAProvisionAnotherDeskMadeWhileAsking)
{
    Rows(db()).billingStage("RR00000001", "bereitTA", "2999-12-31").on("2024-06-01").set("IK_lfd", 1).insert();
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    provideWith(0);
    // The function given with Yes runs while the question is still open. Desk B has therefore
    // finished its work before A's answer takes effect, and the code typed afterwards is correct,
    // so nothing but the changed data can stop A.
    dialogs
        ->answer(DlgButton::Yes,
                 [](QDialog&) {
                     EXPECT_TRUE(AllWorkstationsSucceeded({RunStageDesk(
                         databaseName(), {S("take back RR00000001"), S("provide RR00000001 1 EA 2024-06-10")})}));
                 })
        .answerInputWith(TypedCode);
    frame->ProvideRezeptForBilling();
    // B's provision of 10.06. differs from the one A was asked about, which was dated 01.06., so
    // A's Yes must not remove it.
    EXPECT_EQ(stages("RR00000001"), (QStringList{S("TA 2024-05-21 IK0"), S("bereitEA 2024-06-10 IK1")}));
    EXPECT_TRUE(dialogs->wasShown(S("Die Abrechnungsdaten der Verordnung RR00000001 wurden inzwischen an einem "
                                    "anderen Arbeitsplatz geändert. Es wurde nichts gespeichert. Bitte aktualisieren "
                                    "Sie die Anzeige.")));
    EXPECT_FALSE(dialogDate.isValid()) << "no provision of A follows";
}

// While A's provision dialog is open, desk B, a process of its own, provides the prescription and
// its run bills it finally: A's provision, made for the partial billing the dialog showed, writes
// no stage dated before B's billing, and A is asked to refresh.
TEST_F(Billing, AProvisionAfterAnotherDeskBilledFinallyWritesNothing)
{
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    // The commands act as B's provision and its billing run: the stage is stored, turned into a
    // final billing with a number, and the prescription is marked finished. All this happens after
    // A's dialog has counted the visits.
    provideWith(0, [] {
        EXPECT_TRUE(AllWorkstationsSucceeded({RunStageDesk(
            databaseName(),
            {S("provide RR00000001 1 EA 2024-06-10"),
             S("sql UPDATE tab_rezepte_ar SET Stufe = 'EA', AR_Bis = '2024-06-10', AR_Datum = '2024-06-13 09:00:00', "
               "BN = '05000009' WHERE Rezept_ID = 'RR00000001' AND Stufe = 'bereitEA'"),
             S("sql UPDATE tab_rezepte SET istFertig = 1, AbgerechnetBis = '2024-06-10', Bereitgestellt = 0 WHERE "
               "Rezept_ID = 'RR00000001' AND StandortID = 1")})}));
    });
    frame->ProvideRezeptForBilling();
    EXPECT_TRUE(dialogDate.isValid()) << "the dialog was open";
    // B's row has become the final billing, and no bereitTA of A stands beside it.
    EXPECT_EQ(stages("RR00000001"), (QStringList{S("TA 2024-05-21 IK0"), S("EA 2024-06-13 IK1")}));
    EXPECT_TRUE(dialogs->wasShown(S("Bereitstellung nicht erfolgt!\n\rDie Abrechnungsdaten der Verordnung RR00000001 "
                                    "wurden inzwischen an einem anderen Arbeitsplatz geändert. Es wurde nichts "
                                    "gespeichert. Bitte aktualisieren Sie die Anzeige.")));
    EXPECT_FALSE(dialogs->wasShown(S("Die Verordnung wurde zur Abrechnung bereitgestellt")));
    // The frame stays open, so the user can refresh it as the message asks.
    EXPECT_FALSE(frame->Closing());
}

// The provision waits for another desk's insert past the server's lock wait timeout: nothing is
// stored, and the editor says so instead of reporting the prescription provided.
TEST_F(Billing, AProvisionStoppedByAnotherDesksLockIsNotReportedDone)
{
    // Set up like the successful provision with a bound contract, so that a part of the work
    // stored in spite of the failure would show in the contract's end or in the flag.
    exec(S("UPDATE tab_rezepte SET AbgebrochenAm = '2024-06-12' WHERE Rezept_ID = 'RR00000001'"));
    Rows(db()).contract("VG00000001", "KN00000001").boundTo("RR00000001", true).insert();
    Rows(db()).contractTerm("VG00000001", 1).set("VertragGueltigBis", "2025-12-31").insert();
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    WorkstationProcess other(S("stage-insert-holder"), {databaseName()});
    ASSERT_TRUE(other.waitUntilReady());
    const QString sleeping =
        S("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = DATABASE() AND STATE = 'User sleep'");
    // Waits until the server reports the sleep. By then the first row has been inserted and the
    // lock is held; starting earlier could let A's provision through.
    ASSERT_TRUE(WaitUntil([&] { return count(sleeping) != 0; }, 30000));
    // The number of the sleeping connection, needed below to end its statement.
    const int holder = count(sleeping);

    DbConnection& desk = DbConnection::mainOrThrow();
    // The editor writes through this main connection. One second replaces the server's longer
    // wait, so the failure comes quickly.
    desk.execute(S("SET SESSION innodb_lock_wait_timeout = 1"));
    provideWith(2);
    frame->ProvideRezeptForBilling();
    // Put back at once, because the setting belongs to the connection and would otherwise stay for
    // later statements.
    desk.execute(S("SET SESSION innodb_lock_wait_timeout = DEFAULT"));
    // Ends just the running statement, not the connection, so the other process can still report
    // and finish in order.
    exec(S("KILL QUERY %1").arg(holder));
    EXPECT_EQ(other.finish().lines, QStringList{S("ended")});

    const QString shown = dialogs->texts().back();
    EXPECT_TRUE(shown.startsWith(S("Bereitstellung nicht erfolgt!\n\rDie Daten werden gerade an einem anderen "
                                   "Arbeitsplatz bearbeitet")))
        << shown.toStdString();
    EXPECT_FALSE(dialogs->wasShown(S("Die Verordnung wurde zur Abrechnung bereitgestellt")));
    EXPECT_EQ(stages("RR00000001"), QStringList{S("TA 2024-05-21 IK0")});
    // Stage, flag and contract are checked one by one, since a provision stores all three and must
    // leave none of them behind when it fails.
    EXPECT_EQ(count(S("SELECT Bereitgestellt FROM tab_rezepte WHERE Rezept_ID = 'RR00000001'")), 0);
    EXPECT_EQ(text(S("SELECT VertragGueltigBis FROM tab_vertraege_laufzeit")), S("2025-12-31"));
    EXPECT_FALSE(frame->Closing());
}

TEST_F(Billing, FinishingTrimsTheCourseAssignmentsOnceAndRefusesCorrectedOrProvidedPrescriptions)
{
    Rows(db()).assignment("RR00000001", "TM00000001", "2024-05-13").insert();
    Rows(db()).assignment("RR00000001", "TM00000002", "2024-06-15").insert();
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    // A prompt without an answer is a cancelled one; the prescription must stay unfinished.
    dialogs->answerInput(std::nullopt);
    frame->SetRezeptFinished();
    EXPECT_EQ(count(S("SELECT istFertig FROM tab_rezepte WHERE Rezept_ID = 'RR00000001'")), 0) << "cancelled";

    dialogs->answerInputWith(TypedCode);
    frame->SetRezeptFinished();
    EXPECT_EQ(dialogs->shown().back().caption, S("Fertigstatus setzen"));
    EXPECT_EQ(text(S("SELECT CONCAT(istFertig, ' ', FertigDatum) FROM tab_rezepte WHERE Rezept_ID = 'RR00000001'")),
              S("1 2024-06-14"));
    // The assignment begun on 13.05. is ended on 10.06., which is also the day of the last visit.
    // The one that would begin on 15.06. is gone. The query reads the whole table, so a remaining
    // second row would show.
    EXPECT_EQ(text(S("SELECT GROUP_CONCAT(CONCAT(Serien_ID, ' ', IFNULL(GueltigBis, '-'))) FROM "
                     "tab_kurse_zuordnungen")),
              S("TM00000001 2024-06-10"));
    EXPECT_TRUE(owner->calls.contains(S("CloseActiveRezept")));
    EXPECT_FALSE(owner->calls.contains(S("SetDataChangedSubframe")));

    // Once more: nothing is asked.
    frame->LoadRezept(S("KN00000001"), S("1"), 1, S("RR00000001"));
    dialogs->clear();
    // A prescription already finished is left alone without any dialog, so its assignments are not
    // trimmed again.
    frame->SetRezeptFinished();
    EXPECT_TRUE(dialogs->shown().empty());

    auto* corrected = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000003"));
    // RR00000003 is both corrected and provided, and the correction is reported first. Clearing
    // that flag and reloading brings the provision to light as the second reason.
    corrected->SetRezeptFinished();
    EXPECT_EQ(dialogs->texts().back(), S("Verordnung befindet sich im Korrekturmodus, kann nicht archiviert werden!"));
    exec(S("UPDATE tab_rezepte SET korrigiert = 0 WHERE Rezept_ID = 'RR00000003'"));
    corrected->LoadRezept(S("KN00000001"), S("1"), 1, S("RR00000003"));
    corrected->SetRezeptFinished();
    EXPECT_EQ(dialogs->texts().back(), S("Die Verordnung ist zur Abrechnung bereitgestellt!\r\nkann nicht archiviert "
                                         "werden."));
    EXPECT_EQ(count(S("SELECT istFertig FROM tab_rezepte WHERE Rezept_ID = 'RR00000003'")), 0);
}

// While A's editor asks for the code to finish the prescription, desk B, a process of its own,
// provides it: a finished prescription's provision would never be billed, so A finishes nothing
// and is asked to refresh.
TEST_F(Billing, FinishingAfterAnotherDeskProvidedWritesNothing)
{
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    // The other desk works while the prompt is open. The right code is returned afterwards, so the
    // refusal can come just from the changed billing data.
    dialogs->answerInputWith([](const QString& prompt) {
        EXPECT_TRUE(
            AllWorkstationsSucceeded({RunStageDesk(databaseName(), {S("provide RR00000001 1 TA 2024-06-10")})}));
        return TypedCode(prompt);
    });
    frame->SetRezeptFinished();
    // The three parts read: not finished, no finishing date, provided. They come from one row, so
    // a half-stored change would show.
    EXPECT_EQ(text(S("SELECT CONCAT(istFertig, ' ', IFNULL(FertigDatum, '-'), ' ', Bereitgestellt) FROM tab_rezepte "
                     "WHERE Rezept_ID = 'RR00000001'")),
              S("0 - 1"));
    EXPECT_EQ(stages("RR00000001"), (QStringList{S("TA 2024-05-21 IK0"), S("bereitTA 2024-06-10 IK1")}));
    EXPECT_TRUE(dialogs->wasShown(S("Die Abrechnungsdaten der Verordnung RR00000001 wurden inzwischen an einem "
                                    "anderen Arbeitsplatz geändert. Es wurde nichts gespeichert. Bitte aktualisieren "
                                    "Sie die Anzeige.")));
    EXPECT_FALSE(owner->calls.contains(S("CloseActiveRezept")));
}

TEST_F(Billing, VerwaltungButtonsAndTheHistoryOnThePage)
{
    auto* frame = open<TFRAME_Rezept_REHA_FUNKTION_2011>(S("RR00000001"));
    ASSERT_NE(frame, nullptr);
    const QStringList captions{S("Abrechnung"), S("Kurszuordnung"), S("Belegnummer"), S("Zusatzinfos AR"),
                               S("Archivieren")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame->VerwaltungButton(i)->text(), captions[i]);
    EXPECT_FALSE(frame->VerwaltungButton(1)->isEnabled()) << "no course assignment in the program";
    ASSERT_TRUE(frame->VerwaltungButton(2)->isEnabled());
    // The history is created when its page is first shown, which saves loading it for users who do
    // not open that page.
    EXPECT_EQ(frame->Frame_AR_Verlauf(), nullptr);
    frame->ShowPage(frame->Page_Verwaltung());
    ASSERT_NE(frame->Frame_AR_Verlauf(), nullptr);
    // The name joins the prescription key and the location, here "Frame_AR_VerlaufRR000000011".
    EXPECT_EQ(frame->Frame_AR_Verlauf()->objectName(), S("Frame_AR_Verlauf") + S("RR00000001") + S("1"));
    EXPECT_EQ(HistoryRows(frame->Frame_AR_Verlauf()->ClientDataSet_AR_Verlauf()).size(), 4);

    // "Zusatzinfos AR" opens the notes of the prescription.
    QString title;
    // Has to be set before the click, because the click does not return until the dialog is
    // closed.
    PresetModal<TForm_DLG_AR_Zusatzinfos>([&title](TForm_DLG_AR_Zusatzinfos& dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    frame->VerwaltungButton(3)->click();
    EXPECT_EQ(title, S("Zusatzinformationen für die Abrechnung der Verordnung bzw. des Rezeptes an den Kostenträger"));

    // "Belegnummer" prints the receipt number of this prescription.
    QString receipt;
    PresetModal<TFORM_DLG_BELEGNUMMER_DRUCK>([&receipt](TFORM_DLG_BELEGNUMMER_DRUCK& dialog) {
        receipt = dialog.Label_Belegnummer()->text();
        return int(QDialog::Rejected);
    });
    frame->VerwaltungButton(2)->click();
    // The expected number is built from the same IK, prescription and location instead of being
    // written out, so the test checks which prescription the button passes on.
    EXPECT_EQ(receipt, BuildBelegnummer(S("260000011"), S("RR00000001"), 1));
}

TEST_F(Billing, NotesOfThePrescriptionTheCustomerAndTheLocation)
{
    // Each row tests one condition of the list: a customer's note whose last day is today, a
    // location's note without an end, one that ended yesterday, one of another location and one of
    // another prescription.
    const struct {
        const char* id;
        int standort;
        const char* text;
        const char* from;
        const char* to;
        const char* rkId; // nullptr: a note of the location
    } notes[] = {
        {"ZI00000001", 1, "Kunde: Kur im Mai", "2024-05-01", "2024-06-14", "KN00000001"},
        {"ZI00000002", 1, "Standort: Halle gesperrt", "2024-01-01", nullptr, nullptr},
        {"ZI00000003", 1, "Abgelaufen", "2024-01-01", "2024-06-13", "RR00000001"},
        {"ZI00000004", 2, "Anderer Standort", "2024-01-01", nullptr, nullptr},
        {"ZI00000005", 1, "Andere Verordnung", "2024-01-01", nullptr, "FR00000002"},
    };
    for (const auto& n : notes) {
        Rows(db())
            .row("tab_rezepte_ar_zusatzinfos", "Standort_ID")
            .at(n.standort)
            .set("Info_ID", n.id)
            .set("Zusatzinfo", n.text)
            .set("GueltigAb", n.from)
            .set("GueltigBis", n.to)
            .set("RK_ID", n.rkId)
            .set("GlobaleInfo", n.rkId == nullptr)
            .insert();
    }
    TForm_DLG_AR_Zusatzinfos dialog(nullptr, S("KN00000001"), 1, S("RR00000001"));
    dialog.LoadList();
    auto listed = [&dialog] {
        QStringList ids;
        TZorvDevADODataSet& liste = dialog.ADOQuery_Zusatzinfos();
        for (int row = 0; row < liste.recordCount(); ++row)
            ids << liste.rowValue(row, liste.fieldByName(S("Info_ID"))).toString();
        // Sorted here, so the comparisons below say which notes are listed and not in which order.
        ids.sort();
        return ids;
    };
    EXPECT_EQ(listed(), (QStringList{S("ZI00000001"), S("ZI00000002")})) << "today's last printing day is current";
    dialog.CheckBox_Aktuelle()->click();
    // Lifting the limit to current notes adds the expired one. The other location's note and the
    // other prescription's note stay out.
    EXPECT_EQ(listed(), (QStringList{S("ZI00000001"), S("ZI00000002"), S("ZI00000003")}));
    // The boxes follow the current row: the customer box is ticked when the note's RK_ID is the
    // customer's key, and not for the location's note.
    ASSERT_TRUE(dialog.ADOQuery_Zusatzinfos().locate(S("Info_ID"), S("ZI00000001")));
    EXPECT_TRUE(dialog.CheckBox_Kunde()->isChecked());
    ASSERT_TRUE(dialog.ADOQuery_Zusatzinfos().locate(S("Info_ID"), S("ZI00000002")));
    EXPECT_FALSE(dialog.CheckBox_Kunde()->isChecked());
    EXPECT_TRUE(dialog.DBCheckBox_GlobaleInfo()->isChecked());

    // A new note of the customer; a second one is refused while it is edited.
    dialog.NewInfo();
    EXPECT_TRUE(dialog.Editing());
    EXPECT_TRUE(dialog.Button_Uebernehmen()->isEnabled());
    EXPECT_FALSE(dialog.Button_Neu()->isEnabled());
    dialog.NewInfo();
    EXPECT_EQ(dialogs->texts().back(), S("Daten müssen erst gespeichert werden!"));
    // Quotation marks and a backslash have to reach the table unchanged, so the text tests how the
    // value is written to the database.
    dialog.ClientDataSet_Zusatzinfo().fieldByName(S("Zusatzinfo")).setValue(S("Urlaub \"Juli\"\\Rest"));
    dialog.CheckBox_Kunde()->click();
    ASSERT_TRUE(dialog.SaveInfo());
    // The box moved the scope to the customer, and the start date was filled in with today,
    // 14.06., although the test sets none.
    EXPECT_EQ(text(S("SELECT CONCAT(Info_ID, '|', RK_ID, '|', GlobaleInfo, '|', GueltigAb, '|', Zusatzinfo) FROM "
                     "tab_rezepte_ar_zusatzinfos WHERE Info_ID = 'ZI00000006'")),
              S("ZI00000006|KN00000001|0|2024-06-14|Urlaub \"Juli\"\\Rest"));
    // The table holds the reservations made while an id is taken; after saving, none may remain.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    EXPECT_FALSE(dialog.Editing());

    // Global: the scope becomes the location.
    ASSERT_TRUE(dialog.ADOQuery_Zusatzinfos().locate(S("Info_ID"), S("ZI00000006")));
    dialog.DBCheckBox_GlobaleInfo()->click();
    EXPECT_FALSE(dialog.CheckBox_Kunde()->isChecked());
    ASSERT_TRUE(dialog.SaveInfo());
    // CONCAT gives NULL as soon as one part is NULL, so the empty scope is replaced by a word that
    // can be compared.
    EXPECT_EQ(text(S("SELECT CONCAT(IFNULL(RK_ID, 'NULL'), '|', GlobaleInfo) FROM tab_rezepte_ar_zusatzinfos WHERE "
                     "Info_ID = 'ZI00000006'")),
              S("NULL|1"));

    // A failing write keeps the edit and leaves no reservation behind.
    exec(S("CREATE TRIGGER test_no_note BEFORE INSERT ON tab_rezepte_ar_zusatzinfos FOR EACH ROW "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'keine Notizen'"));
    // The trigger makes the server refuse each insert, so the failure comes after the dialog has
    // begun to save.
    dialog.NewInfo();
    dialog.ClientDataSet_Zusatzinfo().fieldByName(S("Zusatzinfo")).setValue(S("scheitert"));
    EXPECT_FALSE(dialog.SaveInfo());
    // Removed before the next checks, so that the same edit can be saved on the second try.
    exec(S("DROP TRIGGER test_no_note"));
    EXPECT_TRUE(dialog.Editing());
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM systab_sperrtabelle")), 0);
    ASSERT_TRUE(dialog.SaveInfo()) << "the next try takes an id anew";
    // Exactly one row: the failed try left nothing and the second one stored the text once.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_ar_zusatzinfos WHERE Zusatzinfo = 'scheitert'")), 1);

    // Deleting asks; closing with a note being edited asks whether to save.
    ASSERT_TRUE(dialog.ADOQuery_Zusatzinfos().locate(S("Info_ID"), S("ZI00000003")));
    dialogs->answer(DlgButton::Yes);
    dialog.DeleteInfo();
    EXPECT_EQ(dialogs->texts().back(), S("Aktuellen Eintrag löschen?"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_rezepte_ar_zusatzinfos WHERE Info_ID = 'ZI00000003'")), 0);
    dialog.NewInfo();
    // Abort leaves the dialog open with the note still being edited. No, further down, drops the
    // note and closes the dialog, which then counts as accepted all the same.
    dialogs->answer(DlgButton::Abort);
    dialog.CloseClicked();
    EXPECT_EQ(dialogs->texts().back(), S("Änderungen speichern?"));
    EXPECT_TRUE(dialog.Editing());
    dialogs->answer(DlgButton::No);
    dialog.CloseClicked();
    EXPECT_FALSE(dialog.Editing());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

} // namespace
