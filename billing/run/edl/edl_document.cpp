/*
 * Builds the eDl document in memory and formats its amounts. The constructor opens the root
 * element, each added case is checked and then appended to the same writer, and finishing closes
 * the root and hands out the bytes. Cases must therefore be added before the document is finished.
 * A writer error stays set, so one failed write also makes later calls throw.
 */
#include "billing/run/edl/edl_document.h"

#include <utility>

#include "billing/check/check_rules.h"
#include "data/core/db_error.h"

namespace {
// A null date becomes an empty text, so its attribute is written but empty.
QString IsoDate(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}
} // namespace

QString EdlAmountFixed(Money amount)
{
    // The sign is split off because integer division drops it for small amounts: -5 cents gives 0
    // whole units and 05, and only the separate sign makes it "-0.05".
    const qint64 cents = amount.cents();
    const qint64 whole = (cents < 0 ? -cents : cents);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

QString EdlAmountShort(Money amount)
{
    QString text = EdlAmountFixed(amount);
    // This relies on the fixed form having a decimal point, which stops the loop: 10000 cents go
    // from "100.00" to "100." and then "100". Without the point the zeros before it would go too.
    // 1250 cents give "12.5".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The buffer writes into m_bytes and the writer into the buffer. Their declaration order in the
// class makes the writer go first and the bytes last on destruction, so neither points to
// something already gone.
EdlDocument::EdlDocument(bool dataCentreAttributes) : m_dataCentre(dataCentreAttributes), m_buffer(&m_bytes)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_xml.setDevice(&m_buffer);
    m_xml.setAutoFormatting(true);
    m_xml.writeStartDocument();
    m_xml.writeStartElement(QStringLiteral("eDl"));
}

void EdlDocument::add(const EdlPrescription& p)
{
    // Empty personal attributes for a case whose insured data were not found once.
    const auto personal = [&p](const QString& value) { return p.insuredFound ? value : QString(); };
    // A value the file cannot hold refuses the case before any of it is written.
    const std::pair<const char*, QString> texts[] = {{"Versichertennummer", personal(p.insuranceNo)},
                                                     {"Name", personal(p.lastName)},
                                                     {"Vorname", personal(p.firstName)},
                                                     {"Versichertenstatus", personal(p.status)},
                                                     {"Strasse", personal(p.street)},
                                                     {"PLZ", personal(p.postalCode)},
                                                     {"Ort", personal(p.city)},
                                                     {"BSNR", personal(p.bsnr)},
                                                     {"LANR", personal(p.doctorNo)},
                                                     {"KVK-IK", personal(p.insurerIk)},
                                                     {"GKZ", personal(p.gkz)},
                                                     {"Positionsnummer", personal(p.positionNumber)},
                                                     {"Rezept-ID", p.receiptNumber}};
    // The writer cannot take back a half-written element, which is why all texts are checked
    // first. A free text added to writeCase needs an entry in this list as well; dates and numbers
    // are formatted here and need none. The code is shown with at least four hex digits, so a
    // vertical tab reads U+000B.
    for (const auto& [attribute, value] : texts) {
        if (const qsizetype at = FirstCharacterOutsideXml(value); at >= 0)
            throw DataError(QStringLiteral("Der Fall von %1, %2 (Beleg %3) kann nicht in die Abrechnungsdatei "
                                           "geschrieben werden: \"%4\" enthält ein unzulässiges Zeichen (U+%5).")
                                .arg(p.lastName, p.firstName, p.receiptNumber, QLatin1String(attribute))
                                .arg(QString::number(uint(value.at(at).unicode()), 16)
                                         .toUpper()
                                         .rightJustified(4, QLatin1Char('0'))));
    }
    writeCase(p);
    // Catches what the check above cannot, a failure of the writer itself; the element may then be
    // partly in the buffer, so the document is not to be used further.
    if (m_xml.hasError())
        throw DataError(QStringLiteral("Der Fall von %1, %2 (Beleg %3) konnte nicht in die Abrechnungsdatei "
                                       "geschrieben werden.")
                            .arg(p.lastName, p.firstName, p.receiptNumber));
}

// Attributes must follow their start element directly, so those of "Rezept" have to be complete
// before "Position" is opened.
void EdlDocument::writeCase(const EdlPrescription& p)
{
    const auto personal = [&p](const QString& value) { return p.insuredFound ? value : QString(); };
    m_xml.writeStartElement(QStringLiteral("Rezept"));
    m_xml.writeAttribute(QStringLiteral("Zuzahlung"), QStringLiteral("0"));
    m_xml.writeAttribute(QStringLiteral("Rezept-ID"), p.receiptNumber);
    m_xml.writeAttribute(QStringLiteral("Versichertennummer"), personal(p.insuranceNo));
    m_xml.writeAttribute(QStringLiteral("Name"), personal(p.lastName));
    m_xml.writeAttribute(QStringLiteral("Vorname"), personal(p.firstName));
    m_xml.writeAttribute(QStringLiteral("Versichertenstatus"), personal(p.status));
    m_xml.writeAttribute(QStringLiteral("Strasse"), personal(p.street));
    m_xml.writeAttribute(QStringLiteral("PLZ"), personal(p.postalCode));
    m_xml.writeAttribute(QStringLiteral("Ort"), personal(p.city));
    m_xml.writeAttribute(QStringLiteral("Geburtsdatum"), personal(IsoDate(p.birthDate)));
    m_xml.writeAttribute(QStringLiteral("BSNR"), personal(p.bsnr));
    m_xml.writeAttribute(QStringLiteral("LANR"), personal(p.doctorNo));
    m_xml.writeAttribute(QStringLiteral("KVK-IK"), personal(p.insurerIk));
    m_xml.writeAttribute(QStringLiteral("Ausstelldatum"), personal(IsoDate(p.issued)));
    // "TK" is the tariff area followed by three zeros: area 4 gives "4000", no area gives "000". A
    // case without visits has no "TK" at all.
    if (m_dataCentre) {
        m_xml.writeAttribute(QStringLiteral("GKZ"), personal(p.gkz));
        m_xml.writeAttribute(QStringLiteral("Genehmigungsdatum"), personal(IsoDate(p.approved)));
        m_xml.writeAttribute(QStringLiteral("VO"), personal(QString::number(p.prescriptionUploads)));
        // Set with the first visit.
        if (!p.visits.empty())
            m_xml.writeAttribute(QStringLiteral("TK"),
                                 (p.tariffArea ? QString::number(*p.tariffArea) : QString()) + QStringLiteral("000"));
    }
    // The total is taken as given and not added up from the visits. It keeps two decimals, unlike
    // "Betrag" below: 1250 cents are "12.50" here and "12.5" there.
    m_xml.writeAttribute(QStringLiteral("Gesamtbrutto"), EdlAmountFixed(p.grossTotal));
    m_xml.writeAttribute(QStringLiteral("Therapiebericht"), QStringLiteral("0"));
    m_xml.writeStartElement(QStringLiteral("Position"));
    m_xml.writeAttribute(QStringLiteral("Positionsnummer"), personal(p.positionNumber));
    // Equals the number of "Behandlungsmassnahme" elements that follow; without visits it is 0 and
    // the position stays empty.
    m_xml.writeAttribute(QStringLiteral("Faktor"), QString::number(p.visits.size()));
    for (const EdlPrescription::Visit& visit : p.visits) {
        m_xml.writeStartElement(QStringLiteral("Behandlungsmassnahme"));
        m_xml.writeAttribute(QStringLiteral("Behandlungsdatum"), IsoDate(visit.date));
        if (m_dataCentre) {
            m_xml.writeAttribute(QStringLiteral("Betrag"), EdlAmountShort(visit.price));
            m_xml.writeAttribute(QStringLiteral("eTNB"),
                                 visit.hasSignature ? QStringLiteral("1") : QStringLiteral("0"));
        }
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
    m_xml.writeEndElement();
}

QByteArray EdlDocument::finish()
{
    // Closes the root element still open from the constructor. The error is tested only
    // afterwards, so that a failure in these last writes is noticed too.
    m_xml.writeEndDocument();
    m_buffer.close();
    if (m_xml.hasError())
        throw DataError(QStringLiteral("Die Abrechnungsdatei konnte nicht geschrieben werden."));
    return m_bytes;
}
