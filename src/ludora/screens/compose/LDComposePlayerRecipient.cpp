/*
 * Stores the player's alias as the recipient's address and bases naming and equality on it, so a
 * later setPlayer changes neither.
 */
#include "ludora/screens/compose/LDComposePlayerRecipient.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

// The base's default constructor leaves the property at none, so the recipient counts as neither
// e-mail nor telephone. A null player leaves no stored address.
LDComposePlayerRecipient::LDComposePlayerRecipient(Ref<LDPlayer> player) {
    setPlayer(std::move(player));
    setStoredAddress(_player ? _player->alias() : std::nullopt);
}

std::string LDComposePlayerRecipient::displayString() const {
    if (record())
        if (auto name = record()->compositeName())
            return *name;
    return storedAddress().value_or("(No name)");
}

std::string LDComposePlayerRecipient::description() const {
    if (!_player)
        return SysFormat("%@ %@", LDComposeRecipient::description(), address());
    return SysFormat("%@ %@ - %@", LDComposeRecipient::description(), address(), _player);
}

bool LDComposePlayerRecipient::isEqual(const SysObject& other) const {
    if (this == &other)
        return true;
    const auto* recipient = dynamic_cast<const LDComposePlayerRecipient*>(&other);
    if (!recipient)
        return false;
    // Aliases must match exactly, including case. Two distinct recipients without an alias are
    // never equal.
    auto mine = _unformattedAddress(), theirs = recipient->_unformattedAddress();
    return mine && theirs && *mine == *theirs;
}

} // namespace ludora
