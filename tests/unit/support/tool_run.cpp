/*
 * Runs a command through the shell with popen, drains its standard output from the pipe until end
 * of file, closes the pipe to get the exit status, and then reads back the file that took stderr.
 */
#include "tool_run.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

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
    std::ifstream err(stderrFile);
    std::stringstream s;
    s << err.rdbuf();
    run.err = s.str();
    return run;
}
