// scrib-tool-discimage.so: a disc image's label and top-level entries for scrib-tool info.

#include "disc_image.h"
#include "tool_disc_image.h"

extern "C" __attribute__((visibility("default"))) bool ScribToolListDiscImage(
    const char *path, DiscImageListing *listing)
{
    // Only DiscImageError becomes a false result with its text; what() is copied into the listing
    // because the exception ends with the handler.
    try {
        const std::unique_ptr<DiscImage> image = DiscImage::Open(path);
        listing->label = image->Label();
        // An image whose root gives no listing still succeeds, with its label set and `top`
        // unchanged.
        if (const auto top = image->List("/"))
            for (const DiscImage::Entry &e : *top)
                listing->top.push_back({ e.name, e.directory });
        return true;
    } catch (const DiscImageError &e) {
        listing->error = e.what();
        return false;
    }
}
