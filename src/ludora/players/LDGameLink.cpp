#include "ludora/players/LDGameLink.h"

#if __has_include("ludora/players/LDGame.h")
#include "ludora/players/LDGame.h"
#define LD_HAS_GAME 1
#endif

namespace ludora {

#ifdef LD_HAS_GAME

void LDCurrentGameSetSandboxed(bool sandboxed) {
    LDGame::currentGame()->setSandboxed(sandboxed);
}

void LDCurrentGameSetInternal(Ref<LDGameInternal> game) {
    LDGame::currentGame()->setInternal(std::move(game));
}

bool LDCurrentGameIsSandboxed() {
    return LDGame::currentGame()->isSandboxed();
}

Ref<LDGame> LDGameOverRecord(Ref<LDGameInternal> record) {
    return record ? make<LDGame>(std::move(record)) : nullptr;
}

bool LDGamesEqual(const Ref<LDGame>& a, const Ref<LDGame>& b) {
    if (!a || !b)
        return a == b;
    return a->isEqual(*b);
}

#else

// Until the games module is part of the build, players carry no games.
void LDCurrentGameSetSandboxed(bool) {}
void LDCurrentGameSetInternal(Ref<LDGameInternal>) {}
bool LDCurrentGameIsSandboxed() {
    return false;
}
Ref<LDGame> LDGameOverRecord(Ref<LDGameInternal>) {
    return nullptr;
}
bool LDGamesEqual(const Ref<LDGame>& a, const Ref<LDGame>& b) {
    return a == b;
}

#endif

} // namespace ludora
