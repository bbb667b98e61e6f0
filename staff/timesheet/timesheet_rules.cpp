/*
 * Turns plain times, dates, counts and entered values into the texts, checks and month pictures of
 * the working-time screens. Stored HHMM integers become minutes of the day before durations,
 * overlaps and bar positions are computed. Spans include their first minute and exclude their
 * last, which lets 2400 stand as an end. The month graphic has each day balanced on a minute
 * array, then builds bars, rows and the total from that balance.
 */
#include "staff/timesheet/timesheet_rules.h"

#include <QBitArray>

#include <algorithm>
#include <array>

#include "components/calendar/german_dates.h"
#include "data/domain/visit_week.h"

namespace {
constexpr int kMinutesOfDay = 1440;
constexpr int kMidnight = 2400; // HHMM of the end of the day
constexpr int kRemarkShortLength = 200;

// A sign and surrounding blanks still count as a number; digits beyond the 64-bit range do not and
// are treated as text.
bool isWholeNumber(const QString& text)
{
    bool ok = false;
    (void)text.toLongLong(&ok);
    return ok;
}

} // namespace

QString MinutenAlsText(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int ZeitInMinuten(int hhmm)
{
    // Nothing is range-checked: 830 gives 8 * 60 + 30 = 510, and 2400 gives 1440, one past the
    // last minute of the day.
    return hhmm / 100 * 60 + hhmm % 100;
}

QTime ZeitAlsUhrzeit(int hhmm)
{
    // 2400 yields an invalid QTime, because QTime ends before 24:00; midnight as an end therefore
    // needs its own flag, as in AznEingabe.
    return QTime(hhmm / 100, hhmm % 100);
}

int UhrzeitAlsZeit(const QTime& time)
{
    return time.isValid() ? time.hour() * 100 + time.minute() : 0;
}

int DauerInMinuten(int beginn, int ende)
{
    return ZeitInMinuten(ende) - ZeitInMinuten(beginn);
}

QString DauerText(int beginn, int ende)
{
    const int minutes = DauerInMinuten(beginn, ende);
    // A negative value must not reach MinutenAlsText: division and remainder both keep the sign,
    // so -90 would read "-1:-30".
    return minutes < 0 ? QStringLiteral("ungültig") : MinutenAlsText(minutes);
}

QString AznWochentag(const QDate& date)
{
    if (!date.isValid())
        return {};
    return GermanShortDayName(date.dayOfWeek()) + QStringLiteral(" (") + QString::number(IsoWeekOf(date).week) + u')';
}

QString AznBemerkungKurz(const QString& bemerkung)
{
    // Each replacement is one character for one, so the text stays within the limit; a CR LF pair
    // becomes two blanks.
    QString text = bemerkung.left(kRemarkShortLength);
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString AznLeistungUndTN(const QString& leistung, int teilnehmer)
{
    if (teilnehmer == 0)
        return leistung;
    return leistung + QStringLiteral(" (") + QString::number(teilnehmer) + QStringLiteral(" TN)");
}

QString AznKundeText(const QVariant& kunde, const QString& kundenId)
{
    // Only an invalid or null value counts as not found; an empty name that is not null is
    // returned as it is.
    if (kunde.isValid() && !kunde.isNull())
        return kunde.toString();
    return QStringLiteral("Kunde noch nicht angelegt (") + kundenId + u')';
}

QString AznKundenIdAusNummer(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    // The upper bound keeps the number within the eight padded digits, since the field width below
    // is only a minimum and would let a ninth digit through.
    if (!ok || number < 0 || number > 99999999)
        return {};
    return QStringLiteral("KN%1").arg(number, 8, 10, QLatin1Char('0'));
}

bool AznOhneUeberschneidung(const QList<std::pair<int, int>>& andere, int beginn, int ende)
{
    if (andere.isEmpty())
        return true;
    QBitArray belegt(kMinutesOfDay);
    for (const auto& [von, bis] : andere) {
        // Clamping keeps the index inside the bit array. 800 to 1000 marks minutes 480 to 599, so
        // a span starting at 1000 begins at the free minute 600.
        for (int m = std::max(0, ZeitInMinuten(von)); m < std::min(kMinutesOfDay, ZeitInMinuten(bis)); ++m)
            belegt.setBit(m);
    }
    // An empty or reversed span runs through no minute and so counts as free of overlaps; the
    // order of the times is checked in AznFehlendeAngaben.
    for (int m = std::max(0, ZeitInMinuten(beginn)); m < std::min(kMinutesOfDay, ZeitInMinuten(ende)); ++m) {
        if (belegt.testBit(m))
            return false;
    }
    return true;
}

AznSeite AznSeitenInfo(int gesamt, int offset, int pageSize)
{
    AznSeite seite;
    seite.vorigeAktiv = offset > 0;
    if (pageSize <= 0) {
        seite.text = QStringLiteral("Alle Datensätze (") + QString::number(gesamt) + u')';
        return seite;
    }
    const int erster = gesamt == 0 ? 0 : offset + 1;
    // The last page is usually shorter: 45 records at offset 40 with 20 per page give 41 to 45,
    // and the next button goes off.
    const int letzter = std::min(gesamt, pageSize + offset);
    seite.naechsteAktiv = letzter != gesamt;
    seite.text = QString::number(erster) + QStringLiteral(" bis ") + QString::number(letzter) +
                 QStringLiteral(" von ") + QString::number(gesamt) + QStringLiteral(" Datensätzen");
    return seite;
}

std::optional<AznSuche> AznSucheAus(const QString& text, int minLaenge)
{
    // The separate test for empty text matters when the minimum length is 0, as every value
    // contains an empty text.
    if (text.isEmpty() || text.length() < minLaenge)
        return std::nullopt;
    return AznSuche{text, isWholeNumber(text)};
}

bool AznSucheTrifft(const AznSuche& suche, const QString& wert)
{
    // "12" finds only the value "12" and not "4123", while "mei" also finds "Obermeier".
    return suche.gleich ? wert.compare(suche.text, Qt::CaseInsensitive) == 0
                        : wert.contains(suche.text, Qt::CaseInsensitive);
}

std::pair<QDate, QDate> AznZeitraumVon(AznZeitraum zeitraum, const QDate& heute)
{
    // Counting from the first of the month avoids days the neighbouring month lacks: 31 March 2024
    // gives 1 to 29 February as last month. Both ends belong to the period.
    const QDate monat(heute.year(), heute.month(), 1);
    switch (zeitraum) {
    case AznZeitraum::AktuellerMonat:
        return {monat, monat.addMonths(1).addDays(-1)};
    case AznZeitraum::LetzterMonat:
        return {monat.addMonths(-1), monat.addDays(-1)};
    case AznZeitraum::AktuellesJahr:
        return {QDate(heute.year(), 1, 1), QDate(heute.year(), 12, 31)};
    case AznZeitraum::LetztesJahr:
        return {QDate(heute.year() - 1, 1, 1), QDate(heute.year() - 1, 12, 31)};
    }
    return {};
}

QString AznFehlendeAngaben(const AznEingabe& eingabe)
{
    QString liste;
    const auto add = [&liste](const char* zeile) { liste += QString::fromUtf8(zeile) + u'\n'; };
    if (!eingabe.mitarbeiter)
        add(" Mitarbeiter");
    if (!eingabe.bereich)
        add(" Bereich");
    if (!eingabe.leistung)
        add(" Leistung");
    if (eingabe.kundeNoetig && !eingabe.kunde)
        add(" Kunde");
    const int beginn = UhrzeitAlsZeit(eingabe.beginn);
    // With 2400 an entry from 22:00 to midnight passes the comparisons below; as 0 its end would
    // lie before its start.
    const int ende = eingabe.endeMitternacht ? kMidnight : UhrzeitAlsZeit(eingabe.ende);
    // Missing times are read as 0, the same as 00:00, so two equal zeros are reported as missing.
    if (beginn == ende)
        add(beginn == 0 ? " Zeitangaben fehlen" : " Startzeit = Endzeit");
    if (ende < beginn) {
        add(" Endzeit liegt vor Startzeit");
        add(" Arbeit über Mitternacht bitte teilen: bis 24:00 und ab 00:00 am nächsten Tag");
    }
    return liste;
}

AznTagesBilanz AznTagesMinuten(const QList<AznTagesEintrag>& eintraege)
{
    std::array<signed char, kMinutesOfDay> marken{}; // 0 free, 1 counted, -1 cleared
    AznTagesBilanz bilanz;
    for (const AznTagesEintrag& e : eintraege) {
        bool kollision = false;
        const int bis = std::min(ZeitInMinuten(e.ende), kMinutesOfDay);
        for (int m = std::max(ZeitInMinuten(e.beginn), 0); m < bis; ++m) {
            // The mark is read before it is overwritten, so only the later of two entries is
            // flagged. Counted 800 to 1200 and 1100 to 1300 give 300 minutes and flag the second;
            // a break from 1200 to 1230 then is flagged too and leaves 270.
            kollision = kollision || marken[m] == 1;
            marken[m] = e.gezaehlt ? 1 : -1;
        }
        // One flag per entry, even for an empty span, keeps this list parallel to the input, which
        // AznMonatsGrafik relies on.
        bilanz.kollision.append(kollision);
    }
    bilanz.minuten = int(std::count(marken.begin(), marken.end(), 1));
    return bilanz;
}

QString AznTagesText(int minuten)
{
    return minuten == 0 ? QStringLiteral("---") : MinutenAlsText(minuten);
}

QString AznTagesKopf(const QDate& date)
{
    static const QString tage = QStringLiteral("SOMODIMIDOFRSA");
    // The string starts with Sunday because Qt's day 7 becomes 0 by the modulo; Wednesday, day 3,
    // reads from position 6, "MI".
    return QStringLiteral("%1. ").arg(date.day(), 2, 10, QLatin1Char('0')) + tage.mid(date.dayOfWeek() % 7 * 2, 2);
}

AznMonatsBild AznMonatsGrafik(int year, int month, const QList<AznMonatsEintrag>& eintraege, bool kollisionen)
{
    const auto [erster, letzter] = AznMonatsSpanne(year, month);
    AznMonatsBild bild;
    // The head takes row 0, so in a month listed from its first day the day number is also the row
    // its bars name.
    bild.zeilen.append({QStringLiteral("Datum"), QString(), QStringLiteral("Zeit")});
    int gesamt = 0;
    for (QDate tag = erster; tag <= letzter; tag = tag.addDays(1)) {
        QList<AznTagesEintrag> zeiten;
        QList<const AznMonatsEintrag*> desTages;
        // Only the day number is compared, so the entries passed in must all belong to this month.
        for (const AznMonatsEintrag& e : eintraege)
            if (e.tag == tag.day()) {
                zeiten.append(e.zeit);
                desTages.append(&e);
            }
        const AznTagesBilanz bilanz = AznTagesMinuten(zeiten);
        for (qsizetype i = 0; i < desTages.size(); ++i) {
            const AznTagesEintrag& z = desTages[i]->zeit;
            const int beginn = ZeitInMinuten(z.beginn);
            // A collision colour outranks the counted one, but only when the caller asked for
            // collisions.
            const AznBalkenFarbe farbe = kollisionen && bilanz.kollision[i] ? AznBalkenFarbe::Kollision
                                         : z.gezaehlt                       ? AznBalkenFarbe::Gezaehlt
                                                                            : AznBalkenFarbe::NichtGezaehlt;
            // 830 to 1000 starts at 510 / 2 = 255 and is 90 / 2 = 45 pixels wide; integer division
            // drops an odd minute.
            bild.balken.append(
                {tag.day(), beginn / 2, (ZeitInMinuten(z.ende) - beginn) / 2, farbe, desTages[i]->taetigkeit});
        }
        bild.zeilen.append({AznTagesKopf(tag), QString(), AznTagesText(bilanz.minuten)});
        gesamt += bilanz.minuten;
    }
    bild.gesamt = MinutenAlsText(gesamt);
    return bild;
}

AznMonatsBild AznMonatsStatistik(const QList<AznStatistikZeile>& leistungen, int rows)
{
    AznMonatsBild bild;
    bild.zeilen.append({QString(), QString(), QString()});
    int anzahl = 0;
    int summe = 0;
    for (const AznStatistikZeile& l : leistungen) {
        // The head row is already in the list and two closing rows follow: with rows = 10 the loop
        // stops after seven services, making 1 + 7 + 2 = 10.
        if (bild.zeilen.size() > rows - 3)
            break;
        bild.zeilen.append(
            {QString::number(l.anzahl) + QStringLiteral(" X"), u' ' + l.leistung, MinutenAlsText(l.summe)});
        anzahl += l.anzahl;
        summe += l.summe;
    }
    bild.zeilen.append({QString(), QString(), QStringLiteral("--------")});
    bild.zeilen.append({QString(),
                        QStringLiteral(" Summe aller ") + QString::number(anzahl) +
                            QStringLiteral(" Einträge inkl. Überschneidungen und Pausen"),
                        MinutenAlsText(summe)});
    return bild;
}
