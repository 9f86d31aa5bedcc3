#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// What match a game asks for: how many players, in which player group, with
/// which role mask, and whom to invite first. Serves real-time and turn-based
/// matches alike; the operations that take a request test it and refuse an
/// invalid one with error 13.
class LDMatchRequest : public SysObject {
public:
    LDMatchRequest() = default;

    /// A new request of the receiver's own class with the same six fields.
    virtual Ref<LDMatchRequest> copy() const;

    /// Whether the request fits the service's player limits for a hosted or a peer-to-peer match.
    bool isValidForHosted(bool hosted) const;
    /// Whether the request fits the service's player limits for a turn-based match.
    bool isTurnBasedValid() const;

    /// The smallest and largest number of players, the local player included.
    std::uint32_t minPlayers() const { return _minPlayers; }
    void setMinPlayers(std::uint32_t value) { _minPlayers = value; }
    std::uint32_t maxPlayers() const { return _maxPlayers; }
    void setMaxPlayers(std::uint32_t value) { _maxPlayers = value; }
    /// The matching bucket; 1 unless set.
    std::uint32_t playerGroup() const { return _playerGroup; }
    void setPlayerGroup(std::uint32_t value) { _playerGroup = value; }
    /// The local player's role mask; setting it also marks it set, so that it is sent.
    std::uint32_t playerAttributes() const { return _playerAttributes; }
    void setPlayerAttributes(std::uint32_t value) {
        _playerAttributes = value;
        _attributesSet = true;
    }
    /// Whether the role mask is sent; clearing it leaves the mask as it is.
    bool attributesSet() const { return _attributesSet; }
    void setAttributesSet(bool value) { _attributesSet = value; }
    /// Identifiers of the players to invite first, which the matchmaker screens preselect.
    const std::optional<std::vector<std::string>>& playersToInvite() const { return _playersToInvite; }
    void setPlayersToInvite(std::optional<std::vector<std::string>> players) { _playersToInvite = std::move(players); }

    std::string description() const override;

private:
    bool fitsLimit(std::uint32_t limit) const;

    std::uint32_t _minPlayers = 0;
    std::uint32_t _maxPlayers = 0;
    std::uint32_t _playerGroup = 1;
    std::uint32_t _playerAttributes = 0;
    bool _attributesSet = false;
    std::optional<std::vector<std::string>> _playersToInvite;
};

} // namespace ludora
