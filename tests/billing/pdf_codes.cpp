/*
 * Renders a PDF to one grey PNG per page in a temporary folder with pdftoppm, then reads each
 * image with zbarimg and cuts its output into single codes. A failed rendering is recorded as a
 * test failure, but the function still returns what it could read.
 */
#include "pdf_codes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

QList<QByteArray> QrCodesOfPdf(const QString& pdf, int dpi)
{
    const QTemporaryDir pages;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
                  QDir(pages.path()).filePath(QStringLiteral("page"))});
    EXPECT_TRUE(render.waitForFinished(120000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    QList<QByteArray> codes;
    // pdftoppm pads the page numbers to equal width, so sorting by name gives page order even past
    // page 9.
    const QStringList files = QDir(pages.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // The bytes as they stand: zbarimg's other forms convert them.
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"),
                   {QStringLiteral("--raw"), QStringLiteral("-q"), QDir(pages.path()).filePath(file)});
        EXPECT_TRUE(zbar.waitForFinished(60000));
        const QByteArray read = zbar.readAllStandardOutput();
        const QByteArray declaration = "<?xml";
        for (qsizetype at = read.indexOf(declaration); at >= 0;) {
            // With declarations at 0 and 500 in 900 bytes, the cuts are 0 to 499 and 500 to 899;
            // without a further declaration the code runs to the end.
            const qsizetype next = read.indexOf(declaration, at + 1);
            // zbarimg ends each code with a line break of its own.
            codes << read.mid(at, (next < 0 ? read.size() : next) - at).chopped(1);
            at = next;
        }
    }
    return codes;
}
