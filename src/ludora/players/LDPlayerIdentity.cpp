#include "ludora/players/LDPlayerIdentity.h"

#if __has_include("ludora/players/LDLocalPlayer.h")
#include "ludora/players/LDLocalPlayer.h"
#define LD_HAVE_PLAYERS 1
#endif

namespace ludora {

#ifdef LD_HAVE_PLAYERS
std::optional<std::string> LDPlayerIdentifierOf(const Ref<LDPlayer>& player) {
    return player ? player->playerID() : std::nullopt;
}

Ref<LDPlayer> LDLocalPlayerAsPlayer() {
    return LDLocalPlayer::localPlayer();
}

std::optional<std::string> LDLocalPlayerIdentifier() {
    return LDLocalPlayer::localPlayer()->playerID();
}

bool LDPlayersEqual(const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) {
    return a && b && a->isEqual(*b);
}

std::size_t LDPlayerHash(const Ref<LDPlayer>& player) {
    return player ? player->hash() : 0;
}

std::string LDPlayerDescription(const Ref<LDPlayer>& player) {
    return player ? player->description() : "(null)";
}
#else
std::optional<std::string> LDPlayerIdentifierOf(const Ref<LDPlayer>&) {
    return std::nullopt;
}
Ref<LDPlayer> LDLocalPlayerAsPlayer() {
    return nullptr;
}
std::optional<std::string> LDLocalPlayerIdentifier() {
    return std::nullopt;
}
bool LDPlayersEqual(const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) {
    return false;
}
std::size_t LDPlayerHash(const Ref<LDPlayer>&) {
    return 0;
}
std::string LDPlayerDescription(const Ref<LDPlayer>&) {
    return "(null)";
}
#endif

} // namespace ludora
