#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Typing a date into a date box as the user does: the box entered by Tab, the text typed key by
// key. False when the box's window could not take the focus.
bool TypeIntoDateBox(QWidget* box, const QString& text);
// The way the user goes on after typing.
enum class AfterTyping { Tab, Return, ClickElsewhere, Save };
const char* AfterTypingName(AfterTyping way);
// A mouse click into the middle of a widget that takes the focus by the mouse (another field).
void ClickInto(QWidget* widget);

// The shown date boxes of a screen whose text area is narrower than their text or a whole value
// of their format in digits ("88.88.8888"), as the font measures them: "name 58 < 72" each.
QStringList CutDateBoxes(QWidget* screen);
