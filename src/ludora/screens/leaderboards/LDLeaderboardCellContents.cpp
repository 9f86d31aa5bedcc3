/*
 * Lays out and draws one leaderboard column directly into the current context, either a score or a
 * placeholder. The rank's digit count drives the layout: it sets the width of the rank area, which
 * in turn places the photo and the text beside it, and it sets the font size of the rank. The
 * row's backgrounds use the same width, so setScore has the parent cell collect the widths again
 * when it changes. The other setters store their values without asking for a redraw, so values set
 * after the score need a redraw from elsewhere to show.
 */
#include "ludora/screens/leaderboards/LDLeaderboardCellContents.h"

#include "ludora/controls/LDDisclosureIndicatorAdditions.h"
#include "ludora/controls/LDViewAdditions.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/core/LDPercentileStrings.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysAttributedString.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/look/text/LDStringDrawing.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"
#include "ludora/tables/LDMultiColumnTableViewCell.h"

#include <cmath>
#include <limits>

namespace ludora {

namespace {

constexpr double handsetRankWidth = 37.0;
constexpr double tabletRankWidth = 42.0;
/// Room kept free at the right for the chevron.
constexpr double disclosureRoom = 19.0;

/// The digits of a rank, counted as ceil(log10(rank + 0.5)), which gives 0 for rank 0.
double rankDigits(std::int32_t rank) {
    // The added half pushes exact powers of ten up to the next count: 10 gives log10(10.5) = 1.02
    // and so 2 digits, where plain log10(10) would give 1. It also keeps rank 0 away from
    // log10(0). The cast makes a negative rank a large number, so -1 counts as 10 digits.
    return std::ceil(std::log10(double(std::uint32_t(rank)) + 0.5));
}

void fillWith(DwContext& context, const Ref<LDUITheme>& theme, LDThemeColor color) {
    // Black stands in when there is no theme or the theme has no such colour.
    Ref<SysColor> value = theme ? theme->color(color) : nullptr;
    context.setFillColor(value ? value->dwColor() : DwColor::black());
}

} // namespace

LDLeaderboardCellContents::LDLeaderboardCellContents()
    : LDPlayerCellContentView(3)
    , _rankWidth(SysScreen::isPad() ? tabletRankWidth : handsetRankWidth) {
    setBackgroundColor(SysColor::clearColor());
    // Positions are computed from the bounds while drawing, so a change of size needs a fresh
    // drawing rather than a scaled one.
    setContentMode(SysViewContentMode::redraw);
    setImageInsets({2.0, 1.0, 0, 4.0});
    setPhotoSize(photoSizeLeaderboard);
    setShouldShowPhoto(true);
}

void LDLeaderboardCellContents::setScore(Ref<LDScore> score) {
    if (score == _score)
        return;
    // Has to be measured before the new score is stored, since the width is derived from the
    // stored score.
    double before = rankAvailableWidth();
    _score = std::move(score);
    // On a handset, going from rank 999 to 1000 changes the width from 37 to 74 and refreshes the
    // row, while 12 to 15 does not. Clearing the score does not refresh the row either.
    if (_score && rankAvailableWidth() != before)
        if (auto cell = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(_ldParentCell(self<SysView>())))
            cell->updateBackgroundViews();
    setNeedsDisplay();
}

int LDLeaderboardCellContents::digits() const {
    if (!_score)
        return 0;
    return int(rankDigits(_score->rank()));
}

double LDLeaderboardCellContents::rankAvailableWidth() const {
    if (!_score)
        return 0;
    return rankDigits(_score->rank()) <= 3 ? _rankWidth : 2 * _rankWidth;
}

double LDLeaderboardCellContents::fontSizeForRank() const {
    // The size falls as digits fill the area and jumps back at 4, where the area doubles: 3 digits
    // in one width and 6 in two both get 16. The default takes 9 digits or more, and also 0.
    switch (digits()) {
    case 1:
    case 2:
    case 4:
    case 5:
        return 19.0;
    case 3:
    case 6:
        return 16.0;
    case 7:
    case 8:
        return 13.0;
    default:
        return 11.0;
    }
}

DwRect LDLeaderboardCellContents::imageRectForContentRect(const DwRect& r) const {
    DwSize size = imageSize();
    DwSize own = image() ? image()->size() : DwSize{};
    // A size below 0.1 counts as not set and is replaced by the image's own. If the height is
    // still 0 after that, the rectangle takes the full content height.
    if (size.width < 0.1)
        size.width = own.width;
    if (size.height < 0.1)
        size.height = own.height;
    const DwEdgeInsets& insets = imageInsets();
    double y = std::floor((r.height() - size.height) * 0.5 + r.origin.y) + insets.top;
    // Starts from the rank area, so the photo moves right when the rank reaches four digits.
    // drawScore builds its text position from the same terms and has to stay in step with this
    // line.
    double x = r.origin.x + rankAvailableWidth() + 2 + insets.left;
    return {x, y, size.width, size.height == 0 ? r.height() : size.height};
}

double LDLeaderboardCellContents::photoWidth() const {
    if (imageSize().width > 0)
        return imageSize().width;
    return image() ? image()->size().width : 0;
}

void LDLeaderboardCellContents::drawRect(const DwRect&) {
    if (_score)
        drawScore();
    else
        drawPlaceholder();
}

void LDLeaderboardCellContents::drawPlaceholder() {
    Ref<DwContext> context = DwContext::current();
    if (!context || !_placeholderString)
        return;
    Ref<LDUITheme> theme = this->theme();
    Ref<SysFont> font = theme ? theme->font(LDThemeFont::boldHeaderBodyFontOfSize, 15.0) : nullptr;
    DwSize size = SysStringSizeWithFont(_placeholderString, font);
    DwRect inner = bounds().insetBy(2, 2);
    double x = (inner.maxX() - size.width) * 0.5, y = (inner.maxY() - size.height) * 0.5;
    fillWith(*context, theme, LDThemeColor::embossColor);
    // The emboss copy goes first and 1 point lower, so the text drawn over it leaves a thin edge
    // visible beneath.
    SysStringDrawInRect(_placeholderString, {x, y + 1, size.width, size.height}, font);
    fillWith(*context, theme, LDThemeColor::infoTextColor);
    SysStringDrawInRect(_placeholderString, {x, y, size.width, size.height}, font);
}

void LDLeaderboardCellContents::drawScore() {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    Ref<LDUITheme> theme = this->theme();
    // Any disclosure style takes the room off the text width, although only the chevron is drawn
    // at the end.
    double w = bounds().width() - (disclosureStyle() != LDDisclosureStyle::none ? disclosureRoom : 0);
    double h = bounds().height();
    double area = rankAvailableWidth();

    Ref<SysFont> rankFont = theme ? theme->font(LDThemeFont::leaderboardRankFontOfSize, fontSizeForRank()) : nullptr;
    std::string rank =
        SysFormat(LDLocalizedString("RANK_FORMAT"), LDFormattedStringWithGroupingFromInteger(_score->rank()));
    DwSize rankSize = SysStringSizeWithFont(rank, rankFont);
    double lineHeight = rankFont ? rankFont->lineHeight() : rankSize.height;
    fillWith(*context, theme, LDThemeColor::leaderboardRankColor);
    // Centres the rank in its area and shifts it 2 points right: text 20 wide in an area of 37
    // starts at 8.5 + 2 = 10.5.
    SysStringDrawInRect(rank,
                        {(area - rankSize.width) * 0.5 + 2, (h - lineHeight) * 0.5 - 1, rankSize.width, lineHeight},
                        rankFont, TyLineBreakMode::clip);

    if (image())
        drawImageInRect(image(), imageRectForContentRect(bounds()));

    constexpr double unlimited = std::numeric_limits<double>::max();
    DwSize name = _displayName ? _ldSizeWithConstraints(_displayName, {unlimited, unlimited}) : DwSize{};
    const DwEdgeInsets& insets = imageInsets();
    // With a photo, the text begins after the photo and its right inset. Without one it begins 9
    // points past the rank area, at 46 for a handset rank of up to three digits.
    double x0 = image() ? area + 2 + insets.left + insets.right + photoWidth() : area + 9;
    // Puts the bottom of the name 2 points below the middle, where the score line begins. At a
    // height of 44 and a name 18 high, the name starts at 6 and the score at 24. Without a name
    // its height is 0 and the score stays at 24.
    double y0 = std::floor(h * 0.5) - name.height + 2;
    double textWidth = w - x0 - 10;
    if (_displayName)
        _ldDrawInContextBounds(_displayName, *context, {x0, y0, textWidth, name.height});

    std::string value = _score->formattedValue().value_or(std::string());
    Ref<LDPlayer> local = LDLocalPlayer::localPlayer();
    // The first test matters when there is no local player: two null references would compare
    // equal and a column without a player would get the percentile text.
    if (player() && player() == local)
        value = stringForScoreAndPercentileWithRankTotalScoresFormattedScore(float(_score->rank()), float(_totalScores),
                                                                             value);
    Ref<SysFont> scoreFont = theme ? theme->font(LDThemeFont::leaderboardScoreFontOfSize, 13.0) : nullptr;
    double scoreSize = scoreFont ? scoreFont->pointSize() : 13.0;
    fillWith(*context, theme, LDThemeColor::shadowColor);
    SysStringDrawAtPointForWidth(value, {x0, y0 + name.height + 1}, textWidth, scoreFont, scoreSize, nullptr,
                                 TyLineBreakMode::truncateTail, SysBaselineAdjustment::alignBaselines);
    fillWith(*context, theme, LDThemeColor::leaderboardScoreColor);
    SysStringDrawAtPointForWidth(value, {x0, y0 + name.height}, textWidth, scoreFont, scoreSize, nullptr,
                                 TyLineBreakMode::truncateTail, SysBaselineAdjustment::alignBaselines);

    setContentStretch({(w - 10) / w, 0, 10 / w, 1});
    if (disclosureStyle() == LDDisclosureStyle::chevron)
        _ldDrawDisclosureIndicator(self<SysView>());
}

std::string LDLeaderboardCellContents::accessibilityLabel() const {
    if (!_score)
        return _placeholderString.value_or(std::string());
    return _displayName ? _displayName->string() : std::string();
}

void LDLeaderboardCellContents::prepareForReuse() {
    LDPlayerCellContentView::prepareForReuse();
    // Cleared directly, which brings rankAvailableWidth to 0. The next score set on the reused
    // view therefore counts as a width change and makes the row refresh its backgrounds. The total
    // count and the rank width are kept.
    _score = nullptr;
    setPlayer(nullptr);
    _displayName = nullptr;
    _placeholderString.reset();
}

} // namespace ludora
