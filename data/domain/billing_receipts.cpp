/*
 * Turns run numbers, ids and cents into the fixed texts of a billing run, without shared state or
 * database access. An eight-digit number is the base that LineReceiptNumber extends by two
 * letters, and the SQL condition matches that base alone.
 */
#include "data/domain/billing_receipts.h"

#include <QByteArray>

#include "data/core/codecs.h"
#include "data/core/db_error.h"

QString FormatReceiptNumber(qint64 n)
{
    if (n <= 0 || n > 99999999)
        throw DataError(QStringLiteral("Ungültige Belegnummer"));
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

QString SqlIsRunReceiptNumber(const QString& alias)
{
    return alias + QStringLiteral(".BN REGEXP \"^[0-9]{8}$\"");
}

QString LineReceiptNumber(const QString& bn, int n)
{
    if (n < 1 || n > 26 * 26)
        throw DataError(QStringLiteral("Zu viele Verordnungen im Abrechnungslauf"));
    // The letters count in base 26 from n - 1: n = 28 gives 27 / 26 = 1 and 27 % 26 = 1, so "BB".
    return bn + QChar(u'A' + (n - 1) / 26) + QChar(u'A' + (n - 1) % 26);
}

QString PrescriptionCode10(int kind, const QString& rezeptId, int standortId)
{
    bool ok = false;
    const qint32 number = rezeptId.right(8).toInt(&ok);
    const auto id = static_cast<quint32>(ok ? number : 0);
    const auto kindAndLocation = static_cast<quint16>(kind * 1024 + standortId % 1024);
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((id >> (8 * i)) & 0xFF);
    bytes += static_cast<char>(kindAndLocation & 0xFF);
    bytes += static_cast<char>(kindAndLocation >> 8);
    Base32EncodeStream(bytes);
    return QString::fromLatin1(bytes);
}

QString CentsText(qint64 cents)
{
    // The sign is taken off first, because -5 / 100 is 0 and would lose it; -5 gives "-0,05".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}
