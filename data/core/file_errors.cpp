/*
 * Turns an errno value into a fixed German sentence by one switch, with no state of its own. The
 * number must be saved right after the failing call, since later library calls may overwrite
 * errno.
 */
#include "data/core/file_errors.h"

#include <cerrno>

QString GermanFileError(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("Kein Platz mehr auf dem Datenträger");
    // A quota can run out while the disk still has room, hence a text apart from ENOSPC.
    case EDQUOT:
        return QStringLiteral("Das Speicherkontingent auf dem Datenträger ist erschöpft");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case ENOENT:
        return QStringLiteral("Der Ordner existiert nicht");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfads ist kein Ordner");
    case EISDIR:
        return QStringLiteral("Der Name ist der eines Ordners");
    case EEXIST:
        return QStringLiteral("Die Datei ist schon vorhanden");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang");
    case EIO:
        return QStringLiteral("Ein- oder Ausgabefehler des Datenträgers");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei wird gerade benutzt");
    case EXDEV:
        return QStringLiteral("Die Datei kann nicht auf einen anderen Datenträger verschoben werden");
    // No error number was recorded, so there is none to show.
    case 0:
        return QStringLiteral("Unbekannter Fehler");
    // The number stays in the text so that the cause can still be looked up.
    default:
        return QStringLiteral("Unbekannter Fehler (Nummer %1)").arg(errorNumber);
    }
}
