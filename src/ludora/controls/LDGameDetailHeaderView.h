#pragma once

#include "ludora/controls/LDDisplayFont.h"
#include "ludora/controls/LDLabel.h"
#include "ludora/controls/LDRatingHeaderControl.h"
#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDGameRecord.h"

#include <filesystem>
#include <optional>

namespace ludora {

/// The head of a game's screens, 165 points high: the running game's tilted detail icon at the right,
/// the game's name upper-cased in the display face on up to two lines (shrunk to fit), a one-line
/// subtitle, a divider and the stars with which the local player rates the game. The display face
/// stays registered while the view lives.
///
/// The stars send nothing until the player's record of the game has loaded; a rating the service
/// refuses shows an alert and the stars go back.
class LDGameDetailHeaderView : public SysView, public LDTableViewCellContents {
public:
    static constexpr double height = 165.0;
    static double defaultRowHeight() { return height; }
    /// Sent by the stars when the player lifts the finger.
    static inline const SysAction<Ref<LDRatingControl>> applyRatingAction{"applyRating:"};

    LDGameDetailHeaderView();
    void didConstruct() override;

    const Ref<LDGame>& game() const { return _game; }
    /// A new game shows its name; any game, the same one too, loads the player's record of it again.
    void setGame(Ref<LDGame> game);
    /// The player's record of `game` once loaded; the rating is read from it and sent through it.
    const Ref<LDGameRecord>& gameRecord() const { return _gameRecord; }
    void setGameRecord(Ref<LDGameRecord> record) { _gameRecord = std::move(record); }
    /// Loads the local player's record of the game and shows its rating.
    void readRating();
    /// Sends the stars' value as the player's rating. When the service refuses it, an alert says so
    /// and the stars show the record's rating again.
    void applyRating(const Ref<LDRatingControl>& sender);
    void setSubtitleText(std::optional<std::string> text);
    /// The text of the alert for a refused rating: the sign-in text for a service that no longer takes
    /// the player's credentials, else the general one.
    static std::string ratingFailureMessage(const Ref<SysError>& error);

    /// Always the shared theme; setting another changes nothing.
    Ref<LDUITheme> theme() const override { return LDUITheme::sharedTheme(); }
    void setTheme(Ref<LDUITheme>) override {}
    std::optional<double> preferredHeightForOrientation(int) const override { return height; }
    void prepareForReuse() override {}

    const Ref<LDLabel>& titleView() const { return _titleView; }
    void setTitleView(Ref<LDLabel> view) { _titleView = std::move(view); }
    const Ref<LDLabel>& subtitleView() const { return _subtitleView; }
    void setSubtitleView(Ref<LDLabel> view) { _subtitleView = std::move(view); }
    const Ref<SysImageView>& iconView() const { return _iconView; }
    void setIconView(Ref<SysImageView> view) { _iconView = std::move(view); }
    const Ref<SysView>& dividerView() const { return _dividerView; }
    void setDividerView(Ref<SysView> view) { _dividerView = std::move(view); }
    const Ref<LDRatingHeaderControl>& ratingControl() const { return _ratingControl; }
    void setRatingControl(Ref<LDRatingHeaderControl> control) { _ratingControl = std::move(control); }
    /// Stored only: the face's file is `LDDisplayFontHold::fontURL`.
    const std::optional<std::filesystem::path>& fontURL() const { return _fontURL; }
    void setFontURL(std::optional<std::filesystem::path> url) { _fontURL = std::move(url); }

    /// The given width, 165 high.
    DwSize sizeThatFits(DwSize size) const override { return {size.width, height}; }
    void layoutSubviews() override;

private:
    // First, so that the face is registered before the theme is asked for it.
    LDDisplayFontHold _fontHold;
    Ref<LDLabel> _titleView;
    Ref<LDLabel> _subtitleView;
    Ref<SysImageView> _iconView;
    Ref<LDGame> _game;
    Ref<LDGameRecord> _gameRecord;
    std::optional<std::filesystem::path> _fontURL;
    Ref<SysView> _dividerView;
    Ref<LDRatingHeaderControl> _ratingControl;
};

} // namespace ludora
