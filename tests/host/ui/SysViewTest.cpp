/*
 * Checks the geometry, tree and layout rules of a single view class. Most tests build a few views
 * by hand and compare frames or subview lists after each change, and a driver is brought in where
 * a window matters, for conversion, window notices and deferred layout. Steps within a test build
 * on each other, so expected values depend on the order of the lines above them.
 */
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Counts what the toolkit asks of it.
class ProbeView : public SysView {
public:
    using SysView::SysView;
    // Both count calls from outside after construction: a virtual call made in the base
    // constructor would not reach these overrides, so the starting frame is not counted.
    int frames = 0, layouts = 0;
    // Runs inside the layout pass, which lets a test change the view while it is being laid out.
    // Empty means nothing extra happens.
    std::function<void()> onLayout;
    void setFrame(const DwRect& frame) override {
        frames++;
        SysView::setFrame(frame);
    }
    void layoutSubviews() override {
        layouts++;
        if (onLayout)
            onLayout();
    }
};

TEST(SysView, FrameBoundsAndCentreFollowEachOther) {
    auto view = make<SysView>(DwRect{10, 20, 100, 50});
    EXPECT_EQ(view->center(), (DwPoint{60, 45}));
    EXPECT_EQ(view->bounds(), (DwRect{0, 0, 100, 50}));
    // The centre stays at (60, 45), so a size of 40 by 20 puts the frame at 60 - 20 = 40 and 45 -
    // 10 = 35. The bounds origin (5, 5) affects the view's content and not its frame.
    view->setBounds({5, 5, 40, 20});
    EXPECT_EQ(view->frame(), (DwRect{40, 35, 40, 20})) << "a new size keeps the centre";
    view->setCenter({0, 0});
    EXPECT_EQ(view->frame(), (DwRect{-20, -10, 40, 20}));
    // Scaling works about the centre: 40 by 20 doubles to 80 by 40 around (0, 0), which starts at
    // (-40, -20).
    view->setTransform(DwTransform::scaling(2, 2));
    EXPECT_EQ(view->frame(), (DwRect{-40, -20, 80, 40}));
    EXPECT_EQ(make<SysView>()->frame(), DwRect{});
}

TEST(SysView, ConvertsThroughBoundsOriginsAndTransforms) {
    SysUIDriver driver;
    auto outer = make<SysView>(DwRect{10, 10, 200, 200});
    outer->setBounds({0, 50, 200, 200}); // scrolled down by 50
    auto inner = make<SysView>(DwRect{20, 60, 40, 40});
    inner->setTransform(DwTransform::scaling(2, 2));
    driver.window()->addSubview(outer);
    outer->addSubview(inner);
    // inner's centre (40, 80) in outer is (40, 30) on outer's screen area, so (50, 40) in the window.
    EXPECT_EQ(inner->convertPointToView({20, 20}, nullptr), (DwPoint{50, 40}));
    EXPECT_EQ(inner->convertPointFromView({50, 40}, nullptr), (DwPoint{20, 20}));
    // Half of 40 points, doubled by the transform, is 40, so the corner lies at (40 - 40, 80 - 40)
    // in outer. The window conversion below then takes off the 50 of scrolling and adds outer's
    // own 10, giving (10, 0).
    EXPECT_EQ(inner->convertPointToView({0, 0}, outer), (DwPoint{0, 40}));
    EXPECT_EQ(inner->convertRectToView({0, 0, 40, 40}, nullptr), (DwRect{10, 0, 80, 80}));
    EXPECT_EQ(outer->convertRectFromView({10, 0, 80, 80}, nullptr), (DwRect{0, 40, 80, 80}));
}

TEST(SysView, AutoresizingStretchesAndMovesTheFlexibleParts) {
    // The child is placed in a parent of the first size, then the parent takes the grown frame. In
    // the first case the parent widens by 50, and with only the width flexible the child takes it
    // all: 80 becomes 130 and both margins stay 10.
    struct Case {
        unsigned mask;
        DwRect parent, child, grownParent, expected;
    };
    const Case cases[] = {
        {SysViewAutoresizingFlexibleWidth, {0, 0, 100, 100}, {10, 10, 80, 20}, {0, 0, 150, 100}, {10, 10, 130, 20}},
        {SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight,
         {0, 0, 100, 100},
         {10, 10, 80, 80},
         {0, 0, 50, 200},
         {10, 10, 30, 180}},
        {SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleTopMargin,
         {0, 0, 100, 100},
         {0, 60, 100, 40},
         {0, 0, 200, 150},
         {0, 110, 200, 40}},
        {SysViewAutoresizingFlexibleLeftMargin, {0, 0, 100, 100}, {60, 0, 40, 10}, {0, 0, 300, 100}, {260, 0, 40, 10}},
        {SysViewAutoresizingNone, {0, 0, 100, 100}, {60, 0, 40, 10}, {0, 0, 300, 100}, {60, 0, 40, 10}},
        // From a parent of no size: the width grows by all of the parent's.
        {SysViewAutoresizingFlexibleWidth, {0, 0, 0, 0}, {0, 0, 0, 30}, {0, 0, 320, 30}, {0, 0, 320, 30}},
        // A child made 10 narrower than a parent of no size.
        {SysViewAutoresizingFlexibleWidth, {0, 0, 0, 44}, {5, 0, -10, 44}, {0, 0, 300, 44}, {5, 0, 290, 44}},
        // Both margins flexible with nothing to share in proportion: shared equally.
        {SysViewAutoresizingFlexibleLeftMargin | SysViewAutoresizingFlexibleRightMargin,
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {0, 0, 100, 0},
         {50, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto parent = make<SysView>(c.parent);
        auto child = make<ProbeView>(c.child);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame(c.grownParent);
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask << " to " << c.grownParent.description();
        EXPECT_EQ(child->frames, 1) << "the child's own setFrame places it";
    }
}

TEST(SysView, SubviewOrderAndTreeChanges) {
    auto root = make<SysView>(DwRect{0, 0, 10, 10});
    auto a = make<SysView>(), b = make<SysView>(), c = make<SysView>(), d = make<SysView>();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewBelowSubview(c, b);
    EXPECT_EQ(root->subviews(), (std::vector<Ref<SysView>>{a, c, b}));
    // Inserting a view that is already a subview moves it and leaves no second entry. The list
    // runs from back to front.
    root->insertSubviewBelowSubview(b, a);
    EXPECT_EQ(root->subviews(), (std::vector<Ref<SysView>>{b, a, c}));
    root->insertSubviewAboveSubview(b, c);
    EXPECT_EQ(root->subviews(), (std::vector<Ref<SysView>>{a, c, b}));
    root->bringSubviewToFront(a);
    root->sendSubviewToBack(b);
    EXPECT_EQ(root->subviews(), (std::vector<Ref<SysView>>{b, c, a}));
    root->addSubview(a);
    EXPECT_EQ(root->subviews().back(), a);

    auto other = make<SysView>();
    // Adding to a new parent also takes the view out of the old one, as the check of root's list
    // shows.
    other->addSubview(c);
    EXPECT_EQ(c->superview(), other);
    EXPECT_EQ(root->subviews(), (std::vector<Ref<SysView>>{b, a}));
    c->addSubview(d);
    d->addSubview(other); // would make a loop: refused
    EXPECT_EQ(other->superview(), nullptr);
    d->setTag(7);
    // The search goes down through c to d, two levels below other; root no longer has that branch
    // and finds nothing.
    EXPECT_EQ(other->viewWithTag(7), d);
    EXPECT_EQ(root->viewWithTag(7), nullptr);
    c->removeFromSuperview();
    EXPECT_TRUE(other->subviews().empty());
    EXPECT_EQ(c->superview(), nullptr);
}

TEST(SysView, DidMoveToWindowReachesTheWholeSubtree) {
    // Notes for each call whether there is a window at that moment, so entering gives true and
    // leaving gives false. Joining a parent that is itself in no window gives no call.
    struct Watch : SysView {
        std::vector<bool> moves;
        void didMoveToWindow() override { moves.push_back(window() != nullptr); }
    };
    SysUIDriver driver;
    auto parent = make<SysView>();
    auto child = make<Watch>();
    parent->addSubview(child);
    EXPECT_TRUE(child->moves.empty());
    driver.window()->addSubview(parent);
    parent->removeFromSuperview();
    EXPECT_EQ(child->moves, (std::vector<bool>{true, false}));
    EXPECT_EQ(child->window(), nullptr);
}

TEST(SysView, LayoutIsLazyAndSafeToReenter) {
    SysUIDriver driver;
    auto view = make<ProbeView>(DwRect{0, 0, 100, 100});
    driver.window()->addSubview(view);
    driver.render();
    // The number of passes in the first render is not fixed here, so later checks count from this
    // base.
    int after = view->layouts;
    EXPECT_FALSE(view->needsLayout());
    view->setFrame({0, 0, 100, 100});
    EXPECT_FALSE(view->needsLayout()) << "an unchanged size asks for nothing";
    view->setFrame({0, 0, 120, 100});
    view->setFrame({0, 0, 140, 100});
    EXPECT_TRUE(view->needsLayout());
    EXPECT_EQ(view->layouts, after) << "layout waits for the window";
    // A layout that places the view again, which asks for layout again, settles.
    view->onLayout = [&] {
        // The first pass changes the width from 140 to 150 and so asks for another. In that one
        // the size is already 150, nothing new is asked, and the nesting ends; hence at most two
        // passes.
        view->setFrame({0, 0, 150, 100});
        view->layoutIfNeeded();
    };
    driver.render();
    EXPECT_FALSE(view->needsLayout());
    EXPECT_LE(view->layouts - after, 2);
    EXPECT_EQ(view->frame().size.width, 150);
}

TEST(SysView, SizeToFitTakesTheFittingSize) {
    struct Fitting : SysView {
        DwSize sizeThatFits(DwSize) const override { return {33, 11}; }
    };
    auto view = make<Fitting>();
    view->setFrame({5, 6, 100, 100});
    // The origin (5, 6) stays where it is, unlike with setBounds, which keeps the centre.
    view->sizeToFit();
    EXPECT_EQ(view->frame(), (DwRect{5, 6, 33, 11}));
}

} // namespace
} // namespace ludora
