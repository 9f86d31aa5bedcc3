/*
 * Stands between the application and the view controller that shows the picker: it passes show and
 * dismiss down, and as that controller's delegate it hands events up to its own delegate. While
 * the picker is up it holds a reference to itself, taken in show() and given back once the alert
 * has left, so the application need not keep it. The methods that call out to the delegate first
 * take a local reference, because the delegate may drop its own during the call.
 */
#include "ludora/screens/peerpicker/LDPeerPickerController.h"

#include "ludora/multiplayer/LDSession.h"
#include "ludora/screens/peerpicker/LDPeerPickerTrace.h"
#include "ludora/screens/peerpicker/LDPeerPickerViewController.h"

namespace ludora {

LDPeerPickerController::LDPeerPickerController()
    : _picker(make<LDPeerPickerControllerInternal>()) {
    LDPeerPickerReadTraceSwitch();
}

// The view controller is made here and not in the constructor, because me() needs an owning
// reference and there is none until construction has ended.
void LDPeerPickerController::didConstruct() {
    SysObject::didConstruct();
    _createPicker();
}

void LDPeerPickerController::_createPicker() {
    auto picker = make<LDPeerPickerViewController>();
    picker->setDelegate(std::static_pointer_cast<LDPeerPickerViewControllerDelegate>(me()));
    _picker->pickerViewController = std::move(picker);
}

void LDPeerPickerController::show() {
    const Ref<LDPeerPickerViewController>& picker = _picker->pickerViewController;
    // The mask is handed over at each show, so a change made while the picker is up counts from
    // the next show().
    picker->setConnectionTypesMask(_picker->connectionTypesMask);
    picker->show();
    _shown = me();
}

void LDPeerPickerController::dismiss() {
    Ref<LDPeerPickerController> keep = me();
    _picker->pickerViewController->dismiss();
    // The self-reference goes once the panel has left the screen (peerPickerViewControllerAlertDidLeave), so
    // that the picker never ends with its alert still up and touches ignored.
}

bool LDPeerPickerController::isVisible() const {
    return _picker->pickerViewController->isVisible();
}

void LDPeerPickerController::peerPickerViewControllerAlertDidLeave(const Ref<LDPeerPickerViewController>&) {
    // Let go at the end of this turn, not from inside the alert's own call.
    Ref<LDPeerPickerController> shown = std::move(_shown);
    if (shown)
        SysQueue::main()->async([shown] {});
}

// The dismissal begins before the delegate hears of the cancel, so the delegate need not dismiss
// the picker itself.
void LDPeerPickerController::peerPickerViewControllerDidCancel(const Ref<LDPeerPickerViewController>&) {
    Ref<LDPeerPickerController> keep = me();
    dismiss();
    if (Ref<LDPeerPickerControllerDelegate> d = delegate())
        d->peerPickerControllerDidCancel(keep);
}

void LDPeerPickerController::peerPickerViewControllerDidConnectPeerToSession(const Ref<LDPeerPickerViewController>&,
                                                                             const std::string& peerID,
                                                                             const Ref<LDSession>& session) {
    // Unlike a cancel, this does not dismiss the picker; that is left to the delegate.
    Ref<LDPeerPickerController> keep = me();
    if (Ref<LDPeerPickerControllerDelegate> d = delegate())
        d->peerPickerControllerDidConnectPeerToSession(keep, peerID, session);
}

void LDPeerPickerController::peerPickerViewControllerDidSelectConnectionType(const Ref<LDPeerPickerViewController>&,
                                                                             std::uint32_t type) {
    Ref<LDPeerPickerController> keep = me();
    if (Ref<LDPeerPickerControllerDelegate> d = delegate())
        d->peerPickerControllerDidSelectConnectionType(keep, LDPeerPickerConnectionType(type));
}

Ref<LDSession>
LDPeerPickerController::peerPickerViewControllerSessionForConnectionType(const Ref<LDPeerPickerViewController>&,
                                                                         std::uint32_t type) {
    Ref<LDPeerPickerController> keep = me();
    Ref<LDPeerPickerControllerDelegate> d = delegate();
    // Without a delegate the answer is a null session, which the view controller has to allow for.
    return d ? d->peerPickerControllerSessionForConnectionType(keep, LDPeerPickerConnectionType(type)) : nullptr;
}

} // namespace ludora
