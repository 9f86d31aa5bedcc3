#include "ludora/players/LDSpecialPlayer.h"

#include "ludora/core/LDLocalization.h"

namespace ludora {

namespace {

Ref<LDPlayerInternal> recordWithIdentifier(const char* identifier) {
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = identifier;
    return record;
}

} // namespace

void LDSpecialPlayer::loadProfilePiecesWithCompletionHandler(std::uint32_t, ErrorHandler handler) {
    if (handler)
        SysQueue::main()->async([handler = std::move(handler)] { handler(nullptr); });
}

LDAnonymousPlayer::LDAnonymousPlayer()
    : LDSpecialPlayer(recordWithIdentifier(LDAnonymousPlayerID)) {}

std::optional<std::string> LDAnonymousPlayer::alias() const {
    return LDLocalizedString("ANONYMOUS_PLAYER_NICKNAME");
}

LDUnknownPlayer::LDUnknownPlayer()
    : LDPlayer(recordWithIdentifier(LDUnknownPlayerID)) {}

Ref<LDPlayer> LDPlayer::anonymousPlayer() {
    static auto* player = new Ref<LDPlayer>(make<LDAnonymousPlayer>());
    return *player;
}

Ref<LDPlayer> LDPlayer::unknownPlayer() {
    static auto* player = new Ref<LDPlayer>(make<LDUnknownPlayer>());
    return *player;
}

} // namespace ludora
