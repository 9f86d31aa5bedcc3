/*
 * Checks the hexadecimal writer and the MD5 and SHA-1 helpers against known digests, then the
 * helpers that map a collection into a vector. The text, raw-byte and SysData forms of a digest
 * are held against each other, so a change to one form shows up as a disagreement. The mapping
 * tests look at result order and empty input.
 */
#include "ludora/core/LDDigests.h"
#include "ludora/core/LDCollectionUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace ludora {
namespace {

TEST(LDDigestsTest, WritesBytesAsUpperCaseHexadecimal) {
    // The zero byte must still give two digits: three bytes make six characters, and dropping the
    // padding would yield "0ABFF".
    const std::uint8_t bytes[] = {0x00, 0xAB, 0xFF};
    EXPECT_EQ(LDHexStringFromBytes(bytes, 3), "00ABFF");
    EXPECT_EQ(LDHexStringFromBytes(bytes, 0), "");
}

TEST(LDDigestsTest, DigestsTextsAndData) {
    EXPECT_EQ(_ldMD5HashString("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(_ldSHA1HashString("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(_ldMD5HashString(""), "D41D8CD98F00B204E9800998ECF8427E");
    // The data forms answer the raw digest, 20 bytes for SHA-1 and 16 for MD5, half the length of
    // the hexadecimal text.
    EXPECT_EQ(_ldSHA1HashData("abc")->size(), 20u);
    EXPECT_EQ(_ldMD5HashData("abc")->size(), 16u);
    EXPECT_EQ(_ldMD5HashString(SysData::fromString("abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(_ldSHA1HashData(SysData::fromString("abc")), _ldSHA1HashData("abc"));
}

TEST(LDDigestsTest, ATextIsDigestedUpToItsFirstZeroByteButDataWhole) {
    // The length 7 is needed: built from the literal alone, the string would end at the zero byte
    // and the test would compare "abc" with itself.
    std::string text("abc\0def", 7);
    EXPECT_EQ(_ldMD5HashString(text), _ldMD5HashString("abc"));
    EXPECT_EQ(_ldSHA1HashString(text), _ldSHA1HashString("abc"));
    EXPECT_NE(_ldMD5HashString(SysData::fromString(text)), _ldMD5HashString("abc"));
}

TEST(LDCollectionUtilsTest, MapsArraysAndSetsInOrder) {
    std::vector<std::string> addresses{"a@example.org", "b@example.org", "c@example.org"};
    auto hashes =
        _ldMapWithBlock(addresses, [](const std::string& address, std::size_t) { return *_ldSHA1HashString(address); });
    ASSERT_EQ(hashes.size(), 3u);
    EXPECT_EQ(hashes[1], _ldSHA1HashString("b@example.org"));

    auto indexed = _ldMapWithBlock(
        addresses, [](const std::string& address, std::size_t i) { return std::to_string(i) + address.substr(0, 1); });
    EXPECT_EQ(indexed, (std::vector<std::string>{"0a", "1b", "2c"}));

    // A set is walked in sorted order, so {3, 1, 2} maps to 10, 20, 30; the block for a set takes
    // no index.
    std::set<int> numbers{3, 1, 2};
    EXPECT_EQ(_ldMapWithBlock(numbers, [](int n) { return n * 10; }), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(_ldMapWithBlock(std::set<int>{}, [](int n) { return n; }).empty());
    EXPECT_TRUE(_ldMapWithBlock(std::vector<int>{}, [](int n, std::size_t) { return n; }).empty());
}

TEST(LDCollectionUtilsTest, MapsConcurrentlyIntoIndexOrder) {
    std::vector<int> input(1000);
    for (int i = 0; i < 1000; ++i)
        input[i] = i;
    // Value and index are equal here, so slot i must hold 3 * i, for example "15" in slot 5; a
    // result stored in the wrong slot fails.
    auto results = _ldMapConcurrentlyWithBlock(input, [](int value, std::size_t index) {
        return std::make_shared<std::string>(std::to_string(value * 2 + static_cast<int>(index)));
    });
    ASSERT_EQ(results.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(results[i]);
        ASSERT_EQ(*results[i], std::to_string(i * 3));
        // Nothing else may still hold the result once the call has returned.
        ASSERT_EQ(results[i].use_count(), 1);
    }
    EXPECT_TRUE(_ldMapConcurrentlyWithBlock(std::vector<int>{}, [](int n, std::size_t) { return n; }).empty());
}

} // namespace
} // namespace ludora
