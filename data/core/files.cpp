#include "data/core/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool DeleteFileSilently(const QString& path)
{
    // An empty path would name the working folder.
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path); // a link goes, never what it points to
    if (!info.exists())
        return false;
    if (info.isRoot())
        return false;
    return QDir(info.absoluteFilePath()).removeRecursively();
}
