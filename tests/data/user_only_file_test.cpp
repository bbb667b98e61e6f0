// A file with insured persons' data is written whole or not at all: a writer killed half way
// leaves the folder as it was, and what an earlier kill left is gone with the next write.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

#include "data/core/user_only_file.h"
#include "support/file_modes.h"
#include "support/text.h"

namespace {

QStringList folderEntries(const QTemporaryDir& folder)
{
    QStringList entries = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

TEST(UserOnlyFile, AWriterKilledHalfWayLeavesNothingBehind)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(S("DMRZ-IK260000011-240614093015.csv"));
    ASSERT_TRUE(WriteUserOnlyFile(target, "alte Abrechnung\r\n"));
    // Forked here, so that the writer works in this folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            UserOnlyFile file(target);
            if (file.open() && file.write("Müller;Anna;A123456789\r\n"))
                std::raise(SIGKILL);
            std::exit(1);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(folderEntries(folder), QStringList{S("DMRZ-IK260000011-240614093015.csv")});
    EXPECT_EQ(contentOf(target), "alte Abrechnung\r\n");
    EXPECT_EQ(FileMode(target), 0600);
}

// Where the file system has no unnamed files the temporary one has a name; a kill leaves it, and
// the next write of the same target removes it, and only it.
TEST(UserOnlyFile, TheNextWriteRemovesWhatAKillLeft)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(S("DMRZ-IK260000011-240614093015.csv"));
    const QStringList others{S(".DMRZ-IK260000011-240614093015.csv.bak"),
                             S(".DMRZ-IK260000011-240614093016.csv.Ab3xYz"), S(".other.csv.Ab3xYz"),
                             S("DMRZ-IK260000011-240614093015.csv.Ab3xYz")};
    for (const QString& name : others + QStringList{S(".DMRZ-IK260000011-240614093015.csv.Ab3xYz")}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Müller;Anna;A123456789\r\n");
    }
    const Umask open(0);
    ASSERT_TRUE(WriteUserOnlyFile(target, "neue Abrechnung\r\n"));
    QStringList expected = others;
    expected << S("DMRZ-IK260000011-240614093015.csv");
    expected.sort();
    EXPECT_EQ(folderEntries(folder), expected);
    EXPECT_EQ(contentOf(target), "neue Abrechnung\r\n");
    EXPECT_EQ(FileMode(target), 0600);
}

} // namespace
