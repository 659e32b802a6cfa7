// Runs a command and prints how long it took from its spawn to its exit, its peak resident
// size and its major page faults (pages it waited for the disk to read): "MILLISECONDS PEAK_KB
// MAJOR_FAULTS" on stderr. A small program of its own, so that the peak is the
// command's: a process's peak counts the memory of whoever spawned it until the exec.
//
//   cold_measure COMMAND [ARGUMENT...]   (the command's standard output goes to /dev/null)

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: cold_measure COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "%.3f %ld %ld\n", took.count(), usage.ru_maxrss, usage.ru_majflt);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
