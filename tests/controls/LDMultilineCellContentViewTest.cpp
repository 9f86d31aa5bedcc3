/*
 * Checks how a multi-line cell content view divides its bounds into picture, text and disclosure
 * areas, and what it draws there. Some tests call the rectangle methods directly with made-up
 * bounds. Others draw into a bitmap or a window and look for pixels where the chevron belongs, or
 * record the rectangles passed to the line drawing hook. Insets, image size, disclosure style and
 * confirmation button rectangle all feed the same geometry, so the expected numbers are sums of
 * the values set just before.
 */
#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/controls/LDDisclosureIndicatorAdditions.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysAttributedString.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

Ref<SysImage> picture(double width, double height) {
    auto context = DwContext::createBitmap({width, height}, 1);
    context->setFillColor(DwColor::rgba(1, 0, 0));
    context->fillRect({0, 0, width, height});
    return SysImage::imageWithDwImage(context->makeImage());
}

/// Draws the view as its window would, into a picture of its bounds.
Ref<DwImage> drawn(const Ref<SysView>& view) {
    // drawRect is given no context and draws into the current one, so the bitmap has to be pushed
    // first. The pop must follow, or later drawing would still land in this bitmap.
    auto context = DwContext::createBitmap(view->bounds().size, 1);
    DwContext::pushCurrent(context);
    view->drawRect(view->bounds());
    DwContext::popCurrent();
    return context->makeImage();
}

// The far edges are left out, as a rectangle from 10 to 20 covers pixels 10 to 19. Alpha of 0.1 or
// less does not count, so a faint trace at an edge is not taken for ink.
bool anyInkIn(const Ref<DwImage>& image, const DwRect& rect) {
    for (int y = int(rect.minY()); y < int(rect.maxY()); y++)
        for (int x = int(rect.minX()); x < int(rect.maxX()); x++)
            if (image->pixelAt(x, y).alpha > 0.1)
                return true;
    return false;
}

/// Notes the rectangles the lines are drawn in, and may move them.
class RecordingLines : public LDMultilineCellContentView {
public:
    using LDMultilineCellContentView::LDMultilineCellContentView;
    std::vector<DwRect> rects;
    std::vector<bool> flags;
    double shift = 0;
    void drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool highlighted) override {
        // The rectangle is noted before the shift, so the tests see what the view worked out. The
        // parameter is a reference, which is how an override can hand a moved rectangle back.
        rects.push_back(rect);
        flags.push_back(highlighted);
        rect.origin.x += shift;
    }
};

TEST(LDMultilineCellContentView, FactoriesSetUpTheLinesAndLinesPastTheEndAreIgnored) {
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    auto three = LDMultilineCellContentView::threeLineContentViewWithTheme(theme);
    ASSERT_EQ(three->lines().size(), 3u);
    EXPECT_EQ(three->theme(), theme);
    EXPECT_EQ(three->lineAtIndex(1)->offset(), (DwSize{0, 18}));
    EXPECT_TRUE(three->lineAtIndex(0)->highlightedColor());
    EXPECT_FALSE(three->lineAtIndex(1)->highlightedColor());
    EXPECT_EQ(three->contentInsets(), (DwEdgeInsets{6, 6, 6, 6}));
    EXPECT_EQ(three->imageInsets(), (DwEdgeInsets{0, 4, 0, 4}));
    EXPECT_EQ(three->contentMode(), SysViewContentMode::redraw);
    // Index 3 is one past the last of three lines. Reading there gives null, and setting a text
    // there must leave the existing lines alone.
    EXPECT_EQ(three->lineAtIndex(3), nullptr);
    three->setTextForLine("nowhere", 3);
    for (const auto& line : three->lines())
        EXPECT_FALSE(line->text());

    auto one = LDMultilineCellContentView::oneLineContentViewWithTheme(theme);
    ASSERT_EQ(one->lines().size(), 1u);
    EXPECT_EQ(one->lineAtIndex(0)->offset(), (DwSize{0, 17}));
    EXPECT_EQ(one->imageInsets(), DwEdgeInsets{});
}

TEST(LDMultilineCellContentView, AccessibilityAndReuse) {
    auto view = LDMultilineCellContentView::threeLineContentViewWithTheme(LDUITheme::sharedTheme());
    view->setTextForLine("Pia", 1);
    view->setTextForLine("Played Tiles today", 2);
    EXPECT_TRUE(view->isAccessibilityElement());
    EXPECT_EQ(view->accessibilityLabel(), "Pia, Played Tiles today, ");

    // A line can hold plain or styled text, so both kinds are set before the reuse. Clearing only
    // one of them would leave the former row's words in the cell.
    view->setAttributedTextForLine(make<SysAttributedString>("styled"), 0);
    view->setImage(picture(29, 29));
    view->setRepresentedObject(make<SysObject>());
    view->setDisclosureStyle(LDDisclosureStyle::chevron);
    view->prepareForReuse();
    for (const auto& line : view->lines()) {
        EXPECT_FALSE(line->text());
        EXPECT_FALSE(line->attributedText()) << "styled text goes too";
    }
    EXPECT_FALSE(view->image());
    EXPECT_FALSE(view->representedObject());
    EXPECT_EQ(view->disclosureStyle(), LDDisclosureStyle::none);
    EXPECT_EQ(view->accessibilityLabel(), "");
}

TEST(LDMultilineCellContentView, TheContentEndsBeforeTheChevronOrTheConfirmationButton) {
    auto view = make<LDMultilineCellContentView>(3);
    view->setFrame({0, 0, 320, 44});
    view->setContentInsets({6, 6, 6, 6});
    DwRect bounds = view->bounds();
    // The insets take 6 from each side: 320 - 12 = 308 and 44 - 12 = 32.
    EXPECT_EQ(view->contentRectForBounds(bounds), (DwRect{6, 6, 308, 32}));

    double chevronX = _ldRectForDisclosureIndicatorInBounds(view, bounds).minX();
    // The space style keeps the same room free as the chevron does, so texts in rows of either
    // style end at the same x.
    for (auto style : {LDDisclosureStyle::space, LDDisclosureStyle::chevron}) {
        view->setDisclosureStyle(style);
        EXPECT_EQ(view->contentRectForBounds(bounds).maxX(), chevronX - 6);
    }
    // The style is still chevron here, yet the button's left edge now sets the limit: 240 - 6 =
    // 234.
    view->setConfirmationButtonRect({240, 0, 80, 44});
    EXPECT_TRUE(view->showingConfirmationButton());
    EXPECT_EQ(view->contentRectForBounds(bounds).maxX(), 240 - 6);
    EXPECT_EQ(view->confirmationButtonRect(), (DwRect{240, 0, 80, 44}));
}

TEST(LDMultilineCellContentView, PictureAndTextColumns) {
    auto view = make<LDMultilineCellContentView>(3);
    view->setImageInsets({0, 4, 0, 4});
    view->setTextInsets({4, 4, 4, 4});
    DwRect content{6, 10, 300, 44};

    view->setImage(picture(29, 29));
    // The picture starts at 6 + 4 = 10. Its top is 10 + floor((44 - 29) / 2) = 17, a whole number,
    // though the exact middle would be 17.5.
    EXPECT_EQ(view->imageRectForContentRect(content), (DwRect{10, 17, 29, 29})) << "floor(7.5) below the top";
    // The 41 is the left image inset 4, the picture 29, the right image inset 4 and the left text
    // inset 4. The right text inset takes another 4 from the width, and the height is 44 - 8 = 36.
    EXPECT_EQ(view->textRectForContentRect(content), (DwRect{6 + 41, 14, 300 - 41 - 4, 36}));

    view->setImage(nullptr);
    view->setImageSize({29, 29});
    EXPECT_EQ(view->textRectForContentRect(content).origin.x, 6 + 41) << "the column stays without a picture";
    view->setImageSize({});
    // With neither a picture nor a set size the column has no width, but its insets still count: 4
    // + 4 + 4 = 12.
    EXPECT_EQ(view->textRectForContentRect(content).origin.x, 6 + 12);
    EXPECT_EQ(view->imageRectForContentRect(content).size.height, 44) << "no picture: the content's height";
}

TEST(LDMultilineCellContentView, LinesFollowTheirOffsetsAndTheHookMayMoveThem) {
    auto view = make<RecordingLines>(2);
    view->setFrame({0, 0, 320, 60});
    const auto& first = view->lineAtIndex(0);
    const auto& second = view->lineAtIndex(1);
    first->setOffset({3, 10});
    second->setOffset({0, 20});
    second->setSize({0, 32}); // no width: the column's
    first->setText("first");
    second->setText("second");
    view->setHighlighted(true);

    view->drawLinesInRect(view->lines(), {20, 5, 200, 50});
    ASSERT_EQ(view->rects.size(), 2u);
    double ascender = first->font()->ascender();
    // An offset places the baseline, and the ascender is taken off to find the top. The first
    // baseline is at 5 + 10 = 15.
    EXPECT_EQ(view->rects[0].origin, (DwPoint{23, 15 - ascender}));
    EXPECT_EQ(view->rects[0].size.height, first->font()->lineHeight());
    EXPECT_EQ(view->rects[0].size.width, 200);
    // Vertical offsets add up from line to line, 5 + 10 + 20 = 35. Horizontal ones do not: the
    // second line starts at 20, not at the first line's 23.
    EXPECT_EQ(view->rects[1], (DwRect{20, 35 - second->font()->ascender(), 200, 32}));
    EXPECT_EQ(view->flags, (std::vector<bool>{false, false})) << "the hook always hears no";
    EXPECT_GT(view->contentStretch().origin.x, 20 / 320.0) << "the stretch starts after the text";

    second->setSize({10, 32}); // narrower than high: ignored
    view->rects.clear();
    view->drawLinesInRect(view->lines(), {20, 5, 200, 50});
    EXPECT_EQ(view->rects[1].size.width, 200);
}

TEST(LDMultilineCellContentView, OnlyStyleTwoDrawsTheChevronAndNotUnderAConfirmationButton) {
    auto view = make<LDMultilineCellContentView>(3);
    view->setFrame({0, 0, 320, 44});
    DwRect chevron = _ldRectForDisclosureIndicatorInBounds(view, view->bounds());
    struct Case {
        LDDisclosureStyle style;
        DwRect confirmation;
        bool drawn;
    };
    // The first two cases show that nothing else leaves ink in the chevron's place, which gives
    // the third its meaning. The last has the chevron style too, so only the button can be what
    // hides it.
    const Case cases[] = {
        {LDDisclosureStyle::none, {}, false},
        {LDDisclosureStyle::space, {}, false},
        {LDDisclosureStyle::chevron, {}, true},
        {LDDisclosureStyle::chevron, {240, 0, 80, 44}, false},
    };
    for (const Case& c : cases) {
        view->setDisclosureStyle(c.style);
        view->setConfirmationButtonRect(c.confirmation);
        EXPECT_EQ(anyInkIn(drawn(view), chevron), c.drawn) << int(c.style);
    }
}

TEST(LDMultilineCellContentView, ARowInAWindowIsDrawnAgainWhenAConfirmationButtonComesAndGoes) {
    SysUIDriver driver;
    // The empty window is kept for comparison, because its own ground may not be transparent and
    // an alpha test would then find ink everywhere.
    Ref<DwImage> ground = driver.snapshot();
    auto view = make<LDMultilineCellContentView>(3);
    view->setFrame({0, 0, 320, 44});
    view->setDisclosureStyle(LDDisclosureStyle::chevron);
    driver.window()->addSubview(view);
    // The row lies at the window's origin, so a rectangle in the row's coordinates can be used on
    // the window's picture as it is.
    DwRect chevron = _ldRectForDisclosureIndicatorInBounds(view, view->bounds());
    auto chevronShows = [&] {
        Ref<DwImage> window = driver.snapshot();
        for (int y = int(chevron.minY()); y < int(chevron.maxY()); y++)
            for (int x = int(chevron.minX()); x < int(chevron.maxX()); x++)
                if (window->pixelAt(x, y) != ground->pixelAt(x, y))
                    return true;
        return false;
    };
    ASSERT_TRUE(chevronShows());

    // Nothing here asks for a redraw. The setter has to bring it about, or the snapshot would
    // still show the old chevron.
    view->setConfirmationButtonRect({240, 0, 80, 44});
    EXPECT_FALSE(chevronShows()) << "the row ends before the button at once";
    view->setConfirmationButtonRect({});
    EXPECT_TRUE(chevronShows()) << "and takes its whole width again once the button has gone";
}

} // namespace
} // namespace ludora
