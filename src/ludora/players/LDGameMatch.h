#pragma once

#include "ludora/core/records/LDRecentMatchInternal.h"

namespace ludora {

class LDGame;

/// One recent match with another player.
class LDGameMatch : public SysObject {
public:
    /// A match over `internal` (or a new empty record) in `game`, or, without one, in the game
    /// that the record names.
    explicit LDGameMatch(Ref<LDRecentMatchInternal> internal = nullptr, Ref<LDGame> game = nullptr);

    const Ref<LDRecentMatchInternal>& internal() const { return _internal; }
    void setInternal(Ref<LDRecentMatchInternal> internal) { _internal = std::move(internal); }
    const Ref<LDGame>& game() const { return _game; }
    void setGame(Ref<LDGame> game) { _game = std::move(game); }
    /// The other player.
    const std::optional<std::string>& playerID() const { return _internal->playerID; }
    void setPlayerID(std::optional<std::string> playerID) { _internal->playerID = std::move(playerID); }
    const std::optional<SysDate>& date() const { return _internal->date; }
    void setDate(std::optional<SysDate> date) { _internal->date = std::move(date); }

private:
    Ref<LDRecentMatchInternal> _internal;
    Ref<LDGame> _game;
};

} // namespace ludora
