// The printing core is plain C++: a program made of all of it loads no Qt library, so the
// command line can print without loading Qt once its drives need none either.

#include "temp_dir.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(PrintCore, LoadsNoQtLibrary)
{
    const TempDir dir;
    const ToolRun run
        = RunCommand("LD_DEBUG=libs LC_ALL=C " + std::string(SCRIB_PRINT_PROBE_PATH), dir.File("stderr.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> libs;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
        if (const auto at = line.find("calling init: "); at != std::string::npos)
            libs.push_back(line.substr(at + 14));
    bool tiff = false; // the page reader: the core is really in the program
    for (const std::string &lib : libs) {
        EXPECT_EQ(lib.find("libQt"), std::string::npos) << lib;
        tiff = tiff || lib.find("libtiff") != std::string::npos;
    }
    EXPECT_TRUE(tiff) << run.err;
}

} // namespace
