#include <QApplication>

#include <gtest/gtest.h>

#include "support/test_environment.h"
#include "support/workstation_processes.h"

int main(int argc, char** argv)
{
    // Widgets on the offscreen platform; the German desk is the normal case.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestEnvironment();
    // A copy started by a test as one more workstation does only that.
    if (const int code = RunWorkstationRoleIfAsked(); code >= 0)
        return code;
    return RUN_ALL_TESTS();
}
