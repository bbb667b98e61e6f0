/*
 * Turns the messages of the script engine and the error codes of the zint barcode library into
 * German texts for the user. A script error is split into its kind and its message; the kind is
 * looked up in a table and the message is matched against patterns whose captures are carried into
 * the German sentence. What no table knows is kept visible, as the original text or the number, so
 * that no error loses its information. The functions hold no changing state.
 */
#include "reports/engine/engine_texts.h"

#include <QRegularExpression>

#include <zint.h>

namespace {

// Needs the exact name, including case. The empty result for an unknown name tells
// GermanScriptError that the text does not begin with an engine error kind.
QString germanErrorKind(const QString& name)
{
    static const struct {
        const char* name;
        const char* german;
    } kinds[] = {
        {"ReferenceError", "Referenzfehler"},
        {"TypeError", "Typfehler"},
        {"SyntaxError", "Syntaxfehler"},
        {"RangeError", "Bereichsfehler"},
        {"URIError", "URI-Fehler"},
        {"EvalError", "Auswertungsfehler"},
        {"Error", "Fehler"},
    };
    for (const auto& kind : kinds)
        if (name == QLatin1String(kind.name))
            return QString::fromUtf8(kind.german);
    return {};
}

// The tokens the parser names in words rather than by their text.
QString germanToken(const QString& token)
{
    if (token == QLatin1String("numeric literal"))
        return QStringLiteral("eine Zahl");
    if (token == QLatin1String("string literal"))
        return QStringLiteral("eine Zeichenkette");
    if (token == QLatin1String("identifier"))
        return QStringLiteral("ein Name");
    // Other tokens, such as brackets and operators, are shown as they are, in German quotation
    // marks.
    return QStringLiteral("„%1“").arg(token);
}

QString quoted(const QString& text)
{
    return QStringLiteral("„%1“").arg(text);
}

// The engine's fixed messages; empty when the text is none of them.
QString germanMessage(const QString& message)
{
    struct Pattern {
        const char* english;
        // A plain function pointer: the lambdas in the table must capture nothing and must return
        // QString.
        QString (*german)(const QRegularExpressionMatch&);
    };
    // The first match wins, so a specific pattern must stand before a general one. "Property 'f'
    // of object x is not a function" also fits the pattern for "is not a function" further down,
    // which would take the whole front part as the name.
    static const Pattern patterns[] = {
        {R"(^(.+) is not defined$)",
         [](const QRegularExpressionMatch& m) {
             return QStringLiteral("%1 ist nicht definiert").arg(quoted(m.captured(1)));
         }},
        {R"(^Cannot read property '(.*)' of (.+)$)",
         [](const QRegularExpressionMatch& m) {
             // Both captures go into one arg() call. With two chained calls, a "%2" within the
             // first capture would be taken for a placeholder.
             return QStringLiteral("Die Eigenschaft %1 von %2 kann nicht gelesen werden")
                 .arg(quoted(m.captured(1)), m.captured(2));
         }},
        {R"(^Property '(.*)' of object (.+) is not a function$)",
         [](const QRegularExpressionMatch& m) {
             return QStringLiteral("Die Eigenschaft %1 des Objekts %2 ist keine Funktion")
                 .arg(quoted(m.captured(1)), m.captured(2));
         }},
        {R"(^(.+) is not a function$)",
         [](const QRegularExpressionMatch& m) { return QStringLiteral("%1 ist keine Funktion").arg(m.captured(1)); }},
        {R"(^Expected token `(.+)'$)",
         [](const QRegularExpressionMatch& m) {
             // The explicit QString fixes the lambda's return type even where Qt is set to build
             // concatenations lazily with a type of their own.
             return QString(germanToken(m.captured(1)) + QStringLiteral(" erwartet"));
         }},
        {R"(^Unexpected token `(.+)'$)",
         [](const QRegularExpressionMatch& m) {
             // "Unexpected token `numeric literal'" becomes "Unerwartet: eine Zahl", while a
             // closing brace is quoted as it stands.
             return QStringLiteral("Unerwartet: %1").arg(germanToken(m.captured(1)));
         }},
        {R"(^Identifier (.+) has already been declared$)",
         [](const QRegularExpressionMatch& m) {
             return QStringLiteral("%1 ist bereits deklariert").arg(quoted(m.captured(1)));
         }},
        {R"(^Value is (.+) and could not be converted to an object$)",
         [](const QRegularExpressionMatch& m) {
             return QStringLiteral("%1 lässt sich nicht in ein Objekt umwandeln").arg(m.captured(1));
         }},
        {R"(^(.+) out of range$)",
         [](const QRegularExpressionMatch& m) {
             return QStringLiteral("%1 liegt außerhalb des erlaubten Bereichs").arg(m.captured(1));
         }},
        {R"(^Invalid array length$)",
         [](const QRegularExpressionMatch&) { return QStringLiteral("Ungültige Länge eines Arrays"); }},
        {R"(^Maximum call stack size exceeded\.?$)",
         [](const QRegularExpressionMatch&) { return QStringLiteral("Die Aufrufe sind zu tief verschachtelt"); }},
        {R"(^Out of memory\.?$)",
         [](const QRegularExpressionMatch&) { return QStringLiteral("Nicht genug Speicher"); }},
        {R"(^Type error$)", [](const QRegularExpressionMatch&) { return QStringLiteral("Ungültiger Typ"); }},
        {R"(^malformed URI sequence$)",
         [](const QRegularExpressionMatch&) { return QStringLiteral("Fehlerhafte URI-Zeichenfolge"); }},
        {R"(^JSON\.parse: Parse error$)",
         [](const QRegularExpressionMatch&) { return QStringLiteral("JSON.parse: kein gültiges JSON"); }},
        {R"(^Cannot convert a symbol to a string\.?$)",
         [](const QRegularExpressionMatch&) {
             return QStringLiteral("Ein Symbol lässt sich nicht in Text umwandeln");
         }},
    };
    for (const Pattern& pattern : patterns) {
        // The patterns are anchored at both ends, so a message that merely contains a known phrase
        // is not translated in part.
        const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(pattern.english)).match(message);
        if (m.hasMatch())
            return pattern.german(m);
    }
    return {};
}

} // namespace

QString GermanScriptError(const QString& engineText)
{
    // Only the first ": " separates kind and message; later ones belong to the message. In
    // "ReferenceError: x is not defined" it is found at 14, the message starts at 16, and the
    // result is "Referenzfehler: „x“ ist nicht definiert".
    const qsizetype colon = engineText.indexOf(QLatin1String(": "));
    // Without a separator the whole text is tried as a kind: a bare "TypeError" gives "Typfehler".
    const QString name = colon < 0 ? engineText.trimmed() : engineText.left(colon);
    const QString kind = germanErrorKind(name);
    // A text such as "Kunde fehlt: 12" has no known kind before the colon and is returned
    // unchanged, spaces included.
    if (kind.isEmpty())
        return engineText;
    const QString message = colon < 0 ? QString() : engineText.mid(colon + 2).trimmed();
    if (message.isEmpty())
        return kind;
    // The script's own `throw new Error(text)`: the author's words.
    if (name == QLatin1String("Error"))
        return kind + QStringLiteral(": ") + message;
    const QString german = germanMessage(message);
    if (!german.isEmpty())
        return kind + QStringLiteral(": ") + german;
    // An unknown message stays in the engine's wording, marked as such, because it may be the only
    // hint at the cause.
    return kind + QStringLiteral(" (Meldung der Skriptumgebung: %1)").arg(quoted(message));
}

QString GermanBarcodeError(int code)
{
    switch (code) {
    case ZINT_ERROR_TOO_LONG:
        // zint reports data of the wrong length with this one code, hence the wording for both
        // directions.
        return QStringLiteral("Die Daten sind für diese Barcodeart zu lang oder zu kurz.");
    case ZINT_ERROR_INVALID_DATA:
        return QStringLiteral("Die Daten enthalten Zeichen, die diese Barcodeart nicht darstellen kann.");
    case ZINT_ERROR_INVALID_CHECK:
        return QStringLiteral("Die Prüfziffer in den Daten stimmt nicht.");
    case ZINT_ERROR_INVALID_OPTION:
        return QStringLiteral("Die Einstellungen passen nicht zu dieser Barcodeart.");
    case ZINT_ERROR_MEMORY:
        return QStringLiteral("Für den Barcode reicht der Speicher nicht.");
    case ZINT_ERROR_USES_ECI:
    case ZINT_ERROR_NONCOMPLIANT:
        return QStringLiteral("Die Daten lassen sich in dieser Barcodeart nicht normgerecht darstellen.");
    default:
        // Takes each code without a case above, 0 included, so the function is meant for calls
        // that have failed. The number is shown so that the cause can still be looked up.
        return QStringLiteral("Die Daten lassen sich nicht als Barcode darstellen (Fehler %1).").arg(code);
    }
}
