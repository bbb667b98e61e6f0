#pragma once

// Confines the report script worker once its engine is set up: a script that escapes the engine
// opens no file and no socket, starts no program and reaches no other process. Only the channels
// the worker already holds (standard input, output and error) stay usable.
//   - no new privileges (no set-user-id program can lift the rest again);
//   - a seccomp filter that answers EACCES to every call that opens, creates, changes or removes a
//     file by name, makes a socket, starts a program or reaches into another process;
//   - Landlock where the kernel has it, without any rule: no file below the root can be read,
//     written, listed or run.
// A sanitizer build keeps the calls its run-time needs (reading /proc/self for the resident-set
// watch and the leak check, tracing its own threads): its filter refuses sockets, programs and
// other processes, and Landlock lets it read below /proc/<own pid> only.

enum class ScriptConfinement {
    Confined,           // filter and Landlock in place
    ConfinedNoLandlock, // the filter holds; the kernel has no Landlock
    Failed,             // the filter could not be installed: the worker must not run scripts
};

// Call once, from the worker's only thread that will run scripts, before the first script.
[[nodiscard]] ScriptConfinement ConfineScriptWorker();
