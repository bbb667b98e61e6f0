/*
 * Checks the card parsers on byte strings built in place, with no reader or terminal involved. The
 * helpers assemble a KVK template or a member card image, the parser under test turns it into a
 * data record, and the tables compare the return value as well as what is left in the record after
 * a refusal. Text conversion, PIN packing, inflating and error texts are checked on their own.
 */
#include <gtest/gtest.h>

#include "components/cardreader/card_errors.h"
#include "components/cardreader/card_parsers.h"
#include "components/cards/card_test_support.h"

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A data object of the KVK template: tag, length, DIN bytes.
QByteArray object(quint8 tag, const QByteArray& value)
{
    // Tag and length take one byte each, so object(0x87, "Kim") gives 87 03 4B 69 6D. The value
    // must stay below 256 bytes, or the length byte would wrap.
    return QByteArray(1, static_cast<char>(tag)) + QByteArray(1, static_cast<char>(value.size())) + value;
}

QByteArray kvkTemplate(const QByteArray& objects, bool longLength = false)
{
    QByteArray t("\x60", 1);
    // With the marker 81, three bytes of objects start 60 81 03 instead of 60 03.
    if (longLength)
        t.append('\x81');
    t.append(static_cast<char>(objects.size()));
    return t + objects;
}

} // namespace

TEST(CardText, DinBytesAndTextConvertBothWays)
{
    EXPECT_EQ(DinToAnsi(hex("5B5C5D7B7C7D7E")), QStringLiteral("ÄÖÜäöüß"));
    // Kept: blank, & ' ( ) + - . / digits and letters; the comma and the asterisk are not.
    EXPECT_EQ(DinToAnsi("Dr. A&B-C/D (x)+'9'"), QStringLiteral("Dr. A&B-C/D (x)+'9'"));
    EXPECT_EQ(DinToAnsi("a*b,c"), QStringLiteral("a b c"));
    EXPECT_EQ(DinToAnsi(hex("00FF40")), QStringLiteral("   "));

    EXPECT_EQ(AnsiToDin(QStringLiteral("Müller")), hex("4D7D6C6C6572"));
    EXPECT_EQ(AnsiToDin(QStringLiteral("Straße Ö")), QByteArray("Stra~e \\"));
    // The four characters with no DIN byte turn into blanks, which with the real blank makes five
    // before the x.
    EXPECT_EQ(AnsiToDin(QStringLiteral("é,*@ x")), QByteArray("     x"));
    EXPECT_EQ(DinToAnsi(AnsiToDin(QStringLiteral("Jürgen Groß-Öhler"))), QStringLiteral("Jürgen Groß-Öhler"));
}

TEST(CardText, KvkTemplateFillsTheFieldsByTag)
{
    const QByteArray objects =
        object(0x80, "AOK Nordost") + object(0x81, "9519005") + object(0x82, "A987654320") + object(0x83, "1000") +
        object(0x84, "Dr.") + object(0x85, "J}rgen") + object(0x86, "von") + object(0x87, "M}ller") +
        object(0x88, "01031958") + object(0x89, "Hauptstra~e 5") + object(0x8A, "D") + object(0x8B, "10115") +
        object(0x8C, "Berlin") + object(0x8D, "1229") + object(0x8E, "\x5A") + object(0x8F, "72") + object(0x90, "1");
    TZorvDevCTAPI_KVK kvk;
    // Set to the opposite first, so the check at the end proves that the parser itself clears the
    // flag.
    kvk.IsEGK = true;
    ASSERT_TRUE(ParseKVKTemplate(kvkTemplate(objects, true), kvk));
    EXPECT_EQ(kvk.Kassenname, QStringLiteral("AOK Nordost"));
    EXPECT_EQ(kvk.Kassennummer, QStringLiteral("9519005"));
    EXPECT_EQ(kvk.Versichertennummer, QStringLiteral("A987654320"));
    EXPECT_EQ(kvk.Status, QStringLiteral("1000"));
    EXPECT_EQ(kvk.Titel, QStringLiteral("Dr."));
    EXPECT_EQ(kvk.Vorname, QStringLiteral("Jürgen"));
    EXPECT_EQ(kvk.Namenszusatz, QStringLiteral("von"));
    EXPECT_EQ(kvk.Familienname, QStringLiteral("Müller"));
    EXPECT_EQ(kvk.Geburtsdatum, QStringLiteral("01031958"));
    EXPECT_EQ(kvk.Strasse, QStringLiteral("Hauptstraße 5"));
    EXPECT_EQ(kvk.Laendercode, QStringLiteral("D"));
    EXPECT_EQ(kvk.PLZ, QStringLiteral("10115"));
    EXPECT_EQ(kvk.Ort, QStringLiteral("Berlin"));
    EXPECT_EQ(kvk.GueltigBis, QStringLiteral("1229"));
    EXPECT_EQ(kvk.WOP, QStringLiteral("72"));
    EXPECT_EQ(kvk.Statusergaenzung, QStringLiteral("1"));
    EXPECT_FALSE(kvk.IsEGK);
}

TEST(CardText, KvkTemplateLengthFormsAndMalformedTemplates)
{
    const QByteArray number = object(0x82, "A987654320");
    const QByteArray objects = object(0x87, "Kim") + object(0x8E, "\x01") + number + object(0x85, "Lee");
    // Taken exactly as the card holds them: no trimming.
    const QByteArray padded = number + object(0x87, " Kim ");
    // The refusals cover wrong tags, length forms other than one byte or 81 plus one byte, lengths
    // that run past the data, and a missing number. In 60 04 87 0A 4B 69 6D the object claims 10
    // bytes while the template has only 2 left after the object's tag and length.
    const struct {
        const char* name;
        QByteArray data;
        bool ok;
    } cases[] = {
        {"one-byte length", kvkTemplate(objects), true},
        {"length byte 81", kvkTemplate(objects, true), true},
        {"trailing bytes after the template", kvkTemplate(objects) + hex("000000FF"), true},
        {"not a template", QByteArray("\x61") + kvkTemplate(objects).mid(1), false},
        {"length byte 82", hex("6082000003") + objects, false},
        {"length byte 80", hex("6080") + objects, false},
        {"tag 91", kvkTemplate(objects + object(0x91, "x")), false},
        {"tag 7F", kvkTemplate(object(0x7F, "x") + objects), false},
        {"template longer than read", kvkTemplate(objects).left(8), false},
        {"value past the template end", hex("6004870A4B696D"), false},
        {"lone tag at the end", kvkTemplate(objects + QByteArray("\x85", 1)), false},
        {"81 without its length", hex("6081"), false},
        {"empty", QByteArray(), false},
        {"blanks kept", kvkTemplate(padded), true},
        // Nothing the check-in could look up.
        {"empty template", hex("6000"), false},
        {"no insurance number", kvkTemplate(object(0x87, "Kim") + object(0x85, "Lee")), false},
        {"empty insurance number", kvkTemplate(objects + object(0x82, "")), false},
        {"blank insurance number", kvkTemplate(object(0x82, "   *,") + object(0x87, "Kim")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZorvDevCTAPI_KVK kvk;
        // No case supplies tag 8C, so a value that survives the parse would be left over from the
        // previous card.
        kvk.Ort = QStringLiteral("alt");
        EXPECT_EQ(ParseKVKTemplate(c.data, kvk), c.ok);
        EXPECT_TRUE(kvk.Ort.isEmpty()); // cleared on every parse
        if (c.ok && c.data == kvkTemplate(objects)) {
            EXPECT_EQ(kvk.Familienname, QStringLiteral("Kim"));
            EXPECT_EQ(kvk.Vorname, QStringLiteral("Lee"));
        }
    }
    TZorvDevCTAPI_KVK kvk;
    ASSERT_TRUE(ParseKVKTemplate(kvkTemplate(padded), kvk));
    EXPECT_EQ(kvk.Familienname, QStringLiteral(" Kim "));
}

TEST(CardText, MemberCardHeaderAndKey)
{
    // A member card read is 32 bytes that play no part here, 8 of header and 10 of key, 50 in all.
    // leftJustified pads with blanks but does not cut, so a longer key would lengthen the image.
    auto card = [](const QByteArray& header, const QByteArray& key) -> QByteArray {
        return QByteArray(32, '\0') + header.leftJustified(8, ' ') + key.leftJustified(10, ' ');
    };
    const struct {
        const char* name;
        QByteArray data;
        bool valid;
        // The key is filled in even when the card is refused, without trailing blanks. The short
        // read of 45 bytes leaves 45 - 40 = 5 key characters, KN000.
        const char* key;
    } cases[] = {
        {"two letters and eight digits", card("MOVANTA", "KN00000042"), true, "KN00000042"},
        {"written by the writer", QByteArray(32, '\0') + BuildMemberCardBytes(QStringLiteral("KN12345678")), true,
         "KN12345678"},
        {"nine characters", card("MOVANTA", "KN0000004"), false, "KN0000004"},
        {"letter among the digits", card("MOVANTA", "KN0000A042"), false, "KN0000A042"},
        {"sign among the digits", card("MOVANTA", "KN-0000042"), false, "KN-0000042"},
        {"lower-case letters", card("MOVANTA", "kn00000042"), true, "kn00000042"},
        {"apostrophes for letters", card("MOVANTA", "''00000001"), false, "''00000001"},
        {"signs for letters", card("MOVANTA", "./00000001"), false, "./00000001"},
        {"digits for letters", card("MOVANTA", "0000004711"), false, "0000004711"},
        {"umlaut for a letter", card("MOVANTA", "[N00000001"), false, "ÄN00000001"},
        {"other header", card("FITCARD", "KN00000042"), false, "KN00000042"},
        {"blank card", QByteArray(50, '\xFF'), false, ""},
        {"short read", card("MOVANTA", "KN00000042").left(45), false, "KN000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZorvDevCTAPI_MOVANTA m;
        m.Spare = QStringLiteral("x");
        EXPECT_EQ(ParseMemberCard(c.data, m), c.valid);
        EXPECT_EQ(m.Valid, c.valid);
        EXPECT_EQ(m.MemberKey, QString::fromUtf8(c.key));
        EXPECT_TRUE(m.Spare.isEmpty());
    }
    // The first ten characters are taken before blanks are trimmed: " KN0000004" loses its leading
    // blank and is padded back to ten, so the final 2 is lost along with xyz.
    EXPECT_EQ(BuildMemberCardBytes(QStringLiteral(" KN00000042xyz")), QByteArray("MOVANTA KN0000004 "));
}

TEST(CardText, PinPacksDigitsAsNibbles)
{
    // Expected bytes are written in hex, with F for an unused nibble: 1234 packs to 12 34 FF.
    // Outer blanks are dropped, a seventh digit is cut off, and one letter turns the whole PIN
    // into the empty one, FFFFFF.
    const struct {
        const char* pin;
        const char* bytes;
    } cases[] = {
        {"123456", "123456"}, {"1234", "1234FF"},    {"", "FFFFFF"},       {"12a4", "FFFFFF"},
        {" 42 ", "42FFFF"},   {"1234567", "123456"}, {"000000", "000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pin);
        EXPECT_EQ(PackPin(QString::fromLatin1(c.pin)).toHex().toUpper(), QByteArray(c.bytes));
    }
}

TEST(CardText, InflateReadsGzipAndZlibAndRejectsBrokenStreams)
{
    const QByteArray text = QByteArray("<doc>").repeated(500) + "Größe";
    const QByteArray gz = GzipBytes(text);
    auto inflate = [](const QByteArray& data) {
        return InflateToString(reinterpret_cast<const quint8*>(data.constData()), static_cast<int>(data.size()));
    };
    EXPECT_EQ(inflate(gz), text);
    // qCompress puts four bytes with the uncompressed size before the zlib stream, which mid(4)
    // takes off again.
    EXPECT_EQ(inflate(qCompress(text).mid(4)), text); // zlib header
    EXPECT_EQ(inflate(gz + "trailing"), text);

    // The gzip trailer is 8 bytes, a CRC and the size. Overwriting just these leaves data that
    // inflates fully and fails at the final check.
    const struct {
        const char* name;
        QByteArray data;
    } broken[] = {
        {"truncated", gz.left(gz.size() / 2)},
        {"not compressed", QByteArray("<xml>plain</xml>")},
        {"empty", QByteArray()},
        {"bad checksum", gz.left(gz.size() - 8) + QByteArray(8, '\x55')},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        try {
            inflate(b.data);
            ADD_FAILURE() << "no error";
        } catch (const CardDataError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Entpacken: "))) << e.message().toStdString();
            // The prefix is 11 characters long, so a longer message proves that a reason follows
            // it.
            EXPECT_GT(e.message().size(), 11);
        }
    }
    // A container that would inflate past what a card can hold.
    EXPECT_THROW(inflate(GzipBytes(QByteArray(MaxInflatedSize + 4096, 'a'))), CardDataError);
}

TEST(CardText, ErrorTexts)
{
    // Driver return codes and status words share one number range here: 8 and 0x6410 both read as
    // a device fault. In 0x63C1 the last hex digit is the number of tries left, 1. A code without
    // an entry of its own, such as 0x6982, gets the general text.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "OK"},
        {8, "Gerätefehler"},
        {0x6410, "Gerätefehler"},
        {11, "Speicherfehler"},
        {0x6501, "Speicherfehler"},
        {10, "Übertragungsfehler"},
        {0x6F00, "Übertragungsfehler"},
        {255, "Keine Funktionsbibliothek geladen"},
        {0x6281, "Daten ungültig"},
        {0x63C1, "PIN ungültig, noch 1 Eingabeversuch möglich"},
        {0x9001, "OK - Karte wurde entfernt"},
        {0x6982, "Unbekannter Fehler"},
        {-1, "Unbekannter Fehler"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
}
