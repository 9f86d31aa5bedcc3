#pragma once

#include "ludora/screens/matchmaker/LDFriendPickerCellContents.h"

namespace ludora {

/// The row of one player slot of a matchmaker screen: a player with a name, the signed-out local player,
/// or an empty slot that the service will fill. Line 0 is left to the invitation's state.
class LDMatchmakerPlayerCellContents : public LDFriendPickerCellContents {
public:
    using LDFriendPickerCellContents::LDFriendPickerCellContents;

    /// The three-line slot row in the shared theme.
    static Ref<LDMatchmakerPlayerCellContents> matchmakerPlayerContentView() {
        return makeRow<LDMatchmakerPlayerCellContents>();
    }

    void updateLines() override;
};

} // namespace ludora
