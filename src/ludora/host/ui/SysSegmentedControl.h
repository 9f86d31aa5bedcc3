#pragma once

#include "ludora/host/ui/SysAppearance.h"
#include "ludora/host/ui/SysControl.h"

#include <map>
#include <string>
#include <vector>

namespace ludora {

class SysColor;
class SysFont;
class SysImage;

/// How a segmented control draws itself.
enum class SysSegmentedControlStyle { plain = 0, bordered = 1, bar = 2, bezeled = 3 };
/// The shade of a bar and of the controls drawn in bar style.
enum class SysBarStyle { defaultStyle = 0, black = 1 };
/// The size of a control: regular, or the small one of a landscape handset's bar.
enum class SysControlSize { regular = 0, small = 1 };

/// The look of a segmented control in one control state. A picture may be none: a state without a
/// background takes the normal state's.
struct SysSegmentedControlStateAppearance {
    Ref<SysImage> background;
    /// The dividers at the segment's left and right ends, drawn where it meets a neighbour.
    Ref<SysImage> leftDivider;
    Ref<SysImage> rightDivider;
    Ref<SysColor> textColor;
    Ref<SysColor> shadowColor;
    DwSize shadowOffset;
};

/// A segmented control's whole look, set at once: one font, and a look for each control state
/// (0 normal, 1 highlighted, 2 disabled, 4 selected).
struct SysSegmentedControlAppearance {
    Ref<SysFont> font;
    std::map<unsigned, SysSegmentedControlStateAppearance> states;
};

/// A row of segments with titles, of which one may be selected. A tap on a segment selects it and
/// sends the value-changed event when the selection changed; setting the selection from code sends
/// nothing. It draws its own appearance record, or else the class-wide looks for where it stands
/// (`SysAppearance`), or else a look of the toolkit's own.
class SysSegmentedControl : public SysControl {
public:
    static constexpr int noSegment = -1;

    /// Its default height for a size: 30 regular, 24 small.
    static double defaultHeightForControlSize(SysControlSize size);

    /// As wide as its titles want and of the regular default height.
    explicit SysSegmentedControl(std::vector<std::string> titles = {});

    const std::vector<std::string>& titles() const { return _titles; }

    /// `noSegment` when none is selected.
    int selectedSegmentIndex() const { return _selected; }
    /// Reports nothing; an index outside the segments selects none.
    void setSelectedSegmentIndex(int index);

    SysSegmentedControlStyle segmentedControlStyle() const { return _style; }
    void setSegmentedControlStyle(SysSegmentedControlStyle style);
    SysBarStyle barStyle() const { return _barStyle; }
    void setBarStyle(SysBarStyle style);
    /// Also takes the default height of the size, keeping the top and width.
    SysControlSize controlSize() const { return _controlSize; }
    void setControlSize(SysControlSize size);

    const SysSegmentedControlAppearance& appearance() const { return _appearance; }
    /// Replaces the whole look; an empty record leaves the class-wide looks in force.
    void setAppearance(SysSegmentedControlAppearance appearance);

    /// The segment's part of the bounds: the segments share the width evenly.
    DwRect rectForSegmentAtIndex(std::size_t index) const;
    /// The segment under a point of the bounds, or `noSegment`.
    int segmentAtPoint(DwPoint point) const;
    /// The segment a touch is on now, shown highlighted; `noSegment` when none is.
    int highlightedSegmentIndex() const { return _touched; }

    DwSize sizeThatFits(DwSize size) const override;
    void drawRect(const DwRect& rect) override;
    void didMoveToWindow() override;

    bool beginTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    bool continueTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    void endTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    void cancelTrackingWithEvent(const Ref<SysEvent>& event) override;

    /// The titles joined, and the selected one's.
    std::string accessibilityLabel() const override;
    bool isAccessibilityElement() const override { return true; }

private:
    struct Look;
    /// The state a segment draws in now.
    unsigned segmentState(int index) const;
    SysBarMetrics barMetrics() const;
    Look lookForState(unsigned state, const SysAppearance::Scopes& scopes) const;
    Ref<SysImage> dividerBetween(unsigned left, unsigned right, const SysAppearance::Scopes& scopes) const;
    void drawOwnBackground(DwContext& context, const DwRect& segment, unsigned state, bool first, bool last);
    void setTouched(int index);

    std::vector<std::string> _titles;
    int _selected = noSegment;
    int _touched = noSegment;
    SysSegmentedControlStyle _style = SysSegmentedControlStyle::plain;
    SysBarStyle _barStyle = SysBarStyle::defaultStyle;
    SysControlSize _controlSize = SysControlSize::regular;
    SysSegmentedControlAppearance _appearance;
};

} // namespace ludora
