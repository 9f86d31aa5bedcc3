#include "ludora/players/LDAnonymousPlayer.h"

#include "ludora/core/LDLocalization.h"

namespace ludora {

LDAnonymousPlayer::LDAnonymousPlayer()
    : LDSpecialPlayer(recordWithPlayerID(LDAnonymousPlayerID)) {}

std::optional<std::string> LDAnonymousPlayer::alias() const {
    return LDLocalizedString("ANONYMOUS_PLAYER_NICKNAME");
}

Ref<LDPlayer> LDPlayer::anonymousPlayer() {
    static auto* player = new Ref<LDPlayer>(make<LDAnonymousPlayer>());
    return *player;
}

} // namespace ludora
