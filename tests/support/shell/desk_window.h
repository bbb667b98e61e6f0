#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>

#include <gtest/gtest.h>
#include <memory>

#include "shell/frames/frame_default.h"
#include "shell/frames/frame_manager.h"
#include "shell/mainwindow/main_window.h"
#include "support/demo_database.h"

class DbConnection;
class TDM;

// Registers the frames the tests of one executable open on the desk; each test folder that uses
// the desk defines it.
void RegisterDeskFrames();

// A workstation of the demo provider as the master-data screens see it: the program's data module
// on the database, the main window with a user logged in at "Mitte", ids, locks and the frame
// manager of the location.
class MasterdataDesk {
public:
    // Becomes the process's main window, which the screens find through MainWindow().
    explicit MasterdataDesk(const QString& database);
    ~MasterdataDesk();

    // What the login dialog does for the main window; false when the login is refused.
    bool logIn(const QString& user);
    TFORM_HF& window() { return *m_window; }
    // The program's connection (the main one while the desk stands).
    DbConnection& connection();
    TZorvDevFrameManager& manager();
    // Opens a frame of the class under the name in the location's manager; nullptr when refused.
    template <class T> T* open(const QString& name)
    {
        T* frame = nullptr;
        manager().OpenFrame(frame, name, nullptr, true);
        return frame;
    }

private:
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TFORM_HF> m_window;
};

// A suite on the demo database with the administrator logged in at "Mitte".
class MasterdataWindowTest : public DemoDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<MasterdataDesk> desk;
};

// A suite that pictures screens in the shown main window (1280 x 800); each picture is kept in
// docs/ when pictures are kept (WritingScreenshots).
class MasterdataScreenshotTest : public MasterdataWindowTest {
protected:
    void SetUp() override;
    // The picture, kept in docs/ under the name when asked.
    void keep(const QImage& image, const char* name);
    // The main window as it is shown.
    QImage window();
    // The main window with the dialog shown over its middle, as the user sees it.
    QImage withDialog(QWidget& dialog);
};

// Frees the frames whose closing has finished.
void FreeClosedMasterdataFrames();

// A left click queued at the point of the window, as the window system queues the user's clicks:
// it lands on whatever is there when the event loop gets to it.
void QueueClick(QWidget& window, QPoint point);
// Where the user clicks the frame's ✕ in the window: the button of its title bar, or the one in the
// header of the page container that takes the title bar's place; a null point when it shows none.
QPoint FrameClosePoint(TFRAME_DEFAULT& frame, QWidget& window);
