#pragma once

namespace ludora {

class LDMultilineCellContentView;

// The looks of the game rows' lines and the room around icon and text, in the row's theme (the shared
// theme when it has none).

/// A game with a player's record; the handset's friend row looks the same.
void LDApplyGameRowStyling(LDMultilineCellContentView& row, bool pad);
/// A friend's game on the tablet.
void LDApplyFriendGameRowPadStyling(LDMultilineCellContentView& row);
/// A game on sale.
void LDApplyPurchasableGameRowStyling(LDMultilineCellContentView& row, bool pad);

} // namespace ludora
