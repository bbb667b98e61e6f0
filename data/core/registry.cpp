/*
 * Stores registry-like keys and text values in an INI file. Each read, write or delete opens the
 * file afresh through openSettings(), which asks RegistryFilePath() for the path. An open
 * RegistryBatch redirects that path to its copy through the global g_batchFile, so the other
 * routines need not know about the batch. commit() then puts the copy in place of the real file.
 */
#include "data/core/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

#include "data/core/dialogs.h"

namespace {
QString g_batchFile; // the copy an open RegistryBatch works on
// Counts down with each write; 0 leaves writing alone.
int g_failAfter = 0;

const QString kBranch = QStringLiteral("Software/ZorvDevelop/Movanta");

// Turns a backslash path into a QSettings group below the branch, without outer slashes:
// "\CTAPI\KVK\" becomes "Software/ZorvDevelop/Movanta/CTAPI/KVK". An empty path means the branch
// itself.
QString groupPath(const QString& subKeyPath)
{
    QString path = subKeyPath;
    path.replace(u'\\', u'/');
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    while (path.endsWith(u'/'))
        path.chop(1);
    return path.isEmpty() ? kBranch : kBranch + u'/' + path;
}

// Opens the file, creating it owner-only first so no other user can read the profiles.
std::unique_ptr<QSettings> openSettings()
{
    const QString file = RegistryFilePath();
    if (!QFileInfo::exists(file)) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    // Set on every opening, so that a file which already existed with wider rights is narrowed
    // too.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}
} // namespace

QString RegistryFilePath()
{
    // The batch copy comes before the environment variable, otherwise writes in a batch would go
    // straight to the real file.
    if (!g_batchFile.isEmpty())
        return g_batchFile;
    const QString env = qEnvironmentVariable("MOVANTA_CONFIG_FILE");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ZorvDevelop/Movanta.ini");
}

QString ReadRegKey(const QString& subKeyPath, const QString& valueName)
{
    auto settings = openSettings();
    settings->beginGroup(groupPath(subKeyPath));
    return settings->value(valueName).toString();
}

void GetRegSubKeyNames(const QString& subKeyPath, QStringList* names)
{
    if (!names)
        return;
    auto settings = openSettings();
    settings->beginGroup(groupPath(subKeyPath));
    *names = settings->childGroups();
}

void SetRegistryWriteFailureForTests(int nthWrite)
{
    g_failAfter = nthWrite;
}

bool WriteRegKey(const QString& subKeyPath, const QString& valueName, const QString& value)
{
    // With 3 set, two writes go through, the third fails, and the counter then stands at 0 so that
    // later writes work again.
    if (g_failAfter > 0 && --g_failAfter == 0) {
        ShowError(QStringLiteral("Fehler beim Schreiben der lokalen Programmeinstellungen!"));
        return false;
    }
    auto settings = openSettings();
    settings->beginGroup(groupPath(subKeyPath));
    settings->setValue(valueName, value);
    settings->endGroup();
    // Writes the file now, because status() can report a failed write only after it was tried.
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        ShowError(QStringLiteral("Fehler beim Schreiben der lokalen Programmeinstellungen!"));
        return false;
    }
    return true;
}

bool DeleteRegKey(const QString& subKeyPath)
{
    auto settings = openSettings();
    const QString group = groupPath(subKeyPath);
    // Splits the path into parent and last part, since remove() works inside the parent group. The
    // branch itself contains slashes, so one is found even for an empty path.
    const qsizetype slash = group.lastIndexOf(u'/');
    settings->beginGroup(group.left(slash));
    const QString leaf = group.mid(slash + 1);
    // The last part may name a group or a single value; either one is deleted.
    const bool exists = settings->childGroups().contains(leaf) || settings->childKeys().contains(leaf);
    if (!exists)
        return false;
    settings->remove(leaf);
    settings->endGroup();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

RegistryBatch::RegistryBatch()
{
    const QString file = RegistryFilePath();
    m_copy = file + QStringLiteral(".batch");
    // QFile::copy() does not overwrite, so a copy left from an earlier run has to go first.
    QFile::remove(m_copy);
    if (QFileInfo::exists(file))
        QFile::copy(file, m_copy);
    QFile::setPermissions(m_copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    g_batchFile = m_copy;
}

RegistryBatch::~RegistryBatch()
{
    g_batchFile.clear();
    if (!m_done)
        QFile::remove(m_copy);
}

bool RegistryBatch::commit()
{
    // Must come before RegistryFilePath() is asked, which would otherwise name the copy itself as
    // the target.
    g_batchFile.clear();
    // Set even if the rename fails, as the copy is removed right here and the destructor has
    // nothing left to do.
    m_done = true;
    const QString file = RegistryFilePath();
    // rename() replaces the file in one step.
    if (std::rename(QFile::encodeName(m_copy).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(m_copy);
        return false;
    }
    return true;
}
