/*
 * Lays out, tracks and draws a row of equal segments. The segment rectangles are the shared base:
 * hit testing, backgrounds, dividers and titles take their edges from them. Tracking moves a
 * highlight while the finger is down and turns it into a selection, with an event, when the finger
 * lifts. Drawing first reduces each segment to one state, resolves a look for that state from the
 * control's own record or the class-wide looks over built-in defaults, and then paints
 * backgrounds, dividers and titles in that order.
 */
#include "ludora/host/ui/SysSegmentedControl.h"

#include "ludora/host/base/SysString.h"
#include "ludora/host/draw/DwGradient.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysTouch.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

// Added on both sides of the widest title.
constexpr double titlePadding = 10;
constexpr double minimumSegmentWidth = 44;
constexpr double fontSize = 13;

// The remaining styles, plain and bordered, share the other set of colours and the larger corner
// radius.
bool isBarLike(SysSegmentedControlStyle style) {
    return style == SysSegmentedControlStyle::bar || style == SysSegmentedControlStyle::bezeled;
}

DwColor scaled(DwColor c, double factor) {
    return DwColor::rgba(c.red * factor, c.green * factor, c.blue * factor, c.alpha);
}

} // namespace

/// What one segment draws with in one state.
struct SysSegmentedControl::Look {
    // None makes the segment draw the built-in gradient.
    Ref<SysImage> background;
    Ref<SysFont> font;
    Ref<SysColor> textColor;
    // None means that the title is drawn without a shadow.
    Ref<SysColor> shadowColor;
    DwSize shadowOffset;
};

double SysSegmentedControl::defaultHeightForControlSize(SysControlSize size) {
    return size == SysControlSize::small ? 24 : 30;
}

SysSegmentedControl::SysSegmentedControl(std::vector<std::string> titles)
    : SysControl(DwRect{0, 0, 0, defaultHeightForControlSize(SysControlSize::regular)})
    , _titles(std::move(titles)) {
    setOpaque(false);
    DwRect f = frame();
    // The titles must already be in place here, since the width is measured from them. The setters
    // in this file do not measure again, so a new appearance font leaves the width as it is.
    f.size.width = sizeThatFits({}).width;
    setFrame(f);
}

// Segments

void SysSegmentedControl::setSelectedSegmentIndex(int index) {
    // An index of -1 fails the range test too, so passing noSegment clears the selection.
    _selected = index >= 0 && index < int(_titles.size()) ? index : noSegment;
    setNeedsDisplay();
}

void SysSegmentedControl::setSegmentedControlStyle(SysSegmentedControlStyle style) {
    _style = style;
    setNeedsDisplay();
}

void SysSegmentedControl::setBarStyle(SysBarStyle style) {
    _barStyle = style;
    setNeedsDisplay();
}

void SysSegmentedControl::setControlSize(SysControlSize size) {
    // The size also picks the bar metrics used to look up class-wide pictures, so the looks can
    // change along with the height.
    _controlSize = size;
    DwRect f = frame();
    f.size.height = defaultHeightForControlSize(size);
    setFrame(f);
    setNeedsDisplay();
}

void SysSegmentedControl::setAppearance(SysSegmentedControlAppearance appearance) {
    _appearance = std::move(appearance);
    setNeedsDisplay();
}

DwRect SysSegmentedControl::rectForSegmentAtIndex(std::size_t index) const {
    DwRect b = bounds();
    // Also keeps the division below from running with no titles.
    if (index >= _titles.size())
        return {};
    double width = b.width() / double(_titles.size());
    double x0 = std::round(b.minX() + width * double(index));
    // Both edges are rounded by the same formula, so neighbours meet without a gap or overlap, and
    // the last segment takes the exact end. A width of 100 with three titles gives edges 0, 33, 67
    // and 100, so the segments are 33, 34 and 33 wide.
    double x1 = index + 1 == _titles.size() ? b.maxX() : std::round(b.minX() + width * double(index + 1));
    return {x0, b.minY(), x1 - x0, b.height()};
}

int SysSegmentedControl::segmentAtPoint(DwPoint point) const {
    if (!bounds().contains(point))
        return noSegment;
    for (std::size_t i = 0; i < _titles.size(); ++i) {
        DwRect r = rectForSegmentAtIndex(i);
        // The right edge belongs to the next segment, so a point on a seam matches one segment,
        // not two.
        if (point.x >= r.minX() && point.x < r.maxX())
            return int(i);
    }
    return noSegment;
}

DwSize SysSegmentedControl::sizeThatFits(DwSize) const {
    Ref<SysFont> font = _appearance.font ? _appearance.font : SysFont::boldSystemFontOfSize(fontSize);
    double widest = 0;
    for (const std::string& title : _titles)
        widest = std::max(widest, std::ceil(SysStringSizeWithFont(title, font).width));
    // Segments are equally wide, so the widest title sets the width for the whole row. A widest
    // title of 30 gives segments of 50; one of 20 would give 40 and is raised to 44. The proposed
    // size is ignored, and no titles give a width of 0.
    double segment = std::max(minimumSegmentWidth, widest + 2 * titlePadding);
    return {segment * double(_titles.size()), defaultHeightForControlSize(_controlSize)};
}

// Touches

void SysSegmentedControl::setTouched(int index) {
    if (index == _touched)
        return;
    _touched = index;
    setNeedsDisplay();
}

bool SysSegmentedControl::beginTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>&) {
    setTouched(segmentAtPoint(touch->locationInView(self<SysView>())));
    // A touch that lands on no segment is refused.
    return _touched != noSegment;
}

bool SysSegmentedControl::continueTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>&) {
    DwPoint p = touch->locationInView(self<SysView>());
    if (!isPointInsideForTracking(p)) {
        setTouched(noSegment);
        // Tracking goes on without a highlight, so a finger that slides back picks up a segment
        // again.
        return true;
    }
    // Within the slop a finger beside the control stays on the nearest segment.
    DwRect b = bounds();
    // The right edge itself lies in no segment, hence the largest value below it. In a control 100
    // wide, a finger at x 108 within the slop counts as just under 100 and stays on the last
    // segment; the middle height makes the vertical test pass.
    p.x = std::clamp(p.x, b.minX(), std::nextafter(b.maxX(), b.minX()));
    p.y = b.midY();
    setTouched(segmentAtPoint(p));
    return true;
}

void SysSegmentedControl::endTrackingWithTouchWithEvent(const Ref<SysTouch>&, const Ref<SysEvent>&) {
    // Kept before the highlight is cleared, because the segment last tracked is the one to select.
    // The lifting touch is not located again.
    int touched = _touched;
    setTouched(noSegment);
    if (!isTouchInside() || touched == noSegment || touched == _selected)
        return;
    // Set before the event goes out, so a listener that asks for the selected index gets the new
    // one.
    _selected = touched;
    setNeedsDisplay();
    sendActionsForControlEvents(SysControlEventValueChanged);
}

void SysSegmentedControl::cancelTrackingWithEvent(const Ref<SysEvent>&) {
    setTouched(noSegment);
}

std::string SysSegmentedControl::accessibilityLabel() const {
    std::string own = SysControl::accessibilityLabel();
    // A label set on the control itself wins over the joined titles.
    if (!own.empty())
        return own;
    return SysStringJoin(_titles, ", ");
}

// Looks

void SysSegmentedControl::didMoveToWindow() {
    // The class-wide looks depend on the containers around the control.
    setNeedsDisplay();
}

unsigned SysSegmentedControl::segmentState(int index) const {
    // The order decides, as a segment has a single state here. The selected segment stays selected
    // in a disabled control and does not highlight under a finger.
    if (index == _selected)
        return SysControlStateSelected;
    if (!isEnabled())
        return SysControlStateDisabled;
    if (index == _touched)
        return SysControlStateHighlighted;
    return SysControlStateNormal;
}

SysBarMetrics SysSegmentedControl::barMetrics() const {
    return _controlSize == SysControlSize::small ? SysBarMetrics::landscapePhone : SysBarMetrics::defaultMetrics;
}

// Starts from the built-in look and overrides it from one source. An own record with any state in
// it wins and returns early, so class-wide looks are never mixed into it.
SysSegmentedControl::Look SysSegmentedControl::lookForState(unsigned state, const SysAppearance::Scopes& scopes) const {
    bool bar = isBarLike(_style);
    bool on = state == SysControlStateSelected || state == SysControlStateHighlighted;
    Look look{nullptr, SysFont::boldSystemFontOfSize(fontSize),
              bar || on ? SysColor::whiteColor() : SysColor::colorWithWhiteAlpha(0.3, 1),
              bar ? SysColor::colorWithWhiteAlpha(0, 0.5) : nullptr, DwSize{0, -1}};
    if (!isEnabled() && !bar)
        look.textColor = SysColor::colorWithWhiteAlpha(0.3, 0.5);

    if (!_appearance.states.empty()) {
        auto found = _appearance.states.find(state);
        // A state missing from the record borrows the whole normal entry. If that is missing too,
        // the built-in look remains, with the record's font if there is one.
        if (found == _appearance.states.end())
            found = _appearance.states.find(SysControlStateNormal);
        if (_appearance.font)
            look.font = _appearance.font;
        if (found == _appearance.states.end())
            return look;
        const SysSegmentedControlStateAppearance& own = found->second;
        look.background = own.background;
        if (!look.background)
            if (auto normal = _appearance.states.find(SysControlStateNormal); normal != _appearance.states.end())
                look.background = normal->second.background;
        if (own.textColor)
            look.textColor = own.textColor;
        // Shadow settings are taken as they are, unlike the text colour: an entry without a shadow
        // colour removes the shadow that bar styles have by default.
        look.shadowColor = own.shadowColor;
        look.shadowOffset = own.shadowOffset;
        return look;
    }

    SysTextAttributes text = SysAppearance::segmentedControlTitleTextAttributesForState(scopes, SysControlStateNormal);
    // The state's text attributes go over the normal ones, so a state may give just what differs.
    if (state != SysControlStateNormal)
        text = text.overlaidWith(SysAppearance::segmentedControlTitleTextAttributesForState(scopes, state));
    if (text.font)
        look.font = text.font;
    if (text.textColor)
        look.textColor = text.textColor;
    if (text.textShadowColor)
        look.shadowColor = text.textShadowColor;
    if (text.textShadowOffset)
        look.shadowOffset = *text.textShadowOffset;
    look.background = SysAppearance::segmentedControlBackgroundImageForStateBarMetrics(scopes, state, barMetrics());
    if (!look.background && state != SysControlStateNormal)
        look.background = SysAppearance::segmentedControlBackgroundImageForStateBarMetrics(
            scopes, SysControlStateNormal, barMetrics());
    return look;
}

Ref<SysImage> SysSegmentedControl::dividerBetween(unsigned left, unsigned right,
                                                  const SysAppearance::Scopes& scopes) const {
    if (!_appearance.states.empty()) {
        auto divider = [&](unsigned state, bool leftEnd) -> Ref<SysImage> {
            auto found = _appearance.states.find(state);
            if (found == _appearance.states.end())
                return nullptr;
            return leftEnd ? found->second.leftDivider : found->second.rightDivider;
        };
        // The segment that stands out owns the divider beside it.
        Ref<SysImage> image;
        // With the middle of three segments selected, the first seam finds a normal segment on its
        // left and takes the selected one's left divider; the second seam takes its right divider.
        // When neither neighbour is normal, the left one is asked first.
        if (left != SysControlStateNormal)
            image = divider(left, false);
        if (!image && right != SysControlStateNormal)
            image = divider(right, true);
        if (!image)
            image = divider(SysControlStateNormal, false);
        return image;
    }
    if (Ref<SysImage> image = SysAppearance::segmentedControlDividerImage(scopes, left, right, barMetrics()))
        return image;
    // A pair of states without a divider of its own uses the one between two normal segments.
    return SysAppearance::segmentedControlDividerImage(scopes, SysControlStateNormal, SysControlStateNormal,
                                                       barMetrics());
}

void SysSegmentedControl::drawOwnBackground(DwContext& c, const DwRect& segment, unsigned state, bool first,
                                            bool last) {
    bool bar = isBarLike(_style);
    bool on = state == SysControlStateSelected || state == SysControlStateHighlighted;
    DwColor top, bottom;
    if (bar && _barStyle == SysBarStyle::black) {
        top = on ? DwColor::grey(0.16) : DwColor::grey(0.42);
        bottom = on ? DwColor::grey(0.05) : DwColor::grey(0.16);
    } else if (bar) {
        top = on ? DwColor::rgba8(72, 96, 136) : DwColor::rgba8(128, 146, 170);
        bottom = on ? DwColor::rgba8(40, 58, 92) : DwColor::rgba8(74, 94, 122);
    } else {
        top = on ? DwColor::rgba8(92, 142, 230) : DwColor::white();
        bottom = on ? DwColor::rgba8(38, 88, 196) : DwColor::grey(0.88);
    }
    // The highlight takes the selected colours and brightens them by 15 percent, so a grey of 0.16
    // becomes 0.184.
    if (state == SysControlStateHighlighted) {
        top = scaled(top, 1.15);
        bottom = scaled(bottom, 1.15);
    }
    DwRect b = bounds().insetBy(0.5, 0.5);
    DwPath outline;
    outline.addRoundedRect(b, bar ? 5 : 8);
    c.saveState();
    // The outline is that of the whole control, so the end segments get round corners while inner
    // edges stay straight.
    c.clipToPath(outline);
    DwRect area = segment;
    if (first)
        area.size.width += area.origin.x - b.minX(), area.origin.x = b.minX();
    if (last)
        area.size.width = b.maxX() - area.origin.x;
    c.clipToRect(area);
    // The gradient runs over the control's full height, so the shading lines up from segment to
    // segment.
    c.drawLinearGradient(DwGradient::withColors({top, bottom}), {0, b.minY()}, {0, b.maxY()});
    c.restoreState();
}

void SysSegmentedControl::drawRect(const DwRect&) {
    Ref<DwContext> c = DwContext::current();
    if (!c || _titles.empty())
        return;
    SysAppearance::Scopes scopes = SysAppearance::scopesOfView(*this);
    DwRect b = bounds();
    std::size_t n = _titles.size();
    std::vector<unsigned> states(n);
    std::vector<Look> looks(n);
    // States and looks are worked out up front because a divider needs the states on both of its
    // sides.
    for (std::size_t i = 0; i < n; ++i) {
        states[i] = segmentState(int(i));
        looks[i] = lookForState(states[i], scopes);
    }
    c->saveState();
    if (!isEnabled())
        c->setGlobalAlpha(c->globalAlpha() * 0.6);

    // Backgrounds: a picture spans the whole control so that its end caps round the ends, each
    // segment showing its own state's picture.
    Ref<SysImage> normal = lookForState(SysControlStateNormal, scopes).background;
    for (std::size_t i = 0; i < n; ++i) {
        DwRect segment = rectForSegmentAtIndex(i);
        Ref<SysImage> image = looks[i].background ? looks[i].background : normal;
        if (!image) {
            drawOwnBackground(*c, segment, states[i], i == 0, i + 1 == n);
            continue;
        }
        c->saveState();
        c->clipToRect(segment);
        image->drawInRect(b);
        c->restoreState();
    }
    // The border goes over the finished gradients, and is left out when pictures supply the
    // control's edge.
    if (!normal && !looks[0].background) {
        DwPath outline;
        outline.addRoundedRect(b.insetBy(0.5, 0.5), isBarLike(_style) ? 5 : 8);
        c->setStrokeColor(isBarLike(_style) ? DwColor::grey(0, 0.6) : DwColor::grey(0.55));
        c->setLineWidth(1);
        c->strokePath(outline);
    }

    // Dividers, centred on the seams.
    for (std::size_t i = 1; i < n; ++i) {
        double seam = rectForSegmentAtIndex(i).minX();
        if (Ref<SysImage> divider = dividerBetween(states[i - 1], states[i], scopes)) {
            double width = divider->size().width;
            // The picture keeps its own width and is stretched to the control's height; one 4 wide
            // at seam 33 covers 31 to 35.
            divider->drawInRect({std::round(seam - width / 2), b.minY(), width, b.height()});
        } else if (!looks[i].background) {
            c->setFillColor(isBarLike(_style) ? DwColor::grey(0, 0.5) : DwColor::grey(0.55));
            c->fillRect({seam, b.minY() + 1, 1, b.height() - 2});
        }
    }

    // Titles, centred, with their shadows.
    for (std::size_t i = 0; i < n; ++i) {
        const Look& look = looks[i];
        DwRect segment = rectForSegmentAtIndex(i).insetBy(4, 0);
        // Measured with the same width and truncation as the drawing below, so a shortened title
        // is centred by what is shown of it.
        DwSize size =
            SysStringSizeWithFontForWidth(_titles[i], look.font, segment.width(), TyLineBreakMode::truncateTail);
        DwPoint at{std::round(segment.midX() - size.width / 2), std::round(b.midY() - size.height / 2)};
        auto draw = [&](const Ref<SysColor>& color, DwPoint point) {
            color->setFill();
            SysStringDrawAtPointForWidth(_titles[i], point, segment.width(), look.font, look.font->pointSize(), nullptr,
                                         TyLineBreakMode::truncateTail, SysBaselineAdjustment::alignBaselines);
        };
        // The shadow comes first so that the title lies on top of it. The default offset puts it 1
        // above the title.
        if (look.shadowColor)
            draw(look.shadowColor, {at.x + look.shadowOffset.width, at.y + look.shadowOffset.height});
        if (look.textColor)
            draw(look.textColor, at);
    }
    c->restoreState();
}

} // namespace ludora
