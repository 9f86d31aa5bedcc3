/*
 * Carries the column styles, border styles and section locations from the section, and the rank
 * widths from the column contents, to the row's normal and selected backgrounds. All of it passes
 * through updateBackgroundViews, which configureBackgroundView runs after installing new
 * backgrounds and which the edge and location setters run on a change. The setters for cell styles
 * and border styles only store, so their values wait for the next such run. Column contents start
 * one too when a new score changes the width of their rank area.
 */
#include "ludora/screens/leaderboards/LDLeaderboardCell.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/players/LDScore.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellBackgroundView.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellContents.h"

namespace ludora {

LDLeaderboardCell::LDLeaderboardCell(SysTableViewCellStyle, std::string reuseIdentifier, SysTableViewStyle tableStyle,
                                     LDCellBackgroundStyle backgroundStyle)
    : LDMultiColumnTableViewCell(SysTableViewCellStyle::defaultStyle, std::move(reuseIdentifier), tableStyle,
                                 backgroundStyle) {}

void LDLeaderboardCell::didConstruct() {
    LDMultiColumnTableViewCell::didConstruct();
    setColumnCount(1);
}

void LDLeaderboardCell::setTopEdgeStyle(std::int32_t style) {
    if (style == _topEdgeStyle)
        return;
    _topEdgeStyle = style;
    updateBackgroundViews();
}

void LDLeaderboardCell::setBottomEdgeStyle(std::int32_t style) {
    if (style == _bottomEdgeStyle)
        return;
    _bottomEdgeStyle = style;
    updateBackgroundViews();
}

void LDLeaderboardCell::setLeaderboardSectionLocations(
    std::optional<std::vector<SysTableViewCellSectionLocation>> locations) {
    // An unset optional and an empty vector compare as different, so going from one to the other
    // still refreshes the backgrounds.
    if (locations == _sectionLocations)
        return;
    _sectionLocations = std::move(locations);
    updateBackgroundViews();
}

Ref<LDLeaderboardCellBackgroundView> LDLeaderboardCell::leaderboardBackgroundView() const {
    // Null when no background is installed or when it is of another type, so callers test the
    // result.
    return std::dynamic_pointer_cast<LDLeaderboardCellBackgroundView>(backgroundView());
}

Ref<LDLeaderboardCellBackgroundView> LDLeaderboardCell::selectedLeaderboardBackgroundView() const {
    return std::dynamic_pointer_cast<LDLeaderboardCellBackgroundView>(selectedBackgroundView());
}

double LDLeaderboardCell::contentsMargin() {
    // The tablet is tested first, so its margin stays 20 in either orientation.
    if (SysScreen::isPad())
        return 20.0;
    return SysScreen::isLandscape() ? 88.0 : 9.0;
}

void LDLeaderboardCell::setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool animated) {
    if (location == sectionLocation())
        return;
    LDMultiColumnTableViewCell::setSectionLocationAnimated(location, animated);
    if (const Ref<SysView>& background = backgroundView())
        background->setNeedsDisplay();
}

void LDLeaderboardCell::configureBackgroundView() {
    if (!theme())
        return;
    SysTableViewStyle style = isGroupedTableView() ? SysTableViewStyle::grouped : SysTableViewStyle::plain;
    installBackground(LDLeaderboardCellBackgroundView::cellBackgroundWithThemeTableViewStyle(theme(), style), false);
    installBackground(LDLeaderboardCellBackgroundView::selectedCellBackgroundWithThemeTableViewStyle(theme(), style),
                      true);
    // The new views start with empty style and width arrays, which read as style 0 and width 0, so
    // they must be filled before they can paint their columns.
    updateBackgroundViews();
}

void LDLeaderboardCell::updateBackgroundViews() {
    LDMultiColumnTableViewCell::updateBackgroundViews();
    std::vector<double> rankWidths;
    for (const Ref<SysView>& view : contentsArray()) {
        auto contents = std::dynamic_pointer_cast<LDLeaderboardCellContents>(view);
        // Contents of another type add a 0 instead of being skipped, which keeps the widths
        // aligned with the column indexes: a leaderboard column 37 wide followed by a foreign one
        // gives {37, 0}.
        rankWidths.push_back(contents ? contents->rankAvailableWidth() : 0);
    }
    for (const Ref<LDLeaderboardCellBackgroundView>& background :
         {leaderboardBackgroundView(), selectedLeaderboardBackgroundView()}) {
        if (!background)
            continue;
        background->setLeaderboardCellStyles(_cellStyles);
        // Unset locations are not passed on, so a background keeps those it had; the border styles
        // below work the same way.
        if (_sectionLocations)
            background->setSectionLocations(*_sectionLocations);
        if (_borderStyles)
            background->setLeaderboardBorderStyles(*_borderStyles);
        if (!contentsArray().empty())
            background->setRankWidths(rankWidths);
    }
    setNeedsLayout();
}

std::string LDLeaderboardCell::description() const {
    std::string text = LDMultiColumnTableViewCell::description();
    auto background = leaderboardBackgroundView();
    for (std::size_t i = 0; i < contentsArray().size(); ++i) {
        auto contents = std::dynamic_pointer_cast<LDLeaderboardCellContents>(contentsArray()[i]);
        // Tells two cases apart in the text: "<n/a>" for a column whose contents are of another
        // type, "(null)" for a leaderboard column without a score.
        std::string score = "<n/a>";
        if (contents)
            score = contents->score() ? contents->score()->description() : "(null)";
        std::int32_t style = background ? background->cellStyleForCellIndex(std::int32_t(i)) : 0;
        text += SysFormat("\n%@\tcellStyle: %@ topEdge: %d botEdge: %d\tscore = %@", reuseIdentifier(),
                          std::to_string(style), _topEdgeStyle, _bottomEdgeStyle, score);
    }
    return text;
}

} // namespace ludora
