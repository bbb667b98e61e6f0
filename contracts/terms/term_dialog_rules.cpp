/*
 * Decides what the term dialog shows, allows and changes, working on a LaufzeitWerte and on dates
 * handed in, with no database and no clock. Some functions just judge the values;
 * GueltigBisUebernommen, Reaktivieren and StatusBeimSchliessen alter the caller's copy, which the
 * caller must store. The reactivated flag belongs to the caller as well: Reaktivieren sets it,
 * GueltigBisUebernommen clears it, and StatusAnzeige and Bedienbarkeit read it.
 */
#include "contracts/terms/term_dialog_rules.h"

#include "contracts/record/contract_values.h"
#include "contracts/terms/laufzeit_rules.h"

LaufzeitStatusAnzeige StatusAnzeige(const LaufzeitWerte& werte, bool reaktiviert)
{
    switch (werte.istFertig) {
    case vsLaeuft:
        // A reactivated contract is in the running state too, so the flag has to be asked before
        // the usual text.
        if (reaktiviert)
            return {QStringLiteral("Vertrag ist reaktiviert"), QColor(Qt::darkCyan), false};
        return {VertragStatusText(vsLaeuft, werte.gueltigAb, StatusTextStyle::TermDialog),
                werte.gueltigAb.isValid() ? QColor(Qt::darkGreen) : QColor(Qt::darkRed), false};
    case vsAbgelaufen:
        return {VertragStatusText(vsAbgelaufen, werte.gueltigAb, StatusTextStyle::TermDialog), QColor(Qt::darkRed),
                true};
    case vsPausiert:
        return {VertragStatusText(vsPausiert, werte.gueltigAb, StatusTextStyle::TermDialog), QColor(Qt::darkMagenta),
                true};
    default:
        return {QStringLiteral("(unbekannter Vertragsstatus)"), QColor(Qt::gray), false};
    }
}

LaufzeitBedienbarkeit Bedienbarkeit(const LaufzeitWerte& werte, bool reaktiviert, const QDate& abgerechnetBis)
{
    if (werte.istFertig != vsLaeuft)
        return {};
    const bool begonnen = werte.gueltigAb.isValid();
    const bool frei = begonnen && !reaktiviert;
    // The values follow the field order of LaufzeitBedienbarkeit. A begun contract without invoice
    // or pause gives true, true, true, true, false; a reactivated one leaves just the end open to
    // edit.
    return {!abgerechnetBis.isValid() && !reaktiviert, begonnen, frei, frei, frei && werte.pauseBeginn.isValid()};
}

QString PruefeGueltigAb(const LaufzeitWerte& werte)
{
    if (werte.gueltigAb.isValid() && werte.gueltigBis.isValid() && werte.gueltigAb > werte.gueltigBis)
        return QStringLiteral("Der Vertragsbeginn kann nicht nach dem Vertragsende liegen.");
    return {};
}

// Refusals return at once, whereas warnings add up, so one question can carry both texts. An end
// equal to the begin or to the last invoiced day is accepted, and an end of today does not count
// as past.
GueltigBisPruefung PruefeGueltigBis(const LaufzeitWerte& werte, const QDate& abgerechnetBis, const QDate& heute)
{
    if (!werte.gueltigBis.isValid())
        return {};
    if (werte.gueltigAb.isValid() && werte.gueltigAb > werte.gueltigBis)
        return {QStringLiteral("Das Vertragsende kann nicht vor dem Vertragsbeginn liegen."), {}};
    if (abgerechnetBis.isValid() && werte.gueltigBis < abgerechnetBis)
        return {QStringLiteral("Das Vertragsende kann nicht vor dem letzten Abrechnungsdatum liegen."), {}};
    QString warnung;
    if (werte.gueltigBis < heute)
        warnung += QStringLiteral("Das neue Vertragsende liegt in der Vergangenheit.\r\n"
                                  "Dadurch wird der Vertrag beendet!\r\n\r\n");
    if (!werte.kuendigung.trimmed().isEmpty() &&
        werte.gueltigBis < ShiftByLaufzeitIntervall(werte.kuendigung, false, heute))
        warnung += QStringLiteral("Das neue Vertragsende unterschreitet die Kündigungsfrist.\r\n\r\n");
    return {{}, warnung};
}

void GueltigBisUebernommen(LaufzeitWerte& werte, bool& reaktiviert, const QDate& heute)
{
    if (!werte.gueltigBis.isValid()) {
        reaktiviert = false;
        return;
    }
    if (werte.gueltigBis >= heute) {
        reaktiviert = false;
    } else {
        werte.istFertig = vsAbgelaufen;
        // StatusBeimSchliessen keeps a date that is already set, so this start of day survives the
        // closing.
        werte.fertigDatum = heute.startOfDay();
    }
}

namespace {
void pauseLoeschen(LaufzeitWerte& werte)
{
    werte.pauseBeginn = {};
    werte.pauseEnde = {};
    werte.pauseGrund.clear();
    werte.pauseKommentar.clear();
    werte.pauseModus = QStringLiteral("0");
}
} // namespace

// An expired contract keeps its past end here, so unless a new end is set, StatusBeimSchliessen
// expires it again on OK.
QString Reaktivieren(LaufzeitWerte& werte, bool& reaktiviert, const QDate& heute)
{
    if (werte.istFertig == vsAbgelaufen) {
        werte.istFertig = vsLaeuft;
        werte.fertigDatum = {};
        reaktiviert = true;
        return QStringLiteral("Der Vertrag wurde vorübergehend reaktiviert.\r\n\r\nFür eine dauerhafte Fortführung "
                              "des Vertrages\r\nmuss auch das Vertragsende neu bestimmt werden.");
    }
    if (werte.istFertig != vsPausiert)
        return {};
    werte.istFertig = vsLaeuft;
    QString text = QStringLiteral("Die Vertragspause wurde mit heutigem Datum beendet.");
    if (werte.pauseModus == QLatin1String("1") && werte.gueltigBis.isValid() && werte.pauseBeginn.isValid()) {
        // A pause begun on 01.03. and ended on 11.03. counts 10 days and moves an end of 31.12. to
        // 10.01.; one begun today counts 0 and moves nothing.
        const qint64 tage = werte.pauseBeginn.daysTo(heute);
        if (tage > 0) {
            werte.gueltigBis = werte.gueltigBis.addDays(tage);
            text += QStringLiteral("\r\n\r\nDas Vertragsende wurde angepasst.");
        }
    }
    // Comes after the days are counted, which need the begin. Were the pause left in,
    // StatusBeimSchliessen could find today inside it and pause the contract again.
    pauseLoeschen(werte);
    return text;
}

// The end is tested last, so expiry wins over a pause: on 15.06., with a pause from 01.06. to
// 30.06. and an end of 10.06., the contract expires and the pause is cleared. Both pause dates
// count as paused days.
void StatusBeimSchliessen(LaufzeitWerte& werte, const QDateTime& jetzt)
{
    const QDate heute = jetzt.date();
    if (werte.pauseBeginn.isValid() && heute >= werte.pauseBeginn &&
        (!werte.pauseEnde.isValid() || heute <= werte.pauseEnde))
        werte.istFertig = vsPausiert;
    if (werte.gueltigBis.isValid() && werte.gueltigBis < heute) {
        werte.istFertig = vsAbgelaufen;
        if (!werte.fertigDatum.isValid())
            werte.fertigDatum = jetzt;
        pauseLoeschen(werte);
    }
}

// The number is padded to three digits, so 12 with unit 1 gives "0121". Unreadable input and a box
// without a selected unit (-1) fall back to 0 rather than fail.
QString IntervallText(bool angehakt, const QString& anzahl, int einheit)
{
    if (!angehakt)
        return {};
    bool ok = false;
    int n = anzahl.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 999)
        n = 0;
    if (einheit < 0 || einheit > 3)
        einheit = 0;
    return QStringLiteral("%1%2").arg(n, 3, 10, QLatin1Char('0')).arg(einheit);
}

// Accepts damaged text as well: "0127" gives 12 and unit 3 (7 mod 4), "12" gives 12 and unit 0
// because the fourth character is missing.
std::pair<int, int> IntervallAnzeige(const QString& text)
{
    bool zahl = false;
    const int anzahl = text.left(3).toInt(&zahl);
    bool ziffer = false;
    const int einheit = text.mid(3, 1).toInt(&ziffer);
    return {zahl ? anzahl % 1000 : 0, ziffer ? einheit % 4 : 0};
}
