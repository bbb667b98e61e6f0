/*
 * Checks the rules of the first reha form: which findings a row gives, whether they block saving,
 * what the message says and which finding gets the focus. CleanRow supplies a row with no
 * findings, and the tests spoil it field by field, first one finding at a time, then in mixtures
 * that show the different orders of list, message and focus. Two shorter tests cover the
 * first-participation boxes and the limits of a freely typed count. The day is passed in with the
 * row, so results do not depend on the real date.
 */
#include <functional>
#include <gtest/gtest.h>

#include "prescriptions/reha/free_count_dialog.h"
#include "prescriptions/reha/reha_form_v1_rules.h"
#include "support/text.h"

namespace {

// Cases are written relative to this day; the fixed dates in CleanRow must stay on the right side
// of it.
const QDate kToday(2024, 6, 14);

// A complete row of each kind: nothing to find.
RehaV1CheckInput CleanRow(int kind)
{
    RehaV1CheckInput row;
    row.rezeptArtId = kind;
    row.today = kToday;
    row.sportart = 1;
    row.uebungseinheitenEmpfohlen = 1;
    row.einheitenUndLaufzeit = 1;
    // Kind 2 needs a weekly number, or finding 16 would appear; kind 1 is clean with 0.
    row.durchfuehrungProWoche = kind == 2 ? 2 : 0;
    // The approval has to lie before kToday and before the end, otherwise findings 12 or 11 would
    // show up in each case of the table.
    row.gueltigAb = QDate(2024, 5, 10);
    row.gueltigBis = QDate(2025, 11, 10);
    // The flag and the end date belong together: the flag without the date is finding 17, the date
    // without the flag 18.
    row.istLaengstensBis = 1;
    return row;
}

// The change is applied to a clean row of the given kind. The findings are the complete expected
// list, so an extra one fails the case too, and a focus of -1 means that no finding claims it.
struct FindingCase {
    const char* name;
    int kind;
    std::function<void(RehaV1CheckInput&)> change;
    QList<int> findings;
    bool blocks;
    int focus;
};

} // namespace

// A finding on its own takes the focus under its own number, except 15 and 16, which are reported
// but leave it at -1.
TEST(RehaFormV1Check, EachFindingAloneBlocksOrWarnsAndChoosesItsFocus)
{
    const FindingCase cases[] = {
        {"nothing", 1, [](auto&) {}, {}, false, -1},
        {"nothing FT", 2, [](auto&) {}, {}, false, -1},
        {"first participation tomorrow", 1, [](auto& r) { r.erstteilnahme = kToday.addDays(1); }, {0}, true, 0},
        {"first participation today", 1, [](auto& r) { r.erstteilnahme = kToday; }, {}, false, -1},
        {"planned in the past, changed",
         1,
         [](auto& r) {
             // A planned date in the past counts only together with the changed flag; the next
             // case has the same date as stored and gives nothing.
             r.geplanteErstteilnahme = kToday.addDays(-1);
             r.geplanteErstteilnahmeChanged = true;
         },
         {1},
         false,
         1},
        {"planned in the past, as stored",
         1,
         [](auto& r) { r.geplanteErstteilnahme = kToday.addDays(-1); },
         {},
         false,
         -1},
        {"three a week without reason",
         1,
         [](auto& r) {
             r.empfAnzProWoche = 3;
             // A reason made of blanks is treated as missing.
             r.begruendung = S("  ");
         },
         {2},
         true,
         2},
        {"three a week with reason",
         1,
         [](auto& r) {
             r.empfAnzProWoche = 3;
             r.begruendung = S("Progredienz");
         },
         {},
         false,
         -1},
        {"no training kind", 2, [](auto& r) { r.sportart = 0; }, {3}, false, 3},
        {"no sport", 1, [](auto& r) { r.sportart = 0; }, {4}, false, 4},
        {"other sport named, box not ticked",
         1,
         [](auto& r) { r.sonstigeSportart = S("Nordic Walking"); },
         {5},
         false,
         5},
        {"other sport ticked, not named", 1, [](auto& r) { r.sportart = 1 | kSportartSonstige; }, {6}, false, 6},
        {"120 units without illness", 1, [](auto& r) { r.uebungseinheitenEmpfohlen = 2; }, {7}, false, 7},
        {"illness without 120 units", 1, [](auto& r) { r.sonderfaelle = 4; }, {8}, false, 8},
        {"illness without 24 months", 2, [](auto& r) { r.sonderfaelle = 4; }, {9}, false, 9},
        {"period without approval date", 1, [](auto& r) { r.gueltigAb = QDate(); }, {10}, false, 10},
        {"approval after the end", 1, [](auto& r) { r.gueltigBis = QDate(2024, 5, 1); }, {11}, true, 11},
        {"approval in the future", 1, [](auto& r) { r.gueltigAb = kToday.addDays(1); }, {12}, true, 12},
        {"no recommended units", 1, [](auto& r) { r.uebungseinheitenEmpfohlen = 0; }, {13}, false, 13},
        {"no training duration", 2, [](auto& r) { r.uebungseinheitenEmpfohlen = 0; }, {14}, false, 14},
        {"approval without code", 1, [](auto& r) { r.einheitenUndLaufzeit = 0; }, {15}, false, -1},
        {"approval without weekly events", 2, [](auto& r) { r.durchfuehrungProWoche = 0; }, {16}, false, -1},
        {"longest-until without date", 1, [](auto& r) { r.gueltigBis = QDate(); }, {17}, true, 17},
        {"date without longest-until", 1, [](auto& r) { r.istLaengstensBis = 0; }, {18}, true, 18},
        {"visits after the break-off",
         1,
         [](auto& r) {
             // The last visit is two days after the break-off. The next case puts both on the same
             // day, which is allowed.
             r.abgebrochenAm = QDate(2024, 6, 1);
             r.lastVisit = QDate(2024, 6, 3);
         },
         {19},
         false,
         19},
        {"break-off on the last visit",
         1,
         [](auto& r) {
             r.abgebrochenAm = QDate(2024, 6, 3);
             r.lastVisit = QDate(2024, 6, 3);
         },
         {},
         false,
         -1},
        {"break-off without visits", 1, [](auto& r) { r.abgebrochenAm = QDate(2001, 1, 1); }, {}, false, -1},
    };
    // Each case gets its own fresh row, so the changes do not add up.
    for (const FindingCase& c : cases) {
        RehaV1CheckInput row = CleanRow(c.kind);
        c.change(row);
        const RehaV1CheckResult result = CheckRehaFormV1(row);
        EXPECT_EQ(result.findings, c.findings) << c.name;
        EXPECT_EQ(result.blocks, c.blocks) << c.name;
        EXPECT_EQ(result.focusFinding, c.focus) << c.name;
        // With one finding at most, the message is either empty or one heading plus one text. The
        // heading depends on whether the finding blocks.
        if (c.findings.isEmpty()) {
            EXPECT_TRUE(result.message.isEmpty()) << c.name;
        } else {
            const QString head = c.blocks
                                     ? S("Das Rezept kann so nicht gespeichert werden. Folgende Angaben fehlen "
                                         "oder sind nicht korrekt:\r\n\r\n")
                                     : S("Bitte beachten folgende Angaben fehlen oder sind nicht korrekt:\r\n\r\n");
            EXPECT_EQ(result.message, head + RehaV1FindingText(c.findings.front())) << c.name;
        }
    }
}

TEST(RehaFormV1Check, MixedRowsListTheirTextsInTheGivenOrders)
{
    // Blocking findings hide the notes; the focus goes to the last finding of the focus order.
    RehaV1CheckInput blocked = CleanRow(1);
    // The fields are spoilt in a different order from the expected list, which shows that the list
    // is sorted by number and not by cause.
    blocked.istLaengstensBis = 0;              // 18
    blocked.erstteilnahme = kToday.addDays(3); // 0
    blocked.empfAnzProWoche = 3;               // 2
    blocked.sportart = 0;                      // 4
    const RehaV1CheckResult refused = CheckRehaFormV1(blocked);
    // The missing sport (4) stays in the list although the message below leaves its text out, so
    // the findings tell more than the user is shown.
    EXPECT_EQ(refused.findings, (QList<int>{0, 2, 4, 18}));
    EXPECT_TRUE(refused.blocks);
    EXPECT_EQ(refused.message,
              S("Das Rezept kann so nicht gespeichert werden. Folgende Angaben fehlen oder sind "
                "nicht korrekt:\r\n\r\nBereits erfolgte Erstteilnahme in der Zukunft\r\n"
                "Begründung für 3 Durchführungen/Woche fehlt\r\n\"ist längstens bis\" nicht angewählt"));
    // Finding 0 comes first in the message, yet the focus goes to 18, which is later in the focus
    // order.
    EXPECT_EQ(refused.focusFinding, 18);

    // None of these five blocks, so all their texts appear, in the order 4, 5, 13, 15, 1: the
    // planned date comes last despite its low number.
    RehaV1CheckInput notes = CleanRow(1);
    notes.sportart = 0;                              // 4
    notes.sonstigeSportart = S("Tai-Chi");           // 5
    notes.uebungseinheitenEmpfohlen = 0;             // 13
    notes.einheitenUndLaufzeit = 0;                  // 15
    notes.geplanteErstteilnahme = QDate(2024, 1, 2); // 1
    notes.geplanteErstteilnahmeChanged = true;
    const RehaV1CheckResult warned = CheckRehaFormV1(notes);
    EXPECT_FALSE(warned.blocks);
    EXPECT_EQ(warned.message, S("Bitte beachten folgende Angaben fehlen oder sind nicht korrekt:\r\n\r\n"
                                "Empfohlene Rehabilitationssportart\r\nSportartangabe \"Sonstige\" fehlt\r\n"
                                "Empfohlene Übungseinheiten\r\nDauer in der Kostenübernahmeerklärung fehlt\r\n"
                                "Voraussichtliche Erstteilnahme in der Vergangenheit"));
    // Finding 15 takes no focus, and 13 ranks behind 1, 4 and 5 in the focus order, so it wins.
    EXPECT_EQ(warned.focusFinding, 13);
    // The break-off is added to the same row. Its text goes to the very end, and the focus moves
    // from 13 to 19.
    notes.abgebrochenAm = QDate(2024, 3, 1);
    notes.lastVisit = QDate(2024, 3, 4);
    const RehaV1CheckResult broken = CheckRehaFormV1(notes);
    EXPECT_TRUE(broken.message.endsWith(S("Vergangenheit\r\nNach dem Abbruchdatum sind noch Besuche erfolgt!")));
    EXPECT_EQ(broken.focusFinding, 19);

    // Functional training: the period counts from any of its parts, the duration note comes
    // before the approval notes.
    RehaV1CheckInput ft = CleanRow(2);
    ft.uebungseinheitenEmpfohlen = 0; // 14
    ft.durchfuehrungProWoche = 0;     // 16
    ft.gueltigAb = QDate();           // 10 (the period is given by its end)
    const RehaV1CheckResult training = CheckRehaFormV1(ft);
    // The list is ascending, while the message has the order 14, 16, 10.
    EXPECT_EQ(training.findings, (QList<int>{10, 14, 16}));
    EXPECT_EQ(training.message, S("Bitte beachten folgende Angaben fehlen oder sind nicht korrekt:\r\n\r\n"
                                  "Funktionstraining notwendig für (Dauer) fehlt\r\nAnzahl wöchentlicher "
                                  "Übungsveranstaltungen fehlt\r\nGenehmigungsdatum fehlt"));
    // Finding 16 takes no focus, and 10 ranks behind 14 although its number is lower.
    EXPECT_EQ(training.focusFinding, 10);
}

// A participation that has taken place outranks a planned one: with both dates set only the first
// box is ticked. Either date alone is enough to set teilnahmeLaeuft to 1.
TEST(RehaFormV1Rules, TheFirstParticipationPairFollowsItsDates)
{
    const QDate day(2024, 6, 14);
    struct {
        QDate erst, geplant;
        int laeuft;
        bool bereits, geplantBox;
    } const cases[] = {
        {{}, {}, 0, false, false},
        {{}, day, 1, false, true},
        {day, {}, 1, true, false},
        {day, day, 1, true, false},
    };
    for (const auto& c : cases) {
        const FirstParticipationState state = FirstParticipationOf(c.erst, c.geplant);
        EXPECT_EQ(state.teilnahmeLaeuft, c.laeuft);
        EXPECT_EQ(state.bereitsChecked, c.bereits);
        EXPECT_EQ(state.geplantChecked, c.geplantBox);
    }
}

// The arguments are the typed count, the units made and the units billed. The upper limit of 120
// is inclusive, and both lower limits are tested separately: 25 against 20 made and 30 billed
// fails just the second, 10 against 30 and 20 fails both, with the made units named first.
TEST(FreeCount, FindingsOfATypedCount)
{
    EXPECT_TRUE(FreeCountFindings(120, 0, 0).isEmpty());
    EXPECT_EQ(FreeCountFindings(121, 0, 0), QStringList{S("Maximal 120 Übungseinheiten möglich!")});
    EXPECT_TRUE(FreeCountFindings(30, 30, 20).isEmpty()) << "as many as made is enough";
    EXPECT_EQ(FreeCountFindings(25, 20, 30), QStringList{S("Weniger Übungseinheiten als schon abgerechnet")});
    EXPECT_EQ(FreeCountFindings(10, 30, 20), (QStringList{S("Weniger Übungseinheiten als schon durchgeführt"),
                                                          S("Weniger Übungseinheiten als schon abgerechnet")}));
}
