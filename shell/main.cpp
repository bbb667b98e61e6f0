#include <QApplication>

#include "shell/program_frames.h"
#include "shell/startup/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Every library registers its frames before the start.
    RegisterProgramFrames();
    return StartMovanta(app);
}
