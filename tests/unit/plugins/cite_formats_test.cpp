// The Cite plug-in's RIS and BibTeX writers: fields mapped from the record, empty fields left
// out, page ranges split or dashed, LaTeX specials escaped, line breaks kept out of fields.

#include "cite_formats.h"

#include <gtest/gtest.h>

namespace {
// Every test starts from this record. Each field is filled, so a line missing from an output comes
// from the test's own change. The two whole-text tests spell these values out, so an edit here
// must be repeated there.
CiteRecord Dipoles()
{
    CiteRecord r;
    r.title = "Simple Dipoles";
    r.authorLastName = "Smith";
    r.authorFirstName = "John";
    r.callSign = "K1ABC";
    r.column = "Technical";
    r.publication = "Monthly Magazine";
    r.shortName = "MAG";
    r.publisher = "VELD Press";
    // A single hyphen: RIS splits it into SP 45 and EP 48, BibTeX doubles it to 45--48.
    r.pages = "45-48";
    r.year = 1995;
    r.month = 3;
    r.monthName = "March";
    // In the expected texts the number shows up only in the BibTeX key, MAG1995-123.
    r.number = 123;
    return r;
}
} // namespace

TEST(CiteFormatsTest, RisMapsEveryFieldAndEndsEachLineWithCrLf)
{
    // Comparing the whole text also fixes the order of the lines. Month 3 is padded to 03, and the
    // date keeps its slashes though no day follows.
    EXPECT_EQ(RisText(Dipoles()),
        "TY  - MGZN\r\n"
        "TI  - Simple Dipoles\r\n"
        "AU  - Smith, John\r\n"
        "T2  - Monthly Magazine\r\n"
        "PB  - VELD Press\r\n"
        "PY  - 1995\r\n"
        "DA  - 1995/03//\r\n"
        "SP  - 45\r\n"
        "EP  - 48\r\n"
        "N1  - Call sign: K1ABC; Column: Technical\r\n"
        "ER  - \r\n");
}

TEST(CiteFormatsTest, BibTeXMapsEveryFieldWithAMonthMacroAndDashedPages)
{
    // The month stands without braces because BibTeX expands a macro only when it is bare; {mar}
    // would be plain text.
    EXPECT_EQ(BibTeXText(Dipoles()),
        "@article{MAG1995-123,\n"
        "  title = {Simple Dipoles},\n"
        "  author = {Smith, John},\n"
        "  journal = {Monthly Magazine},\n"
        "  publisher = {VELD Press},\n"
        "  year = {1995},\n"
        "  month = mar,\n"
        "  pages = {45--48},\n"
        "  note = {Call sign: K1ABC; Column: Technical},\n"
        "}\n");
}

TEST(CiteFormatsTest, FieldVariants)
{
    struct Case {
        const char *name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(CiteRecord &);
        const char *risHas; // a line RIS must hold ("" for none)
        const char *risLacks; // a tag RIS must not hold ("" for none)
        const char *bibHas;
        const char *bibLacks;
    };
    // Both writers see the same changed record, so a row can show them differing: LaTeX specials
    // stay as they are in RIS and are escaped in BibTeX. In the line break row, CR and LF each
    // become a blank and the trailing one is dropped.
    const Case cases[] = {
        { "a page list with a gap: first and last page, the text kept in BibTeX",
            [](CiteRecord &r) { r.pages = "12-14, 20"; }, "SP  - 12\r\nEP  - 20\r\n", "", "pages = {12--14, 20}", "" },
        { "one page: no end page", [](CiteRecord &r) { r.pages = "7"; }, "SP  - 7\r\n", "EP  -", "pages = {7}", "" },
        { "no pages at all", [](CiteRecord &r) { r.pages.clear(); }, "", "SP  -", "", "pages =" },
        { "no author: no AU line, no author field",
            [](CiteRecord &r) {
                r.authorLastName.clear();
                r.authorFirstName.clear();
            },
            "", "AU  -", "", "author =" },
        { "first name only", [](CiteRecord &r) { r.authorLastName.clear(); }, "AU  - John\r\n", "", "author = {John}",
            "" },
        { "no call sign and no column: no note",
            [](CiteRecord &r) {
                r.callSign.clear();
                r.column.clear();
            },
            "", "N1  -", "", "note =" },
        { "a special issue month: its name, no month in the date",
            [](CiteRecord &r) {
                // 13 lies outside the calendar months, so RIS leaves the month part empty and
                // BibTeX writes the name in braces.
                r.month = 13;
                r.monthName = "Holiday";
            },
            "DA  - 1995///\r\n", "", "month = {Holiday}", "month = mar" },
        { "LaTeX specials are escaped", [](CiteRecord &r) { r.title = "50% & more: #1 {best} $5 a_b ~x ^y \\z"; },
            "TI  - 50% & more: #1 {best} $5 a_b ~x ^y \\z\r\n", "",
            "title = {50\\% \\& more: \\#1 \\{best\\} \\$5 a\\_b \\textasciitilde{}x \\textasciicircum{}y "
            "\\textbackslash{}z}",
            "" },
        { "line breaks never end a field early", [](CiteRecord &r) { r.title = "Two\r\nLines\n"; },
            "TI  - Two  Lines\r\n", "", "title = {Two  Lines}", "" },
        { "UTF-8 passes through", [](CiteRecord &r) { r.authorLastName = "M\xC3\xBCller"; },
            "AU  - M\xC3\xBCller, John\r\n", "", "author = {M\xC3\xBCller, John}", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each row, so that one row's change cannot leak into the next.
        CiteRecord r = Dipoles();
        c.change(r);
        const std::string ris = RisText(r), bib = BibTeXText(r);
        if (*c.risHas) {
            EXPECT_NE(ris.find(c.risHas), std::string::npos) << ris;
        }
        // The guard is needed: find("") returns 0, not npos, so an empty string would fail this
        // check every time.
        if (*c.risLacks) {
            EXPECT_EQ(ris.find(c.risLacks), std::string::npos) << ris;
        }
        if (*c.bibHas) {
            EXPECT_NE(bib.find(c.bibHas), std::string::npos) << bib;
        }
        if (*c.bibLacks) {
            EXPECT_EQ(bib.find(c.bibLacks), std::string::npos) << bib;
        }
        // The end tag with its blank, CR and LF is 8 characters long.
        EXPECT_EQ(ris.substr(ris.size() - 8), "ER  - \r\n");
        EXPECT_EQ(bib.back(), '\n');
    }
}

TEST(CiteFormatsTest, TheKeyIsMadeOfLettersDigitsYearAndNumber)
{
    CiteRecord r = Dipoles();
    r.shortName = "Q&S T";
    // The ampersand and the blank are dropped from the short name.
    EXPECT_EQ(BibTeXKey(r), "QST1995-123");
    r.shortName.clear();
    r.year = 0;
    // Without a short name the key starts with "article", and a year of 0 is left out, not written
    // as a digit.
    EXPECT_EQ(BibTeXKey(r), "article-123");
}
