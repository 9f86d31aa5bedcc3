/*
 * Sends typed actions from a view two levels deep and checks that they climb the responder chain
 * to a view controller that has registered handlers for them. Chain hangs the taker on the outer
 * view, so a search from the inner view has to pass through its superview first. The taker records
 * the arguments its handlers get, and the tests compare these records with what was sent. A null
 * object, a chain without a handler and a null responder are tried as well.
 */
#include "ludora/controls/LDActionRouting.h"

#include "ludora/host/ui/SysView.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

inline const SysAction<int> setTimeScope{"setTimeScope:"};
inline const SysAction<Ref<SysObject>> showItem{"showItem:"};
inline const SysAction<Ref<SysView>, int> showMore{"showMoreInSection:"};

/// A responder above the views that takes the actions and notes what it got.
class Taker : public SysResponder {
public:
    std::vector<int> scopes;
    std::vector<Ref<SysObject>> items;
    std::vector<std::pair<Ref<SysView>, int>> more;
    void didConstruct() override {
        // Each std::function must spell out the same argument types as its action, since the
        // action's type list is what the send is checked against.
        handleAction(setTimeScope, std::function<void(int)>([this](int scope) { scopes.push_back(scope); }));
        handleAction(showItem,
                     std::function<void(Ref<SysObject>)>([this](Ref<SysObject> item) { items.push_back(item); }));
        handleAction(showMore, std::function<void(Ref<SysView>, int)>(
                                   [this](Ref<SysView> table, int section) { more.emplace_back(table, section); }));
    }
};

struct Chain {
    Ref<Taker> taker = make<Taker>();
    Ref<SysView> outer = make<SysView>();
    Ref<SysView> inner = make<SysView>();
    Chain() {
        outer->setViewController(taker);
        outer->addSubview(inner);
    }
};

TEST(LDActionRouting, FindsTheTakerUpTheChainAndCarriesTypedArguments) {
    Chain chain;
    EXPECT_EQ(_ldTargetForActionViaResponder(setTimeScope, chain.inner), chain.taker);
    EXPECT_TRUE(_ldSendActionViaResponder(setTimeScope, chain.inner, 2));
    // Arguments after the starting responder reach the handler in order: the outer view arrives as
    // `table` and 3 as `section`.
    EXPECT_TRUE(_ldSendActionViaResponder(showMore, chain.inner, chain.outer, 3));
    EXPECT_EQ(chain.taker->scopes, std::vector<int>{2});
    ASSERT_EQ(chain.taker->more.size(), 1u);
    EXPECT_EQ(chain.taker->more[0], std::make_pair(chain.outer, 3));
}

TEST(LDActionRouting, WithoutAnObjectTheStartingResponderGoesInItsPlace) {
    Chain chain;
    auto item = make<SysObject>();
    EXPECT_TRUE(_ldSendActionViaResponderWithObject(showItem, chain.inner, item));
    EXPECT_TRUE(_ldSendActionViaResponderWithObject(showItem, chain.inner, Ref<SysObject>{}));
    ASSERT_EQ(chain.taker->items.size(), 2u);
    EXPECT_EQ(chain.taker->items[0], item);
    EXPECT_EQ(chain.taker->items[1], chain.inner);
}

TEST(LDActionRouting, NoTakerMeansNoAndNothingIsCalled) {
    auto alone = make<SysView>();
    EXPECT_EQ(_ldTargetForActionViaResponder(setTimeScope, alone), nullptr);
    EXPECT_FALSE(_ldSendActionViaResponder(setTimeScope, alone, 1));
    // The null object would be replaced by the starting view, but with no handler up the chain the
    // answer is still no.
    EXPECT_FALSE(_ldSendActionViaResponderWithObject(showItem, alone, Ref<SysObject>{}));
    EXPECT_FALSE(_ldSendActionViaResponder(setTimeScope, Ref<SysResponder>{}, 1)) << "no responder at all";
}

} // namespace
} // namespace ludora
