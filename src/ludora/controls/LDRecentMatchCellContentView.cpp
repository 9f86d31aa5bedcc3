#include "ludora/controls/LDRecentMatchCellContentView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDWhenString.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGameMatch.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

Ref<LDRecentMatchCellContentView> LDRecentMatchCellContentView::recentMatchContentView() {
    auto view =
        threeLineContentViewWithThemeShouldHighlight<LDRecentMatchCellContentView>(LDUITheme::sharedTheme(), false);
    setUpPlayerRow(view);
    return view;
}

void LDRecentMatchCellContentView::setMatch(Ref<LDGameMatch> match) {
    if (match == _match)
        return;
    _match = std::move(match);
    setNeedsLayout();
}

void LDRecentMatchCellContentView::updateLines() {
    const Ref<LDPlayer>& shown = player();
    if (!shown)
        return;
    bool isFriend = shown->isFriend();
    const std::optional<std::string>& status = shown->status();
    setTextForLine(isFriend && status && !status->empty() ? *status : LDLocalizedString("NO_STATUS_PLACEHOLDER"), 0);
    setAttributedTextForLine(shown->attributedDisplayNameWithIdentifiableName(isFriend), 1);
    if (!_match)
        return;
    std::string when = _match->date() ? LDAbsoluteTimeAsWhenString(_match->date()->secondsSince1970) : std::string();
    setTextForLine(
        SysFormat(LDLocalizedString(_matched ? "LAST_MATCHED_ON_DATE_FORMAT" : "LAST_PLAYED_ON_DATE_FORMAT"), when), 2);
}

} // namespace ludora
