// Precompiled headers shared by every library of the program.
#pragma once
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtSql>
#include <QtXml>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>
#endif
