#include <QApplication>

#include "shell/program_frames.h"
#include "shell/startup/german_desk.h"
#include "shell/startup/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const GermanDesk german(app);
    // Every library registers its frames before the start.
    RegisterProgramFrames();
    return StartMovanta(app);
}
