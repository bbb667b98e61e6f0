/*
 * Tests the conversion of a captured signature to its text form and back. The text starts with a
 * version line, carries one key=value pair per line and closes with an end line; reading is
 * strict, so a damaged text gives no signature at all instead of part of one. A shared sample
 * feeds both the round trip and the damaged variants cut from its text. The rest covers the empty
 * signature, the precision of the signing time, unknown keys and the size limit.
 */
#include <gtest/gtest.h>

#include "components/signature/signature_data.h"

namespace {

// Chosen to strain the format: umlauts, a line break and a backslash that need escaping,
// fractional coordinates, pressures at both ends of the range and a stroke of a single point.
SignatureData sampleSignature()
{
    SignatureData sig;
    sig.setArea({800, 480});
    sig.setWho(QStringLiteral("Erika Müller-Lüdenscheidt"));
    sig.setWhy(QStringLiteral("Teilnahmebestätigung Rehasport\nZeile 2 \\ mit Rückstrich"));
    sig.setWhen(QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30)));
    sig.addStroke({{10, 300, 0.5, 0}, {12.5, 301, 0.75, 8}, {20, 305.5, 1.0, 16}});
    sig.addStroke({{100, 310, 0.0, 400}});
    return sig;
}

} // namespace

TEST(SignatureText, RoundTripKeepsEverything)
{
    const SignatureData sig = sampleSignature();
    const QString text = sig.toText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("MVSIG1\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nend\n")));

    QString error;
    const auto back = SignatureData::fromText(text, &error);
    ASSERT_TRUE(back.has_value()) << error.toStdString();
    EXPECT_EQ(*back, sig);
    // Writing the read signature again must give the identical text, so the form is stable over
    // repeated saving.
    EXPECT_EQ(back->toText(), text);
    // CR LF line ends (a column edited elsewhere) read the same.
    const auto crlf = SignatureData::fromText(QString(text).replace(u'\n', QStringLiteral("\r\n")));
    ASSERT_TRUE(crlf.has_value());
    EXPECT_EQ(*crlf, sig);
}

TEST(SignatureText, EmptySignatureIsEmptyText)
{
    // No content means no text, not a header with an end line, and reading empty text succeeds. A
    // header without an end line, in contrast, is an error.
    EXPECT_EQ(SignatureData().toText(), QString());
    const auto empty = SignatureData::fromText(QString());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    // A signature without ink but with its texts is still written out.
    SignatureData onlyWho;
    onlyWho.setWho(QStringLiteral("Max"));
    EXPECT_FALSE(onlyWho.toText().isEmpty());
}

TEST(SignatureText, SigningTimeIsKeptToTheSecond)
{
    SignatureData sig;
    sig.setWhen(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678)));
    sig.addStroke({{1, 1, 0.5, 0}});
    const auto back = SignatureData::fromText(sig.toText());
    ASSERT_TRUE(back.has_value());
    // The 678 ms are gone after reading. The object that was set with them still compares equal to
    // the one read back, so they don't count in the comparison either.
    EXPECT_EQ(back->when(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(*back, sig);
}

// Each variant has to give no value and also a reason in error. The values sit just outside the
// rules, such as pressure 1001 where 1000 is the maximum.
TEST(SignatureText, ForeignOrDamagedTextsAreUnreadable)
{
    const QString good = sampleSignature().toText();
    struct Case {
        const char* name;
        QString text;
    };
    // The binary case passes its length of 9, 3 bytes plus 6 letters, because the text would
    // otherwise end at the leading zero byte.
    const Case cases[] = {
        {"another maker's form", QStringLiteral("AQAAAAEAAAB0AGUAcwB0AAAAAAAAAAAAAAAA")},
        {"later version", QString(good).replace(QStringLiteral("MVSIG1"), QStringLiteral("MVSIG2"))},
        {"cut off (no end)", good.left(good.indexOf(QStringLiteral("\nend")))},
        {"cut inside a stroke", good.left(good.indexOf(QStringLiteral("stroke=")) + 12)},
        {"header only", QStringLiteral("MVSIG1\n")},
        {"text after end", good + QStringLiteral("stroke=1,1,500,0\n")},
        {"line without key", QStringLiteral("MVSIG1\nhello\nend\n")},
        {"point with 3 fields", QStringLiteral("MVSIG1\nstroke=1,2,3\nend\n")},
        {"point not a number", QStringLiteral("MVSIG1\nstroke=a,2,500,0\nend\n")},
        {"empty stroke", QStringLiteral("MVSIG1\nstroke=\nend\n")},
        {"pressure above 1000", QStringLiteral("MVSIG1\nstroke=1,2,1001,0\nend\n")},
        {"negative time", QStringLiteral("MVSIG1\nstroke=1,2,500,-1\nend\n")},
        {"infinite coordinate", QStringLiteral("MVSIG1\nstroke=inf,2,500,0\nend\n")},
        {"bad date", QStringLiteral("MVSIG1\nwhen=2024-13-45T10:00:00\nend\n")},
        {"two signers", QStringLiteral("MVSIG1\nwho=A\nwho=B\nend\n")},
        {"unknown escape", QStringLiteral("MVSIG1\nwho=A\\qB\nend\n")},
        {"escape at the end", QStringLiteral("MVSIG1\nwho=A\\\nend\n")},
        {"area zero", QStringLiteral("MVSIG1\narea=0,480\nend\n")},
        {"leading garbage", QStringLiteral("x") + good},
        {"binary", QString::fromLatin1(QByteArray("\x00\x01\x02MVSIG1", 9))},
    };
    for (const Case& c : cases) {
        QString error;
        const auto sig = SignatureData::fromText(c.text, &error);
        EXPECT_FALSE(sig.has_value()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// An unknown key is passed over while the known ones around it are still read, so a key can be
// added without a new version line. A known key given twice remains an error.
TEST(SignatureText, UnknownKeysOfTheSameVersionAreSkipped)
{
    const auto sig = SignatureData::fromText(QStringLiteral("MVSIG1\ndevice=STU-530\nwho=A\nstroke=1,2,500,0\nend\n"));
    ASSERT_TRUE(sig.has_value());
    EXPECT_EQ(sig->who(), QStringLiteral("A"));
    EXPECT_EQ(sig->pointCount(), 1);
}

TEST(SignatureText, OversizedTextIsRefusedNotLoaded)
{
    QString huge = QStringLiteral("MVSIG1\nstroke=");
    const QString point = QStringLiteral("1,1,500,0;");
    huge.reserve(9 * 1024 * 1024);
    // Adds 10 characters per round, over 940,000 points in all. They are well formed, and the last
    // point and the end line complete the text, so only its size can be the reason for the
    // refusal.
    while (huge.size() < 9 * 1024 * 1024)
        huge += point;
    huge += QStringLiteral("1,1,500,0\nend\n");
    EXPECT_FALSE(SignatureData::fromText(huge).has_value());
}
