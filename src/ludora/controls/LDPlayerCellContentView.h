#pragma once

#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/host/base/SysDate.h"

namespace ludora {

class LDGame;
class LDImageSource;
class LDPlayer;

/// The row of one player: the status on line 0, the name on line 1, and on line 2 the quoted alias or
/// when and what the player last played; the player's photo on the left. The photo comes from the
/// image source's cache when the row is laid out, and is loaded only when the table asks for expensive
/// content; a photo that arrives after the row has been given another player is dropped.
class LDPlayerCellContentView : public LDMultilineCellContentView {
public:
    /// The photo sizes a row can show.
    static constexpr std::int32_t photoSizeLeaderboard = 65536;
    static constexpr std::int32_t photoSizeList = 65537;
    static constexpr std::int32_t photoSizeDetail = 65538;

    explicit LDPlayerCellContentView(int count = 3);

    /// The three-line row in the shared theme's look.
    static Ref<LDPlayerCellContentView> playerContentView();

    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player);
    std::int32_t photoSize() const { return _photoSize; }
    void setPhotoSize(std::int32_t size);
    /// Takes effect at the next layout.
    bool showAlias() const { return _showAlias; }
    void setShowAlias(bool show) { _showAlias = show; }
    bool shouldShowPhoto() const { return _shouldShowPhoto; }
    void setShouldShowPhoto(bool show) { _shouldShowPhoto = show; }

    /// The shared theme's photo source for a photo size.
    static Ref<LDImageSource> imageSourceForPhotoSize(std::int32_t size);
    /// "Just played", "played today" or "last played" with the game's name; the never-played text
    /// without a date or a game; empty for a game without a name.
    static std::string lastPlayedGameStringForDateWithGame(const std::optional<SysDate>& date, const Ref<LDGame>& game);

    virtual void updateLines();
    void updatePhotoFromCache();

    void layoutSubviews() override;
    /// Loads the photo when the row shows a placeholder.
    void refreshExpensiveContent() override;
    void prepareForReuse() override;

protected:
    static Ref<LDPlayerCellContentView> setUpPlayerRow(Ref<LDPlayerCellContentView> view);

private:
    void showLoadedPhoto(const std::optional<std::string>& loadedFor, const Ref<SysImage>& photo);

    Ref<LDPlayer> _player;
    std::int32_t _photoSize = photoSizeList;
    bool _showAlias = false;
    bool _shouldShowPhoto = true;
};

} // namespace ludora
