/*
 * Shows one game as an icon and lines of text, built from the game, a player's record and the
 * local player's record. Setting the game or the player's record stores it and asks for layout;
 * layoutSubviews then rewrites the lines and takes an icon from the cache. Loading an icon is left
 * to refreshExpensiveContent. Subclasses change the look through configureLines and the wording
 * through the virtual string method, and makeRow sets the theme before styling because styling
 * reads it.
 */
#include "ludora/screens/games/LDGameCellContents.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/core/LDWhenString.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDGameRecord.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/LDRepresentedIdentifier.h"
#include "ludora/screens/games/LDGameIconLoading.h"
#include "ludora/screens/games/LDGameRowStyling.h"

namespace ludora {

LDGameCellContents::LDGameCellContents(int lines)
    : LDMultilineCellContentView(lines) {}

Ref<LDGameCellContents> LDGameCellContents::gameCellContentsWithTheme(const Ref<LDUITheme>& theme) {
    return makeRow<LDGameCellContents>(theme, lineCount());
}

int LDGameCellContents::lineCount() {
    return SysScreen::isPad() ? 4 : 3;
}

double LDGameCellContents::defaultRowHeight() {
    return SysScreen::isPad() ? 106.0 : 61.0;
}

// A null record clears only the record and leaves the game in place. Layout is requested even for
// the record already held, so the text is rebuilt from its current values.
void LDGameCellContents::setDetails(Ref<LDGameRecord> record) {
    if (record != _details) {
        _details = std::move(record);
        if (_details && _details->game() != _game) {
            _game = _details->game();
            setRepresentedObject(LDRepresentedIdentifier::create(_game ? _game->bundleIdentifier() : std::nullopt));
        }
    }
    setNeedsLayout();
}

void LDGameCellContents::setGame(Ref<LDGame> game) {
    if (game == _game)
        return;
    _game = std::move(game);
    _details = nullptr;
    setRepresentedObject(LDRepresentedIdentifier::create(_game ? _game->bundleIdentifier() : std::nullopt));
    setNeedsLayout();
}

void LDGameCellContents::prepareForReuse() {
    LDMultilineCellContentView::prepareForReuse();
    // Both calls are needed: setGame returns early if the game is already null, and then wouldn't
    // touch the record.
    setDetails(nullptr);
    setGame(nullptr);
    // A reused friend row must not compare against the rank of the game it showed before.
    _localDetails = nullptr;
}

void LDGameCellContents::layoutSubviews() {
    LDMultilineCellContentView::layoutSubviews();
    updateLines();
    updateIconFromCache();
}

void LDGameCellContents::updateIconFromCache() {
    Ref<SysImage> icon = _game ? _game->cachedIconForStyle(LDGameIconStyle::ListWithShine) : nullptr;
    // Until the game's icon is at hand the row keeps the default one rather than none.
    if (!icon)
        icon = LDGame::defaultGameIconWithStyle(LDGameIconStyle::ListWithShine);
    setImage(icon);
    setNeedsDisplay();
}

void LDGameCellContents::refreshExpensiveContent() {
    setNeedsLayout();
    loadIconForGame(self<LDImageCellContents>(), _game);
}

void LDGameCellContents::configureLines() {
    LDApplyGameRowStyling(*this, SysScreen::isPad());
}

bool LDGameCellContents::isValid() const {
    // A missing record doesn't make the row invalid, but a missing game does, as does a record
    // held without a valid internal.
    if (!_game || !_game->internal() || !_game->internal()->isValid())
        return false;
    for (const Ref<LDGameRecord>& record : {_details, _localDetails})
        if (record && (!record->internal() || !record->internal()->isValid()))
            return false;
    return true;
}

std::optional<std::string> LDGameCellContents::achievementsStringWithGameRecord(const Ref<LDGameRecord>& record) {
    if (!record || record->maxAchievements() == 0)
        return std::nullopt;
    // The total picks the wording, not the number earned: 1 of 12 is plural, 1 of 1 singular.
    const char* key =
        record->maxAchievements() == 1 ? "ACHIEVEMENTS_N1_OF_M2_SINGULAR" : "ACHIEVEMENTS_N1_OF_M2_PLURAL";
    return SysFormat(LDLocalizedString(key), LDFormattedStringWithGroupingFromInteger(record->achievements()),
                     LDFormattedStringWithGroupingFromInteger(record->maxAchievements()));
}

std::string LDGameCellContents::leaderboardStringWithGameRecord(const Ref<LDGameRecord>& record,
                                                                const Ref<LDGameRecord>&) const {
    if (record && record->rank() >= 1 && record->maxRank() >= 1)
        return SysFormat(LDLocalizedString("RANK_1_OF_MAX_SCORES_2_FORMAT"),
                         LDFormattedStringWithGroupingFromInteger(record->rank()),
                         LDFormattedStringWithGroupingFromInteger(record->maxRank()));
    return LDLocalizedString("RANK_NONE");
}

void LDGameCellContents::updateLines() {
    if (!_game)
        return;
    std::optional<std::string> name = _game->name();
    std::optional<SysDate> played;
    if (_details)
        played = _details->lastPlayedDate();
    bool valid = isValid();
    if (SysScreen::isPad()) {
        setTextForLine(name, 0);
        std::size_t next = 1;
        Ref<LDPlayer> player = _details ? _details->player() : nullptr;
        if (player && player.get() == LDLocalPlayer::localPlayer().get()) {
            if (played) {
                setTextForLine(LDAbsoluteTimeAsWhenString(played->secondsSince1970), 1);
                next = 2;
            } else {
                // A known date is shown even before the records are valid, but the never-played
                // text has to wait, since a record still loading may just lack its date.
                if (!valid)
                    return;
                setTextForLine(LDLocalizedString("GAME_DETAIL_NEVER_PLAYED"), 1);
                next = 2;
            }
        }
        if (!valid)
            return;
        if (std::optional<std::string> achievements = achievementsStringWithGameRecord(_details))
            setTextForLine(*achievements, next++);
        if (played)
            setTextForLine(leaderboardStringWithGameRecord(_details, _localDetails), next);
        return;
    }
    setTextForLine(name.value_or(""), 1);
    if (!valid)
        return;
    setTextForLine(achievementsStringWithGameRecord(_details).value_or(LDLocalizedString("NO_ACHIEVEMENTS_DETAILS")),
                   0);
    // played is set only from _details, so the branches after this one can rely on a record being
    // there.
    if (!played)
        setTextForLine(LDLocalizedString("GAME_DETAIL_NEVER_PLAYED"), 2);
    else if (_details->supportsLeaderboards())
        setTextForLine(leaderboardStringWithGameRecord(_details, _localDetails), 2);
    else
        setTextForLine(LDLocalizedString("NO_LEADERBOARD_DETAILS"), 2);
}

} // namespace ludora
