/*
 * Turns the service rows of one customer into entries with their services and decides whether the
 * check-in can go through without the desk. The steps run in a fixed order on the same customer
 * object: build entries and courses, drop what can't be used today, flag broken rules, merge
 * contracts with their prescriptions, then decide. Each step relies on the one before: only
 * surviving services are flagged, and merged copies carry their flags along. Texts for the desk
 * and the reasons for dropped services collect on the customer, while the returned decision says
 * whether to check in directly.
 */
#include "attendance/checkin/service_rules.h"

#include <QStringList>

#include <algorithm>

#include "attendance/checkin/checkin_texts.h"
#include "data/core/conversions.h"
#include "data/domain/prescription_kinds.h"

namespace {

// The fields are read by index up to 4, so a line with any other number of fields must be rejected
// before they are touched.
constexpr int kCourseFields = 5;

// A code that the catalogue doesn't know stays as it is. The therapy prefix goes in front of
// whatever the first part produced, so it must come last.
QString serviceText(const ServiceRow& row, const ServiceLookups& lookups)
{
    QString hm = row.HM;
    if (!hm.isEmpty()) {
        if (lookups.rehaCatalog) {
            const auto found = lookups.rehaCatalog->constFind(hm);
            if (found != lookups.rehaCatalog->constEnd())
                hm = QStringLiteral("Verordnung: ") + found.value();
        }
    } else if (IsRehaKind(row.RezeptArtID)) {
        hm = QStringLiteral("Verordnung: ") + ShortKindName(row.RezeptArtID);
    }
    if (IsTherapyKind(row.RezeptArtID))
        hm = QStringLiteral("Rezept: ") + hm;
    return hm;
}

// Serves a single judgement: day, weekday and second are taken once from the check-in time, so
// every rule measures against the same moment. It keeps references only, so the arguments must
// outlive it.
class Judge {
public:
    Judge(TKunde& kunde, const TCheckInSettings& settings, const ServiceLookups& lookups, QString& fewUnits)
        : m_kunde(kunde), m_settings(settings), m_lookups(lookups), m_fewUnits(fewUnits),
          m_today(kunde.CheckInTime.date()), m_weekday(SqlDayOfWeek(m_today)),
          m_secondOfDay(kunde.CheckInTime.time().msecsSinceStartOfDay() / 1000)
    {
    }

    ServiceDecision run(const std::vector<ServiceRow>& rows)
    {
        build(rows);
        // A second visit or more than one course today rules out the direct way. Taken after
        // build(), which fills in the courses.
        bool direct = m_kunde.VisitsToday == 0 && m_kunde.CoursesToday() <= 1;
        drop();
        flag();
        merge();
        ServiceDecision decision;
        // Set before the early return, so that the caller learns of unreadable course data even
        // when no entry is left.
        decision.courseError = m_courseError;
        if (m_kunde.Entries.empty())
            return decision;
        decide(direct, decision.merged);
        // A merge can allow the direct way although flags had cleared it in decide(). It doesn't
        // look at earlier visits or course errors, so both are tested here for either way.
        decision.direct = (decision.merged || direct) && m_kunde.VisitsToday == 0 && !m_courseError;
        return decision;
    }

private:
    void line(const QString& text, quint8 priority = CheckInPriority::Hint) { m_kunde.AddLine(text, priority); }

    // ---- building the entries
    void build(const std::vector<ServiceRow>& rows)
    {
        TRezept* entry = nullptr;
        for (const ServiceRow& row : rows) {
            // Only the previous entry is compared, so rows of one prescription or contract must be
            // adjacent: A, A, B gives two entries, but A, B, A gives three.
            if (!entry || entry->Rezept_ID != row.Rezept_ID) {
                auto created = std::make_unique<TRezept>();
                created->RezeptArtID = row.RezeptArtID;
                created->Rezept_ID = row.Rezept_ID;
                created->Verordnung_ID = row.Verordnung_ID;
                created->KindName = ServiceKindName(row.RezeptArtID);
                created->Modellname = row.Modellname;
                created->VisitTime = m_kunde.CheckInTime;
                // The raw pointer stays valid after the move, because only ownership passes to the
                // list and the object itself stays in place.
                entry = created.get();
                m_kunde.Entries.push_back(std::move(created));
            }
            entry->Services.push_back(service(*entry, row));
        }
    }

    std::unique_ptr<TLeistung2> service(TRezept& entry, const ServiceRow& row)
    {
        auto s = std::make_unique<TLeistung2>();
        s->HM = serviceText(row, m_lookups);
        s->RezeptArtID = row.RezeptArtID;
        s->DPZ = row.DPZ;
        s->DPZ_Art = row.DPZ_Art;
        s->Uebrig = m_lookups.intervalWords.value(row.DPZ_Art);
        s->IsFlatrate = row.DPZ_Art.compare(QLatin1String("FLATRATE"), Qt::CaseInsensitive) == 0;
        s->IsPrescriptionService = IsPrescriptionKind(row.RezeptArtID);
        s->IsUnitCount = row.DPZ_Art.compare(QLatin1String("EINHEITEN"), Qt::CaseInsensitive) == 0;
        s->Z = row.Z;
        s->AnzHeute = row.AnzHeute;
        s->noCIO = row.noCIO;
        s->ProvidedUntil = row.ProvidedUntil;
        s->aw = row.aw;
        s->TNZ = row.TNZ;
        s->GueltigAb = row.GueltigAb;
        s->GueltigBis = row.GueltigBis;
        s->Wochentage = row.Wochentage;
        // A unit count keeps its total in DPZ, so it is copied to VM and both kinds share one
        // subtraction: DPZ 10 and Z 4 leave 6.
        s->VM = s->IsUnitCount ? row.DPZ : row.VM;
        s->Remaining = s->IsPrescriptionService || s->IsUnitCount ? s->VM - s->Z : 0;
        // Also true for services without a total, whose Remaining is 0. The message below
        // therefore tests the prescription kind and a positive rest as well.
        s->FewLeft = s->Remaining <= 5;
        // The visit being checked in is already subtracted in the text: with 3 remaining it
        // reports 2. Messages are appended, so several services can share the string.
        if (s->IsPrescriptionService && s->FewLeft && s->Remaining > 0 && m_settings.InfoVRE)
            m_fewUnits += QStringLiteral("Die ") + s->HM + u' ' + DateToText(s->GueltigAb) +
                          QStringLiteral(" hat nur noch ") + QString::number(s->Remaining - 1) +
                          QStringLiteral(" offene Teilnahmen\r");
        if (row.kuzu)
            readCourses(entry, *s, *row.kuzu);
        s->Leistung_ID = row.Leistung_ID;
        return s;
    }

    // The course assignments: "start,certified,weekday,series digits,active" per line.
    void readCourses(TRezept& entry, TLeistung2& s, const QString& kuzu)
    {
        // A prescription takes its weekdays from its active courses alone, so the value from the
        // row is discarded first.
        if (s.IsPrescriptionService)
            s.Wochentage = 0;
        int weekdays = 0;
        for (const QString& item : kuzu.split(u'\r')) {
            const QStringList fields = item.split(u',');
            // One bad line discards the courses collected so far, those of earlier entries
            // included, and the error bars a direct check-in. The list must not end with a line
            // break, since the empty item after it would fail here too.
            if (fields.size() != kCourseFields) {
                line(QStringLiteral("Fehler: Der Teilnehmer hat zu viele aktive Kurszuordnungen\n\rBitte Anpassen!"),
                     CheckInPriority::Error);
                m_kunde.Courses.clear();
                m_courseError = true;
                break;
            }
            const int weekday = fields.at(2).toInt();
            if (fields.at(4) == QLatin1String("1")) {
                if (fields.at(1) == QLatin1String("1"))
                    entry.CertifiedCourse = true;
                // Minutes since midnight, 1080 for 18:00. With several active courses today the
                // last line read sets the window.
                if (weekday == m_weekday)
                    s.WindowStart = fields.at(0).toInt();
                // Bit n stands for weekday n, so weekday 3 adds 8. The range check keeps
                // unreadable numbers, which toInt() turns into 0, out of the mask.
                if (weekday >= 1 && weekday <= 7)
                    weekdays |= 1 << weekday;
                addCourse(entry, fields, weekday);
            } else if (weekday == m_weekday && !m_kunde.InactiveCourseWarned) {
                m_kunde.InactiveCourseWarned = true;
                line(QStringLiteral("Der Teilnehmer ist einem inaktivem Kurs zugeordnet!"));
            }
        }
        // Without a usable weekday the prescription's mask stays 0, which the later checks take as
        // no restriction. Other services keep the days from their row and gain the course days.
        if (s.IsPrescriptionService) {
            if (weekdays != 0)
                s.Wochentage = weekdays;
        } else {
            s.Wochentage |= weekdays;
        }
        // The end must be worked out before the start is moved. With start 1080, 15 minutes before
        // and 10 after, the window runs from 1065 to 1090.
        if (!m_settings.IgnoreKurszeit && s.WindowStart) {
            s.WindowEnd = *s.WindowStart + m_settings.MaxMinNachKurs;
            s.WindowStart = *s.WindowStart - m_settings.MaxMinVorKurs;
        }
    }

    // Each remedy of a physiotherapy prescription reads the prescription's assignments again: a
    // course counts once, or one course today would look like a choice of two.
    void addCourse(const TRezept& entry, const QStringList& fields, int weekday)
    {
        const QString serienId = QStringLiteral("TM") + fields.at(3);
        const bool known = std::any_of(m_kunde.Courses.begin(), m_kunde.Courses.end(), [&](const auto& course) {
            return course->RKV_ID == entry.Rezept_ID && course->Serien_ID == serienId;
        });
        if (known)
            return;
        auto course = std::make_unique<TKursData>();
        course->StartTime = QTime(0, 0).addSecs(fields.at(0).toInt() * 60);
        course->Serien_ID = serienId;
        course->RKV_ID = entry.Rezept_ID;
        course->Weekday = weekday;
        course->IsToday = weekday == m_weekday;
        m_kunde.Courses.push_back(std::move(course));
    }

    // ---- dropping
    void drop()
    {
        for (auto entry = m_kunde.Entries.rbegin(); entry != m_kunde.Entries.rend(); ++entry) {
            auto& services = (*entry)->Services;
            // Runs backwards so that erasing doesn't shift the services still to be checked. The
            // index is signed, so an empty list starts at -1 and is skipped.
            for (int i = static_cast<int>(services.size()) - 1; i >= 0; --i) {
                if (dropped(**entry, *services.at(i)))
                    services.erase(services.begin() + i);
            }
        }
        // An entry without services would still count in decide() and look like a choice for the
        // desk.
        std::erase_if(m_kunde.Entries, [](const auto& entry) { return entry->Services.empty(); });
    }

    bool dropped(const TRezept& entry, const TLeistung2& s)
    {
        // Leaves at once without a text, only a reason bit. A flatrate may be used several times a
        // day.
        if (s.AnzHeute > 0 && !s.IsFlatrate) {
            m_kunde.NoServiceReasons |= nsUsedToday;
            return true;
        }
        // From here on nothing returns early, so a service that fails several checks reports each
        // of them.
        bool drop = false;
        const QString hm = Quoted(s.HM);
        if (s.aw != 0) {
            drop = true;
            // Any other value drops the service as well, but without a text.
            const char* word = s.aw == 1     ? "krank"
                               : s.aw == 128 ? "entschuldigt"
                               : s.aw == 129 ? "unentschuldigt"
                                             : nullptr;
            if (word)
                line(QStringLiteral("Ist heute für die Leistung ") + (s.HM.isEmpty() ? kNoDateText : hm) + u' ' +
                     QLatin1String(word) + QStringLiteral(" gemeldet!"));
        }
        // Any bit drops the service, while only the lowest one gives a text: 2 drops silently, 3
        // drops with the message.
        if (s.noCIO != 0) {
            drop = true;
            if (s.noCIO & 1)
                line(QStringLiteral("Die Leistung ") + hm +
                     QStringLiteral(" ist für die Abrechnung korrigiert und darf erst nach dem ") +
                     DateToText(s.ProvidedUntil) + QStringLiteral(" wieder eingecheckt werden!"));
        }
        if (s.IsPrescriptionService && entry.CertifiedCourse && s.Wochentage != 0 && !offeredToday(s)) {
            drop = true;
            if (m_settings.ZertKursMsg && !m_kunde.CertCourseWarned) {
                m_kunde.CertCourseWarned = true;
                line(QStringLiteral("Der zertifizierte Kurs  darf heute nicht besucht werden!"));
            }
        }
        // The call stands left of the "||" on purpose: the other way round, a service already
        // dropped would skip it and lose its texts and reason bits.
        if (s.IsPrescriptionService || s.IsUnitCount)
            drop = droppedByUnitsOrValidity(entry, s) || drop;
        else
            drop = droppedByValidity(s) || drop;
        return drop;
    }

    bool droppedByUnitsOrValidity(const TRezept& entry, const TLeistung2& s)
    {
        bool drop = false;
        // A contract bound to a prescription is not dropped for lack of units, so it can still
        // take over the prescription's services in merge().
        if (s.Remaining <= 0 && entry.Verordnung_ID.isEmpty()) {
            drop = true;
            if (m_settings.WarnOutOfUnits)
                outOfUnitsLine(entry, s);
        }
        // An invalid date means no limit. Both limits are inclusive: a service is usable on its
        // first and on its last day.
        if (s.GueltigAb.isValid() && s.GueltigAb > m_today) {
            drop = true;
            m_kunde.NoServiceReasons |= nsNotYetValid;
            if (s.IsPrescriptionService)
                line(QStringLiteral("Die Verordnung ") + Quoted(entry.KindName) +
                     QStringLiteral(" mit Kostenübernahme am ") + DateToText(s.GueltigAb) +
                     QStringLiteral(" wurde ignoriert da noch nicht aktiv!"));
            else
                line(QStringLiteral("Die Vertragsleistung ") + Quoted(s.HM) + QStringLiteral(" wird erst am ") +
                     DateToText(s.GueltigAb) + QStringLiteral(" gültig und wurde deswegen ignoriert!"));
        }
        if (s.GueltigBis.isValid() && m_today > s.GueltigBis) {
            drop = true;
            m_kunde.NoServiceReasons |= nsExpired;
            if (s.IsPrescriptionService)
                line(QStringLiteral("Die Verordnung ") + Quoted(entry.KindName) +
                     QStringLiteral("  mit Kostenübernahme am ") + DateToText(s.GueltigAb) +
                     QStringLiteral(" war längstens bis ") + DateToText(s.GueltigBis) + QStringLiteral(" gültig!"));
            else
                line(QStringLiteral("Die Vertragsleistung ") + Quoted(s.HM) + QStringLiteral(" war längstens bis ") +
                     DateToText(s.GueltigBis) + QStringLiteral(" gültig!"));
        }
        return drop;
    }

    void outOfUnitsLine(const TRezept& entry, const TLeistung2& s)
    {
        if (!s.IsPrescriptionService) {
            line(QStringLiteral("Leistung ") + Quoted(s.HM) + QStringLiteral(" des Vertrages ") +
                 Quoted(entry.Modellname) + u' ' + DateToText(s.GueltigAb) + QStringLiteral(" erschöpft!"));
            return;
        }
        // The first group reports the whole prescription with its dates, the second the single
        // remedy, since its services can run out separately.
        switch (entry.RezeptArtID) {
        case 1:
        case 2:
            line(QStringLiteral("Alle Einheiten der Verordnung ") + Quoted(entry.KindName) +
                 QStringLiteral(" gültig vom ") + DateToText(s.GueltigAb) + QStringLiteral(" bis ") +
                 DateToText(s.GueltigBis) + QStringLiteral(" aufgebraucht!"));
            break;
        case 3:
        case 5:
            line(QStringLiteral("Alle Einheiten ") + Quoted(s.HM) + Quoted(entry.KindName) +
                 QStringLiteral(" aufgebraucht!"));
            break;
        default:
            line(QStringLiteral("Interner Fehler: RezeptArt= ") + QString::number(entry.RezeptArtID),
                 CheckInPriority::Error);
            break;
        }
    }

    // These services have no total and their Remaining is 0, so a unit test here would drop every
    // one of them.
    bool droppedByValidity(const TLeistung2& s)
    {
        bool drop = false;
        if (s.GueltigAb.isValid() && s.GueltigAb > m_today) {
            drop = true;
            m_kunde.NoServiceReasons |= nsNotYetValid;
            line(QStringLiteral("Die Leistung ") + Quoted(s.HM) + QStringLiteral(" vom ") + DateToText(s.GueltigAb) +
                 QStringLiteral(" wurde ignoriert da noch nicht aktiv!"));
        }
        if (s.GueltigBis.isValid() && m_today > s.GueltigBis) {
            drop = true;
            m_kunde.NoServiceReasons |= nsExpired;
            line(QStringLiteral("Die Leistung ") + Quoted(s.HM) + QStringLiteral(" ist seit dem ") +
                 DateToText(s.GueltigBis) + QStringLiteral(" abgelaufen und wurde ignoriert!"));
        }
        return drop;
    }

    // For weekday 3 it tests the value 8. An empty mask answers false, so callers must rule out 0
    // first.
    bool offeredToday(const TLeistung2& s) const { return (s.Wochentage & (1 << m_weekday)) != 0; }

    // ---- flags
    void flag()
    {
        for (const auto& entry : m_kunde.Entries) {
            for (const auto& s : entry->Services) {
                quint8 flags = 0;
                if (s->Wochentage != 0 && !offeredToday(*s) && !s->IsFlatrate)
                    flags |= rfWeekday;
                if (s->IsPrescriptionService) {
                    // Prescriptions compare TNZ with DPZ, and only if the setting asks for it. A
                    // DPZ of 0 is no limit here but gets its own flag, whereas the other services
                    // compare Z regardless of the setting.
                    if (s->TNZ >= s->DPZ && s->DPZ != 0 && m_settings.WarnVisitsInWeek)
                        flags |= rfWeekCount;
                    if (s->DPZ == 0)
                        flags |= rfNoWeekCount;
                } else if (!s->IsFlatrate && s->Z >= s->DPZ) {
                    flags |= rfWeekCount;
                }
                // The window is in minutes, the clock in seconds. A start of 1065 becomes 63900,
                // so 17:44:59 is too early and 17:45:00 is not.
                if (!m_settings.IgnoreKurszeit && s->WindowStart && m_secondOfDay < *s->WindowStart * 60)
                    flags |= rfBeforeWindow;
                if (!m_settings.IgnoreKurszeit && s->WindowEnd && m_secondOfDay > *s->WindowEnd * 60)
                    flags |= rfAfterWindow;
                s->RuleFlags = flags;
            }
        }
    }

    // ---- a contract bound to a prescription takes the prescription's services
    void merge()
    {
        for (const auto& contract : m_kunde.Entries) {
            if (contract->Verordnung_ID.isEmpty() || contract->MergedAway)
                continue;
            // If the prescription has been dropped or already taken by another contract, this
            // contract stays as it is and counts as unmerged.
            TRezept* prescription = m_kunde.Entry(contract->Verordnung_ID);
            if (!prescription || prescription == contract.get() || prescription->MergedAway)
                continue;
            contract->HasMergedServices = true;
            for (const auto& s : prescription->Services) {
                // The copy brings along the flags set in flag(), which is why merging has to come
                // after it. Copies go behind the contract's own services, so the contract's
                // service stays first.
                auto copy = std::make_unique<TLeistung2>(*s);
                copy->noCIO = 0;
                contract->Services.push_back(std::move(copy));
            }
            prescription->Services.clear();
            prescription->MergedAway = true;
        }
        // Removed only after the loop, because erasing inside it would invalidate the iteration.
        std::erase_if(m_kunde.Entries, [](const auto& entry) { return entry->MergedAway; });
    }

    // ---- the decision
    static bool anyFlags(const TRezept& entry, bool contractOnly)
    {
        // With contractOnly, flags on prescription services are ignored, so decide() can treat
        // those more leniently than the contract's own.
        return std::any_of(entry.Services.begin(), entry.Services.end(), [contractOnly](const auto& s) {
            return s->RuleFlags != 0 && (!contractOnly || !s->IsPrescriptionService);
        });
    }

    // Every service without a count rule, flatrates too, and in any case the entry's first.
    static void select(TRezept& entry)
    {
        for (const auto& s : entry.Services) {
            if (s->IsFlatrate || !(s->RuleFlags & rfWeekCount))
                s->Selected = true;
        }
        if (!entry.Services.empty())
            entry.Services.front()->Selected = true;
    }

    void decide(bool& direct, bool& merged)
    {
        // With several entries the desk has to choose, and with none there is nothing to check in.
        if (m_kunde.Entries.size() != 1) {
            direct = false;
            return;
        }
        TRezept& entry = *m_kunde.Entries.front();
        if (anyFlags(entry, false))
            direct = false;
        if (!entry.HasMergedServices) {
            if (direct)
                select(entry);
            return;
        }
        TLeistung2* first = entry.FirstPrescriptionService();
        // With several courses today one time window can't speak for all, so the time flags go.
        // Nothing is marked as merged, which leaves the choice of course to the desk.
        if (m_kunde.CoursesToday() > 1) {
            if (first)
                first->RuleFlags &= ~(rfBeforeWindow | rfAfterWindow);
            return;
        }
        // A flag on the contract's own services goes to the desk; only those on the prescription's
        // may be passed over below.
        if (anyFlags(entry, true))
            return;
        if (first && first->RuleFlags != 0) {
            select(entry);
            // The ticks are already set as a proposal, but without a weekly count the desk must
            // confirm them.
            if (first->RuleFlags & rfNoWeekCount)
                return;
            if ((first->RuleFlags & rfWeekday) && !entry.CertifiedCourse) {
                first->RuleFlags &= ~rfWeekday;
                line(QStringLiteral("Heute ohne Kurs eingecheckt!"));
            }
            // With the weekly count reached, the prescription service stays unticked and the
            // contract is checked in without it. A mere time flag, such as arriving after the
            // window, doesn't stop it.
            if (!(first->RuleFlags & rfWeekCount)) {
                first->Selected = true;
                m_kunde.RepeatConfirmed = true;
            }
            merged = true;
            return;
        }
        if (first)
            first->Selected = true;
        select(entry);
        merged = true;
    }

    TKunde& m_kunde;
    const TCheckInSettings& m_settings;
    const ServiceLookups& m_lookups;
    QString& m_fewUnits;
    // Must stay declared before m_weekday, which is initialised from it: members are initialised
    // in the order of their declaration.
    QDate m_today;
    int m_weekday;
    int m_secondOfDay;
    bool m_courseError = false;
};

} // namespace

// Works on the customer in place and appends to the entries, courses and texts without clearing
// them first, so judging the same customer again needs those lists emptied beforehand.
ServiceDecision JudgeServices(TKunde& kunde, const std::vector<ServiceRow>& rows, const TCheckInSettings& settings,
                              const ServiceLookups& lookups, QString& fewUnits)
{
    return Judge(kunde, settings, lookups, fewUnits).run(rows);
}
