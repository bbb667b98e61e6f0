// A program the program starts gets standard input, output and error only: what the desktop opens
// for it (a mail program here) never gets the logged-in database connection or another file.
#include <QDesktopServices>
#include <QObject>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include "data/core/child_process.h"
#include "data/core/questions.h"
#include "support/descriptors.h"
#include "support/test_database.h"
#include "support/text.h"
#include "support/waiting.h"

namespace {

// Offscreen there is no desktop: this one starts its program for a link as Qt's desktop services
// start theirs (detached, from inside QDesktopServices::openUrl).
class ProbeDesktop : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void open(const QUrl& url)
    {
        opened << url.toString();
        QProcess::startDetached(DescriptorProbe::program(), {});
    }

public:
    QStringList opened;
};

class ChildProcess : public DbTest {};

TEST_F(ChildProcess, WhatTheDesktopOpensHoldsOnlyItsStandardChannels)
{
    const InheritableDescriptor file;
    DescriptorProbe probe;
    ProbeDesktop desktop;
    QDesktopServices::setUrlHandler(S("mailto"), &desktop, "open");
    ASSERT_TRUE(db().isOpen());
    EXPECT_TRUE(StartMailTo(S("info@reha-beispiel.de"), false));
    QDesktopServices::unsetUrlHandler(S("mailto"));
    EXPECT_EQ(desktop.opened, QStringList{S("mailto:info@reha-beispiel.de")});
    ASSERT_TRUE(WaitUntil([&] { return !probe.lines().isEmpty(); }, 10000));
    EXPECT_EQ(probe.lines(), QStringList{S("movanta-fd-probe: 0 1 2")});
}

// The descriptors close when the child's program begins, not before: a program that cannot start is
// still reported as one, and the child's channels work.
TEST_F(ChildProcess, StandardChannelsWorkAndAProgramThatCannotStartIsReported)
{
    const InheritableDescriptor file;
    QProcess missing;
    KeepStandardChannelsOnly(missing);
    missing.start(S("/nonexistent/movanta-tool"), {});
    EXPECT_FALSE(missing.waitForStarted(10000));
    EXPECT_EQ(missing.error(), QProcess::FailedToStart);

    QProcess echo;
    KeepStandardChannelsOnly(echo);
    echo.start(S("/bin/sh"), {S("-c"), S("read line; echo \"$line\"; echo Fehler >&2")});
    ASSERT_TRUE(echo.waitForStarted(10000));
    echo.write("Hallo\n");
    echo.closeWriteChannel();
    ASSERT_TRUE(echo.waitForFinished(10000));
    EXPECT_EQ(echo.readAllStandardOutput(), QByteArray("Hallo\n"));
    EXPECT_EQ(echo.readAllStandardError(), QByteArray("Fehler\n"));
}

} // namespace

#include "child_process_test.moc"
