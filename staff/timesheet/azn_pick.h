#pragma once

#include <QComboBox>
#include <QString>

#include <functional>

class Dataset;
class QWidget;

// The pick lists of the working-time screens: a combo box over the rows of a list (a dataset);
// "shows a value" is a chosen row, index -1 none.

// A pick box whose list may be read only when it drops down (BeforePopup). The forms promote
// their pick boxes to it; a list wider than the box is asked for with dropDownWidth.
class AznPickComboBox : public QComboBox {
public:
    explicit AznPickComboBox(QWidget* parent = nullptr);
    std::function<void()> BeforePopup;
    void showPopup() override;
    void setDropDownWidth(int width);
};

// Shows the list's field `display`; nothing is chosen afterwards.
void AznPickList(QComboBox* box, Dataset& list, const char* display);
Dataset* AznPickDataset(const QComboBox* box);
// The chosen row's value of `keyField`; empty when nothing is chosen.
QString AznPickKey(const QComboBox* box, const char* keyField);
// Chooses the row whose `keyField` is the value; none when no row has it.
void AznPickSelect(QComboBox* box, const char* keyField, const QString& value);
