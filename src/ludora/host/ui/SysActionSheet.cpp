/*
 * Builds and places a sheet of buttons, either along the bottom of its container or in a box
 * beside an anchor rectangle. Each show method sets or clears the anchor and then calls present;
 * place and drawRect read the anchor to choose the form. Layout stacks the title and buttons in
 * one column, whose height decides where the sheet goes. The tell methods pass events on to the
 * delegate while it still exists.
 */
#include "ludora/host/ui/SysActionSheet.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTabBar.h"
#include "ludora/host/ui/SysWindow.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

constexpr double padding = 12, buttonHeight = 44, gap = 8, edgeGap = 8;
constexpr double riseSeconds = 0.3;

Ref<SysImage> body(DwColor fill, DwColor border) {
    Ref<DwContext> context = DwContext::createBitmap({24, buttonHeight}, 2);
    DwPath path;
    // The half-point inset keeps the one-point border, which is centred on the path, inside the
    // bitmap.
    path.addRoundedRect({0.5, 0.5, 23, buttonHeight - 1}, 8);
    context->setFillColor(fill);
    context->fillPath(path);
    context->setStrokeColor(border);
    context->setLineWidth(1);
    context->strokePath(path);
    // The corners, of radius 8, lie within the caps of 11 and 22, so stretching leaves them round.
    return SysImage::imageWithDwImage(context->makeImage())
        ->stretchableImageWithLeftCapWidthTopCapHeight(11, int(buttonHeight / 2));
}

/// The bodies of a plain, a destructive and a pressed button, made once.
const Ref<SysImage>& bodyOf(int kind) {
    // Allocated on first use and never deleted, so the references given out stay valid until the
    // process ends. The kind must be 0, 1 or 2, as it indexes the vector directly.
    static auto* bodies = new std::vector<Ref<SysImage>>{
        body(DwColor::grey(0.97), DwColor::grey(0.35)),
        body(DwColor{0.82, 0.12, 0.1, 1}, DwColor{0.4, 0.05, 0.05, 1}),
        body(DwColor{0.2, 0.42, 0.88, 1}, DwColor{0.1, 0.2, 0.45, 1}),
    };
    return (*bodies)[std::size_t(kind)];
}

} // namespace

// Each index is the length of the title list just before its title is added. "Delete", "A", "B"
// and "Cancel" get 0, 1, 2 and 3, with 0 destructive and 3 cancel.
SysActionSheet::SysActionSheet(std::optional<std::string> title, WeakRef<SysActionSheetDelegate> delegate,
                               std::optional<std::string> cancelButtonTitle,
                               std::optional<std::string> destructiveButtonTitle,
                               std::vector<std::string> otherButtonTitles)
    : _title(std::move(title))
    , _delegate(std::move(delegate)) {
    if (destructiveButtonTitle) {
        _destructiveIndex = int(_titles.size());
        _titles.push_back(*destructiveButtonTitle);
    }
    for (std::string& other : otherButtonTitles)
        _titles.push_back(std::move(other));
    if (cancelButtonTitle) {
        _cancelIndex = int(_titles.size());
        _titles.push_back(*cancelButtonTitle);
    }
}

// Makes the title label, which setTitle and layOutColumn use without a null check, so this has to
// run before either. Zero lines means no limit, so a long title wraps.
void SysActionSheet::didConstruct() {
    SysButtonPanel::didConstruct();
    setOpaque(false);
    _titleLabel = make<SysLabel>();
    _titleLabel->setFont(SysFont::systemFontOfSize(13));
    _titleLabel->setTextAlignment(SysTextAlignment::center);
    _titleLabel->setNumberOfLines(0);
    _titleLabel->setLineBreakMode(TyLineBreakMode::wordWrap);
    _titleLabel->setText(_title);
    addSubview(_titleLabel);
}

void SysActionSheet::setTitle(std::optional<std::string> title) {
    _title = std::move(title);
    _titleLabel->setText(_title);
}

void SysActionSheet::setActionSheetStyle(SysActionSheetStyle style) {
    _style = style;
    setNeedsDisplay();
}

// The first other button follows the destructive one, if there is one. When that place holds the
// cancel button or lies past the end, there are no others: with only "Delete" and "Cancel", place
// 1 is the cancel button and the answer is -1.
int SysActionSheet::firstOtherButtonIndex() const {
    int first = _destructiveIndex == 0 ? 1 : 0;
    return first < numberOfButtons() && first != _cancelIndex ? first : -1;
}

Ref<SysColor> SysActionSheet::coverColor() const {
    return SysColor::colorWithWhiteAlpha(0, 0.3);
}

// The highlighted look is the same for each button; only the normal body and title colour depend
// on whether the button is destructive.
Ref<SysButton> SysActionSheet::makeButton(int index) {
    auto button = make<SysButton>();
    bool destructive = index == _destructiveIndex;
    button->setBackgroundImageForState(bodyOf(destructive ? 1 : 0), SysControlStateNormal);
    button->setBackgroundImageForState(bodyOf(2), SysControlStateHighlighted);
    button->setTitleColorForState(destructive ? SysColor::whiteColor() : SysColor::blackColor(), SysControlStateNormal);
    button->setTitleColorForState(SysColor::whiteColor(), SysControlStateHighlighted);
    button->titleLabel()->setFont(SysFont::boldSystemFontOfSize(18));
    button->setContentEdgeInsets({0, 8, 0, 8});
    return button;
}

void SysActionSheet::showInView(const Ref<SysView>& view) {
    // Clears an anchor left from an earlier showing, which would otherwise turn the sheet into a
    // box.
    _anchor.reset();
    present(true, view ? view->window() : nullptr);
}

void SysActionSheet::showFromTabBar(const Ref<SysTabBar>& tabBar) {
    Ref<SysWindow> window = tabBar ? tabBar->window() : nullptr;
    _anchor.reset();
    // The anchor is set only on a tablet and only when the bar is in a window; otherwise the sheet
    // takes the bottom form.
    if (window && SysScreen::isPad())
        _anchor = tabBar->convertRectToView(tabBar->bounds(), nullptr);
    present(true, window);
}

void SysActionSheet::showFromRectInViewAnimated(const DwRect& rect, const Ref<SysView>& view, bool animated) {
    // Without a view the rectangle is taken to be in window coordinates already.
    _anchor = view ? view->convertRectToView(rect, nullptr) : rect;
    present(animated);
}

// Positions grow downwards from the padding. At width 272 with no title, two buttons and a cancel
// button, the tops are 12, 64 and 124, the last with its extra gap, and the height is 180.
double SysActionSheet::layOutColumn(double width) {
    double inner = width - 2 * padding;
    double y = padding;
    bool hasTitle = _title && !_title->empty();
    _titleLabel->setTextColor(isDark() ? SysColor::whiteColor() : SysColor::colorWithWhiteAlpha(0.2, 1));
    // A missing or empty title gets no height and no gap after it, so the first button moves up to
    // the padding.
    double titleHeight = hasTitle ? _titleLabel->sizeThatFits({inner, 0}).height : 0;
    _titleLabel->setFrame({padding, y, inner, titleHeight});
    if (hasTitle)
        y += titleHeight + gap;
    const std::vector<Ref<SysButton>>& all = buttons();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The cancel button stands a little apart at the bottom.
        if (int(i) == _cancelIndex && i > 0)
            y += gap;
        all[i]->setFrame({padding, y, inner, buttonHeight});
        y += buttonHeight + gap;
    }
    // The loop leaves a gap after the last button; it is swapped for the bottom padding.
    return y - gap + padding;
}

// The column is laid out before the frame is set, because both forms need its height to find their
// top edge. Without a superview the area is empty.
void SysActionSheet::place(bool animated) {
    Ref<SysView> container = superview();
    DwRect area = container ? container->bounds() : DwRect{};
    if (!_anchor) {
        double height = layOutColumn(area.width());
        DwRect target{area.minX(), area.maxY() - height, area.width(), height};
        if (animated && SysView::areAnimationsEnabled()) {
            // It rises from below the screen.
            SysView::performWithoutAnimation([&] { setFrame({target.minX(), area.maxY(), target.width(), height}); });
            Ref<SysView> me = self<SysView>();
            SysViewAnimationOptions options;
            options.duration = riseSeconds;
            options.curve = SysViewAnimationCurve::easeOut;
            // The block holds a strong reference, so the sheet stays alive for as long as the
            // block does.
            SysView::animateWithOptions(options, [me, target] { me->setFrame(target); });
        } else {
            setFrame(target);
        }
    } else {
        // A box keeps a little way from the edges of the screen.
        DwRect room = area.width() > boxWidth + 2 * edgeGap ? area.insetBy(edgeGap, 0) : area;
        double width = std::min(boxWidth, room.width());
        double height = layOutColumn(width);
        // Centres the box on the anchor, then keeps it within the room. In an area 320 wide the
        // room is 8 to 312; an anchor centred at 300 asks for 164 and gets 40. The inner max keeps
        // the upper bound from falling below the lower one, which std::clamp requires.
        double x = std::clamp(_anchor->midX() - width / 2, room.minX(), std::max(room.minX(), room.maxX() - width));
        double below = _anchor->maxY() + 4;
        // For an area 480 high, a box of 180 and a bar from 431 to 480, below would start at 484
        // and not fit, so the box goes above at 247. If it is too tall for that as well, it starts
        // at the top of the area.
        double y = below + height <= area.maxY() ? below : std::max(area.minY(), _anchor->minY() - 4 - height);
        setFrame({std::round(x), std::round(y), width, height});
    }
    setNeedsDisplay();
}

void SysActionSheet::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    DwColor fill = isDark() ? DwColor::grey(0, _style == SysActionSheetStyle::blackOpaque ? 1 : 0.8)
                            : DwColor{0.42, 0.47, 0.56, 0.94};
    DwPath path;
    // Only the box has round corners; the bottom form fills its whole width and gets a light line
    // along its top edge instead.
    path.addRoundedRect(bounds(), _anchor ? 10 : 0);
    context->setFillColor(fill);
    context->fillPath(path);
    if (!_anchor) {
        context->setFillColor(DwColor::grey(1, 0.25));
        context->fillRect({0, 0, bounds().width(), 1});
    }
}

// Locking the weak delegate gives a strong reference for the length of the call, so the delegate
// cannot be destroyed while it is handling the event. The other tell methods work the same way and
// do nothing once the delegate is gone.
void SysActionSheet::tellClicked(int index) {
    if (Ref<SysActionSheetDelegate> d = delegate())
        d->actionSheetClickedButtonAtIndex(me(), index);
}

void SysActionSheet::tellWillPresent() {
    if (Ref<SysActionSheetDelegate> d = delegate())
        d->willPresentActionSheet(me());
}

void SysActionSheet::tellDidPresent() {
    if (Ref<SysActionSheetDelegate> d = delegate())
        d->didPresentActionSheet(me());
}

void SysActionSheet::tellWillDismiss(int index) {
    if (Ref<SysActionSheetDelegate> d = delegate())
        d->actionSheetWillDismissWithButtonIndex(me(), index);
}

void SysActionSheet::tellDidDismiss(int index) {
    if (Ref<SysActionSheetDelegate> d = delegate())
        d->actionSheetDidDismissWithButtonIndex(me(), index);
}

} // namespace ludora
