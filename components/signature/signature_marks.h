#pragma once

#include <QPixmap>

class PanelImageList;
class QObject;

// The pictures a grid column shows for "signed" instead of a text: a small stroke of ink drawn by
// the signature renderer. Index 0 is empty (nothing signed), 1 signed, 2 signed in part.
enum SignatureMarkIndex { smNone = 0, smSigned = 1, smPartlySigned = 2 };

// The ink colours of the marks, so that tests and legends name them once.
QColor SignatureMarkInk(int index);
// A 16 x 16 picture; transparent for smNone and anything unknown.
QPixmap SignatureMarkImage(int index);
// An image list with the three marks in index order, owned by `owner`.
PanelImageList* NewSignatureMarkImages(QObject* owner);
