#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstdint>
#include <string>

namespace ludora {

class LDPeerPickerViewController;
class LDSession;

/// What the picker's view controller tells its owner, the public picker. Every call is optional.
class LDPeerPickerViewControllerDelegate {
public:
    virtual ~LDPeerPickerViewControllerDelegate() = default;
    virtual void peerPickerViewControllerDidCancel(const Ref<LDPeerPickerViewController>&) {}
    virtual void peerPickerViewControllerDidConnectPeerToSession(const Ref<LDPeerPickerViewController>&,
                                                                 const std::string& peerID,
                                                                 const Ref<LDSession>& session) {}
    virtual void peerPickerViewControllerDidSelectConnectionType(const Ref<LDPeerPickerViewController>&,
                                                                 std::uint32_t type) {}
    /// None lets the picker make a session of its own.
    virtual Ref<LDSession> peerPickerViewControllerSessionForConnectionType(const Ref<LDPeerPickerViewController>&,
                                                                            std::uint32_t type) {
        return nullptr;
    }
    /// The alert has left the screen after a dismissal.
    virtual void peerPickerViewControllerAlertDidLeave(const Ref<LDPeerPickerViewController>&) {}
};

} // namespace ludora
