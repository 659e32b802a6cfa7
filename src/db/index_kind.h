#pragma once
// The sorted indexes of a master file, each an order of its records: by author, by call sign,
// by date, and the word index (by title and keyword root).

#include <cstdint>

enum class IndexKind : std::uint8_t { Author = 0, CallSign = 1, Date = 2, Word = 3 };
