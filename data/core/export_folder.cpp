/*
 * Holds one start folder for the whole process: reading it replaces a folder that is gone by the
 * desktop, and browsing overwrites it with whatever folder it hands back.
 */
#include "data/core/export_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "data/core/dialogs.h"

namespace {
QString g_ExportFolder;

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
} // namespace

QString GetDesktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return IsFolder(desktop) ? desktop : QDir::homePath();
}

QString GetExportFolder()
{
    if (!IsFolder(g_ExportFolder))
        g_ExportFolder = GetDesktopFolder();
    return g_ExportFolder;
}

void BrowseExportFolder(const QString& startFolder, const QString& caption, QWidget* parent, QString& folder)
{
    Q_UNUSED(parent);
    // Set before the dialog opens, so an empty answer leaves the start folder in place.
    folder = IsFolder(startFolder) ? startFolder : GetExportFolder();
    const QString chosen = Dialogs().folderName(caption, folder);
    if (!chosen.isEmpty())
        folder = QDir::toNativeSeparators(chosen);
    g_ExportFolder = folder;
}

void ResetExportFolder()
{
    // The next GetExportFolder starts again at the desktop.
    g_ExportFolder.clear();
}
