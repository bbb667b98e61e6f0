/*
 * Checks the codecs behind stored texts and passwords, from the building blocks up. MD5, Base32,
 * RC4 and hex are held against fixed vectors first. The scrambler, which combines MD5, RC4, a salt
 * byte and hex, is then pinned to exact output and run through round trips. The stream functions
 * rewrite the byte array they are given, so each case works on its own copy. The last tests cover
 * the key text read from the settings and the verification of current and older password hashes.
 */
#include <QSet>

#include <gtest/gtest.h>
#include <sodium.h>

#include "data/core/codecs.h"
#include "data/core/registry.h"
#include "data/session/password_hash.h"

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so a typing error in a vector
// shows up as a failed comparison, not as an error here.
QByteArray fromHex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}
} // namespace

// One digest is expected in three forms: 16 raw bytes from MD5Stream, upper-case hex from
// MD5HexOfString and lower-case hex from PasswordHash. Stored values depend on that difference in
// case.
TEST(Codecs, Md5MatchesRfc1321Suite)
{
    // The lengths reach the padding cases: 62 bytes leave 2 in the 64-byte block, too few for the
    // marker and the 8-byte length, so a second block is needed; 80 bytes fill one block and start
    // another.
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray stream(c.text);
        MD5Stream(stream);
        EXPECT_EQ(stream, fromHex(c.digest));
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(MD5HexOfString(text), QString::fromLatin1(c.digest).toUpper());
        EXPECT_EQ(PasswordHash(text), QString::fromLatin1(c.digest));
    }
    // Text bytes are UTF-8.
    EXPECT_EQ(PasswordHash(QStringLiteral("Grüße")), QStringLiteral("490c9042c77275c5b63d745f928b3688"));
}

// Five bits make one character and the last group is filled with zero bits. "f" is 01100110, so
// 01100 gives M and 110 with two zeros gives Y. The bytes ff 00 80 also show that a zero byte does
// not end the input and high bytes are not sign-extended.
TEST(Codecs, Base32MatchesRfc4648WithoutPadding)
{
    const struct {
        QByteArray data;
        QByteArray encoded;
    } cases[] = {
        {"", ""},
        {"f", "MY"},
        {"fo", "MZXQ"},
        {"foo", "MZXW6"},
        {"foob", "MZXW6YQ"},
        {"fooba", "MZXW6YTB"},
        {"foobar", "MZXW6YTBOI"},
        {fromHex("ff0080"), "74AIA"},
    };
    for (const auto& c : cases) {
        QByteArray stream = c.data;
        Base32EncodeStream(stream);
        EXPECT_EQ(stream, c.encoded) << c.data.toHex().constData();
    }
}

TEST(Codecs, Rc4KeyStreamMatchesRfc6229)
{
    // Offsets 240 and 256 lie on both sides of the point where RC4's 8-bit index wraps; 1520 and
    // 4096 show that discard() carries the state over several wraps.
    const struct {
        const char* key;
        int offset;
        const char* stream;
    } cases[] = {
        {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
        {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
        {"0102030405", 1520, "3294f744d8f9790507e70f62e5bbceea"},
        {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
        {"0102030405060708090a0b0c0d0e0f10", 240, "065902e4b620f6cc36c8589f66432f2b"},
        {"0102030405060708090a0b0c0d0e0f10", 256, "d39d566bc6bce3010768151549f3873f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " @" << c.offset);
        Rc4KeyStream keyStream(fromHex(c.key));
        keyStream.discard(c.offset);
        QByteArray actual;
        for (int k = 0; k < 16; ++k)
            actual.append(static_cast<char>(keyStream.next()));
        EXPECT_EQ(actual.toHex(), fromHex(c.stream).toHex());
    }
}

TEST(Codecs, HexCodecStopsAtFirstInvalidPair)
{
    // Pairs decoded before the bad one are kept: "41zz42" gives "A" and the valid 42 after it is
    // ignored. A single digit at the end is dropped, as in "414". Data with a zero byte needs the
    // explicit length, or the array would end at that byte.
    const struct {
        QByteArray input;
        QByteArray decoded;
    } cases[] = {
        {"", ""},     {"4142", "AB"}, {"aBcD", fromHex("abcd")},           {"41zz42", "A"},
        {"414", "A"}, {"4G41", ""},   {"00ff", QByteArray("\x00\xff", 2)},
    };
    for (const auto& c : cases) {
        QByteArray stream = c.input;
        HexDecodeStream(stream);
        EXPECT_EQ(stream, c.decoded) << c.input.constData();
    }
    QByteArray stream("\x00\x7f\xab", 3);
    HexEncodeStream(stream);
    EXPECT_EQ(stream, QByteArray("007FAB"));
}

// Stored profiles and anamnesis texts depend on this exact format: length, key text and stored
// salt keyed through MD5, 256 + salt bytes dropped, the salt (masked) appended.
TEST(Codecs, ScramblerFormatIsStable)
{
    // With false as the last argument the salt comes from the length, so the output is repeatable.
    // Three bytes and the salt make four bytes, hence eight hex digits.
    EXPECT_EQ(EncryptString(QStringLiteral("abc"), {}, false), QStringLiteral("C8B4A9A6"));
    EXPECT_EQ(EncryptString(QStringLiteral("Passwort=\"ä\""), {}, false),
              QStringLiteral("CC128D4BDF91A91211990ADB48A8"));
    EXPECT_EQ(EncryptString(QStringLiteral("Anamnese"), QStringLiteral("Schlüssel"), false),
              QStringLiteral("1504928D14B205F4AD"));
    // 300 bytes: the salt is the length mod 256.
    const QString long300 = EncryptString(QString(300, u'x'), QStringLiteral("k"), false);
    // 300 bytes and one salt byte make 301, written as 602 digits. The salt before masking is 300
    // - 256 = 44.
    EXPECT_EQ(long300.size(), 602);
    EXPECT_TRUE(long300.startsWith(QStringLiteral("7559848CEA73FE23")));
    EXPECT_TRUE(long300.endsWith(QStringLiteral("9489")));
}

TEST(Codecs, EncryptDecryptRoundTrip)
{
    // Empty text stays empty in both directions, even with a random salt requested: no lone salt
    // byte is written.
    EXPECT_EQ(EncryptString({}, {}, true), QString());
    EXPECT_EQ(DecryptString({}, {}), QString());

    const QString texts[] = {
        QStringLiteral("a"),
        QStringLiteral("Driver=\"MySQL ODBC 5.1 Driver\"\r\nPassword=\"ge\"\"heim\"\r\n"),
        QStringLiteral("Müller, Größe: \"äöüß\" 😀 𝄞"),
        QString(600, u'q'),
    };
    const QString keys[] = {QString(), QStringLiteral("Schlüssel")};
    for (const QString& key : keys) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.left(20).toStdString());
            for (const bool random : {false, true}) {
                const QString hex = EncryptString(text, key, random);
                // The size follows the UTF-8 bytes, not the characters: an emoji is two QChars but
                // four bytes. The added 1 is the salt.
                EXPECT_EQ(hex.size(), 2 * (text.toUtf8().size() + 1));
                EXPECT_EQ(DecryptString(hex, key), text);
                EXPECT_EQ(DecryptString(hex.toLower(), key), text);
                // For the empty key this would be the same call as above and would return the
                // text.
                if (!key.isEmpty()) {
                    EXPECT_NE(DecryptString(hex, QString()), text);
                }
            }
        }
    }
}

TEST(Codecs, SaltFlagsRandomScrambling)
{
    // The lengths surround the wrap of the length salt: 255 gives 255, 256 gives 0 and 300 gives
    // 44.
    for (const int length : {1, 3, 255, 256, 300}) {
        SCOPED_TRACE(length);
        const QByteArray plain(length, 'z');

        QByteArray fixed = plain;
        MARC4EncryptStream(fixed, {}, false);
        // Read before decrypting, which removes the salt byte from the stream. The result false
        // means that the salt was the one derived from the length.
        const char lengthSalt = fixed.back();
        EXPECT_FALSE(MARC4DecryptStream(fixed, {}));
        EXPECT_EQ(fixed, plain);

        QSet<QByteArray> results;
        QSet<char> salts;
        for (int round = 0; round < 40; ++round) {
            QByteArray stream = plain;
            MARC4EncryptStream(stream, {}, true);
            ASSERT_EQ(stream.size(), length + 1);
            // A random salt equal to the length salt could not be told apart on decrypting, so the
            // encoder has to avoid that value.
            EXPECT_NE(stream.back(), lengthSalt);
            results.insert(stream);
            salts.insert(stream.back());
            EXPECT_TRUE(MARC4DecryptStream(stream, {}));
            EXPECT_EQ(stream, plain);
        }
        // Different salts always give different scrambled data.
        EXPECT_EQ(results.size(), salts.size());
        // Salts may repeat within 40 rounds, so the counts are compared with each other and not
        // with 40. The salt is part of the stream; equal counts therefore also mean that a
        // repeated salt gave the same bytes again.
        EXPECT_GT(salts.size(), 1);
    }
}

TEST(Codecs, DecryptLeavesPlainValuesAlone)
{
    // A value that is not an even number of hex digits is returned as it is, so values stored
    // plain can go through the same call as scrambled ones.
    const QString unchanged[] = {
        QStringLiteral("ABC"),      // odd length
        QStringLiteral("GG00"),     // not hexadecimal
        QStringLiteral("Klartext"), // stored plain
        QStringLiteral("00ä1"),     // non-ASCII
        QStringLiteral("0011 2"),
    };
    for (const QString& text : unchanged)
        EXPECT_EQ(DecryptString(text, {}), text) << text.toStdString();

    // Hex that was never scrambled is still unscrambled, into other bytes.
    const QString neverScrambled = QStringLiteral("4142434445");
    // The last of the five bytes is taken as the salt, which leaves four; they must come out
    // changed, not as the plain hex decoding "ABCD".
    EXPECT_NE(DecryptString(neverScrambled, {}), QStringLiteral("ABCD"));
    EXPECT_NE(DecryptString(neverScrambled, {}), neverScrambled);
    EXPECT_EQ(DecryptString(QStringLiteral("41"), {}), QString()); // a salt byte alone
}

// The key text is looked up on each call: writing and deleting the setting take effect at once.
// The first check needs settings without a key, and the deletion restores that state.
TEST(Codecs, ScramblerKeyTextComesFromSettings)
{
    EXPECT_EQ(ScramblerKeyText(), QString());
    ASSERT_TRUE(WriteRegKey(QStringLiteral("Security"), QStringLiteral("ScramblerKey"), QStringLiteral("Praxis-42")));
    EXPECT_EQ(ScramblerKeyText(), QStringLiteral("Praxis-42"));
    EXPECT_TRUE(DeleteRegKey(QStringLiteral("Security")));
    EXPECT_EQ(ScramblerKeyText(), QString());
}

TEST(PasswordHashing, VerifyAndRehash)
{
    const QString current = HashPassword(QStringLiteral("geheim"));
    ASSERT_TRUE(current.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(HashPassword(QStringLiteral("geheim")), current); // salted

    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    ASSERT_GE(sodium_init(), 0);
    char weak[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(weak, "geheim", 6, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    const QString legacy = PasswordHash(QStringLiteral("geheim"));
    const QString unicode = HashPassword(QStringLiteral("Pässwort 😀"));

    // needsRehash depends on the stored value alone, so a wrong password against a current hash
    // gives false for both. Old MD5 hashes and hashes with lower cost still verify but ask for a
    // rehash; malformed values ask for one without verifying. An empty stored value rejects even
    // the empty password, while the MD5 of the empty password accepts it.
    const struct {
        const char* name;
        QString password;
        QString stored;
        bool verifies;
        bool needsRehash;
    } cases[] = {
        {"argon2 right", QStringLiteral("geheim"), current, true, false},
        {"argon2 wrong", QStringLiteral("Geheim"), current, false, false},
        {"argon2 empty password", QString(), current, false, false},
        {"argon2 unicode", QStringLiteral("Pässwort 😀"), unicode, true, false},
        {"argon2 weak parameters", QStringLiteral("geheim"), QString::fromLatin1(weak), true, true},
        {"legacy right", QStringLiteral("geheim"), legacy, true, true},
        {"legacy upper case", QStringLiteral("geheim"), legacy.toUpper(), true, true},
        {"legacy wrong", QStringLiteral("geheim!"), legacy, false, true},
        {"legacy empty password", QString(), PasswordHash(QString()), true, true},
        {"empty stored", QStringLiteral("geheim"), QString(), false, true},
        {"empty both", QString(), QString(), false, true},
        {"plain text stored", QStringLiteral("geheim"), QStringLiteral("geheim"), false, true},
        {"32 non-hex", QStringLiteral("geheim"), QString(32, u'z'), false, true},
        {"argon2 garbage", QStringLiteral("geheim"), QStringLiteral("$argon2id$v=19$m=zz"), false, true},
        {"argon2 truncated", QStringLiteral("geheim"), current.left(current.size() - 5), false, true},
        {"argon2 with NUL", QStringLiteral("geheim"), current + QChar(0) + u'x', false, true},
        {"argon2 too long", QStringLiteral("geheim"), current + QString(200, u'A'), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerifyPassword(c.password, c.stored), c.verifies);
        EXPECT_EQ(PasswordNeedsRehash(c.stored), c.needsRehash);
    }
}
