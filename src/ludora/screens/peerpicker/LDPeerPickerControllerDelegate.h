#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/screens/peerpicker/LDPeerPickerState.h"

#include <string>

namespace ludora {

class LDPeerPickerController;
class LDSession;

/// What the peer picker tells the game. Every call is optional and comes on the main thread.
class LDPeerPickerControllerDelegate {
public:
    virtual ~LDPeerPickerControllerDelegate() = default;
    /// The player cancelled; the picker has already been dismissed.
    virtual void peerPickerControllerDidCancel(const Ref<LDPeerPickerController>& picker) {}
    /// The peer is connected in `session`. The picker stays up until the game dismisses it.
    virtual void peerPickerControllerDidConnectPeerToSession(const Ref<LDPeerPickerController>& picker,
                                                             const std::string& peerID, const Ref<LDSession>& session) {
    }
    /// The player chose a way to connect. For online play the game takes over from here.
    virtual void peerPickerControllerDidSelectConnectionType(const Ref<LDPeerPickerController>& picker,
                                                             LDPeerPickerConnectionType type) {}
    /// The session to use for nearby play, which must be in peer mode; none lets the picker make one.
    virtual Ref<LDSession> peerPickerControllerSessionForConnectionType(const Ref<LDPeerPickerController>& picker,
                                                                        LDPeerPickerConnectionType type) {
        return nullptr;
    }
};

} // namespace ludora
