/*
 * Turns one result code into German text for the user with a single switch. Driver numbers and
 * status words share the int without clashing, because the listed driver numbers end at 255 and
 * the status words begin at 0x6200. A code without a case gets the general text at the end, so the
 * result is never empty.
 */
#include "components/cardreader/card_errors.h"

QString CTErrorText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("OK");
    case 1:
        return QStringLiteral("Parameterfehler");
    case 2:
        return QStringLiteral("Verbindungsfehler");
    case 8:
        return QStringLiteral("Gerätefehler");
    case 10:
        return QStringLiteral("Übertragungsfehler");
    case 11:
        return QStringLiteral("Speicherfehler");
    case 127:
        return QStringLiteral("Systemfehler");
    case 128:
        return QStringLiteral("Treiberfehler");
    // The reader also sets 255 before each command, so this text shows when a command is tried
    // while not connected.
    case 255:
        return QStringLiteral("Keine Funktionsbibliothek geladen");
    case 0x6200:
        return QStringLiteral("Aktion unvollständig");
    case 0x6201:
        return QStringLiteral("Keine Karte vorhanden");
    // ReadEGK sets this code itself when the files were read but their content was rejected.
    case 0x6281:
        return QStringLiteral("Daten ungültig");
    case 0x6282:
        return QStringLiteral("Ende des Datenbereichs erreicht");
    // The last hex digit is the number of tries left. Only 1 and 2 have a text, and VerifyPin
    // treats these two and 0x6983 as a refused PIN.
    case 0x63C1:
        return QStringLiteral("PIN ungültig, noch 1 Eingabeversuch möglich");
    case 0x63C2:
        return QStringLiteral("PIN ungültig, noch 2 Eingabeversuche möglich");
    case 0x6400:
        return QStringLiteral("Fehler bei Zurücksetzen der Karte");
    case 0x6401:
        return QStringLiteral("Abbruch durch Benutzer");
    case 0x6410:
        return QStringLiteral("Gerätefehler");
    case 0x64A1:
        return QStringLiteral("Karte nicht gefunden oder entfernt");
    case 0x64A2:
        return QStringLiteral("Karte nicht aktiviert");
    case 0x64A3:
        return QStringLiteral("Übertragungsprotokoll nicht unterstützt");
    case 0x64A8:
        return QStringLiteral("Protokollfehler");
    case 0x6501:
        return QStringLiteral("Speicherfehler");
    case 0x6700:
        return QStringLiteral("Fehlerhafte Befehlslänge");
    case 0x6900:
        return QStringLiteral("Befehl nicht unterstützt");
    case 0x6983:
        return QStringLiteral("PIN ungültig, Eingabe gesperrt");
    case 0x6A00:
        return QStringLiteral("Fehlerhafte Parameter");
    case 0x6A82:
        return QStringLiteral("Datenbereich nicht gefunden");
    case 0x6C00:
        return QStringLiteral("Fehlerhafte Pufferlänge");
    case 0x6D00:
        return QStringLiteral("Befehl unbekannt oder nicht erlaubt");
    case 0x6E00:
        return QStringLiteral("Befehlsklasse nicht unterstützt");
    case 0x6F00:
        return QStringLiteral("Übertragungsfehler");
    case 0x9000:
        return QStringLiteral("OK");
    // EjectCard counts this word as success. After RequestICC the same word makes ReadCard take
    // the eGK path.
    case 0x9001:
        return QStringLiteral("OK - Karte wurde entfernt");
    default:
        return QStringLiteral("Unbekannter Fehler");
    }
}
