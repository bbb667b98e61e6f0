#pragma once

#include <QList>
#include <QPointF>
#include <QString>

class TZorvDevSignature;

// The signer's hand on the on-screen pad: mouse events into the pad's own window, as a hand
// makes them. Each fails the test when the pad's window is not shown.

// One stroke through the points, in the pad screen's coordinates.
void DrawOnScreenPad(const TZorvDevSignature& signature, const QList<QPointF>& points);
// A tap on a button of the pad screen ("Ok", "Cancel").
void PressOnScreenPad(const TZorvDevSignature& signature, const QString& id);
