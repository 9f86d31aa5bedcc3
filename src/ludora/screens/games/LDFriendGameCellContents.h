#pragma once

#include "ludora/screens/games/LDGameCellContents.h"

namespace ludora {

/// A friend's game: the friend's rank set against the local player's.
class LDFriendGameCellContents : public LDGameCellContents {
public:
    using LDGameCellContents::LDGameCellContents;

    static Ref<LDFriendGameCellContents> friendGameCellContentsWithTheme(const Ref<LDUITheme>& theme);
    static int lineCount() { return 3; }

    void configureLines() override;
    /// How the friend (`record`) ranks against the local player (`localRecord`); lower ranks are better.
    std::string leaderboardStringWithGameRecord(const Ref<LDGameRecord>& record,
                                                const Ref<LDGameRecord>& localRecord) const override;
};

} // namespace ludora
