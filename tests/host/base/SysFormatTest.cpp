/*
 * Pins down the text SysFormat gives for printf-like conversions, for %@ with values and objects,
 * and for formats that do not fit their arguments.
 */
#include "ludora/host/base/SysFormat.h"

#include <gtest/gtest.h>

using namespace ludora;

TEST(SysFormat, Conversions) {
    EXPECT_EQ(SysFormat("%@ and %@", "text", 12), "text and 12");
    // Numbered conversions pick arguments by position, counted from 1, so the second argument is
    // written first.
    EXPECT_EQ(SysFormat("%2$@ %1$@", "world", "hello"), "hello world");
    EXPECT_EQ(SysFormat("%d|%ld|%u", -3, 4L, 5u), "-3|4|5");
    EXPECT_EQ(SysFormat("%lx", 255), "ff");
    EXPECT_EQ(SysFormat("%.4f", 1.5), "1.5000");
    // As in printf, # adds 0x only to a value other than zero, while the precision of 8 pads the
    // digits in both cases.
    EXPECT_EQ(SysFormat("%#.8x", 0), "00000000");
    EXPECT_EQ(SysFormat("%#.8x", 0x1f), "0x0000001f");
    EXPECT_EQ(SysFormat("%02X", 10), "0A");
    EXPECT_EQ(SysFormat("100%%"), "100%");
    EXPECT_EQ(SysFormat("%@:%d - %s - %@", "File.cpp", 12, "fn", "text"), "File.cpp:12 - fn - text");
}

TEST(SysFormat, ArgumentsOfTheWrongTypeStaySafe) {
    // Formats come from strings tables at run time; a mismatch must never misread memory.
    EXPECT_EQ(SysFormat("%d", "12"), "12");
    EXPECT_EQ(SysFormat("%@", 3.25), "3.25");
    // A conversion without an argument left writes nothing, and the space before it stays.
    EXPECT_EQ(SysFormat("%@ %@", "only"), "only ");
    // The unsupported %n is copied as text and uses up no argument, so x still goes to %@.
    EXPECT_EQ(SysFormat("%n%@", "x"), "%nx");
    EXPECT_EQ(SysFormat("%5$@", "x"), "");
}

TEST(SysFormat, ValuesAndObjects) {
    EXPECT_EQ(SysFormat("%@", SysValue(SysArray{1, "a"})), "(1, a)");
    EXPECT_EQ(SysFormat("%@", Ref<SysObject>()), "(null)");
    EXPECT_EQ(SysFormat("%@", std::optional<std::string>()), "(null)");
    // The width applies to %@ too: two characters are padded on the left to five.
    EXPECT_EQ(SysFormat("[%5@]", "ab"), "[   ab]");
}
