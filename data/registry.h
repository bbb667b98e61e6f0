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
bool WriteRegKey(const QString& subKeyPath, const QString& valueName, const QString& value);
// Deletes the key with its values and sub-keys; false when it did not exist.
bool DeleteRegKey(const QString& subKeyPath);

// The settings file in use.
QString RegistryFilePath();
