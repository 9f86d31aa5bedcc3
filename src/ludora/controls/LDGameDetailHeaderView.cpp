/*
 * Builds the header's labels, icon, divider and stars once, then fills them as answers arrive.
 * Setting a game shows its name and asks for the player's record; the answer sets the stars and
 * connects them to the rating action. Lifting the finger sends the value through that record, and
 * a refusal puts the stars back. Completion handlers hold the view weakly, so a pending request
 * does not keep it alive, and each checks that the view still exists before touching it.
 */
#include "ludora/controls/LDGameDetailHeaderView.h"

#include "ludora/controls/LDSysAlertView.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

namespace {

// Two objects count as one game when `isEqual` says so, and two nulls match; a null and a game do
// not.
bool sameGame(const Ref<LDGame>& a, const Ref<LDGame>& b) {
    return a == b || (a && b && a->isEqual(*b));
}

void styleHeaderLabel(LDLabel& label, const Ref<SysFont>& font, const Ref<LDUITheme>& theme) {
    label.setFont(font);
    label.setBackgroundColor(SysColor::clearColor());
    label.setShadowColor(theme->color(LDThemeColor::shadowColor));
    label.setTextColor(theme->color(LDThemeColor::playerHeaderColor));
    label.setShadowOffset({0, 1});
    label.setClipsToBounds(false);
    label.setLineBreakMode(TyLineBreakMode::wordWrap);
    label.setForceNaturalAlignment(true);
    label.setTruncationSymbol(LDLocalizedString("TRUNCATION_SYMBOL"));
}

} // namespace

LDGameDetailHeaderView::LDGameDetailHeaderView()
    : SysView(DwRect{}) {}

// This work waits until the object is owned by a `Ref`, because `weakSelf` has nothing to refer to
// while the constructor runs.
void LDGameDetailHeaderView::didConstruct() {
    SysView::didConstruct();
    auto theme = LDUITheme::sharedTheme();

    _titleView = make<LDLabel>();
    styleHeaderLabel(*_titleView, theme->font(LDThemeFont::gameHeaderFontOfSize, 48), theme);
    _titleView->setShouldSizeToTextImageBounds(true);
    _titleView->setAdjustsFontSizeToFitWidth(true);
    _titleView->setMinimumFontSize(24);
    _titleView->setLeading(4);
    _titleView->setNumberOfLines(2);
    addSubview(_titleView);

    _subtitleView = make<LDLabel>();
    styleHeaderLabel(*_subtitleView, theme->font(LDThemeFont::headerBodyFontOfSize, 16), theme);
    _subtitleView->setNumberOfLines(1);
    addSubview(_subtitleView);

    _dividerView = make<SysView>();
    _dividerView->setBackgroundColor(theme->color(LDThemeColor::tableCellBorderColor));
    addSubview(_dividerView);

    _ratingControl = make<LDRatingHeaderControl>();
    _ratingControl->labelView()->setText(LDLocalizedString("TAP_TO_RATE_GAME"));
    addSubview(_ratingControl);

    _iconView = make<SysImageView>();
    addSubview(_iconView);

    handleAction(applyRatingAction, std::function<void(Ref<LDRatingControl>)>(
                                        [this](Ref<LDRatingControl> sender) { applyRating(sender); }));

    // Always the running game's icon, whatever game the header shows; it may come before this returns.
    WeakRef<LDGameDetailHeaderView> weak = weakSelf<LDGameDetailHeaderView>();
    LDGame::currentGame()->loadIconForStyleWithCompletionHandler(
        LDGameIconStyle::Detail, [weak](const Ref<SysImage>& image, const Ref<SysError>&) {
            // A load that brings nothing leaves what the icon shows.
            if (auto view = weak.lock(); view && image) {
                view->_iconView->setImage(image);
                view->_iconView->setNeedsDisplay();
            }
        });
}

void LDGameDetailHeaderView::setGame(Ref<LDGame> game) {
    if (game != _game) {
        // The record of another game must not take this one's rating, nor its stars show here.
        if (!sameGame(game, _game)) {
            _gameRecord = nullptr;
            _ratingControl->setValue(0);
        }
        _game = std::move(game);
        const std::optional<std::string>& name = _game ? _game->name() : std::nullopt;
        _titleView->setText(name ? std::optional(_ldLocaleSensitiveUppercaseString(*name)) : std::nullopt);
        // The title is sized to its text when the header lays out; a new name needs that again.
        setNeedsLayout();
    }
    // Outside the test above, so setting the same game again refreshes its rating.
    readRating();
}

void LDGameDetailHeaderView::readRating() {
    if (!_game)
        return;
    // The game is kept with the request so that the answer can be matched with the game shown by
    // then. If the header moves from A to B before A's answer arrives, that answer is dropped.
    Ref<LDGame> asked = _game;
    WeakRef<LDGameDetailHeaderView> weak = weakSelf<LDGameDetailHeaderView>();
    LDGameRecord::loadGameRecordForPlayerGameWithCompletionHandler(
        LDLocalPlayer::localPlayer(), asked, [weak, asked](const Ref<LDGameRecord>& record, const Ref<SysError>&) {
            auto view = weak.lock();
            if (!view || !sameGame(view->_game, asked))
                return; // a late answer for a game no longer shown
            view->_gameRecord = record;
            // A load that brings no record sets the stars to zero and leaves `applyRating` with
            // nothing to send through.
            view->_ratingControl->setValue(record ? record->rating() : 0.0f);
            // Registered once however often the record loads, so one lift-off sends one rating.
            view->_ratingControl->addTargetActionForControlEvents(view, applyRatingAction, SysControlEventValueChanged);
        });
}

// Does nothing until a record is there, which also covers the time between a change of game and
// its answer, when the stars may still be connected from the game before.
void LDGameDetailHeaderView::applyRating(const Ref<LDRatingControl>& sender) {
    Ref<LDGameRecord> record = _gameRecord;
    if (!sender || !record)
        return;
    WeakRef<LDGameDetailHeaderView> weak = weakSelf<LDGameDetailHeaderView>();
    WeakRef<LDRatingControl> stars = sender;
    record->submitRatingWithCompletionHandler(sender->value(), [weak, stars](const Ref<SysError>& error) {
        if (!error)
            return;
        // Shown before the view is looked up, so the player hears of the refusal even if the
        // header has gone.
        LDSysAlertView::_ldAlertWithTitleMessageCancelButtonTitleOtherButtonTitleDismissHandler(
            LDLocalizedString("GAME_RATING_NOT_SENT"), ratingFailureMessage(error), LDLocalizedString("OK_BUTTON"),
            std::nullopt, nullptr)
            ->show();
        auto view = weak.lock();
        auto control = stars.lock();
        // Reads the record the view holds by now, not the one sent through: after a change of game
        // the stars belong to the new game's record.
        if (view && control && view->_gameRecord)
            control->setValue(view->_gameRecord->rating());
    });
}

std::string LDGameDetailHeaderView::ratingFailureMessage(const Ref<SysError>& error) {
    // Both levels must match. An invalid-credentials error with no underlying server error, or
    // with a code other than 5072 or 5073, gets the general text.
    if (error && error->is(LDErrorDomain, std::int64_t(LDErrorCode::InvalidCredentials))) {
        const SysValue* underlying = error->userInfoValue(SysUnderlyingErrorKey);
        Ref<SysError> server = underlying ? underlying->error() : nullptr;
        if (server && (server->is(LDServerErrorDomain, 5072) || server->is(LDServerErrorDomain, 5073)))
            return LDLocalizedString("LDLOCSTR_GAME_RATING_INVALID_CREDENTIALS");
    }
    return LDLocalizedString("UNABLE_TO_SUBMIT_GAME_RATING");
}

void LDGameDetailHeaderView::setSubtitleText(std::optional<std::string> text) {
    _subtitleView->setText(std::move(text));
    setNeedsLayout();
}

void LDGameDetailHeaderView::layoutSubviews() {
    SysView::layoutSubviews();
    const DwRect& b = bounds();
    // The 132 is the left margin of 16 plus the 116 kept for the icon. In a width of 320 the text
    // runs from 16 to 204, where the icon begins; the icon is 125 wide, so it reaches 9 points
    // past the right edge.
    _titleView->setFrame({b.origin.x + 16, b.origin.y + 16, b.size.width - 132, b.size.height - 32});
    // Must come before the subtitle is placed, which hangs 2 points below the title's fitted
    // height.
    _titleView->sizeToFit();
    _subtitleView->setFrame({b.origin.x + 16, _titleView->frame().maxY() + 2, b.size.width - 132, b.size.height - 32});
    _iconView->setFrame({b.origin.x + b.size.width - 116, -2, 125, 127});
    _dividerView->setFrame({b.origin.x + 2, 117, b.size.width - 4, 2});
    _ratingControl->setFrame({b.origin.x, 119, b.size.width, 42});
}

} // namespace ludora
