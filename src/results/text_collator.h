#pragma once
// The collation of a locale for the results list's order, behind an interface: the viewer gets
// ICU's (scrib_results_icu, linked in); the command line loads it only when a sort needs one,
// so a search in the C locale never loads ICU.

#include <memory>
#include <string>
#include <string_view>

class TextCollator {
public:
    virtual ~TextCollator() = default;
    /// The sort key of case-folded UTF-16 text: byte strings compare as the texts collate.
    virtual std::string SortKey(std::u16string_view folded) const = 0;
};

/// The collator of `locale` ("en_US"), or null when there is none for it. Defined by exactly
/// one of: scrib_results_icu (ICU in the process) or the program itself.
std::unique_ptr<TextCollator> MakeTextCollator(const std::string &locale);
