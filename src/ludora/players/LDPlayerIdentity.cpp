/*
 * Plain functions that let code knowing LDPlayer only by forward declaration ask for its
 * identifier, equality, hash and text. They accept null players, answering none, false, 0 or
 * "(null)".
 */
#include "ludora/players/LDPlayerIdentity.h"

#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

std::optional<std::string> LDPlayerIdentifierOf(const Ref<LDPlayer>& player) {
    return player ? player->playerID() : std::nullopt;
}

Ref<LDPlayer> LDLocalPlayerAsPlayer() {
    return LDLocalPlayer::localPlayer();
}

std::optional<std::string> LDLocalPlayerIdentifier() {
    return LDLocalPlayer::localPlayer()->playerID();
}

// Two null players are not equal, and neither are two players without identifiers.
bool LDPlayersEqual(const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) {
    return a && b && a->isEqual(*b);
}

std::size_t LDPlayerHash(const Ref<LDPlayer>& player) {
    return player ? player->hash() : 0;
}

std::string LDPlayerDescription(const Ref<LDPlayer>& player) {
    return player ? player->description() : "(null)";
}

} // namespace ludora
