#include "ludora/players/LDSpecialPlayer.h"

namespace ludora {

void LDSpecialPlayer::loadProfilePiecesWithCompletionHandler(std::uint32_t, ErrorHandler handler) {
    if (handler)
        SysQueue::main()->async([handler = std::move(handler)] { handler(nullptr); });
}

} // namespace ludora
