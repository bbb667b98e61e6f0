// Dates typed into the masked date fields of the prescription dialogs reach the row as typed: the
// year whole, or with two digits where these fields take them (below 70: 20YY); text that is no
// complete date keeps the user in the field and nothing is written.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

#include "data/core/db_connection.h"
#include "data/core/dialogs.h"
#include "prescriptions/dialogs/new_rezept_dialog.h"
#include "prescriptions_test_support.h"
#include "support/date_typing.h"
#include "support/waiting.h"

namespace {

// The helpers read tab_rezepte through db(), so the tests judge what was stored and not what the
// dialog displays.
class TypedDates : public PrescriptionTest {
protected:
    QDate issued(const QString& rezeptId)
    {
        return db()
            .scalar(S("SELECT Ausstellungsdatum FROM tab_rezepte WHERE StandortID = 1 AND Rezept_ID = ?"), {rezeptId})
            .toDate();
    }
    // Counts the whole table, fixture rows included, so tests compare it with a count taken
    // beforehand.
    int prescriptions() { return count(S("SELECT COUNT(*) FROM tab_rezepte")); }
};

// All five spellings mean 01.06.2024, with and without dots, leading zeros or century, so one
// expected date serves each way of leaving the field.
TEST_F(TypedDates, MaskedDatesAreStoredAsTyped)
{
    const struct {
        const char* typed;
        AfterTyping way; // then "Rezept anlegen": by Return, else by a click
    } cases[] = {
        {"01.06.2024", AfterTyping::Tab},  {"01.06.2024", AfterTyping::Return},
        {"01062024", AfterTyping::Return}, {"1.6.2024", AfterTyping::ClickElsewhere},
        {"01.06.24", AfterTyping::Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " + " + AfterTypingName(c.way));
        TFORM_DLG_NEW_REZEPT dialog;
        dialog.InitNewRezept(S("KN00000001"), S("1"));
        dialog.SetRezeptArt(1);
        dialog.DBLookupComboBox_Arzt()->setCurrentIndex(0);
        ASSERT_TRUE(TypeIntoDateBox(dialog.DBEdit_Datum(), S(c.typed)));
        // ClickElsewhere needs no step of its own: the click on the button below is what takes the
        // focus out of the field.
        if (c.way == AfterTyping::Tab)
            QTest::keyClick(dialog.DBEdit_Datum(), Qt::Key_Tab);
        if (c.way == AfterTyping::Return) {
            QTest::keyClick(dialog.DBEdit_Datum(), Qt::Key_Return); // the default button
        } else {
            QTest::mouseClick(dialog.findChild<QPushButton*>(S("BitBtn_Anlegen")), Qt::LeftButton);
        }
        // Stops here on failure, because the new ID read next is meaningful only after the dialog
        // was accepted.
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialogs->texts().size();
        EXPECT_EQ(issued(dialog.NewRezeptID()), QDate(2024, 6, 1));
    }
    // Covers the whole loop: none of the entries may have brought up a message.
    EXPECT_TRUE(dialogs->shown().empty());
}

// An issue date more than a year before today (14.06.2024) is asked about; No makes nothing and
// leaves the user in the date to correct it.
TEST_F(TypedDates, AnIssueDateLongPastIsAskedAbout)
{
    // The limit is exactly one year before today: 14.06.2023 passes without a question, 13.06.2023
    // is asked about. The same old date is tried with No and with Yes, so that the answer alone
    // decides.
    const struct {
        const char* typed;
        std::optional<DlgButton> answer; // none: not asked
        bool made;
    } cases[] = {
        {"01.12.1970", DlgButton::No, false}, {"01.12.1970", DlgButton::Yes, true},
        {"13.06.2023", DlgButton::Yes, true}, {"14.06.2023", std::nullopt, true},
        {"01.06.24", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The preset dialogs are shared by the cases, so the texts of the previous one have to go
        // first.
        dialogs->clear();
        const int before = prescriptions();
        TFORM_DLG_NEW_REZEPT dialog;
        dialog.InitNewRezept(S("KN00000001"), S("1"));
        dialog.SetRezeptArt(1);
        dialog.DBLookupComboBox_Arzt()->setCurrentIndex(0);
        // The focus check further down can hold only for a field in a visible window.
        dialog.show();
        ASSERT_TRUE(TypeIntoDateBox(dialog.DBEdit_Datum(), S(c.typed)));
        // The answer is laid ready before the click, since the question comes up while the click
        // is being handled.
        if (c.answer)
            dialogs->answer(*c.answer);
        QTest::mouseClick(dialog.findChild<QPushButton*>(S("BitBtn_Anlegen")), Qt::LeftButton);
        const QString question = S("Das Ausstellungsdatum %1 liegt mehr als ein Jahr zurück.\nSoll das Rezept mit "
                                   "diesem Datum angelegt werden?")
                                     .arg(S(c.typed));
        // Also fails when a question appears that the case does not expect.
        EXPECT_EQ(dialogs->texts(), c.answer ? std::vector<QString>{question} : std::vector<QString>{});
        EXPECT_TRUE(dialogs->allAnswersUsed());
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.made);
        // A refused question must leave the table as it was, and an accepted one adds exactly one
        // row.
        EXPECT_EQ(prescriptions(), before + (c.made ? 1 : 0));
        if (!c.made) {
            EXPECT_TRUE(dialog.DBEdit_Datum()->hasFocus());
            EXPECT_EQ(dialog.DBEdit_Datum()->text(), S(c.typed)) << "what was typed stays";
        }
    }
}

// The year has a single digit here, so it is neither the two-digit nor the four-digit form.
// Leaving the field and pressing Return are tried one after the other on the same dialog.
TEST_F(TypedDates, AnIncompleteIssueDateKeepsTheUserInTheField)
{
    const int before = prescriptions();
    TFORM_DLG_NEW_REZEPT dialog;
    dialog.InitNewRezept(S("KN00000001"), S("1"));
    dialog.SetRezeptArt(1);
    dialog.DBLookupComboBox_Arzt()->setCurrentIndex(0);
    ASSERT_TRUE(TypeIntoDateBox(dialog.DBEdit_Datum(), S("01.06.2")));
    QTest::keyClick(dialog.DBEdit_Datum(), Qt::Key_Tab);
    const QString message = S("„01.06.2“ ist kein vollständiges Datum. Bitte als TT.MM.JJ oder TT.MM.JJJJ eingeben.");
    // The message and the return of the focus may arrive only after further events, so both are
    // waited for.
    ASSERT_TRUE(WaitUntil([&] { return dialogs->wasShown(message); }));
    EXPECT_TRUE(WaitUntil([&dialog] { return dialog.DBEdit_Datum()->hasFocus(); }));

    // Drops the message caused by Tab, so the comparison below sees just what Return brings up.
    dialogs->clear();
    QTest::keyClick(dialog.DBEdit_Datum(), Qt::Key_Return);
    // Exactly one message is expected; a second one for the same key press would fail here.
    EXPECT_EQ(dialogs->texts(), std::vector<QString>{message});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prescriptions(), before);
}

} // namespace
