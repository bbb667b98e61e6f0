/*
 * Translates the coded values of contracts into display texts, dates, keys and bit masks, and some
 * of them back. The functions hold no state of their own; the payment intervals come from
 * TDM_GlobalLookup, the other texts are fixed here. Unknown codes mostly give an empty result,
 * while LaufzeitIntervallText throws.
 */
#include "contracts/record/contract_values.h"

#include "data/core/db_error.h"
#include "data/session/global_lookup.h"

QString VertragStatusText(int istFertig, const QDate& gueltigAb, StatusTextStyle style)
{
    switch (istFertig) {
    case vsLaeuft:
        return gueltigAb.isValid() ? QStringLiteral("Vertrag ist aktiv")
                                   : QStringLiteral("Vertrag ist nicht aktiviert");
    case vsAbgelaufen:
        return style == StatusTextStyle::Editor ? QStringLiteral("Vertrag ist abgelaufen!")
                                                : QStringLiteral("Vertrag ist abgelaufen");
    case vsPausiert:
        return QStringLiteral("Vertrag pausiert");
    default:
        return {};
    }
}

QString ZahlungsArtText(int art)
{
    switch (art) {
    case zaBar:
        return QStringLiteral("Barzahler");
    case zaLastschrift:
        return QStringLiteral("Lastschrift");
    case zaRechnung:
        return QStringLiteral("per Rechnung");
    case zaKreditkarte:
        return QStringLiteral("Kreditkarte");
    default:
        return {};
    }
}

QList<int> ZahlungsIntervalle()
{
    QList<int> codes;
    for (const auto& row : TDM_GlobalLookup::Zahlungsintervalle()) {
        // An entry with code 0 is no interval and stays out of the list.
        if (row.jetzt != 0)
            codes << row.jetzt;
    }
    return codes;
}

QString ZahlungsIntervallText(int code)
{
    const int mode = code / 10;
    if (code <= 0 || mode < 1 || mode > 4)
        return {};
    // The lookup is searched by the mode 1 code of the same kind: 42 becomes 10 + 2 = 12 and finds
    // the text of 12.
    const int base = 10 + code % 10;
    for (const auto& row : TDM_GlobalLookup::Zahlungsintervalle()) {
        if (row.jetzt == base)
            return row.text;
    }
    return {};
}

QDate EndetMitVODatum(int endetMitVO, const QDate& base)
{
    if (!base.isValid() || endetMitVO < kEndetMitVOSofort || endetMitVO > kEndetMitVOMax)
        return {};
    if (endetMitVO == kEndetMitVOSofort)
        return base;
    // Value 16 means day 15: a base of 10 March gives 15 March, a base of 20 March stays. Value 32
    // means day 31, which in April becomes the 30th.
    const int day = endetMitVO - 1;
    if (day > base.daysInMonth())
        return QDate(base.year(), base.month(), base.daysInMonth());
    return std::max(base, QDate(base.year(), base.month(), day));
}

namespace {
// The position in this list is the stored code, so reordering or inserting entries would change
// the meaning of existing rows.
const QList<QString>& pauseReasonTexts()
{
    static const QList<QString> kTexts = {QStringLiteral("(sonstige)"),      QStringLiteral("Urlaub"),
                                          QStringLiteral("Krankheit"),       QStringLiteral("ärztliche Anordnung"),
                                          QStringLiteral("Schwangerschaft"), QStringLiteral("Kundenwunsch")};
    return kTexts;
}
} // namespace

QList<QString> PauseGruende()
{
    QList<QString> codes;
    for (int i = 0; i < pauseReasonTexts().size(); ++i)
        codes << QString::number(i);
    return codes;
}

QString PauseGrundText(const QString& code)
{
    bool ok = false;
    const int index = code.toInt(&ok);
    // The length check refuses forms that toInt() accepts, such as "+1" or "01".
    if (!ok || code.size() != 1 || index < 0 || index >= pauseReasonTexts().size())
        return {};
    return pauseReasonTexts().at(index);
}

QString VertragNr(const QString& vertragId, int standortId)
{
    // Padding first and then cutting to two characters turns 7 into "007" and then "07", and 12
    // into "0012" and then "12".
    return QString(QStringLiteral("00") + QString::number(standortId)).right(2) + vertragId.right(8);
}

std::optional<LaufzeitIntervall> ParseLaufzeitIntervall(const QString& text)
{
    if (text.size() != 4)
        return std::nullopt;
    // Only ASCII digits pass, so digitValue() and toInt() below cannot fail. "0032" splits into
    // count 3 and unit 2, months.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int unit = text.at(3).digitValue();
    if (unit > static_cast<int>(LaufzeitEinheit::Jahre))
        return std::nullopt;
    return LaufzeitIntervall{text.left(3).toInt(), static_cast<LaufzeitEinheit>(unit)};
}

QString LaufzeitIntervallText(const LaufzeitIntervall& interval)
{
    // A count outside this range would break the fixed four characters that ParseLaufzeitIntervall
    // expects.
    if (interval.anzahl < 0 || interval.anzahl > 999)
        throw DataError(QStringLiteral("Laufzeit: ungültige Anzahl %1").arg(interval.anzahl));
    return QStringLiteral("%1%2").arg(interval.anzahl, 3, 10, QLatin1Char('0')).arg(static_cast<int>(interval.einheit));
}

QString LaufzeitEinheitText(LaufzeitEinheit unit)
{
    switch (unit) {
    case LaufzeitEinheit::Tage:
        return QStringLiteral("Tage");
    case LaufzeitEinheit::Wochen:
        return QStringLiteral("Wochen");
    case LaufzeitEinheit::Monate:
        return QStringLiteral("Monate");
    case LaufzeitEinheit::Jahre:
        return QStringLiteral("Jahre");
    }
    return {};
}

int WochentagBit(int dayOfWeek)
{
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return 0;
    // Bit 1 is Sunday, bit 2 Monday ... bit 7 Saturday.
    return 1 << (dayOfWeek % 7 + 1);
}

bool WochentagErlaubt(int wochentage, const QDate& date)
{
    if ((wochentage & kWochentageAn) == 0)
        return true;
    // Wochentage 5 is the switch plus Monday's 4 and allows Mondays only. An invalid date has
    // weekday 0 and thus no bit, so a restricted service is refused.
    return (wochentage & WochentagBit(date.dayOfWeek())) != 0;
}

int LeistungBit(int leistungId)
{
    return leistungId >= 1 && leistungId <= kMaxVertragLeistungen ? 1 << leistungId : 0;
}

QList<int> LeistungenOfBits(int leistung)
{
    QList<int> ids;
    for (int n = 1; n <= kMaxVertragLeistungen; ++n) {
        // Bit 0 and bits above 6 are ignored: 10 = 2 + 8 gives services 1 and 3.
        if (leistung & LeistungBit(n))
            ids << n;
    }
    return ids;
}

QString VertragsSchluessel(const QString& vertragId, int standort)
{
    // Trimmed so that an id padded with blanks yields the same key as the bare one.
    return vertragId.trimmed() + u'/' + QString::number(standort);
}
