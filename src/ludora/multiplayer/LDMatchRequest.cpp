/*
 * Copies, validates and describes a match request. The validity checks differ only in the player
 * limit they take from the preferences, and share the range test in fitsLimit.
 */
#include "ludora/multiplayer/LDMatchRequest.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysFormat.h"

namespace ludora {

// Fields are copied one by one, so a new one must be added here or copies will lose it.
Ref<LDMatchRequest> LDMatchRequest::copy() const {
    auto other = make<LDMatchRequest>();
    other->setMinPlayers(_minPlayers);
    other->setMaxPlayers(_maxPlayers);
    other->setPlayerGroup(_playerGroup);
    other->setPlayerAttributes(_playerAttributes);
    other->setAttributesSet(_attributesSet);
    other->setPlayersToInvite(_playersToInvite);
    return other;
}

// With a limit of 4, a request for 2 to 4 players passes; 1 to 4, 3 to 2 and 2 to 5 fail.
bool LDMatchRequest::fitsLimit(std::uint32_t limit) const {
    if (_maxPlayers > limit || _maxPlayers < _minPlayers)
        return false;
    return _minPlayers > 1;
}

bool LDMatchRequest::isValidForHosted(bool hosted) const {
    // The limits are read afresh each time: a sign-in may have changed them.
    auto preferences = LDPreferences::sharedPreferences();
    return fitsLimit(hosted ? preferences->maxPlayersHosted() : preferences->maxPlayersP2P());
}

bool LDMatchRequest::isTurnBasedValid() const {
    return fitsLimit(LDPreferences::sharedPreferences()->maxPlayersTurnBased());
}

std::string LDMatchRequest::description() const {
    return SysFormat("<%@ min %u max %u group %u attributes %#.8x%@>", className(), _minPlayers, _maxPlayers,
                     _playerGroup, _playerAttributes, _attributesSet ? "" : " (unset)");
}

} // namespace ludora
