// "KVK-Daten auslesen" as the program is wired: the main window starts the readers that
// scripts/run configures (one simulated terminal for check-in and insurance cards), and
// scripts/demo-card puts the card in.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "components/cards/card_test_support.h"
#include "customer_desk.h"
#include "customers/card/customer_card.h"
#include "data/core/registry.h"
#include "shell/devices/card_readers.h"
#include "support/preset_dialogs.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

class CardReadingDesk : public CustomerDeskTest {
protected:
    void SetUp() override
    {
        CustomerDeskTest::SetUp();
        SimulatedTerminal::instance().reset();
        // The readers of scripts/run: "KUNDEN" polls terminal 1, "KVK" reads the same terminal on demand.
        for (const auto& [key, pollMode] : {std::pair{"KUNDEN", "3"}, std::pair{"KVK", "-1"}}) {
            const QString path = S("CTAPI\\") + S(key);
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_active"), S("1")));
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_dllname"), SimulatedTerminal::libraryPath()));
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_portnr"), S("0")));
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_terminalnr"), S("1")));
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_pollmode"), S(pollMode)));
        }
        TFORM_HF& window = desk->window();
        window.resize(1280, 800);
        ASSERT_TRUE(ShowSettled(window));
        ASSERT_TRUE(window.CardReaders()->KVKReaderStarted());
        ASSERT_TRUE(window.CardReaders()->MemberReaderPolling());
    }
    void TearDown() override
    {
        CustomerDeskTest::TearDown();
        DeleteRegKey(S("CTAPI"));
        SimulatedTerminal::instance().reset();
    }

    // scripts/demo-card as the user runs it beside the program; its output.
    static QString demoCard(const QStringList& arguments)
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(S(MOVANTA_SOURCE_DIR "/scripts/demo-card"), arguments);
        // The program's poll picks the command up meanwhile.
        EXPECT_TRUE(WaitUntil([&] { return script.state() == QProcess::NotRunning; }, 10000));
        const QString output = QString::fromUtf8(script.readAll());
        EXPECT_EQ(script.exitCode(), 0) << output.toStdString();
        return output;
    }
};

TEST_F(CardReadingDesk, ANewCustomerIsFilledFromTheCardInTheDesksTerminal)
{
    PresetDialogs dialogs;
    desk->window().findChild<QAction*>(S("Action_New_Kunde"))->trigger();
    auto* card =
        qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(desk->manager().FindFrame(S("FRAME_KundenstammdatenEx_0")));
    ASSERT_NE(card, nullptr);

    EXPECT_TRUE(demoCard({S("insert"), S("egk")}).startsWith(S("OK: Karte in Terminal 1,")));
    // The terminal checks in too: it reads the card as it goes in (this suite has no check-in).
    auto* status = desk->window().findChild<QLabel*>(S("StatusBar_Panel0"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return status->text().startsWith(S("Versichertenkarte X110000001 gelesen")); }))
        << status->text().toStdString();
    card->findChild<QPushButton*>(S("BitBtn_KVK_Auslesen"))->click();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>());
    ASSERT_TRUE(card->ClientDataSet_KVK().active());
    EXPECT_EQ(card->ClientDataSet_KVK().fieldByName(S("VersichertenNr")).asString(), S("X110000001"));
    card->findChild<QPushButton*>(S("BitBtn_KVK_Uebernehmen"))->click();
    for (const auto& [edit, text] : {std::pair{"DBEdit_Vorname", "Šárka"}, std::pair{"DBEdit_Nachname", "Größe-Müller"},
                                     std::pair{"DBEdit_Strasse", "Friedrichstraße 12a"}})
        EXPECT_EQ(card->findChild<QLineEdit*>(S(edit))->text(), S(text)) << edit;
}

} // namespace
