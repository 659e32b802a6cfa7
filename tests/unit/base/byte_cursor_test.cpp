// The byte cursor over a span: fields read little-endian, and nothing read or skipped past the end.
#include "byte_cursor.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteCursor, SeekAndFixedReadsStopAtTheEndOfTheBytes)
{
    const std::array<std::uint8_t, 6> bytes { 0x34, 0x12, 0x78, 0x56, 0x34, 0x12 };
    ByteCursor cursor { std::span<const std::uint8_t>(bytes) };
    std::uint16_t u16 = 0;
    std::uint32_t u32 = 0;
    ASSERT_TRUE(cursor.U16(u16));
    EXPECT_EQ(u16, 0x1234);
    ASSERT_TRUE(cursor.U32(u32));
    EXPECT_EQ(u32, 0x12345678u);
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_FALSE(cursor.U16(u16));
    ASSERT_TRUE(cursor.Seek(5));
    EXPECT_FALSE(cursor.U16(u16)); // one byte left
    EXPECT_EQ(cursor.Offset(), 5u);
    EXPECT_TRUE(cursor.Seek(6));
    EXPECT_FALSE(cursor.Seek(7));
    EXPECT_EQ(cursor.Offset(), 6u);
}
