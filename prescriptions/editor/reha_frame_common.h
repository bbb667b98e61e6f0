#pragma once

#include <QColor>
#include <QStringList>

class Field;
class QWidget;

// What the rehabilitation-sport and functional-training frames of both form versions share.

// Text colour of both kinds, background of rehabilitation sport and of functional training.
inline const QColor kRehaTextColor(0xED, 0x22, 0x26);
inline const QColor kRehasportBackColor(0xFC, 0xD3, 0xC1);
inline const QColor kFunktionstrainingBackColor(0xCD, 0xE7, 0xCA);

// The bit boxes (bit n = the n-th name): the sports of rehabilitation sport (Sportart, 6), the
// kinds of functional training (Sportart, 2) and its illnesses (Sonderfaelle, 7).
QStringList RehasportSportBoxNames();
QStringList FunktionstrainingArtBoxNames();
QStringList FunktionstrainingIllnessBoxNames();

// Only the kind's approval group is shown and can be reached.
void ShowApprovalOfKind(QWidget* rehasport, QWidget* funktionstraining, bool isRehasport);

// Renews the checked and unchecked values of the bit boxes for the field's value (0 without a
// field) and shows the value again.
void RebindBitBoxes(QWidget* owner, const Field* field, const QStringList& names);
