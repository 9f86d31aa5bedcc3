/*
 * Draws a row of text segments on theme art, shares the width among them and turns a tap into a
 * change of selection. Two caches carry the work: the processed labels, styled for the theme and
 * the selection, and the segment nodes, which hold each segment's width. Setters drop what their
 * value affects, and layout fills the nodes again when they are missing. Drawing and tapping walk
 * the same segment rects, so a tap finds the segment that is on the screen. A tap that changes the
 * selection is reported to the delegate; a selection set by code is not.
 */
#include "ludora/controls/LDHeaderSegmentedControl.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysSizeValue.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysTapGestureRecognizer.h"
#include "ludora/look/images/LDImageAdditions.h"
#include "ludora/look/text/LDFontAdditions.h"
#include "ludora/look/text/LDStringAttributes.h"
#include "ludora/look/text/LDStringDrawing.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>

namespace ludora {

namespace {

const SysAction<Ref<SysGestureRecognizer>> headerTapped{"_tap:"};

using Style = LDHeaderSegmentedControlStyle;

/// What a look sets.
struct Look {
    LDThemeImage background, selection;
    // Without a divider picture each segment draws its own piece of the background, and the
    // background's right cap serves as the gap.
    std::optional<LDThemeImage> divider;
    LDThemeFont font;
    // In order: how many points the font may shrink to fit, how far below the top of the bounds
    // the dividers start, and how far down the text is moved.
    double minFontSizeDelta, dividerOffsetY, textBaselineNudgeY;
    // The selection's height comes from its picture, so only the top, left and right of its insets
    // count. The cap insets are taken off the bounds before the segments share what is left.
    DwEdgeInsets selectionInsets, capInsets;
};

const Look& lookOf(Style style) {
    using I = LDThemeImage;
    static const Look headerStrip{I::segmentedControlHeaderBackground,
                                  I::segmentedControlHeaderBackgroundSelected,
                                  std::nullopt,
                                  LDThemeFont::headerSegmentedControlFont,
                                  2,
                                  0,
                                  1,
                                  {5, 1, 5, 1},
                                  {0, 0, 0, -1}};
    static const Look ribbon{I::segmentedControlRibbonBackground,
                             I::segmentedControlRibbonBackgroundSelected,
                             I::segmentedControlRibbonDivider,
                             LDThemeFont::ribbonSegmentedControlFont,
                             2,
                             0,
                             0,
                             {5, 0, -5, 0},
                             {0, 16, 0, 16}};
    // The felt mask names the large ribbon's height; its background is drawn from several pictures.
    static const Look largeRibbon{I::segmentedControlRibbonLargeFeltMask,
                                  I::segmentedControlRibbonLargeBackgroundSelected,
                                  I::segmentedControlRibbonLargeDivider,
                                  LDThemeFont::ribbonSegmentedControlFont,
                                  2,
                                  10,
                                  0,
                                  {0, 2, 0, 2},
                                  {12, 25, 13, 24}};
    switch (style) {
    case Style::ribbon:
        return ribbon;
    case Style::largeRibbon:
        return largeRibbon;
    case Style::unset:
    case Style::headerStrip:
        break;
    }
    return headerStrip;
}

/// Room around a label's measured width that its segment wants.
constexpr float kLabelRoom = 8;

DwRect integral(double x, double y, double width, double height) {
    return DwRect{x, y, width, height}.integral();
}

/// The text of `label` with `attributes` over all of it, the label's own attributes kept beneath.
Ref<SysMutableAttributedString> styledLabel(const LDHeaderSegmentLabel& label, const SysAttributes& attributes) {
    if (const auto* styled = std::get_if<Ref<SysAttributedString>>(&label); styled && *styled) {
        // The attributes go onto a copy, so the string the caller handed in keeps its own look and
        // can be styled afresh after the next change.
        Ref<SysMutableAttributedString> copy = (*styled)->mutableCopy();
        copy->addAttributes(attributes, {0, copy->length()});
        return copy;
    }
    // A null styled label ends up here as empty text, which keeps one processed label for each
    // label and their indexes equal.
    const auto* plain = std::get_if<std::string>(&label);
    return make<SysMutableAttributedString>(plain ? *plain : std::string(), attributes);
}

/// Gives the first run marked as secondary the secondary attributes.
void markSecondaryPart(SysMutableAttributedString& label, const SysAttributes& secondary) {
    // The range is remembered and coloured after the walk, because adding attributes during it
    // would alter the runs being walked.
    std::optional<TyRange> marked;
    label.enumerateAttributeInRange(
        LDStringAttributeSegmentedControlSecondaryLabelMarker, {0, label.length()},
        [&](const SysValue& value, TyRange range, bool& stop) {
            if (!value.isNull()) {
                marked = range;
                stop = true;
            }
        },
        true);
    if (marked)
        label.addAttributes(secondary, *marked);
}

} // namespace

LDHeaderSegmentedControl::LDHeaderSegmentedControl(const DwRect& frame)
    : SysControl(frame) {
    setBackgroundColor(SysColor::clearColor());
    setContentMode(SysViewContentMode::center);
    setOpaque(false);
}

void LDHeaderSegmentedControl::didConstruct() {
    SysControl::didConstruct();
    // Held weakly, since a handler stored with the control and owning it would keep it alive for
    // good.
    WeakRef<LDHeaderSegmentedControl> weak = std::static_pointer_cast<LDHeaderSegmentedControl>(self<SysView>());
    handleAction(headerTapped, std::function<void(Ref<SysGestureRecognizer>)>([weak](Ref<SysGestureRecognizer> tap) {
                     if (Ref<LDHeaderSegmentedControl> me = weak.lock())
                         me->_tap(tap);
                 }));
    auto recognizer = make<SysTapGestureRecognizer>();
    recognizer->addTargetAction(self<SysResponder>(), headerTapped);
    addGestureRecognizer(recognizer);

    _textPaddingWidth = 30;
    setSegmentWidthAllocationStyle(LDHeaderSegmentWidthAllocationStyle::enlargingCenter);
    // Has to precede the setter below, which copies a look into the fields only when the style
    // changes. Starting from `unset` makes the first style count as a change.
    _segmentedControlStyle = Style::unset;
    setSegmentedControlStyle(SysScreen::isPad() ? Style::largeRibbon : Style::headerStrip);
}

// Settings

void LDHeaderSegmentedControl::setSegmentedControlStyle(Style style) {
    if (style != _segmentedControlStyle) {
        _segmentedControlStyle = style;
        const Look& look = lookOf(style);
        _themeBackgroundImage = look.background;
        _themeSelectionImage = look.selection;
        _themeDividerImage = look.divider;
        _themeFont = look.font;
        _minFontSizeDelta = look.minFontSizeDelta;
        _dividerOffsetY = look.dividerOffsetY;
        _textBaselineNudgeY = look.textBaselineNudgeY;
        _selectionInsets = look.selectionInsets;
        _capInsets = look.capInsets;
        // The labels carry the old look's font, and the screen its art.
        invalidateProcessedLabels();
        setNeedsLayout();
        setNeedsDisplay();
    }
    // Cap insets and divider width go into the segment widths, so nodes from before are dropped.
    // This runs for an unchanged style too.
    clearLayoutCache();
}

// Picks the method that `layoutSubviews` calls at its end to move width between segments. A value
// outside the enumeration falls back to equal widths.
void LDHeaderSegmentedControl::setSegmentWidthAllocationStyle(LDHeaderSegmentWidthAllocationStyle style) {
    _segmentWidthAllocationStyle = style;
    switch (style) {
    case LDHeaderSegmentWidthAllocationStyle::enlargingCenter:
        _segmentLayout = &LDHeaderSegmentedControl::layoutSegmentsEnlargingCenterNumber;
        break;
    case LDHeaderSegmentWidthAllocationStyle::proportional:
        _segmentLayout = &LDHeaderSegmentedControl::layoutSegmentsProportionallyNumber;
        break;
    case LDHeaderSegmentWidthAllocationStyle::equal:
    default:
        _segmentLayout = &LDHeaderSegmentedControl::layoutSegmentsEquallyNumber;
        break;
    }
    clearLayoutCache();
    setNeedsDisplay(); // the segments drawn must be the segments tapped
}

void LDHeaderSegmentedControl::setLabels(std::vector<LDHeaderSegmentLabel> labels) {
    // Styled labels are compared as references, not by their text, so a new string object with the
    // same content counts as a change. The selected index is left alone even if the new labels are
    // fewer.
    if (labels == _labels)
        return;
    _labels = std::move(labels);
    invalidateProcessedLabels();
    clearLayoutCache();
    // Without a layout yet there was nothing to clear, and the new labels need one all the same.
    setNeedsLayout();
    setNeedsDisplay();
}

// Neither checks the index nor tells the delegate. An index past the last label is allowed and
// shows no segment as selected. The widths stand, since selection changes colours but not the
// font.
void LDHeaderSegmentedControl::setSelectedSegmentIndex(unsigned index) {
    _selectedSegmentIndex = index;
    invalidateProcessedLabels(); // their colours follow the selection
    setNeedsDisplay();
}

// `layoutSubviews` returns early while nodes exist, so dropping them is what lets the widths be
// worked out again. With no nodes this asks for nothing, and a caller that needs a layout anyway
// must request it itself.
void LDHeaderSegmentedControl::clearLayoutCache() {
    if (!_segmentNodes)
        return;
    _segmentNodes.reset();
    setNeedsLayout();
}

void LDHeaderSegmentedControl::setFrame(const DwRect& frame) {
    // Read before the base call, which replaces it; the comparison afterwards tells a resize from
    // a mere move.
    DwSize old = bounds().size;
    SysControl::setFrame(frame);
    clearLayoutCache();
    redrawOnResize(old);
}

void LDHeaderSegmentedControl::setBounds(const DwRect& bounds) {
    DwSize old = this->bounds().size;
    SysControl::setBounds(bounds);
    clearLayoutCache();
    redrawOnResize(old);
}

void LDHeaderSegmentedControl::redrawOnResize(DwSize oldSize) {
    // The picture is centred, not stretched: left as it is, it would show the old segments where
    // taps now find the new ones.
    if (bounds().size != oldSize)
        setNeedsDisplay();
}

// Theme

Ref<SysImage> LDHeaderSegmentedControl::backgroundImage() const {
    return LDUITheme::sharedTheme()->image(_themeBackgroundImage);
}

Ref<SysImage> LDHeaderSegmentedControl::selectionImage() const {
    return LDUITheme::sharedTheme()->image(_themeSelectionImage);
}

Ref<SysFont> LDHeaderSegmentedControl::themeFont() const {
    return LDUITheme::sharedTheme()->font(_themeFont);
}

Ref<SysImage> LDHeaderSegmentedControl::dividerImage() const {
    return _themeDividerImage ? LDUITheme::sharedTheme()->image(*_themeDividerImage) : nullptr;
}

// The gap left between neighbouring segments: the divider picture's width, or the background's
// right cap when the look has no divider, or 0 without either picture. Layout, the walk over the
// segments and drawing all use this value and have to agree on it.
double LDHeaderSegmentedControl::dividerWidth() const {
    if (Ref<SysImage> divider = dividerImage())
        return divider->size().width;
    if (Ref<SysImage> background = backgroundImage())
        return background->capInsets().right;
    return 0;
}

double LDHeaderSegmentedControl::defaultHeight() const {
    Ref<SysImage> background = backgroundImage();
    return background ? background->size().height : 0;
}

// Labels

const std::vector<Ref<SysMutableAttributedString>>& LDHeaderSegmentedControl::processedLabels() {
    // An empty cache means the labels need styling. The returned reference is to the cache itself,
    // so it should not be held across a change of labels, style or selection.
    if (!_processedLabels.empty() || _labels.empty())
        return _processedLabels;
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    Ref<SysFont> font = themeFont();
    // A change of selection restyles the labels without a new layout, so the size the last layout
    // settled on has to be put back here. At 0 no layout has run yet and the theme's size stands.
    if (font && _calculatedFontSize > 0)
        font = font->fontWithSize(_calculatedFontSize);
    // The selected and normal sets differ in colours alone. Font, paragraph style and shadow
    // offset are shared, so a label keeps its width when it is selected.
    auto set = [&](LDThemeColor foreground, LDThemeColor shadow) {
        return SysAttributes{
            {std::string(LDStringAttributeForegroundColor), theme->color(foreground)},
            {std::string(LDStringAttributeShadowColor), theme->color(shadow)},
            {std::string(LDStringAttributeShadowOffset), make<SysSizeValue>(DwSize{0, 1})},
            {std::string(TyForegroundColorFromContextAttributeName), 1},
            {std::string(TyParagraphStyleAttributeName),
             _ldTyParagraphStyleWithLineBreakModeTextAlignmentLineHeightLeading(
                 std::uint8_t(TyLineBreakMode::truncateMiddle), std::uint8_t(TyTextAlignment::centered), 0, 0)},
            {std::string(TyFontAttributeName), _ldTyFont(font)},
        };
    };
    SysAttributes selected =
        set(LDThemeColor::headerSegmentedControlSelectedTextColor, LDThemeColor::highlightedEmbossColor);
    SysAttributes normal = set(LDThemeColor::labelColor, LDThemeColor::shadowColor);
    SysAttributes secondary{
        {std::string(LDStringAttributeForegroundColor), theme->color(LDThemeColor::lowContrastSecondaryLabelColor)}};

    for (std::size_t i = 0; i < _labels.size(); ++i) {
        bool isSelected = i == _selectedSegmentIndex;
        Ref<SysMutableAttributedString> label = styledLabel(_labels[i], isSelected ? selected : normal);
        // The selected label keeps one colour throughout; its secondary part is set apart only
        // while it is not selected.
        if (!isSelected)
            markSecondaryPart(*label, secondary);
        _processedLabels.push_back(std::move(label));
    }
    return _processedLabels;
}

// Changes the font on the cached labels in place instead of building them again, so the references
// layout has already put in the nodes stay good.
void LDHeaderSegmentedControl::applyCalculatedFontSize() {
    Ref<SysFont> font = themeFont();
    if (font && _calculatedFontSize > 0)
        font = font->fontWithSize(_calculatedFontSize);
    Ref<TyFont> tyFont = _ldTyFont(font);
    for (const Ref<SysMutableAttributedString>& label : _processedLabels)
        label->addAttribute(TyFontAttributeName, tyFont, {0, label->length()});
}

// Layout

void LDHeaderSegmentedControl::layoutSubviews() {
    SysControl::layoutSubviews();
    // Existing nodes mean nothing that affects the widths has changed since they were made.
    if (_labels.empty() || _segmentNodes)
        return;
    std::size_t n = _labels.size();
    DwRect b = bounds();
    double caps = _capInsets.left + _capInsets.right;
    double dw = dividerWidth();
    std::vector<LDHeaderSegmentNode>& nodes = _segmentNodes.emplace(n);

    Ref<SysFont> font = themeFont();
    float full = font ? float(font->pointSize()) : 0;
    _calculatedFontSize = full;
    // An equal share of what the caps and the gaps leave, less one point. For 320 points, three
    // segments, caps of 30 together and gaps of 2: (320 - 1 - 30 - 4) / 3 = 95.
    float share = float((b.width() - 1 - caps - double(n - 1) * dw) / double(n));

    // Fitting starts from the labels' own font, which an earlier layout may have shrunk.
    const std::vector<Ref<SysMutableAttributedString>>& labels = processedLabels();
    // All labels take one size, the smallest that any of them needs. With a 14 point font and a
    // delta of 2, one label that fits at 12 and two that fit at 14 are all set at 12.
    float common = full;
    for (std::size_t i = 0; i < n && i < labels.size(); ++i) {
        float fitted = full;
        _ldSizeWithMinFontSizeActualFontSizeForWidth(labels[i], full - float(_minFontSizeDelta), &fitted, share);
        nodes[i].width = share;
        nodes[i].label = labels[i];
        common = std::min(common, fitted);
    }
    if (common != _calculatedFontSize) {
        _calculatedFontSize = common;
        applyCalculatedFontSize();
    }
    // Measured only after the common size is applied, as the text is narrower at a smaller size.
    // The width passed in is the equal share, and the added room matches the margins
    // `drawLabelTextAtIndexInRect` takes off.
    for (std::size_t i = 0; i < n && i < labels.size(); ++i)
        nodes[i].desiredWidth = float(_ldSizeWithConstraints(labels[i], {share, DwUnlimitedHeight}).width) + kLabelRoom;

    if (_segmentLayout)
        (this->*_segmentLayout)(nodes, n);
}

// Empty because `layoutSubviews` has already given each node the equal share.
void LDHeaderSegmentedControl::layoutSegmentsEquallyNumber(std::vector<LDHeaderSegmentNode>&, std::size_t) {}

// Widens the middle segment to the width it wants and takes the difference evenly from the others,
// so the sum stays the same. Three segments of 100 whose middle wants 120 become 90, 120 and 90.
// What the others want is not considered. An even number has no middle, and fewer than three no
// sides, so both keep equal widths.
void LDHeaderSegmentedControl::layoutSegmentsEnlargingCenterNumber(std::vector<LDHeaderSegmentNode>& nodes,
                                                                   std::size_t number) {
    std::size_t n = std::min(number, nodes.size());
    if (n < 3 || n % 2 == 0)
        return;
    LDHeaderSegmentNode& centre = nodes[n / 2];
    float extra = centre.desiredWidth - centre.width;
    if (extra <= 0)
        return;
    for (std::size_t i = 0; i < n; ++i)
        nodes[i].width += i == n / 2 ? extra : -extra / float(n - 1);
}

// Moves width from segments with more than they want to those with less, in proportion and without
// changing the sum. Three of 100 that want 130, 80 and 70 have a need of 30 and a spare of 50; the
// givers lose 20 / 50 * 30 = 12 and 18, which leaves 130, 88 and 82.
void LDHeaderSegmentedControl::layoutSegmentsProportionallyNumber(std::vector<LDHeaderSegmentNode>& nodes,
                                                                  std::size_t number) {
    std::size_t n = std::min(number, nodes.size());
    float need = 0, spare = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float d = nodes[i].desiredWidth - nodes[i].width;
        (d > 0 ? need : spare) += std::abs(d);
    }
    // With nobody short or nobody able to give, the shares stay; this also keeps the divisions
    // below away from zero.
    if (need <= 0 || spare <= 0)
        return;
    // When the need is larger, all the spare is moved and each short segment gets the same
    // fraction of what it lacks. Wanting 160, 80 and 100 from 100 each gives a need of 60, a spare
    // of 20 and a ratio of 1/3, so the widths become 120, 80 and 100.
    float ratio = need > spare ? spare / need : 1;
    float moved = need > spare ? spare : need;
    for (std::size_t i = 0; i < n; ++i) {
        LDHeaderSegmentNode& node = nodes[i];
        float d = node.width - node.desiredWidth;
        if (d > 0)
            node.width -= d / spare * moved;
        else if (d < 0)
            node.width += -d * ratio;
    }
}

// The one place that turns widths into rects, from left to right. It lays out first if that is
// pending, and visits nothing when there are no labels. The visitor must not change labels, style
// or size, because the walk reads the node cache directly; `_tap` therefore notes the index and
// acts once the walk is over.
void LDHeaderSegmentedControl::enumerateSegmentContentRectsUsingBlock(const SegmentVisitor& visitor) {
    if (!_labels.empty())
        layoutIfNeeded();
    if (!_segmentNodes || !visitor)
        return;
    const std::vector<LDHeaderSegmentNode>& nodes = *_segmentNodes;
    DwRect b = bounds();
    double dw = dividerWidth();
    Ref<SysImage> divider = dividerImage();
    // Starts after the left cap and adds a gap between segments but not after the last. With a
    // left cap of 15, widths of 95 and gaps of 2, the segments begin at 15, 112 and 209, and the
    // last ends at 304.
    double x = b.minX() + _capInsets.left;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        DwRect rect{x, b.minY() + _capInsets.top, nodes[i].width, b.height() - _capInsets.top - _capInsets.bottom};
        bool stop = false;
        visitor(i, divider, rect, stop);
        if (stop)
            return;
        x += nodes[i].width;
        if (i + 1 < nodes.size())
            x += dw;
    }
}

// Drawing

void LDHeaderSegmentedControl::drawLargeRibbonBackgroundInRect(const DwRect& rect) {
    // The layers are painted from the back: felt, then wood, each through its own mask, then the
    // overlay. Another order would cover the upper ones.
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    _ldDrawInRectWithMask(theme->image(LDThemeImage::segmentedControlRibbonLargeFeltBackground), rect,
                          theme->image(LDThemeImage::segmentedControlRibbonLargeFeltMask));
    _ldDrawInRectWithMask(theme->image(LDThemeImage::segmentedControlRibbonLargeWoodBackground), rect,
                          theme->image(LDThemeImage::segmentedControlRibbonLargeWoodMask));
    if (Ref<SysImage> overlay = theme->image(LDThemeImage::segmentedControlRibbonLargeWoodOverlay))
        overlay->drawInRect(rect);
}

void LDHeaderSegmentedControl::drawLabelTextAtIndexInRect(std::size_t index, const DwRect& rect) {
    Ref<DwContext> context = DwContext::current();
    const std::vector<Ref<SysMutableAttributedString>>& labels = processedLabels();
    if (!context || index >= labels.size())
        return;
    // Takes 4 points off each side, together the 8 that layout added to the measured text, so a
    // segment with its wanted width has just room for its label. The nudge comes after the
    // rounding to whole points and is kept exact.
    DwRect text = integral(rect.minX() + 4, rect.minY(), rect.width() - 8, rect.height());
    text.origin.y += _textBaselineNudgeY;
    _ldDrawInContextBounds(labels[index], *context, text);
}

// Paints the whole control whatever part is asked for. With a divider picture the background goes
// down once across the full width; without one it is drawn piece by piece in the walk. Within a
// segment the selection lies over the background and the text over the selection.
void LDHeaderSegmentedControl::drawRect(const DwRect&) {
    if (_labels.empty() || !DwContext::current())
        return;
    DwRect b = bounds();
    Ref<SysImage> background = backgroundImage();
    double height = background ? background->size().height : 0;
    Ref<SysImage> divider = dividerImage();
    double dw = dividerWidth();

    if (divider) {
        if (_segmentedControlStyle == Style::largeRibbon)
            drawLargeRibbonBackgroundInRect(b);
        else if (background)
            background->drawInRect(integral(b.minX(), b.minY(), b.width(), height));
    }
    Ref<SysImage> selection = selectionImage();
    std::size_t last = _labels.size() - 1;
    enumerateSegmentContentRectsUsingBlock([&](std::size_t i, const Ref<SysImage>&, const DwRect& r, bool&) {
        // Without dividers each segment carries its own piece of the strip, whose right cap shows between them.
        if (!divider && background)
            background->drawInRect(integral(r.minX(), r.minY(), r.width() + dw, height));
        if (i == _selectedSegmentIndex && selection)
            selection->drawInRect(integral(r.minX() + _selectionInsets.left, r.minY() + _selectionInsets.top,
                                           r.width() - _selectionInsets.left - _selectionInsets.right,
                                           selection->size().height));
        drawLabelTextAtIndexInRect(i, r);
        // Drawn in the gap to the right of the segment, so the last one has none. Its top is
        // measured from the bounds, not from the segment's rect, which begins below the top cap.
        if (i < last && divider)
            divider->drawAtPoint({r.minX() + (*_segmentNodes)[i].width, b.minY() + _dividerOffsetY});
    });
}

// Touches and size

void LDHeaderSegmentedControl::_tap(const Ref<SysGestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    double x = recognizer->centroid().x;
    std::optional<std::size_t> tapped;
    enumerateSegmentContentRectsUsingBlock([&](std::size_t i, const Ref<SysImage>&, const DwRect& r, bool& stop) {
        // Only the horizontal position counts. A tap in a gap or on an outer cap finds no segment,
        // and where two segments touch, the left one wins because the walk stops there.
        if (r.minX() <= x && x <= r.maxX()) {
            tapped = i;
            stop = true;
        }
    });
    // A tap on the segment already selected changes nothing, and the delegate does not hear of it.
    if (!tapped || *tapped == _selectedSegmentIndex)
        return;
    _selectedSegmentIndex = unsigned(*tapped);
    invalidateProcessedLabels();
    setNeedsDisplay();
    // The delegate is told last, when the control already reports the new index. This reference
    // keeps the control alive through the call, even if the delegate lets go of it.
    Ref<LDHeaderSegmentedControl> me = std::static_pointer_cast<LDHeaderSegmentedControl>(self<SysView>());
    if (Ref<LDHeaderSegmentedControlDelegate> delegate = _delegate.lock())
        delegate->headerSegmentedControlChanged(me);
}

// Gives each segment the widest label plus padding on both sides, then limits the total to the
// width offered. Three labels, the widest 50, with a padding of 30 and caps of 30 come to 3 * 110
// + 30 = 360, or 320 if that is all there is. Plain labels are measured at the theme's full font
// size, styled ones with their own attributes. The height is the background picture's, whatever
// height is offered.
DwSize LDHeaderSegmentedControl::sizeThatFits(DwSize size) const {
    Ref<SysFont> font = themeFont();
    double widest = 0;
    for (const LDHeaderSegmentLabel& label : _labels) {
        double width = 0;
        if (const auto* styled = std::get_if<Ref<SysAttributedString>>(&label))
            width = *styled ? _ldSize(*styled).width : 0;
        else
            width = SysStringSizeWithFont(std::get<std::string>(label), font).width;
        widest = std::max(widest, width);
    }
    widest = std::min(widest, size.width);
    double total = double(_labels.size()) * (2 * _textPaddingWidth + widest) + _capInsets.left + _capInsets.right;
    return {std::min(total, size.width), defaultHeight()};
}

} // namespace ludora
