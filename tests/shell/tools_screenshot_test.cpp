// The settings dialog and the pairing dialog as the demo administrator at "Mitte" sees them.
// With MOVANTA_WRITE_SCREENSHOTS=1 the pictures are kept as docs/settings-dialog.png and
// docs/pairing-dialog.png.
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "data/core/registry.h"
#include "data/session/connection_profiles.h"
#include "main_window_test_support.h"
#include "shell/pairing/qr_code_scan_dialog.h"
#include "shell/pairing/zorv_qr_code.h"
#include "shell/settings/settings_dialog.h"
#include "support/preset_dialogs.h"
#include "support/test_environment.h"
#include "support/waiting.h"

namespace {

class ToolScreenshots : public MainWindowTest {
protected:
    static void keep(QWidget& widget, const char* file)
    {
        // The page container lays its pages out once it has its final size.
        EXPECT_TRUE(ShowSettled(widget));
        KeepScreenshot(widget.grab().toImage(), S(file));
    }

    PresetDialogs dialogs;
};

TEST_F(ToolScreenshots, SettingsAndPairingDialogs)
{
    TFORM_DLG_Einstellungen settings(1, true, window);
    settings.findChild<QTabBar*>(S("TabSet_Einstellungen"))->setCurrentIndex(2);
    keep(settings, "settings-dialog.png");

    ActiveConnection().User = S("movanta");
    ActiveConnection().Password = S("Demo-Passwort");
    ActiveConnection().Database = S("movanta");
    TForm_QRCodeScan pairing(S("admin"), AppPairingKeys{0x2545F4914F6CDD1Dull, 6364136223846793005ull, 1ull}, window);
    pairing.findChild<QLineEdit*>(S("Edit_Passwort"))->setText(TestPassword());
    pairing.findChild<QPushButton*>(S("Button_QRCode"))->click();
    ASSERT_EQ(pairing.Codes().size(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
    keep(pairing, "pairing-dialog.png");
    ActiveConnection() = TDBConnection();
}

TEST_F(ToolScreenshots, ToolActionsFollowTheInstallation)
{
    window->showMainWindow();
    // No update server: the menu entry says so, the start-up check says nothing.
    DeleteRegKey(S("Deployment"));
    window->action("Action_Programm_CheckUpdate")->trigger();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{S("Es ist kein Updateserver eingerichtet.")});
    window->CheckForUpdates(true);
    EXPECT_EQ(dialogs.texts().size(), 1u);

    // The pairing code needs the app's three constants.
    EXPECT_FALSE(window->action("Action_LoadQRCodeScan")->isEnabled());
    for (const char* key : {"AppKey1", "AppKey2", "AppKey3"})
        ASSERT_TRUE(WriteRegKey(S("Deployment"), S(key), S("0x1F")));
    window->InitWorkstation(false);
    EXPECT_TRUE(window->action("Action_LoadQRCodeScan")->isEnabled());
    DeleteRegKey(S("Deployment"));

    // Without the news library there is no news entry.
    EXPECT_FALSE(window->action("Action_MovantaNews")->isVisible());
    EXPECT_TRUE(window->action("Action_ShowFormSettings")->isVisible());
    EXPECT_TRUE(window->action("Action_AddFavNodeAction")->isVisible());
}

} // namespace
