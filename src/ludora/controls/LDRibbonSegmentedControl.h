#pragma once

#include "ludora/controls/LDRibbonSegmentedControlDelegate.h"
#include "ludora/host/ui/SysControl.h"

#include <array>
#include <string>

namespace ludora {

class SysGestureRecognizer;

/// The segments of the ribbon: the leaderboard's time scopes.
enum LDRibbonSegment : unsigned { LDRibbonSegmentToday = 0, LDRibbonSegmentThisWeek = 1, LDRibbonSegmentAllTime = 2 };

/// A ribbon across the control's width with three fixed segments (today, this week, all time), one of
/// them shown selected. A tap selects the segment under it and tells the delegate.
class LDRibbonSegmentedControl : public SysControl {
public:
    explicit LDRibbonSegmentedControl(const DwRect& frame = {});

    /// Held weakly: the control's owner is its delegate.
    Ref<LDRibbonSegmentedControlDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<LDRibbonSegmentedControlDelegate>& delegate) { _delegate = delegate; }

    unsigned selectedSegmentIndex() const { return _selectedSegmentIndex; }
    /// Redraws; the delegate is not told.
    void setSelectedSegmentIndex(unsigned index);

    /// The height of the ribbon's art: the control's natural height.
    double defaultHeight() const;
    /// The width at which the widest label fits its segment at the ribbon font's size.
    double minimumWidth() const;

    /// Selects the segment under the recogniser and tells the delegate.
    void _tap(const Ref<SysGestureRecognizer>& recognizer);

    void drawRect(const DwRect& rect) override;
    void didConstruct() override;

    /// The texts of the three segments, in order.
    static std::array<std::string, 3> labels();

private:
    WeakRef<LDRibbonSegmentedControlDelegate> _delegate;
    unsigned _selectedSegmentIndex = LDRibbonSegmentToday;
};

} // namespace ludora
