// The workstation clock of the session beside the server's, and a session without ids.
#include <gtest/gtest.h>

#include "data/core/db_error.h"
#include "data/core/scope_guard.h"
#include "shell/session/session_context.h"
#include "support/qstring_print.h"
#include "support/shell/test_main_window.h"
#include "support/text.h"

TEST(SessionClock, TheWorkstationClockCanBePinned)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime system = SessionContext().workstationNow();
    EXPECT_GE(system, before);
    EXPECT_LE(system, QDateTime::currentDateTime());

    SetWorkstationClock([] { return QDateTime(D("2025-03-10"), QTime(23, 59, 30)); });
    EXPECT_EQ(SessionContext().workstationNow(), QDateTime(D("2025-03-10"), QTime(23, 59, 30)));
    EXPECT_EQ(Session().workstationDate(), D("2025-03-10"));
    SetWorkstationClock({});
    EXPECT_GE(SessionContext().workstationNow(), system);
}

// A main window without a database (before the connection, or a stand-in) still gives a session:
// it has no ids, and its clock is the workstation's.
TEST(SessionClock, AWindowWithoutDatabaseGivesASessionWithoutIds)
{
    TestMainWindow window;
    SetMainWindow(&window);
    SetWorkstationClock([] { return QDateTime(D("2025-03-10"), QTime(8, 15)); });
    const ScopeGuard restore([] {
        SetWorkstationClock({});
        SetMainWindow(nullptr);
    });
    const SessionContext session = Session();
    EXPECT_EQ(session.helper, nullptr);
    EXPECT_EQ(session.now(), QDateTime(D("2025-03-10"), QTime(8, 15)));
    EXPECT_THROW((void)session.ids(), DataError);
}
