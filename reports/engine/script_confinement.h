#pragma once

#include <vector>

// Confines the report script worker once its engine is set up: a script that escapes the engine
// can use the worker's channels (standard input, output and error), its own memory and the clock,
// and nothing else.
//   - no new privileges (no set-user-id program can lift the rest again);
//   - a seccomp filter that lets through only the calls ScriptWorkerCalls() names, and tgkill to
//     the worker's own process (abort), and answers EACCES to every other call: it opens no file,
//     makes no socket, starts no program, signals no other process, makes no namespace or mount
//     and issues no ioctl (no terminal request such as TIOCSTI); a call of another ABI ends it;
//   - Landlock where the kernel has it, without any rule: no file below the root can be read,
//     written, listed or run.
// A sanitizer build lets through what its resident-set watch needs besides (openat to read
// /proc/<own pid>/statm, getrusage): Landlock lets it read below /proc/<own pid> only.

enum class ScriptConfinement {
    Confined,           // filter and Landlock in place
    ConfinedNoLandlock, // the filter holds; the kernel has no Landlock
    Failed,             // the filter could not be installed: the worker must not run scripts
};

// Call once, from the worker's only thread that will run scripts, before the first script.
[[nodiscard]] ScriptConfinement ConfineScriptWorker();

// The calls the filter lets through, by number.
[[nodiscard]] const std::vector<long>& ScriptWorkerCalls();
