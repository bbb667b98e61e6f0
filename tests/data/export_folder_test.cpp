/*
 * Checks that the remembered export folder follows the folder dialog and falls back to the desktop
 * once it no longer exists.
 */
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "data/core/export_folder.h"
#include "support/preset_dialogs.h"

class ExportFolderTest : public ::testing::Test {
protected:
    // The folder outlives a single call, so a choice left by one test would become the next one's
    // start.
    void SetUp() override { ResetExportFolder(); }
    void TearDown() override { ResetExportFolder(); }
    PresetDialogs dialogs;
};

TEST_F(ExportFolderTest, StartsAtTheDesktopAndForgetsAFolderThatIsGone)
{
    EXPECT_EQ(GetExportFolder(), GetDesktopFolder());
    EXPECT_TRUE(QDir(GetDesktopFolder()).exists());

    QString folder;
    {
        // Deletes its directory at the closing brace.
        QTemporaryDir chosen;
        dialogs.answerFile(chosen.path());
        BrowseExportFolder({}, "Exportordner", nullptr, folder);
        EXPECT_EQ(folder, chosen.path());
        EXPECT_EQ(GetExportFolder(), chosen.path());
    }
    // The chosen folder was deleted in the meantime.
    EXPECT_EQ(GetExportFolder(), GetDesktopFolder());
}

TEST_F(ExportFolderTest, ACancelKeepsTheStartFolder)
{
    QTemporaryDir start;
    QTemporaryDir other;
    dialogs.answerFile(other.path());
    QString folder;
    BrowseExportFolder({}, "Exportordner", nullptr, folder);
    ASSERT_EQ(GetExportFolder(), other.path());

    // An empty answer stands for cancelling. The start folder then replaces the remembered one.
    dialogs.answerFile({});
    BrowseExportFolder(start.path(), "Exportordner", nullptr, folder);
    EXPECT_EQ(folder, start.path());
    EXPECT_EQ(GetExportFolder(), start.path());
}
