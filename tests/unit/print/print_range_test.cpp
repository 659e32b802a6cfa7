// The print dialog's rules: the choice it opens on, the article choice's text, what OK
// accepts, and the from/to fields' label rule, over an issue built in code.

#include "part.h"
#include "print_range.h"
#include "rec.h"

#include <gtest/gtest.h>

namespace {

// C1-C2, pages 1-20, C3-C4: 24 ordinals; an "A" run would make "A" a prefix, so one is added
// after them: A1-A3 at ordinals 25-27.
Part MakeIssue()
{
    Part part(1995, 3, "MAG");
    part.AppendSequence(2, 1, 0, "C");
    part.AppendSequence(20, 1, 0, "");
    part.AppendSequence(2, 3, 0, "C");
    part.AppendSequence(3, 1, 0, "A");
    return part;
}

Rec Article(const std::string &start, const std::string &pages)
{
    Rec rec;
    rec.SetStartPage(start);
    rec.SetPageList(pages);
    return rec;
}

TEST(PrintRange, DialogOpensOnTheArticleOnlyWhenItsFirstPageIsNumbered)
{
    const Rec numbered = Article("12", "14");
    const Rec cover = Article("C2", "C2");
    const Rec named = Article("Cover", "");
    const Rec none;
    EXPECT_TRUE(HasNumberedFirstLabel(&numbered));
    EXPECT_TRUE(HasNumberedFirstLabel(&cover)); // C2 carries the number 2
    EXPECT_FALSE(HasNumberedFirstLabel(&named));
    EXPECT_FALSE(HasNumberedFirstLabel(&none));
    EXPECT_FALSE(HasNumberedFirstLabel(nullptr));
}

TEST(PrintRange, ArticleChoiceTextCountsPages)
{
    EXPECT_EQ(ArticleChoiceText(3), QStringLiteral("Article (3 pages)"));
    EXPECT_EQ(ArticleChoiceText(2), QStringLiteral("Article (2 pages)"));
    EXPECT_EQ(ArticleChoiceText(1), QStringLiteral("Article (1 page)"));
}

TEST(PrintRange, LaterButtonTestsWinTheChoice)
{
    EXPECT_EQ(ChoiceFromButtons(false, false, false), RangeChoice::Pages);
    EXPECT_EQ(ChoiceFromButtons(true, false, false), RangeChoice::All);
    EXPECT_EQ(ChoiceFromButtons(false, true, false), RangeChoice::Article);
    EXPECT_EQ(ChoiceFromButtons(false, false, true), RangeChoice::CurrentPage);
    EXPECT_EQ(ChoiceFromButtons(true, true, true), RangeChoice::CurrentPage);
}

TEST(PrintRange, OkAcceptsPageLabelsOfTheIssueOnly)
{
    const Part issue = MakeIssue();
    struct Case {
        RangeChoice choice;
        const char *from;
        const char *to;
        std::optional<OrdinalRange> expected;
    };
    const Case cases[] = {
        { RangeChoice::Pages, "C2", "3", OrdinalRange { 2, 5 } },
        { RangeChoice::Pages, "c3", "C4", OrdinalRange { 23, 24 } }, // prefixes ignore case
        { RangeChoice::Pages, "A3", "A1", OrdinalRange { 27, 25 } }, // order is not checked
        { RangeChoice::Pages, "21", "1", std::nullopt }, // no page 21
        { RangeChoice::Pages, "1", "", std::nullopt },
        { RangeChoice::Pages, "Q1", "1", std::nullopt },
        { RangeChoice::Pages, "C5", "C5", std::nullopt },
        // "All" still needs page labels in the fields.
        { RangeChoice::All, "xyz", "3", std::nullopt },
        { RangeChoice::All, "1", "20", OrdinalRange { 3, 22 } },
        { RangeChoice::Article, "12", "12", OrdinalRange { 14, 14 } },
        // Current page: exactly the page on screen, whatever the fields hold.
        { RangeChoice::CurrentPage, "xyz", "", OrdinalRange { 7, 7 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            AcceptedRange(c.choice, QString::fromLatin1(c.from), QString::fromLatin1(c.to), &issue, 7), c.expected)
            << c.from << " - " << c.to;
    // Without an issue the fields hold plain numbers.
    EXPECT_EQ(AcceptedRange(RangeChoice::Pages, "4", "9", nullptr, 1), (OrdinalRange { 4, 9 }));
    EXPECT_EQ(AcceptedRange(RangeChoice::Pages, "0", "9", nullptr, 1), std::nullopt);
}

TEST(PrintRange, FieldTurnsTheDialogsNumberIntoItsLabelOnce)
{
    const Part issue = MakeIssue();
    PageLabelEdit field(&issue);
    // The dialog puts ordinal 5 there: it becomes label 3, and that is no user change.
    const auto first = field.Construct(QStringLiteral("5"));
    ASSERT_TRUE(first.replaceWith);
    EXPECT_EQ(*first.replaceWith, QStringLiteral("3"));
    EXPECT_FALSE(first.choosePages);
    EXPECT_EQ(field.LastText(), QStringLiteral("3"));
    // Later numbers are labels as typed, not ordinals.
    const auto typed = field.Changed(QStringLiteral("5"));
    EXPECT_FALSE(typed.replaceWith);
    EXPECT_TRUE(typed.choosePages);
    EXPECT_EQ(field.LastText(), QStringLiteral("5"));
}

TEST(PrintRange, FieldRefusesLettersThatAreNoLabelPrefix)
{
    const Part issue = MakeIssue();
    PageLabelEdit field(&issue);
    field.Construct(QStringLiteral("1")); // C1
    struct Step {
        const char *text;
        bool beep;
        const char *replaced; // nullptr: left as typed
        bool choosePages;
        const char *last;
    };
    const Step steps[] = {
        { "A", false, nullptr, true, "A" }, // a prefix of the A run
        { "A7", false, nullptr, true, "A7" }, // A7 is no page, but its letters are a prefix
        { "Q", true, "A7", false, "A7" }, // refused: beep, back to A7
        { "A7", false, nullptr, false, "A7" }, // unchanged text: nothing
        { "c", false, nullptr, true, "c" }, // prefixes ignore case
        { "Co", true, "c", false, "c" }, // "Co" begins no run's prefix
        { "", false, nullptr, true, "" },
    };
    for (const auto &s : steps) {
        const auto r = field.Changed(QString::fromLatin1(s.text));
        EXPECT_EQ(r.beep, s.beep) << s.text;
        EXPECT_EQ(r.replaceWith.has_value(), s.replaced != nullptr) << s.text;
        if (r.replaceWith && s.replaced) {
            EXPECT_EQ(*r.replaceWith, QString::fromLatin1(s.replaced)) << s.text;
        }
        EXPECT_EQ(r.choosePages, s.choosePages) << s.text;
        EXPECT_EQ(field.LastText(), QString::fromLatin1(s.last)) << s.text;
    }
}

TEST(PrintRange, FieldWithoutIssueOrWithoutNumberKeepsItsText)
{
    PageLabelEdit loose(nullptr);
    EXPECT_FALSE(loose.Construct(QStringLiteral("5")).replaceWith);
    EXPECT_FALSE(loose.Changed(QStringLiteral("Q")).beep);
    const Part issue = MakeIssue();
    PageLabelEdit field(&issue);
    // No number at the start: nothing to convert, and the next change is judged as typed.
    EXPECT_FALSE(field.Construct(QStringLiteral("C1")).replaceWith);
    EXPECT_TRUE(field.Changed(QStringLiteral("Q")).beep);
}

} // namespace
