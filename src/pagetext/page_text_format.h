#pragma once
// The layout of a page-text index file (docs/page-text.md): header, page table, word blocks,
// root table, postings. Shared by the writer and the reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace page_text_format {

inline constexpr std::string_view kMagic = "SCRIBPTX";
/// The version written; the reader also reads version 1 (no line or block starts, no
/// alternatives, no uncertain roots).
inline constexpr std::uint32_t kVersion = 2;
inline constexpr std::uint32_t kOldestVersion = 1;
/// In version 2 the root table also holds the roots of uncertain words (low confidence, and
/// their alternatives), each behind this byte; they sort before every plain root.
inline constexpr char kUncertainMark = '\x01';
inline constexpr std::size_t kHeaderSize = 64;
/// year, month, ordinal, width, height, word count (6 x 4), file size, modified, block offset
/// (3 x 8), block size, reserved (2 x 4).
inline constexpr std::size_t kPageEntrySize = 56;
/// root (16 bytes, zero-padded), page count, postings size (2 x 4), postings offset (8).
inline constexpr std::size_t kRootEntrySize = 32;

// Header field positions.
inline constexpr std::size_t kVersionAt = 8;
inline constexpr std::size_t kPageCountAt = 12;
inline constexpr std::size_t kPageTableAt = 16;
inline constexpr std::size_t kRootCountAt = 24;
inline constexpr std::size_t kRootTableAt = 32;
inline constexpr std::size_t kPostingsAt = 40;
inline constexpr std::size_t kPostingsSizeAt = 48;
inline constexpr std::size_t kFileSizeAt = 56;

} // namespace page_text_format
