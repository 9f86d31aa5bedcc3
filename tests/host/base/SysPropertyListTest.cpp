/*
 * Checks a codec that turns structured values into a binary or an XML form and back. One group of
 * tests writes values and compares what is read back, using a comparison of its own; another feeds
 * the reader damaged or oversized input and expects a particular error code. Between them stands
 * the rule that the writer refuses whatever the reader would not accept, such as too many items or
 * too deep a nesting. Both forms are held to the same rules, so many tests loop over the two.
 */
#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ludora;

namespace {

using Format = SysPropertyList::Format;

// Equal values of the same kinds; a signed and an unsigned integer of one value count as the same.
bool sameValue(const SysValue& a, const SysValue& b) {
    // Treats unsigned integers as signed ones for the comparison of kinds only. Other kinds must
    // match exactly, so 1 cannot stand in for true or for 1.0.
    auto kind = [](const SysValue& v) {
        return v.kind() == SysValue::Kind::UInt ? SysValue::Kind::Int : v.kind();
    };
    if (kind(a) != kind(b))
        return false;
    // NaN never equals itself, so the final comparison would fail for it. The kinds already match
    // here, so b is a real as well.
    if (a.kind() == SysValue::Kind::Real && std::isnan(a.doubleValue()))
        return std::isnan(b.doubleValue());
    // Containers are walked item by item rather than compared with ==, so that the special rules
    // for NaN and integers also hold inside them.
    if (a.array()) {
        if (a.array()->size() != b.array()->size())
            return false;
        for (std::size_t i = 0; i < a.array()->size(); ++i)
            if (!sameValue((*a.array())[i], (*b.array())[i]))
                return false;
        return true;
    }
    if (a.dictionary()) {
        if (a.dictionary()->size() != b.dictionary()->size())
            return false;
        for (const auto& [key, item] : *a.dictionary()) {
            // The lookup gives null for a missing key. With equal sizes, finding every key of one
            // side in the other proves that the key sets are the same.
            const SysValue* other = b[key];
            if (!other || !sameValue(item, *other))
                return false;
        }
        return true;
    }
    return a == b;
}

// Builds text byte by byte, because a plain literal would end at a NUL and a hex escape in it
// would swallow any hex digits that follow.
std::string textWith(std::initializer_list<char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Gathers values at the edges of each kind: integer limits, special reals, empty containers and
// text that XML would alter or forbid. For example, an XML parser turns "\r\n" into "\n", so such
// text comes back intact only if the writer encodes it.
std::vector<SysValue> trickyValues() {
    // These need to be constexpr: braces accept a signed value for an unsigned type only when it
    // is a constant known to fit. Adding 1 then gives 9223372036854775808, the first integer that
    // no signed 64-bit type can hold.
    constexpr auto kMaxInt = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMinInt = std::numeric_limits<std::int64_t>::min();
    return {
        true,
        false,
        0,
        -1,
        kMaxInt,
        kMinInt,
        std::uint64_t{kMaxInt} + 1,
        std::numeric_limits<std::uint64_t>::max(),
        0.0,
        -0.5,
        1.0,
        0.1,
        1e308,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        "",
        "plain",
        "  leading and trailing  ",
        "\n",
        "\r\n and \r alone",
        textWith({'a', '\0', 'b'}),
        textWith({'\x01', '\x1f', '\x7f', '\t'}),
        "<tag> & \"quotes\" ]]> 'apostrophe'",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2",
        textWith({'\xff', '\xfe', 'x'}),    // not UTF-8 at all
        textWith({'\xef', '\xbf', '\xbf'}), // U+FFFF, which XML forbids
        textWith({'\xed', '\xa0', '\x80'}), // an encoded surrogate
        SysData(),
        SysData::fromString(textWith({'\0', '\xff', '\x10'})),
        SysData(std::vector<std::uint8_t>(1000, 0xA5)),
        SysDate{0},
        SysDate{1798000000.123456},
        SysDate{-1e9},
        SysArray{},
        SysDictionary{},
        SysArray{1, "two", SysArray{SysArray{}}, SysDictionary{{"k", false}}},
        SysDictionary{{"", 1},
                      {"key with\nnewline", 2},
                      {textWith({'k', '\0'}), 3},
                      {"nested", SysDictionary{{"deeper", SysArray{SysData::fromString("x"), SysDate{5}}}}}},
    };
}

} // namespace

TEST(SysPropertyList, TrickyValuesRoundTripInBothForms) {
    for (Format format : {Format::Binary, Format::XML}) {
        for (const SysValue& value : trickyValues()) {
            auto data = SysPropertyList::dataFromValue(value, format);
            ASSERT_TRUE(data) << value.description();
            Ref<SysError> error;
            auto back = SysPropertyList::valueFromData(*data, format, &error);
            ASSERT_TRUE(back) << value.description() << ": " << (error ? error->description() : "");
            EXPECT_TRUE(sameValue(value, *back)) << (format == Format::XML ? "XML " : "binary ") << value.description()
                                                 << " came back as " << back->description();
        }
        // All at once, so that values also stand next to each other.
        SysValue all = SysArray(trickyValues());
        auto back = SysPropertyList::valueFromData(*SysPropertyList::dataFromValue(all, format), format);
        ASSERT_TRUE(back);
        EXPECT_TRUE(sameValue(all, *back));
    }
}

// The comparison above lets signed and unsigned kinds pass for each other, so the kinds are
// checked directly here. 2^64-1 and -1 share the same 64 bits, and only the kind keeps them apart.
TEST(SysPropertyList, IntegersKeepTheirSign) {
    for (Format format : {Format::Binary, Format::XML}) {
        auto big = SysPropertyList::valueFromData(
            *SysPropertyList::dataFromValue(std::numeric_limits<std::uint64_t>::max(), format), format);
        EXPECT_EQ(big->kind(), SysValue::Kind::UInt);
        EXPECT_EQ(big->uint64Value(), std::numeric_limits<std::uint64_t>::max());
        auto minusOne = SysPropertyList::valueFromData(*SysPropertyList::dataFromValue(-1, format), format);
        EXPECT_EQ(minusOne->kind(), SysValue::Kind::Int);
        EXPECT_EQ(minusOne->int64Value(), -1);
        auto yes = SysPropertyList::valueFromData(*SysPropertyList::dataFromValue(true, format), format);
        EXPECT_EQ(yes->kind(), SysValue::Kind::Bool);
    }
}

// Neither form can express null, an error or a plain object. One such item deep inside makes the
// whole write fail, rather than being dropped from the result.
TEST(SysPropertyList, ValuesTheFormsCannotCarryGiveNothing) {
    const SysValue values[] = {
        SysValue(),
        SysArray{1, SysValue()},
        SysDictionary{{"error", SysError::make("D", 1)}},
        SysValue(make<SysObject>()),
    };
    for (const SysValue& value : values) {
        EXPECT_FALSE(SysPropertyList::dataFromValue(value, Format::Binary)) << value.description();
        EXPECT_FALSE(SysPropertyList::dataFromValue(value, Format::XML)) << value.description();
    }
}

TEST(SysPropertyList, WritersStayWithinWhatReadersAccept) {
    // Copies share their contents, so 64 small arrays make a tree of 2^64 items.
    SysValue doubling = 1;
    // Each round doubles the number of leaves: 2, 4, 8 and so on up to 2^64. The nesting is 64
    // levels, which is allowed, so only the item count can refuse this value. The writer has to
    // stop at its limit, since a full walk would never end.
    for (int i = 0; i < 64; ++i)
        doubling = SysArray{doubling, doubling};
    SysValue deep = 1;
    for (int i = 0; i < 64; ++i)
        deep = SysArray{deep};
    // One array more than the limit, 65 levels in all.
    SysValue deepest = SysArray{deep};
    for (Format format : {Format::Binary, Format::XML}) {
        EXPECT_FALSE(SysPropertyList::dataFromValue(doubling, format));
        auto data = SysPropertyList::dataFromValue(deep, format);
        ASSERT_TRUE(data) << "the innermost value 64 levels down, as deep as a reader goes";
        EXPECT_TRUE(SysPropertyList::valueFromData(*data, format));
        EXPECT_FALSE(SysPropertyList::dataFromValue(deepest, format));
    }
}

TEST(SysPropertyList, XMLFormIsReadable) {
    SysValue value = SysDictionary{{"name", "Ann"}, {"bytes", SysData::fromString("hi")}, {"on", true}};
    auto data = SysPropertyList::dataFromValue(value, Format::XML);
    // The checks look for fragments, so indentation and the order of keys stay free to change.
    std::string text(data->view());
    EXPECT_NE(text.find("<key>name</key>"), std::string::npos) << text;
    EXPECT_NE(text.find("<string>Ann</string>"), std::string::npos) << text;
    EXPECT_NE(text.find("<data>aGk=</data>"), std::string::npos) << text;
    EXPECT_NE(text.find("<true />"), std::string::npos) << text;
    // XML cannot carry a NUL, so the text is written as base64 and an attribute says so. The two
    // bytes 61 00 become YQA=.
    auto control = SysPropertyList::dataFromValue(textWith({'a', '\0'}), Format::XML);
    EXPECT_NE(control->view().find("<string encoding=\"base64\">YQA=</string>"), std::string::npos) << control->view();
}

namespace {

// One bad input with the label that a failure prints. The input is a std::string because it may
// contain NUL bytes.
struct HostileCase {
    const char* name;
    std::string bytes;
};

// Takes int because braces would not convert a constant such as 0xff to a signed char.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Expects no value, an error from the codec's own domain and exactly the given code. The assertion
// on the error leaves only this helper, so a caller's loop goes on to its next case. The text
// after << is evaluated only on failure, which is why value can be dereferenced there.
void expectRefused(const std::string& input, Format format, std::int64_t code, const char* name,
                   const SysReadLimits& limits = {}) {
    Ref<SysError> error;
    auto value = SysPropertyList::valueFromData(SysData::fromString(input), format, &error, limits);
    EXPECT_FALSE(value) << name << " read as " << value->description();
    ASSERT_TRUE(error) << name;
    EXPECT_EQ(error->domain(), SysPropertyListErrorDomain) << name;
    EXPECT_EQ(error->code(), code) << name << ": " << error->description();
}

} // namespace

TEST(SysPropertyList, HostileBinaryInputFailsCleanly) {
    // Several cases claim far more than they supply. The map announces 0x40000000 entries, over a
    // billion, and holds one. A reader has to measure such claims against the bytes that remain
    // before it reserves memory. The last case is a complete value followed by one byte too many,
    // which also counts as corrupt.
    const HostileCase corrupt[] = {
        {"empty", ""},
        {"truncated integer", bytes({0x1b, 0, 0})},
        {"truncated text", bytes({0x65, 'a', 'b'})},
        {"text claiming 2^64-1 bytes", bytes({0x7b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 'a'})},
        {"data claiming 4 GB", bytes({0x5a, 0xff, 0xff, 0xff, 0xff, 0})},
        {"array claiming 2^64-1 items", bytes({0x9b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 1})},
        {"map claiming a billion entries", bytes({0xba, 0x40, 0, 0, 0, 0x61, 'k', 1})},
        {"map with an integer key", bytes({0xa1, 0x01, 0x02})},
        {"map missing its value", bytes({0xa1, 0x61, 'k'})},
        {"null", bytes({0xf6})},
        {"undefined", bytes({0xf7})},
        {"indefinite array", bytes({0x9f, 0x01, 0xff})},
        {"stray break", bytes({0xff})},
        {"reserved head", bytes({0x1c})},
        {"unknown tag", bytes({0xd8, 0x20, 0x61, 'x'})},
        {"typed object outside an archive", bytes({0xd8, 0x1b, 0x82, 0x61, 'X', 0xa0})},
        {"date that is a text", bytes({0xc1, 0x61, 'x'})},
        {"negative integer below INT64_MIN", bytes({0x3b, 0x80, 0, 0, 0, 0, 0, 0, 0})},
        {"bytes after the value", bytes({0x01, 0x02})},
    };
    for (const HostileCase& c : corrupt)
        expectRefused(c.bytes, Format::Binary, SysPropertyListErrorCorrupt, c.name);

    // Each 0x81 opens an array of one item, so this is well formed but 100000 levels deep. The
    // reader has to give up at its depth limit, before recursion could exhaust the stack.
    std::string deep(100000, '\x81');
    deep.push_back('\x01');
    expectRefused(deep, Format::Binary, SysPropertyListErrorLimitExceeded, "deep nesting");
    // The head announces 0x03e8, or 1000, items and exactly that many follow. The input is valid
    // in itself, so only the lowered limits of 100 items or 100 bytes can refuse it.
    std::string many = bytes({0x99, 0x03, 0xe8}) + std::string(1000, '\x01');
    expectRefused(many, Format::Binary, SysPropertyListErrorLimitExceeded, "too many items", {.maxItems = 100});
    expectRefused(many, Format::Binary, SysPropertyListErrorLimitExceeded, "too many bytes", {.maxBytes = 100});

    // Right at the limits is fine.
    std::string atDepth(64, '\x81');
    // 64 arrays around one value, the same depth the writer test uses.
    atDepth.push_back('\x01');
    EXPECT_TRUE(SysPropertyList::valueFromData(SysData::fromString(atDepth), Format::Binary));
}

TEST(SysPropertyList, HostileXMLInputFailsCleanly) {
    // Supplies a correct root element, so that only the inner fragment can be the cause of a
    // refusal.
    auto wrap = [](const std::string& inner) {
        return "<structured-value version=\"1\">" + inner + "</structured-value>";
    };
    // The two integers out of range are 2^64 and one below INT64_MIN, each just one step past what
    // can be stored. The entity case must fail as a whole; its reference must not be resolved or
    // read as empty text.
    const HostileCase corrupt[] = {
        {"empty", ""},
        {"not XML", "{\"a\": 1}"},
        {"truncated", "<structured-value version=\"1\"><dict><key>a</key>"},
        {"other root", "<values><true/></values>"},
        {"no value", wrap("")},
        {"two values", wrap("<true/><false/>")},
        {"unknown element", wrap("<number>1</number>")},
        {"integer with letters", wrap("<integer>12a</integer>")},
        {"integer too large", wrap("<integer>18446744073709551616</integer>")},
        {"integer too small", wrap("<integer>-9223372036854775809</integer>")},
        {"empty integer", wrap("<integer/>")},
        {"real that is no number", wrap("<real>one</real>")},
        {"bad base64", wrap("<data>a*b=</data>")},
        {"base64 with padding inside", wrap("<data>YQ==YQ==</data>")},
        {"unknown text encoding", wrap("<string encoding=\"rot13\">n</string>")},
        {"encoded integer", wrap("<integer encoding=\"base64\">MQ==</integer>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"value without key", wrap("<dict><string>a</string></dict>")},
        {"element inside a string", wrap("<string><b>x</b></string>")},
        {"text between elements", wrap("<array>loose<true/></array>")},
        {"boolean with content", wrap("<true>1</true>")},
        {"external entity", "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + wrap("<string>&e;</string>")},
    };
    for (const HostileCase& c : corrupt)
        expectRefused(c.bytes, Format::XML, SysPropertyListErrorCorrupt, c.name);

    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    // The code here depends on the closing tags. The same 100000 opening tags count as corrupt
    // while unclosed, and as too deep once the matching closing tags are appended to the same
    // string.
    expectRefused(wrap(deep), Format::XML, SysPropertyListErrorCorrupt, "deep and unclosed");
    for (int i = 0; i < 100000; ++i)
        deep += "</array>";
    expectRefused(wrap(deep), Format::XML, SysPropertyListErrorLimitExceeded, "deep nesting");
    std::string many = "<array>";
    for (int i = 0; i < 200; ++i)
        many += "<true/>";
    expectRefused(wrap(many + "</array>"), Format::XML, SysPropertyListErrorLimitExceeded, "too many items",
                  {.maxItems = 100});
}
