/*
 * Checks a value type that can hold nothing, a boolean, a number, text, data, a list, a
 * dictionary, an error or an object. The tests build values from plain C++ values and look at
 * their kind, equality, lenient conversions, copying and printed form.
 */
#include "ludora/host/base/SysValue.h"
#include "ludora/host/base/SysError.h"

#include <gtest/gtest.h>

using namespace ludora;

TEST(SysValue, KindsAreKeptApart) {
    EXPECT_EQ(SysValue(true).kind(), SysValue::Kind::Bool);
    EXPECT_EQ(SysValue(1).kind(), SysValue::Kind::Int);
    EXPECT_EQ(SysValue(1u).kind(), SysValue::Kind::UInt);
    // This is one more than the largest signed 64-bit number, so it comes back whole only if it is
    // kept as unsigned.
    EXPECT_EQ(SysValue(std::uint64_t{1} << 63).uint64Value(), std::uint64_t{1} << 63);
    EXPECT_FALSE(SysValue(true) == SysValue(1)) << "a boolean is not the number 1";
    EXPECT_TRUE(SysValue(SysData()) == SysValue(SysData()));
    EXPECT_FALSE(SysValue(SysData()) == SysValue()) << "empty data differs from absent";
}

TEST(SysValue, NumbersCompareByValue) {
    EXPECT_TRUE(SysValue(5) == SysValue(5u));
    EXPECT_TRUE(SysValue(5) == SysValue(5.0));
    // Both have the same 64 bits, so equality has to look at the sign and not just cast one side.
    EXPECT_FALSE(SysValue(-1) == SysValue(UINT64_MAX));
}

TEST(SysValue, LenientReads) {
    struct Case {
        SysValue value;
        bool asBool;
        std::int64_t asInt;
        double asReal;
    };
    // Text is read as far as it looks like a number: "3.5kg" gives 3.5 and, cut towards zero, 3.
    // "YES" is true although its number is 0.
    const Case cases[] = {
        {SysValue("42"), true, 42, 42.0},  {SysValue(" -7"), true, -7, -7.0}, {SysValue("YES"), true, 0, 0},
        {SysValue("no"), false, 0, 0},     {SysValue(2.9), true, 2, 2.9},     {SysValue(false), false, 0, 0},
        {SysValue("3.5kg"), true, 3, 3.5}, {SysValue(), false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.boolValue(), c.asBool) << c.value.description();
        EXPECT_EQ(c.value.int64Value(), c.asInt) << c.value.description();
        EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.asReal) << c.value.description();
    }
}

TEST(SysValue, DeepEqualityAndCopyOnWrite) {
    SysValue a = SysDictionary{{"list", SysArray{1, "two", SysData::fromString("3")}}, {"n", 4}};
    SysValue b = a;
    EXPECT_TRUE(a == b);
    (*b.dictionary())["n"] = 5;
    // Writing through b's dictionary must first give b its own storage, or a would change too.
    EXPECT_FALSE(a == b);
    EXPECT_EQ(a["n"]->int64Value(), 4) << "changing a copy leaves the original alone";
}

TEST(SysValue, PrintedForm) {
    SysValue value = SysDictionary{{"a b", "x y"}, {"k", SysArray{1, true}}, {"d", SysData::fromString("AB")}};
    // Keys come out sorted, quotes appear only around text with a space, data prints as hex ('A'
    // is 41, 'B' is 42) and true prints as 1.
    EXPECT_EQ(value.description(), "{\"a b\" = \"x y\"; d = <4142>; k = (1, 1);}");
}

TEST(SysValue, HoldsErrorsAndObjects) {
    auto error = SysError::make("D", 3, SysDictionary{{"k", 1}});
    SysValue value = error;
    // The very same object comes back here, while the next line compares a separately built error
    // by its contents.
    EXPECT_EQ(value.error(), error);
    EXPECT_TRUE(value == SysValue(SysError::make("D", 3, SysDictionary{{"k", 1}})));
    EXPECT_FALSE(value == SysValue(SysError::make("D", 3)));
}
