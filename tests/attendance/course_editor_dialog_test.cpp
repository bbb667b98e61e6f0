/*
 * Drives the course editor dialog against a test database and checks what its save writes, refuses
 * or leaves alone. The fixture stores one course with two series; a test opens the dialog on that
 * course or on a new one, changes its datasets or widgets, calls SaveKurs and reads the tables
 * back as text lines or counts. Course and series are edited in two separate datasets but saved by
 * one call, so several tests look at both tables.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include "attendance/courses/course_editor_dialog.h"
#include "components/panels/chevron_panel.h"
#include "course_test_support.h"
#include "data/dataset/dataset.h"
#include "support/drop_downs.h"
#include "support/rows.h"
#include "support/text.h"

namespace {

class CourseEditor : public CourseScreenTest {
protected:
    void SetUp() override
    {
        CourseScreenTest::SetUp();
        storeMasterData();
        const Rows rows(db());
        rows.course("KL00000001", "Herzgruppe", "2025-01-01")
            .places(12)
            .set("KoronarFlag", 1)
            .set("KursArzt_ID", "MD00000002")
            .insert();
        // Times are minutes after midnight. TM00000001 runs from 17:00 (1020) to 18:00 (1080) and,
        // with no interval given, reads back as 2, weekly; TM00000002 has interval 1, daily, from
        // 07:00 (420) to 07:30 (450).
        rows.series("TM00000001", "KL00000001", "2025-01-02").times(1020, 1080).held(1, "MA00000001").insert();
        rows.series("TM00000002", "KL00000001", "2025-01-06")
            .times(420, 450)
            .interval(1)
            .held(2, "MA00000002")
            .insert();
    }

    std::unique_ptr<TFORM_DLG_KURSTERMIN_EDIT> open(bool isNew)
    {
        auto dialog = std::make_unique<TFORM_DLG_KURSTERMIN_EDIT>();
        EXPECT_TRUE(dialog->LoadKurs(isNew ? QString() : S("KL00000001"), S("1"), isNew));
        return dialog;
    }
    static void fillNewCourse(TFORM_DLG_KURSTERMIN_EDIT& dialog, const QTime& from, const QTime& to)
    {
        Dataset& kurs = dialog.ADOQuery_Kurs();
        kurs.fieldByName(S("Bezeichnung")).setValue(S("Wirbelsäule"));
        kurs.fieldByName(S("GueltigAb")).setValue(QDate(2025, 6, 1));
        Dataset& serien = dialog.ClientDataSet_Serien();
        serien.fieldByName(S("GueltigAb")).setValue(QDate(2025, 6, 5));
        // The date part of Beginn is kept and only the time replaced, so both ends stay on the
        // same day; 09:30 and 10:15 are later stored as 570 and 615 minutes.
        const QDate day = serien.fieldByName(S("Beginn")).asDateTime().date();
        serien.fieldByName(S("Beginn")).setValue(QDateTime(day, from));
        serien.fieldByName(S("Ende")).setValue(QDateTime(day, to));
    }
    QStringList courses() { return column(S("SELECT CONCAT(Kurs_ID,' ',Bezeichnung) FROM tab_kurse ORDER BY 1")); }
    QStringList series()
    {
        // CONCAT_WS leaves out NULL arguments, so an open GueltigBis is turned into a dash;
        // otherwise the later values would move one place forward. Sorting by Serien_ID lets tests
        // use first() and last() for the lowest and highest id.
        return column(S("SELECT CONCAT_WS(' ',Serien_ID,Kurs_ID,Standort_ID,GueltigAb,IFNULL(GueltigBis,'-'),"
                        "Zeit_Start,Zeit_Ende,SerieIntervall) FROM tab_kurs_serien ORDER BY Serien_ID"));
    }
    QStringList column(const QString& sql)
    {
        const SqlRows rows = db().select(sql);
        QStringList list;
        for (const QVariantList& row : rows.rows)
            list << row.value(0).toString();
        return list;
    }
};

TEST_F(CourseEditor, ANewCourseGetsItsIdsAndRowsAndGivesTheReservationsBack)
{
    const auto dialog = open(true);
    Dataset& kurs = dialog->ADOQuery_Kurs();
    EXPECT_EQ(kurs.state(), DatasetState::Insert);
    EXPECT_EQ(kurs.fieldByName(S("istAktiv")).asInteger(), 1);
    EXPECT_EQ(kurs.fieldByName(S("MaxTeilnehmer")).asInteger(), 15);
    Dataset& serien = dialog->ClientDataSet_Serien();
    EXPECT_EQ(serien.state(), DatasetState::Insert);
    EXPECT_EQ(serien.fieldByName(S("SerieIntervall")).asInteger(), 2);
    EXPECT_EQ(serien.fieldByName(S("Beginn")).asDateTime().time(), QTime(8, 0));
    EXPECT_EQ(serien.fieldByName(S("Ende")).asDateTime().time(), QTime(8, 45));

    // Without a first date the series cannot be saved: nothing is written.
    kurs.fieldByName(S("Bezeichnung")).setValue(S("Wirbelsäule"));
    kurs.fieldByName(S("GueltigAb")).setValue(QDate(2025, 6, 1));
    EXPECT_FALSE(dialog->SaveKurs(false));
    EXPECT_TRUE(dialogs->wasShown(S("Ergänzen Sie nachfolgende Angaben!\n\nKursintervall gültig ab")));
    EXPECT_EQ(courses(), QStringList({S("KL00000001 Herzgruppe")}));
    EXPECT_EQ(reservations(), 0);

    fillNewCourse(*dialog, QTime(9, 30), QTime(10, 15));
    EXPECT_EQ(serien.fieldByName(S("Tag")).asString(), S("Do"));
    ASSERT_TRUE(dialog->SaveKurs(false));
    EXPECT_EQ(courses(), QStringList({S("KL00000001 Herzgruppe"), S("KL00000002 Wirbelsäule")}));
    EXPECT_EQ(series(), QStringList({S("TM00000001 KL00000001 1 2025-01-02 - 1020 1080 2"),
                                     S("TM00000002 KL00000001 1 2025-01-06 - 420 450 1"),
                                     S("TM00000003 KL00000002 1 2025-06-05 - 570 615 2")}));
    EXPECT_EQ(reservations(), 0);
    EXPECT_TRUE(dialog->ReservedSeriesIds().isEmpty());
    EXPECT_EQ(kurs.state(), DatasetState::Browse);

    // A further series of the saved course is its own.
    ASSERT_TRUE(dialog->NewSeries());
    // Beginn and Ende are left alone here, so the row below shows the defaults 08:00 and 08:45 as
    // 480 and 525. With interval 1 the series is daily and has no weekday, hence the dashes in
    // Tag.
    serien.fieldByName(S("GueltigAb")).setValue(QDate(2025, 6, 6));
    serien.fieldByName(S("SerieIntervall")).setValue(1);
    EXPECT_EQ(serien.fieldByName(S("Tag")).asString(), S("--"));
    ASSERT_TRUE(dialog->SaveKurs(false));
    EXPECT_EQ(series().last(), S("TM00000004 KL00000002 1 2025-06-06 - 480 525 1"));
    EXPECT_EQ(reservations(), 0);
}

// The course row and its series must be stored together or not at all. If a failed series insert
// left the course behind, the retry would add a second one.
TEST_F(CourseEditor, AFailingSeriesLeavesNoCourseThatASecondSaveWouldDouble)
{
    const auto dialog = open(true);
    fillNewCourse(*dialog, QTime(9, 30), QTime(10, 15));
    Dataset& serien = dialog->ClientDataSet_Serien();
    // Posting gives the row its id before SaveKurs runs; after the two stored series that is
    // TM00000003, which the test needs to know to provoke the clash.
    serien.post();
    const QString serienId = serien.fieldByName(S("Serien_ID")).asString();
    ASSERT_EQ(serienId, S("TM00000003"));
    // Another writer took the series id meanwhile: the series insert fails.
    Rows(db()).series("TM00000003", "KL00000099", "2025-01-01").insert();
    EXPECT_FALSE(dialog->SaveKurs(false));
    EXPECT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(courses().contains(S("KL00000001 Herzgruppe")));
    EXPECT_EQ(courses().size(), 1);

    // Removing the rival row frees the id for the retry and brings the count below to three: the
    // two series from SetUp and the new one.
    exec(S("DELETE FROM tab_kurs_serien WHERE Kurs_ID = 'KL00000099'"));
    ASSERT_TRUE(dialog->SaveKurs(false));
    EXPECT_EQ(courses(), QStringList({S("KL00000001 Herzgruppe"), S("KL00000002 Wirbelsäule")}));
    EXPECT_EQ(series().size(), 3);
    dialog.get()->close();
    EXPECT_EQ(reservations(), 0);
}

// The course dataset is in edit state with no value changed. That must neither stop the save nor
// keep the series change from being written, and the dataset must be back in browse state
// afterwards.
TEST_F(CourseEditor, AnUnchangedCourseStillSavesItsSeries)
{
    const auto dialog = open(false);
    Dataset& kurs = dialog->ADOQuery_Kurs();
    kurs.edit(); // typed and typed back
    Dataset& serien = dialog->ClientDataSet_Serien();
    ASSERT_TRUE(serien.locate(S("Serien_ID"), S("TM00000001")));
    serien.edit();
    serien.fieldByName(S("GueltigBis")).setValue(QDate(2025, 12, 31));
    // Queued beforehand, because SaveKurs(true) asks its question before it returns.
    dialogs->answer(DlgButton::Yes);
    ASSERT_TRUE(dialog->SaveKurs(true));
    EXPECT_TRUE(dialogs->wasShown(S("Änderungen Speichern?")));
    EXPECT_EQ(series().first(), S("TM00000001 KL00000001 1 2025-01-02 2025-12-31 1020 1080 2"));
    EXPECT_EQ(kurs.state(), DatasetState::Browse);

    // "No" writes nothing and lets the dialog close.
    serien.edit();
    serien.fieldByName(S("GueltigBis")).setValue(QDate(2026, 12, 31));
    dialogs->answer(DlgButton::No);
    // True here means the dialog may go on closing, not that anything was stored; the row still
    // ends in 2025.
    EXPECT_TRUE(dialog->SaveKurs(true));
    EXPECT_EQ(series().first(), S("TM00000001 KL00000001 1 2025-01-02 2025-12-31 1020 1080 2"));
}

TEST_F(CourseEditor, WrongDatesAreListedAndNothingIsWritten)
{
    // Both ends lie one day before their start: the course begins on 1 January 2025 and gets 31
    // December 2024, the second series begins on 6 January and gets 5 January.
    const struct {
        const char* name;
        bool course; // else: series only
        QDate courseEnd;
        QDate seriesEnd; // of the second series in list order
        const char* line;
    } cases[] = {
        {"course ends before it starts",
         true,
         QDate(2024, 12, 31),
         {},
         "Das Kursende muss hinter dem Kursbeginn liegen"},
        {"the second series ends before it starts",
         false,
         {},
         QDate(2025, 1, 5),
         "Intervall 2 Gültig Bis muss größer Gültig von sein"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = open(false);
        dialogs->clear();
        if (c.course) {
            dialog->ADOQuery_Kurs().edit();
            dialog->ADOQuery_Kurs().fieldByName(S("GueltigBis")).setValue(c.courseEnd);
        } else {
            Dataset& serien = dialog->ClientDataSet_Serien();
            serien.setRecNo(2);
            serien.edit();
            serien.fieldByName(S("GueltigBis")).setValue(c.seriesEnd);
        }
        EXPECT_FALSE(dialog->SaveKurs(false));
        ASSERT_EQ(dialogs->shown().size(), 1u);
        EXPECT_EQ(dialogs->shown().front().text, S("Nachfolgende Angaben sind fehlerhaft!\n\n") + S(c.line));
        // SetUp stores no end dates, so one non-null GueltigBis in either table would be a write
        // from the refused save.
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kurse WHERE GueltigBis IS NOT NULL")), 0);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kurs_serien WHERE GueltigBis IS NOT NULL")), 0);
        dialog->ClientDataSet_Serien().cancelUpdates();
    }
    // An open end is no error.
    const auto dialog = open(false);
    dialog->ADOQuery_Kurs().edit();
    dialog->ADOQuery_Kurs().fieldByName(S("MaxTeilnehmer")).setValue(14);
    EXPECT_TRUE(dialog->SaveKurs(false));
    EXPECT_EQ(count(S("SELECT MaxTeilnehmer FROM tab_kurse")), 14);
}

TEST_F(CourseEditor, DoctorAndSeriesListsOpenAndTakeAClick)
{
    const auto dialog = open(false);
    dialog->show();
    dialog->findChild<TZorvDevChevronPanel*>(S("ZorvDevChevronPanel_Details"))->SetExpanded(true);
    ExpectDropDownsOpen(dialog.get(), {"DBLookupComboBox_Arzt", "DBLookupComboBox_Intervall",
                                       "DBLookupComboBox_Kursort", "DBLookupComboBox_Kursleiter"});
    ASSERT_TRUE(PickFromDropDown(dialog->findChild<QComboBox*>(S("DBLookupComboBox_Kursleiter")), S("Adler, Bernd")));
    // Reading the dataset instead of the box shows that the pick went through to the field.
    EXPECT_EQ(dialog->ClientDataSet_Serien().fieldByName(S("Kursleiter")).asString(), S("Adler, Bernd"));
}

TEST_F(CourseEditor, TheDoctorGoesWithTheFlagAndEverySeriesShowsItsDay)
{
    const auto dialog = open(false);
    Dataset& kurs = dialog->ADOQuery_Kurs();
    auto* flag = dialog->findChild<QCheckBox*>(S("DBCheckBox_KoronarFlag"));
    auto* doctor = dialog->findChild<QComboBox*>(S("DBLookupComboBox_Arzt"));
    ASSERT_TRUE(flag && doctor);
    EXPECT_TRUE(flag->isChecked());
    EXPECT_TRUE(doctor->isEnabled());
    EXPECT_EQ(doctor->currentText(), S("Dr. Petra, Lorenz"));
    // The box starts checked because SetUp sets KoronarFlag to 1, so one click clears it; the
    // doctor's id has to go at once, before saving.
    flag->click();
    EXPECT_TRUE(kurs.fieldByName(S("KursArzt_ID")).isNull());
    EXPECT_FALSE(doctor->isEnabled());
    ASSERT_TRUE(dialog->SaveKurs(false));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_kurse WHERE KoronarFlag = 0 AND IFNULL(KursArzt_ID,'') = ''")), 1);

    Dataset& serien = dialog->ClientDataSet_Serien();
    QStringList days;
    // Visiting the rows shows that Tag and the three display texts are filled for each series, not
    // just the current one. 2 January 2025 is a Thursday; the daily series shows dashes.
    for (serien.first(); !serien.eof(); serien.next())
        days << serien.fieldByName(S("Tag")).asString() + u' ' + serien.fieldByName(S("Intervall")).asString() + u' ' +
                    serien.fieldByName(S("Kursort")).asString() + u' ' + serien.fieldByName(S("Kursleiter")).asString();
    EXPECT_EQ(days, QStringList({S("Do wöchentlich Gymnastikraum 1 Hoffmann, Julia"),
                                 S("-- täglich Schwimmhalle Adler, Bernd")}));

    // A course without any series cannot be saved.
    const auto empty = open(true);
    // A new course opens with a series row in insert state; cancelling it leaves the list empty.
    // Name and start date are then filled in so that the missing series is what the save complains
    // about.
    empty->ClientDataSet_Serien().cancel();
    empty->ADOQuery_Kurs().fieldByName(S("Bezeichnung")).setValue(S("Ohne Termine"));
    empty->ADOQuery_Kurs().fieldByName(S("GueltigAb")).setValue(QDate(2025, 6, 1));
    dialogs->clear();
    EXPECT_FALSE(empty->SaveKurs(false));
    EXPECT_TRUE(dialogs->wasShown(S("Es muss mindestens ein Intervall erstellt werden!")));
}

} // namespace
