#pragma once
// A small command-line parser for scrib-tool's subcommands: named options with or without a
// value, repeatable options and positional arguments. Errors are thrown as ArgError with a
// one-line text; "--help" is reported through HelpRequested().

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class ArgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ArgParser {
public:
    /// usage: the text printed by --help (first line "Usage: ...").
    explicit ArgParser(std::string usage);

    /// An option that takes a value ("--out DIR" or "--out=DIR").
    ArgParser &Value(const std::string &name);
    /// A repeatable option that takes a value.
    ArgParser &List(const std::string &name);
    /// A switch without a value.
    ArgParser &Flag(const std::string &name);
    /// An option whose value is a file or folder path: refused at once when empty or longer
    /// than the system takes (CheckPathArg).
    ArgParser &Path(const std::string &name);
    /// How many positional arguments are allowed (min, max).
    ArgParser &Positionals(std::size_t min, std::size_t max);
    /// Positional arguments that are paths, checked as Path's and named `what` in errors.
    ArgParser &PositionalPaths(std::size_t min, std::size_t max, std::string what);

    /// Parses the arguments after the subcommand name. Throws ArgError.
    void Parse(std::span<char *const> args);
    /// Parses, and on "--help" prints the usage to stdout and returns true: the command then
    /// ends with exit code 0. Throws ArgError.
    bool ParseOrPrintHelp(std::span<char *const> args);

    bool HelpRequested() const { return m_help; }
    const std::string &Usage() const { return m_usage; }

    bool Has(const std::string &name) const;
    std::optional<std::string> Get(const std::string &name) const;
    /// The option's value; throws ArgError("missing --name") when absent.
    std::string Require(const std::string &name) const;
    const std::vector<std::string> &All(const std::string &name) const;
    const std::vector<std::string> &Positional() const { return m_positional; }

    /// Integer value of an option within [min, max]; throws ArgError on a bad number.
    std::optional<long long> GetInt(const std::string &name, long long min, long long max) const;

private:
    enum class Kind { Value, List, Flag };
    std::string m_usage;
    std::map<std::string, Kind> m_spec;
    std::map<std::string, std::vector<std::string>> m_values;
    std::vector<std::string> m_positional;
    std::size_t m_minPositional = 0;
    std::size_t m_maxPositional = 0;
    std::vector<std::string> m_pathOptions;
    std::string m_positionalPaths; // what the positionals are called when they are paths
    bool m_help = false;
};

/// Throws ArgError naming `what` when `path` is empty, longer than PATH_MAX - 1 bytes, or holds
/// a name longer than NAME_MAX: the one clear line before any file is touched.
void CheckPathArg(const std::string &path, const std::string &what);

/// Parses a whole decimal number within [min, max]; throws ArgError naming `what`.
long long ParseIntArg(const std::string &text, long long min, long long max, const std::string &what);
