#pragma once
// Rec: one article record as read from a master file's records section, with the list of its
// page labels built on first use from the start page and page list texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Rec {
public:
    /// Record lines have exactly this many TAB-separated fields.
    static constexpr int kFieldCount = 11;
    /// An article lists at most this many page labels: a range in a damaged record
    /// (1-2000000000) must not turn into an unbounded list.
    static constexpr std::size_t kMaxPageLabels = 10000;

    Rec() = default;

    /// Parses one record line (cut at its first LF and first CR). False, with every field left
    /// as it was (but the page labels cleared), unless the line has exactly 11 fields.
    bool Parse(std::int32_t offset, std::string_view line);

    std::int32_t Number() const { return m_number; }
    const std::string &Title() const { return m_title; }
    const std::string &LastName() const { return m_lastName; }
    const std::string &FirstName() const { return m_firstName; }
    const std::string &CallSign() const { return m_callSign; }
    const std::string &Column() const { return m_column; }
    const std::string &Keywords() const { return m_keywords; }
    const std::string &StartPageText() const { return m_startPageText; }
    const std::string &PageListText() const { return m_pageListText; }
    std::int32_t Year() const { return m_year; }
    std::int16_t Month() const { return m_month; }
    const std::string &MonthName() const { return m_monthName; }
    std::int16_t StartPageNumber() const { return m_startPageNumber; }
    std::int16_t PageListNumber() const { return m_pageListNumber; }
    std::int32_t RecordOffset() const { return m_recordOffset; }

    void SetNumber(std::int32_t n) { m_number = n; }
    void SetYear(std::int32_t year) { m_year = year; }
    void SetTitle(std::string text) { m_title = std::move(text); }
    void SetRecordOffset(std::int32_t offset) { m_recordOffset = offset; }
    /// Stores the month and its name ("January".."December", else the number in decimal).
    void SetMonth(std::int16_t month);
    /// Sets the start page text and its leading number; clears the page labels.
    void SetStartPage(std::string text);
    /// Sets only the start page text, to n (taken as 16-bit) in decimal; clears the labels.
    void SetStartPageNumber(std::int32_t n);
    /// Sets the page list text and its leading number; clears the page labels.
    void SetPageList(std::string text);

    /// Number of page labels (builds the list when needed).
    int PageCount() const;
    /// The i-th page label from 0, or none when out of range.
    std::optional<std::string> PageLabel(int i) const;
    const std::vector<std::string> &PageLabels() const;

    /// The number starting at the first digit of `text` (0 without digits); the characters
    /// before that digit are the prefix, copied to `prefix` when given.
    static std::int32_t SplitPageLabel(std::string_view text, std::string *prefix = nullptr);

    /// The month's name as records show it.
    static std::string MonthNameOf(std::int32_t month);

protected:
    // For subclasses that hold other data in a record's fields (RecSearch keeps its query here).
    void StoreLastName(std::string text) { m_lastName = std::move(text); }
    void StoreFirstName(std::string text) { m_firstName = std::move(text); }
    void StoreCallSign(std::string text) { m_callSign = std::move(text); }
    void StoreColumn(std::string text) { m_column = std::move(text); }

private:
    void BuildPageLabels() const;

    std::int32_t m_number = 0;
    std::string m_title;
    std::string m_lastName;
    std::string m_firstName;
    std::string m_callSign;
    std::string m_column;
    std::string m_keywords;
    std::string m_startPageText;
    std::string m_pageListText;
    std::int32_t m_year = 0;
    std::int16_t m_month = 0;
    std::string m_monthName;
    std::int16_t m_startPageNumber = 0;
    std::int16_t m_pageListNumber = 0;
    std::int32_t m_recordOffset = 0;
    mutable std::optional<std::vector<std::string>> m_pageLabels;
};

/// Splits a record line (already cut at LF/CR) at TABs; at most 12 pieces are taken, so a line
/// is a record only when exactly 11 result.
std::vector<std::string_view> SplitRecordFields(std::string_view line);
/// The record line cut at its first LF and then its first CR.
std::string_view CutRecordLine(std::string_view line);
