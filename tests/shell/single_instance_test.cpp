#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <gtest/gtest.h>

#include "shell/startup/single_instance.h"
#include "support/child_processes.h"
#include "support/text.h"

namespace {

const char* kChildTest = "SingleInstanceChild.StartTheProgram";

// One start of the program, as far as the single instance goes: the first start waits to be
// brought to the front, a later one hands over and ends.
TEST(SingleInstanceChild, StartTheProgram)
{
    if (!IsChildRun())
        GTEST_SKIP() << "runs as a separate program start";
    SingleInstance instance(qEnvironmentVariable("MOVANTA_INSTANCE_FOLDER"));
    if (!instance.claim()) {
        std::printf("second start ends\n");
        return;
    }
    bool activated = false;
    QObject::connect(&instance, &SingleInstance::activationRequested, [&] { activated = true; });
    std::printf("running\n");
    std::fflush(stdout);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activated; }, 30000));
    std::printf("brought to front\n");
}

class SingleInstanceTest : public ::testing::Test {
protected:
    std::unique_ptr<QProcess> start(int index)
    {
        QProcessEnvironment env;
        env.insert(S("MOVANTA_INSTANCE_FOLDER"), folder.path());
        return StartChildTest(S(kChildTest), index, env);
    }
    // Waits until the process has written the text.
    static bool waitForOutput(QProcess& process, QString& output, const QString& text)
    {
        while (!output.contains(text)) {
            if (!process.waitForReadyRead(20000))
                return false;
            output += QString::fromUtf8(process.readAll());
        }
        return true;
    }
    QTemporaryDir folder;
};

TEST_F(SingleInstanceTest, ASecondStartBringsTheFirstToTheFront)
{
    auto first = start(0);
    QString firstOutput;
    ASSERT_TRUE(waitForOutput(*first, firstOutput, S("running"))) << firstOutput.toStdString();

    auto second = start(1);
    ASSERT_TRUE(second->waitForFinished(20000));
    const QString secondOutput = QString::fromUtf8(second->readAll());
    EXPECT_TRUE(secondOutput.contains(S("second start ends"))) << secondOutput.toStdString();
    EXPECT_EQ(second->exitCode(), 0);

    EXPECT_TRUE(waitForOutput(*first, firstOutput, S("brought to front"))) << firstOutput.toStdString();
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitCode(), 0) << firstOutput.toStdString();
}

TEST_F(SingleInstanceTest, AfterTheProgramEndedOrDiedTheNextStartRuns)
{
    // Ended normally: in this process the program runs next.
    {
        SingleInstance running(folder.path());
        ASSERT_TRUE(running.claim());
    }
    auto died = start(0);
    QString output;
    ASSERT_TRUE(waitForOutput(*died, output, S("running")));
    // While it runs, this one is the second start.
    SingleInstance second(folder.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(waitForOutput(*died, output, S("brought to front")));
    died->waitForFinished(20000);

    // A program that was killed leaves its lock behind; the next start takes it over.
    auto killed = start(1);
    QString killedOutput;
    ASSERT_TRUE(waitForOutput(*killed, killedOutput, S("running")));
    killed->kill();
    killed->waitForFinished(20000);
    SingleInstance next(folder.path());
    EXPECT_TRUE(next.claim());
    EXPECT_TRUE(next.isPrimary());
}

} // namespace
