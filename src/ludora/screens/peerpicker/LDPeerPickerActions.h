#pragma once

#include "ludora/host/ui/SysAction.h"
#include "ludora/host/ui/SysButton.h"

namespace ludora {

// The actions of the picker's buttons; the view controller handles them.
inline const SysAction<Ref<SysButton>> LDPeerPickerCancelButtonPressed{"_cancelButtonPressed:"};
inline const SysAction<Ref<SysButton>> LDPeerPickerAcceptInvitation{"_acceptInvitation:"};
inline const SysAction<Ref<SysButton>> LDPeerPickerDeclineInvitation{"_declineInvitation:"};
inline const SysAction<Ref<SysButton>> LDPeerPickerOnlineButtonPressed{"_onlineButtonPressed:"};
inline const SysAction<Ref<SysButton>> LDPeerPickerNearbyButtonPressed{"_nearbyButtonPressed:"};
/// The radio request panel's OK: it does nothing.
inline const SysAction<Ref<SysButton>> LDPeerPickerTurnBluetoothOn{"_turnBluetoothOn:"};

} // namespace ludora
