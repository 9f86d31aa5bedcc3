#pragma once

#include "ludora/controls/LDPlayerCellContentView.h"
#include "ludora/screens/turnbased/LDTurnBasedPlayers.h"

namespace ludora {

class LDTurnBasedMatch;

/// The kind of a match list's section, which decides what its rows show.
enum class LDTurnBasedSectionStyle : std::int32_t {
    invitations = 1,
    yourTurn = 2,
    theirTurn = 3,
    finished = 4,
};

/// The row of one turn-based match: when it was last played, the one player that matters for the
/// row (the inviter, who moved last, who is to move, or the winner) with that player's photo, and the
/// match's message or a text that says whose turn it is or how it ended. A player that the list has not
/// loaded never holds a row up: the row names no one in particular instead.
class LDTurnBasedMatchCellContents : public LDPlayerCellContentView {
public:
    using LDPlayerCellContentView::LDPlayerCellContentView;

    static Ref<LDTurnBasedMatchCellContents> turnBasedMatchCellContentWithTheme(const Ref<LDUITheme>& theme);

    const Ref<LDTurnBasedMatch>& match() const { return _match; }
    void setMatch(Ref<LDTurnBasedMatch> match);
    /// The list's players; only read here.
    const std::shared_ptr<LDTurnBasedPlayers>& players() const { return _players; }
    void setPlayers(std::shared_ptr<LDTurnBasedPlayers> players) { _players = std::move(players); }
    std::int32_t sectionStyle() const { return _sectionStyle; }
    void setSectionStyle(std::int32_t style) { _sectionStyle = style; }
    void setSectionStyle(LDTurnBasedSectionStyle style) { _sectionStyle = static_cast<std::int32_t>(style); }

    void updateLines() override;
    void prepareForReuse() override;

private:
    Ref<LDPlayer> playerWithID(const std::optional<std::string>& playerID) const;

    Ref<LDTurnBasedMatch> _match;
    std::shared_ptr<LDTurnBasedPlayers> _players;
    std::int32_t _sectionStyle = 0;
};

} // namespace ludora
