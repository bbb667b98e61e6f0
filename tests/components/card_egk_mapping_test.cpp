/*
 * Feeds generated PD, VD and GVD documents through ParseEGKData and checks the record it fills:
 * joined, cut and reordered fields, status and supplement, text encodings, and the refusal of
 * broken or oversized XML. PDDocument, VDDocument and GVDDocument produce the bytes, a test
 * changes only the members it is about, and map() runs the parse. Parse failures arrive as
 * CardDataError, whose message names the part at fault. The limit cases put extra markup into an
 * otherwise accepted personal document.
 */
#include <gtest/gtest.h>

#include "components/cardreader/egk_documents.h"
#include "components/cards/card_test_support.h"

namespace {

// Parses into a fresh record, so nothing carries over between calls. Leaving out gvd passes empty
// bytes, which is accepted as no protected data, whereas an empty PD is refused. A CardDataError
// goes through to the caller.
TZorvDevCTAPI_KVK map(const QByteArray& pd, const QByteArray& vd, const QByteArray& gvd = {})
{
    TZorvDevCTAPI_EGK egk;
    egk.PD = pd;
    egk.VD = vd;
    egk.GVD = gvd;
    TZorvDevCTAPI_KVK kvk;
    ParseEGKData(egk, kvk);
    return kvk;
}

// The personal data with more inside its document element.
QByteArray pdWith(const QByteArray& extra)
{
    // The last closing tag is that of the document element, so extra lands at the end of its
    // content and the personal data before it stays intact.
    QByteArray pd = PDDocument({});
    return pd.insert(pd.lastIndexOf("</"), extra);
}

// Numbers the names from a0 upwards, because XML forbids a repeated attribute name within one
// element.
QByteArray attributes(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += " a" + QByteArray::number(i) + "=\"\"";
    return text;
}

} // namespace

TEST(EGKMapping, PersonalAndInsuranceData)
{
    EGKPerson p;
    p.titel = QStringLiteral("Prof. Dr.");
    p.namenszusatz = QStringLiteral("Graf");
    p.vorsatzwort = QStringLiteral("von");
    p.strasse = QStringLiteral("Wilhelm-Leuschner-Straße-Nord"); // 29 characters
    p.hausnummer = QStringLiteral("12a");
    EGKInsurance v;
    v.ende = QStringLiteral("20251231");
    const TZorvDevCTAPI_KVK kvk = map(PDDocument(p), VDDocument(v), GVDDocument({}, QStringLiteral("4")));
    EXPECT_TRUE(kvk.IsEGK);
    EXPECT_EQ(kvk.Versichertennummer, QStringLiteral("X110000001"));
    EXPECT_EQ(kvk.Titel, QStringLiteral("Prof. Dr."));
    // Name addition and prefix word are joined with a space; with only one of them, as in the next
    // test, no stray space is left.
    EXPECT_EQ(kvk.Namenszusatz, QStringLiteral("Graf von"));
    EXPECT_EQ(kvk.Vorname, QStringLiteral("Erika"));
    EXPECT_EQ(kvk.Familienname, QStringLiteral("Mustermann"));
    EXPECT_EQ(kvk.Geburtsdatum, QStringLiteral("12041965"));
    // 28 characters of the street, of which 24 stay beside the house number.
    EXPECT_EQ(kvk.Strasse, QStringLiteral("Wilhelm-Leuschner-Straße 12a"));
    EXPECT_EQ(kvk.Strasse.size(), 28);
    EXPECT_EQ(kvk.PLZ, QStringLiteral("10115"));
    EXPECT_EQ(kvk.Ort, QStringLiteral("Berlin"));
    EXPECT_EQ(kvk.Laendercode, QStringLiteral("D"));
    // Month and two-digit year of the end date: 20251231 becomes 1225.
    EXPECT_EQ(kvk.GueltigBis, QStringLiteral("1225"));
    EXPECT_EQ(kvk.Kassennummer, QStringLiteral("9519005"));
    EXPECT_EQ(kvk.Kassenname, QStringLiteral("AOK Nordost"));
    EXPECT_EQ(kvk.WOP, QStringLiteral("00003"));
    EXPECT_EQ(kvk.Status, QStringLiteral("1165"));
    EXPECT_EQ(kvk.Statusergaenzung, QStringLiteral("E")); // DMP 4, Rechtskreis 1
}

TEST(EGKMapping, AddressFormsCutsAndBillingInsurer)
{
    EGKPerson p;
    p.postfach = QStringLiteral("1234567890");
    p.vorname = QString(30, u'V');
    p.vorsatzwort = QStringLiteral("von der");
    // Outer spaces are stripped before the cut to 22 characters. The other way round, the two
    // leading blanks would use up two places and the town would end in Hö.
    p.ort = QStringLiteral("  Frankfurt am Main-Höchst und Umgebung ");
    EGKInsurance v;
    // A billing insurer supplies both number and name of the Kasse. Of the nine digits the last
    // seven stay: 101234567 gives 1234567.
    v.abrechnenderKennung = QStringLiteral("101234567");
    v.abrechnenderName = QStringLiteral("BKK Abrechnungsstelle");
    v.ende.clear();
    v.wop = QStringLiteral("123456");
    const TZorvDevCTAPI_KVK kvk = map(PDDocument(p), VDDocument(v));
    EXPECT_EQ(kvk.Strasse, QStringLiteral("12345678"));
    EXPECT_EQ(kvk.Vorname, QString(28, u'V'));
    EXPECT_EQ(kvk.Namenszusatz, QStringLiteral("von der"));
    EXPECT_EQ(kvk.Ort, QStringLiteral("Frankfurt am Main-Höch"));
    EXPECT_EQ(kvk.Kassennummer, QStringLiteral("1234567"));
    EXPECT_EQ(kvk.Kassenname, QStringLiteral("BKK Abrechnungsstelle"));
    EXPECT_EQ(kvk.GueltigBis, QString());
    EXPECT_EQ(kvk.WOP, QStringLiteral("12345"));

    // A street without house number keeps its 28 characters.
    EGKPerson q;
    q.strasse = QString(30, u's');
    q.hausnummer.clear();
    EXPECT_EQ(map(PDDocument(q), VDDocument({})).Strasse, QString(28, u's'));
}

TEST(EGKMapping, StatusAndSupplement)
{
    // Status is the Versichertenart, a digit that varies with sex, birth century and RSA value,
    // and the last two digits of the birth year: 3, male, 2003 gives 3, 8, 03. RSA 0 leaves the
    // Versichertenart and three zeros. The supplement is the person group if there is one, else a
    // letter picked by DMP number and Rechtskreis (DMP 4: E for 1, N for 9), else the Rechtskreis
    // itself.
    const struct {
        const char* name;
        const char* rechtskreis;
        const char* art;
        const char* rsa;
        const char* sex;
        const char* born;
        const char* personengruppe;
        const char* dmp;
        bool withGvd;
        const char* status;
        const char* supplement;
    } cases[] = {
        {"W 1965", "1", "1", "1", "W", "19650412", "", "", true, "1165", "1"},
        {"RSA 0", "1", "1", "0", "W", "19650412", "", "", true, "1000", "1"},
        {"Rechtskreis 2", "2", "1", "1", "W", "19650412", "", "4", true, "", ""},
        {"M 2003", "1", "3", "1", "M", "20030101", "", "", true, "3803", "1"},
        {"W 1899", "1", "5", "1", "W", "18991231", "", "", true, "5599", "1"},
        {"RSA 2 M", "9", "1", "2", "M", "19700101", "", "", true, "1470", "9"},
        {"RSA 2 W", "1", "1", "2", "W", "20100101", "", "", true, "1310", "1"},
        {"sex X", "1", "1", "1", "X", "19650412", "", "", true, "", "1"},
        {"DMP 4, Rechtskreis 9", "9", "1", "1", "W", "19650412", "", "4", true, "1165", "N"},
        {"DMP 6, Rechtskreis 1", "1", "1", "1", "W", "19650412", "", "6", true, "1165", "S"},
        {"person group", "1", "1", "1", "W", "19650412", "04", "4", true, "1165", "04"},
        {"no protected data", "9", "1", "1", "W", "19650412", "", "", false, "1165", "9"},
        {"Versichertenart 2", "1", "2", "1", "W", "19650412", "", "", true, "", ""},
        {"RSA 3", "1", "1", "3", "W", "19650412", "", "", true, "", ""},
        {"no birth year", "1", "1", "1", "W", "", "", "", true, "", "1"},
        {"DMP not a number", "1", "1", "1", "W", "19650412", "", "x", true, "1165", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EGKPerson p;
        p.geschlecht = QString::fromLatin1(c.sex);
        p.geburtsdatum = QString::fromLatin1(c.born);
        EGKInsurance v;
        v.rechtskreis = QString::fromLatin1(c.rechtskreis);
        v.versichertenart = QString::fromLatin1(c.art);
        v.rsaStatus = QString::fromLatin1(c.rsa);
        const QByteArray gvd =
            c.withGvd ? GVDDocument(QString::fromLatin1(c.personengruppe), QString::fromLatin1(c.dmp)) : QByteArray();
        const TZorvDevCTAPI_KVK kvk = map(PDDocument(p), VDDocument(v), gvd);
        // Rechtskreis 2, Versichertenart 2 and RSA 3 empty both results. An unknown sex or a
        // missing birth year empties only Status, and the supplement is still filled.
        EXPECT_EQ(kvk.Status, QString::fromLatin1(c.status));
        EXPECT_EQ(kvk.Statusergaenzung, QString::fromLatin1(c.supplement));
    }
}

TEST(EGKMapping, EncodingsAndNamespacesReadTheSame)
{
    EGKPerson p;
    // Š here and € in the street exist in ISO-8859-15 but not in ISO-8859-1, which has other signs
    // at the same byte values, so mixing up the two would change both fields.
    p.vorname = QStringLiteral("Šárka");
    p.nachname = QStringLiteral("Größe-Müller");
    p.strasse = QStringLiteral("Straße des 17. Juni €");
    p.hausnummer.clear();
    const TZorvDevCTAPI_KVK reference = map(PDDocument(p), VDDocument({}));
    EXPECT_EQ(reference.Vorname, QStringLiteral("Šárka"));
    EXPECT_EQ(reference.Familienname, QStringLiteral("Größe-Müller"));
    EXPECT_EQ(reference.Strasse, QStringLiteral("Straße des 17. Juni €"));

    const struct {
        const char* name;
        const char* encoding;
        QString prefix;
    } variants[] = {
        {"ISO-8859-15", "ISO-8859-15", QStringLiteral("vsd:")},
        {"default namespace", "UTF-8", QString()},
        {"no namespace", "UTF-8", QStringLiteral("-")},
        {"other prefix", "ISO-8859-15", QStringLiteral("ns2:")},
    };
    // PD and VD change encoding and prefix together; the fields must still equal those read from
    // the default form.
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        const TZorvDevCTAPI_KVK kvk = map(PDDocument(p, v.encoding, v.prefix), VDDocument({}, v.encoding, v.prefix));
        EXPECT_EQ(kvk.Vorname, reference.Vorname);
        EXPECT_EQ(kvk.Familienname, reference.Familienname);
        EXPECT_EQ(kvk.Strasse, reference.Strasse);
        EXPECT_EQ(kvk.Status, reference.Status);
        EXPECT_EQ(kvk.Kassennummer, reference.Kassennummer);
    }
    // Without a declaration a document is UTF-8.
    EXPECT_EQ(DecodeXmlDocument(QStringLiteral("<a>ü</a>").toUtf8()), QStringLiteral("<a>ü</a>"));
    EXPECT_EQ(DecodeXmlDocument("\xEF\xBB\xBF<a/>"), QStringLiteral("<a/>"));
    // Byte 0x80 is the euro sign in windows-1252, so the declared encoding has to be applied. Only
    // the end is compared, which leaves open what becomes of the declaration.
    EXPECT_TRUE(DecodeXmlDocument("<?xml version='1.0' encoding='windows-1252'?><a>\x80\xFC</a>")
                    .endsWith(QStringLiteral("<a>€ü</a>")));
}

TEST(EGKMapping, MalformedDocumentsAreRejectedWithAMessage)
{
    const QByteArray pd = PDDocument({});
    const QByteArray vd = VDDocument({});
    EGKPerson blankId;
    blankId.id = QStringLiteral("  ");
    // In each case one part is bad and the others are valid or empty, so the message has to name
    // exactly that part. Cutting 20 bytes off PD damages its closing tag and leaves the document
    // element open.
    const struct {
        const char* name;
        QByteArray pd;
        QByteArray vd;
        QByteArray gvd;
        const char* part;
    } cases[] = {
        {"blank insurance number", PDDocument(blankId), vd, {}, "PD"},
        {"PD without a person", QByteArray("<UC_PersoenlicheVersichertendatenXML/>"), vd, {}, "PD"},
        {"empty PD", QByteArray(), vd, {}, "PD"},
        {"cut PD", pd.left(pd.size() - 20), vd, {}, "PD"},
        {"not XML", pd, QByteArray("Versicherungsdaten"), {}, "VD"},
        {"broken GVD", pd, vd, QByteArray("<a><b></a>"), "GVD"},
        {"undeclared prefix", pd, QByteArray("<x:a><x:b/></x:a>"), {}, "VD"},
        {"DTD",
         QByteArray("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a><Versicherter>&e;</Versicherter></a>"),
         vd,
         {},
         "PD"},
        {"two roots", pd, vd + "<b/>", {}, "VD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            map(c.pd, c.vd, c.gvd);
            ADD_FAILURE() << "accepted";
        } catch (const CardDataError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("(%1)").arg(QString::fromLatin1(c.part))))
                << e.message().toStdString();
        }
    }
    // An unknown encoding name is an error and not a reason to fall back to UTF-8.
    EXPECT_THROW(DecodeXmlDocument("<?xml version=\"1.0\" encoding=\"x-unknown-42\"?><a/>"), CardDataError);
}

TEST(EGKMapping, DocumentsBeyondTheLimitsAreRefused)
{
    const auto nested = [](int depth) -> QByteArray {
        return QByteArray("<d>").repeated(depth) + QByteArray("</d>").repeated(depth);
    };
    const auto elements = [](int count, int attributeCount) -> QByteArray {
        return QByteArray("<e" + attributes(attributeCount) + "/>").repeated(count);
    };
    // The accepted cases stay 100 elements and 10 * 50 = 500 attributes below the limits, which
    // leaves room for what the personal data itself contains. (MaxXmlAttributes / 50 + 1) * 50 is
    // above the limit even after the integer division. With 90,000 attributes in one tag the
    // length limit answers first, so the reason is its length and not the number of attributes.
    const struct {
        const char* name;
        QByteArray pd;
        const char* reason; // nullptr: accepted
    } cases[] = {
        // The document element is the first level.
        {"deepest nesting", pdWith(nested(MaxXmlDepth - 1)), nullptr},
        {"one level deeper", pdWith(nested(MaxXmlDepth)), "verschachtelt"},
        {"many elements", pdWith(elements(MaxXmlElements - 100, 0)), nullptr},
        {"too many elements", pdWith(elements(MaxXmlElements, 0)), "zu viele Elemente"},
        {"most attributes of one element", pdWith(elements(1, MaxXmlAttributesPerElement)), nullptr},
        {"one attribute more", pdWith(elements(1, MaxXmlAttributesPerElement + 1)), "zu viele Attribute"},
        {"many attributes in all", pdWith(elements(MaxXmlAttributes / 50 - 10, 50)), nullptr},
        {"too many attributes in all", pdWith(elements(MaxXmlAttributes / 50 + 1, 50)), "zu viele Attribute"},
        {"long text", pdWith("<t>" + QByteArray(MaxXmlTokenLength / 2, 'x') + "</t>"), nullptr},
        {"text too long", pdWith("<t>" + QByteArray(MaxXmlTokenLength * 2, 'x') + "</t>"), "zu lang"},
        {"comment too long", pdWith("<!--" + QByteArray(MaxXmlTokenLength * 2, 'x') + "-->"), "zu lang"},
        // Took seconds in the reader's check of each attribute against every other one.
        {"90,000 attributes", pdWith(elements(1, 90000)), "zu lang"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_EQ(map(c.pd, VDDocument({})).Versichertennummer, QStringLiteral("X110000001"));
            // Reached only when the parse succeeds, so a reason set here means that a document
            // which had to be refused was accepted.
            EXPECT_FALSE(c.reason) << "accepted";
        } catch (const CardDataError& e) {
            // Ends the test at once: without a reason there is no text to look for below.
            ASSERT_TRUE(c.reason) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die eGK-Daten (PD)"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        }
    }
}
