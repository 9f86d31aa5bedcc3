#pragma once

// What the turn-based scenes' devices share.

#include "players/support/LDServiceScene.h"

#include "ludora/multiplayer/LDTurnBasedMatch.h"

#include <gtest/gtest.h>

namespace ludora::test {

/// Finds a turn-based match of two players in group 0 and waits for it; none when it failed.
inline Ref<LDTurnBasedMatch> sceneFindTwoPlayerTurnBasedMatch() {
    Ref<LDTurnBasedMatch> found;
    bool done = false;
    LDTurnBasedMatch::findMatchForCriteriaWithCompletionHandler(
        {0, 2, 2}, true, [&](const Ref<LDTurnBasedMatch>& match, const Ref<SysError>& error) {
            EXPECT_FALSE(error) << error->description();
            found = match;
            done = true;
        });
    EXPECT_TRUE(sceneRunUntil([&] { return done; }));
    return found;
}

} // namespace ludora::test
