/*
 * Reads a direct-debit message once from start to end and collects what breaks the rules in a
 * fixed table. SepaPruefung keeps the path of open elements, and when an element without children
 * closes, its path selects a rule and its text is tested against it. Faults within a debit are
 * held back until the debit ends, because its EndToEndId is needed to label them. Required fields
 * are settled by comparing the table with the paths seen, at the end of a debit for its own fields
 * and at the end of the document for the headers. XML that cannot be parsed yields a single fault
 * in place of the list.
 */
#include "data/domain/sepa_check.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <QXmlStreamReader>

#include "data/domain/iban.h"

namespace {

const QString kSepaPain008 = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
// Relative to the message element, in the same form as the paths in the rule table and the result
// of pfad().
const QString kSepaLastschriftTeil = QStringLiteral("PmtInf/DrctDbtTxInf");

// The kind selects the test in SepaRegelVerletzung. Betrag and Summe are separate because a sum
// may be zero and have more digits than one debit.
enum class SepaFeldArt { Text, Id, Code, Iban, Bic, GlaeubigerId, Betrag, Summe, Anzahl, Datum, Zeitpunkt };

// The rule of one field, by its path below CstmrDrctDbtInitn.
struct SepaRegel {
    // Element names joined by "/" and compared exactly, including case.
    const char* pfad;
    // Holds umlauts, so it must be decoded as UTF-8, unlike the plain ASCII path.
    const char* name;
    SepaFeldArt art;
    int laenge;        // most characters of a text or identifier
    // Set for the kind Code and null for the others; SepaRegelVerletzung reads it for that kind
    // alone.
    const char* werte; // the codes the schema allows, separated by "|"
    // For a path inside a debit the field is required in each debit, otherwise once in the
    // message.
    bool pflicht;
};

using SepaArt = SepaFeldArt;
// A leaf element without an entry here is reported as not foreseen, so a field newly written to
// the message needs its rule in this table. An agent is identified by BIC or by NOTPROVIDED, hence
// both entries are optional.
const SepaRegel kSepaRegeln[] = {
    {"GrpHdr/MsgId", "Nachrichten-ID", SepaArt::Id, 35, nullptr, true},
    {"GrpHdr/CreDtTm", "Erstellungszeitpunkt", SepaArt::Zeitpunkt, 0, nullptr, true},
    {"GrpHdr/NbOfTxs", "Anzahl der Lastschriften", SepaArt::Anzahl, 0, nullptr, true},
    {"GrpHdr/CtrlSum", "Summe der Lastschriften", SepaArt::Summe, 0, nullptr, false},
    {"GrpHdr/InitgPty/Nm", "Name des Einreichers", SepaArt::Text, 70, nullptr, true},
    {"PmtInf/PmtInfId", "Zahlungsblock-ID", SepaArt::Id, 35, nullptr, true},
    {"PmtInf/PmtMtd", "Zahlungsart", SepaArt::Code, 0, "DD", true},
    {"PmtInf/BtchBookg", "Sammelbuchung", SepaArt::Code, 0, "true|false", false},
    {"PmtInf/NbOfTxs", "Anzahl der Lastschriften", SepaArt::Anzahl, 0, nullptr, false},
    {"PmtInf/CtrlSum", "Summe der Lastschriften", SepaArt::Summe, 0, nullptr, false},
    {"PmtInf/PmtTpInf/SvcLvl/Cd", "Service-Level", SepaArt::Code, 0, "SEPA", true},
    {"PmtInf/PmtTpInf/LclInstrm/Cd", "Lastschriftart", SepaArt::Code, 0, "CORE|COR1|B2B", true},
    {"PmtInf/PmtTpInf/SeqTp", "Sequenz", SepaArt::Code, 0, "FRST|RCUR|OOFF|FNAL", true},
    {"PmtInf/ReqdColltnDt", "Fälligkeitsdatum", SepaArt::Datum, 0, nullptr, true},
    {"PmtInf/Cdtr/Nm", "Name des Zahlungsempfängers", SepaArt::Text, 70, nullptr, true},
    {"PmtInf/CdtrAcct/Id/IBAN", "IBAN des Zahlungsempfängers", SepaArt::Iban, 0, nullptr, true},
    {"PmtInf/CdtrAgt/FinInstnId/BIC", "BIC des Zahlungsempfängers", SepaArt::Bic, 0, nullptr, false},
    {"PmtInf/CdtrAgt/FinInstnId/Othr/Id", "Kreditinstitut des Zahlungsempfängers", SepaArt::Code, 0, "NOTPROVIDED",
     false},
    {"PmtInf/ChrgBr", "Entgeltverrechnung", SepaArt::Code, 0, "SLEV", false},
    {"PmtInf/CdtrSchmeId/Id/PrvtId/Othr/Id", "Gläubiger-ID", SepaArt::GlaeubigerId, 35, nullptr, true},
    {"PmtInf/CdtrSchmeId/Id/PrvtId/Othr/SchmeNm/Prtry", "Art der Gläubiger-ID", SepaArt::Code, 0, "SEPA", true},
    {"PmtInf/DrctDbtTxInf/PmtId/InstrId", "Auftragsnummer", SepaArt::Id, 35, nullptr, false},
    {"PmtInf/DrctDbtTxInf/PmtId/EndToEndId", "Ende-zu-Ende-Referenz", SepaArt::Id, 35, nullptr, true},
    {"PmtInf/DrctDbtTxInf/InstdAmt", "Betrag", SepaArt::Betrag, 0, nullptr, true},
    {"PmtInf/DrctDbtTxInf/DrctDbtTx/MndtRltdInf/MndtId", "Mandatsreferenz", SepaArt::Id, 35, nullptr, true},
    {"PmtInf/DrctDbtTxInf/DrctDbtTx/MndtRltdInf/DtOfSgntr", "Datum der Mandatserteilung", SepaArt::Datum, 0, nullptr,
     true},
    {"PmtInf/DrctDbtTxInf/DrctDbtTx/MndtRltdInf/AmdmntInd", "Mandatsänderung", SepaArt::Code, 0, "true|false", false},
    {"PmtInf/DrctDbtTxInf/DbtrAgt/FinInstnId/BIC", "BIC des Zahlungspflichtigen", SepaArt::Bic, 0, nullptr, false},
    {"PmtInf/DrctDbtTxInf/DbtrAgt/FinInstnId/Othr/Id", "Kreditinstitut des Zahlungspflichtigen", SepaArt::Code, 0,
     "NOTPROVIDED", false},
    {"PmtInf/DrctDbtTxInf/Dbtr/Nm", "Name des Zahlungspflichtigen", SepaArt::Text, 70, nullptr, true},
    {"PmtInf/DrctDbtTxInf/DbtrAcct/Id/IBAN", "IBAN des Zahlungspflichtigen", SepaArt::Iban, 0, nullptr, true},
    {"PmtInf/DrctDbtTxInf/RmtInf/Ustrd", "Verwendungszweck", SepaArt::Text, 140, nullptr, false},
};

// Null means the path has no rule, which blatt() turns into a fault.
const SepaRegel* SepaRegelFuer(const QString& pfad)
{
    for (const SepaRegel& regel : kSepaRegeln) {
        if (pfad == QLatin1String(regel.pfad))
            return &regel;
    }
    return nullptr;
}

bool IsSepaLastschriftFeld(const SepaRegel& regel)
{
    // The added slash limits the match to fields below the debit, so an element whose name merely
    // begins the same way is not taken for one.
    return QString::fromLatin1(regel.pfad).startsWith(kSepaLastschriftTeil + u'/');
}

QString SepaFeldName(const SepaRegel& regel)
{
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(regel.name), QLatin1String(regel.pfad));
}

// The characters every bank of the SEPA area takes: Latin letters, digits, blank and / - ? : ( ) . , ' +
bool IsSepaSatzZeichen(QChar c)
{
    // Plain ranges rather than QChar::isLetter, which would also accept "ä" and letters of other
    // scripts.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           QStringView(u" /-?:().,'+").contains(c);
}

// Returns the first fault found, or an empty string when the text holds. The flag kennung adds the
// stricter rules for identifiers.
QString SepaTextFehler(const QString& text, int laenge, bool kennung)
{
    // Concerns an element that is present without text; one that is absent is reported by
    // fehlende() as "fehlt".
    if (text.isEmpty())
        return QStringLiteral("leer");
    if (text.size() > laenge)
        return QStringLiteral("%1 Zeichen, höchstens %2 erlaubt").arg(text.size()).arg(laenge);
    for (const QChar c : text) {
        // A blank is allowed in a name or purpose but not in an identifier: "A 1" holds as Text
        // and fails as Id.
        if (!IsSepaSatzZeichen(c) || (kennung && c == u' '))
            return QStringLiteral("das Zeichen \"%1\" ist im SEPA-Zeichensatz nicht erlaubt").arg(c);
    }
    // An identifier neither starts nor ends with "/" nor holds "//".
    if (kennung && (text.startsWith(u'/') || text.endsWith(u'/') || text.contains(QLatin1String("//"))))
        return QStringLiteral("\"/\" am Anfang oder Ende oder \"//\" ist nicht erlaubt");
    return {};
}

// The patterns of the schema's types, whole texts only.
QRegularExpression SepaMuster(const char* muster)
{
    // anchoredPattern makes the expression cover the whole text; otherwise hasMatch would be
    // content with a fitting piece in the middle of a wrong value.
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(muster)));
}
const QRegularExpression kSepaIbanMuster = SepaMuster("[A-Z]{2}[0-9]{2}[a-zA-Z0-9]{1,30}");
// Eight characters, or eleven with the optional last group.
const QRegularExpression kSepaBicMuster = SepaMuster("[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?");
// The EPC's bounds of one debit: 0.01 to 999999999.99 euros, at most two decimals.
const QRegularExpression kSepaBetragMuster = SepaMuster("[0-9]{1,9}(\\.[0-9]{1,2})?");
// Left unanchored on purpose, as it looks for one digit other than 0 anywhere in the amount.
const QRegularExpression kSepaNichtNull(QStringLiteral("[1-9]"));
// Zero is allowed here, unlike for a single debit.
const QRegularExpression kSepaSummeMuster = SepaMuster("[0-9]{1,16}(\\.[0-9]{1,2})?");
// Tests the form of the number, not whether it agrees with the debits in the message.
const QRegularExpression kSepaAnzahlMuster = SepaMuster("[0-9]{1,15}");
const QRegularExpression kSepaDatumMuster = SepaMuster("[0-9]{4}-[0-9]{2}-[0-9]{2}");
const QRegularExpression kSepaZeitMuster =
    SepaMuster("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]{1,3})?(Z|[+-][0-9]{2}:[0-9]{2})?");

bool SepaPasst(const QString& text, const QRegularExpression& muster)
{
    return muster.match(text).hasMatch();
}

QString SepaUngueltig(const QString& text)
{
    return QStringLiteral("ungültiger Wert \"%1\"").arg(text);
}

// An empty result means the value holds. The switch has no default, so a compiler that warns about
// unhandled enumerators points here when a kind is added.
QString SepaRegelVerletzung(const SepaRegel& regel, const QString& text)
{
    switch (regel.art) {
    case SepaArt::Text:
        return SepaTextFehler(text, regel.laenge, false);
    case SepaArt::Id:
        return SepaTextFehler(text, regel.laenge, true);
    case SepaArt::GlaeubigerId: {
        const QString fehler = SepaTextFehler(text, regel.laenge, true);
        // A character or length fault is reported first because it says more than "ungültiger
        // Wert"; the identifier's own check is asked once the text has passed.
        return fehler.isEmpty() && !IsValidGlaeubigerId(text) ? SepaUngueltig(text) : fehler;
    }
    case SepaArt::Code:
        // The list is split and compared entry by entry: from "CORE|COR1|B2B" the value "COR1"
        // passes, while "COR" fails although it occurs in the string.
        return QString::fromLatin1(regel.werte).split(u'|').contains(text) ? QString() : SepaUngueltig(text);
    case SepaArt::Iban:
        // The pattern checks the form the schema demands, then IsValidIban has to agree as well.
        return SepaPasst(text, kSepaIbanMuster) && IsValidIban(text) ? QString() : SepaUngueltig(text);
    case SepaArt::Bic:
        return SepaPasst(text, kSepaBicMuster) ? QString() : SepaUngueltig(text);
    case SepaArt::Betrag:
        // Two tests are needed: "0.00" fits the pattern but has no digit from 1 to 9, and
        // "1000000000" has one digit too many for it.
        if (!SepaPasst(text, kSepaBetragMuster) || !text.contains(kSepaNichtNull))
            return QStringLiteral("ungültiger Betrag \"%1\": 0.01 bis 999999999.99 mit höchstens zwei "
                                  "Nachkommastellen")
                .arg(text);
        return {};
    case SepaArt::Summe:
        return SepaPasst(text, kSepaSummeMuster) ? QString() : SepaUngueltig(text);
    case SepaArt::Anzahl:
        return SepaPasst(text, kSepaAnzahlMuster) ? QString() : SepaUngueltig(text);
    case SepaArt::Datum:
        // The pattern fixes the digits and dashes, QDate the calendar: a 30 February has the right
        // form and is still refused.
        return SepaPasst(text, kSepaDatumMuster) && QDate::fromString(text, Qt::ISODate).isValid()
                   ? QString()
                   : SepaUngueltig(text);
    case SepaArt::Zeitpunkt:
        // The first ten characters are the date part, tested like a Datum.
        return SepaPasst(text, kSepaZeitMuster) && QDate::fromString(text.left(10), Qt::ISODate).isValid()
                   ? QString()
                   : SepaUngueltig(text);
    }
    return {};
}

// The reader's walk through one message: the fields of the headers, and those of each debit
// until its end names the debit.
class SepaPruefung {
public:
    explicit SepaPruefung(const QByteArray& xml) : m_reader(xml) {}

    // Good for one call, since the reader is used up and the collected state is not reset.
    QList<SepaFeldFehler> run()
    {
        // atEnd() is also true after a parse error, so broken XML ends the loop too.
        while (!m_reader.atEnd()) {
            m_reader.readNext();
            if (m_reader.isStartElement())
                start();
            else if (m_reader.isCharacters())
                m_text += m_reader.text();
            else if (m_reader.isEndElement())
                end();
        }
        // Faults collected up to the break are dropped, because fields after it would wrongly
        // appear as missing.
        if (m_reader.hasError())
            return {
                {QStringLiteral("Datei"), QString(), QStringLiteral("kein lesbares XML: ") + m_reader.errorString()}};
        // Has to wait until the whole document is read, when m_gesehen is complete.
        fehlende(m_gesehen, false, QString());
        return m_fehler;
    }

private:
    // Drops the two outer elements: Document/CstmrDrctDbtInitn/GrpHdr/MsgId becomes GrpHdr/MsgId.
    // For those two themselves the result is empty.
    QString pfad() const { return m_pfad.mid(2).join(u'/'); }

    void start()
    {
        // Marks the parent before the new element is pushed, so that end() does not treat the
        // parent as a field.
        if (!m_hatKind.isEmpty())
            m_hatKind.last() = true;
        m_pfad.append(m_reader.name().toString());
        m_hatKind.append(false);
        // Discards the line breaks and indentation that stood before this element.
        m_text.clear();
        // The root must match in name and namespace. The walk goes on after a mismatch, so the
        // field faults are listed as well.
        if (m_pfad.size() == 1 &&
            (m_reader.name() != QLatin1String("Document") || m_reader.namespaceUri() != kSepaPain008))
            m_fehler.append({QStringLiteral("Document"), QString(), QStringLiteral("keine Nachricht pain.008.001.02")});
        const QString wo = pfad();
        if (wo == kSepaLastschriftTeil) {
            m_lastschrift.clear();
            m_inLastschrift = true;
        } else if (wo == kSepaLastschriftTeil + QStringLiteral("/InstdAmt") &&
                   m_reader.attributes().value(QStringLiteral("Ccy")) != QLatin1String("EUR")) {
            // Checked at the start tag, where the reader offers the attributes. A missing Ccy
            // reads as empty and is a fault too. The id stays empty here until end() fills it in.
            m_lastschriftFehler.append(
                {QStringLiteral("Währung (%1/@Ccy)").arg(wo), QString(), QStringLiteral("nicht EUR")});
        }
    }

    void end()
    {
        const QString wo = pfad();
        // Elements with children are containers and have no rule of their own. The depth test
        // leaves out the two outer elements, whose path would be empty.
        if (!m_hatKind.last() && m_pfad.size() > 2)
            blatt(wo);
        if (wo == kSepaLastschriftTeil) {
            // Runs before the held-back faults are added, so the missing fields of a debit come
            // first in the list.
            fehlende(m_lastschrift, true, m_endToEndId);
            // The id is entered now because a fault may have been found before EndToEndId was
            // read.
            for (SepaFeldFehler& f : m_lastschriftFehler)
                f.endToEndId = m_endToEndId;
            m_fehler += m_lastschriftFehler;
            m_lastschriftFehler.clear();
            // Cleared so that a following debit without an id does not show this one's.
            m_endToEndId.clear();
            m_inLastschrift = false;
        }
        // Both lists grow in start() and shrink here together; the path must have been taken
        // before this.
        m_pfad.removeLast();
        m_hatKind.removeLast();
    }

    // Records the path as seen before testing the value, so a field with a wrong value is not
    // reported as missing too.
    void blatt(const QString& wo)
    {
        const SepaRegel* regel = SepaRegelFuer(wo);
        QList<SepaFeldFehler>& liste = m_inLastschrift ? m_lastschriftFehler : m_fehler;
        if (!regel) {
            liste.append({wo, QString(), QStringLiteral("in einer Lastschrift-Nachricht nicht vorgesehen")});
            return;
        }
        (m_inLastschrift ? m_lastschrift : m_gesehen).insert(wo);
        // Kept even if the id breaks its own rule, so that the faults of the debit can still be
        // matched to it.
        if (wo == kSepaLastschriftTeil + QStringLiteral("/PmtId/EndToEndId"))
            m_endToEndId = m_text;
        const QString grund = SepaRegelVerletzung(*regel, m_text);
        if (!grund.isEmpty())
            liste.append({SepaFeldName(*regel), QString(), grund});
    }

    // The required fields of the headers (at the end) or of one debit that the walk did not meet.
    void fehlende(const QSet<QString>& gesehen, bool lastschrift, const QString& endToEndId)
    {
        // Goes through the rules in table order, which sets the order of the missing fields.
        for (const SepaRegel& regel : kSepaRegeln) {
            if (regel.pflicht && IsSepaLastschriftFeld(regel) == lastschrift &&
                !gesehen.contains(QLatin1String(regel.pfad)))
                m_fehler.append({SepaFeldName(regel), endToEndId, QStringLiteral("fehlt")});
        }
    }

    QXmlStreamReader m_reader;
    // Names of the open elements, from the root down to the current one.
    QStringList m_pfad;
    // Runs parallel to m_pfad and tells whether that element has had a child element.
    QList<bool> m_hatKind;
    // Text since the last start tag. It is appended to because the reader may deliver one
    // element's text in several pieces.
    QString m_text;
    // Paths of the header fields met so far; m_lastschrift holds those of the current debit and is
    // emptied when the next one starts.
    QSet<QString> m_gesehen;
    QSet<QString> m_lastschrift;
    bool m_inLastschrift = false;
    QString m_endToEndId;
    // Faults of the open debit, moved to m_fehler once it closes.
    QList<SepaFeldFehler> m_lastschriftFehler;
    QList<SepaFeldFehler> m_fehler;
};

} // namespace

QList<SepaFeldFehler> SepaNachrichtFehler(const QByteArray& xml)
{
    // A fresh object for each message, so nothing carries over between calls.
    return SepaPruefung(xml).run();
}
