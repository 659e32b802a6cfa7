#pragma once
// Disc images for scrib-tool info: libiso9660 and libudf live in the module scrib-tool-discimage.so beside
// the programs, loaded only when info is given an image, so the other commands do not load it.

#include <string>
#include <vector>

struct DiscImageListing {
    struct Entry {
        std::string name;
        bool directory = false;
    };
    std::string label;
    std::vector<Entry> top; ///< the root directory's entries
    std::string error; ///< the image's error when it could not be opened
};

/// The module's entry point: fills `listing` from the image at `path`; false (with
/// listing->error) when the image cannot be opened.
extern "C" bool ScribToolListDiscImage(const char *path, DiscImageListing *listing);
