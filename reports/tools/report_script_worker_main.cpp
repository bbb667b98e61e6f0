// movanta-report-script: runs the script of one report run for the program, which starts it, talks
// to it over standard input and output and ends it at the run's time limit. A script that
// allocates without bound ends this process, never the program; a script that escapes the engine
// opens no file and no socket (reports/engine/script_confinement.h).
#include <QCoreApplication>
#include <QLocale>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "reports/engine/script_confinement.h"
#include "reports/engine/script_messages.h"
#include "reports/tools/report_script_worker.h"

#if defined(MOVANTA_ADDRESS_SANITIZER)
// The sanitizer's shadow memory does not fit into a bounded address space; its own watch of the
// resident set bounds the worker instead (twice the limit: the shadow and freed memory it holds back).
static_assert(ReportScriptMemoryLimitMB * 2 == 1024);
extern "C" const char* __asan_default_options()
{
    return "hard_rss_limit_mb=1024";
}
#endif

int main(int argc, char** argv)
{
    // A worker never outlives the program, also not in a script without end.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A session of its own has no controlling terminal: the terminal the program was started from
    // is none of the worker's to type into or to signal.
    if (setsid() < 0)
        return 5;
    // Without TZ the C library looks at /etc/localtime again at every local time; with it, once,
    // before the worker is confined (which refuses that look).
    setenv("TZ", ":/etc/localtime", 0);
#if !defined(MOVANTA_ADDRESS_SANITIZER)
    rlimit memory{};
    memory.rlim_cur = memory.rlim_max = rlim_t(ReportScriptMemoryLimitMB) * 1024 * 1024;
    if (setrlimit(RLIMIT_AS, &memory) != 0)
        return 3;
#endif
    QCoreApplication app(argc, argv);
    // The program's language, which it gives as the only argument.
    if (argc > 1)
        QLocale::setDefault(QLocale(QString::fromUtf8(argv[1])));
    ReportScriptWorker worker(STDIN_FILENO, STDOUT_FILENO);
    // From here on a script that escapes its engine finds no file, socket or program to reach.
    if (ConfineScriptWorker() == ScriptConfinement::Failed)
        return 4;
    return worker.run();
}
