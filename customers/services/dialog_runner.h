#pragma once

#include <functional>

// How a modal dialog of the customer area is run: exec(), or what a test installed for that
// dialog class (it may drive the dialog and answers its result).
template <class Dialog> std::function<int(Dialog&)>& DialogRunner()
{
    static std::function<int(Dialog&)> runner;
    return runner;
}

template <class Dialog> void SetDialogRunner(std::function<int(Dialog&)> runner)
{
    DialogRunner<Dialog>() = std::move(runner);
}

template <class Dialog> int RunDialog(Dialog& dialog)
{
    return DialogRunner<Dialog>() ? DialogRunner<Dialog>()(dialog) : dialog.exec();
}
