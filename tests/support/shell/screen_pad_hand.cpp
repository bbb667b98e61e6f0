/*
 * Turns pad coordinates into mouse events on the window of the on-screen signature pad. A button
 * press is a stroke of a single point, so both functions share one path into the window.
 */
#include "support/shell/screen_pad_hand.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "components/signature/screen_signature_pad.h"
#include "components/signature/signature_pad_window.h"
#include "components/signature/zorv_dev_signature.h"

// Needs at least one point, as the first and last are used unchecked. A failed assertion leaves
// this function only, not the calling test.
void DrawOnScreenPad(const TZorvDevSignature& signature, const QList<QPointF>& points)
{
    const auto* screen = dynamic_cast<const ScreenSignaturePad*>(signature.WizCtl());
    SignaturePadWindow* pad = screen ? screen->window() : nullptr;
    ASSERT_TRUE(pad && pad->isVisible()) << "no on-screen pad shown";
    QWindow* into = pad->windowHandle();
    QTest::mousePress(into, Qt::LeftButton, {}, pad->toWidget(points.front()).toPoint());
    // With one point this loop has nothing to do, and press and release fall on the same spot: a
    // tap.
    for (const QPointF& p : points.mid(1))
        QTest::mouseMove(into, pad->toWidget(p).toPoint());
    QTest::mouseRelease(into, Qt::LeftButton, {}, pad->toWidget(points.back()).toPoint());
}

void PressOnScreenPad(const TZorvDevSignature& signature, const QString& id)
{
    const auto* screen = dynamic_cast<const ScreenSignaturePad*>(signature.WizCtl());
    ASSERT_NE(screen, nullptr) << "no on-screen pad";
    const PadObject* button = screen->findObject(id);
    ASSERT_NE(button, nullptr) << id.toStdString();
    // The centre keeps the tap inside the button after rounding to whole pixels.
    DrawOnScreenPad(signature, {screen->objectRect(*button).center()});
}
