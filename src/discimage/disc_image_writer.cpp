#include "disc_image_writer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

extern char **environ;

namespace {
// Runs `args` (no shell, so no name in them is ever interpreted) with its output discarded, or
// its standard output sent to `out` when that is a descriptor.
int Run(const std::vector<std::string> &args, int out = -1)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
std::string AbsolutePath(const std::string &path)
{
    return std::filesystem::absolute(path).string();
}
} // namespace

bool DiscImageWriterAvailable()
{
    return Run({ "xorriso", "-version" }) == 0;
}

namespace {
void Write(const std::string &folder, const std::string &label, const std::string &out, int fd, bool joliet)
{
    std::vector<std::string> args { "xorriso", "-as", "mkisofs", "-quiet", "-r" };
    if (joliet)
        args.push_back("-J");
    // Absolute paths, so no name can be taken for an option; "-" is standard output.
    args.insert(
        args.end(), { "-V", label, "-o", fd >= 0 ? std::string("-") : AbsolutePath(out), AbsolutePath(folder) });
    const int status = Run(args, fd);
    if (status == -1)
        throw std::runtime_error("cannot run xorriso to write " + out + " (apt-get install xorriso)");
    if (status != 0)
        throw std::runtime_error("xorriso failed to write " + out + " (exit " + std::to_string(status) + ")");
}
} // namespace

void WriteDiscImage(const std::string &folder, const std::string &label, const std::string &out, bool joliet)
{
    Write(folder, label, out, -1, joliet);
}

void WriteDiscImage(const std::string &folder, const std::string &label, int fd, const std::string &name, bool joliet)
{
    Write(folder, label, name, fd, joliet);
}
