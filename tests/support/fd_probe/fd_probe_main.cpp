// movanta-fd-probe: notes the descriptors it was started with, then runs the program its arguments
// name (or ends). Tests put it where the program starts a child process; the line
// "<program>: 0 1 2" goes to the end of the file MOVANTA_FD_PROBE_LOG names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The folder this reads is the one descriptor of its own; it does not count.
    std::set<int> held;
    if (DIR* folder = opendir("/proc/self/fd")) {
        const int own = dirfd(folder);
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] == '.')
                continue;
            const int fd = std::atoi(entry->d_name);
            if (fd != own)
                held.insert(fd);
        }
        closedir(folder);
    }
    const char* program = argc > 1 ? argv[1] : argv[0];
    const char* slash = std::strrchr(program, '/');
    std::string line = slash ? slash + 1 : program;
    line += ':';
    for (const int fd : held)
        line += ' ' + std::to_string(fd);
    line += '\n';
    if (const char* log = std::getenv("MOVANTA_FD_PROBE_LOG")) {
        const int out = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (out >= 0) {
            (void)!write(out, line.data(), line.size());
            close(out);
        }
    }
    if (argc > 1) {
        execv(argv[1], argv + 1);
        std::perror(argv[1]);
        return 127;
    }
    return 0;
}
