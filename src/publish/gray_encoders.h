#pragma once
// Gray tiles to file bytes: baseline JPEG (libjpeg) or 8-bit gray PNG (libspng). Both take
// `height` rows of `width` bytes, `stride` bytes apart.

#include <cstddef>
#include <cstdint>
#include <string>

/// The JPEG file's bytes at `quality` (1-100). Throws std::runtime_error when libjpeg fails.
std::string EncodeGrayJpeg(
    const std::uint8_t *rows, std::size_t width, std::size_t height, std::size_t stride, int quality);

/// The PNG file's bytes. Throws std::runtime_error with libspng's text on failure.
std::string EncodeGrayPng(const std::uint8_t *rows, std::size_t width, std::size_t height, std::size_t stride);
