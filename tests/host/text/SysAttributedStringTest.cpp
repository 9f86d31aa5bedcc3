/*
 * Checks attributed strings, mutable and not, whose text is addressed in characters while
 * attributes lie over ranges of it. sample() builds a short string with a multi-byte letter and an
 * emoji, and stretches() walks a string for one key, so tests can compare stored and longest
 * stretches. Later tests cover edits, equality through nested values, and a string as a cache key.
 * The last one applies random edits to a string and to a plain model side by side and compares the
 * two after each step.
 */
#include "ludora/host/base/SysCache.h"
#include "ludora/host/text/SysMutableAttributedString.h"
#include "ludora/host/text/SysSizeValue.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyParagraphStyle.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ludora;

namespace {

/// "Zoë 🎲 ok" with "k" = 1 over "Zoë" and "k" = 2 over the dice: 8 characters, more bytes.
Ref<SysMutableAttributedString> sample() {
    // The escapes make 8 characters out of 12 bytes: ë takes two bytes and the dice four. Index 3,
    // between the two ranges, and indexes 5 to 7 have no "k".
    auto text = make<SysMutableAttributedString>("Zo\u00eb \U0001F3B2 ok");
    text->addAttribute("k", 1, {0, 3});
    text->addAttribute("k", 2, {4, 1});
    return text;
}

// Collects range and value for one key over the whole text, in the order of the walk. Stretches
// without the key come too, with a null value, so sample() gives four: {0, 3}, {3, 1}, {4, 1} and
// {5, 3}. With longest set, breaks made by other keys are ignored.
std::vector<std::pair<TyRange, SysValue>> stretches(const SysAttributedString& text, std::string_view key,
                                                    bool longest = false) {
    std::vector<std::pair<TyRange, SysValue>> result;
    text.enumerateAttributeInRange(
        key, {0, text.length()},
        [&](const SysValue& value, TyRange range, bool&) {
            result.push_back({range, value});
        },
        longest);
    return result;
}

} // namespace

TEST(SysAttributedString, CountsCharactersNotBytes) {
    auto text = sample();
    EXPECT_EQ(text->length(), 8u);
    EXPECT_GT(text->string().size(), 8u);
    EXPECT_EQ(text->substring({4, 1}), "\U0001F3B2");
    EXPECT_EQ(text->attributedSubstringFromRange({2, 3})->string(), "\u00eb \U0001F3B2");
    TyRange range;
    EXPECT_EQ(text->attributeAtIndex("k", 4, &range), SysValue(2));
    EXPECT_EQ(range, (TyRange{4, 1}));
    EXPECT_TRUE(text->attributeAtIndex("k", 3).isNull());
    EXPECT_THROW(text->attributesAtIndex(8), std::out_of_range);
    EXPECT_THROW(text->attributedSubstringFromRange({6, 3}), std::out_of_range);
    EXPECT_EQ(make<SysAttributedString>(std::string("a\xff"))->string(), "a\uFFFD") << "bad bytes are repaired";
}

TEST(SysAttributedString, StoredStretchesSplitOnAnyKeyAndLongestOnesJoin) {
    auto text = sample();
    text->addAttribute("other", "x", {1, 1}); // splits the "k" = 1 stretch into three as stored
    auto stored = stretches(*text, "k");
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[0].first, (TyRange{0, 1}));
    EXPECT_EQ(stored[1].first, (TyRange{1, 1}));
    EXPECT_EQ(stored[2].first, (TyRange{2, 1}));
    auto longest = stretches(*text, "k", true);
    ASSERT_EQ(longest.size(), 4u);
    EXPECT_EQ(longest[0], (std::pair<TyRange, SysValue>{{0, 3}, 1}));
    EXPECT_EQ(longest[1].first, (TyRange{3, 1}));
    EXPECT_TRUE(longest[1].second.isNull());

    // The extra range {1, 6} limits the search to indexes 1 to 6. The full stretch is {0, 3}, so
    // {1, 2} is what remains of it.
    TyRange within;
    EXPECT_EQ(text->attributeAtIndex("k", 1, &within, {1, 6}), SysValue(1));
    EXPECT_EQ(within, (TyRange{1, 2})) << "the longest stretch is held within the range asked";

    int visited = 0;
    text->enumerateAttributesInRange({0, 8}, [&](const SysAttributes&, TyRange, bool& stop) { stop = ++visited == 2; });
    EXPECT_EQ(visited, 2) << "a visitor can stop the walk";
}

TEST(SysAttributedString, ChangesKeepOtherKeysAndRunsJoinWhenEqualAgain) {
    auto text = sample();
    // This overwrites the dice's 2, so all 8 characters have 1. Removing the key at index 3 cuts
    // the run into {0, 3}, {3, 1} and {4, 4}, and adding it back must merge the three.
    text->addAttribute("k", 1, {3, 5});
    text->removeAttribute("k", {3, 1});
    text->addAttribute("k", 1, {3, 1});
    auto runs = stretches(*text, "k");
    ASSERT_EQ(runs.size(), 1u) << "equal neighbours are one run again";
    EXPECT_EQ(runs[0].first, (TyRange{0, 8}));

    // setAttributes replaces the whole set in its range, unlike addAttribute, so "k" goes from
    // indexes 0 and 1 and stays at 2.
    text->setAttributes({{"only", true}}, {0, 2});
    EXPECT_TRUE(text->attributeAtIndex("k", 0).isNull());
    EXPECT_EQ(text->attributeAtIndex("k", 2), SysValue(1));

    text->appendString(" more", {{"k", 1}});
    EXPECT_EQ(text->length(), 13u);
    EXPECT_EQ(text->attributeAtIndex("k", 12), SysValue(1));
    EXPECT_THROW(text->addAttribute("k", 3, {10, 4}), std::out_of_range);
}

TEST(SysAttributedString, EqualityAndHashIncludeAttributesOfEveryType) {
    auto style = make<TyParagraphStyle>(TyParagraphStyle::Settings{TyTextAlignment::centered});
    // Each call makes new font, size and nested string objects, so equality has to compare
    // contents, not addresses. The offset is all that sets c apart from a and b.
    auto build = [&](double offset) {
        auto text = make<SysMutableAttributedString>("Name");
        text->addAttributes({{"TyFont", TyFont::fontWithName("Georgia", 14)},
                             {"TyParagraphStyle", style},
                             {"size", make<SysSizeValue>(DwSize{0, offset})},
                             {"nested", make<SysAttributedString>("…")}},
                            {0, 4});
        return text->copy();
    };
    auto a = build(1), b = build(1), c = build(2);
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*c));
    EXPECT_FALSE(a->isEqual(*make<SysAttributedString>("Name")));

    // Equal strings are one key of a memory cache.
    SysCache cache;
    // The object comes first and the key second. b was not stored itself, yet it finds the entry
    // through its equal hash and contents.
    cache.setObjectForKey(make<SysSizeValue>(DwSize{1, 1}), Ref<SysObject>(a));
    EXPECT_TRUE(cache.objectForKey(Ref<SysObject>(b)));
    EXPECT_FALSE(cache.objectForKey(Ref<SysObject>(c)));
}

TEST(SysAttributedString, RandomEditsMatchAModelOfOneSetOfAttributesPerCharacter) {
    const std::string text = "ab\u00e7d\U0001F600fgh\u05e9jklmnop";
    auto string = make<SysMutableAttributedString>(text);
    std::vector<SysAttributes> model(string->length());
    unsigned seed = 12345;
    auto next = [&](unsigned bound) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same in each run and a
        // failing step can be repeated. The low bits are shifted away because they repeat after
        // short periods in such a generator.
        seed = seed * 1664525 + 1013904223;
        return (seed >> 10) % bound;
    };
    const char* keys[] = {"a", "b", "c"};
    for (int step = 0; step < 400; ++step) {
        // location is initialised before length, which depends on it. The range may be empty or
        // reach the end but not pass it: at location 15, length is 0 or 1.
        std::size_t location = next(unsigned(model.size())), length = next(unsigned(model.size() - location) + 1);
        TyRange range{location, length};
        std::string key = keys[next(3)];
        int value = int(next(3));
        switch (next(3)) {
        case 0:
            string->addAttribute(key, value, range);
            for (std::size_t i = location; i < location + length; ++i)
                model[i][key] = value;
            break;
        case 1:
            string->removeAttribute(key, range);
            for (std::size_t i = location; i < location + length; ++i)
                model[i].erase(key);
            break;
        default:
            string->setAttributes({{key, value}}, range);
            for (std::size_t i = location; i < location + length; ++i)
                model[i] = {{key, value}};
        }
        for (std::size_t i = 0; i < model.size(); ++i) {
            // The reported range must include i and take in no character whose set differs, or a
            // caller skipping ahead by it would miss a change.
            TyRange effective;
            ASSERT_EQ(string->attributesAtIndex(i, &effective), model[i]) << "step " << step << " index " << i;
            ASSERT_TRUE(effective.contains(i));
            for (std::size_t j = effective.location; j < effective.end(); ++j)
                ASSERT_EQ(model[j], model[i]);
        }
        // Stored stretches are as long as they can be: neighbours differ.
        std::vector<SysAttributes> stretches;
        string->enumerateAttributesInRange({0, string->length()}, [&](const SysAttributes& attributes, TyRange, bool&) {
            stretches.push_back(attributes);
        });
        for (std::size_t i = 1; i < stretches.size(); ++i)
            ASSERT_NE(stretches[i - 1], stretches[i]);
    }
    EXPECT_TRUE(string->copy()->isEqual(*string));
}
