// The panel of each state, its texts and buttons, and how one panel replaces another.

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/device/SysDevice.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/screens/peerpicker/LDAlertView.h"
#include "ludora/screens/peerpicker/LDContentView.h"
#include "ludora/screens/peerpicker/LDPeerPickerActions.h"
#include "ludora/screens/peerpicker/LDPeerPickerText.h"
#include "ludora/screens/peerpicker/LDPeerPickerViewController.h"

namespace ludora {

namespace {

/// Left-to-right mark: the name put into these texts may be written right to left.
constexpr const char* ltr = "\u200E";

Ref<SysImage> icon(std::string_view name) {
    return SysImageNamed(name, LDLudoraBundle());
}

double widthIn(const std::string& text, const Ref<SysFont>& font) {
    return SysStringSizeWithFont(text, font).width;
}

// Decodes UTF-8 into one element per code point, so that the shortening below can take characters
// off the end without cutting through a multi-byte sequence. The text is expected to be valid
// UTF-8.
std::u32string charactersOf(std::string_view text) {
    std::u32string characters;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, and the shift leaves its payload bits: 0x1F for two
        // bytes, 0x0F for three, 0x07 for four. The ellipsis E2 80 A6 has length 3: E2 & 0x0F is
        // 2, then 80 makes 0x80 and A6 makes 0x2026.
        std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        characters.push_back(code);
        i += length;
    }
    return characters;
}

// The inverse of `charactersOf`: the size of the code decides how many six-bit groups follow the
// lead byte. 0x2026 lies below 0x10000 and becomes E2 80 A6 again.
std::string utf8Of(const std::u32string& characters) {
    std::string out;
    for (char32_t code : characters) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

} // namespace

std::string LDPeerPickerText(std::string_view key) {
    return LDGetLocalizedStringFromTableInBundle(key, "LDPeerPicker", LDLudoraBundle());
}

// Shortens `text` from the end until it and its ellipsis measure no more than `width`. The result
// can still be too wide: the loop stops at one character and the ellipsis, and a text of two
// characters or fewer is not touched.
std::string tailTruncateStringToFit(const std::string& text, const Ref<SysFont>& font, double width) {
    if (widthIn(text, font) <= width)
        return text;
    const std::u32string ellipsis = U"\u2026";
    // In characters: the ellipsis and one more.
    const std::size_t cut = ellipsis.size() + 1;
    std::u32string copy = charactersOf(text);
    std::string result = text;
    // The first pass takes two real characters off, as there is no ellipsis yet; later ones take
    // the ellipsis and one character. Trimming keeps a space from standing before the ellipsis:
    // "Al Bob" becomes "Al B…", then "Al…".
    while (cut < copy.size()) {
        copy.erase(copy.size() - cut);
        copy = charactersOf(SysStringByTrimmingWhitespaceAndNewlines(utf8Of(copy))) + ellipsis;
        result = utf8Of(copy);
        if (widthIn(result, font) <= width)
            break;
    }
    return result;
}

void LDPeerPickerViewController::attachAction(const Ref<SysButton>& button, const SysAction<Ref<SysButton>>& action) {
    if (button)
        button->addTargetActionForControlEvents(me(), action, SysControlEventTouchUpInside);
}

// The panel is made on first use and then kept, so its buttons get their actions once. The types
// have to be set before `connectionButtons()` is read, since `at` throws when a button is missing;
// the buttons come in the order of the types, online at 0 and nearby at 1.
void LDPeerPickerViewController::_createConnectTypeViewIfNeeded() {
    if (_connectTypeView)
        return;
    _connectTypeView =
        make<LDContentView>(std::nullopt, std::nullopt, nullptr, LDPeerPickerText("Cancel"), std::nullopt);
    attachAction(_connectTypeView->cancelButton(), LDPeerPickerCancelButtonPressed);
    _connectTypeView->setConnectionButtonTypes({LDConnectionButtonTypeOnline, LDConnectionButtonTypeNearby, 0});
    const auto& buttons = _connectTypeView->connectionButtons();
    attachAction(buttons.at(0), LDPeerPickerOnlineButtonPressed);
    attachAction(buttons.at(1), LDPeerPickerNearbyButtonPressed);
    _connectTypeView->layoutIfNeeded();
}

void LDPeerPickerViewController::_createBTViewIfNeeded() {
    if (_btView)
        return;
    _btView =
        make<LDContentView>(LDPeerPickerText("Would you like to turn on Bluetooth?"),
                            LDPeerPickerText("Bluetooth must be on to connect to nearby Slateas, Corvos, or Minnos."),
                            icon("bt_logo"), LDPeerPickerText("Cancel"), LDPeerPickerText("OK"));
    attachAction(_btView->cancelButton(), LDPeerPickerCancelButtonPressed);
    attachAction(_btView->otherButton(), LDPeerPickerTurnBluetoothOn);
    _btView->layoutIfNeeded();
}

void LDPeerPickerViewController::_createListViewIfNeeded() {
    if (_listView)
        return;
    _listView = make<LDContentView>(LDPeerPickerText("Choose a Slatea, Corvo,\nor Minno:"), std::nullopt, nullptr,
                                    LDPeerPickerText("Cancel"), std::nullopt);
    attachAction(_listView->cancelButton(), LDPeerPickerCancelButtonPressed);
    // The controller keeps its own reference to the panel's table so that it can reload the rows,
    // which it also supplies. Until this is set, `_sortAndUpdateTable` sorts without reloading.
    _peerTableView = _listView->table();
    _peerTableView->setDelegate(std::static_pointer_cast<SysTableViewDelegate>(me()));
    _peerTableView->setDataSource(std::static_pointer_cast<SysTableViewDataSource>(me()));
    _listView->layoutIfNeeded();
}

// Decline and Accept have handlers of their own: unlike the Cancel of the other panels, Decline
// has to answer the inviting peer.
void LDPeerPickerViewController::_createInviteViewIfNeeded() {
    if (_inviteView)
        return;
    _inviteView = make<LDContentView>(std::nullopt, std::nullopt, icon("device"), LDPeerPickerText("Decline"),
                                      LDPeerPickerText("Accept"));
    attachAction(_inviteView->cancelButton(), LDPeerPickerDeclineInvitation);
    attachAction(_inviteView->otherButton(), LDPeerPickerAcceptInvitation);
    _inviteView->layoutIfNeeded();
}

void LDPeerPickerViewController::_createStatusViewIfNeeded() {
    if (_statusView)
        return;
    _statusView =
        make<LDContentView>(std::nullopt, std::nullopt, icon("device"), LDPeerPickerText("Cancel"), std::nullopt);
    attachAction(_statusView->cancelButton(), LDPeerPickerCancelButtonPressed);
    _statusView->layoutIfNeeded();
}

void LDPeerPickerViewController::_createNoPeersViewIfNeeded() {
    if (_noPeersView)
        return;
    // Not laid out here: `_showNoPeersView` does it after turning the activity indicator on.
    _noPeersView = make<LDContentView>(LDPeerPickerText("Looking for other Slateas, Corvos, or Minnos\u2026"),
                                       std::nullopt, icon("device"), LDPeerPickerText("Cancel"), std::nullopt);
    attachAction(_noPeersView->cancelButton(), LDPeerPickerCancelButtonPressed);
}

void LDPeerPickerViewController::_showConnectTypeView(bool animated) {
    _createConnectTypeViewIfNeeded();
    // The state is passed by name because the driver sets `_state` only after the panel has been
    // shown.
    _setSessionAvailabilityForState(LDPeerPickerStateConnectionChooser);
    _showViewAnimated(_connectTypeView, animated);
}

void LDPeerPickerViewController::_showRequestBluetoothView(bool animated) {
    _createBTViewIfNeeded();
    _showViewAnimated(_btView, animated);
}

// Made anew for each showing, as the title depends on the radio's status or the device model. Its
// OK is the cancel button, which leads back to the previous menu or ends the picker.
void LDPeerPickerViewController::_showBluetoothErrorView(bool animated) {
    std::string title = _bluetoothStatus == LDBluetoothStatusRadioError
                            ? LDPeerPickerText("Bluetooth Communication Error")
                            : SysFormat(LDPeerPickerText("Not supported on this\n%@."), SysDevice::localizedModel());
    auto panel = make<LDContentView>(title, std::nullopt, icon("bt_logo"), LDPeerPickerText("OK"), std::nullopt);
    attachAction(panel->cancelButton(), LDPeerPickerCancelButtonPressed);
    panel->layoutIfNeeded();
    _showViewAnimated(panel, animated);
}

// Creates nothing, unlike its neighbours: the list panel must exist by now, and the driver calls
// `_setupListView` first. Sorting before the swap has the rows in place when the panel appears.
void LDPeerPickerViewController::_showListView(bool animated) {
    _sortAndUpdateTable();
    _showViewAnimated(_listView, animated);
}

void LDPeerPickerViewController::_showInviteViewWithNameAnimated(const std::optional<std::string>& name,
                                                                 bool animated) {
    _createInviteViewIfNeeded();
    // The panel is reused, and `_acceptInvitation` may have left it with the flag set and both
    // buttons off; each invitation starts afresh.
    _invitationAccepted = false;
    std::string peer = name.value_or("");
    double max = LDContentView::maxTextWidth();
    Ref<SysFont> font = _inviteView->titleFont();
    // The name alone is measured, not the whole sentence; one that is too wide gets a line of its
    // own and is shortened to fit it. The left-to-right mark is part of the lookup key, so the
    // strings table has to carry it too.
    if (widthIn(peer, font) < max)
        _inviteView->setTitle(SysFormat(LDPeerPickerText(std::string(ltr) + "%@ would like to connect."), peer));
    else
        _inviteView->setTitle(SysFormat(LDPeerPickerText(std::string(ltr) + "%@\nwould like to connect."),
                                        tailTruncateStringToFit(peer, font, max)));
    _inviteView->cancelButton()->setEnabled(true);
    _inviteView->otherButton()->setEnabled(true);
    _inviteView->layoutIfNeeded();
    _showViewAnimated(_inviteView, animated);
}

// Sets title, line count and button text anew each time, because the same panel goes from one
// status to the next, as from Waiting to Declined. The button runs the cancel action in each of
// them; in Waiting that also withdraws the invitation.
void LDPeerPickerViewController::_showStatusViewPeerNameAnimated(std::int32_t state,
                                                                 const std::optional<std::string>& name,
                                                                 bool animated) {
    _createStatusViewIfNeeded();
    double max = LDContentView::maxTextWidth();
    Ref<SysFont> font = _statusView->titleFont();
    // Call only with a name present: it is dereferenced here.
    auto nameOrShortened = [&](const char* oneLine, const char* twoLines) {
        if (widthIn(*name, font) < max)
            return SysFormat(LDPeerPickerText(std::string(ltr) + oneLine), *name);
        return SysFormat(LDPeerPickerText(std::string(ltr) + twoLines), tailTruncateStringToFit(*name, font, max));
    };
    std::string title, button = LDPeerPickerText("OK");
    int lines = 3;
    switch (state) {
    case LDPeerPickerStateLostConnection:
        title = LDPeerPickerText("Connection Lost");
        lines = 0;
        break;
    case LDPeerPickerStateDeclined:
        title = name ? nameOrShortened("%@ has declined your request.", "%@\nhas declined your request.")
                     : LDPeerPickerText("Request declined.");
        break;
    case LDPeerPickerStateWaiting:
        lines = 2;
        button = LDPeerPickerText("Cancel");
        if (!name) {
            title = LDPeerPickerText("Waiting to connect\u2026");
        } else {
            // Here the whole title is measured, and when it is too wide the name moves to a second
            // line, in full.
            title = SysFormat(LDPeerPickerText(std::string(ltr) + "Waiting for %@\u2026"), *name);
            if (widthIn(title, font) > max)
                title = SysFormat(LDPeerPickerText(std::string(ltr) + "Waiting for\n%@\u2026"), *name);
        }
        break;
    case LDPeerPickerStateCancelled:
        title = name ? nameOrShortened("%@ has cancelled this request.", "%@\nhas cancelled this request.")
                     : LDPeerPickerText("This request was cancelled.");
        break;
    default:
        break;
    }
    _statusView->setTitle(title);
    _statusView->setNumberOfTitleLines(lines);
    _statusView->cancelButton()->setTitleForState(button, SysControlStateNormal);
    _statusView->layoutIfNeeded();
    _showViewAnimated(_statusView, animated);
}

void LDPeerPickerViewController::_showNoPeersView(bool animated) {
    _createNoPeersViewIfNeeded();
    _noPeersView->showActivityIndicator(true);
    _noPeersView->layoutIfNeeded();
    _showViewAnimated(_noPeersView, animated);
}

// Swaps the alert's content to `view` and records it as `_currentView`. With animation the swap is
// not over on return: `_animating` holds the driver back and touches are ignored until
// `_changePanelAnimationDidEnd` undoes both.
void LDPeerPickerViewController::_showViewAnimated(const Ref<LDContentView>& view, bool animated) {
    if (view == _currentView) {
        // One status after another on the same panel: no swap, but its new title may need another height.
        if (Ref<LDAlertView> alert = alertView())
            alert->fitContentView();
        return;
    }
    if (animated) {
        _animating = true;
        SysApplication::beginIgnoringInteractionEvents();
        WeakRef<LDPeerPickerViewController> weak = me();
        // Observed before the swap starts, so that an end reported from within it is not missed.
        // The weak reference keeps the observation, which the controller holds, from holding the
        // controller.
        _animationEnd = SysNotificationCenter::defaultCenter().addObserver(
            LDAlertViewDidFinishAnimatingNotification, nullptr, [weak](const SysNotification&) {
                if (Ref<LDPeerPickerViewController> picker = weak.lock())
                    picker->_changePanelAnimationDidEnd();
            });
    }
    // The first test matters: before anything is shown both may be null, and so equal, and the
    // indicator call would go through a null panel.
    if (_currentView && _currentView == _noPeersView)
        _noPeersView->showActivityIndicator(false);
    if (Ref<LDAlertView> alert = alertView())
        alert->setContentViewAnimated(view, animated);
    _currentView = view;
}

} // namespace ludora
