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

// Runs the writer `args` (its package named like the tool) and says what went wrong.
void RunWriter(const std::vector<std::string> &args, int fd, const std::string &out)
{
    const int status = Run(args, fd);
    if (status == -1)
        throw std::runtime_error("cannot run " + args[0] + " to write " + out + " (apt-get install " + args[0] + ")");
    if (status != 0)
        throw std::runtime_error(args[0] + " failed to write " + out + " (exit " + std::to_string(status) + ")");
}

// Takes the ISO 9660 volume descriptors ("CD001", from sector 16) out of a bridge image and moves
// the UDF volume recognition descriptors that follow them (BEA01, NSR02, TEA01) up to sector 16,
// where a UDF-only disc has them; the rest of the image stays as it was.
void RemoveIso9660Descriptors(int fd, const std::string &name)
{
    constexpr off_t kSector = 2048;
    constexpr int kFirst = 16, kLast = 64;
    std::vector<std::vector<char>> sectors;
    for (int s = kFirst; s < kLast; ++s) {
        std::vector<char> sector(kSector);
        if (::pread(fd, sector.data(), sector.size(), s * kSector) != kSector)
            throw std::runtime_error(name + ": too short for a UDF image");
        sectors.push_back(std::move(sector));
    }
    const auto isIso = [](const std::vector<char> &s) { return std::string(s.data() + 1, 5) == "CD001"; };
    const auto isUdf = [](const std::vector<char> &s) {
        const std::string id(s.data() + 1, 5);
        return id == "BEA01" || id == "NSR02" || id == "NSR03" || id == "TEA01";
    };
    std::size_t iso = 0;
    while (iso < sectors.size() && isIso(sectors[iso]))
        ++iso;
    std::size_t udf = iso;
    while (udf < sectors.size() && isUdf(sectors[udf]))
        ++udf;
    if (iso == 0 || udf == iso)
        throw std::runtime_error(name + ": not a UDF/ISO 9660 bridge image");
    std::vector<char> rewritten;
    for (std::size_t i = iso; i < udf; ++i)
        rewritten.insert(rewritten.end(), sectors[i].begin(), sectors[i].end());
    rewritten.resize(udf * static_cast<std::size_t>(kSector), '\0');
    if (::pwrite(fd, rewritten.data(), rewritten.size(), kFirst * kSector) != static_cast<ssize_t>(rewritten.size()))
        throw std::runtime_error(name + ": cannot be rewritten: " + std::strerror(errno));
}

void WriteUdf(const std::string &folder, const std::string &label, const std::string &out, int fd, UdfImage kind)
{
    // -udf adds the UDF file system to the ISO 9660 one; -r gives the latter long names too.
    // Names and label are UTF-8, as file names here are.
    std::vector<std::string> args { "genisoimage", "-quiet", "-udf", "-r", "-input-charset", "utf-8", "-V", label };
    if (fd < 0)
        args.insert(args.end(), { "-o", AbsolutePath(out) });
    args.push_back(AbsolutePath(folder)); // absolute, so no name can be taken for an option
    RunWriter(args, fd, out);
    if (kind == UdfImage::Bridge)
        return;
    if (fd >= 0) {
        RemoveIso9660Descriptors(fd, out);
        return;
    }
    const int file = ::open(out.c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0)
        throw std::runtime_error(out + ": " + std::strerror(errno));
    try {
        RemoveIso9660Descriptors(file, out);
    } catch (...) {
        ::close(file);
        throw;
    }
    ::close(file);
}
} // namespace

bool DiscImageWriterAvailable()
{
    return Run({ "xorriso", "-version" }) == 0;
}

bool UdfImageWriterAvailable()
{
    return Run({ "genisoimage", "-version" }) == 0;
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
    RunWriter(args, fd, out);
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

void WriteUdfDiscImage(const std::string &folder, const std::string &label, const std::string &out, UdfImage kind)
{
    WriteUdf(folder, label, out, -1, kind);
}

void WriteUdfDiscImage(
    const std::string &folder, const std::string &label, int fd, const std::string &name, UdfImage kind)
{
    WriteUdf(folder, label, name, fd, kind);
}
