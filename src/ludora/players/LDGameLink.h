#pragma once

// What players need of games: the current game's sign-in facts and games made
// over the records that player answers carry.

#include "ludora/core/records/LDGameInternal.h"

namespace ludora {

class LDGame;

/// The current game takes a sign-in answer's sandbox flag.
void LDCurrentGameSetSandboxed(bool sandboxed);
/// The current game takes a sign-in answer's game record.
void LDCurrentGameSetInternal(Ref<LDGameInternal> game);
bool LDCurrentGameIsSandboxed();
/// A game over `record`; none for none.
Ref<LDGame> LDGameOverRecord(Ref<LDGameInternal> record);
/// Game equality (by bundle identifier); two nones are equal.
bool LDGamesEqual(const Ref<LDGame>& a, const Ref<LDGame>& b);

} // namespace ludora
