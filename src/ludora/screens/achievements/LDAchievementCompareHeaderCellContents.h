#pragma once

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/ui/SysView.h"

#include <cstdint>
#include <string>

namespace ludora {

class LDPlayer;

/// One player's row at the top of the comparison: the player's token with the points on it, the name,
/// and the count of achievements and points. The local player's row is laid out from the right, any
/// other player's from the left.
class LDAchievementCompareHeaderCellContents : public SysView, public LDTableViewCellContents {
public:
    explicit LDAchievementCompareHeaderCellContents(const DwRect& frame = {});

    void drawRect(const DwRect& rect) override;
    void prepareForReuse() override;
    std::optional<double> preferredHeightForOrientation(int) const override { return 65.0; }

    Ref<LDUITheme> theme() const override { return _theme; }
    void setTheme(Ref<LDUITheme> theme) override { _theme = std::move(theme); }
    const Ref<LDPlayer>& player() const { return _player; }
    void setPlayer(Ref<LDPlayer> player) { _player = std::move(player); }
    std::uint32_t achievements() const { return _achievements; }
    void setAchievements(std::uint32_t count) { _achievements = count; }
    std::uint32_t points() const { return _points; }
    void setPoints(std::uint32_t points) { _points = points; }

    /// Whether the row is the local player's: that very object, not an equal one.
    bool isLocalPlayerRow() const;
    /// The key of the count-and-points line.
    static const char* summaryKey(std::uint32_t achievements, std::uint32_t points);
    /// The count-and-points line, filled.
    std::string summaryText() const;

private:
    Ref<LDUITheme> _theme;
    Ref<LDPlayer> _player;
    std::uint32_t _achievements = 0;
    std::uint32_t _points = 0;
};

} // namespace ludora
