/*
 * Runs a command so that a standard exception ends as one stderr line and exit code 1, and starts
 * sibling programs from the folder of the running one. ExecProgramBeside reports failure by
 * throwing, which RunToolCommand can catch when the call is made inside it.
 */
#include "tool_main.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <unistd.h>
#include <vector>

std::string OneLine(std::string_view text)
{
    // Texts made for a message box break their line before what they are about ("...:\r\n
    // FOLDER"): the break becomes a space, so the line still names it.
    std::string line;
    bool broken = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            // The space waits for the next ordinary character, so trailing breaks vanish. Leading
            // ones are never noted, which also keeps line.back() off an empty string. "a:\r\nB"
            // becomes "a: B".
            broken = !line.empty();
            continue;
        }
        if (broken && line.back() != ' ')
            line += ' ';
        broken = false;
        line += c;
    }
    return line;
}

void PrintToolError(std::string_view text)
{
    const std::string line = OneLine(text);
    std::fprintf(stderr, "scrib-tool: %s\n", line.c_str());
}

int RunToolCommand(int (*run)(CommandArgs), CommandArgs args)
{
    try {
        return run(args);
    } catch (const std::exception &e) {
        PrintToolError(e.what());
        return 1;
    }
}

std::string ProgramDirectory()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        throw std::runtime_error(std::string("cannot find the program's folder: ") + std::strerror(errno));
    // readlink writes no terminating null, so the length comes from n.
    const std::string exe(path, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

void ExecProgramBeside(const std::string &name, CommandArgs args)
{
    std::string path = ProgramDirectory() + "/" + name;
    std::vector<char *> argv;
    // Two extra slots: the program's path in front and the null that execv needs at the end.
    argv.reserve(args.size() + 2);
    argv.push_back(path.data());
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    // A successful execv discards this process's stdio buffers, so pending output must go out
    // first.
    std::fflush(stdout);
    ::execv(path.c_str(), argv.data());
    throw std::runtime_error("cannot run " + path + ": " + std::strerror(errno));
}
