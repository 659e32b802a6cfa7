// RecordView scans record lines in place, 64 and 16 bytes at a time; Rec::Parse is the
// reference: the same lines are records, with the same fields, wherever the tabs and the line
// end fall.

#include "rec.h"
#include "record_view.h"
#include "text_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string Fields(const std::vector<std::string> &fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\t" : "") + fields[i];
    return line;
}

std::string Eleven(
    const std::string &title = "A Yagi", const std::string &year = "1995", const std::string &month = "3")
{
    return Fields({ "1", year, month, "12", "12-14", title, "Antennas", "Smith", "John", "w1abc/4", "beam yagi" });
}

void ExpectSameAsRecParse(const std::string &text)
{
    Rec rec;
    RecordView view;
    const bool parsed = rec.Parse(7, text);
    ASSERT_EQ(view.Parse(7, text), parsed);
    if (!parsed)
        return;
    EXPECT_EQ(view.offset, 7);
    EXPECT_EQ(view.year, rec.Year());
    EXPECT_EQ(view.month, rec.Month());
    EXPECT_EQ(view.title, rec.Title());
    EXPECT_EQ(view.column, rec.Column());
    EXPECT_EQ(view.lastName, rec.LastName());
    EXPECT_EQ(view.firstName, rec.FirstName());
    EXPECT_EQ(ToUpperAscii(view.callSign), rec.CallSign());
    EXPECT_EQ(view.keywords, rec.Keywords());
}

TEST(RecordViewTest, ScansEveryLineAsRecParseDoes)
{
    const std::string longTitle(40, 'x');
    const struct Case {
        const char *name;
        std::string text; // the line and whatever follows it in the file
    } cases[] = {
        { "LF", Eleven() + "\nnext\tline" },
        { "CR LF", Eleven() + "\r\n" },
        { "CR alone", Eleven() + "\rrest\t\t\t" },
        { "no line end", Eleven() },
        { "tabs after the line end", Eleven() + "\n\t\t\t\t\t\t\t\t\t\t\t" },
        { "ten fields", Fields({ "1", "1995", "3", "12", "", "T", "", "L", "F", "C" }) + "\n" },
        { "twelve fields", Eleven() + "\textra\n" },
        { "eleven empty fields", std::string(10, '\t') + "\n" },
        { "line end inside the first 16 bytes", "1\t2\t3\n\t\t\t\t\t\t\t\t" },
        { "long title: tabs past the first blocks", Eleven(longTitle) + "\n" },
        { "long title cut by CR", Eleven(longTitle + "\r" + longTitle) + "\n" },
        { "tab at byte 15", Fields({ "123456789012345", "1995", "3", "", "", "T", "", "", "", "", "" }) + "\n" },
        { "tab at byte 16", Fields({ "1234567890123456", "1995", "3", "", "", "T", "", "", "", "", "" }) + "\n" },
        { "line end at byte 16", std::string(10, '\t') + "123456\n" },
        { "a twelfth field in a later block", Eleven(longTitle) + "\t" + longTitle + "\n" },
        { "year with text and a sign", Eleven("T", "-12ab", "x7") + "\n" },
        { "year past 32 bits, month past 16 bits", Eleven("T", "99999999999", "70000") + "\n" },
        { "empty", "" },
        { "only a line end", "\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsRecParse(c.text);
    }
}

TEST(RecordViewTest, ScansGeneratedLinesAsRecParseDoes)
{
    // Lines of 0-300 bytes with ten tabs (give or take one) at random places and a line end
    // somewhere or nowhere: the tabs and line ends fall on every position of the 64- and
    // 16-byte steps and of the bytes after them.
    std::mt19937 random(20261222);
    for (int round = 0; round < 4000; ++round) {
        const std::size_t length = random() % 301;
        std::string text(length, 'x');
        for (std::size_t k = 0; k < length; ++k)
            text[k] = static_cast<char>('0' + random() % 10);
        if (length > 0) {
            const std::size_t tabs = 9 + random() % 3;
            for (std::size_t t = 0; t < tabs; ++t)
                text[random() % length] = '\t';
            switch (random() % 4) {
            case 0:
                text[random() % length] = '\n';
                break;
            case 1:
                text[random() % length] = '\r';
                break;
            case 2:
                text[length - 1] = '\n';
                break;
            default:
                break; // no line end
            }
        }
        SCOPED_TRACE(text);
        ExpectSameAsRecParse(text);
    }
}

} // namespace
