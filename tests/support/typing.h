#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// Types the text into the widget key by key, as the user does (any character, umlauts too).
void TypeText(QWidget* widget, const QString& text);
// Replaces the edit's text as the user does: all selected and deleted, then typed.
void RetypeText(QLineEdit* edit, const QString& text);
