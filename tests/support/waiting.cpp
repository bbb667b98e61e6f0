#include "support/waiting.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool ShowSettled(QWidget& widget, int timeoutMs)
{
    widget.show();
    QWidget* window = widget.window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window, timeoutMs))
        return false;
    // Layout requests and polish arrive as posted events; handling them may post the next ones.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return true;
}
