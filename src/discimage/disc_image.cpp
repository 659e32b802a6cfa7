#include "disc_image.h"

#include "disc_image_paths.h"
#include "udf_volume.h"

#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

struct DiscImage::Handle {
    iso9660_t *iso = nullptr;
    ~Handle()
    {
        if (iso)
            iso9660_close(iso);
    }
};

// A file or directory found in the image: `path` is its path in the names the library gives
// (what its own look-ups compare against), `name` the name shown.
struct DiscImage::Node {
    std::string path;
    std::string name;
    std::int32_t lsn = 0;
    std::uint32_t size = 0;
    bool directory = false;
};

using disc_image_paths::Components;
using disc_image_paths::SafeName;
using disc_image_paths::SameName;

namespace {
constexpr std::uint64_t kBlock = ISO_BLOCKSIZE;

// ISO names carry a version (";1") and a dot when they have no extension ("README.").
std::string ShownName(const char *raw)
{
    std::string name(raw);
    if (const auto semicolon = name.rfind(';'); semicolon != std::string::npos)
        name.erase(semicolon);
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    return name;
}

struct StatDeleter {
    void operator()(iso9660_stat_t *s) const { iso9660_stat_free(s); }
};
using StatPtr = std::unique_ptr<iso9660_stat_t, StatDeleter>;
} // namespace

std::optional<DiscImagePath> SplitDiscImagePath(const std::string &path)
{
    std::size_t end = 0;
    while ((end = path.find('/', end + 1)) != std::string::npos) {
        const std::string prefix = path.substr(0, end);
        if (!HasDiscImageSuffix(prefix))
            continue;
        struct stat st { };
        if (::stat(prefix.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return DiscImagePath { prefix, path.substr(end + 1) };
    }
    return std::nullopt;
}

DiscImage::DiscImage(std::string path)
    : m_iso(std::make_unique<Handle>())
    , m_path(std::move(path))
{
}

DiscImage::~DiscImage() = default;

std::unique_ptr<DiscImage> DiscImage::Open(const std::string &path)
{
    // The library's own warnings about damaged images would go to stderr; its results and ours
    // say what matters.
    static const bool quiet = [] {
        cdio_log_set_handler([](cdio_log_level_t, const char *) {});
        return true;
    }();
    (void)quiet;
    // Anything but a regular file (a FIFO, a device) could block or never end.
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        throw DiscImageError(path + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw DiscImageError(path + ": not a regular file");
    std::unique_ptr<DiscImage> image(new DiscImage(path));
    image->m_imageBytes = static_cast<std::uint64_t>(st.st_size);
    // UDF first, as blkid and a mount take a bridge disc: its names are the disc's own, where
    // the ISO 9660 side may hold shortened ones. A bridge disc whose UDF side is damaged is still
    // read through its ISO 9660 side.
    std::string udfError;
    try {
        image->m_udf = UdfVolume::Open(path, image->m_imageBytes);
        if (image->m_udf) {
            image->m_label = image->m_udf->Label();
            return image;
        }
    } catch (const DiscImageError &e) {
        udfError = e.what();
    }
    const auto notAnImage = [&](const char *why) {
        return DiscImageError(udfError.empty() ? path + ": not an ISO 9660 or UDF image" + why : udfError);
    };
    // The first volume descriptor is at sector 16.
    if (image->m_imageBytes < 17 * kBlock)
        throw notAnImage(" (too short)");
    image->m_iso->iso = iso9660_open_ext(path.c_str(), ISO_EXTENSION_ALL);
    if (!image->m_iso->iso)
        throw notAnImage("");
    char *id = nullptr;
    if (iso9660_ifs_get_volume_id(image->m_iso->iso, &id) && id) {
        image->m_label = id;
        std::free(id);
    }
    while (!image->m_label.empty() && image->m_label.back() == ' ')
        image->m_label.pop_back();
    StatPtr root(iso9660_ifs_stat(image->m_iso->iso, "/"));
    if (!root || root->type != iso9660_stat_s::_STAT_DIR)
        throw DiscImageError(path + ": the image has no root directory");
    image->CheckExtent(root->lsn, root->size, "the root directory");
    return image;
}

void DiscImage::CheckExtent(std::int32_t lsn, std::uint32_t size, const char *what) const
{
    if (lsn < 0)
        throw DiscImageError(m_path + ": " + what + " lies outside the image (damaged)");
    const std::uint64_t end = static_cast<std::uint64_t>(lsn) * kBlock + size;
    if (end > m_imageBytes)
        throw DiscImageError(m_path + ": " + what + " lies outside the image (truncated or damaged)");
}

std::vector<DiscImage::Node> DiscImage::ReadDirectory(const Node &dir) const
{
    if (dir.size > kMaxDirectoryBytes)
        throw DiscImageError(m_path + ": directory " + dir.path + " is too large (damaged image)");
    CheckExtent(dir.lsn, dir.size, "a directory");
    CdioList_t *list = iso9660_ifs_readdir(m_iso->iso, dir.path.c_str());
    if (!list)
        throw DiscImageError(m_path + ": directory " + dir.path + " cannot be read");
    std::vector<Node> nodes;
    for (CdioListNode_t *n = _cdio_list_begin(list); n; n = _cdio_list_node_next(n)) {
        const auto *s = static_cast<const iso9660_stat_t *>(_cdio_list_node_data(n));
        const std::string raw = s->filename;
        const std::string name = ShownName(s->filename);
        if (!SafeName(raw) || !SafeName(name))
            continue;
        Node node;
        node.path = (dir.path == "/" ? std::string() : dir.path) + "/" + raw;
        node.name = name;
        node.lsn = s->lsn;
        node.size = s->size;
        node.directory = s->type == iso9660_stat_s::_STAT_DIR;
        nodes.push_back(std::move(node));
    }
    iso9660_filelist_free(list);
    return nodes;
}

std::optional<DiscImage::Node> DiscImage::Find(const std::string &path) const
{
    const auto parts = Components(path);
    if (!parts || parts->size() > kMaxDepth)
        return std::nullopt;
    StatPtr root(iso9660_ifs_stat(m_iso->iso, "/"));
    if (!root)
        throw DiscImageError(m_path + ": the root directory cannot be read");
    Node node { "/", "", root->lsn, root->size, true };
    // One directory read a component, each checked before it is read: a directory that points
    // back at an ancestor cannot make this loop, since the path's length bounds the walk.
    for (const std::string &part : *parts) {
        if (!node.directory)
            return std::nullopt;
        std::optional<Node> next;
        for (Node &child : ReadDirectory(node)) {
            if (SameName(child.name, part)) {
                next = std::move(child);
                break;
            }
        }
        if (!next)
            return std::nullopt;
        node = std::move(*next);
    }
    return node;
}

bool DiscImage::Has(const std::string &path) const
{
    if (m_udf)
        return m_udf->Has(path);
    return Find(path).has_value();
}

std::optional<std::vector<DiscImage::Entry>> DiscImage::List(const std::string &dir) const
{
    if (m_udf)
        return m_udf->List(dir);
    const auto node = Find(dir);
    if (!node || !node->directory)
        return std::nullopt;
    std::vector<Entry> entries;
    for (const Node &child : ReadDirectory(*node))
        entries.push_back({ child.name, child.directory, child.size });
    return entries;
}

std::optional<std::vector<std::uint8_t>> DiscImage::ReadFile(const std::string &path, std::size_t maxBytes) const
{
    if (m_udf)
        return m_udf->ReadFile(path, maxBytes);
    const auto node = Find(path);
    if (!node || node->directory)
        return std::nullopt;
    if (node->size > maxBytes)
        throw DiscImageError(m_path + ": " + path + " is larger than " + std::to_string(maxBytes) + " bytes");
    CheckExtent(node->lsn, node->size, path.c_str());
    const std::uint64_t blocks = (node->size + kBlock - 1) / kBlock;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(blocks * kBlock));
    if (blocks > 0) {
        const long got = iso9660_iso_seek_read(m_iso->iso, bytes.data(), node->lsn, static_cast<long>(blocks));
        if (got < static_cast<long>(node->size))
            throw DiscImageError(m_path + ": " + path + " cannot be read");
    }
    bytes.resize(node->size);
    return bytes;
}
