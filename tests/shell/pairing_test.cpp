/*
 * Checks the pairing code that hands a database login to the app as a QR code. The first tests
 * follow the data without the dialog: login to JSON, JSON to scrambled bytes, bytes to hex text,
 * text to picture, and back through descramble() and the zbarimg program. The later ones drive the
 * dialog and the main window to see who gets a code. Scrambling advances its first key, so both
 * directions must start from the same kKeys. The dialog tests share the global ActiveConnection(),
 * which their fixture fills before and resets after each test.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/core/registry.h"
#include "data/session/connection_profiles.h"
#include "main_window_test_support.h"
#include "shell/pairing/qr_code_scan_dialog.h"
#include "shell/pairing/zorv_qr_code.h"
#include "support/preset_dialogs.h"

namespace {

constexpr AppPairingKeys kKeys{0x1234567890ABCDEFull, 6364136223846793005ull, 1442695040888963407ull};

// What the app does with the code: the scrambled bytes give the payload back.
QByteArray descramble(const QByteArray& scrambled, quint64 key1, quint64 key2, quint64 key3)
{
    QByteArray payload(scrambled.size(), '\0');
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        const auto byte = static_cast<quint8>(scrambled.at(i));
        // Bits 8 to 15 of key1 are the mask. With kKeys that is 0xCD at first, so a scrambled 0xB6
        // gives 0x7B, the opening brace of the payload.
        payload[i] = static_cast<char>(byte ^ static_cast<quint8>((key1 >> 8) & 0xFF));
        // The scrambled byte, not the restored one, feeds the next key, so the scrambling side has
        // to do the same. The arithmetic wraps at 64 bits.
        key1 = (byte + key1) * key2 + key3;
    }
    return payload;
}

// The text zbarimg reads from the picture.
QString decode(const QImage& image)
{
    // The folder goes with the picture on return, so zbarimg must have finished by then.
    QTemporaryDir folder;
    const QString path = folder.filePath(S("code.png"));
    EXPECT_TRUE(image.save(path));
    QProcess zbar;
    zbar.start(S("zbarimg"), {S("--raw"), S("-q"), path});
    EXPECT_TRUE(zbar.waitForFinished(30000));
    EXPECT_EQ(zbar.exitCode(), 0) << zbar.readAllStandardError().toStdString();
    return QString::fromUtf8(zbar.readAllStandardOutput());
}

TEST(AppPairingCode, EveryByteIsScrambledAndComesBack)
{
    for (const int size : {1, 255, 256, 700}) {
        SCOPED_TRACE(size);
        QByteArray payload;
        // The piece is 16 bytes long and holds quotes and backslashes: for 700 bytes it is added
        // 44 times, 704 bytes, and then cut.
        while (payload.size() < size)
            payload += QByteArrayLiteral("{\"pw\":\"a\\\"b\\\\c\"}");
        payload.truncate(size);
        // A copy, because the call moves the key it is given on; the way back needs the starting
        // value.
        quint64 key1 = kKeys.key1;
        const QByteArray scrambled = ScrambleAppPairingPayload(payload, key1, kKeys.key2, kKeys.key3);
        ASSERT_EQ(scrambled.size(), size);
        EXPECT_NE(key1, kKeys.key1);
        EXPECT_EQ(descramble(scrambled, kKeys.key1, kKeys.key2, kKeys.key3), payload);
        // The last byte is scrambled as well: the key stream does not leave it as it was for
        // every key.
        quint64 other = kKeys.key1 + 0x100;
        // Adding 0x100 turns the first mask from 0xCD into 0xCE. Sixteen bytes are compared
        // because a single one could agree by chance under two keys; at size 1, right(16) is the
        // whole text.
        EXPECT_NE(ScrambleAppPairingPayload(payload, other, kKeys.key2, kKeys.key3).right(16), scrambled.right(16));
        EXPECT_EQ(HexText(scrambled).size(), 2 * size);
    }
    // The length is given because the literal starts with a zero byte, where a plain C string
    // would end.
    EXPECT_EQ(HexText(QByteArray("\x00\x0f\xa5\xff", 4)), S("000FA5FF"));
}

TEST(AppPairingCode, ThePayloadIsJsonWhateverThePasswordHolds)
{
    const QString password = S("p\"w\\d\n\t\x01ä");
    const QByteArray payload = AppPairingPayload(S("movanta"), password, S("movanta_db"));
    // The two text checks leave out the "ä", so they hold whether it is written raw or escaped;
    // the parsed password below settles that it comes back.
    EXPECT_TRUE(payload.startsWith("{\"name\":\"movanta\",\"password\":\"p\\\"w\\\\d\\n\\t\\u0001"));
    EXPECT_TRUE(payload.endsWith("\",\"DBname\":\"movanta_db\"}"));
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(payload, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(object.value(S("name")).toString(), S("movanta"));
    EXPECT_EQ(object.value(S("password")).toString(), password);
    EXPECT_EQ(object.value(S("DBname")).toString(), S("movanta_db"));
}

TEST(AppPairingCode, TheQrCodeCarriesTheHexTextAndALineBreak)
{
    ZorvQRCode code;
    code.resize(125, 125);
    code.Key1 = kKeys.key1;
    code.Key2 = kKeys.key2;
    code.Key3 = kKeys.key3;
    code.UserName = S("movanta");
    code.Pword = S("geheim\"\\24");
    code.DBName = S("movanta");
    // The text has to be built before it can be drawn.
    code.BuildCodeText();
    code.RenderCode();
    quint64 key1 = kKeys.key1;
    EXPECT_EQ(code.CodeText(),
              HexText(ScrambleAppPairingPayload(AppPairingPayload(S("movanta"), S("geheim\"\\24"), S("movanta")), key1,
                                                kKeys.key2, kKeys.key3)));
    // Building leaves Key1 at its advanced value, so whoever needs the starting key must keep it
    // elsewhere.
    EXPECT_EQ(code.Key1, key1);
    // Quiet zone: the border of four modules is white.
    const QImage& bitmap = code.Bitmap();
    ASSERT_FALSE(bitmap.isNull());
    for (int i = 0; i < bitmap.width(); ++i) {
        // The outermost and the innermost line of the border on each side, at one pixel per
        // module.
        for (int border : {0, 3, bitmap.width() - 4, bitmap.width() - 1}) {
            EXPECT_EQ(bitmap.pixel(i, border), qRgb(255, 255, 255));
            EXPECT_EQ(bitmap.pixel(border, i), qRgb(255, 255, 255));
        }
    }
    // The corner of the finder pattern, dark in any QR code: the border is no wider than four
    // modules.
    EXPECT_EQ(bitmap.pixel(4, 4), qRgb(0, 0, 0));
    // As it is drawn on the screen.
    EXPECT_EQ(decode(code.grab().toImage()), code.CodeText() + S("\r\n\n"));

    // A long payload too, every byte of it.
    ZorvQRCode longCode;
    longCode.Key1 = kKeys.key1;
    longCode.Key2 = kKeys.key2;
    longCode.Key3 = kKeys.key3;
    longCode.UserName = S("u");
    // 680 characters grow to 1020 by the JSON escapes; with the 45 bytes around them that makes
    // 2130 hex digits.
    longCode.Pword = QString(S("a\"b\\")).repeated(170);
    longCode.DBName = S("movanta");
    longCode.BuildCodeText();
    ASSERT_GT(longCode.CodeText().size(), 1400);
    longCode.RenderCode();
    // Unsmoothed scaling keeps the module edges hard, four pixels to a module, for the reader.
    const QImage big =
        longCode.Bitmap().scaled(longCode.Bitmap().size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(decode(big), longCode.CodeText() + S("\r\n\n"));
}

class PairingDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The code carries this database login, not the program user's; the quote in the password
        // takes it through the JSON escaping.
        ActiveConnection().User = S("movanta");
        ActiveConnection().Password = S("db\"geheim");
        ActiveConnection().Database = S("movanta");
    }
    void TearDown() override
    {
        // Lifts the block a test has put on an account, while the database is still at hand.
        db().execute(S("UPDATE systab_benutzer SET gesperrt=0"));
        ActiveConnection() = TDBConnection();
        MainWindowTest::TearDown();
    }
    static void generate(TForm_QRCodeScan& dialog, const QString& password)
    {
        dialog.findChild<QLineEdit*>(S("Edit_Passwort"))->setText(password);
        dialog.findChild<QPushButton*>(S("Button_QRCode"))->click();
    }
    PresetDialogs dialogs;
};

TEST_F(PairingDialogTest, TheCodeShowsOnlyAfterTheOwnPassword)
{
    TForm_QRCodeScan dialog(S("admin"), kKeys);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(S("Edit_Benutzername"))->text(), S("admin"));
    generate(dialog, S("falsch"));
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Falsches Passwort oder Account gesperrt!")});
    EXPECT_TRUE(dialog.Codes().isEmpty());

    // Blanks around the password do no harm.
    generate(dialog, S("  ") + TestPassword() + S(" "));
    ASSERT_EQ(dialog.Codes().size(), 1);
    EXPECT_EQ(dialog.Codes().first()->geometry(), QRect(15, 15, 125, 125));
    // A second click makes a second code with the same content: the same account, the same code.
    generate(dialog, TestPassword());
    ASSERT_EQ(dialog.Codes().size(), 2);
    EXPECT_EQ(dialog.Codes().at(0)->CodeInput(), dialog.Codes().at(1)->CodeInput());
    QByteArray scrambled = QByteArray::fromHex(dialog.Codes().at(0)->CodeText().toLatin1());
    EXPECT_EQ(descramble(scrambled, kKeys.key1, kKeys.key2, kKeys.key3),
              AppPairingPayload(S("movanta"), S("db\"geheim"), S("movanta")));

    // A blocked account gets no code.
    dialogs.clear();
    // The dialog is already open, so its refusal shows that the account is looked up at each
    // click.
    db().execute(S("UPDATE systab_benutzer SET gesperrt=1 WHERE Benutzername='admin'"));
    generate(dialog, TestPassword());
    // A single entry, because the list was cleared; the message for the wrong password would
    // otherwise still stand in it.
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Falsches Passwort oder Account gesperrt!")});
    // The refusal adds no code and leaves the earlier two in place.
    EXPECT_EQ(dialog.Codes().size(), 2);
    // So does a name that is not the user's (the check is on the remembered name).
    TForm_QRCodeScan nobody(S("niemand"), kKeys);
    generate(nobody, TestPassword());
    EXPECT_TRUE(nobody.Codes().isEmpty());
}

// The code unscrambles to the database login, which passes by every right of the program.
TEST_F(PairingDialogTest, OnlyAdministratorsGetTheCode)
{
    for (const char* key : {"AppKey1", "AppKey2", "AppKey3"})
        ASSERT_TRUE(WriteRegKey(S("Deployment"), S(key), S("0x1F")));
    window->showMainWindow();
    QAction* action = window->action("Action_LoadQRCodeScan");
    EXPECT_TRUE(action->isVisible());
    EXPECT_TRUE(action->isEnabled());

    ASSERT_TRUE(switchUserTo(*window, S("empfang")));
    EXPECT_FALSE(action->isVisible());
    EXPECT_FALSE(action->isEnabled());
    // Neither a favourite nor a direct call opens the dialog; one that comes up anyway is counted
    // and closed.
    int opened = 0;
    // A modal dialog would hold up the calls below; the timer still fires in its event loop, so
    // the test fails instead of hanging.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<TForm_QRCodeScan*>(QApplication::activeModalWidget())) {
            ++opened;
            dialog->reject();
        }
    });
    closer.start(10);
    action->trigger();
    // trigger() on a disabled action does nothing, so this direct call is what tests the window's
    // own check.
    window->ShowQRCodeScan();
    EXPECT_EQ(opened, 0);

    // The dialog itself gives a front-desk account no code, the right password notwithstanding.
    TForm_QRCodeScan dialog(S("empfang"), kKeys);
    generate(dialog, TestPassword());
    EXPECT_TRUE(dialog.Codes().isEmpty());
    // The password was right, so the refusal names the missing administrator right instead of a
    // wrong password.
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Der QR-Code für die Movanta APP kann nur von einem "
                                                      "Administrator erzeugt werden.")});

    // The action follows the user switch in both directions, without a new window.
    ASSERT_TRUE(switchUserTo(*window, S("admin")));
    EXPECT_TRUE(action->isVisible());
    EXPECT_TRUE(action->isEnabled());
    DeleteRegKey(S("Deployment"));
}

} // namespace
