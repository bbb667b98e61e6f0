#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "data/core/scope_guard.h"
#include "shell/startup/single_instance.h"
#include "shell/startup/startup.h"
#include "support/child_processes.h"
#include "support/preset_dialogs.h"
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

// The program started as the user starts it; what it showed in boxes and how it ended.
TEST(SingleInstanceChild, StartMovanta)
{
    if (!IsChildRun())
        GTEST_SKIP() << "runs as a separate program start";
    PresetDialogs dialogs;
    const int code = StartMovanta(*qApp);
    for (const QString& text : dialogs.texts())
        std::printf("Meldungsfenster: %s\n", text.toUtf8().constData());
    std::printf("Ende mit %d\n", code);
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // A start of the single instance (or of the program) on an X display, with its lock folder.
    std::unique_ptr<QProcess> start(int index, const char* display = ":91", const char* test = kChildTest)
    {
        QProcessEnvironment env;
        env.insert(S("MOVANTA_INSTANCE_FOLDER"), folder.path());
        env.insert(S("XDG_RUNTIME_DIR"), folder.path());
        env.insert(S("DISPLAY"), S(display));
        return StartChildTest(S(test), index, env);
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
    static QString finished(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(20000));
        return QString::fromUtf8(process.readAll());
    }
    QTemporaryDir folder;
};

TEST_F(SingleInstanceTest, ASecondStartSaysSoBringsTheFirstToTheFrontAndFails)
{
    auto first = start(0);
    QString firstOutput;
    ASSERT_TRUE(waitForOutput(*first, firstOutput, S("running"))) << firstOutput.toStdString();

    auto second = start(1, ":91", "SingleInstanceChild.StartMovanta");
    const QString secondOutput = finished(*second);
    const QString told = S("Movanta läuft für diesen Benutzer auf dieser Anzeige bereits; das laufende Programm wurde "
                           "in den Vordergrund geholt.");
    // Once on standard error, once in a box.
    EXPECT_EQ(secondOutput.count(told), 2) << secondOutput.toStdString();
    EXPECT_TRUE(secondOutput.contains(S("Meldungsfenster: ") + told)) << secondOutput.toStdString();
    EXPECT_TRUE(secondOutput.contains(S("Ende mit 1"))) << secondOutput.toStdString();

    EXPECT_TRUE(waitForOutput(*first, firstOutput, S("brought to front"))) << firstOutput.toStdString();
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitCode(), 0) << firstOutput.toStdString();
}

TEST_F(SingleInstanceTest, EachDisplayRunsItsOwnProgram)
{
    auto first = start(0, ":91");
    QString firstOutput;
    ASSERT_TRUE(waitForOutput(*first, firstOutput, S("running"))) << firstOutput.toStdString();
    // Another display, and the same one named with its screen.
    auto other = start(1, ":92");
    QString otherOutput;
    ASSERT_TRUE(waitForOutput(*other, otherOutput, S("running"))) << otherOutput.toStdString();
    EXPECT_TRUE(finished(*start(2, ":92.0")).contains(S("second start ends")));
    EXPECT_TRUE(waitForOutput(*other, otherOutput, S("brought to front")));
    // The first display's program was asked by nobody; now it is.
    firstOutput += QString::fromUtf8(first->readAll());
    EXPECT_FALSE(firstOutput.contains(S("brought to front"))) << firstOutput.toStdString();
    EXPECT_TRUE(finished(*start(3, ":91")).contains(S("second start ends")));
    EXPECT_TRUE(waitForOutput(*first, firstOutput, S("brought to front")));
    first->waitForFinished(20000);
    other->waitForFinished(20000);
}

TEST_F(SingleInstanceTest, AfterTheProgramEndedOrDiedTheNextStartRuns)
{
    // Ended normally: in this process the program runs next.
    {
        SingleInstance running(folder.path());
        ASSERT_TRUE(running.claim());
    }
    auto died = start(0, qPrintable(qEnvironmentVariable("DISPLAY")));
    QString output;
    ASSERT_TRUE(waitForOutput(*died, output, S("running")));
    // While it runs, this one is the second start.
    SingleInstance second(folder.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(waitForOutput(*died, output, S("brought to front")));
    died->waitForFinished(20000);

    // A program that was killed leaves its lock behind; the next start takes it over.
    auto killed = start(1, qPrintable(qEnvironmentVariable("DISPLAY")));
    QString killedOutput;
    ASSERT_TRUE(waitForOutput(*killed, killedOutput, S("running")));
    killed->kill();
    killed->waitForFinished(20000);
    SingleInstance next(folder.path());
    EXPECT_TRUE(next.claim());
    EXPECT_TRUE(next.isPrimary());
}

// The lock lives in a folder only the user may enter: the runtime folder when it is the user's
// and closed, else a folder of the user's own below the temporary folder.
TEST(SingleInstanceFolder, TheLockIsInAFolderOfTheUsersOwn)
{
    QTemporaryDir temp;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const ScopeGuard restore([&] {
        for (const auto& [name, value] : {std::pair{"XDG_RUNTIME_DIR", runtime}, std::pair{"TMPDIR", tmpdir}}) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    });
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString own = QDir(temp.path()).filePath(S("movanta-%1").arg(getuid()));
    const QString closed = QDir(temp.path()).filePath(S("closed"));
    const QString open = QDir(temp.path()).filePath(S("open"));
    ASSERT_EQ(mkdir(QFile::encodeName(closed).constData(), 0700), 0);
    ASSERT_EQ(mkdir(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);

    const struct {
        const char* runtime; // nullptr: not set
        QString folder;
    } cases[] = {{nullptr, own}, {"", own}, {"closed", closed}, {"open", own}, {"missing", own}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime ? c.runtime : "(unset)");
        if (c.runtime)
            qputenv("XDG_RUNTIME_DIR",
                    *c.runtime ? QFile::encodeName(QDir(temp.path()).filePath(S(c.runtime))) : QByteArray());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        SingleInstance instance;
        ASSERT_TRUE(instance.claim()) << instance.refusal().toStdString();
        EXPECT_EQ(QFileInfo(instance.lockFilePath()).absolutePath(), c.folder);
        struct stat st {};
        ASSERT_EQ(lstat(QFile::encodeName(c.folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());
    }

    // A link in the folder's place is refused, with the reason.
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QFile::link(open, own));
    SingleInstance linked;
    EXPECT_FALSE(linked.claim());
    EXPECT_TRUE(linked.refusal().contains(S("kein eigener Ordner dieses Benutzers"))) << linked.refusal().toStdString();
    EXPECT_FALSE(QFile::exists(QDir(open).filePath(QFileInfo(linked.lockFilePath()).fileName())));
}

} // namespace
