#pragma once

#include "ludora/controls/LDHeaderSegmentedControlDelegate.h"
#include "ludora/host/text/SysMutableAttributedString.h"
#include "ludora/host/ui/SysControl.h"
#include "ludora/look/theme/LDThemeVocabulary.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ludora {

class SysGestureRecognizer;
class SysFont;
class SysImage;

/// The art a header segmented control is drawn with. Any other value than these draws as `headerStrip`.
enum class LDHeaderSegmentedControlStyle : std::int32_t {
    /// No look chosen yet.
    unset = -1,
    /// A flat strip, one piece of it per segment.
    headerStrip = 0,
    ribbon = 1,
    /// Felt and wood, with a selection of its own.
    largeRibbon = 2,
};

/// How the width is shared among the segments. Any other value than these shares it equally.
enum class LDHeaderSegmentWidthAllocationStyle : std::int32_t { equal = 0, enlargingCenter = 1, proportional = 2 };

/// A segment label: plain text, or styled text whose runs marked with
/// `LDStringAttributeSegmentedControlSecondaryLabelMarker` show in a low-contrast colour.
using LDHeaderSegmentLabel = std::variant<std::string, Ref<SysAttributedString>>;

/// One segment of a laid-out control.
struct LDHeaderSegmentNode {
    /// The width the label needs at the common font size, with a little room.
    float desiredWidth = 0;
    /// The width the segment gets.
    float width = 0;
    /// The styled label measured; held, since a change of selection builds new labels while the
    /// layout stays.
    Ref<SysMutableAttributedString> label;
};

/// A segmented control for screen and section headers, drawn entirely from the theme: one segment per
/// label, one of them selected. The labels share one font, shrunk a little when they do not fit. A tap
/// on another segment selects it and tells the delegate.
///
/// A look (`setSegmentedControlStyle`) sets which theme pictures and font the control uses and a few
/// metrics; each of them may also be set on its own afterwards. Setting a metric does not lay the
/// control out again.
class LDHeaderSegmentedControl : public SysControl {
public:
    /// One of the control's width rules.
    using SegmentLayout = void (LDHeaderSegmentedControl::*)(std::vector<LDHeaderSegmentNode>& nodes,
                                                             std::size_t number);
    /// Called for each segment in order with its index, the divider picture (or none) and its rectangle;
    /// setting the flag ends the walk.
    using SegmentVisitor =
        std::function<void(std::size_t index, const Ref<SysImage>& divider, const DwRect& rect, bool& stop)>;

    /// The large ribbon on a tablet, the header strip elsewhere; the centre is enlarged.
    explicit LDHeaderSegmentedControl(const DwRect& frame = {});

    Ref<LDHeaderSegmentedControlDelegate> delegate() const { return _delegate.lock(); }
    /// Held weakly.
    void setDelegate(const Ref<LDHeaderSegmentedControlDelegate>& delegate) { _delegate = delegate; }

    const std::vector<LDHeaderSegmentLabel>& labels() const { return _labels; }
    /// A different set of labels is laid out and drawn anew; the same one changes nothing.
    void setLabels(std::vector<LDHeaderSegmentLabel> labels);
    /// Kept for the control's user; not drawn.
    const std::vector<LDHeaderSegmentLabel>& abbreviatedLabels() const { return _abbreviatedLabels; }
    void setAbbreviatedLabels(std::vector<LDHeaderSegmentLabel> labels) { _abbreviatedLabels = std::move(labels); }

    unsigned selectedSegmentIndex() const { return _selectedSegmentIndex; }
    /// Redraws; the delegate is not told.
    void setSelectedSegmentIndex(unsigned index);

    LDHeaderSegmentedControlStyle segmentedControlStyle() const { return _segmentedControlStyle; }
    /// Takes the art, font and metrics of another look; laid out and drawn anew.
    void setSegmentedControlStyle(LDHeaderSegmentedControlStyle style);
    LDHeaderSegmentWidthAllocationStyle segmentWidthAllocationStyle() const { return _segmentWidthAllocationStyle; }
    /// Chooses the width rule and lays out anew.
    void setSegmentWidthAllocationStyle(LDHeaderSegmentWidthAllocationStyle style);

    // The width rules: each changes the nodes' widths and keeps their sum.
    /// Every segment keeps the equal share.
    void layoutSegmentsEquallyNumber(std::vector<LDHeaderSegmentNode>& nodes, std::size_t number);
    /// With an odd number of at least three, the middle one grows to its desired width at the others' cost.
    void layoutSegmentsEnlargingCenterNumber(std::vector<LDHeaderSegmentNode>& nodes, std::size_t number);
    /// Segments short of room take it from those with room to spare, in proportion.
    void layoutSegmentsProportionallyNumber(std::vector<LDHeaderSegmentNode>& nodes, std::size_t number);

    /// The labels as drawn, built first when there are labels and none are built.
    const std::vector<Ref<SysMutableAttributedString>>& processedLabels();
    void setProcessedLabels(std::vector<Ref<SysMutableAttributedString>> labels) {
        _processedLabels = std::move(labels);
    }
    /// Drops the built labels; the next drawing builds them again.
    void invalidateProcessedLabels() { _processedLabels.clear(); }
    /// Sets every built label's font to the theme font at `calculatedFontSize`.
    void applyCalculatedFontSize();

    /// The theme's divider picture; none for a look without one.
    Ref<SysImage> dividerImage() const;
    /// The divider picture's width; without one, the background's right cap; else 0.
    double dividerWidth() const;
    /// The background picture's height.
    double defaultHeight() const;
    /// Drops the layout, when there is one, and asks for a new one.
    void clearLayoutCache();

    /// Lays out a pending layout first.
    void enumerateSegmentContentRectsUsingBlock(const SegmentVisitor& visitor);
    void drawLabelTextAtIndexInRect(std::size_t index, const DwRect& rect);
    /// The large ribbon's felt and wood, each through its mask, and the wood's overlay.
    void drawLargeRibbonBackgroundInRect(const DwRect& rect);

    /// Selects the segment under the recogniser and tells the delegate, when that changes the selection.
    void _tap(const Ref<SysGestureRecognizer>& recognizer);

    /// A new size lays the segments out and draws them anew.
    void setFrame(const DwRect& frame) override;
    void setBounds(const DwRect& bounds) override;
    void layoutSubviews() override;
    void drawRect(const DwRect& rect) override;
    /// Room for as many of the widest label, with padding, as there are labels; the background's height.
    DwSize sizeThatFits(DwSize size) const override;
    void didConstruct() override;

    // The art, the font and the width rule in force.
    LDThemeImage themeBackgroundImageSelector() const { return _themeBackgroundImage; }
    void setThemeBackgroundImageSelector(LDThemeImage image) { _themeBackgroundImage = image; }
    LDThemeImage themeSelectionImageSelector() const { return _themeSelectionImage; }
    void setThemeSelectionImageSelector(LDThemeImage image) { _themeSelectionImage = image; }
    const std::optional<LDThemeImage>& themeDividerImageSelector() const { return _themeDividerImage; }
    void setThemeDividerImageSelector(std::optional<LDThemeImage> image) { _themeDividerImage = image; }
    LDThemeFont themeFontSelector() const { return _themeFont; }
    void setThemeFontSelector(LDThemeFont font) { _themeFont = font; }
    SegmentLayout segmentLayoutSelector() const { return _segmentLayout; }
    void setSegmentLayoutSelector(SegmentLayout layout) { _segmentLayout = layout; }

    // Metrics.
    double dividerOffsetY() const { return _dividerOffsetY; }
    void setDividerOffsetY(double offset) { _dividerOffsetY = offset; }
    /// The labels' common font size found by the last layout; 0 before the first.
    float calculatedFontSize() const { return _calculatedFontSize; }
    void setCalculatedFontSize(float size) { _calculatedFontSize = size; }
    /// How far the font may shrink below the theme's size.
    double minFontSizeDelta() const { return _minFontSizeDelta; }
    void setMinFontSizeDelta(double delta) { _minFontSizeDelta = delta; }
    double textBaselineNudgeY() const { return _textBaselineNudgeY; }
    void setTextBaselineNudgeY(double nudge) { _textBaselineNudgeY = nudge; }
    /// How the selection sits in the selected segment; its bottom is not used.
    const DwEdgeInsets& selectionInsets() const { return _selectionInsets; }
    void setSelectionInsets(const DwEdgeInsets& insets) { _selectionInsets = insets; }
    /// Room on each side of a label when the control sizes itself.
    double textPaddingWidth() const { return _textPaddingWidth; }
    void setTextPaddingWidth(double padding) { _textPaddingWidth = padding; }
    /// Margins between the bounds and the row of segments.
    const DwEdgeInsets& capInsets() const { return _capInsets; }
    void setCapInsets(const DwEdgeInsets& insets) { _capInsets = insets; }

    /// The layout; none until it is computed.
    const std::optional<std::vector<LDHeaderSegmentNode>>& segmentNodes() const { return _segmentNodes; }
    /// Replaces the layout and asks for nothing.
    void setSegmentNodes(std::optional<std::vector<LDHeaderSegmentNode>> nodes) { _segmentNodes = std::move(nodes); }

private:
    void redrawOnResize(DwSize oldSize);
    Ref<SysImage> backgroundImage() const;
    Ref<SysImage> selectionImage() const;
    Ref<SysFont> themeFont() const;

    WeakRef<LDHeaderSegmentedControlDelegate> _delegate;
    unsigned _selectedSegmentIndex = 0;
    std::vector<LDHeaderSegmentLabel> _labels, _abbreviatedLabels;
    LDHeaderSegmentedControlStyle _segmentedControlStyle = LDHeaderSegmentedControlStyle::unset;
    LDHeaderSegmentWidthAllocationStyle _segmentWidthAllocationStyle = LDHeaderSegmentWidthAllocationStyle::equal;
    std::optional<std::vector<LDHeaderSegmentNode>> _segmentNodes;
    LDThemeImage _themeBackgroundImage = LDThemeImage::segmentedControlHeaderBackground;
    LDThemeImage _themeSelectionImage = LDThemeImage::segmentedControlHeaderBackgroundSelected;
    std::optional<LDThemeImage> _themeDividerImage;
    LDThemeFont _themeFont = LDThemeFont::headerSegmentedControlFont;
    SegmentLayout _segmentLayout = &LDHeaderSegmentedControl::layoutSegmentsEquallyNumber;
    double _dividerOffsetY = 0;
    float _calculatedFontSize = 0;
    double _minFontSizeDelta = 0;
    double _textBaselineNudgeY = 0;
    DwEdgeInsets _selectionInsets;
    double _textPaddingWidth = 30;
    DwEdgeInsets _capInsets;
    std::vector<Ref<SysMutableAttributedString>> _processedLabels;
};

} // namespace ludora
