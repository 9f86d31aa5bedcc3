/*
 * Checks what a navigation bar shows at its left end, middle and right end for a stack of items,
 * and how the buttons made from those items react to taps. The tests start from a Scene with two
 * items, of which the last is on top and the one below it gives the back button its title. After
 * changing an item they mostly render before looking, so that the bar can bring its views up to
 * date.
 */
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationButton.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

struct Scene {
    Scene() {
        bar = make<SysNavigationBar>(DwRect{0, 0, 320, 44});
        driver.window()->addSubview(bar);
        first = make<SysNavigationItem>("Games");
        second = make<SysNavigationItem>("Scores");
        bar->setItemsAnimated({first, second}, false);
        driver.render();
    }
    std::string leftTitle() const {
        // Gives an empty string both for no left view and for one that is not a button, so the
        // tests check backButton() separately.
        auto* button = dynamic_cast<SysButton*>(bar->leftView().get());
        return button ? button->titleForState(SysControlStateNormal).value_or("") : "";
    }
    // Declared first, so the driver exists before the constructor adds the bar to its window, and
    // it is destroyed after the references to the bar and items.
    SysUIDriver driver;
    Ref<SysNavigationBar> bar;
    Ref<SysNavigationItem> first, second;
};

TEST(SysNavigationBar, TheLeftEndShowsTheBackButtonUnlessTheItemSaysOtherwise) {
    Scene s;
    EXPECT_EQ(s.leftTitle(), "Games");
    EXPECT_EQ(s.bar->leftView(), s.bar->backButton());

    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::string left;
        bool back;
    };
    // Each change is applied to a Scene of its own, so none of them builds on another. The left
    // item shows that a filled left end does not imply a back button.
    const Case cases[] = {
        {"a back item's title",
         [](Scene& s) {
             s.first->setBackBarButtonItem(make<SysBarButtonItem>("All", SysBarButtonItemStyle::plain, nullptr));
         },
         "All", true},
        {"a left item",
         [](Scene& s) {
             s.second->setLeftBarButtonItem(make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, nullptr));
         },
         "Cancel", false},
        {"a hidden back button", [](Scene& s) { s.second->setHidesBackButton(true); }, "", false},
        {"a lone item", [](Scene& s) { s.bar->setItemsAnimated({s.first}, false); }, "", false},
    };
    for (const Case& c : cases) {
        Scene t;
        c.change(t);
        t.driver.render();
        EXPECT_EQ(t.leftTitle(), c.left) << c.what;
        EXPECT_EQ(t.bar->backButton() != nullptr, c.back) << c.what;
    }
}

TEST(SysNavigationBar, TheTitleFollowsTheTopItemAndATitleViewTakesItsPlace) {
    Scene s;
    auto* label = dynamic_cast<SysLabel*>(s.bar->titleView().get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Scores");
    s.second->setTitle("Today");
    s.driver.render();
    EXPECT_TRUE(s.driver.find("Today"));
    EXPECT_FALSE(s.driver.find("Scores"));
    auto custom = make<SysView>(DwRect{0, 0, 100, 30});
    s.second->setTitleView(custom);
    s.driver.render();
    EXPECT_EQ(s.bar->titleView(), custom);
    // (320 - 100) / 2 = 110 and (44 - 30) / 2 = 7; the view keeps its own size.
    EXPECT_EQ(custom->frame(), (DwRect{110, 7, 100, 30})) << "centred in the bar";
}

TEST(SysNavigationBar, ItemButtonsRunTheirActionsWhileEnabledAndSet) {
    Scene s;
    int taps = 0;
    auto play =
        make<SysBarButtonItem>("Play", SysBarButtonItemStyle::done, [&](const Ref<SysBarButtonItem>&) { ++taps; });
    s.second->setRightBarButtonItem(play);
    s.driver.render();
    s.driver.tap(s.driver.find("Play"));
    EXPECT_EQ(taps, 1);

    play->setEnabled(false);
    s.driver.render();
    // Fetched again after rendering, as the bar may have made a new view for the item.
    auto* button = dynamic_cast<SysControl*>(s.bar->rightView().get());
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    s.driver.tap(s.driver.find("Play"));
    EXPECT_EQ(taps, 1);

    // Enabled again first, so that the next tap is stopped by the missing action and not by the
    // disabled state.
    play->setEnabled(true);
    play->setAction(nullptr);
    s.driver.render();
    s.driver.tap(s.driver.find("Play"));
    EXPECT_EQ(taps, 1) << "a cleared action does nothing";
    // The right view ends 5 points before the bar's edge at 320.
    EXPECT_EQ(s.bar->rightView()->frame().maxX(), 315);
}

TEST(SysNavigationBar, ACustomViewStandsAsItIsAndHearsEnabled) {
    Scene s;
    auto control = make<SysButton>(DwRect{0, 0, 60, 30});
    auto spinner = make<SysView>(DwRect{40, 5, 20, 20});
    control->addSubview(spinner);
    auto item = make<SysBarButtonItem>(control);
    s.second->setRightBarButtonItem(item);
    s.driver.render();
    EXPECT_EQ(s.bar->rightView(), control);
    // The view keeps its size: with the margin of 5 its left edge is at 320 - 5 - 60 = 255, and
    // (44 - 30) / 2 = 7 centres it vertically.
    EXPECT_EQ(control->frame(), (DwRect{255, 7, 60, 30}));
    EXPECT_EQ(spinner->superview(), control) << "its subviews stay";
    // Passed straight on to the control, with no render in between.
    item->setEnabled(false);
    EXPECT_FALSE(control->isEnabled());

    auto plain = make<SysView>(DwRect{0, 0, 40, 30});
    auto other = make<SysBarButtonItem>(plain);
    // A plain view has no enabled state of its own, so the item turns off its user interaction
    // instead. This works without the item being in a bar.
    other->setEnabled(false);
    EXPECT_FALSE(plain->isUserInteractionEnabled());
}

TEST(SysNavigationBar, TheSystemItemsNameThemselves) {
    EXPECT_EQ(SysBarButtonItem(SysBarButtonSystemItem::cancel, nullptr).displayTitle(), "Cancel");
    EXPECT_EQ(SysBarButtonItem(SysBarButtonSystemItem::add, nullptr).displayTitle(), "+");
    EXPECT_EQ(SysBarButtonItem("Edit", SysBarButtonItemStyle::plain, nullptr).displayTitle(), "Edit");
}

TEST(SysNavigationBar, AnItemAlsoSendsItsTargetItsActionWhileTheTargetLives) {
    // Static because a local struct may not use its function's automatic variables, and because
    // the item is given the address of this action below.
    static const SysAction<> edit{"edit"};
    struct Target : SysResponder {
        int edits = 0;
        void didConstruct() override {
            handleAction(edit, std::function<void()>([this] { ++edits; }));
        }
    };
    Scene s;
    int taps = 0;
    auto item =
        make<SysBarButtonItem>("Edit", SysBarButtonItemStyle::bordered, [&](const Ref<SysBarButtonItem>&) { ++taps; });
    auto target = make<Target>();
    item->setTarget(target);
    item->setTargetAction(&edit);
    s.second->setRightBarButtonItem(item);
    s.driver.render();
    s.driver.tap(s.driver.find("Edit"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(target->edits, 1);
    // The item does not keep its target alive, so the target ends here. Its counter is gone with
    // it; the next tap can only show that the item's own closure still runs.
    target.reset();
    s.driver.tap(s.driver.find("Edit"));
    EXPECT_EQ(taps, 2) << "a target that has gone is not sent to";
}

} // namespace
} // namespace ludora
