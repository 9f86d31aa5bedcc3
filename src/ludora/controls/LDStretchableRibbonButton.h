#pragma once

#include "ludora/controls/LDButton.h"

namespace ludora {

/// A button drawn as a segmented-control ribbon stretched to its frame, with a disclosure triangle at
/// its right end; any state but normal lays the selection over the ribbon and tints the triangle.
class LDStretchableRibbonButton : public LDButton {
public:
    explicit LDStretchableRibbonButton(const DwRect& frame = {});

    /// The width a button needs for `title`: its width in the ribbon font and room for the ends and the
    /// triangle, at most 480.
    static double minimumWidthForString(const std::string& title);

    /// Kept for the owner; the button does not read it.
    float idealWidth() const { return _idealWidth; }
    void setIdealWidth(float width) { _idealWidth = width; }

    void didConstruct() override;

protected:
    /// A picture of the frame's size; none while the bounds or the frame are empty. Leaves the flag alone.
    Ref<SysImage> _backgroundForStateUsesBackgroundForNormalState(unsigned state,
                                                                  bool* usesBackgroundForNormalState) override;

private:
    float _idealWidth = 0;
};

} // namespace ludora
