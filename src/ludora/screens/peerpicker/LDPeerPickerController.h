#pragma once

#include "ludora/screens/peerpicker/LDPeerPickerControllerDelegate.h"
#include "ludora/screens/peerpicker/LDPeerPickerViewControllerDelegate.h"

#include <cstdint>

namespace ludora {

class LDPeerPickerViewController;

/// The picker's data, kept apart from its public face.
class LDPeerPickerControllerInternal : public SysObject {
public:
    WeakRef<LDPeerPickerControllerDelegate> delegate;
    Ref<LDPeerPickerViewController> pickerViewController;
    std::uint32_t connectionTypesMask = LDPeerPickerConnectionTypeNearby;
};

/// The screen through which a game connects to one nearby device: a panel over the game that optionally first
/// offers online or nearby play, lists the nearby peers, invites the one the player taps or shows an
/// invitation that arrives, and hands the connected peer and its session to the delegate. A shown picker keeps
/// itself alive until it has been dismissed and its panel has left the screen. Main thread only.
class LDPeerPickerController : public SysObject, public LDPeerPickerViewControllerDelegate {
public:
    LDPeerPickerController();
    void didConstruct() override;

    Ref<LDPeerPickerControllerDelegate> delegate() const { return _picker->delegate.lock(); }
    /// Not owned.
    void setDelegate(WeakRef<LDPeerPickerControllerDelegate> delegate) { _picker->delegate = std::move(delegate); }
    /// Bits of `LDPeerPickerConnectionType`; nearby only unless set. Takes effect at the next `show`.
    std::uint32_t connectionTypesMask() const { return _picker->connectionTypesMask; }
    void setConnectionTypesMask(std::uint32_t mask) { _picker->connectionTypesMask = mask; }

    /// Puts the picker up; nothing while it is up. A mask of online play alone raises LDInvalidArgumentException.
    void show();
    /// Takes the picker down, at once or when a running panel animation has ended.
    void dismiss();
    bool isVisible() const;
    const Ref<LDPeerPickerViewController>& pickerViewController() const { return _picker->pickerViewController; }

    void peerPickerViewControllerDidCancel(const Ref<LDPeerPickerViewController>&) override;
    void peerPickerViewControllerDidConnectPeerToSession(const Ref<LDPeerPickerViewController>&,
                                                         const std::string& peerID,
                                                         const Ref<LDSession>& session) override;
    void peerPickerViewControllerDidSelectConnectionType(const Ref<LDPeerPickerViewController>&,
                                                         std::uint32_t type) override;
    Ref<LDSession> peerPickerViewControllerSessionForConnectionType(const Ref<LDPeerPickerViewController>&,
                                                                    std::uint32_t type) override;
    void peerPickerViewControllerAlertDidLeave(const Ref<LDPeerPickerViewController>&) override;

private:
    void _createPicker();
    Ref<LDPeerPickerController> me() { return self<LDPeerPickerController>(); }

    Ref<LDPeerPickerControllerInternal> _picker;
    /// Held from `show` until the dismissed panel has left the screen.
    Ref<LDPeerPickerController> _shown;
};

} // namespace ludora
