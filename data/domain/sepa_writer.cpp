#include "data/domain/sepa_writer.h"

#include <QList>
#include <QStringView>
#include <QXmlStreamWriter>

#include <optional>

#include "data/core/db_error.h"
#include "data/domain/iban.h"
#include "data/domain/latin_letters.h"
#include "data/domain/latin_transliteration.h"

namespace {

const QString kPainNamespace = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
const QString kSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kNotProvided = QStringLiteral("NOTPROVIDED");

QString SeqTpText(TZorvDevSepaSeqTp type)
{
    switch (type) {
    case TZorvDevSepaSeqTp::stFRST:
        return QStringLiteral("FRST");
    case TZorvDevSepaSeqTp::stRCUR:
        return QStringLiteral("RCUR");
    case TZorvDevSepaSeqTp::stOOFF:
        return QStringLiteral("OOFF");
    case TZorvDevSepaSeqTp::stFNAL:
        return QStringLiteral("FNAL");
    }
    return {};
}

QString IsoDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// <outer><inner>text</inner></outer> for the agent and scheme paths of the message.
void WritePath(QXmlStreamWriter& xml, const QStringList& path, const QString& text)
{
    for (int i = 0; i + 1 < path.size(); ++i)
        xml.writeStartElement(path[i]);
    xml.writeTextElement(path.last(), text);
    for (int i = 0; i + 1 < path.size(); ++i)
        xml.writeEndElement();
}

// A name as the EPC lets it enter a file: at most 70 characters (the schema would take 140, not
// every bank does), cut after the transliteration that makes a name of 27 Han characters 188 long.
QString SepaName(const QString& name)
{
    constexpr int kSepaNameLaenge = 70;
    return name.left(kSepaNameLaenge).trimmed();
}

// Letters, digits and the signs of the set German banks accept.
bool IsSepaZeichen(char32_t c)
{
    if (c >= 0x80)
        return false;
    const QChar z{char16_t(c)};
    return (z >= u'a' && z <= u'z') || (z >= u'A' && z <= u'Z') || (z >= u'0' && z <= u'9') ||
           QStringView(u" /-?:().,'+").contains(z);
}

// The group header: the message, its moment, the number and sum of the debits.
void WriteGroupHeader(QXmlStreamWriter& xml, const TZorvDevSepaTransferHeader& transfer, const QString& count,
                      const QString& sum)
{
    xml.writeTextElement(QStringLiteral("MsgId"), transfer.MessageID);
    // The moment in UTC, as the "Z" says.
    xml.writeTextElement(QStringLiteral("CreDtTm"),
                         transfer.CreateDateTime.toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz")) + u'Z');
    xml.writeTextElement(QStringLiteral("NbOfTxs"), count);
    xml.writeTextElement(QStringLiteral("CtrlSum"), sum);
    WritePath(xml, {QStringLiteral("InitgPty"), QStringLiteral("Nm")}, SepaName(transfer.Zahlungsempfaenger));
}

// The payment's own header: the sequence, the collection day, the creditor with account and scheme id.
void WritePaymentHeader(QXmlStreamWriter& xml, const TZorvDevSepaPaymentHeader& payment, TZorvDevSepaSeqTp seqTp,
                        const QString& count, const QString& sum)
{
    xml.writeTextElement(QStringLiteral("PmtInfId"), payment.PmtInfId);
    xml.writeTextElement(QStringLiteral("PmtMtd"), QStringLiteral("DD"));
    xml.writeTextElement(QStringLiteral("BtchBookg"),
                         payment.BtchBookg ? QStringLiteral("true") : QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("NbOfTxs"), count);
    xml.writeTextElement(QStringLiteral("CtrlSum"), sum);
    xml.writeStartElement(QStringLiteral("PmtTpInf"));
    WritePath(xml, {QStringLiteral("SvcLvl"), QStringLiteral("Cd")}, QStringLiteral("SEPA"));
    WritePath(xml, {QStringLiteral("LclInstrm"), QStringLiteral("Cd")}, payment.CoreMode);
    xml.writeTextElement(QStringLiteral("SeqTp"), SeqTpText(seqTp));
    xml.writeEndElement();
    xml.writeTextElement(QStringLiteral("ReqdColltnDt"), IsoDate(payment.ReqdColltnDt));
    WritePath(xml, {QStringLiteral("Cdtr"), QStringLiteral("Nm")}, SepaName(payment.Cdtr));
    WritePath(xml, {QStringLiteral("CdtrAcct"), QStringLiteral("Id"), QStringLiteral("IBAN")}, payment.CdtrAcct);
    WritePath(xml,
              {QStringLiteral("CdtrAgt"), QStringLiteral("FinInstnId"), QStringLiteral("Othr"), QStringLiteral("Id")},
              kNotProvided);
    xml.writeTextElement(QStringLiteral("ChrgBr"), QStringLiteral("SLEV"));
    xml.writeStartElement(QStringLiteral("CdtrSchmeId"));
    xml.writeStartElement(QStringLiteral("Id"));
    xml.writeStartElement(QStringLiteral("PrvtId"));
    xml.writeStartElement(QStringLiteral("Othr"));
    xml.writeTextElement(QStringLiteral("Id"), payment.PrvtId);
    WritePath(xml, {QStringLiteral("SchmeNm"), QStringLiteral("Prtry")}, QStringLiteral("SEPA"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

// One debit, numbered from 1: its ids, amount, mandate and debtor.
void WriteDebit(QXmlStreamWriter& xml, int number, const TZorvDevSepaDatensatz& record)
{
    xml.writeStartElement(QStringLiteral("DrctDbtTxInf"));
    xml.writeStartElement(QStringLiteral("PmtId"));
    xml.writeTextElement(QStringLiteral("InstrId"), QString::number(number));
    xml.writeTextElement(QStringLiteral("EndToEndId"), record.EndToEndId);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("InstdAmt"));
    xml.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    xml.writeCharacters(SepaAmountText(record.Betrag));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("DrctDbtTx"));
    xml.writeStartElement(QStringLiteral("MndtRltdInf"));
    xml.writeTextElement(QStringLiteral("MndtId"), record.MndtId);
    xml.writeTextElement(QStringLiteral("DtOfSgntr"), IsoDate(record.DtOfSgntr));
    xml.writeTextElement(QStringLiteral("AmdmntInd"), QStringLiteral("false"));
    xml.writeEndElement();
    xml.writeEndElement();
    WritePath(xml,
              {QStringLiteral("DbtrAgt"), QStringLiteral("FinInstnId"), QStringLiteral("Othr"), QStringLiteral("Id")},
              kNotProvided);
    WritePath(xml, {QStringLiteral("Dbtr"), QStringLiteral("Nm")}, SepaName(record.DbtrNm));
    WritePath(xml, {QStringLiteral("DbtrAcct"), QStringLiteral("Id"), QStringLiteral("IBAN")}, record.DbtrIBAN);
    WritePath(xml, {QStringLiteral("RmtInf"), QStringLiteral("Ustrd")}, record.Ustrd);
    xml.writeEndElement();
}

} // namespace

TZorvDevSepaDatensatz& TZorvDevSepaWriter::AddDatensatz()
{
    m_records.append(TZorvDevSepaDatensatz{});
    return m_records.last();
}

Money TZorvDevSepaWriter::Summe() const
{
    Money sum;
    for (const TZorvDevSepaDatensatz& record : m_records)
        sum += record.Betrag;
    return sum;
}

QByteArray TZorvDevSepaWriter::BuildDocument() const
{
    TZorvDevSepaTransferHeader transfer;
    if (onGetTransferHeaderData)
        onGetTransferHeaderData(transfer);
    TZorvDevSepaPaymentHeader payment;
    if (onGetPaymentHeaderData) {
        onGetPaymentHeaderData(payment);
        payment.CoreMode = payment.CoreMode.toUpper();
        if (payment.CoreMode != QLatin1String("CORE") && payment.CoreMode != QLatin1String("COR1"))
            throw DataError(QStringLiteral("Falscher CORE Mode - CORE und COR1 zulässig"));
    }
    const QString count = QString::number(m_records.size());
    const QString sum = m_records.isEmpty() ? QStringLiteral("0.00") : SepaAmountText(Summe());

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kPainNamespace);
    xml.writeNamespace(kSchemaInstance, QStringLiteral("xsi"));
    xml.writeStartElement(kPainNamespace, QStringLiteral("Document"));
    xml.writeAttribute(kSchemaInstance, QStringLiteral("schemaLocation"),
                       kPainNamespace + QStringLiteral(" pain.008.001.02.xsd"));
    xml.writeStartElement(QStringLiteral("CstmrDrctDbtInitn"));

    xml.writeStartElement(QStringLiteral("GrpHdr"));
    if (onGetTransferHeaderData)
        WriteGroupHeader(xml, transfer, count, sum);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("PmtInf"));
    if (onGetPaymentHeaderData)
        WritePaymentHeader(xml, payment, SepaSeqTp, count, sum);
    for (int i = 0; i < m_records.size(); ++i)
        WriteDebit(xml, i + 1, m_records[i]);
    xml.writeEndElement(); // PmtInf
    xml.writeEndDocument();
    return out;
}

namespace {

// A character in the banks' set as German usage writes it, a Latin letter as its plain letters;
// nullopt for any other character.
std::optional<QString> SepaZeichenText(char32_t c)
{
    switch (c) {
    case U'&':
        return QStringLiteral("+");
    case U';':
        return QStringLiteral(",");
    case U'ß':
        return QStringLiteral("ss");
    case U'ä':
        return QStringLiteral("ae");
    case U'Ä':
        return QStringLiteral("AE");
    case U'ö':
        return QStringLiteral("oe");
    case U'Ö':
        return QStringLiteral("OE");
    case U'ü':
        return QStringLiteral("ue");
    case U'Ü':
        return QStringLiteral("UE");
    default:
        break;
    }
    if (IsSepaZeichen(c))
        return QString(QChar(char16_t(c)));
    return PlainLatinLetters(c);
}

// A combining mark or a format character (zero-width joiner), which has no sound of its own.
bool IsTeilDesZeichens(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing || category == QChar::Other_Format;
}

} // namespace

QString SepaCharText(char32_t c)
{
    // Banks refuse a file with any other character.
    return SepaZeichenText(c).value_or(QStringLiteral(" "));
}

QString SepaCharText(QChar c)
{
    return SepaCharText(char32_t(c.unicode()));
}

QString SepaText(const QString& text)
{
    // Composed first, so that a letter and its separate mark count as one letter.
    const QList<uint> zeichen = text.normalized(QString::NormalizationForm_C).toUcs4();
    QString out;
    out.reserve(text.size());
    // Letters of other scripts are transliterated a run at a time (a letter's sound may depend on
    // its neighbours); German letters keep the German way ("ü" → "ue"), which ICU does not know.
    QString fremd;
    const auto transliterate = [&out, &fremd] {
        for (const uint c : LatinTransliteration(fremd).toUcs4())
            out += SepaCharText(char32_t(c));
        fremd.clear();
    };
    for (qsizetype i = 0; i < zeichen.size(); ++i) {
        const char32_t z = char32_t(zeichen[i]);
        // A vowel sign, point or joiner belongs to the letter before it: ICU reads "सु" as "su",
        // the consonant alone as "sa".
        if (!fremd.isEmpty() && IsTeilDesZeichens(z)) {
            fremd += QString::fromUcs4(&z, 1);
            continue;
        }
        if (std::optional<QString> text = SepaZeichenText(z)) {
            if (!fremd.isEmpty())
                transliterate();
            // A capital umlaut in a word of small letters as German writes it: "Öztürk" → "Oeztuerk",
            // "ÖZTÜRK" → "OEZTUERK".
            if ((z == U'Ä' || z == U'Ö' || z == U'Ü') && i + 1 < zeichen.size() &&
                QChar::isLower(char32_t(zeichen[i + 1])) && (i == 0 || !QChar::isUpper(char32_t(zeichen[i - 1]))))
                (*text)[1] = u'e';
            out += *text;
        } else {
            fremd += QString::fromUcs4(&z, 1);
        }
    }
    transliterate();
    // A replaced character leaves no run of blanks and no blank at either end.
    return out.simplified();
}

QString SepaAmountText(Money amount)
{
    QString text = amount.toDecimalText();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString SepaDatensatzFehler(const TZorvDevSepaDatensatz& record)
{
    if (!IsValidIban(record.DbtrIBAN))
        return QStringLiteral("Ungültige IBAN des Zahlungspflichtigen (%1)").arg(record.DbtrIBAN);
    if (record.DbtrNm.trimmed().isEmpty())
        return QStringLiteral("Kein Name des Zahlungspflichtigen");
    if (record.Betrag < Money::fromCents(1))
        return QStringLiteral("Ungültiger Betrag (%1)").arg(record.Betrag.toDecimalText());
    if (!record.DtOfSgntr.isValid())
        return QStringLiteral("Kein Datum der Mandatserteilung");
    return {};
}

QString SepaGlaeubigerFehler(const QString& name, const QString& iban, const QString& glaeubigerId)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Kein Kontoinhaber des Empfängerkontos");
    if (!IsValidIban(iban))
        return QStringLiteral("Ungültige IBAN des Empfängerkontos (%1)").arg(iban);
    if (!IsValidGlaeubigerId(glaeubigerId))
        return QStringLiteral("Ungültige Gläubiger-ID (%1)").arg(glaeubigerId);
    return {};
}
