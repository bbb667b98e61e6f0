#pragma once

#include <QString>

// The script engine and the barcode library speak English, in fixed texts. The user reads these
// in German; only what names the report's own code (a name, a token, a value) stays as written.

// "ReferenceError: Summe is not defined" -> "Referenzfehler: „Summe“ ist nicht definiert". A text
// the engine says otherwise keeps its words, quoted after the German kind of error; an error the
// script throws itself (`throw new Error("…")`) keeps the author's text.
QString GermanScriptError(const QString& engineText);

// What the barcode library's return code means, for data that cannot become the barcode.
QString GermanBarcodeError(int code);
