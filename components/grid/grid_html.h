#pragma once

#include <QString>

// Escapes a text for the grid's HTML export, byte by byte over its Windows-1252 form: the
// double quote, "&", "<", ">", byte 127 and every byte from 128 up become "&#n;" with the
// byte's decimal value, bytes below 32 are dropped, and an empty result is "&nbsp;".
QString EscapeHtmlText(const QString& text);
