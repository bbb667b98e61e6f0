/*
 * Covers the customer's anamnesis text and the list of diagnoses beside it. Two tests work on
 * plain functions: one puts a dated block on top of a text, the other turns diagnosis rows into
 * headed, coloured lines. The remaining ones open a customer card through the frame manager and
 * work on its sheet. An edit there marks the card as changed, the card's save or cancel settles
 * it, and LoadAnamnese reads the table again to show what was really stored.
 */
#include <QAction>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "customers/card/anamnesis_sheet.h"
#include "customers/card/customer_card.h"
#include "customers/customers_library.h"
#include "customers/record/anamnesis_store.h"
#include "customers/record/diagnosis_lines.h"
#include "data/dataset/dataset.h"
#include "shell/frames/frame_manager.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"

namespace {

// Must be exactly as long as the separator that InsertAnamneseDate writes, as whole texts are
// compared.
const QString kLine(34, u'_');

TEST(AnamneseDate, SixLinesOnTopAndTheCaretBelowTheDate)
{
    struct Case {
        const char* text;
        QString expected;
    };
    // The block is the date, three empty lines, the separator and a line break. Text already there
    // follows after one more break, and its own leading break is kept: "\nRücken" ends up behind
    // three breaks.
    const Case cases[] = {
        {"", S("15.06.2024\n\n\n\n") + kLine + S("\n")},
        {"Knie links", S("15.06.2024\n\n\n\n") + kLine + S("\n\nKnie links")},
        {"\nRücken", S("15.06.2024\n\n\n\n") + kLine + S("\n\n\nRücken")},
    };
    for (const Case& c : cases) {
        const DatedAnamnese dated = InsertAnamneseDate(S(c.text), S("15.06.2024"));
        EXPECT_EQ(dated.text, c.expected) << c.text;
        // The date has 10 characters and two line breaks follow, so position 12 is the start of
        // the third line, where typing goes on.
        EXPECT_EQ(dated.caret, 12) << c.text;
        EXPECT_EQ(dated.text.left(dated.caret), S("15.06.2024\n\n"));
    }
}

SqlRows DiagnosisRows(const std::vector<QVariantList>& rows)
{
    // The values of a row are matched to these columns by position, so the test rows must keep
    // this order.
    return SqlRows{{S("Rezept_ID"), S("RezeptArtID"), S("Ausstellungsdatum"), S("Diagnose")}, rows};
}

TEST(DiagnosisLines, HeadingsPerPrescriptionWithAlternatingColours)
{
    struct Case {
        const char* name;
        std::vector<QVariantList> rows;
        QList<DiagnosisLine> lines;
    };
    // The last two numbers of a line are the colour of its prescription and the heading mark. The
    // colour runs 1, 0, 1 from one prescription to the next, and the two rows of FR00000002 share
    // one heading. A null date becomes "k.A.", and an empty result still gives one line to show.
    const Case cases[] = {
        {"none", {}, {{S("Keine Diagnosen vorhanden..."), QString(), 0, 0}}},
        {"two prescriptions",
         {{S("FR00000002"), 2, QDate(2024, 5, 2), S("Arthrose")},
          {S("FR00000002"), 2, QDate(2024, 5, 2), S("Rückenschmerz")},
          {S("RR00000001"), 1, QDate(2023, 1, 9), S("Herzinsuffizienz")},
          {S("PR00000003"), 3, QVariant(), S("Schulter")}},
         {{S("Funktionstraining - 02.05.2024"), S("FR00000002"), 1, 1},
          {S(" • Arthrose"), S("FR00000002"), 1, 0},
          {S(" • Rückenschmerz"), S("FR00000002"), 1, 0},
          {S("Rehasport - 09.01.2023"), S("RR00000001"), 0, 1},
          {S(" • Herzinsuffizienz"), S("RR00000001"), 0, 0},
          {S("Physiotherapie - k.A."), S("PR00000003"), 1, 1},
          {S(" • Schulter"), S("PR00000003"), 1, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildDiagnosisLines(DiagnosisRows(c.rows)), c.lines) << c.name;
}

class AnamnesisTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        truncate({S("tab_rezepte_pt")});
        const Rows rows(db());
        rows.customer("KN00000001", "Erika", "Muster").insert();
        rows.customerDetails("KN00000001").set("Anamnese", "Knie links").insert();
        rows.prescription("RR00000001", "KN00000001")
            .issued("2023-01-09")
            .diagnosis("Herzinsuffizienz")
            .set("Diagnose2", "  ")
            .set("Diagnose3", "Ausdauer")
            .insert();
        rows.prescription("FR00000002", "KN00000001").issued("2024-05-02").diagnosis("Arthrose").insert();
        // Same customer but location 2: this prescription must stay out of the card's list
        // although it is the newest.
        rows.prescription("RR00000009", "KN00000001").at(2).issued("2024-06-01").diagnosis("andere Filiale").insert();
        rows.prescription("PR00000003", "KN00000001")
            .issued("2024-05-02")
            .diagnosis("Schulter")
            .set("Diagnose2", "Beweglichkeit")
            .insert();
        // The library has to be registered before the card can be opened by its frame name, and
        // the default parent set before OpenFrame is given a null parent.
        RegisterCustomersLibrary();
        manager.SetDefaultParent(&area);
        ASSERT_TRUE(manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_KN00000001"), nullptr, true));
        ASSERT_TRUE(card->LoadKunde(S("KN00000001")));
    }
    QStringList shown()
    {
        QStringList lines;
        Dataset& d = card->AnamnesisSheet().ClientDataSet_Diagnosen();
        // Reads the rows by index, so the sheet's current row is not moved.
        for (int row = 0; row < d.recordCount(); ++row)
            lines << d.rowValue(row, d.fieldByName(S("Daten"))).toString();
        return lines;
    }

    // Members are destroyed in reverse order, so the manager goes before the widget it was given
    // as default parent. Keep area declared ahead of manager.
    PresetDialogs dialogs;
    QWidget area;
    TZorvDevFrameManager manager;
    TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
};

TEST_F(AnamnesisTest, DiagnosesOfThisLocationNewestFirstAndTheGoalsWhenAsked)
{
    CustomerAnamnesisSheet& sheet = card->AnamnesisSheet();
    // The last argument selects what is listed: 2 gives the diagnoses alone, 3 adds the goals,
    // here "Ausdauer" and "Beweglichkeit".
    ASSERT_TRUE(sheet.LoadDiagnosen(S("KN00000001"), 1, 2));
    EXPECT_EQ(shown(),
              (QStringList{S("Funktionstraining - 02.05.2024"), S(" • Arthrose"), S("Physiotherapie - 02.05.2024"),
                           S(" • Schulter"), S("Rehasport - 09.01.2023"), S(" • Herzinsuffizienz")}));
    ASSERT_TRUE(sheet.LoadDiagnosen(S("KN00000001"), 1, 3));
    EXPECT_TRUE(shown().contains(S(" • Ausdauer")));
    EXPECT_TRUE(shown().contains(S(" • Beweglichkeit")));
}

TEST_F(AnamnesisTest, DateInsertionMarksTheCardAndTheSaveChainWritesTheText)
{
    CustomerAnamnesisSheet& sheet = card->AnamnesisSheet();
    ASSERT_TRUE(sheet.LoadAnamnese(S("KN00000001")));
    EXPECT_EQ(sheet.DBMemo_Anamnese()->toPlainText(), S("Knie links"));
    // Filling the memo from the database must not count as an edit.
    EXPECT_FALSE(card->DataChanged());

    card->Action(S("Action_NewDateAnamnese"))->trigger();
    EXPECT_TRUE(card->DataChanged());
    EXPECT_EQ(sheet.DBMemo_Anamnese()->textCursor().position(), 12);
    const QString expected = S("15.06.2024\n\n\n\n") + kLine + S("\n\nKnie links");
    EXPECT_EQ(sheet.DBMemo_Anamnese()->toPlainText(), expected);
    ASSERT_TRUE(card->SaveKundeMasterDetailData());
    EXPECT_FALSE(card->DataChanged());
    // Read through the store and not from the memo, so that the test sees what reached the table.
    EXPECT_EQ(LoadAnamnese(context, S("KN00000001")).text, expected);

    // Cancelling brings back what was stored.
    sheet.DBMemo_Anamnese()->setPlainText(S("verworfen"));
    EXPECT_TRUE(card->DataChanged());
    // Goes back to the last saved text, the dated one, and not to the "Knie links" the card was
    // opened with.
    card->CancelKundeMasterDetailData();
    EXPECT_EQ(sheet.DBMemo_Anamnese()->toPlainText(), expected);
    EXPECT_EQ(LoadAnamnese(context, S("KN00000001")).text, expected);
}

TEST_F(AnamnesisTest, ACustomerWithoutDetailsRowGetsItWithHisFirstAnamnesis)
{
    Rows(db()).customer("KN00000002", "Otto", "Anders").insert();
    TFRAME_Kundenstammdaten_ZorvDevCtrl* other = nullptr;
    ASSERT_TRUE(manager.OpenFrame(other, S("FRAME_KundenstammdatenEx_KN00000002"), nullptr, true));
    ASSERT_TRUE(other->LoadKunde(S("KN00000002")));
    CustomerAnamnesisSheet& sheet = other->AnamnesisSheet();
    ASSERT_TRUE(sheet.LoadAnamnese(S("KN00000002")));
    // The missing details row must not lock the memo, or the first text could not be entered.
    EXPECT_FALSE(sheet.DBMemo_Anamnese()->isReadOnly());
    sheet.DBMemo_Anamnese()->setPlainText(S("Knie rechts"));
    ASSERT_TRUE(other->SaveKundeMasterDetailData());
    // There was no row before, so an update alone would have changed nothing; the save has to
    // insert one.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kunden_details WHERE Kunden_ID = 'KN00000002' AND Bearb_ID = 7")), 1);
    EXPECT_EQ(LoadAnamnese(context, S("KN00000002")).text, S("Knie rechts"));
}

} // namespace
