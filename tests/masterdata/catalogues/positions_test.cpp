// The positions of a billing category: filters by group, letter and search text, and the price
// dialog.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "components/panels/tabs_control.h"
#include "masterdata/catalogues/positions/position_dialog.h"
#include "masterdata/catalogues/positions/positions_list.h"
#include "support/preset_dialogs.h"
#include "support/rows.h"
#include "support/shell/desk_window.h"
#include "support/text.h"
#include "support/typing.h"

namespace {

// Each test opens one billing category through the desk window and picks up the frame that has
// become current. The cast gives null if another kind of frame is in front, and the setup then
// fails at once.
class PositionsTest : public MasterdataWindowTest {
protected:
    void SetUp() override
    {
        MasterdataWindowTest::SetUp();
        desk->window().ShowHMKKategorie(S("AK00000002"), S("AOK Nordost Physiotherapie 2025"));
        frame = qobject_cast<TFRAME_Heilmittelkatalog_KategorieListe*>(desk->manager().CurrentFrame());
        ASSERT_TRUE(frame);
    }
    // Joins number and displayed price, as in "20102=20,50". Comparing the whole list checks the
    // order and the price format along with the filter.
    QStringList listed() const
    {
        QStringList rows;
        Dataset& q = frame->ADOQuery_HMK_Katalog();
        for (int row = 0; row < q.recordCount(); ++row)
            rows << q.rowValue(row, q.fieldByName(S("Positionsnummer"))).toString() + u'=' +
                        q.rowDisplayText(row, q.fieldByName(S("Einzelpreis")));
        return rows;
    }
    // The text only takes effect through the search action. The group and letter chosen before are
    // left as they are, so a test sees how the filters combine.
    void search(const char* text)
    {
        frame->Edit_Suchen()->setText(S(text));
        frame->Action_Search()->trigger();
    }

    TFRAME_Heilmittelkatalog_KategorieListe* frame = nullptr;
};

TEST_F(PositionsTest, LettersGroupsAndSearchText)
{
    // The frame's name ends with the category's ID, which keeps the frames of different categories
    // apart.
    EXPECT_EQ(frame->objectName(), S("FRAME_Heilmittelkatalog_KategorieListe_AK00000002"));
    EXPECT_EQ(frame->ADOQuery_HMK_Katalog().fieldByName(S("Positionsnummer")).displayText(), S("20601"))
        << "a whole number without grouping";
    // The first opening starts at "A": the breathing therapy and the heat therapy begin otherwise.
    EXPECT_EQ(listed(), (QStringList{S("20601=0,00")}));
    desk->window().ShowHMKKategorie(S("AK00000002"), S("AOK Nordost Physiotherapie 2025"));
    EXPECT_EQ(listed().size(), 14) << "opened again from the list: every position, priced or not";

    // Group 2 and "K": priced rows of other groups would be left out, unpriced group-1 rows too.
    frame->ComboBox_Leistungsbereiche()->setCurrentIndex(2);
    // Counted from "A" as 0, the letter "K" has index 10.
    frame->TabSet_Filter_Katalog()->SetTabIndex(10);
    EXPECT_EQ(listed(), (QStringList{S("20102=20,50"), S("20501=28,93")}));
    // The new row starts with "K" and has a price, but its leading digit 1 puts it in group 1.
    // With an empty search text the group filter still holds, so the list doesn't change.
    Rows(db()).categoryPrice("AK00000002", 10102, "Klassische Massagetherapie (KMT)", "19.00", "1.90", 6).insert();
    search("");
    EXPECT_EQ(listed(), (QStringList{S("20102=20,50"), S("20501=28,93")}));
    // Group 2 and a search text: the priced group-1 row is found.
    search("Massage");
    EXPECT_EQ(listed(), (QStringList{S("10102=19,00"), S("20102=20,50")}));
    // Digits match inside the number too: "1201" is found in 21201, although the number doesn't
    // start with it.
    search("1201");
    EXPECT_EQ(listed(), (QStringList{S("21201=33,60")}));
    // This price was added by the test itself and is not part of the demo data, so it is removed
    // again.
    db().execute(S("DELETE FROM tab_hmk_abrechnungskatalog WHERE Positionsnummer = 10102"));
}

TEST_F(PositionsTest, APriceMustBeAboveZeroAndADeletedPriceListsAgainAtZero)
{
    frame->ComboBox_Leistungsbereiche()->setCurrentIndex(2);
    search("Heißluft");
    ASSERT_EQ(listed(), (QStringList{S("21501=0,00")}));
    TForm_Heilmittelkatalog_Edit_Kategorie_Leistung dialog;
    ASSERT_TRUE(dialog.LoadPosition(21501, S("AK00000002"), S("Wärmetherapie mittels Heißluft")));
    // The position has no price in this category yet, so loading it prepares a new row instead of
    // an edit.
    EXPECT_EQ(dialog.ADOQuery_Position().state(), DatasetState::Insert);
    QLineEdit* price = dialog.findChild<QLineEdit*>(S("DBEdit_Einzelpreis"));
    PresetDialogs dialogs;
    // Zero is the limit and is itself refused, just like a negative price. The shown dialogs are
    // cleared after each round, so the second check can't pass on the first round's message.
    for (const char* refused : {"0,00", "-3,50"}) {
        RetypeText(price, S(refused));
        EXPECT_FALSE(dialog.SavePosition()) << refused;
        EXPECT_TRUE(dialogs.wasShown(S("Rezeptwert muss ausgefüllt werden\n\rund größer als 0,00 EUR sein!")));
        dialogs.clear();
    }
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_hmk_abrechnungskatalog WHERE Positionsnummer = 21501")).toInt(),
              0);
    RetypeText(price, S("9,80"));
    RetypeText(dialog.findChild<QLineEdit*>(S("DBEdit_Einzelzuzahlung")), S("0,98"));
    dialog.findChild<QRadioButton*>(S("RadioButton_MAV_12"))->click();
    // Loading another position would throw away the price just typed, so the dialog refuses until
    // the input is saved.
    EXPECT_FALSE(dialog.LoadPosition(20501, S("AK00000002"), QString())) << "the edit is not saved yet";
    EXPECT_TRUE(dialog.SavePosition());
    const SqlRows row =
        db().select(S("SELECT Einzelpreis, Einzelzuzahlung, MAV, Bezeichnung_bei_KK FROM tab_hmk_abrechnungskatalog "
                      "WHERE Abrechnungskategorie_ID = 'AK00000002' AND Positionsnummer = 21501"));
    ASSERT_EQ(row.rows.size(), 1u);
    // The raw value has no trailing zero, while the list below shows the same price as 9,80.
    EXPECT_EQ(row.value(0, S("Einzelpreis")).toString(), S("9.8"));
    EXPECT_EQ(row.value(0, S("MAV")).toInt(), 12);
    // The title given when the position was loaded has become the stored wording, though nobody
    // typed it.
    EXPECT_EQ(row.value(0, S("Bezeichnung_bei_KK")).toString(), S("Wärmetherapie mittels Heißluft"));
    search("Heißluft");
    EXPECT_EQ(listed(), (QStringList{S("21501=9,80")}));

    // Ctrl+Del in the wording asks and removes the price.
    ASSERT_TRUE(dialog.LoadPosition(21501, S("AK00000002"), QString()));
    dialogs.answer(DlgButton::Yes);
    QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    // sendEvent delivers the key at once and doesn't take ownership, so the event can live on the
    // stack and the result can be checked on the next lines.
    QApplication::sendEvent(dialog.findChild<QPlainTextEdit*>(S("DBMemo_Bezeichnung_bei_KK")), &ctrlDel);
    EXPECT_TRUE(dialogs.wasShown(S("Soll dises Leistung wirklich gelöscht werden?")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    search("Heißluft");
    // Only the price row is gone. The position stays in the list and shows 0,00, as it did before
    // a price was set.
    EXPECT_EQ(listed(), (QStringList{S("21501=0,00")}));
}

} // namespace
