#pragma once

#include "ludora/controls/LDRatingControl.h"
#include "ludora/host/ui/SysLabel.h"

namespace ludora {

/// The stars of a game's header: raised 4 points above the centre, with a one-line caption along the
/// bottom edge whose text the owner sets.
class LDRatingHeaderControl : public LDRatingControl {
public:
    void didConstruct() override;

    const Ref<SysLabel>& labelView() const { return _labelView; }
    void setLabelView(Ref<SysLabel> label) { _labelView = std::move(label); }

    DwRect rectForRatingStarsWithBounds(const DwRect& bounds) const override;
    /// The caption across the full width, 1 point above the bottom edge, then the stars.
    void layoutSubviewsInBounds(const DwRect& bounds) override;

private:
    Ref<SysLabel> _labelView;
};

} // namespace ludora
