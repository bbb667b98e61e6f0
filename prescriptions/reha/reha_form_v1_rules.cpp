/*
 * Checks a form's row without touching any widget or database. CheckRehaFormV1 evaluates twenty
 * numbered conditions into one array, and the three order tables then decide which texts appear,
 * in what sequence, and which finding gets the focus. A finding's number is its index in that
 * array, its case in RehaV1FindingText and its entry in the tables, so these have to change
 * together. FirstParticipationOf stands apart and derives the state of the two participation boxes
 * from their dates.
 */
#include "prescriptions/reha/reha_form_v1_rules.h"

#include <algorithm>
#include <array>

#include "data/domain/prescription_kinds.h"

namespace {

constexpr std::array kBlockingOrder{0, 2, 11, 12, 17, 18};
// Holds the fourteen findings missing from kBlockingOrder; a number in neither table would be
// collected without its text being shown.
constexpr std::array kNoteOrder{4, 3, 5, 6, 7, 8, 9, 13, 14, 15, 16, 10, 1, 19};
// The control of the last finding in this order takes the focus.
constexpr std::array kFocusOrder{14, 0, 1, 2, 6, 5, 3, 4, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19};

// A missing date on either side gives false, and so do equal dates: an approval dated today is not
// "in the future".
bool After(const QDate& a, const QDate& b)
{
    return a.isValid() && b.isValid() && a > b;
}

} // namespace

// The actual date wins: with both dates given, only bereitsChecked is set, and teilnahmeLaeuft is
// 1.
FirstParticipationState FirstParticipationOf(const QDate& erstteilnahme, const QDate& geplanteErstteilnahme)
{
    FirstParticipationState state;
    state.bereitsChecked = erstteilnahme.isValid();
    state.geplantChecked = !state.bereitsChecked && geplanteErstteilnahme.isValid();
    state.teilnahmeLaeuft = state.bereitsChecked || state.geplantChecked ? 1 : 0;
    return state;
}

QString RehaV1FindingText(int finding)
{
    switch (finding) {
    case 0:
        return QStringLiteral("Bereits erfolgte Erstteilnahme in der Zukunft");
    case 1:
        return QStringLiteral("Voraussichtliche Erstteilnahme in der Vergangenheit");
    case 2:
        return QStringLiteral("Begründung für 3 Durchführungen/Woche fehlt");
    case 3:
        return QStringLiteral("Empfohlene Funktionstrainingsart");
    case 4:
        return QStringLiteral("Empfohlene Rehabilitationssportart");
    case 5:
        return QStringLiteral("Sportartangabe \"Sonstige\" fehlt");
    case 6:
        return QStringLiteral("Bezeichnung der sonstigen Sportart fehlt");
    case 7:
        return QStringLiteral("Sonderfälle");
    case 8:
        return QStringLiteral("120 Übungseinheiten nur bei (ggf., sonst Sonderfälle entfernen)");
    case 9:
        return QStringLiteral("24 Monate nur bei (ggf., sonst Sonderfälle entfernen)");
    case 10:
        return QStringLiteral("Genehmigungsdatum fehlt");
    case 11:
        return QStringLiteral("Das Genehmigungsdatum liegt nach dem längstens bis Datum.");
    case 12:
        return QStringLiteral("Das Genehmigungsdatum darf nicht in der Zukunft liegen");
    case 13:
        return QStringLiteral("Empfohlene Übungseinheiten");
    case 14:
        return QStringLiteral("Funktionstraining notwendig für (Dauer) fehlt");
    case 15:
        return QStringLiteral("Dauer in der Kostenübernahmeerklärung fehlt");
    case 16:
        return QStringLiteral("Anzahl wöchentlicher Übungsveranstaltungen fehlt");
    case 17:
        return QStringLiteral("längstens-bis-Datum fehlt");
    case 18:
        return QStringLiteral("\"ist längstens bis\" nicht angewählt");
    case 19:
        return QStringLiteral("Nach dem Abbruchdatum sind noch Besuche erfolgt!");
    default:
        return {};
    }
}

RehaV1CheckResult CheckRehaFormV1(const RehaV1CheckInput& row)
{
    const bool reha = row.rezeptArtId == raRehasport;
    const bool ft = row.rezeptArtId == raFunktionstraining;
    const bool sonstige = (row.sportart & kSportartSonstige) != 0;
    const bool sonstigeName = !row.sonstigeSportart.trimmed().isEmpty();
    // Any single approval entry counts as a started approval, which then needs its date (finding
    // 10).
    const bool periodGiven = row.durchfuehrungProWoche != 0 || row.gueltigAb.isValid() || row.istLaengstensBis == 1 ||
                             row.einheitenUndLaufzeit != 0 || row.gueltigBis.isValid();
    // The position is the finding's number. Finding 1 needs a change in this edit, so a planned
    // date that has simply passed is not reported again. For example, functional training with
    // only GueltigAb filled in gives 15 and 16, as both duration and weekly count are still 0.
    const bool found[20] = {
        After(row.erstteilnahme, row.today),
        row.geplanteErstteilnahme.isValid() && row.geplanteErstteilnahme < row.today &&
            row.geplanteErstteilnahmeChanged,
        row.empfAnzProWoche == 3 && row.begruendung.trimmed().isEmpty(),
        ft && row.sportart == 0,
        reha && row.sportart == 0,
        reha && sonstigeName && !sonstige,
        reha && sonstige && !sonstigeName,
        row.uebungseinheitenEmpfohlen == 2 && row.sonderfaelle == 0,
        reha && row.sonderfaelle != 0 && row.uebungseinheitenEmpfohlen != 2,
        ft && row.sonderfaelle != 0 && row.uebungseinheitenEmpfohlen != 2,
        periodGiven && !row.gueltigAb.isValid(),
        reha && After(row.gueltigAb, row.gueltigBis),
        After(row.gueltigAb, row.today),
        reha && row.sonderfaelle == 0 && row.uebungseinheitenEmpfohlen == 0,
        ft && row.sonderfaelle == 0 && row.uebungseinheitenEmpfohlen == 0,
        (row.durchfuehrungProWoche != 0 || row.gueltigAb.isValid()) && row.einheitenUndLaufzeit == 0,
        ft && (row.istLaengstensBis == 1 || row.einheitenUndLaufzeit != 0 || row.gueltigAb.isValid()) &&
            row.durchfuehrungProWoche == 0,
        !row.gueltigBis.isValid() && row.istLaengstensBis == 1,
        row.gueltigBis.isValid() && row.istLaengstensBis == 0,
        After(row.lastVisit, row.abgebrochenAm),
    };

    RehaV1CheckResult result;
    for (int i = 0; i < 20; ++i) {
        if (found[i])
            result.findings << i;
    }
    if (result.findings.isEmpty())
        return result;
    QStringList texts;
    // With a blocking finding the message leaves the notes out, though result.findings still holds
    // them.
    for (int finding : kBlockingOrder) {
        if (found[finding])
            texts << RehaV1FindingText(finding);
    }
    result.blocks = !texts.isEmpty();
    if (result.blocks) {
        result.message =
            QStringLiteral("Das Rezept kann so nicht gespeichert werden. Folgende Angaben fehlen oder sind nicht "
                           "korrekt:\r\n\r\n") +
            texts.join(QStringLiteral("\r\n"));
    } else {
        for (int finding : kNoteOrder) {
            if (found[finding])
                texts << RehaV1FindingText(finding);
        }
        result.message = QStringLiteral("Bitte beachten folgende Angaben fehlen oder sind nicht korrekt:\r\n\r\n") +
                         texts.join(QStringLiteral("\r\n"));
    }
    // There is no break, so the last match wins: with 0 and 18 found the focus goes to 18.
    // Findings 15 and 16 are not in the table and leave focusFinding at -1 when nothing else is
    // found.
    for (int finding : kFocusOrder) {
        if (found[finding])
            result.focusFinding = finding;
    }
    return result;
}
