/*
 * Tests the pad that appears as a window on the screen, along with the component that opens it.
 * Synthetic mouse events enter the window, are mapped to pad points, and become ink or button
 * events that reach the host through onPadEvent. Positions are given in pad coordinates and
 * converted by toWidget, so the tests hold at any window size. The component has to be connected
 * and its screen shown before the window is used.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "components/signature/screen_signature_pad.h"
#include "components/signature/signature_control.h"
#include "components/signature/signature_pad_window.h"
#include "components/signature/signature_view.h"
#include "components/signature/zorv_dev_signature.h"

namespace {

// The buttons argument is the state after the event: the left button for a press or a drag, none
// for a release.
void sendMouse(QWidget* w, QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons)
{
    // Qt reports no causing button for a move; the held button appears in the buttons state alone.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // Delivered directly and not queued, so the effect can be checked on the next line.
    QApplication::sendEvent(w, &event);
}

// Press at the first point, a move to each further one, release at the last. The release repeats
// the last position and adds no point, so four points given are four points recorded. The list
// must not be empty.
void drawWithMouse(SignaturePadWindow* w, const QList<QPointF>& screenPoints)
{
    sendMouse(w, QEvent::MouseButtonPress, w->toWidget(screenPoints.front()), Qt::LeftButton);
    for (qsizetype i = 1; i < screenPoints.size(); ++i)
        sendMouse(w, QEvent::MouseMove, w->toWidget(screenPoints[i]), Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, w->toWidget(screenPoints.back()), Qt::NoButton);
}

// Looks up the button on the pad, so the click follows the layout. The ASSERT leaves this helper,
// not the calling test.
void clickButton(SignaturePadWindow* w, const BasicSignaturePad& pad, const QString& id)
{
    const PadObject* button = pad.findObject(id);
    ASSERT_NE(button, nullptr);
    const QPointF at = w->toWidget(pad.objectRect(*button).center());
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace

TEST(SignatureWindow, DefaultPadIsAWindowSignedWithTheMouse)
{
    // No pad factory is set, so this uses the pad that the component creates by default.
    TZorvDevSignature sig;
    sig.SetSigPadType(TZorvDevSigPadType::spTWacomSTU530);
    QStringList events;
    QString stored;
    // Changes a single field; the name therefore stays at the default that is checked further
    // down.
    sig.onGetSignatureData = [](SignatureScreenData& d) { d.leistung = QStringLiteral("Funktionstraining"); };
    // Does not disconnect, so the window stays open until the test closes the connection itself.
    sig.onPadEvent = [&](SignaturePad*, const QString& id, int, TZorvDevSigPadType) {
        events << id;
        if (id == QLatin1String("Ok"))
            stored = sig.SigCtl()->Signature().toText();
    };
    sig.Connect();
    sig.ShowSignatureScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
    // The component hands out the general pad type; the window is reached through the concrete
    // one.
    auto* pad = dynamic_cast<ScreenSignaturePad*>(sig.WizCtl());
    ASSERT_NE(pad, nullptr);
    SignaturePadWindow* window = pad->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // A window twice the pad's size maps its points onto the same pad points.
    window->resize(1600, 960);

    // A live view of the signature object follows the ink.
    SignatureView view;
    view.setSignatureControl(sig.SigCtl());

    drawWithMouse(window, {{60, 330}, {100, 310}, {140, 345}, {200, 320}});
    drawWithMouse(window, {{250, 330}, {300, 335}});
    // Four points and two points, seen by the view without a refresh from the test.
    EXPECT_EQ(view.signature().pointCount(), 6);
    // The window is twice the pad's size, so the point was doubled and halved again; the tolerance
    // covers the rounding.
    EXPECT_NEAR(view.signature().strokes()[0][1].x, 100.0, 0.01);
    EXPECT_NEAR(view.signature().strokes()[0][1].y, 310.0, 0.01);

    clickButton(window, *pad, QStringLiteral("Clear"));
    EXPECT_FALSE(view.signature().hasInk());
    drawWithMouse(window, {{60, 330}, {100, 310}});
    clickButton(window, *pad, QStringLiteral("Ok"));

    EXPECT_EQ(events, QStringList({"Clear", "Ok"}));
    const auto signature = SignatureData::fromText(stored);
    ASSERT_TRUE(signature.has_value());
    EXPECT_EQ(signature->who(), QStringLiteral("Max Mustermann"));
    EXPECT_EQ(signature->why(), QStringLiteral("Teilnahmebestätigung Funktionstraining"));
    // Just the stroke drawn after "Clear" is left.
    EXPECT_EQ(signature->pointCount(), 2);
    // This pad runs on the real clock, so no exact time can be expected.
    EXPECT_TRUE(signature->when().isValid());

    sig.Disconnect();
    EXPECT_FALSE(window->isVisible());
}

// Closing the window has to end like "Cancel", or the host would wait for an answer that never
// comes.
TEST(SignatureWindow, ClosingTheWindowCancels)
{
    TZorvDevSignature sig;
    sig.SetSigPadType(TZorvDevSigPadType::spTWacomSTU300);
    QStringList events;
    sig.onPadEvent = [&](SignaturePad*, const QString& id, int, TZorvDevSigPadType) {
        events << id;
        // Disconnects while the window is still handling its close, and must not lead to a second
        // "Cancel".
        sig.Disconnect();
    };
    sig.Connect();
    sig.ShowSignatureScreen(TZorvDevSigPadGUI::spsLEB);
    auto* pad = dynamic_cast<ScreenSignaturePad*>(sig.WizCtl());
    ASSERT_NE(pad, nullptr);
    pad->window()->close();
    EXPECT_EQ(events, QStringList({"Cancel"}));
    EXPECT_FALSE(sig.PadConnected());
    // The pad is still read after Disconnect, so disconnecting hides the window but must not
    // destroy the pad.
    EXPECT_FALSE(pad->window()->isVisible());
}

// Each button holds its label, none covers another, and the window opens over its owner's middle.
TEST(SignatureWindow, ButtonsHoldTheirLabelsOverTheOwnersMiddle)
{
    QWidget owner;
    owner.setGeometry(240, 160, 1200, 800);
    owner.show();
    // Font sizes and button widths differ by model, so each one is measured.
    for (const auto model : {TZorvDevSigPadType::spTWacomSTU300, TZorvDevSigPadType::spTWacomSTU530}) {
        SCOPED_TRACE(PadModelText(model).toStdString());
        TZorvDevSignature sig(&owner);
        sig.SetSigPadType(model);
        sig.Connect();
        sig.ShowSignatureScreen(TZorvDevSigPadGUI::spsRehaFktSimple);
        auto* pad = dynamic_cast<ScreenSignaturePad*>(sig.WizCtl());
        ASSERT_NE(pad, nullptr);
        QList<QRectF> buttons;
        for (const PadObject& o : pad->objects()) {
            // Skips objects that are not buttons and buttons placed off the pad, which nobody can
            // press.
            if (o.type != PadObjectType::Button || !pad->isReachable(o))
                continue;
            const QRectF rect = pad->objectRect(o);
            // Measured in the font the pad uses on the screen; a button has to be at least 8 wider
            // than its text.
            const double label = QFontMetricsF(BasicSignaturePad::screenFont(o.font)).horizontalAdvance(o.text);
            EXPECT_GE(rect.width(), label + 8) << o.text.toStdString();
            // Compares with the buttons found so far, which covers each pair once.
            for (const QRectF& other : buttons)
                EXPECT_FALSE(rect.intersects(other)) << o.text.toStdString();
            buttons << rect;
        }
        // Makes sure the loop above really looked at all three buttons.
        EXPECT_EQ(buttons.size(), 3);
        SignaturePadWindow* window = pad->window();
        ASSERT_TRUE(window->isVisible());
        // A centre is rounded to whole pixels, so a difference of 1 is accepted.
        EXPECT_LE((window->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 1);
        sig.Disconnect();
    }
}
