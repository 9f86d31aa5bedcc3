#pragma once

#include "ludora/controls/LDPlayerCellContentView.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

class LDScore;
class SysAttributedString;

/// One column of a leaderboard row, drawn in one pass: the rank centred in the rank area at the left,
/// the player's photo, the display name and below it the score (for the local player, with the
/// percentile). Without a score the column shows only its placeholder text, centred.
///
/// The rank area is `rankWidth` wide for ranks of up to three digits and twice that above; the rank's
/// font shrinks within each width as the digits grow.
class LDLeaderboardCellContents : public LDPlayerCellContentView {
public:
    LDLeaderboardCellContents();

    const Ref<LDScore>& score() const { return _score; }
    /// A new score whose rank needs another width asks the row to redraw its rank areas.
    void setScore(Ref<LDScore> score);
    /// The name as drawn; only stores.
    const Ref<SysAttributedString>& displayName() const { return _displayName; }
    void setDisplayName(Ref<SysAttributedString> name) { _displayName = std::move(name); }
    /// The number of scores on the board, for the local player's percentile; only stores.
    std::uint32_t totalScores() const { return _totalScores; }
    void setTotalScores(std::uint32_t count) { _totalScores = count; }
    /// The rank area for up to three digits; only stores.
    double rankWidth() const { return _rankWidth; }
    void setRankWidth(double width) { _rankWidth = width; }
    /// Drawn centred when there is no score; only stores.
    const std::optional<std::string>& placeholderString() const { return _placeholderString; }
    void setPlaceholderString(std::optional<std::string> text) { _placeholderString = std::move(text); }

    /// The decimal digits of the rank; 0 without a score or for rank 0.
    int digits() const;
    /// The width of the rank area the rank needs; 0 without a score.
    double rankAvailableWidth() const;
    double fontSizeForRank() const;

    /// The photo always shows.
    bool shouldShowPhoto() const { return true; }
    /// The lines of the base are not used: this view draws its own text.
    void updateLines() override {}

    /// The name as drawn, or the placeholder of a row without a score.
    std::string accessibilityLabel() const override;

    DwRect imageRectForContentRect(const DwRect& content) const override;
    void drawRect(const DwRect& rect) override;
    /// Also drops the score, the player, the name and the placeholder.
    void prepareForReuse() override;

private:
    void drawPlaceholder();
    void drawScore();
    double photoWidth() const;

    Ref<LDScore> _score;
    Ref<SysAttributedString> _displayName;
    std::uint32_t _totalScores = 0;
    double _rankWidth;
    std::optional<std::string> _placeholderString;
};

} // namespace ludora
