/*
 * Drives a signature component through its full cycle without hardware, using scripted pads that
 * record each call as text and accept strokes and presses from the test. Connect builds a pad
 * through the factory and fetches the host's data; ShowSignatureScreen then lays out the screen
 * and reports it. A press travels back from the pad through its event handler to onPadEvent, where
 * the host stores the signature and disconnects. The fixture's callbacks write to one event list,
 * so the tests check their order as well as their content.
 */
#include <gtest/gtest.h>

#include "components/signature/scripted_signature_pad.h"
#include "components/signature/signature_control.h"
#include "components/signature/zorv_dev_signature.h"

namespace {

// The recorded calls are compared as whole strings, so the number of underscores and the trailing
// blank of XLine count too.
const QString Dots = QStringLiteral("_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _");
const QString XLine = QStringLiteral("X ______________________________________ ");
// Lies 32 seconds after the host's time of 10:15:30, so a test can tell the moment of signing from
// the attendance time printed on the screen.
const QDateTime SignClock(QDate(2024, 3, 5), QTime(10, 16, 2));

// A component on scripted pads; every pad it makes is kept for the test.
struct PadFixture {
    TZorvDevSignature sig;
    // Observing pointers: the factory hands ownership to the component. They are in order of
    // creation, so the last one belongs to the latest Connect.
    std::vector<ScriptedSignaturePad*> pads;
    // Read when a pad is created. Changing it affects the pad of the next Connect, not the current
    // one.
    bool present = true;
    // Name of the pad call that shall fail, empty for none. Like present it is read at creation,
    // so set it before Connect.
    QString failOn;
    QStringList events;
    SignatureScreenData hostData;
    // Filled from the signature when "Ok" arrives; a signature without ink leaves it empty.
    QString storedText;

    // The lambdas below capture this, so a fixture has to stay at the address where it was built.
    explicit PadFixture(TZorvDevSigPadType type = TZorvDevSigPadType::spTWacomSTU530)
    {
        sig.SetSigPadType(type);
        sig.SetPadFactory([this](TZorvDevSigPadType t) {
            auto pad = std::make_unique<ScriptedSignaturePad>(t);
            pad->setPresent(present);
            pad->setClock([] { return SignClock; });
            if (!failOn.isEmpty())
                pad->failOn(failOn);
            // The raw pointer has to be taken here, because the return below gives the pad away.
            pads.push_back(pad.get());
            return pad;
        });
        hostData.firstName = QStringLiteral("Erika");
        hostData.lastName = QStringLiteral("Musterfrau");
        hostData.leistung = QStringLiteral("Rehasport");
        hostData.time = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30));
        hostData.vre = 7;
        hostData.voGueltigBis = QDate(2024, 6, 30);
        sig.onSigPadConnect = [this] { events << QStringLiteral("connected"); };
        sig.onGetSignatureData = [this](SignatureScreenData& d) {
            // Logged before the record is overwritten, so the event shows the names the component
            // put in by itself.
            events << QStringLiteral("data:%1 %2").arg(d.firstName, d.lastName);
            d = hostData;
        };
        sig.onReadyBeforeSignare = [this] { events << QStringLiteral("shown"); };
        sig.onReadyAfterSignature = [this] { events << QStringLiteral("confirmed"); };
        sig.onCancelSignature = [this] { events << QStringLiteral("cancelled"); };
        // As the main window does: on "Ok" store the signature, on "Ok" and "Cancel" disconnect.
        sig.onPadEvent = [this](SignaturePad* wiz, const QString& id, int type, TZorvDevSigPadType padType) {
            // These checks run for each press in tests that keep this handler: the event has to
            // name the component's current pad and its type.
            EXPECT_EQ(wiz, sig.WizCtl());
            EXPECT_EQ(type, PadButtonEvent);
            EXPECT_EQ(padType, sig.SigPadType());
            events << QStringLiteral("event:") + id;
            // The signature is read first and the pad disconnected afterwards, both while the pad
            // is still delivering its event.
            if (id == QLatin1String("Ok"))
                storedText = sig.SigCtl()->Signature().toText();
            if (id == QLatin1String("Ok") || id == QLatin1String("Cancel"))
                sig.Disconnect();
        };
    }
    // Needs an earlier Connect: on an empty list back() would be undefined.
    ScriptedSignaturePad& pad() { return *pads.back(); }

    // Drops the events of connecting and showing, so that a test's expected list starts with the
    // first thing it does itself.
    void showScreen(TZorvDevSigPadGUI gui)
    {
        sig.Connect();
        sig.ShowSignatureScreen(gui);
        events.clear();
    }
};

// One screen to build, with the host data that changes its layout and the pad calls it has to
// produce.
struct LayoutCase {
    const char* name;
    TZorvDevSigPadType type;
    TZorvDevSigPadGUI gui;
    bool cardCheckIn;
    int vre;
    // Font size before a step (0: no font step) and the step as recorded.
    std::vector<std::pair<int, QString>> steps;
};

// Expands the short table into the full call list. A step {22, "text|a"} becomes "font|Verdana|22"
// followed by "text|a", while {0, "value|b"} adds just the call. Around the steps come the connect
// at the start and the handler and display calls at the end.
QStringList expectedCalls(const LayoutCase& c)
{
    QStringList calls{QStringLiteral("connect")};
    for (const auto& [font, call] : c.steps) {
        if (font)
            calls << QStringLiteral("font|Verdana|%1").arg(font);
        calls << call;
    }
    // The handler is set before the display call, so it is already in place when the screen
    // appears.
    calls << QStringLiteral("handler|set") << QStringLiteral("display");
    return calls;
}

} // namespace

// Compares the complete call list, so a moved coordinate, another font size or a swapped step each
// fail the case.
TEST(SignaturePadScreens, ScreensAreBuiltAsLaidOut)
{
    // Both models share the coordinates but differ in font sizes and button widths, for example
    // 150 against 74 for "Abbrechen". With a card check-in, "Ok" goes to -100|-100, off the pad,
    // and two lines asking to take out the card are added. The negative unit count is printed as
    // it is, without being cut to 0.
    const LayoutCase cases[] = {
        {"attendance STU-530",
         TZorvDevSigPadType::spTWacomSTU530,
         TZorvDevSigPadGUI::spsRehaFktSimple,
         false,
         7,
         {{22, "text|txt|left|5|Teilnahmebestätigung - REHASPORT"},
          {22, "text|Zeitpunkt|left|40|05.03.2024"},
          {22, "text|VRE|left|120|- offene Einheiten nach dieser Teilnahme: 7"},
          {22, "text|VOG|left|160|- die Verordnung ist gültig bis: 30.06.2024"},
          {20, "text|txt|left|210|" + Dots},
          {20, "text|txt|left|300|" + XLine},
          {22, "signature|Sig|0|0"},
          {22, "text|who|right|1000|Erika Musterfrau"},
          {22, "text|why|right|1000|Teilnahmebestätigung Rehasport"},
          {0, "value|Zeitpunkt|05.03.2024 - 10:15"},
          {22, "text|txt|30|330|Erika Musterfrau"},
          {22, "button|Cancel|30|390|Abbrechen|150"},
          {22, "button|Clear|230|390|Löschen|150"},
          {22, "button|Ok|520|390|Ok|160"}}},
        {"attendance by card STU-300, units negative",
         TZorvDevSigPadType::spTWacomSTU300,
         TZorvDevSigPadGUI::spsRehaFktSimple,
         true,
         -3,
         {{10, "text|txt|left|5|Teilnahmebestätigung - REHASPORT"},
          {10, "text|Zeitpunkt|left|40|05.03.2024"},
          {10, "text|VRE|left|120|- offene Einheiten nach dieser Teilnahme: -3"},
          {10, "text|VOG|left|160|- die Verordnung ist gültig bis: 30.06.2024"},
          {16, "text|txt|left|210|" + Dots},
          {16, "text|txt|left|300|" + XLine},
          {9, "signature|Sig|0|0"},
          {9, "text|who|right|1000|Erika Musterfrau"},
          {9, "text|why|right|1000|Teilnahmebestätigung Rehasport"},
          {0, "value|Zeitpunkt|05.03.2024 - 10:15"},
          {9, "text|txt|30|330|Erika Musterfrau"},
          {9, "button|Cancel|30|390|Abbrechen|74"},
          {9, "button|Clear|230|390|Löschen|74"},
          {8, "button|Ok|-100|-100|Ok|84"},
          {8, "text|txt|440|375|  Nach der Unterschrift"},
          {8, "text|txt|440|420|die Chipkarte entnehmen!"}}},
        {"course leader STU-530",
         TZorvDevSigPadType::spTWacomSTU530,
         TZorvDevSigPadGUI::spsUEL,
         false,
         0,
         {{22, "text|txt|left|5|Bestätigung des Übungsleiters :"},
          {22, "text|who|right|1000|Erika Musterfrau"},
          {22, "text|why|right|1000|Rehasport"},
          {20, "text|txt|left|210|" + Dots},
          {20, "text|txt|left|300|" + XLine},
          {22, "signature|Sig|0|0"},
          {22, "text|txt|30|330|Erika Musterfrau"},
          {22, "button|Cancel|30|390|Abbrechen|150"},
          {22, "button|Clear|230|390|Löschen|150"},
          {22, "button|Ok|520|390|Ok|160"}}},
        {"provider STU-300",
         TZorvDevSigPadType::spTWacomSTU300,
         TZorvDevSigPadGUI::spsLEB,
         false,
         0,
         {{10, "text|txt|left|5|Bestätigung des Leistungserbringers :"},
          {10, "text|who|right|1000|Erika Musterfrau"},
          {10, "text|why|right|1000|Rehasport"},
          {16, "text|txt|left|210|" + Dots},
          {16, "text|txt|left|300|" + XLine},
          {9, "signature|Sig|0|0"},
          {9, "text|txt|30|330|Erika Musterfrau"},
          {9, "button|Cancel|30|390|Abbrechen|74"},
          {9, "button|Clear|230|390|Löschen|74"},
          {9, "button|Ok|520|390|Ok|84"}}},
    };
    for (const LayoutCase& c : cases) {
        // A new fixture for each case, so the recorded calls start with this case's own connect.
        PadFixture f(c.type);
        // Has to be set before Connect, which is where the component asks the host for its data.
        f.hostData.isCardCheckIn = c.cardCheckIn;
        f.hostData.vre = c.vre;
        // Not done through showScreen, because that would clear the events compared below.
        f.sig.Connect();
        f.sig.ShowSignatureScreen(c.gui);
        EXPECT_EQ(f.pad().calls(), expectedCalls(c)) << c.name;
        // The data event names "Max Mustermann", the component's own default, since the handler
        // logs before it fills in the host's names.
        EXPECT_EQ(f.events, QStringList({"connected", "data:Max Mustermann", "shown"})) << c.name;
        EXPECT_EQ(f.sig.PadModelName(), c.type == TZorvDevSigPadType::spTWacomSTU300 ? "STU-300" : "STU-530");
        EXPECT_TRUE(f.sig.PadConnected());
        EXPECT_EQ(f.sig.SigPadGUI(), c.gui);
    }
}

// press tells whether the button could be hit. "Clear" must work in both runs, which shows that a
// refused "Ok" comes from its position and not from a dead screen.
TEST(SignaturePadScreens, OkIsOutOfReachOnlyAfterACardCheckIn)
{
    for (const bool card : {false, true}) {
        PadFixture f(TZorvDevSigPadType::spTWacomSTU530);
        f.hostData.isCardCheckIn = card;
        f.showScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
        EXPECT_TRUE(f.pad().press(QStringLiteral("Clear")));
        EXPECT_EQ(f.pad().press(QStringLiteral("Ok")), !card) << card;
    }
}

// Follows one signature from ink to stored text and back, and checks that who, why, time, area and
// pressure survive the trip.
TEST(SignaturePadCapture, SignerSignsAndPressesOk)
{
    PadFixture f;
    f.showScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
    // Three points here and two in the next stroke make the 5 points expected below; the second
    // stroke carries its own pressure of 0.9.
    ASSERT_TRUE(f.pad().drawStroke({{60, 330}, {90, 320}, {120, 340}}));
    ASSERT_TRUE(f.pad().drawStroke({{150, 330}, {180, 335}}, 0.9));
    // A stroke started on a button is a press, not ink.
    EXPECT_FALSE(f.pad().drawStroke({{40, 400}, {60, 405}}));
    ASSERT_TRUE(f.pad().press(QStringLiteral("Ok")));

    EXPECT_EQ(f.events, QStringList({"event:Ok", "confirmed"}));
    EXPECT_FALSE(f.sig.PadConnected());
    const auto stored = SignatureData::fromText(f.storedText);
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->who(), QStringLiteral("Erika Musterfrau"));
    EXPECT_EQ(stored->why(), QStringLiteral("Teilnahmebestätigung Rehasport"));
    EXPECT_EQ(stored->when(), SignClock);
    EXPECT_EQ(stored->area(), QSize(800, 480));
    ASSERT_EQ(stored->strokes().size(), 2u);
    EXPECT_EQ(stored->pointCount(), 5);
    EXPECT_DOUBLE_EQ(stored->strokes()[1][0].pressure, 0.9);
    // After "Ok" the pad takes no more ink.
    EXPECT_FALSE(f.pad().drawStroke({{60, 330}, {90, 320}}));
}

TEST(SignaturePadCapture, ClearWipesAndOkWithoutInkGivesAnEmptySignature)
{
    PadFixture f;
    f.showScreen(TZorvDevSigPadGUI::spsUEL);
    ASSERT_TRUE(f.pad().drawStroke({{60, 330}, {90, 320}}));
    // PadButton presses a button from the program: 1 is "Ok", 2 is "Clear" and 3 is "Cancel", as
    // the events in these tests show.
    f.sig.PadButton(2);
    EXPECT_EQ(f.events, QStringList({"event:Clear"}));
    EXPECT_FALSE(f.sig.SigCtl()->Signature().hasInk());
    // "Clear" keeps the connection because the host disconnects on "Ok" and "Cancel" alone.
    EXPECT_TRUE(f.sig.PadConnected());
    ASSERT_TRUE(f.pad().press(QStringLiteral("Ok")));
    EXPECT_TRUE(f.storedText.isEmpty());
}

TEST(SignaturePadEvents, OkFromTheProgramDeliversTheEventBeforeReturning)
{
    PadFixture f;
    f.hostData.isCardCheckIn = true; // card taken out: the program confirms
    f.showScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
    ASSERT_TRUE(f.pad().drawStroke({{60, 330}, {90, 320}}));
    // Forgets the layout calls, so the list below holds just what the press from the program
    // caused.
    f.pad().clearCalls();
    f.sig.PadButton(1);
    // The pad's "Ok" reaches the host inside the call; the confirmation is reported once.
    EXPECT_EQ(f.events, QStringList({"event:Ok", "confirmed"}));
    // The id goes out as "ok" in the click and comes back as "Ok" in the event. The host's
    // Disconnect runs inside that event: the pad is reset and its display renewed while still
    // connected, and the handler is released last.
    EXPECT_EQ(f.pad().calls(), QStringList({"click|ok", "reset", "display", "disconnect", "handler|none"}));
    EXPECT_FALSE(f.sig.PadConnected());
    EXPECT_FALSE(f.storedText.isEmpty());
}

// Covers "Cancel" first, then feeds events straight into the handler to pin down which id confirms
// and what happens without a host callback.
TEST(SignaturePadEvents, CancelAndHandlerRules)
{
    PadFixture f;
    f.showScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
    ASSERT_TRUE(f.pad().drawStroke({{60, 330}, {90, 320}}));
    f.sig.PadButton(3);
    EXPECT_EQ(f.events, QStringList({"event:Cancel", "cancelled"}));
    EXPECT_FALSE(f.sig.SigCtl()->Signature().hasInk());
    EXPECT_FALSE(f.sig.PadConnected());

    // Only "Ok" in exactly that case confirms.
    f.showScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
    // Calling the handler directly allows an id that no button on the screen has, such as the
    // lower-case "ok".
    SignaturePadEvents* handler = f.pad().eventHandler();
    ASSERT_NE(handler, nullptr);
    // Replaces the fixture's callback with one that does not disconnect, so the same screen can
    // take several events in a row.
    f.sig.onPadEvent = [&](SignaturePad*, const QString& id, int, TZorvDevSigPadType) { f.events << "event:" + id; };
    handler->padEvent(&f.pad(), QStringLiteral("ok"), PadButtonEvent);
    // The odd id still reaches the host, but no confirmation follows it.
    EXPECT_EQ(f.events, QStringList({"event:ok"}));
    handler->padEvent(&f.pad(), QStringLiteral("Ok"), PadButtonEvent);
    EXPECT_EQ(f.events, QStringList({"event:ok", "event:Ok", "confirmed"}));
    // Without a pad-event handler nothing is reported, "Ok" included.
    f.events.clear();
    f.sig.onPadEvent = nullptr;
    // The press itself still succeeds, as the button is there; the event ends in the component.
    ASSERT_TRUE(f.pad().press(QStringLiteral("Ok")));
    EXPECT_TRUE(f.events.isEmpty());
}

// Walks through the connection states: no type set, never connected, pad absent, connected, and a
// reconnect that fails.
TEST(SignaturePadEvents, ConnectAndDisconnectRules)
{
    PadFixture undefined(TZorvDevSigPadType::spTUndefined);
    // Both methods have the same signature, so member pointers let one loop check that each of
    // them refuses an undefined type.
    for (auto call : {&TZorvDevSignature::Connect, &TZorvDevSignature::Disconnect}) {
        try {
            (undefined.sig.*call)();
            // Reached if the call did not throw. The try block is used instead of EXPECT_THROW
            // because the message is checked too.
            ADD_FAILURE() << "no exception";
        } catch (const SignaturePadError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Kein SigPadType angegeben"));
        }
    }

    // Disconnect without a connected pad touches nothing.
    PadFixture f;
    // No pad is created just to be disconnected; the factory is first used by Connect.
    f.sig.Disconnect();
    EXPECT_TRUE(f.pads.empty());

    // A pad that is not there: nothing fired, not connected, no screen.
    f.present = false;
    // An absent pad is no exception here: Connect returns and the state is read from PadConnected.
    f.sig.Connect();
    EXPECT_FALSE(f.sig.PadConnected());
    EXPECT_TRUE(f.events.isEmpty());
    f.sig.Disconnect();
    // The Disconnect above added no call, since this pad never got connected.
    EXPECT_EQ(f.pad().calls(), QStringList({"connect"}));

    // Reconnecting replaces the pad; a failed reconnect does not claim a connection.
    f.present = true;
    f.sig.Connect();
    ASSERT_TRUE(f.sig.PadConnected());
    f.present = false;
    f.sig.Connect();
    EXPECT_FALSE(f.sig.PadConnected());
    // Each Connect asks the factory for a new pad: the absent one, the connected one and the
    // failed replacement.
    EXPECT_EQ(f.pads.size(), 3u);
}

// Shows which failures reach the caller as exceptions and whether the host is still told about the
// screen.
TEST(SignaturePadEvents, ScreenFailuresAndMissingLayout)
{
    PadFixture f;
    f.sig.Connect();
    f.events.clear();
    try {
        f.sig.ShowSignatureScreen(TZorvDevSigPadGUI::spsNone);
        ADD_FAILURE() << "no exception";
    } catch (const SignaturePadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("GUI-Type der Signatur muss angegeben werden"));
    }
    EXPECT_TRUE(f.events.isEmpty());

    // A pad error before the signature field: it passes through, nothing was shown.
    PadFixture early;
    // Text is the first step of this layout after the font, so the failure comes well before the
    // signature field.
    early.failOn = QStringLiteral("text");
    early.sig.Connect();
    early.events.clear();
    EXPECT_THROW(early.sig.ShowSignatureScreen(TZorvDevSigPadGUI::spsLEB), SignaturePadError);
    EXPECT_TRUE(early.events.isEmpty());

    // A pad error after it: still passes through, and the host still hears of the screen.
    PadFixture late;
    // Buttons are placed after the signature field, so at this failure the signer could already
    // see where to sign.
    late.failOn = QStringLiteral("button");
    late.sig.Connect();
    late.events.clear();
    EXPECT_THROW(late.sig.ShowSignatureScreen(TZorvDevSigPadGUI::spsLEB), SignaturePadError);
    EXPECT_EQ(late.events, QStringList({"shown"}));

    // Confirming from the program never throws, even when the pad fails.
    PadFixture clicking;
    // The same failing click is swallowed for button 1 and passed on for button 2, so callers of
    // "Clear" have to expect the exception.
    clicking.failOn = QStringLiteral("click");
    clicking.showScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
    EXPECT_NO_THROW(clicking.sig.PadButton(1));
    EXPECT_THROW(clicking.sig.PadButton(2), SignaturePadError);
}

// The old pad must stay alive until its press has returned, although the callback has already put
// a new one in its place.
TEST(SignaturePadEvents, HostMayReconnectFromInsideAnEvent)
{
    PadFixture f;
    f.showScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
    f.sig.onPadEvent = [&](SignaturePad*, const QString& id, int, TZorvDevSigPadType) {
        f.events << "event:" + id;
        f.sig.Disconnect();
        f.sig.Connect(); // the pad delivering this event is replaced while it is on the stack
        f.sig.ShowSignatureScreen(TZorvDevSigPadGUI::spsUEL);
    };
    // front() is the first pad, which is no longer the component's current one when this call
    // returns.
    ASSERT_TRUE(f.pads.front()->press(QStringLiteral("Cancel")));
    // Just the first entry is compared, because the nested connect and screen add their own events
    // after it.
    EXPECT_EQ(f.events.front(), QStringLiteral("event:Cancel"));
    EXPECT_EQ(f.pads.size(), 2u);
    EXPECT_TRUE(f.sig.PadConnected());
    EXPECT_EQ(f.sig.SigPadGUI(), TZorvDevSigPadGUI::spsUEL);
}
