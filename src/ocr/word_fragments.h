#pragma once
// Second thoughts on uncertain words, given the recogniser's dictionary: a word split in two
// ("Capac itors") is joined again when the whole is a word and a piece is not, and an
// uncertain word gets as alternatives the dictionary words that its characters' close
// runner-up readings spell. Plain functions over the words, so the rules are tested without
// an engine.

#include "page_text.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using IsDictionaryWord = std::function<bool(const std::string &)>;

/// Per character of a word, its readings with their scores (lower is likelier), the one read
/// first.
using SymbolChoices = std::vector<std::vector<std::pair<std::string, float>>>;

/// The letters of a word without the punctuation before and after them.
std::string WordCore(const std::string &text);

/// `text` with one character replaced by a reading scored within kCloseScore of the one read,
/// where that makes a dictionary word that `text` is not; the closest first, at most
/// kMaxAlternatives. None when the choices do not line up with the characters.
std::vector<std::string> DictionaryAlternatives(
    const std::string &text, const SymbolChoices &choices, const IsDictionaryWord &isWord);
inline constexpr float kCloseScore = 3.0f;

/// Joins neighbours on one line, one of them uncertain, closer than half their height, when
/// the two together are a dictionary word and they are not both words on their own.
void JoinSplitWords(std::vector<PageWord> &words, const IsDictionaryWord &isWord);
