// The diabetes values of a course date on the server: who is listed, 0 shown empty and written
// back, German decimals, and that a save writes every row once anything changed.
#include <QLineEdit>

#include <gtest/gtest.h>

#include "attendance/courses/diabetes_dialog.h"
#include "course_attendance_test_support.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"
#include "shell/login/login_dialog.h"
#include "support/login_test_support.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

// Two visits to the same 09:00 course date, only the first with a stored value row, so a save
// meets both an existing and a missing row.
class DiabetesGroup : public CourseAttendanceTest {
protected:
    void SetUp() override
    {
        CourseAttendanceTest::SetUp();
        // The ages follow from these dates: on 12.03.2026 Anna is two days short of 68 and shows
        // 67, Peter shows 76.
        exec(S("UPDATE tab_kunden SET Geburtsdatum='1958-03-14' WHERE Kunden_ID='KN00000001' AND StandortID=1"));
        exec(S("UPDATE tab_kunden SET Geburtsdatum='1949-11-02' WHERE Kunden_ID='KN00000002' AND StandortID=1"));
        courseVisit(S("BV00000021"), S("RR00000001"), S("09:00:00"), 2, S("TM00000001"));
        courseVisit(S("BV00000022"), S("FR00000002"), S("09:00:00"), 2, S("TM00000001"));
        Rows(db())
            .row("tab_besuchsverlauf_diabwerte", "Standort_ID")
            .set("Verlauf_ID", "BV00000021")
            .set("BZ_1", 120)
            .set("ZS_2", 2.5)
            .set("BZ_3", 98)
            .set("DT", 5)
            .insert();
    }

    QString stored(const QString& verlaufId)
    {
        // CONCAT_WS skips NULL, so a column left NULL would shorten the text; seven parts mean
        // that each column holds a value.
        return text(S("SELECT CONCAT_WS('|',BZ_1,ZS_1,KM_1,BZ_2,ZS_2,BZ_3,DT) FROM tab_besuchsverlauf_diabwerte "
                      "WHERE Verlauf_ID='%1' AND Standort_ID=1")
                        .arg(verlaufId));
    }
};

TEST_F(DiabetesGroup, ListsTheVisitsAndWritesEveryRowOnceChanged)
{
    TFORM_DLG_DIABETIKERKURS dialog;
    ASSERT_TRUE(dialog.Prepare(1, S("TM00000001"), S("Rückenfit"), QDateTime(Today(), QTime(9, 0))));
    EXPECT_EQ(dialog.windowTitle(), S("Kurs: Rückenfit Do 12.03.2026 09:00"));
    Dataset& rows = dialog.ClientDataSet_Diabetesgruppe();
    // Lena Fischer is assigned but did not come.
    EXPECT_EQ(DatasetTexts(rows, S("Kunde|Alt|Geschlecht|BZ_1|ZS_1|BZ_2|ZS_2|DT")),
              (QStringList{S("Müller, Anna|67|W|120|||2,5|5"), S("Schmidt, Peter|76|M|||||")}));

    EXPECT_EQ(dialog.Save(), 0) << "nothing changed: nothing written";
    // Still Anna's row alone: listing Peter did not create one for him.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_besuchsverlauf_diabwerte")), 1);

    // A German decimal typed for Peter.
    ASSERT_TRUE(rows.locate(S("Kunde"), S("Schmidt, Peter")));
    auto* edit = dialog.findChild<QLineEdit*>(S("DBEdit_ZS_1"));
    ASSERT_TRUE(edit);
    edit->setFocus();
    // setText clears the modified flag and does not emit textEdited, so both are supplied by hand
    // to make this count as typing.
    edit->setText(S("1,5"));
    edit->setModified(true);
    Q_EMIT edit->textEdited(edit->text());
    EXPECT_EQ(dialog.Save(), 2);
    // Peter had no row before; the fields he left empty are stored as 0, and 1,5 arrives as 1.50.
    EXPECT_EQ(stored(S("BV00000022")), S("0|1.50|0|0|0.00|0|0"));
    EXPECT_EQ(stored(S("BV00000021")), S("120|0.00|0|0|2.50|98|5")) << "the other row written as read";
    EXPECT_EQ(dialog.Save(), 0);
}

// The same call is made twice, before and after the table list is loaded; only the second may
// reach the dialog.
TEST_F(DiabetesGroup, OpensOnlyWhereTheTableExists)
{
    // The program knows the tables from the login.
    int shown = 0;
    // Stands in for the user: it counts each modal dialog and returns at once, so the test does
    // not block.
    PresetAnyModal([&shown](QDialog&) {
        ++shown;
        return 0;
    });
    try {
        ShowDiabetesGroup(nullptr, 1, S("TM00000001"), S("Rückenfit"), QDateTime(Today(), QTime(9, 0)));
        ADD_FAILURE() << "no table list, no dialog";
    } catch (const DataError& e) {
        EXPECT_EQ(e.message(), S("Tabelle tab_besuchsverlauf_diabwerte existiert nicht!"));
    }
    TestLoginServices services;
    TFORM_LOGIN login(&services);
    ASSERT_TRUE(window->dm->LoadTableList(&login));
    ShowDiabetesGroup(nullptr, 1, S("TM00000001"), S("Rückenfit"), QDateTime(Today(), QTime(9, 0)));
    // The counter spans both calls, so 1 also shows that the refused call opened nothing.
    EXPECT_EQ(shown, 1);
}

} // namespace
