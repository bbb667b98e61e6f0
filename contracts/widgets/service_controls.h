#pragma once

#include <QStringList>

#include <vector>

class Dataset;
class FieldLink;
class QWidget;

// The controls of a contract or model service row shared by the model dialog and the contract
// editor: the week-day boxes over the bits of Wochentage and the flat-rate rule of DPZ.

// Sets the boxes' ticked and unticked values from the row's Wochentage (`boxes[0]` bit 0, the
// others bits 1 to 7), shows them and enables the day boxes while Wochentage & `enableMask` is set.
void ShowWochentage(QWidget* owner, Dataset& leistungen, const QStringList& boxes, const std::vector<FieldLink*>& links,
                    int enableMask);
// "Flatrate" (any case) sets DPZ to 0 and locks `anzahl`; another unit turns a DPZ of 0 into 1.
// DPZ changes only while the row is being edited.
void ApplyDpzRule(Dataset& leistungen, QWidget* anzahl);
