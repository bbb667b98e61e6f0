/*
 * Runs the dialog for a contract's run time against a database and checks what is stored
 * afterwards. Each test seeds a contract with its run-time row, and edit() opens the dialog
 * through the service, lets the test's function work on it and clicks a button. A confirmed change
 * appends a second row, while the contract itself keeps the state and end now in force. Session
 * and clock are replaced for the length of a test, so "today" is fixed and the expected dates can
 * be written out.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

#include "components/calendar/db_date_time_picker.h"
#include "contracts/terms/term_dialog.h"
#include "contracts/terms/term_service.h"
#include "data/core/dialogs.h"
#include "laufzeit_db_test.h"
#include "shell/session/session_context.h"
#include "support/date_typing.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"

namespace {

using Work = std::function<void(TFORM_DLG_VERTRAG_LAUFZEIT&)>;

// Reports a missing widget by its name. EXPECT is used because the ASSERT macros return without a
// value and do not compile in a function that has a result.
template <class W> W* child(TFORM_DLG_VERTRAG_LAUFZEIT& d, const char* name)
{
    W* w = d.findChild<W*>(S(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// VG00000001 runs from 1 January to 31 December 2026 (row 1); the workstation's today is 10 June.
class TermDialog : public LaufzeitDbTest {
protected:
    void SetUp() override
    {
        LaufzeitDbTest::SetUp();
        SetSessionSource([] { return SessionContext{&db(), 1, 7}; });
        // Fixes today, which decides whether a pause has already begun and on which day one ends.
        SetWorkstationClock([] { return QDateTime(D("2026-06-10"), QTime(11, 0)); });
    }
    void TearDown() override
    {
        // The replacements go before the base class cleans up, since the session source refers to
        // its database and must not outlast it.
        ResetModalPresets();
        SetWorkstationClock({});
        SetSessionSource({});
        LaufzeitDbTest::TearDown();
    }

    // Opens the dialog through the customer screens' service, works it and clicks "Ok".
    static bool edit(const Work& work, bool ok = true)
    {
        // The handler has to be registered before the service call below, which opens the dialog.
        // It runs within that call, so capturing by reference is fine.
        PresetModal<TFORM_DLG_VERTRAG_LAUFZEIT>([&](TFORM_DLG_VERTRAG_LAUFZEIT& d) {
            work(d);
            child<QPushButton>(d, ok ? "Button_Ok" : "Button_Abbrechen")->click();
            return d.result();
        });
        return TVertragLaufzeitService::instance().EditVertragLaufzeit(nullptr, S("VG00000001"), 1, S("Laufzeit"));
    }
    // A user's change of a picker or edit: the field of the dialog's row.
    static void set(TFORM_DLG_VERTRAG_LAUFZEIT& d, const char* field, const QVariant& value)
    {
        Dataset& row = d.ADOQueryLaufzeit();
        // A field can be changed only while the row is in an editing state. When the dialog or an
        // earlier set() has already started the edit, it is simply continued.
        if (row.state() == DatasetState::Browse)
            row.edit();
        row.fieldByName(S(field)).setValue(value);
    }
};

TEST_F(TermDialog, WhatOkWrites)
{
    // The two pause rows lie on either side of today: one from 11 June leaves the state at 0, one
    // from 10 June sets it to 2 in both the new row and the contract.
    const struct {
        const char* what;
        const char* kuendigung; // of the stored row
        Work work;
        bool written;
        const char* row;      // the new run-time row
        const char* contract; // istFertig GueltigBis FertigDatum
    } cases[] = {
        {"nothing changed", nullptr, [](auto&) {}, false, nullptr, "0 2026-12-31 -"},
        {"pause from tomorrow", nullptr, [](auto& d) { set(d, "Laufzeit_PB", D("2026-06-11")); }, true,
         "2 0 2026-01-01 2026-12-31 2026-06-11 - -", "0 2026-12-31 -"},
        {"pause from today", nullptr, [](auto& d) { set(d, "Laufzeit_PB", D("2026-06-10")); }, true,
         "2 2 2026-01-01 2026-12-31 2026-06-10 - -", "2 2026-12-31 -"},
        {"notice shown and unticked", "0032",
         [](auto& d) {
             EXPECT_TRUE(child<QCheckBox>(d, "CheckBox_Kuendigung")->isChecked());
             EXPECT_EQ(child<QLineEdit>(d, "Edit_Kuendigung")->text(), S("3"));
             EXPECT_EQ(child<QComboBox>(d, "ComboBox_KuendigungEinheit")->currentText(), S("Monate"));
             child<QCheckBox>(d, "CheckBox_Kuendigung")->click();
         },
         true, "2 0 2026-01-01 2026-12-31 - - -", "0 2026-12-31 -"},
    };
    for (const auto& c : cases) {
        // Each case starts from a newly prepared fixture, so the stored row is number 1 and the
        // one written by "Ok" is number 2.
        SetUp();
        contract("VG00000001", "2026-01-01", "2026-12-31");
        term("VG00000001", 1, "2026-01-01", "2026-12-31").set("KuendigungIntervall", S(c.kuendigung)).insert();
        EXPECT_EQ(edit(c.work), c.written) << c.what;
        // Index 1 is the second row. Without one, value() gives an empty text, which matches a
        // case that writes nothing.
        EXPECT_EQ(rows("VG00000001").value(1), c.row ? S(c.row) : QString()) << c.what;
        EXPECT_EQ(contractState("VG00000001"), S(c.contract)) << c.what;
        if (c.kuendigung) {
            EXPECT_TRUE(
                db().scalar(S("SELECT KuendigungIntervall FROM tab_vertraege_laufzeit WHERE Laufzeit_ID=2")).isNull());
        }
        TearDown();
    }
}

TEST_F(TermDialog, EndingAPauseThatProlongsMovesTheEnd)
{
    Rows(db()).contract(S("VG00000001"), S("KN00000001")).valid(D("2026-01-01"), D("2026-12-31")).finished(2).insert();
    // The contract has been paused since 31 May, and the pause is one that prolongs the term.
    term("VG00000001", 1, "2026-01-01", "2026-12-31", "2")
        .set({{"PauseBeginn", D("2026-05-31")}, {"PauseModus", S("1")}, {"PauseGrund", S("1")}})
        .insert();
    PresetDialogs dialogs;
    EXPECT_TRUE(edit([](TFORM_DLG_VERTRAG_LAUFZEIT& d) {
        EXPECT_FALSE(child<TZorvDevDbDateTimePicker>(d, "DateTimePicker_GueltigBis")->isEnabled())
            << "paused: the term is locked";
        child<QPushButton>(d, "ButtonStatus")->click();
        EXPECT_TRUE(child<TZorvDevDbDateTimePicker>(d, "DateTimePicker_GueltigBis")->isEnabled());
    }));
    EXPECT_TRUE(dialogs.wasShown(S("Das Vertragsende wurde angepasst.")));
    // Ending the pause today makes it last from 31 May to 10 June, which is 10 days, so the end
    // moves from 31 December 2026 to 10 January 2027. The old row keeps its end and receives the
    // end of the pause.
    EXPECT_EQ(rows("VG00000001"), (QStringList{S("1 2 2026-01-01 2026-12-31 2026-05-31 2026-06-10 1"),
                                               S("2 0 2026-01-01 2027-01-10 - - -")}));
    EXPECT_EQ(contractState("VG00000001"), S("0 2027-01-10 -"));
}

TEST_F(TermDialog, RefusedAndWarnedEnds)
{
    contract("VG00000001", "2026-01-01", "2026-12-31");
    term("VG00000001", 1, "2026-01-01", "2026-12-31").set("KuendigungIntervall", S("0032")).insert();
    Rows(db()).invoice(S("VG00000001"), D("2026-06-30")).insert();
    PresetDialogs dialogs;
    // Answers the warning about the notice period, so that the new end is not taken over.
    dialogs.answer(DlgButton::Cancel);
    EXPECT_FALSE(edit(
        [](TFORM_DLG_VERTRAG_LAUFZEIT& d) {
            EXPECT_FALSE(child<TZorvDevDbDateTimePicker>(d, "DateTimePicker_GueltigAb")->isEnabled())
                << "billed: the begin stays";
            set(d, "GueltigBis", D("2026-06-20"));
            // 20 June lies before the billed 30 June, so the field keeps its old value.
            EXPECT_EQ(d.ADOQueryLaufzeit().fieldByName(S("GueltigBis")).asDate(), D("2026-12-31"));
            set(d, "GueltigBis", D("2026-08-31"));
            // 31 August is less than three months after today, 10 June, which brings up the
            // warning. Cancelled, it leaves the old end in place.
            EXPECT_EQ(d.ADOQueryLaufzeit().fieldByName(S("GueltigBis")).asDate(), D("2026-12-31"));
        },
        false));
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.texts().at(0), S("Das Vertragsende kann nicht vor dem letzten Abrechnungsdatum liegen."));
    EXPECT_EQ(dialogs.texts().at(1), S("Das neue Vertragsende unterschreitet die Kündigungsfrist.\r\n\r\n"));
    EXPECT_EQ(rows("VG00000001").size(), 1);
}

// The end typed into the term is checked once, as the whole date typed: no warning about the
// notice period on the way, and the 31st is not cut to the last day of the month shown before.
TEST_F(TermDialog, ATypedEndIsCheckedOnceAsAWholeDate)
{
    for (const AfterTyping way : {AfterTyping::Tab, AfterTyping::Save}) {
        SCOPED_TRACE(AfterTypingName(way));
        SetUp();
        // The seeded end is in June, which has no 31st, so the day typed below does not exist in
        // the month first shown.
        contract("VG00000001", "2026-01-01", "2026-06-30");
        term("VG00000001", 1, "2026-01-01", "2026-06-30").set("KuendigungIntervall", S("0032")).insert();
        PresetDialogs dialogs;
        EXPECT_TRUE(edit([way](TFORM_DLG_VERTRAG_LAUFZEIT& d) {
            auto* bis = child<TZorvDevDbDateTimePicker>(d, "DateTimePicker_GueltigBis");
            ASSERT_TRUE(TypeIntoDateBox(bis, S("31.07.2027")));
            if (way == AfterTyping::Tab)
                QTest::keyClick(bis, Qt::Key_Tab);
            // "Ok" is clicked with the focus where it is.
        }));
        // The text behind the check is evaluated only on failure, when there is at least one
        // dialog for front() to return.
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().front().toStdString();
        EXPECT_EQ(contractState("VG00000001"), S("0 2027-07-31 -"));
        TearDown();
    }
}

} // namespace
