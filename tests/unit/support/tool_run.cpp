/*
 * Runs child processes for tests, either through a shell with both output streams captured, or
 * directly with output discarded and a SIGKILL after a delay.
 */
#include "tool_run.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <thread>
#include <unistd.h>

ToolRun RunCommand(const std::string &command, const std::string &stderrFile)
{
    ToolRun run;
    FILE *pipe = ::popen((command + " 2>" + stderrFile).c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buf {};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        run.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the shell, so what the command wrote to stderr is
    // already in the file.
    std::ifstream err(stderrFile);
    std::stringstream s;
    s << err.rdbuf();
    run.err = s.str();
    return run;
}

bool RunAndKillAfter(const std::vector<std::string> &argv, std::chrono::microseconds delay)
{
    std::vector<char *> args;
    for (const std::string &arg : argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] must be a path to the program.
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    // A child that ends during the sleep stays a zombie until waitpid, so its pid cannot pass to
    // another process before the kill.
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // A child that exited first, even with code 0, gives false.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
