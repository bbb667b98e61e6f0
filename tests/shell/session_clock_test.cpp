// The workstation clock of the session beside the server's.
#include <gtest/gtest.h>

#include "shell/session/session_context.h"
#include "support/qstring_print.h"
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
