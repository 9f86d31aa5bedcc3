/*
 * Tests reading and writing SysValue as JSON, first as text in memory and then as files. The text
 * tests fix which kind each number gets, which input is refused with which error code, and that
 * written text reads back equal. The file tests use a new temporary folder per test and check that
 * a write replaces the file as a whole, keeps its permissions and reports the system's error on
 * failure.
 */
#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace ludora;

namespace {

class SysJSONFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in this buffer with the name it chose, so the
        // string has to be writable and is read only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "ludora-json-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<std::string> folderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so sorting makes the result comparable with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
};

// Parses text that must be refused and checks domain and code of the error. Messages show only the
// first 60 characters, because some inputs are hundreds of thousands of characters long.
void expectRefused(std::string_view text, std::int64_t code, const SysReadLimits& limits = {}) {
    Ref<SysError> error;
    auto value = SysJSON::parse(text, &error, limits);
    EXPECT_FALSE(value) << text.substr(0, 60) << " read as " << value->description();
    // Stops before the error is used, since the lines below would dereference null.
    ASSERT_TRUE(error) << text.substr(0, 60);
    EXPECT_EQ(error->domain(), SysPropertyListErrorDomain);
    EXPECT_EQ(error->code(), code) << text.substr(0, 60) << ": " << error->description();
}

} // namespace

TEST(SysJSON, ParsesKindsAndRanges) {
    struct Case {
        const char* text;
        SysValue expected;
        // The kind is compared apart from the value, so that a number read with the right value
        // but the wrong kind is noticed.
        SysValue::Kind kind;
    };
    // Whole numbers are Int as far as they fit and UInt only above INT64_MAX, so
    // 9223372036854775807 is Int and one more is UInt. A decimal point makes a Real, even in 1.0.
    const Case cases[] = {
        {"true", true, SysValue::Kind::Bool},
        {"0", 0, SysValue::Kind::Int},
        {"-1", -1, SysValue::Kind::Int},
        {"9223372036854775807", INT64_MAX, SysValue::Kind::Int},
        {"-9223372036854775808", INT64_MIN, SysValue::Kind::Int},
        {"9223372036854775808", std::uint64_t{INT64_MAX} + 1, SysValue::Kind::UInt},
        {"18446744073709551615", UINT64_MAX, SysValue::Kind::UInt},
        {"1.0", 1.0, SysValue::Kind::Real},
        {"\"a\\u0000b\\n\\u00e9\"", std::string("a\0b\n\xc3\xa9", 6), SysValue::Kind::String},
        {"null", SysValue(), SysValue::Kind::Null},
        {" { \"b\": [1, false, {}], \"a\": \"x\" } ",
         SysDictionary{{"a", "x"}, {"b", SysArray{1, false, SysDictionary{}}}}, SysValue::Kind::Dictionary},
    };
    for (const Case& c : cases) {
        Ref<SysError> error;
        auto value = SysJSON::parse(c.text, &error);
        ASSERT_TRUE(value) << c.text << ": " << error->description();
        EXPECT_EQ(value->kind(), c.kind) << c.text;
        EXPECT_TRUE(*value == c.expected) << c.text << " read as " << value->description();
    }
    // Inside an array true stays a Bool as well and does not turn into the number 1.
    EXPECT_EQ(SysJSON::parse("[true, 1]")->array()->at(0).kind(), SysValue::Kind::Bool);
}

TEST(SysJSON, HostileTextFailsCleanly) {
    // Besides cut-off text this covers near misses that a lenient reader would take: a leading
    // zero, a trailing comma, single quotes, text after the value and a byte that is not UTF-8.
    for (const char* text : {"", "{", "[1,", "{\"a\" 1}", "[1] 2", "\"\xff\"", "{\"a\":}", "tru", "01", "[1,]", "'a'"})
        expectRefused(text, SysPropertyListErrorCorrupt);
    // The brackets are never closed, yet the code is the one for limits and not for corrupt text,
    // so depth must be checked on the way down, before the end is reached.
    expectRefused(std::string(200000, '['), SysPropertyListErrorLimitExceeded);
    // 64 nested arrays are accepted; the extra pair added below makes 65 and is refused.
    std::string nested = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(SysJSON::parse(nested)) << "right at the depth limit";
    expectRefused("[" + nested + "]", SysPropertyListErrorLimitExceeded);
    expectRefused("[1,2,3,4,5,6,7,8,9,10]", SysPropertyListErrorLimitExceeded, {.maxItems = 5});
    expectRefused("\"" + std::string(200, 'x') + "\"", SysPropertyListErrorLimitExceeded, {.maxBytes = 100});
}

TEST(SysJSON, WritesPrettyTextThatReadsBack) {
    // Picks values that are easily damaged on the way: non-ASCII text, quotes, a line break, a
    // zero byte, both ends of the integer range and a fraction without an exact binary form.
    SysValue value = SysDictionary{{"name", "caf\xc3\xa9 \"quoted\"\n"},
                                   {"big", UINT64_MAX},
                                   {"small", INT64_MIN},
                                   {"flag", false},
                                   {"ratio", 0.1},
                                   {"list", SysArray{1, SysArray{}, SysDictionary{}}},
                                   {"nul", std::string("\0", 1)}};
    auto text = SysJSON::write(value);
    ASSERT_TRUE(text);
    // Fixes the layout as one entry per line with four spaces of indent, and the largest unsigned
    // number as plain digits rather than a rounded real.
    EXPECT_NE(text->find("\n    \"big\": 18446744073709551615,\n"), std::string::npos) << *text;
    auto back = SysJSON::parse(*text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == value) << back->description();
    EXPECT_EQ((*back)["flag"]->kind(), SysValue::Kind::Bool);
    EXPECT_EQ((*back)["big"]->kind(), SysValue::Kind::UInt);

    // JSON has no form for data, dates, errors, NaN or infinity, and the lone byte is an
    // unfinished UTF-8 sequence. One such value refuses the whole write, even inside an array or a
    // dictionary.
    const SysValue unwritable[] = {
        SysData(), SysDate{1}, SysValue(SysError::make("D", 1)), SysArray{std::nan("")}, SysDictionary{{"k", INFINITY}},
        "\xc3"};
    for (const SysValue& v : unwritable)
        EXPECT_FALSE(SysJSON::write(v)) << v.description();
}

TEST_F(SysJSONFiles, WritesAtomicallyAndReadsBack) {
    auto path = folder / "facts.json";
    SysValue first = SysDictionary{{"version", 1}};
    SysValue second = SysDictionary{{"version", 2}, {"name", "device"}};
    Ref<SysError> error;
    ASSERT_TRUE(SysJSON::writeFile(path, first, &error)) << error->description();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Only the owner may read and write a new file. The mode is then changed to 0644, so that the
    // next write can show it carries over the old mode instead of applying 0600 again.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a new file is private";
    ::chmod(path.c_str(), 0644);
    ::ino_t firstInode = info.st_ino;

    ASSERT_TRUE(SysJSON::writeFile(path, second, &error)) << error->description();
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // A rename puts another file, with its own inode, at the path, while writing in place would
    // keep the inode number. Readers therefore see either the old content or the new.
    EXPECT_NE(info.st_ino, firstInode) << "replaced by a rename, not rewritten in place";
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "a replaced file keeps its permissions";
    EXPECT_EQ(folderContents(), std::vector<std::string>{"facts.json"}) << "no temporary file is left behind";
    auto back = SysJSON::readFile(path, &error);
    ASSERT_TRUE(back) << error->description();
    EXPECT_TRUE(*back == second);

    // A value that cannot be written leaves the old file as it was.
    EXPECT_FALSE(SysJSON::writeFile(path, SysDictionary{{"bytes", SysData()}}, &error));
    EXPECT_EQ(error->code(), SysPropertyListErrorFileWrite);
    // Reading the file again shows that the refused value neither emptied nor shortened it.
    EXPECT_TRUE(*SysJSON::readFile(path) == second);
    EXPECT_EQ(folderContents(), std::vector<std::string>{"facts.json"});
}

TEST_F(SysJSONFiles, FileFailuresCarryTheSystemError) {
    Ref<SysError> error;
    EXPECT_FALSE(SysJSON::readFile(folder / "missing.json", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), SysPropertyListErrorFileRead);
    // The outer error says which step failed, and the underlying one keeps the errno value, here
    // ENOENT for a file that does not exist.
    ASSERT_TRUE(error->underlyingError());
    EXPECT_TRUE(error->underlyingError()->is(SysPOSIXErrorDomain, ENOENT));

    EXPECT_FALSE(SysJSON::writeFile(folder / "no-such-folder" / "x.json", SysDictionary{}, &error));
    EXPECT_EQ(error->code(), SysPropertyListErrorFileWrite);
    EXPECT_TRUE(error->underlyingError()->is(SysPOSIXErrorDomain, ENOENT));

    auto large = folder / "large.json";
    // Valid JSON of 1002 bytes, so that only the byte limit of 100 can be the reason for refusing
    // it.
    std::ofstream(large) << "[" << std::string(1000, ' ') << "]";
    EXPECT_FALSE(SysJSON::readFile(large, &error, {.maxBytes = 100}));
    EXPECT_EQ(error->code(), SysPropertyListErrorLimitExceeded);
    std::ofstream(folder / "broken.json") << "{\"a\": ";
    EXPECT_FALSE(SysJSON::readFile(folder / "broken.json", &error));
    EXPECT_EQ(error->code(), SysPropertyListErrorCorrupt);
}
