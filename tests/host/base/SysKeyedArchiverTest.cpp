/*
 * Tests that values and objects survive SysKeyedArchiver and SysKeyedUnarchiver, and that bad
 * input gives an error instead of an object. A test class writes its fields under keys through a
 * coder and records the keys it sees when it is read back. Reading takes a registry that maps
 * class names to factories, and a class it does not allow is refused. The later tests feed in
 * objects that cannot be archived, unsuitable registries, truncated archives and bytes built by
 * hand.
 */
#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace std::string_literals;

namespace {

// A small archivable object: a few fields, an optional child and a list that may hold further objects.
class TestCard : public SysObject, public SysCoding {
public:
    std::string title;
    std::int64_t count = 0;
    bool flag = false;
    Ref<TestCard> child;
    SysArray extras;
    Ref<SysObject> anything; // for objects of other classes
    // Collects the keys found while reading, in their order, so tests can see what was stored and
    // not only the resulting values.
    std::vector<std::string> keysRead;
    // Records whether the child had already read its own keys when this card was read, which shows
    // that inner objects are completed before outer ones.
    bool childWasMadeFirst = false;

    void encodeWithCoder(SysCoder& coder) const override {
        // An empty title writes no key, and reading then leaves the default, which is empty too.
        if (!title.empty())
            coder.encodeObject("title", title);
        coder.encodeObject("count", count);
        coder.encodeObject("flag", flag);
        // Passing null is allowed and leaves no key in the archive, so on reading decodeObject
        // gives null and child stays unset.
        coder.encodeObject("child", child); // null when there is none
        if (!extras.empty())
            coder.encodeObject("extras", extras);
        if (anything)
            coder.encodeObject("anything", anything);
    }
    void initWithCoder(const SysCoder& coder) override {
        for (const auto& entry : coder.entries())
            keysRead.push_back(entry.first);
        // The stored value may be missing or of another kind, so both are checked before the text
        // is dereferenced.
        if (const SysValue* value = coder.decodeObject("title"); value && value->string())
            title = *value->string();
        if (const SysValue* value = coder.decodeObject("count"))
            count = value->int64Value();
        if (const SysValue* value = coder.decodeObject("flag"))
            flag = value->boolValue();
        if (const SysValue* value = coder.decodeObject("child")) {
            child = value->object<TestCard>();
            // A card always writes count and flag, so a child that has been read has at least two
            // entries here; an empty list would mean it was not yet filled.
            childWasMadeFirst = child && !child->keysRead.empty();
        }
        if (const SysValue* value = coder.decodeObject("extras"); value && value->array())
            extras = *value->array();
    }
};

// Lacks SysCoding, so it can neither be archived nor filled from an archive.
class NotCoding : public SysObject {};

// Registers the test class under the name its archives carry. NotCoding is left out.
SysClassRegistry cards() {
    SysClassRegistry registry;
    registry.add("TestCard", [] { return make<TestCard>(); });
    return registry;
}

Ref<TestCard> card(std::string title, std::int64_t count) {
    auto made = make<TestCard>();
    made->title = std::move(title);
    made->count = count;
    return made;
}

// Archives a value and reads it back with the registry above. An archiving failure gives nullopt
// without touching error; only the unarchiver fills it in.
std::optional<SysValue> roundTrip(const SysValue& value, Ref<SysError>* error = nullptr) {
    auto data = SysKeyedArchiver::archivedData(value);
    if (!data)
        return std::nullopt;
    return SysKeyedUnarchiver::unarchive(*data, cards(), error);
}

} // namespace

TEST(SysKeyedArchiver, NestedObjectsComeBackWithTheirKeysInOrder) {
    auto inner = card("inner", 3);
    auto root = card("root", -7);
    root->flag = true;
    root->child = card("child", 1);
    root->child->child = inner;
    // Puts cards directly in an array and in a dictionary inside that array, next to plain values,
    // so objects have to be found at several depths.
    root->extras = {card("in array", 2), SysDictionary{{"held", card("in dictionary", 4)}}, "text", 5};

    Ref<SysError> error;
    auto back = roundTrip(root, &error);
    ASSERT_TRUE(back) << error->description();
    auto read = back->object<TestCard>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keysRead, (std::vector<std::string>{"title", "count", "flag", "child", "extras"}))
        << "keys in writing order, the null child of the innermost card left out";
    EXPECT_EQ(read->title, "root");
    EXPECT_EQ(read->count, -7);
    EXPECT_TRUE(read->flag);
    ASSERT_TRUE(read->child && read->child->child);
    EXPECT_TRUE(read->childWasMadeFirst);
    EXPECT_EQ(read->child->child->title, "inner");
    // Neither child nor extras is listed: the innermost card has a null child and an empty list.
    EXPECT_EQ(read->child->child->keysRead, (std::vector<std::string>{"title", "count", "flag"}));
    ASSERT_EQ(read->extras.size(), 4u);
    EXPECT_EQ(read->extras[0].object<TestCard>()->title, "in array");
    EXPECT_EQ((*read->extras[1].dictionary()).at("held").object<TestCard>()->count, 4);
    EXPECT_TRUE(read->extras[2] == SysValue("text"));
}

TEST(SysKeyedArchiver, ErrorsKeepUserInformationAndUnderlyingErrors) {
    auto deepest = SysError::make("Deep", 1);
    // Builds a chain of three errors in which top holds middle and middle holds deepest. The empty
    // array checks that empty containers inside user information are kept.
    auto middle = SysError::make("Middle", -2, SysDictionary{{SysUnderlyingErrorKey, deepest}, {"empty", SysArray{}}});
    auto top = SysError::make("Top", INT64_MIN,
                              SysDictionary{{SysUnderlyingErrorKey, middle}, {"player", card("someone", 9)}});
    // An error without user information and one with an empty dictionary are different cases and
    // must stay so.
    const SysValue values[] = {SysValue(SysError::make("Absent", 0)),
                               SysValue(SysError::make("Empty", 0, SysDictionary{})), SysValue(middle)};
    for (const SysValue& value : values) {
        auto back = roundTrip(value);
        ASSERT_TRUE(back && back->error()) << value.description();
        EXPECT_TRUE(*back->error() == *value.error()) << value.description() << " came back as " << back->description();
    }
    // Asks directly that the empty dictionary does not come back as absent, whatever the equality
    // of errors makes of the two.
    EXPECT_FALSE(roundTrip(SysError::make("Empty", 0, SysDictionary{}))->error()->userInfo() == std::nullopt);

    // SysError is not in the registry of these tests, so errors are read without being registered,
    // while the card in the user information still needs its entry.
    auto back = roundTrip(SysArray{top});
    ASSERT_TRUE(back);
    Ref<SysError> read = (*back->array())[0].error();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->code(), INT64_MIN);
    ASSERT_TRUE(read->underlyingError() && read->underlyingError()->underlyingError());
    EXPECT_EQ(read->underlyingError()->underlyingError()->domain(), "Deep");
    EXPECT_EQ(read->userInfoValue("player")->object<TestCard>()->title, "someone");
}

TEST(SysKeyedArchiver, PlainValuesArchiveToo) {
    const SysValue values[] = {
        SysValue(true), SysValue(UINT64_MAX),    SysValue(-1),
        SysValue("x"),  SysValue(SysDate{12.5}), SysValue(SysDictionary{{"a", SysArray{1.5, SysData()}}})};
    for (const SysValue& value : values) {
        auto back = roundTrip(value);
        ASSERT_TRUE(back) << value.description();
        EXPECT_TRUE(*back == value) << value.description();
        // Compares the kind separately, so that true coming back as the number 1 would fail even
        // if the two compared equal.
        EXPECT_EQ(back->kind() == SysValue::Kind::Bool, value.kind() == SysValue::Kind::Bool);
    }
}

TEST(SysKeyedArchiver, ObjectsThatCannotBeArchivedGiveNothing) {
    auto loop = card("loop", 0);
    loop->child = loop; // holds itself
    auto holdsStranger = card("stranger", 0);
    // The card itself can be archived, but its field holds an object that cannot, and this must
    // fail the whole archive instead of leaving out the field.
    holdsStranger->anything = make<NotCoding>();
    // The last value is null, which cannot be archived as a root either, although a null field
    // inside an object is simply left out.
    const SysValue values[] = {SysValue(make<NotCoding>()), SysValue(SysArray{1, make<NotCoding>()}), SysValue(loop),
                               SysValue(holdsStranger), SysValue()};
    for (const SysValue& value : values)
        EXPECT_FALSE(SysKeyedArchiver::archivedData(value)) << value.description();
    // Breaks the cycle; otherwise the card would hold a counted reference to itself and never be
    // freed.
    loop->child = nullptr;

    // Sharing a child twice at each of 40 levels would write 2^40 cards; it answers nothing, at once.
    auto shared = card("leaf", 0);
    // Each round refers to the previous card twice, through child and through extras, so the leaf
    // is reached 2 times after one round, 4 after two and 8 after three. In memory there are just
    // 41 cards.
    for (int i = 0; i < 40; ++i) {
        auto parent = card("level", i);
        parent->child = shared;
        parent->extras = {shared};
        shared = parent;
    }
    EXPECT_FALSE(SysKeyedArchiver::archivedData(shared));
}

TEST(SysKeyedUnarchiver, RefusesWhatItMayNotMake) {
    // One valid archive serves all cases, so the registry is the only thing that differs.
    auto archive = *SysKeyedArchiver::archivedData(SysArray{1, card("x", 1)});
    struct Case {
        const char* name;
        SysClassRegistry registry;
    };
    // The name is allowed, but its factory makes an object without SysCoding, which could not take
    // the stored keys.
    SysClassRegistry wrongFactory;
    wrongFactory.add("TestCard", [] { return make<NotCoding>(); });
    // Here the name is registered too, and the null from the factory has to be noticed before it
    // is used.
    SysClassRegistry nullFactory;
    nullFactory.add("TestCard", [] { return Ref<SysObject>(); });
    Case cases[] = {{"empty registry", SysClassRegistry()},
                    {"factory of a class that cannot code", wrongFactory},
                    {"factory that makes nothing", nullFactory}};
    for (const Case& c : cases) {
        Ref<SysError> error;
        EXPECT_FALSE(SysKeyedUnarchiver::unarchive(archive, c.registry, &error)) << c.name;
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->domain(), SysPropertyListErrorDomain);
        // All three cases share one code: a caller cannot tell an unregistered class from a
        // factory that gives nothing usable.
        EXPECT_EQ(error->code(), SysPropertyListErrorClassNotAllowed) << c.name;
    }
}

TEST(SysKeyedUnarchiver, HostileBytesFailCleanly) {
    auto archive = *SysKeyedArchiver::archivedData(
        SysArray{card("x", 1), SysError::make("D", 2, SysDictionary{{"k", SysData::fromString("v")}})});
    // Every prefix of a good archive is a truncated one.
    for (std::size_t length = 0; length < archive.size(); ++length) {
        // Lengths run from 0 to one less than the full size. Only the domain of the error is
        // checked, because the code may depend on where the cut falls.
        Ref<SysError> error;
        EXPECT_FALSE(SysKeyedUnarchiver::unarchive(SysData(archive.data(), length), cards(), &error)) << length;
        EXPECT_TRUE(error && error->domain() == SysPropertyListErrorDomain) << length;
    }

    // Puts the given bytes behind a well-formed archive header, so that a case fails for its root
    // and not for the header. The literal is split after some escapes because a hex escape would
    // swallow a following letter from a to f as another digit.
    auto withRoot = [](std::string root) {
        return ("\xa3\x68"
                "archiver\x70SysKeyedArchiver\x67version\x01\x64root"s) +
               root;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t code;
    };
    // The s suffix makes these std::string literals with their full length. Without it, the case
    // with zero bytes would be cut at the first of them and test something else.
    const Case cases[] = {
        {"a plain value, not an archive", "\x01"s, SysPropertyListErrorCorrupt},
        {"a dictionary without root", "\xa1\x61x\x01"s, SysPropertyListErrorCorrupt},
        {"object without its keys", withRoot("\xd8\x1b\x81\x68TestCard"s), SysPropertyListErrorCorrupt},
        {"class name that is no text", withRoot("\xd8\x1b\x82\x01\xa0"s), SysPropertyListErrorCorrupt},
        {"keys that are no map", withRoot("\xd8\x1b\x82\x68TestCard\x80"s), SysPropertyListErrorCorrupt},
        {"object claiming a billion keys", withRoot("\xd8\x1b\x82\x68TestCard\xba\x40\0\0\0"s),
         SysPropertyListErrorCorrupt},
        {"unknown class",
         withRoot("\xd8\x1b\x82\x64"
                  "Evil\xa0"s),
         SysPropertyListErrorClassNotAllowed},
        {"error whose domain is a number",
         withRoot("\xd8\x1b\x82\x68SysError\xa2\x66"
                  "domain\x01\x64"
                  "code\x01"s),
         SysPropertyListErrorCorrupt},
        {"error without code",
         withRoot("\xd8\x1b\x82\x68SysError\xa1\x66"
                  "domain\x61x"s),
         SysPropertyListErrorCorrupt},
        {"error whose user information is a text",
         withRoot("\xd8\x1b\x82\x68SysError\xa3\x66"
                  "domain\x61x\x64"
                  "code\x01\x68userInfo\x61y"s),
         SysPropertyListErrorCorrupt},
    };
    // Checks the exact code, so a class that is not allowed stays distinct from malformed bytes,
    // even when both arrive in the same header.
    for (const Case& c : cases) {
        Ref<SysError> error;
        EXPECT_FALSE(SysKeyedUnarchiver::unarchive(SysData::fromString(c.bytes), cards(), &error)) << c.name;
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->code(), c.code) << c.name << ": " << error->description();
    }

    // Objects nested far deeper than the limit.
    std::string deep;
    // Repeats an object whose only key is child, so every repetition opens one more level. The
    // innermost child has no value, which makes the bytes incomplete as well.
    for (int i = 0; i < 10000; ++i)
        deep += ("\xd8\x1b\x82\x68TestCard\xa1\x65"
                 "child"s);
    Ref<SysError> error;
    EXPECT_FALSE(SysKeyedUnarchiver::unarchive(SysData::fromString(withRoot(deep)), cards(), &error));
    ASSERT_TRUE(error);
    // The limit is reported although the bytes also end too early, so depth is checked while
    // descending and not after everything has been read.
    EXPECT_EQ(error->code(), SysPropertyListErrorLimitExceeded);
}
