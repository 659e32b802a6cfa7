#include "page_file_source.h"

#include "disc_image.h"

#include <tiffio.h>

#include <cstring>
#include <memory>

namespace {
// The state libtiff's client hooks work on: the bytes and a read position.
struct MemoryTiff {
    const std::vector<std::uint8_t> *bytes;
    toff_t position = 0;
};

tmsize_t ReadProc(thandle_t handle, void *buffer, tmsize_t size)
{
    auto *m = static_cast<MemoryTiff *>(handle);
    const toff_t length = m->bytes->size();
    if (size <= 0 || m->position >= length)
        return 0;
    const toff_t count = std::min<toff_t>(static_cast<toff_t>(size), length - m->position);
    std::memcpy(buffer, m->bytes->data() + m->position, count);
    m->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t WriteProc(thandle_t, void *, tmsize_t)
{
    return -1; // read-only
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto *m = static_cast<MemoryTiff *>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = m->position;
    else if (whence == SEEK_END)
        base = m->bytes->size();
    // Offsets are unsigned here; a "negative" one wraps and is refused like any past the end
    // of what a page file can be.
    if (offset > kMaxPageFileInImage || base + offset > kMaxPageFileInImage)
        return static_cast<toff_t>(-1);
    m->position = base + offset;
    return m->position;
}

int CloseProc(thandle_t handle)
{
    delete static_cast<MemoryTiff *>(handle);
    return 0;
}

toff_t SizeProc(thandle_t handle)
{
    return static_cast<MemoryTiff *>(handle)->bytes->size();
}

int MapProc(thandle_t, void **, toff_t *)
{
    return 0;
}

void UnmapProc(thandle_t, void *, toff_t)
{
}
} // namespace

std::optional<PageFileInImage> ReadPageFileInDiscImage(const std::string &name)
{
    const std::optional<DiscImagePath> inImage = SplitDiscImagePath(name);
    if (!inImage)
        return std::nullopt;
    PageFileInImage file;
    try {
        file.bytes = DiscImage::Open(inImage->image)->ReadFile(inImage->inner, kMaxPageFileInImage);
        if (!file.bytes)
            file.reason = "No such file or directory";
    } catch (const DiscImageError &e) {
        file.reason = e.what();
    }
    return file;
}

std::optional<bool> PageFileInDiscImageExists(const std::string &name)
{
    const std::optional<DiscImagePath> inImage = SplitDiscImagePath(name);
    if (!inImage)
        return std::nullopt;
    try {
        return DiscImage::Open(inImage->image)->Has(inImage->inner);
    } catch (const DiscImageError &) {
        return false;
    }
}

TIFF *OpenTiffInMemory(const std::string &name, const std::vector<std::uint8_t> &bytes, TIFFOpenOptions *options)
{
    auto state = std::make_unique<MemoryTiff>();
    state->bytes = &bytes;
    // "rm": no memory mapping; the client hooks are all there is.
    TIFF *tif = TIFFClientOpenExt(name.c_str(), "rm", state.get(), ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
        MapProc, UnmapProc, options);
    if (tif)
        state.release(); // CloseProc deletes it with the TIFF
    return tif;
}
