// Receipt numbers of rehabilitation-sport and functional-training prescriptions.
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "data/domain/receipt_number.h"
#include "support/text.h"

TEST(ReceiptNumber, BuildBelegnummer)
{
    // The two digits after ik are 98 minus the remainder by 97 of the other digits:
    // 1234567896100000042001 leaves 17, so 81 stands there; remainder 96 gives 02 and remainder 0
    // gives 98. RR turns into 61 and FR into 62, and the location is filled to three digits but
    // not cut. The other prefixes tested, lower case included, yield an empty text.
    const struct {
        const char* ik;
        const char* rezeptId;
        int standort;
        const char* number;
    } cases[] = {
        {"123456789", "RR00000042", 1, "12345678981 6100000042001"},  // remainder 17
        {"123456789", "FR00001234", 12, "12345678998 6200001234012"}, // remainder 0
        {"012345678", "RR00000001", 7, "01234567802 6100000001007"},  // remainder 96; leading zeros stay
        {"123456789", "RR00000042", 1234, "12345678962 61000000421234"},
        {"123456789", "rr00000042", 1, ""},
        {"123456789", "PR00000042", 1, ""},
        {"123456789", "VG00000042", 1, ""},
        {"123456789", "ER00000042", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildBelegnummer(S(c.ik), S(c.rezeptId), c.standort), S(c.number)) << c.rezeptId << " " << c.standort;
}

TEST(ReceiptNumber, StrModAgreesWithWideArithmetic)
{
    EXPECT_EQ(StrMod(QString(), 97), 0);
    QRandomGenerator random(20240614);
    for (int i = 0; i < 2000; ++i) {
        QString digits;
        // 22 digits can overflow 64 bits, so the reference value needs the 128-bit type.
        unsigned __int128 number = 0;
        for (int d = 0; d < 22; ++d) {
            const int digit = static_cast<int>(random.bounded(10));
            digits += QChar(u'0' + digit);
            number = number * 10 + static_cast<unsigned>(digit);
        }
        ASSERT_EQ(StrMod(digits, 97), static_cast<int>(number % 97)) << digits.toStdString();
    }
}
