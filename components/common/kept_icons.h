#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>

// An icon made once for the application's lifetime: the theme's icon of the name (when given and
// present), else the style's standard icon. Windows opened again and again take their icons from
// here: every icon made anew carries a cache key of its own, so each painting of it put another
// set of pixmaps into Qt's pixmap cache, which no later window found again.
QIcon KeptIcon(QStyle::StandardPixmap standard, const QString& themeName = {});
