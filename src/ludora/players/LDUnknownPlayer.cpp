#include "ludora/players/LDUnknownPlayer.h"

namespace ludora {

namespace {

Ref<LDPlayerInternal> recordWithIdentifier(const char* identifier) {
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = identifier;
    return record;
}

} // namespace

LDUnknownPlayer::LDUnknownPlayer()
    : LDPlayer(recordWithIdentifier(LDUnknownPlayerID)) {}

Ref<LDPlayer> LDPlayer::unknownPlayer() {
    static auto* player = new Ref<LDPlayer>(make<LDUnknownPlayer>());
    return *player;
}

} // namespace ludora
