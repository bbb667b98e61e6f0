#pragma once

#include <QString>
#include <QStringList>

// Workstation settings of the current user, kept below the branch
// "Software\ZorvDevelop\Movanta" of an INI file in the user's config folder
// (~/.config/ZorvDevelop/Movanta.ini, owner-only; MOVANTA_CONFIG_FILE names another file).
// Sub-key paths use backslashes ("DBConnections\Profil", "CTAPI\KVK"); values are text.

QString ReadRegKey(const QString& subKeyPath, const QString& valueName);
// Replaces the list's contents with the sub-key names; nothing happens without a list.
void GetRegSubKeyNames(const QString& subKeyPath, QStringList* names);
// Shows "Fehler beim Schreiben der lokalen Programmeinstellungen!" and answers false on failure.
[[nodiscard]] bool WriteRegKey(const QString& subKeyPath, const QString& valueName, const QString& value);
// Deletes the key with its values and sub-keys; false when it did not exist.
bool DeleteRegKey(const QString& subKeyPath);

// The settings file in use.
QString RegistryFilePath();

// Tests: the n-th following write fails as a full disk would (0: none).
void SetRegistryWriteFailureForTests(int nthWrite);

// Groups several writes into one step: while a batch is open, every routine above works on a
// copy of the file; commit() replaces the file by the copy at once, and a batch that ends
// without commit leaves the file as it was.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    [[nodiscard]] bool commit();

private:
    QString m_copy;
    bool m_done = false;
};
