/*
 * Turns the three XML documents of an eGK into the flat fields of the insurance record. Each
 * document is decoded to text, read under limits into a small element tree and then queried by
 * local name, where a missing element simply yields an empty string. PD is mapped first, then VD,
 * then GVD if the card has one. The status fields come last because they combine all three: birth
 * date and sex from PD, the insurance type from VD, the group and DMP marks from GVD.
 */
#include "components/cardreader/egk_documents.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <vector>

#include "data/core/bounded_reader.h"
#include "data/core/windows1252.h"

namespace {

// Elements only, flat so that depth costs no stack.
class XmlTree {
public:
    // Index standing for a missing node. The lookups below accept it, so they can be chained
    // without a check after each step.
    static constexpr int None = -1;

    XmlTree(const QByteArray& document, const QString& what);

    int root() const { return m_root; }
    // First child element of that local name; None when the node or the child is missing.
    int child(int node, QStringView name) const
    {
        if (node == None)
            return None;
        for (int c : m_nodes[node].children)
            if (m_nodes[c].name == name)
                return c;
        return None;
    }
    bool hasChildren(int node) const { return node != None && !m_nodes[node].children.empty(); }
    // The element's own text, trimmed and cut; empty for a missing element.
    QString value(int node, QStringView name, int maxLength = -1) const
    {
        const int c = child(node, name);
        if (c == None)
            return {};
        // Trimmed before the cut, so that leading blanks use up none of maxLength; a negative
        // maxLength means no cut.
        const QString text = m_nodes[c].text.trimmed();
        return maxLength < 0 ? text : text.left(maxLength);
    }

private:
    // Children are indices into m_nodes, in document order. They stay valid when the vector grows,
    // where pointers or references would not.
    struct Node {
        QString name;
        QString text;
        std::vector<int> children;
    };
    std::vector<Node> m_nodes;
    int m_root = None;
};

XmlTree::XmlTree(const QByteArray& document, const QString& what)
{
    ReadBounds bounds;
    bounds.bytes = MaxXmlBytes;
    bounds.depth = MaxXmlDepth;
    bounds.elements = MaxXmlElements;
    bounds.attributesPerElement = MaxXmlAttributesPerElement;
    bounds.attributes = MaxXmlAttributes;
    bounds.tokenLength = MaxXmlTokenLength;
    // Indices of the elements still open, innermost last. Its top is the parent of the next start
    // element and the owner of the next text.
    std::vector<int> open;
    try {
        ReadBoundedXml(DecodeXmlDocument(document), what, bounds, [this, &open](const QXmlStreamReader& reader) {
            switch (reader.tokenType()) {
            case QXmlStreamReader::StartElement: {
                const int index = static_cast<int>(m_nodes.size());
                m_nodes.push_back({reader.name().toString(), {}, {}});
                if (open.empty())
                    m_root = index;
                else
                    m_nodes[open.back()].children.push_back(index);
                open.push_back(index);
                break;
            }
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                // Text can arrive in several pieces, so it is appended. Whitespace outside the
                // root element has no owner and is dropped.
                if (!open.empty())
                    m_nodes[open.back()].text += reader.text();
                break;
            default:
                break;
            }
        });
    } catch (const InputRefused& refused) {
        throw CardDataError(QStringLiteral("Die eGK-Daten (%1) sind fehlerhaft: %2 (Zeile %3, Spalte %4)")
                                .arg(what, refused.reason())
                                .arg(refused.line())
                                .arg(refused.column()));
    }
}

// ISO-8859-15 differs from Latin-1 in eight places; Windows-1252 in the range 80-9F.
QString decodeSingleByte(const QByteArray& bytes, bool windows1252)
{
    // The five bytes Windows-1252 leaves undefined are no text of a card.
    if (windows1252)
        return DecodeWindows1252(bytes, u'\uFFFD');
    QString text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and match none of the cases
        // without this cast.
        const auto b = static_cast<unsigned char>(ch);
        // All bytes not listed below keep their value as the code point, as in Latin-1.
        char16_t c = b;
        switch (b) {
        case 0xA4:
            c = 0x20AC;
            break;
        case 0xA6:
            c = 0x0160;
            break;
        case 0xA8:
            c = 0x0161;
            break;
        case 0xB4:
            c = 0x017D;
            break;
        case 0xB8:
            c = 0x017E;
            break;
        case 0xBC:
            c = 0x0152;
            break;
        case 0xBD:
            c = 0x0153;
            break;
        case 0xBE:
            c = 0x0178;
            break;
        default:
            break;
        }
        text.append(QChar(c));
    }
    return text;
}

// Second character of the status. For rsa "1" it depends on sex and century of birth: a woman born
// in 1985 falls into column 1 and gets "1", a man born in 2003 into column 2 and gets "8". For
// other values only the sex counts.
QString birthYearStatusCode(const QString& rsa, const QString& sex, int year)
{
    const int column = year < 1900 ? 0 : (year <= 1999 ? 1 : 2);
    static const char* const rsa1W[] = {"5", "1", "7"};
    static const char* const rsa1M[] = {"6", "2", "8"};
    if (rsa == u'1')
        return QString::fromLatin1(sex == u'W' ? rsa1W[column] : rsa1M[column]);
    return sex == u'W' ? QStringLiteral("3") : QStringLiteral("4");
}

// The key is the DMP mark times ten plus the Rechtskreis digit, so the tens choose the programme
// and the 1 or 9 at the end chooses between its two letters. Without a DMP mark the key is just 1
// or 9, and the Rechtskreis itself is returned.
QString statusSupplementByKey(int key, const QString& rechtskreis)
{
    switch (key) {
    case 11:
        return QStringLiteral("M");
    case 19:
        return QStringLiteral("X");
    case 21:
        return QStringLiteral("A");
    case 29:
        return QStringLiteral("C");
    case 31:
        return QStringLiteral("K");
    case 39:
        return QStringLiteral("L");
    case 41:
        return QStringLiteral("E");
    case 49:
        return QStringLiteral("N");
    case 51:
        return QStringLiteral("D");
    case 59:
        return QStringLiteral("F");
    case 61:
        return QStringLiteral("S");
    case 69:
        return QStringLiteral("P");
    default:
        return rechtskreis;
    }
}

// Empty text is no number either, so a missing element gives the fallback.
int toIntOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QString DecodeXmlDocument(const QByteArray& document)
{
    // A UTF-8 byte order mark outranks the declaration, and its three bytes are removed so that
    // the text starts with the document itself.
    if (document.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(document.mid(3));
    // Lower case, because the names below are compared exactly while documents may spell them in
    // capitals.
    const QString encoding = DeclaredXmlEncoding(document).toLower();
    if (encoding == u"iso-8859-15" || encoding == u"iso8859-15" || encoding == u"latin-9" || encoding == u"latin9")
        return decodeSingleByte(document, false);
    if (encoding == u"iso-8859-1" || encoding == u"iso8859-1" || encoding == u"latin1" || encoding == u"latin-1")
        return QString::fromLatin1(document);
    if (encoding == u"windows-1252" || encoding == u"cp1252")
        return decodeSingleByte(document, true);
    if (encoding.isEmpty() || encoding == u"utf-8" || encoding == u"utf8")
        return QString::fromUtf8(document);
    // Any other name is left to Qt; only one that Qt cannot decode is refused.
    QStringDecoder decoder(encoding.toLatin1().constData());
    if (!decoder.isValid())
        throw CardDataError(QStringLiteral("Die eGK-Daten haben einen unbekannten Zeichensatz: ") + encoding);
    return decoder.decode(document);
}

// Fields are written as each document is read, so after an exception the record may be partly
// filled and must not be used.
void ParseEGKData(const TZorvDevCTAPI_EGK& egk, TZorvDevCTAPI_KVK& kvk)
{
    kvk.clear();
    kvk.IsEGK = true;

    const XmlTree pd(egk.PD, QStringLiteral("PD"));
    const int versicherter = pd.child(pd.root(), u"Versicherter");
    kvk.Versichertennummer = pd.value(versicherter, u"Versicherten_ID", 10);
    if (kvk.Versichertennummer.isEmpty())
        throw CardDataError(QStringLiteral("Die eGK-Daten (PD) enthalten keine Versichertennummer."));
    const int person = pd.child(versicherter, u"Person");
    kvk.Titel = pd.value(person, u"Titel", 15);
    kvk.Namenszusatz =
        QString(pd.value(person, u"Namenszusatz") + u' ' + pd.value(person, u"Vorsatzwort")).trimmed().left(15);
    kvk.Vorname = pd.value(person, u"Vorname", 28);
    kvk.Familienname = pd.value(person, u"Nachname", 28);
    const QString geschlecht = pd.value(person, u"Geschlecht", 1);
    const QString geburtsdatum = pd.value(person, u"Geburtsdatum", 8); // YYYYMMDD
    // Reordered to DDMMYYYY: "19850312" becomes "12031985". The status code below relies on the
    // year standing at position 4.
    kvk.Geburtsdatum = geburtsdatum.mid(6, 2) + geburtsdatum.mid(4, 2) + geburtsdatum.left(4);

    int address = pd.child(person, u"StrassenAdresse");
    // An empty street element counts as missing. The postbox address then replaces it in
    // `address`, so that postcode, town and country below come from the same address as the street
    // field.
    if (pd.hasChildren(address)) {
        QString strasse = pd.value(address, u"Strasse", 28);
        const QString hausnummer = pd.value(address, u"Hausnummer", 9);
        if (!hausnummer.isEmpty())
            strasse = strasse.left(27 - hausnummer.size()) + u' ' + hausnummer;
        kvk.Strasse = strasse;
    } else {
        address = pd.child(person, u"PostfachAdresse");
        kvk.Strasse = pd.value(address, u"Postfach", 8);
    }
    kvk.PLZ = pd.value(address, u"Postleitzahl", 7);
    kvk.Ort = pd.value(address, u"Ort", 22);
    kvk.Laendercode = pd.value(pd.child(address, u"Land"), u"Wohnsitzlaendercode", 3);

    const XmlTree vd(egk.VD, QStringLiteral("VD"));
    const int vdVersicherter = vd.child(vd.root(), u"Versicherter");
    const int schutz = vd.child(vdVersicherter, u"Versicherungsschutz");
    const QString ende = vd.value(schutz, u"Ende"); // YYYYMMDD
    // Month and two-digit year: "20271231" becomes "1227".
    kvk.GueltigBis = ende.isEmpty() ? QString() : ende.mid(4, 2) + ende.mid(2, 2);
    int kostentraeger = vd.child(schutz, u"Kostentraeger");
    const int abrechnender = vd.child(kostentraeger, u"AbrechnenderKostentraeger");
    // A billing insurer with content takes the place of the main one for both number and name.
    if (vd.hasChildren(abrechnender))
        kostentraeger = abrechnender;
    // The first two characters are skipped and seven kept: "123456789" gives "3456789".
    kvk.Kassennummer = vd.value(kostentraeger, u"Kostentraegerkennung").mid(2, 7);
    kvk.Kassenname = vd.value(kostentraeger, u"Name", 28);
    const int gkv = vd.child(vd.child(vdVersicherter, u"Zusatzinfos"), u"ZusatzinfosGKV");
    const QString rechtskreis = vd.value(gkv, u"Rechtskreis", 1);
    const QString versichertenart = vd.value(gkv, u"Versichertenart", 1);
    const QString rsaStatus = vd.value(gkv, u"Versichertenstatus_RSA", 1);
    QString wop = vd.value(vd.child(gkv, u"Zusatzinfos_Abrechnung_GKV"), u"WOP");
    // Padded to five digits: "38" becomes "00038", and a missing WOP becomes "00000".
    while (wop.size() < 5)
        wop.prepend(u'0');
    kvk.WOP = wop.left(5);

    QString personengruppe;
    QString dmp;
    if (!egk.GVD.isEmpty()) {
        const XmlTree gvd(egk.GVD, QStringLiteral("GVD"));
        personengruppe = gvd.value(gvd.root(), u"Besondere_Personengruppe", 2);
        dmp = gvd.value(gvd.root(), u"DMP_Kennzeichnung", 2);
    }

    // The size check comes first, since an empty value has no character to look at.
    auto oneOf = [](const QString& value, QStringView chars) { return value.size() == 1 && chars.contains(value[0]); };
    // With any of the three marks missing or out of range, Status and Statusergaenzung both stay
    // as clear() left them.
    if (oneOf(rechtskreis, u"19") && oneOf(versichertenart, u"135") && oneOf(rsaStatus, u"012")) {
        if (rsaStatus == u'0') {
            // Without an RSA mark the birth year plays no part: insurance type "1" gives "1000".
            kvk.Status = versichertenart + QStringLiteral("000");
        } else {
            // A missing or non-numeric birth year becomes -1 and fails the check below, which
            // leaves Status unset.
            const int year = toIntOr(kvk.Geburtsdatum.mid(4, 4), -1);
            const QString yy = kvk.Geburtsdatum.mid(6, 2);
            if (yy.size() == 2 && year >= 0 && year < 9999 && (geschlecht == u'M' || geschlecht == u'W'))
                kvk.Status = versichertenart + birthYearStatusCode(rsaStatus, geschlecht, year) + yy;
        }
        // The special group from GVD wins over the DMP mark. Without a group, DMP "1" and
        // Rechtskreis "9" make key 19 and thus "X".
        const QString supplement =
            !personengruppe.isEmpty()
                ? personengruppe
                : statusSupplementByKey(toIntOr(dmp, 0) * 10 + toIntOr(rechtskreis, 0) % 10, rechtskreis);
        kvk.Statusergaenzung = supplement.left(3);
    }
}
