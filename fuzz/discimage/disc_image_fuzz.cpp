// Fuzz target: a disc image file through DiscImage: open it, walk its directories (bounded) and
// read its files, through the UDF walk or the ISO 9660 one as the image is (the seeds hold both);
// and the UDF label read from a mounted disc's device.
// Anything but a DiscImageError for bad input is a finding.

#include "disc_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// The image lives in a memory file reached by path, as the library opens images by name.
const std::string &ImagePath()
{
    static const std::string path = [] {
        const int fd = memfd_create("disc-image-fuzz", 0);
        if (fd < 0)
            std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

void Walk(const DiscImage &image, const std::string &dir, int depth, int &budget)
{
    const auto entries = image.List(dir);
    if (!entries)
        return;
    for (const DiscImage::Entry &e : *entries) {
        if (--budget < 0)
            return;
        const std::string path = dir + "/" + e.name;
        if (e.directory) {
            if (depth < 4)
                Walk(image, path, depth + 1, budget);
        } else {
            (void)image.ReadFile(path, 1 << 20);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &path = ImagePath();
    const int fd = std::stoi(path.substr(path.rfind('/') + 1));
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    (void)ReadUdfLabel(path); // the label of a mounted UDF disc, read from its device
    try {
        const auto image = DiscImage::Open(path);
        int budget = 200;
        Walk(*image, "", 0, budget);
        (void)image->ReadFile("MAG/95/0001.TIF", 1 << 20);
    } catch (const DiscImageError &) {
    }
    return 0;
}
