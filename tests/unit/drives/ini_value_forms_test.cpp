// Which raw settings values QSettings would decode as typed data: every spelling that unescapes
// to a typed form is caught, and the values the program writes are not.
#include "ini_value_forms.h"

#include <gtest/gtest.h>

TEST(IniValueForms, EverySpellingOfATypedFormIsCaughtAndPlainValuesPass)
{
    struct Case {
        const char *raw;
        bool typed;
    };
    const Case cases[] = {
        { "@Variant(\\0\\0\\0\"1t01)", true },
        { "@ByteArray(abc)", true },
        { "@DateTime(x)", true },
        { "  @Rect(1 2 3 4)", true }, // blanks before an element are skipped
        { "\"@Size(1 2)\"", true }, // quotes are dropped
        { "\"\"@Point(1 2)", true },
        { "a, @Variant(x)", true }, // any element of a list
        { "\\x40Variant(x)", true }, // hex escape of "@"
        { "\\100ByteArray(x)", true }, // octal escape of "@"
        { "\\z@Variant(x)", true }, // an unknown escape is dropped
        { "0", false },
        { "/media/cdrom/", false },
        { "0,0,960,540,1", false },
        { "/media/user@host/", false }, // "@" inside a value is text
        { "@@Variant(x)", false }, // an escaped "@"
        { "@Invalid()", false }, // reads as no value
        { "\"a,@Variant(x)\"", false }, // inside quotes a comma does not start an element
        { "\\\\x40Variant(x)", false }, // an escaped backslash, then text
        { "\\x4", false },
        { "\\", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HoldsTypedIniValue(c.raw), c.typed) << c.raw;
}

TEST(IniValueForms, OnlyAnOddRunOfBackslashesJoinsTheNextLine)
{
    EXPECT_TRUE(ContinuesOnNextLine("n=\\"));
    EXPECT_TRUE(ContinuesOnNextLine("n=a\\\\\\\r"));
    EXPECT_FALSE(ContinuesOnNextLine("n=a\\\\"));
    EXPECT_FALSE(ContinuesOnNextLine("n=\\ "));
    EXPECT_FALSE(ContinuesOnNextLine(""));
}
