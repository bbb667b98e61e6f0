#include <QApplication>

#include "shell/startup/startup.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The business libraries register their frames here (RegisterFrameClass) before the start.
    return StartMovanta(app);
}
