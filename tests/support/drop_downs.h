#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QComboBox;
class QDateTimeEdit;
class QWidget;

// A combo box's drop-down list as the mouse user meets it.
struct DropDownRows {
    // The click on the arrow opened the list.
    bool opened = false;
    // The texts of the rows the list draws, top to bottom (scrolled to or not).
    QStringList rows;
    // How many rows the open list has room for: a strip a few pixels high has room for none.
    int shownRows = 0;
};

// Clicks the box's arrow, reads the open list and closes it with Esc.
DropDownRows OpenDropDown(QComboBox* box);
// Clicks the box's arrow, moves the mouse onto the row that shows `text` and clicks it; false when
// the list does not open or shows no such row.
bool PickFromDropDown(QComboBox* box, const QString& text);
// Clicks the box's arrow and then, with the list open, the middle of `elsewhere`: as the window
// system does, the press goes to the open list, which closes; false when it did not open or close,
// or when the list covers that point.
bool OpenDropDownAndClickElsewhere(QComboBox* box, QWidget* elsewhere);
// Opens each named drop-down of the shown screen by its arrow: the list shows every entry the box
// reads, in its order, with room for at least as many rows as the box promises to show at once.
void ExpectDropDownsOpen(QWidget* screen, std::initializer_list<const char*> boxNames);
// Clicks the arrow of a date picker with a drop-down calendar and then the day the calendar opens
// at (the picker's date: today while it is empty); false when the calendar did not open or close.
bool PickShownDay(QDateTimeEdit* picker);
