// Where settings and disc folders are looked for, from the environment.

#include "config_paths.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// Sets the variables of one case and restores them afterwards.
class EnvScope {
public:
    // A value of nullopt means the variable is removed for the case, while an empty string leaves
    // it set but empty. Variables not in the map keep whatever the process already has, so a case
    // has to list each variable its result depends on.
    explicit EnvScope(const std::map<std::string, std::optional<std::string>> &values)
    {
        for (const auto &[name, value] : values) {
            // The text is copied into m_saved before Set runs, because setenv and unsetenv may
            // invalidate the pointer that getenv returned.
            const char *old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Set(name, value);
        }
    }
    ~EnvScope()
    {
        // A variable that was absent before was saved as nullopt, so it is unset again here rather
        // than left behind as an empty string.
        for (const auto &[name, value] : m_saved)
            Set(name, value);
    }

private:
    static void Set(const std::string &name, const std::optional<std::string> &value)
    {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace

TEST(ConfigPathsTest, ConfigDirectoryFollowsTheVariablesInOrder)
{
    struct Case {
        std::optional<std::string> scrib, xdg;
        QString expected;
    };
    // Read from top to bottom, the rows drop one source at a time: SCRIB_CONFIG_DIR is used
    // exactly as given, XDG_CONFIG_HOME gets "/VELD/Scrib" appended, and the last resort is
    // .config under HOME.
    const Case cases[] = {
        { "/etc/scrib-test", "/xdg", "/etc/scrib-test" },
        { "", "/xdg", "/xdg/VELD/Scrib" }, // empty counts as unset
        { std::nullopt, "/xdg", "/xdg/VELD/Scrib" },
        { std::nullopt, "", "/home/tester/.config/VELD/Scrib" },
        { std::nullopt, "relative/xdg", "/home/tester/.config/VELD/Scrib" }, // XDG ignores relative paths
        { std::nullopt, std::nullopt, "/home/tester/.config/VELD/Scrib" },
    };
    for (const Case &c : cases) {
        // All three variables are set for each row, so the tester's own environment cannot decide
        // a result. The scope ends with the loop body, which restores them before the next row
        // saves its values.
        EnvScope env({ { "SCRIB_CONFIG_DIR", c.scrib }, { "XDG_CONFIG_HOME", c.xdg }, { "HOME", "/home/tester" } });
        EXPECT_EQ(ConfigDirectory(), c.expected);
    }
}

TEST(ConfigPathsTest, DiscFoldersComeFromTheVariableOrBesideTheProgramAndInTheDataHome)
{
    {
        // With the variable set, its folder is the sole result: neither the program's folder nor
        // XDG_DATA_HOME adds an entry.
        EnvScope env({ { "SCRIB_DISCS_DIR", "/srv/discs" }, { "XDG_DATA_HOME", "/data" } });
        EXPECT_EQ(DiscFolderBases("/opt/scrib"), QStringList { "/srv/discs" });
    }
    {
        EnvScope env({ { "SCRIB_DISCS_DIR", std::nullopt }, { "XDG_DATA_HOME", "/data" } });
        EXPECT_EQ(DiscFolderBases("/opt/scrib"), (QStringList { "/opt/scrib/discs", "/data/VELD/Scrib/discs" }));
    }
    {
        EnvScope env({ { "SCRIB_DISCS_DIR", "" }, { "XDG_DATA_HOME", std::nullopt }, { "HOME", "/home/tester" } });
        EXPECT_EQ(DiscFolderBases("/opt/scrib"),
            (QStringList { "/opt/scrib/discs", "/home/tester/.local/share/VELD/Scrib/discs" }));
    }
}

// The home folder is Qt's: $HOME cleaned, and "/" without one (not the user's passwd entry).
TEST(ConfigPathsTest, TheHomeFolderIsTakenAsQtTakesIt)
{
    for (const std::optional<std::string> &home : { std::optional<std::string>("/home//tester/"),
             std::optional<std::string>(""), std::optional<std::string>() }) {
        // The expected path calls QDir::home() while this scope is still alive, so both sides of
        // the comparison see the same HOME.
        EnvScope env({ { "SCRIB_CONFIG_DIR", std::nullopt }, { "XDG_CONFIG_HOME", std::nullopt }, { "HOME", home } });
        EXPECT_EQ(ConfigDirectory(), QDir::home().filePath(".config") + "/VELD/Scrib") << home.value_or("unset");
    }
}
