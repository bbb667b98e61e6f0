/*
 * Lets a frame take files dropped from the desktop. AcceptDroppedFiles hangs one event filter on
 * the frame; the filter checks drag and drop events and hands the local paths to the frame's
 * CustomerCardFrame interface. The frame owns the filter, so both end together.
 */
#include "shell/navigation/file_drops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include "shell/frames/frame_default.h"
#include "shell/frames/screen_boundary.h"
#include "shell/navigation/frame_interfaces.h"

namespace {
const QString kFilterName = QStringLiteral("FileDropFilter");

// Local files only; links and other data are not taken.
QStringList localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // One link that is not a local file voids the whole list: two files and a web address give
        // an empty list, not two paths.
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

class FileDropFilter : public QObject {
public:
    explicit FileDropFilter(TFRAME_DEFAULT* frame) : QObject(frame) { setObjectName(kFilterName); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A frame without the interface gets its events untouched.
        auto* card = qobject_cast<CustomerCardFrame*>(parent());
        if (!card)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both event
            // types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!localFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = localFiles(drop->mimeData());
            if (!paths.isEmpty()) {
                drop->acceptProposedAction();
                RunAtScreenBoundary([card, paths] { card->FilesDropped(paths); });
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void AcceptDroppedFiles(TFRAME_DEFAULT* frame)
{
    // The filter's object name marks a frame that is already prepared; a second filter would
    // deliver each drop twice.
    if (!frame || frame->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    frame->setAcceptDrops(true);
    frame->installEventFilter(new FileDropFilter(frame));
}
