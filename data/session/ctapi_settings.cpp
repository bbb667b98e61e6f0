/*
 * Builds one settings entry for each subkey of CTAPI in the registry, in the order the subkeys are
 * listed. Empty values for the active flag and the poll mode are first filled with defaults in the
 * registry itself; then everything is read back, so an entry shows what is really stored. Text
 * turns into flags and numbers through two parsers that accept unreadable input, and an exception
 * on the way becomes a false result.
 */
#include "data/session/ctapi_settings.h"

#include "data/core/registry.h"

namespace {
// "1" or any non-zero number is true, so is "true"; anything else false.
bool registryBool(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        return v != 0;
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Text that is no whole decimal number, empty text included, gives 0: " 3 " gives 3, "COM1" gives
// 0.
int registryInt(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}
} // namespace

bool LoadCTAPISettings(TCTAPISettings& settings)
{
    try {
        QStringList readers;
        GetRegSubKeyNames(QStringLiteral("CTAPI"), &readers);
        settings.clear();
        settings.resize(readers.size());
        for (int i = 0; i < readers.size(); ++i) {
            const QString path = QStringLiteral("CTAPI\\") + readers[i];
            // A default that cannot be stored has shown its message; the reader goes on with what is stored.
            if (ReadRegKey(path, QStringLiteral("ctapi_active")).isEmpty())
                (void)WriteRegKey(path, QStringLiteral("ctapi_active"), QStringLiteral("1"));
            if (ReadRegKey(path, QStringLiteral("ctapi_pollmode")).isEmpty())
                (void)WriteRegKey(path, QStringLiteral("ctapi_pollmode"), QStringLiteral("2"));
            TZorvDevEinstellungen& entry = settings[i];
            entry.active = registryBool(ReadRegKey(path, QStringLiteral("ctapi_active")));
            entry.dllName = ReadRegKey(path, QStringLiteral("ctapi_dllname"));
            entry.portNr = registryInt(ReadRegKey(path, QStringLiteral("ctapi_portnr")));
            entry.readerName = readers[i];
            entry.terminalNr = ReadRegKey(path, QStringLiteral("ctapi_terminalnr"));
            entry.readerNr = ReadRegKey(path, QStringLiteral("ctapi_readernr"));
            entry.pollMode = registryInt(ReadRegKey(path, QStringLiteral("ctapi_pollmode")));
        }
        return true;
    } catch (...) {
        // The vector is not rolled back: after an exception inside the loop, entries not yet
        // reached hold their defaults.
        return false;
    }
}
