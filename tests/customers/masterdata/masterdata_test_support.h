#pragma once

#include <QString>

class QWidget;

// Types the text into the widget key by key, as the user does (any character, umlauts too).
void TypeText(QWidget* widget, const QString& text);
