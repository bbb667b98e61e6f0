#pragma once

#include <QString>

// German text of a card reader's result: a driver error number (1 to 255) or a status word
// of the terminal or the card (SW1 * 256 + SW2).
QString CTErrorText(int code);
