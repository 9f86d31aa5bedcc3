#include "ludora/players/LDUnknownPlayer.h"

namespace ludora {

LDUnknownPlayer::LDUnknownPlayer()
    : LDPlayer(recordWithPlayerID(LDUnknownPlayerID)) {}

Ref<LDPlayer> LDPlayer::unknownPlayer() {
    static auto* player = new Ref<LDPlayer>(make<LDUnknownPlayer>());
    return *player;
}

} // namespace ludora
