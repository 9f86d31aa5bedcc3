#pragma once

#include "ludora/host/ui/SysView.h"

#include <optional>
#include <string>

namespace ludora {

class SysLabel;

/// The title view of the pickers' navigation bar: a title and, once the screen knows it, a line with
/// the allowed number of players. In the short bar of a handset held sideways the two stand side by
/// side on one line, centred as a group. The screen sets the title's text on `titleLabel` itself.
class LDMatchmakerNavView : public SysView {
public:
    explicit LDMatchmakerNavView(const DwRect& frame = {});

    const Ref<SysLabel>& titleLabel() const { return _titleLabel; }
    void setTitleLabel(Ref<SysLabel> label) { _titleLabel = std::move(label); }
    /// Only while a player-range text is set.
    const Ref<SysLabel>& playersLabel() const { return _playersLabel; }
    void setPlayersLabel(Ref<SysLabel> label) { _playersLabel = std::move(label); }
    bool inMiniBar() const { return _inMiniBar; }
    void setInMiniBar(bool inMiniBar) { _inMiniBar = inMiniBar; }

    /// A text makes the second line on first use; none takes it away. The labels move at the next layout.
    void setPlayerRangeText(std::optional<std::string> text);
    /// Takes the size of the bar it stands in, for the device and orientation, and lays out at once.
    void layout();
    /// Tells the view which bar it is in, then lays it out.
    void updateForMiniBarState(bool inMiniBar);

    void layoutSubviews() override;
    void didConstruct() override;

private:
    void layoutTitleAlone(double width, double height);
    void layoutTwoLines(double width, double lineHeight);
    void layoutOneLine(double width, double height, double lineHeight);

    Ref<SysLabel> _titleLabel;
    Ref<SysLabel> _playersLabel;
    bool _inMiniBar = false;
};

} // namespace ludora
