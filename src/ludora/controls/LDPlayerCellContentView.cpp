/*
 * Fills the three lines and the picture of a row from a player. Layout does the cheap part: it
 * takes the photo from the cache, or the default picture, and writes the lines.
 * `refreshExpensiveContent` is the separate step that may load a photo, which comes back through
 * `showLoadedPhoto`. As rows are reused, that method compares player identifiers before it shows
 * anything. Setters for the player and the photo size only ask for a layout, so the row changes at
 * the next pass.
 */
#include "ludora/controls/LDPlayerCellContentView.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/base/SysCalendar.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

namespace {

const DwEdgeInsets photoInsets{2.0, 0, -2.0, 0};

} // namespace

LDPlayerCellContentView::LDPlayerCellContentView(int count)
    : LDMultilineCellContentView(count) {
    setImageInsets(photoInsets);
}

Ref<LDPlayerCellContentView> LDPlayerCellContentView::setUpPlayerRow(Ref<LDPlayerCellContentView> view) {
    // `setUpThreeLines` writes its own image insets after the constructor has run, so the photo's
    // have to be set again here.
    view->setImageInsets(photoInsets);
    return view;
}

Ref<LDPlayerCellContentView> LDPlayerCellContentView::playerContentView() {
    return setUpPlayerRow(
        threeLineContentViewWithThemeShouldHighlight<LDPlayerCellContentView>(LDUITheme::sharedTheme(), false));
}

void LDPlayerCellContentView::setPlayer(Ref<LDPlayer> player) {
    // Compares the object, not its data: setting the same player again does not refresh a changed
    // status or name.
    if (player == _player)
        return;
    _player = std::move(player);
    setNeedsLayout();
}

void LDPlayerCellContentView::setPhotoSize(std::int32_t size) {
    if (size == _photoSize)
        return;
    _photoSize = size;
    setNeedsLayout();
}

Ref<LDImageSource> LDPlayerCellContentView::imageSourceForPhotoSize(std::int32_t size) {
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    switch (size) {
    case photoSizeLeaderboard:
        return theme->imageSource(LDThemeImageSource::photoLeaderboardSource);
    case photoSizeDetail:
        return theme->imageSource(LDThemeImageSource::photoDetailSource);
    // Any other size falls back to the list source, so the result does not depend on a known size
    // being set.
    default:
        return theme->imageSource(LDThemeImageSource::photoListSource);
    }
}

std::string LDPlayerCellContentView::lastPlayedGameStringForDateWithGame(const std::optional<SysDate>& date,
                                                                         const Ref<LDGame>& game) {
    if (!date || !game)
        return LDLocalizedString("PLAYER_DETAIL_NEVER_PLAYED");
    // An empty result tells `updateLines` not to set the third line.
    if (!game->name())
        return {};
    SysDate now = SysDate::now();
    const char* format;
    // `since` is negative for the past, and the tests run from the narrowest to the widest. A game
    // 20 minutes ago gives -1200 and counts as just played, even across midnight; one two hours
    // ago gives -7200 and needs the same calendar day to count as today. A date in the future also
    // counts as just played.
    if (date->since(now) >= -1800.0)
        format = "JUST_PLAYED_LAST_PLAYED_GAME_FORMAT";
    else if (SysCalendar::daysFromDateToDate(*date, now) == 0)
        format = "PLAYED_TODAY_LAST_PLAYED_GAME_FORMAT";
    else
        format = "LAST_PLAYED_GAME_FORMAT";
    return SysFormat(LDLocalizedString(format), *game->name());
}

void LDPlayerCellContentView::updateLines() {
    if (!_player) {
        // Empty texts clear what an earlier player left in the lines.
        for (std::size_t line = 0; line < 3; line++)
            setTextForLine(std::string(), line);
        return;
    }
    const std::optional<std::string>& status = _player->status();
    setTextForLine(status && !status->empty() ? *status : LDLocalizedString("NO_STATUS_PLACEHOLDER"), 0);
    setAttributedTextForLine(_player->attributedDisplayName(), 1);
    // The alias takes the place of the last game on the third line, hence the return.
    if (_showAlias) {
        if (std::optional<std::string> alias = _player->alias())
            setTextForLine(_ldQuotedString(*alias), 2);
        return;
    }
    std::string played = lastPlayedGameStringForDateWithGame(_player->lastPlayedDate(), _player->lastPlayedGame());
    if (!played.empty())
        setTextForLine(played, 2);
}

void LDPlayerCellContentView::updatePhotoFromCache() {
    Ref<LDImageSource> source = imageSourceForPhotoSize(_photoSize);
    Ref<SysImage> photo;
    // Three outcomes: the cached photo, the default picture when there is no player, address or
    // cached photo, and no picture at all when photos are off. Nothing is loaded here, as this
    // runs in each layout pass.
    if (_shouldShowPhoto && _player) {
        if (std::optional<std::string> address = _player->photoURLForSize(_photoSize))
            photo = source->cachedImageForIdentifierImageBrush(*address, nullptr);
        if (!photo)
            photo = source->defaultImage();
    } else if (_shouldShowPhoto) {
        photo = source->defaultImage();
    }
    setImage(photo);
    setNeedsDisplay();
}

void LDPlayerCellContentView::layoutSubviews() {
    LDMultilineCellContentView::layoutSubviews();
    updatePhotoFromCache();
    updateLines();
}

void LDPlayerCellContentView::refreshExpensiveContent() {
    if (_shouldShowPhoto && _player) {
        Ref<LDImageSource> source = imageSourceForPhotoSize(_photoSize);
        // Asks for a photo only if the row has no picture or the source wants the present one
        // renewed.
        if (!image() || source->imageNeedsRefreshImageBrush(image(), nullptr)) {
            std::int32_t size = _photoSize;
            Ref<LDPlayer> player = _player;
            player->photoCountWithCompletionHandler([&](std::uint32_t count) {
                std::optional<std::string> address = count > 0 ? player->photoURLForSize(size) : std::nullopt;
                if (!address)
                    return;
                // The load holds the row weakly, so a row that goes away meanwhile is simply
                // skipped. The player's identifier is copied at the request, to be compared with
                // the one shown when the photo arrives.
                WeakRef<LDPlayerCellContentView> weak =
                    std::static_pointer_cast<LDPlayerCellContentView>(self<SysView>());
                source->loadImageForIdentifierImageBrushWithCompletionHandler(
                    *address, nullptr, [weak, loadedFor = player->playerID()](const Ref<SysImage>& photo) {
                        if (Ref<LDPlayerCellContentView> view = weak.lock())
                            view->showLoadedPhoto(loadedFor, photo);
                    });
            });
        }
    }
    // The lines do not wait for the photo and are rewritten even when photos are off.
    updateLines();
}

void LDPlayerCellContentView::showLoadedPhoto(const std::optional<std::string>& loadedFor, const Ref<SysImage>& photo) {
    // A failed load leaves the present picture standing.
    if (!photo)
        return;
    std::optional<std::string> current = _player ? _player->playerID() : std::nullopt;
    // If the row asked for player A and was then given player B, A's late photo is dropped here. A
    // row with no player drops it too, unless the player asked for had no identifier.
    if (current != loadedFor) {
        LD_LOG(LDLogBitDefault, "ignoring older load of icon for player");
        return;
    }
    setImage(photo);
    setNeedsDisplay();
}

void LDPlayerCellContentView::prepareForReuse() {
    _shouldShowPhoto = true;
    // Clearing the player also makes the next `setPlayer` count as a change, even for the same
    // player, so the emptied lines are filled again. The photo size and the alias setting are not
    // reset here.
    _player = nullptr;
    LDMultilineCellContentView::prepareForReuse();
}

} // namespace ludora
