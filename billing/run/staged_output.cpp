/*
 * Lets a run write its files into a hidden staging folder and moves them to their target by
 * renaming. The constructor makes the folder, callers write to pathOf(), putInPlace() publishes
 * the files and withdraw() undoes that. Replaced originals stay in the staging folder until the
 * destructor removes it, so withdraw() can bring them back only before then.
 */
#include "billing/run/staged_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/core/db_error.h"

namespace {
const QString kReplacedPrefix = QStringLiteral(".replaced-");

[[noreturn]] void RaiseFolderFailure(const QString& folder)
{
    throw DataError(
        QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden").arg(QDir::toNativeSeparators(folder)));
}
} // namespace

void MakeOwnerOnlyFolder(const QString& folder)
{
    // QDir::cdUp cannot step out of a folder that does not exist: the parents go by their paths.
    QString path = QDir(folder).absolutePath();
    QStringList missing;
    // Climbs to the first existing folder and prepends each missing one, so parents are made
    // first: if only /a exists, /a/b/c gives /a/b, then /a/b/c. The root is its own parent, which
    // ends the climb on a missing drive.
    while (!QFileInfo::exists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& path : missing) {
        // A failed mkdir is accepted if the folder exists by now, for instance because another
        // process made it.
        if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
            RaiseFolderFailure(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Catches a plain file at this path, which counts as existing and so never enters the list.
    if (!QFileInfo(folder).isDir())
        RaiseFolderFailure(folder);
}

StagedOutput::StagedOutput(const QString& target, bool ownFolder)
    : m_target(QDir::cleanPath(target)), m_ownFolder(ownFolder)
{
    const QFileInfo info(m_target);
    const QString parent = ownFolder ? info.absolutePath() : m_target;
    MakeOwnerOnlyFolder(parent);
    const QString name = ownFolder ? info.fileName() : QStringLiteral("run");
    // Takes the first free number, so a leftover .run.part0 leads to .run.part1. An own folder is
    // staged beside its target, other files inside it, which keeps the later renames within one
    // parent folder.
    for (int n = 0;; ++n) {
        m_staging = QDir(parent).filePath(QStringLiteral(".%1.part%2").arg(name).arg(n));
        if (!QFileInfo::exists(m_staging))
            break;
    }
    MakeOwnerOnlyFolder(m_staging);
}

StagedOutput::~StagedOutput()
{
    // Files replaced in place wait here until the run is through either way.
    if (!m_ownFolder || !m_placed)
        QDir(m_staging).removeRecursively();
}

QString StagedOutput::pathOf(const QString& fileName) const
{
    return QDir(m_staging).filePath(fileName);
}

// Hidden files are listed too, so originals set aside under the .replaced- prefix appear here.
QStringList StagedOutput::fileNames() const
{
    return QDir(m_staging).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void StagedOutput::putInPlace()
{
    if (m_ownFolder) {
        // A run folder of its own never merges into an existing one.
        if (QFileInfo::exists(m_target) || !QDir().rename(m_staging, m_target))
            RaiseFolderFailure(m_target);
        m_placed = true;
        return;
    }
    const QDir target(m_target);
    for (const QString& name : fileNames()) {
        if (name.startsWith(kReplacedPrefix))
            continue;
        const QString placed = target.filePath(name);
        // Confirmations hold health data: readable by the owner only, also in a shared folder.
        QFile::setPermissions(pathOf(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A file of the same name (a confirmation of an earlier billing) waits in the staging
        // folder until the run is through.
        const bool replacing = QFileInfo::exists(placed);
        // QFile::rename does not overwrite, so the original has to move away first; if that fails,
        // the new file is not moved.
        if ((replacing && !QFile::rename(placed, pathOf(kReplacedPrefix + name))) ||
            !QFile::rename(pathOf(name), placed)) {
            // The current file is not in m_moved yet, so it is restored here and withdraw()
            // handles the earlier ones.
            if (replacing)
                QFile::rename(pathOf(kReplacedPrefix + name), placed);
            withdraw();
            throw DataError(
                QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden").arg(QDir::toNativeSeparators(placed)));
        }
        m_moved << name;
    }
    m_placed = true;
}

void StagedOutput::withdraw()
{
    if (m_ownFolder) {
        if (m_placed)
            QDir(m_target).removeRecursively();
        m_placed = false;
        return;
    }
    const QDir target(m_target);
    for (const QString& name : m_moved) {
        // The new file is deleted to free the name for the original. Where nothing was replaced,
        // the rename finds no source and changes nothing.
        QFile::remove(target.filePath(name));
        QFile::rename(pathOf(kReplacedPrefix + name), target.filePath(name));
    }
    m_moved.clear();
    m_placed = false;
}
