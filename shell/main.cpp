#include <QApplication>

#include "data/core/child_process.h"
#include "shell/program_frames.h"
#include "shell/startup/german_desk.h"
#include "shell/startup/startup.h"

int main(int argc, char* argv[])
{
    // Before the database connection exists: no process of the user may take it from here.
    KeepOtherProcessesOut();
    QApplication app(argc, argv);
    const GermanDesk german(app);
    // Every library registers its frames before the start.
    RegisterProgramFrames();
    return StartMovanta(app);
}
