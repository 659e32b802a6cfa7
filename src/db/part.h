#pragma once
// Part: one issue of a publication, and PageSequence: a run of its pages with one label
// prefix. Together they map printed page labels (45, C2, Cover), page ordinals (1-based
// positions within the issue) and page image file names onto each other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PageSequence {
    std::string prefix; ///< "" for plain numbers, "C" for C1-C4, "Cover" for a named page
    std::int32_t count = 0; ///< pages in the run
    std::int32_t firstLabelNumber = 0;
    std::int32_t firstOrdinal = 0; ///< position of the run's first page in the issue, from 1
    std::int32_t firstFileNumber = 0;

    bool Holds(std::int64_t ordinal) const
    {
        return firstOrdinal <= ordinal && ordinal < std::int64_t(firstOrdinal) + count;
    }
};

class Part {
public:
    /// `directory` is the image directory relative to the disc root, as stored.
    Part(std::int32_t year, std::int32_t month, std::string directory);

    std::int32_t Year() const { return m_year; }
    std::int32_t Month() const { return m_month; }
    const std::string &Directory() const { return m_directory; }
    /// The image-name pattern: directory, "/", year - 1900 and month (two digits at least),
    /// then "%03d.TIF". Shown by tools; never used as a format string.
    std::string Pattern() const;

    /// Appends a run of pages, numbering it after the previous run; a file base of 0 continues
    /// the file numbers where the previous run stopped. False (nothing appended) when the
    /// numbers would leave the 32-bit range.
    bool AppendSequence(std::int32_t count, std::int32_t firstLabelNumber, std::int32_t fileBase, std::string prefix);
    const std::vector<PageSequence> &Sequences() const { return m_sequences; }

    std::int32_t PageCount() const;
    /// Relative path of the image file of ordinal n (an ordinal no run holds uses n itself).
    std::string ImageFileName(std::int32_t n) const;
    /// The printed label of ordinal n, or none.
    std::optional<std::string> PageLabel(std::int32_t n) const;
    /// The ordinal of the page labelled `text`, or -1.
    std::int32_t OrdinalOfLabel(std::string_view text) const;
    /// Length of `text` without its trailing digits.
    static std::int32_t LabelPrefixLength(std::string_view text);
    /// True when `text` has no prefix, or some run's prefix begins with it (ignoring case).
    bool IsLabelPrefix(std::string_view text) const;
    std::int32_t ClampOrdinal(std::int32_t n) const { return n > PageCount() ? 0 : n; }
    std::int32_t ValidOrdinal(std::int32_t n) const { return n >= 1 && n <= PageCount() ? n : 0; }

    /// The previous issue of the same year in contents order (the year's list runs backwards).
    const Part *NextInYear() const { return m_nextInYear; }
    void SetNextInYear(const Part *next) { m_nextInYear = next; }

private:
    const PageSequence *SequenceOf(std::int64_t n) const;

    std::int32_t m_year;
    std::int32_t m_month;
    std::string m_directory;
    std::string m_stem; // directory + "/" + YYMM, the pattern up to the file number
    std::vector<PageSequence> m_sequences;
    const Part *m_nextInYear = nullptr;
};
