#include "shell/window/toolbar_pictures.h"

#include <QString>

#include <iterator>

// The resources of a static library are registered by hand, outside any namespace.
static bool InitShellPictures()
{
    Q_INIT_RESOURCE(shell_pictures);
    return true;
}

QIcon ToolbarIcon(ToolbarPicture picture)
{
    static const bool ready = InitShellPictures();
    Q_UNUSED(ready);
    // Adwaita's names, in the order of ToolbarPicture; each comes in 24 and 48 (@2x) pixels.
    static const char* const names[] = {
        "x-office-calendar",       "emblem-mail",  "mail-mark-important", "document-print",
        "accessories-text-editor", "camera-photo", "bookmark-new",        "dialog-information"};
    static_assert(std::size(names) == static_cast<size_t>(ToolbarPicture::News) + 1);
    return QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(names[static_cast<int>(picture)])));
}
