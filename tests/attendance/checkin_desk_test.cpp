// The check-in as the program wires it, on the demo provider: the main window's card events with
// the simulated terminal, and the participant signature dialog on the scripted and the on-screen pad.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <ctapi_sim_path.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "attendance/attendance_library.h"
#include "attendance/checkin/message_list_frame.h"
#include "attendance/checkin/signature_capture_dialog.h"
#include "attendance/daylist/daylist_frame.h"
#include "components/cardreader/card_reader.h"
#include "components/cards/card_test_support.h"
#include "components/dropinfos/drop_info_item.h"
#include "components/dropinfos/drop_infos_control.h"
#include "components/dropinfos/info_panel_msg.h"
#include "components/grid/db_grid.h"
#include "components/gridcollection/grid_collection.h"
#include "components/signature/screen_signature_pad.h"
#include "components/signature/scripted_signature_pad.h"
#include "components/signature/signature_control.h"
#include "components/signature/signature_pad_window.h"
#include "components/signature/signature_request.h"
#include "components/signature/signature_view.h"
#include "components/signature/zorv_dev_signature.h"
#include "customers/card/customer_card.h"
#include "customers/customers_library.h"
#include "customers/list/customer_list.h"
#include "data/core/registry.h"
#include "data/session/global_lookup.h"
#include "data/session/helper_class.h"
#include "data/session/login_check.h"
#include "data/session/main_data_module.h"
#include "data/session/standorte.h"
#include "masterdata/masterdata_library.h"
#include "prescriptions/editor/rezept_frame_default.h"
#include "prescriptions/prescriptions_library.h"
#include "shell/devices/card_readers.h"
#include "shell/devices/check_in_engine.h"
#include "shell/frames/frame_manager.h"
#include "shell/infopanel/info_panel.h"
#include "shell/login/login_dialog.h"
#include "shell/mainwindow/main_window.h"
#include "shell/navigation/navigation_table.h"
#include "support/demo_database.h"
#include "support/login_test_support.h"
#include "support/preset_dialogs.h"
#include "support/qstring_print.h"
#include "support/rows.h"
#include "support/server_clock.h"
#include "support/shell/desk_card_reader.h"
#include "support/shell/desk_window.h"
#include "support/shell/leaving_during_work.h"
#include "support/shell/screen_pad_hand.h"
#include "support/test_environment.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

const QString kEject = S("20150100");
constexpr quint16 kTerminal = 51;

// The main window after the demo administrator logged in at Mitte, with the attendance library.
class CheckInDesk : public DemoDbTest {
protected:
    void SetUp() override
    {
        DeleteRegKey(S("CTAPI"));
        desk = std::make_unique<MasterdataDesk>(databaseName());
        window = &desk->window();
        ASSERT_TRUE(desk->logIn(S("admin")));
        window->SetDigitalSignaturesOn(window->LoadSignatureSettings());
        // The demo's check-in admits a course's participants from 20 minutes before its start.
        const QDateTime morning(QDate::currentDate(), QTime(9, 30));
        SetServerClock(db(), morning);
        SetServerClock(desk->connection(), morning);
        (void)window->helper().ServerNow(true);
        window->ZorvDevSignature()->SetPadFactory([this](TZorvDevSigPadType type) {
            auto created = std::make_unique<ScriptedSignaturePad>(type);
            pad = created.get();
            return created;
        });
        dialogs = std::make_unique<PresetDialogs>();
        sim().reset();
    }
    void TearDown() override
    {
        dialogs.reset();
        window = nullptr;
        desk.reset();
        DeleteRegKey(S("CTAPI"));
        DbConnection::setMain(&db());
        deleteTodaysVisits();
        SetServerClock(db(), QDateTime());
    }
    // Today's visits go with their rows: the next visits take the same numbers.
    static void deleteTodaysVisits() { DeleteTodaysVisits(db()); }
    static int signaturesToday()
    {
        return db()
            .scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig d INNER JOIN tab_besuchsverlauf v ON "
                      "v.Verlauf_ID = d.Verlauf_ID WHERE v.Datum >= CURDATE()"))
            .toInt();
    }

    static SimulatedTerminal& sim() { return SimulatedTerminal::instance(); }
    static int ejects() { return sim().log(kTerminal).join(u' ').count(kEject); }
    // The reader's looks at the slot (GET STATUS).
    static int statusLooks() { return static_cast<int>(sim().log(kTerminal).count(S("1:2013008000"))); }
    // The member-card reader on the simulated terminal, polling; with insuranceCardsToo the
    // insurance-card reader names the same terminal.
    void startReader(bool insuranceCardsToo = false)
    {
        const QStringList keys = insuranceCardsToo ? QStringList{S("KUNDEN"), S("KVK")} : QStringList{S("KUNDEN")};
        for (const QString& key : keys) {
            const QString path = S("CTAPI\\") + key;
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_active"), S("1")));
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_dllname"), SimulatedTerminal::libraryPath()));
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_portnr"), S("0")));
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_terminalnr"), QString::number(kTerminal)));
            ASSERT_TRUE(WriteRegKey(path, S("ctapi_pollmode"), key == S("KVK") ? S("-1") : S("3")));
        }
        window->showMainWindow();
        ASSERT_TRUE(window->CardReaders()->MemberReaderPolling());
    }
    // The info panel's notices as "caption: lines".
    QStringList notices() const
    {
        QCoreApplication::sendPostedEvents();
        QStringList texts;
        TFORM_INFOPANEL* panel = window->GetInfoPanel();
        for (int i = 0; panel && i < panel->ScrollBox_Info()->ItemCount(); ++i) {
            const TInfoPanelMsg* message = panel->ScrollBox_Info()->Item(i)->InfoPanelMsg();
            texts << message->Caption() + S(": ") + message->LineTexts().join(u' ');
        }
        return texts;
    }
    QStringList visitsToday()
    {
        QStringList result;
        const SqlRows rows = db().select(
            S("SELECT v.RKV_ID, v.Leistung, IFNULL(d.Serien_ID, '') FROM tab_besuchsverlauf v LEFT JOIN "
              "tab_besuchsverlauf_details d ON d.Verlauf_ID = v.Verlauf_ID AND d.Standort_ID = v.StandortID "
              "WHERE v.StandortID = 1 AND v.Datum >= CURDATE() ORDER BY v.Verlauf_ID"));
        for (const QVariantList& row : rows.rows)
            result << S("%1|%2|%3").arg(row[0].toString(), row[1].toString(), row[2].toString());
        return result;
    }
    // Draws the widget at the size; with MOVANTA_WRITE_SCREENSHOTS=1 keeps it as docs/<name>.png.
    static void keep(QWidget& widget, const char* name, const QSize& size)
    {
        widget.resize(size);
        const QImage image = widget.grab().toImage();
        ASSERT_EQ(image.size(), size) << name;
        KeepScreenshot(image, S("%1.png").arg(S(name)));
    }
    // Runs `act` on the capture dialog once it is up (the caller opens it next).
    std::unique_ptr<QTimer> whenDialog(std::function<void(TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT&)> act)
    {
        auto poll = std::make_unique<QTimer>();
        poll->setInterval(10);
        QTimer* timer = poll.get();
        QObject::connect(timer, &QTimer::timeout, [this, timer, act = std::move(act)] {
            auto* dialog = qobject_cast<TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            QObject::connect(dialog, &QDialog::finished, [this](int result) { dialogResult = result; });
            act(*dialog);
        });
        poll->start();
        return poll;
    }

    std::unique_ptr<MasterdataDesk> desk;
    TFORM_HF* window = nullptr;
    std::unique_ptr<PresetDialogs> dialogs;
    ScriptedSignaturePad* pad = nullptr;
    int dialogResult = -1;
};

TEST_F(CheckInDesk, AMemberCardChecksInWritesOneVisitAndComesOut)
{
    startReader();
    ASSERT_NE(window->CheckIn(), nullptr);
    TFRAME_TAGESLISTE* list = nullptr;
    window->CurrentFrameManager()->OpenFrame(list, TFRAME_TAGESLISTE::FrameName(), nullptr, true);
    ASSERT_NE(list, nullptr);
    list->LoadDayList(true);
    const int rowsBefore = list->ClientDataSet_Tagesliste().recordCount();

    // Klaus Bergmann is in today's 09:30 group: checked in directly, with the course.
    ASSERT_TRUE(sim().insert(kTerminal, "demo:member:KN00000701"));
    ASSERT_TRUE(WaitUntil([&] { return !visitsToday().isEmpty() && ejects() == 1; }, 5000));
    const QStringList visits = visitsToday();
    ASSERT_EQ(visits.size(), 1);
    EXPECT_TRUE(visits.front().startsWith(S("RR00000701|2|TM000007"))) << visits.front().toStdString();
    EXPECT_EQ(list->ClientDataSet_Tagesliste().recordCount(), rowsBefore + 1);
    EXPECT_EQ(list->LastCheckedIn(), S("KN00000701"));
    // Signatures are on at Mitte: the prescription's visit waits for the signer on the pad.
    EXPECT_EQ(window->PendingSignature().RKV_ID, S("RR00000701"));
    ASSERT_TRUE(WaitUntil([&] { return window->CardReaders()->KundenKarte()->Polling(); }, 5000));
    // Taken out: the reader hands the removal over and polls again (the look of its restart and the
    // thread's first one).
    const int looks = statusLooks();
    ASSERT_TRUE(sim().remove(kTerminal));
    ASSERT_TRUE(
        WaitUntil([&] { return statusLooks() >= looks + 3 && window->CardReaders()->KundenKarte()->Polling(); }, 5000));

    // Uwe Krause's contract holds his prescription: two visits; the signature is the prescription's.
    ASSERT_TRUE(sim().insert(kTerminal, "demo:member:KN00000703"));
    ASSERT_TRUE(WaitUntil([&] { return visitsToday().size() == 3 && ejects() == 2; }, 5000))
        << visitsToday().join(u' ').toStdString() << " ejects " << ejects() << " "
        << notices().join(u' ').toStdString();
    EXPECT_EQ(visitsToday().mid(1), (QStringList{S("RR00000703|2|"), S("VG00000703|2|")}));
    EXPECT_EQ(window->PendingSignature().RKV_ID, S("RR00000703"));

    // The demo insurance card checks its holder in.
    window->CheckIn()->CheckInByInsuranceNo(S("A987654320"), S("9519005"), 0, QDateTime());
    EXPECT_EQ(visitsToday().mid(3), QStringList{S("RR00000309|2|")});
}

// The day list asked to go (its ✕, another frame's node, the end of the program) while a member card
// is read, and while the signature of a card check-in is stored from the pad: the card goes through
// its check-in and comes out, the signature is stored, and only then does the ✕ close the list.
TEST_F(CheckInDesk, TheDayListStaysWhileACardIsReadOrASignatureStored)
{
    startReader();
    window->resize(1280, 800);
    TZorvDevCardReader* reader = window->CardReaders()->KundenKarte();
    int ejected = 0;
    int looks = 0;
    const auto openDayList = [this]() -> TFRAME_DEFAULT* {
        deleteTodaysVisits();
        window->findChild<QAction*>(S(kTageslisteAction))->trigger();
        return window->CurrentFrame();
    };
    const auto insertCard = [&] {
        ejected = ejects();
        ASSERT_TRUE(sim().insert(kTerminal, "demo:member:KN00000701"));
    };
    // Taken out, and the reader polls again for the next round.
    const auto removeCard = [&] {
        EXPECT_TRUE(WaitUntil([&] { return ejects() > ejected; }, 5000));
        looks = statusLooks();
        ASSERT_TRUE(sim().remove(kTerminal));
        EXPECT_TRUE(WaitUntil([&] { return statusLooks() >= looks + 3 && reader->Polling(); }, 5000));
    };
    const FrameWork screens[] = {
        {"Tagesliste beim Lesen einer Kundenkarte", openDayList,
         [&](TFRAME_DEFAULT&, const std::function<void()>& ask) {
             // The request comes with the reader's news of the card, before the card is read.
             BeforeQueuedCall hook(*reader, ask);
             insertCard();
             ASSERT_TRUE(RunEventsUntil([&] { return !visitsToday().isEmpty(); }, 5000));
         },
         [&](TFRAME_DEFAULT&) {
             ASSERT_EQ(visitsToday().size(), 1);
             EXPECT_TRUE(visitsToday().front().startsWith(S("RR00000701|2|"))) << visitsToday().front().toStdString();
             removeCard();
         }},
        {"Tagesliste bei der Unterschrift einer Karte",
         [&] {
             TFRAME_DEFAULT* list = openDayList();
             insertCard();
             EXPECT_TRUE(WaitUntil(
                 [&] { return ejects() > ejected && pad && window->ZorvDevSignature()->PadConnected(); }, 5000));
             return list;
         },
         [&](TFRAME_DEFAULT&, const std::function<void()>& ask) {
             // The participant signs and takes the card out, which stores the signature.
             ASSERT_TRUE(pad->drawStroke({QPointF(140, 380), QPointF(400, 372), QPointF(620, 384)}));
             BeforeQueuedCall hook(*reader, ask);
             looks = statusLooks();
             ASSERT_TRUE(sim().remove(kTerminal));
             ASSERT_TRUE(RunEventsUntil([&] { return signaturesToday() == 1; }, 5000));
         },
         [&](TFRAME_DEFAULT&) {
             EXPECT_EQ(signaturesToday(), 1);
             EXPECT_TRUE(WaitUntil([&] { return statusLooks() >= looks + 3 && reader->Polling(); }, 5000));
         }},
    };
    for (const FrameWork& screen : screens)
        ExpectLeavingWaitsForTheWork(*desk, "Action_ShowKursplan", screen);
}

TEST_F(CheckInDesk, TheSignatureDialogFollowsThePadButtons)
{
    window->SetDigitalSignaturesOn(true);
    const QDateTime at = window->helper().ServerNow(true);
    Rows(db()).visit("BV00009001", "RR00000701", at).leistung(2).insert();

    // The signer signs and presses "Ok" on the pad: stored, the dialog shows the signature.
    auto signing = whenDialog([this](TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT& dialog) {
        EXPECT_EQ(dialog.windowTitle(), S("SIGNATUR - [Bergmann, Klaus]"));
        EXPECT_EQ(dialog.Label_Signaturgrund()->text(), S("Teilnahmebestätigung Rehasport"));
        ASSERT_NE(dialog.SignatureDisplay(), nullptr);
        EXPECT_FALSE(dialog.SignatureDisplay()->isVisibleTo(&dialog));
        // A signature of two strokes: a wave and a line below it.
        QList<QPointF> wave;
        for (int x = 120; x <= 640; x += 8)
            wave << QPointF(x, 300 - 60 * std::sin((x - 120) / 40.0) * (1.0 - (x - 120) / 700.0));
        pad->drawStroke(wave);
        pad->drawStroke({QPointF(140, 380), QPointF(400, 372), QPointF(620, 384)});
        pad->press(S("Ok"));
        EXPECT_FALSE(dialog.Button_ErfassungBeenden()->isEnabled());
        EXPECT_EQ(dialog.Button_Close()->text(), S("OK"));
        EXPECT_TRUE(dialog.SignatureDisplay()->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.windowTitle(), S("Signatur [ Bergmann, Klaus ]"));
        EXPECT_FALSE(dialog.Label_fuer()->text().isEmpty());
        keep(dialog, "checkin-signatur", dialog.size());
        dialog.Button_Close()->click();
    });
    window->ShowFormSignature(S("RR00000701"), 1, S("Bergmann, Klaus"), at);
    EXPECT_EQ(dialogResult, TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::crOk);
    EXPECT_EQ(db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID = 'BV00009001'")).toInt(),
              1);

    // "Cancel" on the pad: the dialog says that the visit stays without a signature, and its close
    // button closes without a question (Abort). The desk is then offered to have it signed again.
    const auto signatures = [] {
        return db().scalar(S("SELECT COUNT(*) FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID = 'BV00009001'")).toInt();
    };
    const QString offer = S("Die Unterschrift von Bergmann, Klaus zum Check-in am %1 wurde am Pad abgebrochen: der "
                            "Besuch ist ohne Unterschrift gespeichert.\nDie Teilnahme jetzt erneut unterschreiben "
                            "lassen?")
                              .arg(at.toString(S("dd.MM.yyyy HH:mm:ss")));
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "signed again" : "left unsigned");
        db().execute(S("DELETE FROM tab_besuchsverlauf_dsig WHERE Verlauf_ID = 'BV00009001'"));
        dialogs->clear();
        int firstResult = -1;
        std::unique_ptr<QTimer> signingAgain;
        auto cancelled = whenDialog([&](TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT& dialog) {
            pad->press(S("Cancel"));
            EXPECT_EQ(dialog.Button_Close()->text(), S("Abbrechen"));
            EXPECT_FALSE(dialog.Button_ErfassungBeenden()->isEnabled());
            EXPECT_EQ(dialog.Label_Signaturerfassung()->text(),
                      S("Die Unterschrift wurde am Pad abgebrochen.\n\rDer Besuch ist ohne Unterschrift gespeichert."));
            dialogs->answer(again ? DlgButton::Yes : DlgButton::No, [&](QDialog&) {
                firstResult = dialogResult;
                if (again)
                    signingAgain = whenDialog([this](TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT& next) {
                        pad->drawStroke({QPointF(140, 380), QPointF(400, 372), QPointF(620, 384)});
                        pad->press(S("Ok"));
                        next.Button_Close()->click();
                    });
            });
            dialog.Button_Close()->click();
        });
        window->ShowFormSignature(S("RR00000701"), 1, S("Bergmann, Klaus"), at);
        EXPECT_EQ(firstResult, TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::crAbort) << "closed without a question";
        EXPECT_EQ(dialogs->texts(), std::vector<QString>{offer});
        EXPECT_EQ(dialogResult,
                  again ? TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::crOk : TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::crAbort);
        EXPECT_EQ(signatures(), again ? 1 : 0);
    }

    // Closing while the pad captures asks; "No" keeps the dialog, "Yes" ends the capture.
    dialogs->clear();
    auto asked = whenDialog([this](TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT& dialog) {
        dialogs->answer(DlgButton::No);
        dialog.Button_Close()->click();
        EXPECT_TRUE(dialog.isVisible());
        dialogs->answer(DlgButton::Yes);
        dialog.Button_Close()->click();
    });
    window->ShowFormSignature(S("RR00000701"), 1, S("Bergmann, Klaus"), at);
    EXPECT_EQ(dialogResult, TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::crCancel);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown().front().text, S("Die Signaturerfassung abbrechen?"));
    EXPECT_FALSE(window->ZorvDevSignature()->PadConnected());
}

// A desk without a card: the signer signs on the on-screen pad, a window of its own on top.
class OnScreenPadDesk : public CheckInDesk {
protected:
    void SetUp() override
    {
        RegisterCustomersLibrary();
        RegisterPrescriptionsLibrary();
        CheckInDesk::SetUp();
        window->ZorvDevSignature()->SetPadFactory(
            [this](TZorvDevSigPadType type) { return std::make_unique<ScreenSignaturePad>(type, window); });
        window->showMainWindow();
    }
    SignaturePadWindow* padWindow() const
    {
        auto* screen = dynamic_cast<ScreenSignaturePad*>(window->ZorvDevSignature()->WizCtl());
        return screen ? screen->window() : nullptr;
    }
    void drawOnPad(const QList<QPointF>& points) const { DrawOnScreenPad(*window->ZorvDevSignature(), points); }
    void pressOnPad(const QString& id) const { PressOnScreenPad(*window->ZorvDevSignature(), id); }
    // A dialog the signer could not finish must not keep the test waiting.
    static void closeLeftOpen(TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT& dialog)
    {
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog stays open";
            dialog.done(QDialog::Rejected);
        }
    }
    bool inkOnPad() const
    {
        const SignatureControl* signature = window->ZorvDevSignature()->SigCtl();
        return signature && signature->Signature().hasInk();
    }
    // "Kunden Einchecken" of the customer list for Klaus Bergmann, at his 09:30 group.
    void checkInFromCustomerList()
    {
        window->action("Action_Load_Kundenuebersicht")->trigger();
        auto* list = qobject_cast<TFRAME_Kundenuebersicht*>(window->CurrentFrameManager()->CurrentFrame());
        ASSERT_NE(list, nullptr);
        list->Edit_Suchen()->setText(S("Bergmann"));
        list->Action_Search()->trigger();
        ASSERT_TRUE(list->ADOQuery_Kunden().locate(S("Kunden_ID"), S("KN00000701")));
        list->Action_CheckInKN()->trigger();
    }
};

TEST_F(OnScreenPadDesk, TheSignatureDialogLetsTheSignerSignOnTheScreenPad)
{
    const QList<QPointF> stroke{QPointF(140, 380), QPointF(400, 372), QPointF(620, 384)};
    const struct {
        const char* path;
        std::function<void()> checkIn;
    } paths[] = {
        {"Kunden Einchecken", [this] { checkInFromCustomerList(); }},
        {"Rezeptverlauf, ein Doppelklick auf DS",
         [this] {
             // Klaus Bergmann's unsigned visit of this morning.
             Rows(db())
                 .visit("BV00009001", "RR00000701", QDateTime(QDate::currentDate(), QTime(8, 0)))
                 .leistung(2)
                 .insert();
             ASSERT_TRUE(window->ShowKundeWithVerordnung(S("KN00000701"), 1, S("RR00000701")));
             auto* frame = window->findChild<TFRAME_Rezept_DEFAULT*>();
             ASSERT_NE(frame, nullptr);
             frame->ShowPage(frame->Page_Rezeptverlauf());
             ASSERT_TRUE(frame->ClientDataSet_Rezeptverlauf().locate(S("Verlauf_ID"), S("BV00009001")));
             TZorvDevDbGrid* grid = frame->DBGrid_Rezeptverlauf();
             const int column = grid->Columns().IndexOf(grid->Columns().FindByField(S("DS_Display")));
             ASSERT_GE(column, 0);
             const QPoint at = grid->visualRect(grid->model()->index(grid->currentIndex().row(), column)).center();
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
         }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.path);
        deleteTodaysVisits();
        const int before = signaturesToday();
        dialogResult = -1;
        auto signing = whenDialog([&](TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT& dialog) {
            drawOnPad(stroke);
            EXPECT_TRUE(inkOnPad()) << "the pad takes the signer's ink while the dialog is open";
            pressOnPad(S("Ok"));
            EXPECT_EQ(dialog.Button_Close()->text(), S("OK"));
            QTest::mouseClick(dialog.Button_Close(), Qt::LeftButton);
            closeLeftOpen(dialog);
        });
        path.checkIn();
        EXPECT_EQ(dialogResult, TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::crOk);
        EXPECT_EQ(signaturesToday(), before + 1);
    }

    // Closing the dialog while the signer signs asks above the pad, not hidden under it.
    deleteTodaysVisits();
    auto closing = whenDialog([&](TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT& dialog) {
        drawOnPad(stroke);
        dialogs->answer(DlgButton::Yes, [this](QDialog& box) {
            EXPECT_TRUE(padWindow()->isVisible());
            EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the question stays above the pad";
        });
        QTest::mouseClick(dialog.Button_Close(), Qt::LeftButton);
        closeLeftOpen(dialog);
    });
    dialogs->clear();
    checkInFromCustomerList();
    EXPECT_EQ(dialogResult, TFORM_DLG_DIGITALE_SIGNATUR_NEW_EDIT::crCancel);
    EXPECT_TRUE(dialogs->wasShown(S("Die Signaturerfassung abbrechen?")));
    EXPECT_TRUE(dialogs->allAnswersUsed());
}

// One terminal at the desk, as at most small providers have: it checks in, and the customer card
// reads insurance cards from it.
class OneTerminalDesk : public CheckInDesk {
protected:
    void SetUp() override
    {
        RegisterMasterdataLibrary();
        RegisterCustomersLibrary();
        CheckInDesk::SetUp();
        // What the login loads for the customer card: the insurers among them.
        lookup = std::make_unique<TDM_GlobalLookup>(nullptr, true);
        ASSERT_TRUE(lookup->LoadAll()) << lookup->lastError().toStdString();
    }
    void TearDown() override
    {
        CheckInDesk::TearDown();
        lookup.reset();
    }

    std::unique_ptr<TDM_GlobalLookup> lookup;
};

TEST_F(OneTerminalDesk, AMemberCardChecksInAfterTheCustomerCardReadAnInsuranceCard)
{
    startReader(true);
    TZorvDevCardReader* reader = window->CardReaders()->KundenKarte();
    window->findChild<QAction*>(S("Action_New_Kunde"))->trigger();
    auto* card = qobject_cast<TFRAME_Kundenstammdaten_ZorvDevCtrl*>(
        window->CurrentFrameManager()->FindFrame(S("FRAME_KundenstammdatenEx_0")));
    ASSERT_NE(card, nullptr);

    // The terminal checks in what it sees first: the demo's insurance number is held twice.
    ASSERT_TRUE(sim().insert(kTerminal, "demo:egk"));
    ASSERT_TRUE(WaitUntil([&] { return ejects() == 1 && reader->Polling(); }, 5000));
    EXPECT_EQ(notices().filter(S("X110000001 existiert mehrfach")).size(), 1) << notices().join(u'\n').toStdString();
    card->findChild<QPushButton*>(S("BitBtn_KVK_Auslesen"))->click();
    EXPECT_EQ(dialogs->texts(), std::vector<QString>());
    ASSERT_TRUE(card->ClientDataSet_KVK().active());
    EXPECT_EQ(card->ClientDataSet_KVK().fieldByName(S("VersichertenNr")).asString(), S("X110000001"));
    EXPECT_TRUE(reader->Polling()) << "the check-in polls on right after the read";

    // The insurance card out, a member card in: Klaus Bergmann is checked in as ever.
    const int looks = statusLooks();
    ASSERT_TRUE(sim().remove(kTerminal));
    ASSERT_TRUE(WaitUntil([&] { return statusLooks() >= looks + 3 && reader->Polling(); }, 5000));
    ASSERT_TRUE(sim().insert(kTerminal, "demo:member:KN00000701"));
    ASSERT_TRUE(WaitUntil([&] { return !visitsToday().isEmpty(); }, 5000)) << notices().join(u'\n').toStdString();
    EXPECT_TRUE(visitsToday().front().startsWith(S("RR00000701|2|TM000007"))) << visitsToday().front().toStdString();
    EXPECT_EQ(notices().filter(S("X110000001 existiert mehrfach")).size(), 1) << "the read checked nothing in";
}

// The front desk's morning: the info panel with the check-in notices and the message list, drawn
// offscreen (with MOVANTA_WRITE_SCREENSHOTS=1 kept as docs/checkin-*.png).
TEST_F(CheckInDesk, TheInfoPanelAndTheMessageListOfAMorning)
{
    loadDemoDay({S("50-checkin.sql")});
    const QDateTime early(QDate::currentDate(), QTime(9, 0));
    SetServerClock(db(), early);
    SetServerClock(desk->connection(), early);
    (void)window->helper().ServerNow(true);
    window->showMainWindow();
    CheckInEngine* engine = window->CheckIn();
    ASSERT_NE(engine, nullptr);
    for (const char* kunde :
         {"KN00000704", "KN00000705", "KN00000706", "KN00000707", "KN00000703", "KN00000702", "KN00000701"})
        engine->CheckInByCustomerNo(S(kunde), 0, QDateTime());
    const QStringList shown = notices();
    const QString provided = QDate::currentDate().toString(S("dd.MM.yyyy"));
    for (const QString& notice : QStringList{
             S("Hinweis - Lange, Doris: Die Kundin \"Lange, Doris\" ist auf inaktiv gesetzt!"),
             S("Hinweis - Schubert, Karl: Der Kunde hat keine aktiven Leistungen! Alle Einheiten der Verordnung "
               "\"Rehabilitationssport\" gültig vom 01.04.2025 bis 31.12.2028 aufgebraucht!"),
             S("Hinweis - Koch, Renate: Die Kundin hat keine aktiven Leistungen! Die Leistung \"Verordnung: "
               "Rehabilitationssport in Gruppen\" ist für die Abrechnung korrigiert und darf erst nach dem ") +
                 provided + S(" wieder eingecheckt werden!"),
             S("Hinweis - Vogt, Hans: Der Kunde hat heute Geburtstag!")})
        EXPECT_TRUE(shown.contains(notice)) << notice.toStdString() << "\n" << shown.join(u'\n').toStdString();
    EXPECT_EQ(visitsToday(), (QStringList{S("RR00000707|2|"), S("RR00000703|2|"), S("VG00000703|2|")}));

    auto* list = qobject_cast<TFRAME_AuswahlCheckIN*>(
        window->CurrentFrameManager()->FindFrame(TFRAME_AuswahlCheckIN::FrameName()));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Scrollbox()->GridCount(), 2);
    // Klaus Bergmann is early for his 09:30 group: his service is locked until 09:10.
    TGridControl* klaus = list->GridOf(S("KN00000701"));
    ASSERT_NE(klaus, nullptr);
    EXPECT_EQ(klaus->GetCell(1, 1)->State(), gcsLocked);
    EXPECT_EQ(klaus->GetCell(1, 1)->Hint(), S("darf erst ab 09:10 einchecken\n\r"));

    TFORM_INFOPANEL* panel = window->GetInfoPanel();
    keep(*panel, "checkin-infopanel", panel->size());
    keep(*list, "checkin-meldungsliste", QSize(1000, 420));
}

} // namespace
