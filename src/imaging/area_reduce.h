#pragma once
// Reducing a gray image by area: each output pixel is the average of the source pixels it
// covers, partly covered pixels counted by the share they cover (a box filter). Picking one
// source pixel per output pixel instead (what sampling does) turns the halftone screens of
// printed pictures into moiré once the page is shown smaller than its pixels.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// The `outWidth` x `outHeight` reduction of the `width` x `height` image whose rows start
/// `pitch` bytes apart in `source`. Only reduces: both output sizes must be at least 1 and at
/// most the source's. Rows of the result are `outWidth` bytes, top first.
std::vector<std::uint8_t> ReduceByArea(std::span<const std::uint8_t> source, std::size_t width, std::size_t height,
    std::size_t pitch, std::size_t outWidth, std::size_t outHeight);
/// The same reduction written into `dest`: output row o's `outWidth` bytes at dest + o x
/// destStride (a negative stride fills upwards); the rest of each row is left as it is.
/// Throws std::invalid_argument for sizes out of range, before anything is written.
void ReduceByArea(std::span<const std::uint8_t> source, std::size_t width, std::size_t height, std::size_t pitch,
    std::size_t outWidth, std::size_t outHeight, std::uint8_t *dest, std::ptrdiff_t destStride);
