#include <QApplication>

#include <gtest/gtest.h>

#include "support/test_environment.h"

int main(int argc, char** argv)
{
    // Widgets on the offscreen platform; the German desk is the normal case.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestEnvironment();
    return RUN_ALL_TESTS();
}
