#include "data/domain/sepa_writer.h"

#include <QXmlStreamWriter>

#include "data/core/db_error.h"
#include "data/domain/iban.h"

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
    if (onGetTransferHeaderData) {
        xml.writeTextElement(QStringLiteral("MsgId"), transfer.MessageID);
        // The moment in UTC, as the "Z" says.
        xml.writeTextElement(QStringLiteral("CreDtTm"),
                             transfer.CreateDateTime.toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz")) +
                                 u'Z');
        xml.writeTextElement(QStringLiteral("NbOfTxs"), count);
        xml.writeTextElement(QStringLiteral("CtrlSum"), sum);
        WritePath(xml, {QStringLiteral("InitgPty"), QStringLiteral("Nm")}, transfer.Zahlungsempfaenger);
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("PmtInf"));
    if (onGetPaymentHeaderData) {
        xml.writeTextElement(QStringLiteral("PmtInfId"), payment.PmtInfId);
        xml.writeTextElement(QStringLiteral("PmtMtd"), QStringLiteral("DD"));
        xml.writeTextElement(QStringLiteral("BtchBookg"),
                             payment.BtchBookg ? QStringLiteral("true") : QStringLiteral("false"));
        xml.writeTextElement(QStringLiteral("NbOfTxs"), count);
        xml.writeTextElement(QStringLiteral("CtrlSum"), sum);
        xml.writeStartElement(QStringLiteral("PmtTpInf"));
        WritePath(xml, {QStringLiteral("SvcLvl"), QStringLiteral("Cd")}, QStringLiteral("SEPA"));
        WritePath(xml, {QStringLiteral("LclInstrm"), QStringLiteral("Cd")}, payment.CoreMode);
        xml.writeTextElement(QStringLiteral("SeqTp"), SeqTpText(SepaSeqTp));
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("ReqdColltnDt"), IsoDate(payment.ReqdColltnDt));
        WritePath(xml, {QStringLiteral("Cdtr"), QStringLiteral("Nm")}, payment.Cdtr);
        WritePath(xml, {QStringLiteral("CdtrAcct"), QStringLiteral("Id"), QStringLiteral("IBAN")}, payment.CdtrAcct);
        WritePath(
            xml,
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
    for (int i = 0; i < m_records.size(); ++i) {
        const TZorvDevSepaDatensatz& record = m_records[i];
        xml.writeStartElement(QStringLiteral("DrctDbtTxInf"));
        xml.writeStartElement(QStringLiteral("PmtId"));
        xml.writeTextElement(QStringLiteral("InstrId"), QString::number(i + 1));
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
        WritePath(
            xml,
            {QStringLiteral("DbtrAgt"), QStringLiteral("FinInstnId"), QStringLiteral("Othr"), QStringLiteral("Id")},
            kNotProvided);
        WritePath(xml, {QStringLiteral("Dbtr"), QStringLiteral("Nm")}, record.DbtrNm);
        WritePath(xml, {QStringLiteral("DbtrAcct"), QStringLiteral("Id"), QStringLiteral("IBAN")}, record.DbtrIBAN);
        WritePath(xml, {QStringLiteral("RmtInf"), QStringLiteral("Ustrd")}, record.Ustrd);
        xml.writeEndElement();
    }
    xml.writeEndElement(); // PmtInf
    xml.writeEndDocument();
    return out;
}

QString SepaCharText(QChar c)
{
    switch (c.unicode()) {
    case u'&':
        return QStringLiteral("+");
    case u';':
        return QStringLiteral(",");
    case u'ß':
        return QStringLiteral("ss");
    case u'ä':
        return QStringLiteral("ae");
    case u'Ä':
        return QStringLiteral("AE");
    case u'ö':
        return QStringLiteral("oe");
    case u'Ö':
        return QStringLiteral("OE");
    case u'ü':
        return QStringLiteral("ue");
    case u'Ü':
        return QStringLiteral("UE");
    default:
        return QString(c);
    }
}

QString SepaText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += SepaCharText(c);
    return out;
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
