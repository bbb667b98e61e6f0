/*
 * Turns the codes of rehabilitation prescriptions into unit counts and periods through fixed
 * tables, supplies the texts behind two bit sets and converts between dates and "MM.YY". The
 * functions keep no state and touch no database. ApplyApprovalCode combines AnzahlForApproval and
 * DefaultMonths for form version 2 while a code is being ticked; FunktionstrainingAnzahlAtSave
 * works the count out again at saving. Mind the two ways of saying "nothing follows": nullopt or
 * an invalid date in the first group, 0 in the functions that return a plain int.
 */
#include "prescriptions/record/prescription_codes.h"

#include "data/domain/batchrun_movanta.h"
#include "data/domain/prescription_kinds.h"

std::optional<int> AnzahlForApproval(int rezeptArtId, int formVersion, int code, int durchfuehrungProWoche)
{
    if (rezeptArtId == raRehasport) {
        switch (code) {
        case 1:
            return 50;
        case 2:
        case 4:
            return 120;
        case 3:
            return 90;
        case 6:
            // The explicit optional is needed because an int and nullopt have no common type in a
            // conditional expression.
            return formVersion >= 2 ? std::optional<int>(45) : std::nullopt;
        default:
            return std::nullopt;
        }
    }
    // Without weekly events the result is nullopt, not 0, so a count already entered is not
    // overwritten. With 2 events per week, code 1 gives 104 and code 2 gives 208.
    if (rezeptArtId == raFunktionstraining && durchfuehrungProWoche > 0) {
        if (code == 1)
            return durchfuehrungProWoche * 52;
        if (code == 2)
            return durchfuehrungProWoche * 104;
    }
    return std::nullopt;
}

std::optional<int> DefaultMonths(int rezeptArtId, int formVersion, int code)
{
    if (rezeptArtId == raRehasport) {
        switch (code) {
        case 1:
            return 18;
        case 2:
            return 36;
        case 3:
            return formVersion >= 2 ? 24 : 30;
        case 4:
            return formVersion >= 2 ? 24 : 36;
        case 6:
            return formVersion >= 2 ? std::optional<int>(12) : std::nullopt;
        default:
            return std::nullopt;
        }
    }
    if (rezeptArtId == raFunktionstraining) {
        if (code == 1)
            return 12;
        if (code == 2)
            return 24;
    }
    return std::nullopt;
}

// An invalid date stays invalid. For example, 2023-08-31 plus 18 months is 2025-02-28.
QDate AddMonthsClamped(const QDate& date, int months)
{
    // QDate clamps a day that the target month lacks to its last day.
    return date.isValid() ? date.addMonths(months) : QDate();
}

// Rehasport code 1 issued on 2024-01-31 gives 50 units and an end of 2025-07-31. The flag
// describes the start of the edit, so ticking another code later recalculates an end that an
// earlier tick filled in, while an end that was there from the start is kept.
ApprovalChange ApplyApprovalCode(int rezeptArtId, int code, int durchfuehrungProWoche, const QDate& ausstellungsdatum,
                                 bool gueltigBisEmptyAtStart)
{
    ApprovalChange change;
    if (gueltigBisEmptyAtStart && ausstellungsdatum.isValid()) {
        if (const std::optional<int> months = DefaultMonths(rezeptArtId, 2, code))
            change.gueltigBis = AddMonthsClamped(ausstellungsdatum, *months);
    }
    change.anzahl = AnzahlForApproval(rezeptArtId, 2, code, durchfuehrungProWoche);
    return change;
}

int FunktionstrainingAnzahlAtSave(int code, int durchfuehrungProWoche, const QDate& gueltigAb, const QDate& gueltigBis)
{
    // Both dates are required for every code, even for 1 and 2, whose results do not depend on the
    // length of the period.
    if (!gueltigAb.isValid() || !gueltigBis.isValid())
        return 0;
    switch (code) {
    case kApprovalFreeCount:
        // 2 events per week over 26 whole weeks give 52; days beyond the last whole week add
        // nothing.
        return durchfuehrungProWoche * WholeWeeksBetween(gueltigAb, gueltigBis);
    case 1:
        return durchfuehrungProWoche * 52;
    case 2:
        return durchfuehrungProWoche * 104;
    default:
        return 0;
    }
}

// These codes are numbered independently of the approval codes: 4 means 50 units here but 120 in
// AnzahlForApproval, so the two must not be mixed. Code 0 and unknown codes give 0.
int AnzahlForRecommendation(int code, int anzEmpfohlen)
{
    switch (code) {
    case 1:
    case 4:
    case 6:
        return 50;
    case 2:
    case 3:
    case 5:
        return 120;
    case 7:
        return 28;
    case 8:
    case 9:
        return 45;
    case kRecommendationFreeCount:
        return anzEmpfohlen;
    default:
        return 0;
    }
}

// The position of a text is its bit number in the set, so reordering or inserting entries would
// change the meaning of sets already stored.
QStringList SportartTexts(int rezeptArtId)
{
    if (rezeptArtId == raFunktionstraining)
        return {QStringLiteral("Trockengymnastik"), QStringLiteral("Wassergymnastik")};
    return {QStringLiteral("Gymnastik (auch im Wasser)"),
            QStringLiteral("Schwimmen"),
            QStringLiteral("Ausdauer- und Kraftausdauerübungen"),
            QStringLiteral("Bewegungsspiele"),
            QStringLiteral("Sonstige"),
            QStringLiteral("Übungen zur Stärkung des Selbstbewusstseins behinderter oder von Behinderung bedrohter "
                           "Frauen und Mädchen")};
}

// Positions are bit numbers here too, and they differ between the kinds: "Morbus Bechterew" is
// third in the first list and ninth in the second.
QStringList SonderfaelleTexts(int rezeptArtId)
{
    if (rezeptArtId == raFunktionstraining)
        return {QStringLiteral("Fibromyalgie-Syndrome"), QStringLiteral("Kollagenosen"),
                QStringLiteral("Morbus Bechterew"),      QStringLiteral("Osteoporose"),
                QStringLiteral("Polyarthrosen, schwer"), QStringLiteral("Psoriasis-Arthritis"),
                QStringLiteral("Rheumatoide Arthritis")};
    return {QStringLiteral("Asthma bronchiale"),
            QStringLiteral("Blindheit, in den letzen 12 Monaten vor Antragsstellung erworben"),
            QStringLiteral("Chronischer-obstruktiver Lungenkrankheit (COPD)"),
            QStringLiteral("Doppelamputation"),
            QStringLiteral("Epilepsie therapieresistent"),
            QStringLiteral("Glasknochen"),
            QStringLiteral("Infantiler Zerebralparese"),
            QStringLiteral("Marfan-Syndrom"),
            QStringLiteral("Morbus Bechterew"),
            QStringLiteral("Morbus Parkinson"),
            QStringLiteral("Mukoviszidose"),
            QStringLiteral("Multipler Sklerose"),
            QStringLiteral("Muskeldystrophie"),
            QStringLiteral("Niereninsuffizienz, terminal"),
            QStringLiteral("Organische Hirnschädigung"),
            QStringLiteral("Polyneuropathie"),
            QStringLiteral("Querschnittlähmung, schwere Lähmung (Paraparese, Paraplegie, Tetraparese, Tetraplegie)"),
            QStringLiteral("Dementielles Syndrom, leicht bis mittelgradig"),
            QStringLiteral("Diabetes mellitus mit Folgeerkrankungen"),
            QStringLiteral("Intelligenzminderung mittelgradig")};
}

std::optional<QDate> FirstOfMonthFromMonthYear(const QString& text, QString* error)
{
    bool monthOk = false;
    bool yearOk = false;
    // The parts are cut at fixed positions and the separator is not checked. "07.24" gives 7 and
    // 24, whereas "1.24" yields "1." as its month, which is no number, and so ends in nullopt
    // without an error.
    const int month = text.mid(0, 2).trimmed().toInt(&monthOk);
    const int year = text.mid(3, 2).trimmed().toInt(&yearOk);
    if (!monthOk || !yearOk)
        return std::nullopt;
    // 69 becomes 2069 and 70 becomes 1970.
    const int fullYear = year < 70 ? 2000 + year : 1900 + year;
    const QDate date(fullYear, month, 1);
    // The day is fixed at 1, so only the month can make the date invalid, as in "13.24".
    if (!date.isValid()) {
        if (error)
            *error = QStringLiteral("\"%1\" ist kein gültiges Datum (Monat und Jahr als MM.JJ).").arg(text);
        return std::nullopt;
    }
    return date;
}

// The century is lost, so only dates from 1970 to 2069 come back to the same month through
// FirstOfMonthFromMonthYear.
QString MonthYearText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM.yy")) : QString();
}
