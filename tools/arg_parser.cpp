/*
 * Turns a subcommand's arguments into named values and positionals in two stages: builder calls
 * record which options exist, then Parse checks the arguments against that table and the getters
 * read what it stored. The declarations must come before Parse, since a name not yet recorded is
 * refused as unknown. Bad input leaves as ArgError, and whatever was stored before the throw stays
 * in the object.
 */
#include "arg_parser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

ArgParser::ArgParser(std::string usage)
    : m_usage(std::move(usage))
{
}

ArgParser &ArgParser::Value(const std::string &name)
{
    m_spec[name] = Kind::Value;
    return *this;
}
ArgParser &ArgParser::List(const std::string &name)
{
    m_spec[name] = Kind::List;
    return *this;
}
ArgParser &ArgParser::Flag(const std::string &name)
{
    m_spec[name] = Kind::Flag;
    return *this;
}

ArgParser &ArgParser::Path(const std::string &name)
{
    // Remembered for the path check at the end of Parse; otherwise this is an ordinary single
    // value, so giving it twice is an error.
    m_pathOptions.push_back(name);
    return Value(name);
}

ArgParser &ArgParser::Positionals(std::size_t min, std::size_t max)
{
    m_minPositional = min;
    m_maxPositional = max;
    return *this;
}

ArgParser &ArgParser::PositionalPaths(std::size_t min, std::size_t max, std::string what)
{
    m_positionalPaths = std::move(what);
    return Positionals(min, max);
}

bool ArgParser::ParseOrPrintHelp(std::span<char *const> args)
{
    Parse(args);
    if (m_help)
        std::fputs(m_usage.c_str(), stdout);
    return m_help;
}

void ArgParser::Parse(std::span<char *const> args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Help ends parsing at once and skips the count and path checks below, so it works without
        // the required positionals. A bad option standing before it still throws first.
        if (arg == "--help" || arg == "-h") {
            m_help = true;
            return;
        }
        // A bare "--" and words with a single dash, such as "-x", fall through and count as
        // positionals.
        if (arg.size() > 2 && arg.starts_with("--")) {
            std::string name = arg.substr(2);
            std::optional<std::string> inlineValue;
            // Only the first '=' splits: "--out=a=b" gives the name "out" and the value "a=b", and
            // "--out=" gives an empty value rather than a missing one.
            if (auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
            }
            auto it = m_spec.find(name);
            if (it == m_spec.end())
                throw ArgError("unknown option --" + name);
            if (it->second == Kind::Flag) {
                if (inlineValue)
                    throw ArgError("--" + name + " takes no value");
                m_values[name].push_back("1");
                continue;
            }
            std::string v;
            if (inlineValue) {
                v = *inlineValue;
            } else {
                if (i + 1 >= args.size())
                    throw ArgError("--" + name + " needs a value");
                // The next argument is taken whatever it looks like, so "--out --help" stores
                // "--help" as the value. Advancing i keeps the loop from reading it again.
                v = args[++i];
            }
            auto &slot = m_values[name];
            if (it->second == Kind::Value && !slot.empty())
                throw ArgError("--" + name + " given twice");
            slot.push_back(std::move(v));
            continue;
        }
        m_positional.push_back(std::move(arg));
    }
    // Counted after the loop, so options and positionals may be mixed in any order. Both limits
    // start at 0: a command that declares no positionals accepts none.
    if (m_positional.size() < m_minPositional)
        throw ArgError("missing argument (see --help)");
    if (m_positional.size() > m_maxPositional)
        throw ArgError("unexpected argument " + m_positional[m_maxPositional]);
    for (const std::string &name : m_pathOptions)
        if (auto it = m_values.find(name); it != m_values.end())
            for (const std::string &value : it->second)
                CheckPathArg(value, "--" + name);
    if (!m_positionalPaths.empty())
        for (const std::string &value : m_positional)
            CheckPathArg(value, m_positionalPaths);
}

void CheckPathArg(const std::string &path, const std::string &what)
{
    if (path.empty())
        throw ArgError(what + ": the name is empty");
    // PATH_MAX includes the terminating null byte, hence the 1 taken off.
    if (path.size() > PATH_MAX - 1)
        throw ArgError(what + ": the path is " + std::to_string(path.size()) + " bytes long, more than the "
            + std::to_string(PATH_MAX - 1) + " the system takes");
    std::size_t longest = 0;
    for (std::size_t start = 0; start < path.size();) {
        // Without a further slash, find returns npos and min turns it into the path's size, so the
        // last name is measured too. "a/bcd" gives lengths 1 and 3, then start becomes 6 and the
        // loop ends.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        longest = std::max(longest, slash - start);
        start = slash + 1;
    }
    if (longest > NAME_MAX)
        throw ArgError(what + ": a name in the path is " + std::to_string(longest) + " bytes long, more than the "
            + std::to_string(NAME_MAX) + " the system takes");
}

bool ArgParser::Has(const std::string &name) const
{
    return m_values.count(name) != 0;
}

std::optional<std::string> ArgParser::Get(const std::string &name) const
{
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second.empty())
        return std::nullopt;
    return it->second.front();
}

std::string ArgParser::Require(const std::string &name) const
{
    auto v = Get(name);
    if (!v)
        throw ArgError("missing --" + name);
    return *v;
}

const std::vector<std::string> &ArgParser::All(const std::string &name) const
{
    // Static, so the reference returned for an absent option stays valid after the call.
    static const std::vector<std::string> none;
    auto it = m_values.find(name);
    return it == m_values.end() ? none : it->second;
}

std::optional<long long> ArgParser::GetInt(const std::string &name, long long min, long long max) const
{
    auto v = Get(name);
    if (!v)
        return std::nullopt;
    return ParseIntArg(*v, min, max, "--" + name);
}

long long ParseIntArg(const std::string &text, long long min, long long max, const std::string &what)
{
    long long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character that does not fit, so the end must be compared as
    // well: "12x" parses 12 but is refused. Overflow is reported through ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw ArgError(what + ": not a number: " + text);
    if (n < min || n > max)
        throw ArgError(what + ": " + text + " is outside " + std::to_string(min) + "-" + std::to_string(max));
    return n;
}
