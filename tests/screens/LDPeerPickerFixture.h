/*
 * Sets up a peer picker for tests, plays the game and the nearby devices around it, and waits for
 * what they do. PickerFixture gives the game a new session ID and makes it the picker's delegate;
 * a test then calls show() itself and drives the picker by tapping texts. An OtherDevice opens a
 * session under the same ID, so that the picker can list it. Waiting goes through until(), which
 * runs the main queue until a condition holds or the deadline passes.
 */
#pragma once

// A picker in a headless window, a game that answers it, and nearby sessions of other devices on loopback.

#include "peer/LDSRecorder.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/screens/peerpicker/LDContentView.h"
#include "ludora/screens/peerpicker/LDPeerPickerController.h"
#include "ludora/screens/peerpicker/LDPeerPickerViewController.h"

#include <gtest/gtest.h>

#include <random>

namespace ludora::test {

// The generator is seeded once per process and moves on with each call, so tests in one run and
// runs side by side get different IDs and their sessions do not meet.
inline std::string freshPickerSessionID() {
    static std::mt19937_64 random{std::random_device{}()};
    return "org.ludora.picker-test." + std::to_string(random());
}

/// The game: gives the picker a session of its own name and writes down what it hears.
struct PickerGame : LDPeerPickerControllerDelegate {
    std::string sessionID;
    std::string name = "Alice";
    std::int32_t mode = LDSessionModePeer;
    bool givesSession = true;
    std::vector<std::string> calls;
    // `session` is the one last made on the picker's request, `connectedSession` the one the
    // picker hands back with a connected peer; both are null until then.
    Ref<LDSession> session, connectedSession;
    std::function<void(const Ref<LDPeerPickerController>&, LDPeerPickerConnectionType)> onSelect;

    void peerPickerControllerDidCancel(const Ref<LDPeerPickerController>&) override { calls.push_back("cancel"); }
    void peerPickerControllerDidConnectPeerToSession(const Ref<LDPeerPickerController>&, const std::string& peer,
                                                     const Ref<LDSession>& s) override {
        calls.push_back("connected " + peer);
        connectedSession = s;
    }
    void peerPickerControllerDidSelectConnectionType(const Ref<LDPeerPickerController>& picker,
                                                     LDPeerPickerConnectionType type) override {
        calls.push_back("select " + std::to_string(type));
        if (onSelect)
            onSelect(picker, type);
    }
    Ref<LDSession> peerPickerControllerSessionForConnectionType(const Ref<LDPeerPickerController>&,
                                                                LDPeerPickerConnectionType type) override {
        // Written down before the refusal below, so a test can see that the picker asked even when
        // it got no session.
        calls.push_back("session " + std::to_string(type));
        if (!givesSession)
            return nullptr;
        session = make<LDSession>(sessionID, name, mode);
        return session;
    }
    bool heard(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

/// Another device nearby, as its own peer picker would drive its session.
struct OtherDevice {
    Ref<LDSession> session;
    std::shared_ptr<LDSRecorder> heard = std::make_shared<LDSRecorder>();

    // The recorder is set before the session becomes available, so that it hears the first events
    // too.
    OtherDevice(const std::string& sessionID, std::string name) {
        session = make<LDSession>(sessionID, std::move(name), LDSessionModePeer);
        session->setWifiEnabled(false);
        session->setPrivateDelegate(heard);
        session->setAvailable(true);
    }
    // Resetting the last pointer to a device makes the peer vanish for the picker. The body runs
    // before the members go, so the recorder still exists during this call.
    ~OtherDevice() { session->setAvailable(false); }
    std::string id() const { return session->peerID(); }
};

class PickerFixture : public testing::Test {
protected:
    void SetUp() override {
        SysLocale::setPreferredLanguages({"en"});
        LDSConnectivitySettings::setLoopbackOnly(true);
        LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);
        game->sessionID = freshPickerSessionID();
        picker->setDelegate(game);
    }
    void TearDown() override {
        SysLocale::setPreferredLanguages({});
        LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);
        if (picker && picker->isVisible())
            picker->dismiss();
        settle();
    }

    Ref<LDPeerPickerViewController> body() const { return picker->pickerViewController(); }
    LDPeerPickerState state() const { return body()->state(); }

    /// Lets the main queue and the clock run (in real time: the sessions' timers share it) until `done`.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        return SysMainQueue::runUntil(done, deadline);
    }
    /// The picker shows `state` with no panel animation running.
    bool reaches(LDPeerPickerState wanted) {
        // The state can already be the wanted one while its panel is still moving, so all three
        // have to hold.
        return until([&] { return state() == wanted && !body()->isAnimating() && body()->alertPresented(); });
    }
    /// Lets a running panel animation end.
    void settle() {
        // The null check comes first because body() goes through the picker. The result is
        // dropped: after three seconds the caller goes on with the panel as it is.
        until([&] { return !picker || !body()->isAnimating(); }, std::chrono::seconds(3));
        driver.runMainQueue();
    }
    std::optional<std::string> title() const {
        return body()->currentView() ? body()->currentView()->title() : std::nullopt;
    }
    /// The view showing `text` once the window has laid out (cells come at layout).
    Ref<SysView> find(std::string_view text) {
        driver.render();
        return driver.find(text);
    }
    bool tap(std::string_view text) {
        Ref<SysView> view = find(text);
        return view && driver.tap(view);
    }
    // Takes the game's session ID as it stands now, so a test that changes the ID has to do so
    // first.
    std::shared_ptr<OtherDevice> device(std::string name) {
        return std::make_shared<OtherDevice>(game->sessionID, std::move(name));
    }

    // Members are destroyed from last to first, so the picker goes while the driver still exists.
    SysUIDriver driver;
    std::shared_ptr<PickerGame> game = std::make_shared<PickerGame>();
    Ref<LDPeerPickerController> picker = make<LDPeerPickerController>();
};

} // namespace ludora::test
