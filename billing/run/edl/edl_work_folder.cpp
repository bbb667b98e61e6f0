/*
 * Keeps the work folder's path in the workstation settings, stored with native separators and
 * returned with Qt's forward slashes. A stored value of blanks counts as none and gives the
 * default.
 */
#include "billing/run/edl/edl_work_folder.h"

#include <QDir>

#include "data/core/registry.h"

namespace {
const QString kWorkFolderKey = QStringLiteral("Abrechnung");
const QString kWorkFolderValue = QStringLiteral("Arbeitsordner");
} // namespace

QString BillingWorkFolder()
{
    const QString stored = ReadRegKey(kWorkFolderKey, kWorkFolderValue).trimmed();
    return stored.isEmpty() ? QDir::home().filePath(QStringLiteral("Movanta")) : QDir::fromNativeSeparators(stored);
}

bool SetBillingWorkFolder(const QString& folder)
{
    return WriteRegKey(kWorkFolderKey, kWorkFolderValue, QDir::toNativeSeparators(folder));
}
