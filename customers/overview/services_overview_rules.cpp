/*
 * Turns rows and service data that were already read into display decisions, without a window or a
 * database. The row functions compare each row with the one before it, so they need a list in
 * which the rows of one customer stand together. OverviewRowLooks first has OverviewBandCustomers
 * number the customer runs and then settles each row's look. ServiceDetailTexts fills five slots
 * whose index is their fixed place in the result. The current date comes in as a parameter, so the
 * results depend on the arguments alone.
 */
#include "customers/overview/services_overview_rules.h"

#include "data/core/conversions.h"
#include "data/domain/prescription_kinds.h"

QSet<QString> OverviewBandCustomers(const std::vector<OverviewRowKey>& sortedRows)
{
    QSet<QString> band;
    int run = 0;
    for (size_t row = 0; row < sortedRows.size(); ++row) {
        // A change of customer starts a new run: rows A, A, B, C belong to runs 1, 1, 2, 3, so A
        // and C enter the set. The set holds customers, not rows, so one odd run puts all rows of
        // that customer on the band.
        if (row == 0 || sortedRows[row].kundenId != sortedRows[row - 1].kundenId)
            ++run;
        if (run % 2 == 1)
            band.insert(sortedRows[row].kundenId);
    }
    return band;
}

std::vector<OverviewRowLook> OverviewRowLooks(const std::vector<OverviewRowKey>& sortedRows)
{
    const QSet<QString> band = OverviewBandCustomers(sortedRows);
    std::vector<OverviewRowLook> looks(sortedRows.size());
    for (size_t row = 0; row < sortedRows.size(); ++row) {
        const OverviewRowKey& key = sortedRows[row];
        const OverviewRowKey* previous = row > 0 ? &sortedRows[row - 1] : nullptr;
        looks[row].band = band.contains(key.kundenId);
        looks[row].customerText = !previous || previous->kundenId != key.kundenId;
        // This compares name and street, not the customer id. Two neighbouring customers with the
        // same name and street both show their customer text, but only the first shows the
        // provider.
        looks[row].providerText = !previous || previous->kunde != key.kunde || previous->strasse != key.strasse;
    }
    return looks;
}

namespace {

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

std::array<ServiceDetailText, 5> ServiceDetailTexts(const ServiceDetailInput& input, const QDate& today)
{
    std::array<ServiceDetailText, 5> texts;
    const bool prescription = IsPrescriptionKind(input.leistungsartId);

    texts[0].label = QStringLiteral("Leistungsart:");
    texts[0].text = prescription ? QString(QStringLiteral("Verordnung für ") + input.leistungsart)
                                 : QString(QStringLiteral("Vertrag \"") + input.leistungsart +
                                           QStringLiteral("\" von ") + input.dienstleister);

    texts[1].label = QStringLiteral("Gültigkeit:");
    texts[1].text = input.gueltigBis.isValid() ? QString(QStringLiteral("von  ") + dateText(input.gueltigAb) +
                                                         QStringLiteral("  bis  ") + dateText(input.gueltigBis))
                                               : QString(QStringLiteral("seit  ") + dateText(input.gueltigAb));
    // The finished and paused states take precedence over the expiry test: a finished service
    // whose end has passed is maroon, not red. The last day itself still counts as valid, because
    // red needs an end before today.
    if (input.istFertig == 1) {
        texts[1].text += QStringLiteral("  (beendet)");
        texts[1].color = kColorMaroon;
    } else if (input.istFertig == 2) {
        texts[1].text += QStringLiteral("  (pausiert)");
        texts[1].color = kColorTeal;
    } else if (input.gueltigBis.isValid() && input.gueltigBis < today) {
        texts[1].color = Qt::red;
    }

    texts[2].label = QStringLiteral("Letzter Besuch:");
    texts[2].text = input.letzterBesuch.isValid() ? dateText(input.letzterBesuch.date()) : QStringLiteral("---");

    texts[3].label = QStringLiteral("Verbleibende Besuche:");
    texts[3].visible = input.anzahl > 0;
    // With 50 visits granted, 45 used leave 5 and turn kinds 1 and 2 red, while 44 used leave 6
    // and keep the panel's colour. More visits than granted give a negative number.
    const int remaining = input.anzahl - input.besuche;
    texts[3].text = QString::number(remaining) + QStringLiteral(" von ") + QString::number(input.anzahl);
    if ((input.leistungsartId == 1 || input.leistungsartId == 2) && remaining <= 5)
        texts[3].color = Qt::red;

    texts[4].label = QStringLiteral("KV-Karte gültig bis:");
    texts[4].visible = prescription;
    if (input.hasCard) {
        const QDate cardEnd = MonthYearToEndOfMonth(input.kvkGueltigkeit).date();
        texts[4].text = dateText(cardEnd);
        const QDate monthEnd = QDate(today.year(), today.month(), today.daysInMonth());
        // Both sides are month ends, so a card ending 30.06.2025 keeps its colour throughout June
        // and turns red on 01.07.2025.
        if (cardEnd < monthEnd)
            texts[4].color = Qt::red;
    } else {
        texts[4].text = QStringLiteral("(keine KVK-Daten)");
        texts[4].color = Qt::red;
    }
    return texts;
}

QString ServiceContactMemo(const QString& strasse, const QString& plz, const QString& ort, const QString& kontakte)
{
    return strasse + QStringLiteral("\n") + plz + QStringLiteral(" ") + ort + QStringLiteral("\n\n") + kontakte;
}

QString ServiceDetailCaption(const QString& kunde, const QString& leistungsart, const QDate& gueltigAb)
{
    return kunde + QStringLiteral(" -  ") + leistungsart + QStringLiteral(" vom ") + dateText(gueltigAb) +
           QStringLiteral(" ");
}

QString OpenServiceCaption(const QString& rezeptId)
{
    // Reading the first character of an empty string is not allowed in Qt, so an empty id becomes
    // a null character and falls through to the default caption.
    switch (rezeptId.isEmpty() ? u'\0' : rezeptId.at(0).unicode()) {
    case u'E':
    case u'P':
        return QStringLiteral("Rezept öffnen");
    case u'F':
    case u'R':
        return QStringLiteral("Verordnung öffnen");
    case u'V':
        return QStringLiteral("Vertrag öffnen");
    default:
        return QStringLiteral("?");
    }
}
