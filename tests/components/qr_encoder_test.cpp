// The program's QR encoder: what a prescription code carries, read back by an independent
// decoder, and which error correction it gets.
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "components/qr/qr_encoder.h"
#include "support/qstring_print.h"
#include "support/raised.h"
#include "support/text.h"

namespace {

// The bytes zbarimg reads from the code, four pixels to a module.
QByteArray ZbarBytes(const QImage& code)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(S("code.png"));
    EXPECT_TRUE(code.scaled(code.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(path));
    QProcess zbar;
    zbar.start(S("zbarimg"), {S("--raw"), S("-q"), path});
    EXPECT_TRUE(zbar.waitForFinished(60000));
    EXPECT_EQ(zbar.exitCode(), 0) << zbar.readAllStandardError().toStdString();
    QByteArray bytes = zbar.readAllStandardOutput();
    if (bytes.endsWith('\n'))
        bytes.chop(1); // zbarimg ends each symbol with a line break
    return bytes;
}

// A document whose code carries `size` bytes; lower-case filler keeps it in 8-bit mode.
QString DocumentOfSize(int size)
{
    const auto document = [](int filler) {
        return S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Act><Reference>%1</Reference></Act>")
            .arg(QString(filler, u'x'));
    };
    const int overhead = static_cast<int>(QrEncoder::CodeBytes(document(1)).size()) - 1;
    return document(size - overhead);
}

TEST(QrEncoder, TheCodeCarriesTheIndentedDocumentByteForByte)
{
    const QString xml =
        S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Act><ActType>13</ActType><Customer><FullName>Müller &amp; "
          "Söhne</FullName></Customer><Application>Movanta®</Application></Act>");
    const QByteArray bytes = QrEncoder::CodeBytes(xml);
    EXPECT_EQ(bytes, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<Act>\n"
                                "  <ActType>13</ActType>\n"
                                "  <Customer>\n"
                                "    <FullName>Müller &amp; Söhne</FullName>\n"
                                "  </Customer>\n"
                                "  <Application>Movanta®</Application>\n"
                                "</Act>\n"));
    EXPECT_EQ(ZbarBytes(QRCodeEncoder().Encode(xml, S("Müller, Anna"))), bytes);
    EXPECT_EQ(RaisedText([] { (void)QrEncoder::CodeBytes(S("<Act>")); }).left(38),
              S("Der QR-Code kann nicht erzeugt werden:"));
}

TEST(QrEncoder, LevelMWhereItFitsLBeyondAndOneSymbolAtMost)
{
    const struct {
        int bytes;
        const char* level; // "M", "L" or what is raised
    } cases[] = {{400, "M"}, {2331, "M"}, {2332, "L"}, {2953, "L"}, {2954, "QR-Code zu groß: Müller, Anna"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString xml = DocumentOfSize(c.bytes);
        const QByteArray bytes = QrEncoder::CodeBytes(xml);
        ASSERT_EQ(bytes.size(), c.bytes);
        QImage code;
        const QString raised = RaisedText([&] { code = QRCodeEncoder().Encode(xml, S("Müller, Anna")); });
        if (S(c.level).size() > 1) {
            EXPECT_EQ(raised, S(c.level));
            continue;
        }
        ASSERT_EQ(raised, QString());
        const QString text = QString::fromUtf8(bytes);
        EXPECT_EQ(code, EncodeQRCode(text, S(c.level) == S("M") ? QrLevel::M : QrLevel::L));
        if (S(c.level) == S("L")) {
            EXPECT_FALSE(RaisedText([&text] { (void)EncodeQRCode(text, QrLevel::M); }).isEmpty());
        }
    }
    // Beyond ASCII the UTF-8 mark takes its room: 2,952 bytes are the most, read back whole.
    const auto beyondAscii = [](int size) { return DocumentOfSize(size).replace(S("xx"), S("ü")); };
    ASSERT_EQ(QrEncoder::CodeBytes(beyondAscii(2952)).size(), 2952);
    EXPECT_EQ(ZbarBytes(QRCodeEncoder().Encode(beyondAscii(2952), S("Anna"))), QrEncoder::CodeBytes(beyondAscii(2952)));
    EXPECT_EQ(RaisedText([&] { (void)QRCodeEncoder().Encode(beyondAscii(2953), S("Anna")); }),
              S("QR-Code zu groß: Anna"));
}

} // namespace
