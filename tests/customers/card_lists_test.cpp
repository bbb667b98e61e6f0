// The card's lists of prescriptions, contracts and course assignments on the real server.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

#include "components/grid/db_grid.h"
#include "customers/card/card_lists.h"
#include "customers/card/contracts_overview.h"
#include "customers/card/courses_pages.h"
#include "customers/card/customer_card.h"
#include "customers/card/prescriptions_overview.h"
#include "customers/customers_library.h"
#include "data/core/conversions.h"
#include "data/dataset/dataset.h"
#include "data/session/login_check.h"
#include "shell/frames/frame_manager.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/shell/customers_db_test.h"
#include "support/text.h"

namespace {

// Keeps the list's own order, so it suits checks of sorting. It leaves the cursor at the end, and
// a test has to locate a row before it uses the current one.
QStringList Column(Dataset& list, const char* field)
{
    QStringList values;
    for (list.first(); !list.eof(); list.next())
        values << list.fieldByName(S(field)).asString();
    return values;
}

// Rows of lists the statement leaves unordered, as "Rezept_ID field".
QStringList SortedRows(Dataset& list, const char* field)
{
    QStringList rows;
    for (list.first(); !list.eof(); list.next())
        rows << list.fieldByName(S("Rezept_ID")).asString() + u' ' + list.fieldByName(S(field)).asString();
    // Sorted by the leading prescription id, which makes the comparison independent of the
    // server's order.
    rows.sort();
    return rows;
}

// Opens customer cards as an administrator on emptied tables. The helpers below insert single rows
// with the values the tests leave open, so a test states only what matters to it.
class CardListsTest : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        truncate({S("tab_rezepte_pt"), S("tab_vertraege"), S("tab_vertraege_rechnungen"), S("tab_vertragsmodelle"),
                  S("tab_vertraege_kosten"), S("tab_vertraege_laufzeit"), S("tab_vertrag_leistungen"), S("tab_kurse"),
                  S("tab_kurs_serien"), S("tab_kurse_zuordnungen"), S("tab_besuchsverlauf"),
                  S("tab_besuchsverlauf_details"), S("tab_tagesliste"), S("tab_mitarbeiter")});
        user.IstAdmin = true;
        // The context holds a pointer to the fixture's user, so a test can change rights on user
        // while a card is open.
        context.user = &user;
        RegisterCustomersLibrary();
        manager.SetDefaultParent(&area);
        const Rows rows(db());
        rows.customer("KN00000001", "Anna", "Müller").insert();
        rows.customer("KN00000002", "Peter", "Schmidt").insert();
        // The same customer id exists at location 2 under another name. A statement that forgets
        // the location would mix the two.
        rows.customer("KN00000001", "Maria", "Weber").at(2).insert();
        rows.customerDetails("KN00000001").insert();
    }
    TFRAME_Kundenstammdaten_ZorvDevCtrl* open(const QString& id = S("KN00000001"))
    {
        TFRAME_Kundenstammdaten_ZorvDevCtrl* card = nullptr;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(manager.OpenFrame(card, S("FRAME_KundenstammdatenEx_") + id, nullptr, true));
        EXPECT_TRUE(card->LoadKunde(id));
        return card;
    }
    // Finished ones were finished on 31.05.2024.
    void rezept(const char* id, int fertig, const char* ab, const char* bis, const char* abgebrochen = nullptr,
                const char* kunde = "KN00000001", int standort = 1)
    {
        // A null abgebrochen stands for a prescription that was not cancelled. The dates passed
        // for a "PR" id are not used.
        PrescriptionRow row = Rows(db()).prescription(id, kunde).at(standort);
        if (fertig)
            row.finished(fertig, "2024-05-31");
        // Physiotherapy prescriptions have no validity of their own.
        if (!QByteArray(id).startsWith("PR"))
            row.valid(ab, bis).cancelled(abgebrochen);
        row.insert();
    }
    void vertrag(const char* id, int fertig, const char* modell)
    {
        // The contract belongs to KN00000001 and starts on 2024-01-01 without an end; a test that
        // needs one sets it afterwards.
        Rows(db())
            .contract(id, "KN00000001")
            .set("Modellname", modell)
            .valid("2024-01-01")
            .provider("DL00000001")
            .finished(fertig)
            .insert();
    }
    void kurs(const char* kursId, const char* name, const char* ab, const char* bis = nullptr)
    {
        Rows(db()).course(kursId, name, ab).until(bis).insert();
    }
    void serie(const char* serId, const char* kursId, const char* ab, const char* bis, int minute, int interval)
    {
        // Times are minutes since midnight: 600 is 10:00 and 1080 is 18:00, and a unit lasts 45
        // minutes. The weekday follows from the first date, so ab has to fall on the wanted day.
        Rows(db()).series(serId, kursId, ab).until(bis).times(minute, minute + 45).interval(interval).insert();
    }
    void zuordnung(const char* rkv, const char* serId, const char* ab, const char* bis = nullptr)
    {
        // The rkv may be the id of a prescription or of a contract.
        Rows(db()).assignment(rkv, serId, ab, bis).insert();
    }
    void besuch(const QString& id, const char* rkv, const QDateTime& when, int leistung, const char* serie)
    {
        Rows(db()).visit(id, rkv, when).leistung(leistung).insert();
        // With a null serie the visit exists but belongs to no series, a case of its own for the
        // attendance letters.
        if (serie)
            Rows(db()).visitSeries(id, serie).insert();
    }

    // The manager is declared after area and so destroyed before it, which matters because area is
    // the default parent of the frames.
    TZorvBenutzerClass user;
    PresetDialogs dialogs;
    QWidget area;
    TZorvDevFrameManager manager;
};

TEST_F(CardListsTest, PrescriptionListsSplitCurrentFromFinished)
{
    rezept("RR00000001", 0, "2024-01-08", "2025-07-07");
    rezept("FR00000002", 0, "2024-02-05", "2025-02-04");
    rezept("RR00000003", 1, "2022-01-10", "2023-07-09", "2023-03-01");
    rezept("FR00000004", 1, "2021-03-01", "2022-02-28");
    // Physiotherapy is opened by id only; another customer's and another location's stay out.
    rezept("PR00000005", 0, "2024-03-01", "2024-06-30");
    rezept("RR00000006", 0, "2024-01-08", "2025-07-07", nullptr, "KN00000002");
    rezept("RR00000007", 0, "2024-01-08", "2025-07-07", nullptr, "KN00000001", 2);

    auto* card = open();
    ASSERT_TRUE(card->TabBits() & TabRezepte);
    CustomerPrescriptionsOverview* lists = card->RezeptUebersicht();
    // Opening the card must not read the lists yet; switching to the sheet below does.
    EXPECT_FALSE(lists->Loaded());
    // The sheet reads its lists when it is first shown.
    auto* sheets = card->findChild<QTabWidget*>(S("PageControl_Kunde"));
    sheets->setCurrentWidget(card->Sheet(S("Rezepte")));
    ASSERT_TRUE(lists->Loaded());

    Dataset& current = lists->ClientDataSet_Rezepte_Aktuell();
    Dataset& old = lists->ClientDataSet_Rezepte_Alt();
    EXPECT_EQ(SortedRows(current, "Rezeptart"),
              (QStringList{S("FR00000002 Funktionstraining"), S("RR00000001 Rehabilitationssport")}));
    // AG tells a cancelled prescription from one that simply ran out: RR00000003 was cancelled on
    // 2023-03-01 and shows 1, FR00000004 shows 0.
    EXPECT_EQ(SortedRows(old, "AG"), (QStringList{S("FR00000004 0"), S("RR00000003 1")}));
    EXPECT_EQ(SortedRows(old, "Durchfuehrung_von_bis"),
              (QStringList{S("FR00000004 01.03.2021 - 28.02.2022"), S("RR00000003 10.01.2022 - 09.07.2023")}));
}

TEST_F(CardListsTest, ReactivationNeedsAWholeIdAndAnAdministrator)
{
    rezept("RR00000003", 1, "2022-01-10", "2023-07-09");
    rezept("PR00000005", 1, "2024-03-01", "2024-06-30");
    auto* card = open();
    // Joins the flag and the date into one string: finished on 31.05.2024 reads "12024-05-31", and
    // a reset prescription without a date reads "0-".
    const auto fertig = [](const char* table, const char* id) {
        return db()
            .scalar(S("SELECT CONCAT(istFertig, IFNULL(FertigDatum, '-')) FROM %1 WHERE Rezept_ID = '%2'")
                        .arg(S(table), S(id)))
            .toString();
    };
    // Refused: nothing changes.
    user.IstAdmin = false;
    // The refusals in turn: no administrator, an id one digit short, a kind that does not go with
    // the prescription, and an id that does not exist.
    EXPECT_FALSE(card->ReaktiviereRezept(S("RR00000003"), 1));
    user.IstAdmin = true;
    EXPECT_FALSE(card->ReaktiviereRezept(S("RR0000003"), 1));
    EXPECT_FALSE(card->ReaktiviereRezept(S("RR00000003"), 4));
    EXPECT_FALSE(card->ReaktiviereRezept(S("RR00000009"), 1));
    EXPECT_EQ(fertig("tab_rezepte", "RR00000003"), S("12024-05-31"));

    // The kind chooses the table; 3 leads to tab_rezepte_pt, which is where the result is looked
    // up.
    EXPECT_TRUE(card->ReaktiviereRezept(S("PR00000005"), 3));
    EXPECT_EQ(fertig("tab_rezepte_pt", "PR00000005"), S("0-"));

    // The action is offered to administrators on the list of finished prescriptions; it asks for the
    // code and reloads: the prescription moves to the current ones.
    ASSERT_TRUE(card->LoadKundeRezepte(S("KN00000001")));
    area.show();
    card->findChild<QTabWidget*>(S("PageControl_Kunde"))->setCurrentWidget(card->Sheet(S("Rezepte")));
    // The grid can only hold the keyboard focus inside the active window, and the action depends
    // on which list is being used.
    QApplication::setActiveWindow(&area);
    card->RezeptUebersicht()->ZorvDevDbGrid_Rezepte_Alt()->setFocus();
    QAction* reactivate = card->Action(S("Action_VO_Reaktivieren"));
    user.IstAdmin = false;
    // Emitting the signal runs the code that enables the actions without opening a menu, which
    // would wait for input.
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    EXPECT_FALSE(reactivate->isEnabled());
    user.IstAdmin = true;
    Q_EMIT card->PopupMenu_Frame_Context()->aboutToShow();
    ASSERT_TRUE(reactivate->isEnabled());
    // The prompt ends with the four characters the user has to type, so its tail is the right
    // answer.
    dialogs.answerInputWith([](const QString& prompt) { return std::optional<QString>(prompt.right(4)); });
    reactivate->trigger();
    EXPECT_EQ(fertig("tab_rezepte", "RR00000003"), S("0-"));
    // Read right after the trigger: the card must have reloaded its lists by itself.
    EXPECT_EQ(Column(card->RezeptUebersicht()->ClientDataSet_Rezepte_Aktuell(), "Rezept_ID"),
              QStringList{S("RR00000003")});

    // A non-administrator passing the code is still refused, with the message.
    db().execute(S("UPDATE tab_rezepte SET istFertig = 1"));
    ASSERT_TRUE(card->LoadKundeRezepte(S("KN00000001")));
    // The right is withdrawn without emitting aboutToShow again. The action is still enabled from
    // before, so the trigger gets as far as the check made when the prescription is reset.
    user.IstAdmin = false;
    dialogs.answerInputWith([](const QString& prompt) { return std::optional<QString>(prompt.right(4)); });
    reactivate->trigger();
    EXPECT_TRUE(dialogs.wasShown(S("Das Rezept konnte nicht zurückgesetzt werden!")));
    // The update above set only the flag, while the date had been cleared by the reactivation,
    // hence "1-".
    EXPECT_EQ(fertig("tab_rezepte", "RR00000003"), S("1-"));
}

TEST_F(CardListsTest, ContractsWithInvoicesStay)
{
    // Of the values for fertig only 1 puts a contract among the old ones; 0 and 2 both count as
    // current.
    vertrag("VG00000001", 0, "Studio 12");
    vertrag("VG00000002", 2, "Aqua 6");
    vertrag("VG00000003", 1, "Studio 24");
    vertrag("VG00000004", 1, "Aqua 10");
    Rows(db()).invoice("VG00000003", "2024-01-31").insert();
    auto* card = open();
    ASSERT_TRUE(card->LoadKundeVertraege(S("KN00000001")));
    CustomerContractsOverview* lists = card->VertragUebersicht();
    // Compared without sorting, so the order of the contracts is part of what is expected here.
    EXPECT_EQ(Column(lists->ClientDataSet_Vertraege_Aktuell(), "Rezept_ID"),
              (QStringList{S("VG00000002"), S("VG00000001")}));
    Dataset& old = lists->ClientDataSet_Vertraege_Alt();
    EXPECT_EQ(Column(old, "Rezept_ID"), (QStringList{S("VG00000004"), S("VG00000003")}));

    // DeleteVertrag works on the list's current row, so the row has to be located first.
    ASSERT_TRUE(old.locate(S("Rezept_ID"), S("VG00000003")));
    // Refused even though the user is an administrator: an invoice outweighs the right to delete.
    card->DeleteVertrag(old);
    EXPECT_TRUE(
        dialogs.wasShown(S("Zu diesem Vertrag wurden schon Rechnungen generiert, löschen daher nicht erlaubt!")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_vertraege")), 4);

    // Without the right to delete contracts nothing goes; with it, after the questions, the contract goes.
    ASSERT_TRUE(old.locate(S("Rezept_ID"), S("VG00000004")));
    // Losing the administrator's role is enough for the refusal, as the separate right
    // LoeschVertraege has not been given yet.
    user.IstAdmin = false;
    card->DeleteVertrag(old);
    EXPECT_TRUE(dialogs.wasShown(S("Sie haben nicht die nötigen Rechte um diesen Vertrag zu löschen!")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_vertraege")), 4);
    user.LoeschVertraege = true;
    // Two questions have to be answered, a yes and the code from the prompt.
    dialogs.answer(DlgButton::Yes);
    dialogs.answerInputWith([](const QString& prompt) { return std::optional<QString>(prompt.right(4)); });
    card->DeleteVertrag(old);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM tab_vertraege WHERE Rezept_ID = 'VG00000004'")), 0);
    // The deleted contract must also be gone from the card, so the list was read again.
    EXPECT_EQ(Column(card->VertragUebersicht()->ClientDataSet_Vertraege_Alt(), "Rezept_ID"),
              QStringList{S("VG00000003")});
}

TEST_F(CardListsTest, AssignmentsRunMondayFirstAndActiveOnesDropEndedServices)
{
    // Today is Saturday 15.06.2024; RR00000001 ended yesterday.
    rezept("RR00000001", 0, "2024-01-08", "2024-06-14");
    rezept("FR00000002", 0, "2024-02-05", "2025-02-04");
    vertrag("VG00000001", 0, "Studio 12");
    kurs("KL00000001", "Rückenschule", "2024-01-01");
    serie("TM00000001", "KL00000001", "2024-01-07", nullptr, 600, 2);  // Sunday
    serie("TM00000002", "KL00000001", "2024-01-03", nullptr, 1080, 2); // Wednesday 18:00
    serie("TM00000003", "KL00000001", "2024-01-03", nullptr, 540, 2);  // Wednesday 09:00
    zuordnung("VG00000001", "TM00000001", "2024-03-03");
    zuordnung("FR00000002", "TM00000002", "2024-02-07");
    zuordnung("RR00000001", "TM00000003", "2024-01-10");
    // Ended in February although its prescription runs until 2025. It shares the series with
    // RR00000001.
    zuordnung("FR00000002", "TM00000003", "2024-01-08", "2024-02-01");

    auto* card = open();
    Dataset& list = card->Kurse()->ADOQuery_Kurszuordnungen();
    ASSERT_TRUE(list.active()) << "loaded with the customer";
    // Wednesday 09:00 comes before Wednesday 18:00, and Sunday closes the week. An order that
    // starts the week on Sunday would put VG00000001 first.
    EXPECT_EQ(Column(list, "RKV_ID"),
              (QStringList{S("FR00000002"), S("RR00000001"), S("FR00000002"), S("VG00000001")}));
    // Names where the end comes from. The first row ends with its assignment (TN) on 2024-02-01,
    // the next two with their prescription (VO), and the contract's assignment has no end at all.
    EXPECT_EQ(Column(list, "TED"), (QStringList{S("TN"), S("VO"), S("VO"), S("--")}));
    EXPECT_EQ(Column(list, "Tag"), (QStringList{S("Mi"), S("Mi"), S("Mi"), S("So")}));

    // Ticking the box reloads the same dataset at once. It drops the assignment ended in February
    // and that of RR00000001, whose prescription ended yesterday.
    card->Kurse()->CheckBox_nurAktiveKuzu()->setChecked(true);
    EXPECT_EQ(Column(list, "RKV_ID"), (QStringList{S("FR00000002"), S("VG00000001")}));
}

TEST(CourseAssignmentColor, FollowsTheEnd)
{
    const QColor font(Qt::black);
    const QColor background(Qt::white);
    const QDate today = D("2024-06-15");
    // An end on today's date still counts as running and stays black. An ended assignment gets the
    // mixed colour, except the one that starts and ends on the same day, which is dark green.
    // Without an end the colour is left invalid, so none is imposed.
    const struct {
        const char* ab;
        const char* bis;
        QColor color;
    } cases[] = {
        {"2024-01-10", nullptr, QColor()},
        {"2024-01-10", "2024-06-14", MixColors(font, background)},
        {"2024-06-14", "2024-06-14", QColor(Qt::darkGreen)},
        {"2024-01-10", "2024-06-15", QColor(Qt::black)},
        {"2024-01-10", "2024-12-31", QColor(Qt::black)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bis ? c.bis : "none");
        // A null date stands for an assignment without an end.
        EXPECT_EQ(KurszuordnungColor(D(c.ab), c.bis ? D(c.bis) : QDate(), today, font, background), c.color);
    }
}

// The customer's course dates against the series rule written out here: a date of the period is a
// course date when it lies within the service's, the series', the assignment's and the course's
// validity and a whole number of the interval's steps (7, 14, 28 days) from the series' first date.
TEST_F(CardListsTest, CourseDatesFollowTheSeriesRule)
{
    struct Series {
        const char* id;
        const char* first;
        const char* last;
        int interval;
        const char* rkv;
        const char* from;
        const char* to;
    };
    const Series series[] = {
        {"TM00000001", "2024-05-01", nullptr, 2, "RR00000001", "2024-05-20", nullptr},      // Wednesdays
        {"TM00000002", "2024-05-03", "2024-07-19", 3, "VG00000001", "2024-05-01", nullptr}, // every other Friday
        {"TM00000003", "2024-04-08", nullptr, 4, "RR00000001", "2024-04-08", "2024-07-15"}, // every fourth Monday
        {"TM00000004", "2024-05-01", nullptr, 1, "RR00000001", "2024-05-01", nullptr},      // daily: never listed
    };
    rezept("RR00000001", 0, "2024-06-05", "2024-07-24");
    vertrag("VG00000001", 0, "Studio 12");
    // The helper leaves the contract open-ended; the expected dates below count on this end.
    db().execute(S("UPDATE tab_vertraege SET GueltigBis = '2024-12-31'"));
    kurs("KL00000001", "Wassergymnastik", "2024-01-01", "2024-07-28");
    for (const Series& s : series) {
        serie(s.id, "KL00000001", s.first, s.last, 600, s.interval);
        zuordnung(s.rkv, s.id, s.from, s.to);
    }

    const QDate from = D("2024-06-01");
    const QDate to = D("2024-07-31");
    // The listed series fall on different weekdays, so no date occurs twice and the set loses
    // nothing.
    std::set<QDate> expected;
    for (const Series& s : series) {
        // Interval 1 gives step 0 and so contributes no expected date.
        const int step = s.interval == 2 ? 7 : s.interval == 3 ? 14 : s.interval == 4 ? 28 : 0;
        const bool contract = QByteArray(s.rkv).startsWith("VG");
        // The latest start and the earliest end bound the dates. For TM00000001 that is 2024-06-05
        // to 2024-07-24, both set by the prescription, which makes eight Wednesdays.
        const QDate first = std::max({from, D(s.first), D(s.from), contract ? D("2024-01-01") : D("2024-06-05")});
        QDate last = std::min({to, D("2024-07-28"), contract ? D("2024-12-31") : D("2024-07-24")});
        for (const char* end : {s.last, s.to})
            if (end)
                last = std::min(last, D(end));
        // The test of step comes first, so the remainder below is not taken by zero. Steps are
        // counted from the series' own first date and not from first: TM00000003 runs 8 April, 6
        // May, 3 June, 1 July, and only 1 July lies within all the bounds.
        for (QDate d = first; step && d <= last; d = d.addDays(1))
            if (D(s.first).daysTo(d) % step == 0)
                expected.insert(d);
    }

    auto* card = open();
    ASSERT_TRUE(card->LoadKurstermine(S("KN00000001"), 1, from, to));
    Dataset& dates = card->Kurse()->ADOQuery_Kurstermine();
    std::set<QDate> listed;
    QDateTime previous(D("2000-01-01"), QTime(0, 0));
    for (dates.first(); !dates.eof(); dates.next()) {
        const QDateTime tn = dates.fieldByName(S("TNDatum")).asDateTime();
        EXPECT_EQ(tn.time(), QTime(10, 0));
        EXPECT_LE(previous, tn) << "ordered by date";
        previous = tn;
        listed.insert(tn.date());
    }
    EXPECT_EQ(listed, expected);
    // The set would hide a date listed twice; comparing the counts brings it out.
    EXPECT_EQ(static_cast<size_t>(dates.recordCount()), expected.size());
    // 31 July is a whole number of weeks from 1 May, so only the validity dates keep it out. The
    // first day of the prescription, 5 June, belongs to it.
    EXPECT_TRUE(listed.count(D("2024-06-05")) && !listed.count(D("2024-07-31"))) << "within the prescription";
}

TEST_F(CardListsTest, CourseDateLettersComeFromTheVisitAtThatMinute)
{
    rezept("RR00000001", 0, "2024-05-01", "2024-12-31");
    kurs("KL00000001", "Herzsport", "2024-01-01");
    serie("TM00000001", "KL00000001", "2024-05-01", nullptr, 1080, 2); // Wednesdays 18:00
    // Not assigned to the prescription, so it yields no dates of its own. It only serves as the
    // wrong series for a visit.
    serie("TM00000002", "KL00000001", "2024-05-02", nullptr, 1080, 2);
    zuordnung("RR00000001", "TM00000001", "2024-05-01");
    // The letter depends on the visit's value and on its series together: 2 gives "A" with
    // TM00000001, but "?" with another series or with none. The value 129 has its own letter, "U",
    // although 1 gives "K" and 128 gives "E".
    const struct {
        const char* day;
        int leistung; // 0: no visit
        const char* serie;
        const char* letter;
    } cases[] = {
        {"2024-05-01", 2, "TM00000001", "A"},   {"2024-05-08", 1, "TM00000001", "K"},
        {"2024-05-15", 128, "TM00000001", "E"}, {"2024-05-22", 129, "TM00000001", "U"},
        {"2024-05-29", 2, "TM00000002", "?"},   {"2024-06-05", 0, nullptr, "-"},
        {"2024-06-12", 2, nullptr, "?"},        {"2024-06-19", 6, "TM00000001", "A"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The case without a visit inserts nothing, which leaves 5 June free for the late visit
        // below.
        if (c.leistung)
            besuch(RecordId("BV", ++n), "RR00000001", QDateTime(D(c.day), QTime(18, 0)), c.leistung, c.serie);
    }
    // A visit a minute late is none at the date.
    besuch("BV00000099", "RR00000001", QDateTime(D("2024-06-05"), QTime(18, 1)), 2, "TM00000001");

    auto* card = open();
    ASSERT_TRUE(card->LoadKurstermine(S("KN00000001"), 1, D("2024-05-01"), D("2024-06-19")));
    Dataset& dates = card->Kurse()->ADOQuery_Kurstermine();
    // Has to stop the test on a difference, because the loop uses the row number as an index into
    // cases.
    ASSERT_EQ(dates.recordCount(), static_cast<int>(std::size(cases)));
    int row = 0;
    for (dates.first(); !dates.eof(); dates.next(), ++row) {
        SCOPED_TRACE(cases[row].day);
        // The cases must stay in date order, one for each Wednesday of the period, since rows and
        // cases are matched by position.
        EXPECT_EQ(dates.fieldByName(S("TNDatum")).asDateTime().date(), D(cases[row].day));
        EXPECT_EQ(dates.fieldByName(S("Anwesenheit")).asString(), S(cases[row].letter));
        EXPECT_EQ(dates.fieldByName(S("Tag")).asString(), S("Mi"));
    }
}

} // namespace
