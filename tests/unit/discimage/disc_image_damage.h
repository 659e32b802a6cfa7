#pragma once
// What the disc image tests share: files written and read whole, and the check of one damaged
// image (opened, then its page MAG/95/0001.TIF read).

#include "disc_image.h"

#include <filesystem>
#include <memory>
#include <string>

void WriteText(const std::filesystem::path &path, const std::string &text);
std::string ReadAll(const std::string &path);
void WriteAll(const std::string &path, const std::string &bytes);

/// A damaged image: how it is damaged, and what it must give.
struct DamageCase {
    const char *name;
    std::string (*damage)(std::string);
    const char *openError; ///< expected in Open's error (which names the file), or null when Open succeeds
    const char *readError; ///< expected in ReadFile's error, or null when the read gives nothing
};

/// Writes `good` damaged by `c` to `path` and checks Open and the read of MAG/95/0001.TIF as `c`
/// says. Returns the image when it opened and the read gave nothing, for further checks.
std::unique_ptr<DiscImage> ExpectDamage(const DamageCase &c, const std::string &good, const std::string &path);
