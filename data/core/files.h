#pragma once

#include <QString>

// A file, a link or a folder with its contents; true when it is gone.
[[nodiscard]] bool DeleteFileSilently(const QString& path);
