// The charging rules of a check-in and the message list's texts, without a database.
#include <functional>
#include <gtest/gtest.h>

#include "attendance/checkin/checkin_model.h"
#include "attendance/checkin/checkin_texts.h"
#include "attendance/checkin/service_rules.h"
#include "support/qstring_print.h"
#include "support/text.h"

namespace {

// A Thursday, which DAYOFWEEK counts as 5 because Sunday is 1. Every arrival made by judge falls
// on this date, so a course text with weekday 5 meets today and one with weekday 2 (Monday) does
// not.
const QDate kThursday(2026, 3, 12); // DAYOFWEEK 5

// Starts as a prescription that passes the rules: 10 of 50 units used, valid around kThursday, all
// weekday bits set and no course text. Each test then spoils one field. HM holds the catalog key
// that the lookups in judge turn into "Rehasport Orthopädie"; perWeek 0 stands for a missing
// weekly count.
ServiceRow rehab(const QString& id, int perWeek = 2)
{
    ServiceRow row;
    row.Leistung_ID = 1;
    row.VM = 50;
    row.DPZ = perWeek;
    row.DPZ_Art = S("Woche");
    row.RezeptArtID = 1;
    row.GueltigAb = QDate(2026, 1, 5);
    row.GueltigBis = QDate(2027, 1, 4);
    row.Wochentage = 255;
    row.Rezept_ID = id;
    row.Z = 10;
    row.HM = S("101");
    return row;
}

// Passing a prescription's id as verordnung binds the contract to it; with the empty default the
// contract stands alone.
ServiceRow contractRow(const QString& id, const QString& art, int dpz, const QString& verordnung = {})
{
    ServiceRow row;
    row.Leistung_ID = 1;
    row.DPZ = dpz;
    row.DPZ_Art = art;
    row.Verordnung_ID = verordnung;
    row.Modellname = S("Fitness Plus");
    row.GueltigAb = QDate(2026, 1, 1);
    row.GueltigBis = QDate(2026, 12, 31);
    row.Rezept_ID = id;
    row.HM = S("Gerätetraining");
    return row;
}

// Both remedies carry the same Rezept_ID, so two of these rows describe one prescription with two
// services.
ServiceRow physio(int remedy)
{
    ServiceRow row;
    row.Leistung_ID = remedy;
    row.VM = 6;
    row.DPZ = 2;
    row.DPZ_Art = S("Woche");
    row.RezeptArtID = 3;
    row.Wochentage = 255;
    row.Rezept_ID = S("PR00000003");
    row.HM = remedy == 1 ? S("Krankengymnastik") : S("Wärmetherapie");
    return row;
}

// "course start,certified,weekday,series,active"
QString course(int start, int weekday, const char* series, bool active = true, bool certified = false)
{
    // The start is in minutes after midnight, and the certified mark comes second in the text
    // although it is the last argument: course(600, 5, "00000001") gives "600,0,5,00000001,1", a
    // 10:00 course. Tests join several courses with '\r'.
    return S("%1,%2,%3,%4,%5").arg(start).arg(certified ? 1 : 0).arg(weekday).arg(S(series)).arg(active ? 1 : 0);
}

// Keeps the customer alive together with the decision, since services() and lines() read what
// JudgeServices left in it. Assigning a new result to the same variable frees the former customer,
// so references into it must not be kept across judge calls.
struct Judged {
    ServiceDecision decision;
    std::unique_ptr<TKunde> kunde;
    QString fewUnits;

    // "id: HM flags [x]" per remaining service.
    QStringList services() const
    {
        QStringList result;
        // The id printed is the entry's, not the service's own. A prescription merged into its
        // contract therefore shows up under VG00000004, which is how the tests see the merge.
        for (const auto& entry : kunde->Entries)
            for (const auto& s : entry->Services)
                result << S("%1: %2 %3%4")
                              .arg(entry->Rezept_ID, s->HM)
                              .arg(s->RuleFlags)
                              .arg(s->Selected ? S(" x") : S(""));
        return result;
    }
    QStringList lines() const
    {
        QStringList result;
        for (const auto& [text, priority] : kunde->ShownLines())
            result << QString::number(priority) + u' ' + text;
        return result;
    }
};

// Runs the rules on a fresh customer with default settings, which adjust may change beforehand.
// The rows are taken by value, so a test can go on altering its own row and judge it again.
// visitsToday is the customer's count and is separate from a row's AnzHeute; tests of a repeated
// visit set both.
Judged judge(std::vector<ServiceRow> rows, const QTime& time, const std::function<void(TCheckInSettings&)>& adjust = {},
             int visitsToday = 0)
{
    TCheckInSettings settings;
    // Calling an empty std::function throws, and tests pass {} when they only need visitsToday.
    if (adjust)
        adjust(settings);
    ServiceLookups lookups;
    lookups.rehaCatalog = QHash<QString, QString>{{S("101"), S("Rehasport Orthopädie")}};
    lookups.intervalWords = {{S("Einheiten"), S(" Einheiten")}, {S("Woche"), S(" in dieser Woche")}};
    Judged judged;
    judged.kunde = std::make_unique<TKunde>(S("KN00000001"), 1, QDateTime(kThursday, time));
    judged.kunde->SetSalutation(2);
    // Has to be set before JudgeServices runs, because an earlier visit today rules out a direct
    // check-in.
    judged.kunde->VisitsToday = visitsToday;
    judged.decision = JudgeServices(*judged.kunde, rows, settings, lookups, judged.fewUnits);
    return judged;
}

// Turns the course time windows on; by default they are ignored, so the other tests may pick any
// arrival time.
void windows(TCheckInSettings& settings)
{
    settings.IgnoreKurszeit = false;
}

TEST(CheckInRules, CourseWindowsFlagTheArrivalOutsideThirtyMinutes)
{
    // The course starts at minute 600, so its window runs from 570 (09:30) to 630 (10:30). The
    // cases lie one minute to either side of these limits; the exact limits themselves are not
    // covered.
    const struct {
        QTime arrival;
        bool ignoreTimes;
        int flags;
        bool direct;
    } cases[] = {
        {QTime(9, 29), false, rfBeforeWindow, false}, // 31 minutes before the 10:00 course
        {QTime(9, 31), false, 0, true},               // 29 minutes before
        {QTime(10, 29), false, 0, true},
        {QTime(10, 31), false, rfAfterWindow, false}, // 31 minutes after
        {QTime(9, 29), true, 0, true},                // the default: course times are ignored
    };
    for (const auto& c : cases) {
        ServiceRow row = rehab(S("RR00000001"));
        row.kuzu = course(600, 5, "00000001");
        const Judged j = judge({row}, c.arrival, [&](TCheckInSettings& s) { s.IgnoreKurszeit = c.ignoreTimes; });
        ASSERT_EQ(j.kunde->Entries.size(), 1u) << c.arrival.toString().toStdString();
        const TLeistung2& s = *j.kunde->Entries.front()->Services.front();
        EXPECT_EQ(s.RuleFlags, c.flags) << c.arrival.toString().toStdString();
        EXPECT_EQ(j.decision.direct, c.direct) << c.arrival.toString().toStdString();
        // The row came in with 255; the course narrows it to the single bit of its own weekday, 1
        // << 5 = 32.
        EXPECT_EQ(s.Wochentage, 1 << 5);
        ASSERT_EQ(j.kunde->CoursesToday(), 1);
    }
    EXPECT_TRUE(TCheckInSettings{}.IgnoreKurszeit);
}

TEST(CheckInRules, WhatIsDroppedKeptAndFlagged)
{
    // No weekly count: flag 16, never direct.
    Judged j = judge({rehab(S("RR00000001"), 0)}, QTime(10, 0));
    // The number at the end is the flag value itself, and the missing " x" shows that the service
    // is not selected.
    EXPECT_EQ(j.services(), QStringList{S("RR00000001: Verordnung: Rehasport Orthopädie 16")});
    EXPECT_FALSE(j.decision.direct);

    // A flatrate used earlier today stays, without a flag.
    ServiceRow flat = contractRow(S("VG00000004"), S("Flatrate"), 0);
    flat.AnzHeute = 1;
    j = judge({flat}, QTime(10, 0), {}, 1);
    EXPECT_EQ(j.services(), QStringList{S("VG00000004: Gerätetraining 0")});
    EXPECT_FALSE(j.decision.direct); // a visit today already: never direct

    // The last unit, used today: dropped without the units line; used up earlier: the line.
    ServiceRow last = rehab(S("RR00000001"));
    last.VM = 10;
    last.Z = 10;
    last.AnzHeute = 1;
    j = judge({last}, QTime(10, 0), {}, 1);
    EXPECT_TRUE(j.kunde->Entries.empty());
    EXPECT_TRUE(j.lines().isEmpty());
    EXPECT_EQ(j.kunde->NoServiceReasons, nsUsedToday);
    // Only AnzHeute changes: 10 of 10 units are gone in both runs, but without a use today the
    // customer has to be told why nothing is left.
    last.AnzHeute = 0;
    j = judge({last}, QTime(10, 0));
    EXPECT_EQ(j.lines(), QStringList{S("2 Alle Einheiten der Verordnung \"Rehabilitationssport\" gültig vom "
                                       "05.01.2026 bis 04.01.2027 aufgebraucht!")});

    // Only inactive courses: no weekday rule, the hint once.
    ServiceRow inactive = rehab(S("RR00000001"));
    // Two inactive courses still give one hint. The weekday mask drops to 0, so the second
    // course's Monday raises no flag on a Thursday.
    inactive.kuzu = course(600, 5, "00000001", false) + u'\r' + course(700, 2, "00000002", false);
    j = judge({inactive}, QTime(10, 0));
    EXPECT_EQ(j.kunde->Entries.front()->Services.front()->Wochentage, 0);
    EXPECT_EQ(j.services(), QStringList{S("RR00000001: Verordnung: Rehasport Orthopädie 0 x")});
    EXPECT_EQ(j.lines(), QStringList{S("2 Der Teilnehmer ist einem inaktivem Kurs zugeordnet!")});
    EXPECT_TRUE(j.decision.direct);

    // A remedy used today: both remedies of the prescription go (the count is the prescription's).
    ServiceRow first = physio(1);
    ServiceRow second = physio(2);
    // Each row repeats the count of the whole prescription, so one visit today removes both
    // services even if only one remedy was given.
    first.AnzHeute = second.AnzHeute = 1;
    j = judge({first, second}, QTime(10, 0), {}, 1);
    EXPECT_TRUE(j.kunde->Entries.empty());

    // A broken course text: no direct check-in, no courses, the error line.
    ServiceRow broken = rehab(S("RR00000001"));
    // The second course stops after its weekday, three fields instead of five. That discards the
    // valid first course as well.
    broken.kuzu = course(600, 5, "00000001") + S("\r600,0,5");
    j = judge({broken}, QTime(10, 0));
    EXPECT_TRUE(j.decision.courseError);
    EXPECT_FALSE(j.decision.direct);
    EXPECT_EQ(j.kunde->Courses.size(), 0u);
    EXPECT_EQ(j.lines(),
              QStringList{S("4 Fehler: Der Teilnehmer hat zu viele aktive Kurszuordnungen\n\rBitte Anpassen!")});
}

TEST(CheckInRules, AContractBoundToItsPrescriptionIsOneChoice)
{
    // The contract row names RR00000001, so the prescription passed in must carry that id or
    // nothing is merged.
    const auto bound = [](ServiceRow prescription) {
        return std::vector<ServiceRow>{contractRow(S("VG00000004"), S("Einheiten"), 10, S("RR00000001")),
                                       std::move(prescription)};
    };
    // Nothing flagged: both parts selected, direct.
    Judged j = judge(bound(rehab(S("RR00000001"))), QTime(10, 0));
    EXPECT_TRUE(j.decision.direct);
    EXPECT_TRUE(j.decision.merged);
    EXPECT_EQ(j.services(), (QStringList{S("VG00000004: Gerätetraining 0 x"),
                                         S("VG00000004: Verordnung: Rehasport Orthopädie 0 x")}));

    // The prescription's week is full: the contract alone, directly.
    ServiceRow full = rehab(S("RR00000001"));
    // Two visits this week against DPZ 2 use up the week. The prescription stays listed with flag
    // 8 but unselected, and does not hold back the contract.
    full.TNZ = 2;
    j = judge(bound(full), QTime(10, 0));
    EXPECT_TRUE(j.decision.direct);
    EXPECT_EQ(j.services(),
              (QStringList{S("VG00000004: Gerätetraining 0 x"), S("VG00000004: Verordnung: Rehasport Orthopädie 8")}));

    // Not the course's weekday, not certified: checked in without the course, with the line.
    ServiceRow monday = rehab(S("RR00000001"));
    // Weekday 2 is not today's 5, yet the prescription keeps flag 0 and stays selected; only the
    // course is left out.
    monday.kuzu = course(600, 2, "00000001");
    j = judge(bound(monday), QTime(10, 0));
    EXPECT_TRUE(j.decision.direct);
    EXPECT_TRUE(j.kunde->RepeatConfirmed);
    EXPECT_EQ(j.services(), (QStringList{S("VG00000004: Gerätetraining 0 x"),
                                         S("VG00000004: Verordnung: Rehasport Orthopädie 0 x")}));
    EXPECT_EQ(j.lines(), QStringList{S("2 Heute ohne Kurs eingecheckt!")});

    // A certified course on another weekday drops the prescription: the contract stands alone.
    monday.kuzu = course(600, 2, "00000001", true, true);
    j = judge(bound(monday), QTime(10, 0), [](TCheckInSettings& s) { s.ZertKursMsg = true; });
    EXPECT_FALSE(j.decision.merged);
    EXPECT_EQ(j.services(), QStringList{S("VG00000004: Gerätetraining 0 x")});
    EXPECT_EQ(j.lines(), QStringList{S("2 Der zertifizierte Kurs  darf heute nicht besucht werden!")});

    // Two courses today: no window applies and the desk chooses.
    ServiceRow twice = rehab(S("RR00000001"));
    // The courses start at 09:00 and 18:00. An arrival at 08:00 would be too early for either
    // window, but with two courses today no flag is set and nothing is preselected.
    twice.kuzu = course(540, 5, "00000001") + u'\r' + course(1080, 5, "00000002");
    j = judge(bound(twice), QTime(8, 0), windows);
    EXPECT_FALSE(j.decision.direct);
    EXPECT_EQ(j.kunde->CoursesToday(), 2);
    EXPECT_EQ(j.services(),
              (QStringList{S("VG00000004: Gerätetraining 0"), S("VG00000004: Verordnung: Rehasport Orthopädie 0")}));
}

TEST(CheckInRules, FewUnitsAreCollectedWhenAsked)
{
    ServiceRow few = rehab(S("RR00000001"));
    // 50 - 46 leaves 4 units, and the text says 3 because the present visit is already taken off.
    // The date in it is the row's GueltigAb.
    few.Z = 46;
    EXPECT_TRUE(judge({few}, QTime(10, 0)).fewUnits.isEmpty());
    EXPECT_EQ(judge({few}, QTime(10, 0), [](TCheckInSettings& s) { s.InfoVRE = true; }).fewUnits,
              S("Die Verordnung: Rehasport Orthopädie 05.01.2026 hat nur noch 3 offene Teilnahmen\r"));
}

TEST(CheckInTexts, RuleCountAndHeadTexts)
{
    // The window of 570 to 630 minutes reads as 09:30 and 10:30 in the texts. Bits 2 and 4 are
    // Monday and Wednesday, in the same numbering as kThursday.
    TLeistung2 s;
    s.RezeptArtID = 1;
    s.WindowStart = 570;
    s.WindowEnd = 630;
    s.Wochentage = (1 << 2) | (1 << 4);
    const struct {
        quint8 flags;
        const char* text;
    } rules[] = {
        {rfWeekCount, "mehr Einheiten als empfohlen/genehmigt im angegebenen Zeitraum\n\r"},
        {rfNoWeekCount, "Anzahl empfohlener Übungsstunden pro Woche nicht angegeben (bitte Nachtragen)\n\r"},
        {rfBeforeWindow | rfWeekday, "darf erst ab 09:30 einchecken\n\rnur am Mo , Mi  erlaubt"},
        {rfAfterWindow, "darf nur bis 10:30 einchecken\n\r"},
    };
    for (const auto& r : rules) {
        s.RuleFlags = r.flags;
        EXPECT_EQ(BuildRuleText(s), S(r.text));
    }
    // Kind 2 words the missing weekly count differently from kind 1 above. The warning lists the
    // week count first, whatever the order of the flags here, and separates the reasons with a
    // plain "\n".
    s.RezeptArtID = 2;
    s.RuleFlags = rfNoWeekCount | rfWeekCount;
    EXPECT_EQ(LockedServiceWarning(s),
              S("Diese Leistung sollte nicht eingecheckt werden denn:\n\nmehr Einheiten als empfohlen/genehmigt im "
                "angegebenen Zeitraum\nkeine Durchführung pro Woche in Verordnung angegeben (bitte Nachtragen)"));

    // Remaining is derived here as vm - z, so it is -3 in the flatrate case, where the text
    // ignores all counts.
    const auto count = [](bool prescription, const char* art, int dpz, int z, int tnz, int vm) {
        TLeistung2 c;
        c.IsPrescriptionService = prescription;
        c.IsFlatrate = S(art) == S("Flatrate");
        c.DPZ = dpz;
        c.Z = z;
        c.TNZ = tnz;
        c.VM = vm;
        c.Remaining = vm - z;
        c.Uebrig = S(" Einheiten");
        return ServiceCountText(c);
    };
    EXPECT_EQ(count(false, "Flatrate", 0, 3, 0, 0), S("Flatrate"));
    EXPECT_EQ(count(false, "Einheiten", 10, 7, 0, 10), S("noch 3 von 10 Einheiten"));
    // With 24 of 24 used, the weekly remainder of 2 is no longer mentioned.
    EXPECT_EQ(count(true, "Woche", 2, 24, 0, 24), S("Alle 24 Einheiten verbraucht"));
    EXPECT_EQ(count(true, "Woche", 2, 12, 1, 24), S("noch 12 Einheiten (1  in dieser Woche)"));
    // The week would still allow 3, but only 24 - 22 = 2 units are left, so the weekly number is
    // capped at 2.
    EXPECT_EQ(count(true, "Woche", 3, 22, 0, 24), S("noch 2 Einheiten (2  in dieser Woche)"));

    TRezept entry;
    const struct {
        int kind;
        const char* text;
    } heads[] = {{1, "Alle Leistungen des Reharezepts"},
                 {2, "Alle Leistungen des Funktionstrainingsrezepts"},
                 {3, "Alle Leistungen des Physiotherapierezept"},
                 {5, "Alle Leistungen des Ergotherapierezept"},
                 {0, "Alle Leistungen des Vertrages: \"Fitness Plus\""}};
    // Set for every kind, though only the contract head, kind 0, shows it.
    entry.Modellname = S("Fitness Plus");
    for (const auto& h : heads) {
        entry.RezeptArtID = h.kind;
        EXPECT_EQ(EntryHeadText(entry), S(h.text));
    }
}

TEST(CheckInTexts, CodeOneAsksToConfirmUnlessConfirmed)
{
    TKunde kunde(S("KN00000002"), 1, QDateTime());
    kunde.SetSalutation(1);
    EXPECT_EQ(kunde.LineText(CheckInCodeLine(1)),
              S("Der Kunde wurde heute schon eingecheckt! Bestätigen Sie bitte, dass er nochmals Leistungen bekommt "
                "oder entfernen Sie ihn aus der Meldungsliste!"));
    // The code is turned into text when LineText is called, so the same line loses its request to
    // confirm once this is set.
    kunde.RepeatConfirmed = true;
    EXPECT_EQ(kunde.LineText(CheckInCodeLine(1)), S("Der Kunde wurde heute schon eingecheckt!"));
    // A line with a leading control character that cannot be read as a known code gives the error
    // text, while ordinary text passes through unchanged.
    EXPECT_EQ(kunde.LineText(QChar(7) + S("00x1")), S("Interner Fehler"));
    EXPECT_EQ(kunde.LineText(S("Text")), S("Text"));
}

} // namespace
