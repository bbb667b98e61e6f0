// The numbers of a billing run and the code page of its files.
#include <QProcess>

#include <gtest/gtest.h>

#include "data/core/db_error.h"
#include "data/core/windows1252.h"
#include "data/domain/billing_receipts.h"
#include "support/qstring_print.h"
#include "support/raised.h"
#include "support/text.h"

// The code depends on the kind, the number in the id and the location. Location 1025 gives the
// same code as location 1, since 1025 modulo 1024 is 1, and an id whose tail is no number counts
// as number 0.
TEST(BillingReceipts, PrescriptionCode10)
{
    const struct {
        int kind;
        const char* rezeptId;
        int standort;
        const char* code;
    } cases[] = {
        {1, "RR00000001", 1, "AEAAAAABAQ"},    {2, "FR12345678", 2, "JZQ3YAACBA"},
        {1, "RR0000000X", 1, "AAAAAAABAQ"},    // not a number: 0
        {1, "RR00000001", 1025, "AEAAAAABAQ"}, // the location modulo 1024
        {2, "FR99999999", 1023, "77QPKBP7BM"},
    };
    for (const auto& c : cases) {
        const QString code = PrescriptionCode10(c.kind, S(c.rezeptId), c.standort);
        EXPECT_EQ(code, S(c.code)) << c.rezeptId << " " << c.standort;
        EXPECT_EQ(code.size(), 10);
    }
}

TEST(BillingReceipts, FormatReceiptNumber)
{
    EXPECT_EQ(FormatReceiptNumber(5000001), S("05000001"));
    EXPECT_EQ(FormatReceiptNumber(1), S("00000001"));
    EXPECT_EQ(FormatReceiptNumber(99999999), S("99999999"));
    // The limits are tested just outside the range: 0 below the first number, and 100000000 as the
    // first one that no longer fits eight digits.
    for (const qint64 bad : {qint64(0), qint64(-1), qint64(100000000)})
        EXPECT_EQ(RaisedText([bad] { FormatReceiptNumber(bad); }), S("Ungültige Belegnummer")) << bad;
}

// The two letters are n - 1 written in base 26 with A as zero: 27 gives 26 = 1 * 26 + 0, so BA,
// and 676 gives 675 = 25 * 26 + 25, so ZZ. That leaves room for 676 lines per receipt.
TEST(BillingReceipts, LineReceiptNumber)
{
    const struct {
        int n;
        const char* line;
    } cases[] = {{1, "05000001AA"}, {2, "05000001AB"}, {26, "05000001AZ"}, {27, "05000001BA"}, {676, "05000001ZZ"}};
    for (const auto& c : cases)
        EXPECT_EQ(LineReceiptNumber(S("05000001"), c.n), S(c.line)) << c.n;
    for (const int bad : {0, 677}) {
        EXPECT_EQ(RaisedText([bad] { LineReceiptNumber(S("05000001"), bad); }),
                  S("Zu viele Verordnungen im Abrechnungslauf"))
            << bad;
    }
}

// For -5 the whole part is 0 and carries no sign of its own, so the minus has to be set
// separately. Thousands are not grouped.
TEST(BillingReceipts, CentsText)
{
    const struct {
        qint64 cents;
        const char* text;
    } cases[] = {{100, "1,00"}, {1234, "12,34"}, {5, "0,05"}, {0, "0,00"}, {123456789, "1234567,89"}, {-5, "-0,05"}};
    for (const auto& c : cases)
        EXPECT_EQ(CentsText(c.cents), S(c.text)) << c.cents;
}

// The code page as iconv knows it: 251 of the 256 bytes; the five it leaves undefined are
// refused by the strict encoder the billing files use.
TEST(Windows1252, AgreesWithIconv)
{
    const QByteArray undefined("\x81\x8D\x8F\x90\x9D", 5);
    QByteArray defined;
    // The counter is an int, because a byte-sized one would wrap around before reaching 256 and
    // the loop would not end.
    for (int b = 0; b < 256; ++b) {
        if (!undefined.contains(static_cast<char>(b)))
            defined += static_cast<char>(b);
    }
    ASSERT_EQ(defined.size(), 251);
    QProcess iconv;
    iconv.start(S("iconv"), {S("-f"), S("CP1252"), S("-t"), S("UTF-8")});
    ASSERT_TRUE(iconv.waitForStarted());
    iconv.write(defined);
    // Without the end of input iconv would keep waiting for more bytes and waitForFinished would
    // run into its timeout.
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    const QString expected = QString::fromUtf8(iconv.readAllStandardOutput());
    ASSERT_EQ(expected.size(), 251);
    EXPECT_EQ(DecodeWindows1252(defined), expected);
    const std::optional<QByteArray> encoded = EncodeWindows1252Strict(expected);
    ASSERT_TRUE(encoded);
    EXPECT_EQ(*encoded, defined);
    EXPECT_EQ(EncodeWindows1252(expected), defined);

    for (const char b : undefined) {
        const QString control = DecodeWindows1252(QByteArray(1, b));
        qsizetype bad = -1;
        // The refused character follows "ab", so the reported position is 2, counted from zero.
        EXPECT_FALSE(EncodeWindows1252Strict(S("ab") + control, &bad)) << int(static_cast<unsigned char>(b));
        EXPECT_EQ(bad, 2);
        EXPECT_EQ(EncodeWindows1252(control), QByteArray(1, b)); // the lenient one keeps them
    }
    qsizetype bad = -1;
    // Both the first and the last letter are outside the code page; the position reported is that
    // of the first.
    EXPECT_FALSE(EncodeWindows1252Strict(S("Łódź"), &bad));
    EXPECT_EQ(bad, 0);
    EXPECT_FALSE(EncodeWindows1252Strict(S("a😀"), &bad));
    EXPECT_EQ(bad, 1);
    // The literal is split because a d directly after \xF3 would be read as another hex digit of
    // the escape.
    EXPECT_EQ(EncodeWindows1252(S("Łódź")), QByteArray("?\xF3"
                                                       "d?"));
}
