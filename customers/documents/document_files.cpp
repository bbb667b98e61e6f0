/*
 * Writes a stored document's bytes to a private work folder and passes the file to the desktop.
 * The folder is checked on each use and emptied once per run, before the first new file goes in.
 * File names are built from the ids and a cleaned form of the stored name, so they stay inside
 * that folder.
 */
#include "customers/documents/document_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

#include "customers/record/document_store.h"
#include "data/core/child_process.h"
#include "data/core/dialogs.h"
#include "data/dataset/dataset.h"

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kWritable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool g_cleared = false;

// isDir follows symbolic links, so a link to a folder has to be excluded separately.
bool IsOwnFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid();
}

// Files opened in earlier runs may hold health data: they do not stay.
void RemoveEarlierFiles(const QString& folder)
{
    // Hidden and System also bring in dot files and broken links; subfolders are left alone.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        QFile file(entry.absoluteFilePath());
        // Changing permissions through a link would alter its target, whereas remove deletes the
        // link itself.
        if (!entry.isSymLink())
            file.setPermissions(kWritable);
        file.remove();
    }
}

} // namespace

QString DokumentWorkFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return {};
    const QString folder = QDir(cache).filePath(QStringLiteral("Dokumente"));
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        return {};
    // Ownership is checked first, so permissions are never changed on a linked or foreign folder.
    if (!IsOwnFolder(folder) || !QFile::setPermissions(folder, kOwnerOnlyFolder))
        return {};
    // Set only once the folder has passed the checks. Later calls keep this run's files, which a
    // viewer may still have open.
    if (!g_cleared) {
        g_cleared = true;
        RemoveEarlierFiles(folder);
    }
    return folder;
}

QString SafeDokumentFileName(const QString& dateiname)
{
    QString name = dateiname;
    // Both separators count on any platform. Without one, cut is -1 and the whole name stays.
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(cut + 1);
    QString plain;
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control && c != QChar(0x7f))
            plain.append(c);
    }
    // One pass is not enough: "..." becomes ".." and only then ".", which ends as "Dokument"
    // below.
    while (plain.contains(QLatin1String("..")))
        plain.replace(QLatin1String(".."), QLatin1String("."));
    plain = plain.trimmed();
    // Room for the id prefix within the 255 bytes a file name may have.
    while (plain.toUtf8().size() > 200) {
        const qsizetype dot = plain.lastIndexOf(u'.');
        // An extension of up to nine characters survives, as the character before its dot is
        // removed: 250 letters plus ".pdf" lose 54 letters to reach 200 bytes.
        const qsizetype at = dot > 0 && plain.size() - dot <= 10 ? dot - 1 : plain.size() - 1;
        plain.remove(at, 1);
    }
    if (plain.isEmpty() || plain == QLatin1String("."))
        return QStringLiteral("Dokument");
    return plain;
}

QString DokumentWorkFileName(const QString& dokumentId, int standort, const QString& dateiname)
{
    return dokumentId + u'_' + QString::number(standort) + u'_' + SafeDokumentFileName(dateiname);
}

bool OpenStoredDocument(const Dataset& dokumente, DbConnection& db)
{
    const QString folder = DokumentWorkFolder();
    if (folder.isEmpty()) {
        ShowError(QStringLiteral("Temporäres Verzeichnis kann nicht erstellt werden!"));
        return false;
    }
    if (!dokumente.active() || dokumente.isEmpty())
        return false;
    const QString dokumentId = dokumente.fieldByName(QStringLiteral("Dokument_ID")).asString();
    const int standort = dokumente.fieldByName(QStringLiteral("Standort_ID")).asInteger();
    // Fetched before the earlier copy is removed, so an exception here leaves that copy in place.
    const QByteArray data = DokumentData(db, dokumentId, standort);
    const QString target = QDir(folder).filePath(
        DokumentWorkFileName(dokumentId, standort, dokumente.fieldByName(QStringLiteral("Dateiname")).asString()));

    QFile file(target);
    // exists() follows links and is false for a broken one, hence the second test.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
        file.setPermissions(kWritable);
        file.remove();
    }
    // NewOnly makes open fail if something still has that name, and the size comparison catches a
    // partial write.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kWritable) &&
                         file.write(data) == data.size() && file.flush();
    file.close();
    if (!written || !file.setPermissions(QFileDevice::ReadOwner)) {
        ShowError(QStringLiteral("Das Dokument konnte nicht in den Ordner ") + QDir::toNativeSeparators(folder) +
                  QStringLiteral(" geschrieben werden."));
        return false;
    }
    if (!OpenUrlWithStandardChannelsOnly(QUrl::fromLocalFile(target))) {
        ShowError(QStringLiteral("Dokument kann nicht geladen werden - Fehlercode: 0"));
        return false;
    }
    return true;
}
