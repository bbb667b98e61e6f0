/*
 * Runs a handler and turns its failures into a false result, with a message unless it was a
 * deliberate abort.
 */
#include "shell/frames/screen_boundary.h"

#include <QString>

#include <exception>

#include "data/core/db_error.h"
#include "data/core/dialogs.h"

bool RunAtScreenBoundary(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const AbortOperation&) {
        // Cancelled on purpose; whoever cancelled has said why.
    } catch (const DataError& e) {
        ShowError(e.message());
    } catch (const std::exception& e) {
        // The text of a standard exception is read as UTF-8.
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}
