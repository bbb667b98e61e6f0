#pragma once

#include <QStringList>

class QCheckBox;
class QWidget;

// Data-aware check boxes that stand for bits of one integer field.
void BindBitCheckBoxes(QWidget* owner, int value, int baseBit, const QStringList& names);
void SetDBCheckBoxSilently(QCheckBox* box, bool checked);
void CheckDBCheckBoxSilently(QCheckBox* box);
void UncheckDBCheckBoxSilently(QCheckBox* box);
