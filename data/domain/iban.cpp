/*
 * Computes and verifies the mod 97-10 check digits of IBANs and creditor identifiers. The numbers
 * involved outgrow 64 bits, so they stay digit strings that StrMod reduces. Both checks test
 * length and characters first, because Mod97Digits relies on capitals and digits only.
 */
#include "data/domain/iban.h"

#include "data/core/db_error.h"
#include "data/domain/receipt_number.h"

QString MakeIban(const QString& blz, const QString& kontonummer)
{
    bool blzOk = false;
    bool ktoOk = false;
    const qint64 bank = blz.toLongLong(&blzOk);
    const qint64 account = kontonummer.toLongLong(&ktoOk);
    const QString paddedAccount = QStringLiteral("%1").arg(account, 10, 10, QLatin1Char('0'));
    int check = 0;
    QString prefix;
    if (blzOk && ktoOk) {
        // Bank 37040044 and account 532013000 give 370400440532013000131400, which leaves 9 modulo
        // 97, so the check digits are 98 - 9 = 89. The result lies between 2 and 98; a single
        // digit gets a zero in front.
        prefix = QStringLiteral("DE");
        // "DE" as digits (D = 13, E = 14) followed by "00".
        check = 98 - StrMod(QString::number(bank) + paddedAccount + QString::number(LettersToInt(prefix, 9) * 100), 97);
    }
    return prefix + QStringLiteral("%1").arg(check, 2, 10, QLatin1Char('0')) + blz + paddedAccount;
}

namespace {

bool IsUpperLetter(QChar c)
{
    // Compares with ASCII bounds because QChar::isUpper would also accept "Ä", which has no value
    // from 10 to 35.
    return c >= u'A' && c <= u'Z';
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAlphaNumeric(const QString& text)
{
    for (const QChar c : text) {
        if (!IsUpperLetter(c) && !IsAsciiDigit(c))
            return false;
    }
    return true;
}

// Digits stay, letters become 10 to 35: the number the mod 97-10 check reads.
QString Mod97Digits(const QString& text)
{
    QString digits;
    // "DE" becomes "1314". A lower-case letter would give a number above 35 ("a" gives 42), hence
    // the check before.
    for (const QChar c : text)
        digits += IsAsciiDigit(c) ? QString(c) : QString::number(c.unicode() - u'A' + 10);
    return digits;
}

// Country letters followed by two check digits, as IBAN and creditor identifier begin.
// ISO 13616 allows check digits 02 to 98 only: 00, 01 and 99 would pass the remainder as 97, 98
// and 02 do.
bool HasCountryAndCheckDigits(const QString& text)
{
    // The size test must come first, as it guards the index accesses.
    if (text.size() < 4 || !IsUpperLetter(text[0]) || !IsUpperLetter(text[1]) || !IsAsciiDigit(text[2]) ||
        !IsAsciiDigit(text[3]))
        return false;
    const int check = text.mid(2, 2).toInt();
    return check >= 2 && check <= 98;
}

} // namespace

bool IsValidIban(const QString& iban)
{
    if (iban.size() < 5 || iban.size() > 34 || !HasCountryAndCheckDigits(iban) || !IsAlphaNumeric(iban))
        return false;
    if (iban.startsWith(QLatin1String("DE")) && iban.size() != 22)
        return false;
    // With the check digits in place of "00" the remainder is 1: in the example of MakeIban, 9 +
    // 89 = 98.
    return StrMod(Mod97Digits(iban.mid(4) + iban.left(4)), 97) == 1;
}

bool IsValidGlaeubigerId(const QString& id)
{
    if (id.size() < 8 || id.size() > 35 || !HasCountryAndCheckDigits(id) || !IsAlphaNumeric(id))
        return false;
    if (id.startsWith(QLatin1String("DE")) && id.size() != 18)
        return false;
    // Skips the business code at positions 5 to 7, so changing it leaves the identifier valid.
    return StrMod(Mod97Digits(id.mid(7) + id.left(4)), 97) == 1;
}

qint64 LettersToInt(const QString& text, int offset)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString digits;
    qint64 value = 0;
    for (const QChar c : text) {
        digits += QString::number(alphabet.indexOf(c.toUpper()) + 1 + offset);
        bool ok = false;
        // Converted after each letter, so an overflow throws at once: with offset 9, nine letters
        // give 18 digits and fit, ten give 20 and throw.
        value = digits.toLongLong(&ok);
        if (!ok)
            throw DataError(QStringLiteral("Exception in LettersToInt"));
    }
    return value;
}
