#pragma once

#include "ludora/controls/LDPlayerCellContentView.h"

namespace ludora {

class LDGameMatch;

/// The row of one recent match with a player: line 2 says when the two were matched up or played.
class LDRecentMatchCellContentView : public LDPlayerCellContentView {
public:
    using LDPlayerCellContentView::LDPlayerCellContentView;

    static Ref<LDRecentMatchCellContentView> recentMatchContentView();

    const Ref<LDGameMatch>& match() const { return _match; }
    void setMatch(Ref<LDGameMatch> match);
    /// The match was made by auto-matching rather than played together; takes effect at the next layout.
    bool matched() const { return _matched; }
    void setMatched(bool matched) { _matched = matched; }

    void updateLines() override;

private:
    Ref<LDGameMatch> _match;
    bool _matched = false;
};

} // namespace ludora
