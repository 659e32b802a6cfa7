#pragma once
// Correction of misread words from the page itself: a word that is no dictionary word
// ("siqnal") takes the spelling of a dictionary word read elsewhere on the same page within a
// few edits ("signal"); an uncertain one with no such word takes the one dictionary word a
// single edit away, when there is only one. Damaged print (strokes broken in the scan) repeats
// its words, and the readings the engine got right are the best guide to those it did not.
// Plain functions over the words, so the rules are tested without an engine.

#include "word_fragments.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The Levenshtein distance of `a` and `b` (insertions, deletions, replacements), or
/// `limit` + 1 when it is over `limit`.
std::size_t EditDistance(const std::string &a, const std::string &b, std::size_t limit);

/// The edits a word of `letters` letters may be from a word of the page it is corrected to.
std::size_t PageWordEdits(std::size_t letters);

/// Corrects the misread words of a page in place (the rules are in docs/page-text.md,
/// "Confidence"). A corrected word keeps its box, becomes uncertain if it was not, and its
/// reading as read becomes its first alternative, so a search still finds what the engine
/// read. Returns the number of words corrected.
std::size_t CorrectMisreadWords(std::vector<PageWord> &words, const IsDictionaryWord &isWord);

/// Dictionary words read at least this sure make the page's vocabulary.
inline constexpr std::uint8_t kPageVocabularyFrom = 40;
