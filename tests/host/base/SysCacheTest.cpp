/*
 * Tests which entries SysCache keeps and which it drops. Limits on count and total cost push out
 * old entries, keys may be strings or objects compared by value, and a memory warning sent through
 * SysApplication empties the caches that are alive. The helper types supply values with equality
 * and a hash, and an object that owns a cache, so that emptying one cache destroys another.
 */
#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysValue.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

struct Token : SysObject {
    explicit Token(int value)
        : value(value) {}
    int value;
    // Object keys are matched through this and hash, which must agree: equal values have to give
    // equal hashes or a lookup would miss.
    bool isEqual(const SysObject& other) const override {
        auto* token = dynamic_cast<const Token*>(&other);
        return token && token->value == value;
    }
    std::size_t hash() const override { return std::hash<int>()(value); }
};

// An object that owns a cache of its own, as an image source does.
struct Holder : SysObject {
    Ref<SysCache> inner = make<SysCache>("inner");
};

} // namespace

TEST(SysCache, CountAndCostLimitsLetTheLeastRecentlyUsedGo) {
    auto cache = make<SysCache>("test");
    cache->setCountLimit(2);
    cache->setObjectForKey(make<Token>(1), "a");
    cache->setObjectForKey(make<Token>(2), "b");
    // This lookup counts as a use. Without it a would be the oldest entry, and storing c under a
    // limit of 2 would drop a instead of b.
    EXPECT_TRUE(cache->objectForKey("a")); // a is now the more recent
    cache->setObjectForKey(make<Token>(3), "c");
    EXPECT_TRUE(cache->objectForKey("a"));
    EXPECT_FALSE(cache->objectForKey("b"));
    EXPECT_EQ(cache->count(), 2u);

    // A count limit of 0 means no limit, so only the cost decides from here on.
    cache->setCountLimit(0);
    cache->setTotalCostLimit(10);
    cache->setObjectForKey(make<Token>(4), "d", 6);
    // The costs 6 + 6 = 12 exceed 10, so the older d goes and e stays with 6.
    cache->setObjectForKey(make<Token>(5), "e", 6);
    EXPECT_FALSE(cache->objectForKey("d")) << "the total cost went over its limit";
    EXPECT_EQ(cache->objectForKey<Token>("e")->value, 5);
    cache->setObjectForKey(make<Token>(6), "e", 1);
    EXPECT_EQ(cache->objectForKey<Token>("e")->value, 6) << "a second store replaces the first";
}

TEST(SysCache, ObjectKeysCompareByValueAndNotLikeStrings) {
    auto cache = make<SysCache>();
    cache->setObjectForKey(make<Token>(10), Ref<SysObject>(make<Token>(7)));
    EXPECT_EQ(cache->objectForKey<Token>(Ref<SysObject>(make<Token>(7)))->value, 10);
    EXPECT_FALSE(cache->objectForKey(Ref<SysObject>(make<Token>(8))));
    // The string "7" and a Token holding 7 are different keys, even though their text would look
    // alike.
    EXPECT_FALSE(cache->objectForKey("7"));
    cache->setObjectForKey(nullptr, Ref<SysObject>(make<Token>(7)));
    EXPECT_EQ(cache->count(), 0u) << "storing null removes";
}

TEST(SysCache, AMemoryWarningEmptiesEveryCacheEvenOneInsideAnother) {
    auto outer = make<SysCache>("outer");
    auto holder = make<Holder>();
    holder->inner->setObjectForKey(make<Token>(1), "x");
    std::weak_ptr<SysCache> inner = holder->inner;
    // Moving the holder leaves the outer cache as its only owner, so emptying that cache ends the
    // holder and the inner cache with it.
    outer->setObjectForKey(std::move(holder), "holder");
    SysApplication::didReceiveMemoryWarning(); // ends the holder and its cache while caches are emptied
    EXPECT_EQ(outer->count(), 0u);
    // The weak pointer shows that the inner cache is really destroyed and not just emptied.
    EXPECT_TRUE(inner.expired());
}
