/*
 * Keeps each requested icon in a hash owned by the application object, so that repeated calls
 * return the same icon.
 */
#include "components/common/kept_icons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace {

// Belongs to the application, so that the icons go while it still stands.
class KeptIcons : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QIcon> icons;
};

} // namespace

QIcon KeptIcon(QStyle::StandardPixmap standard, const QString& themeName)
{
    // Becomes null when the application object deletes the store, so a later application gets a
    // new one instead of a dangling pointer.
    static QPointer<KeptIcons> kept;
    if (!kept)
        kept = new KeptIcons(QCoreApplication::instance());
    const QString key = themeName + u'|' + QString::number(standard);
    auto it = kept->icons.find(key);
    if (it == kept->icons.end()) {
        const QIcon fallback = QApplication::style()->standardIcon(standard);
        it = kept->icons.insert(key, themeName.isEmpty() ? fallback : QIcon::fromTheme(themeName, fallback));
    }
    return *it;
}
