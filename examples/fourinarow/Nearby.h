#pragma once

// Play against someone nearby. Shows: `LDPeerPickerController`, which finds the other device and
// connects to it, and the `LDSession` it hands over, over which every move is one message.

#include "ludora/multiplayer/LDSession.h"
#include "ludora/screens/peerpicker/LDPeerPickerController.h"

#include <functional>
#include <optional>
#include <string>

namespace fourinarow {

/// One nearby game's connection: shows the picker, keeps the session it connects, and carries moves
/// both ways. Every call comes on the main thread (a nearby session calls back there too).
class Nearby : public ludora::SysObject,
               public ludora::LDPeerPickerControllerDelegate,
               public ludora::LDSessionDataReceiveHandler,
               public ludora::LDSessionDelegate {
public:
    /// The other player is connected: their name, and whether this side drops the first disc.
    std::function<void(const std::string& name, bool movesFirst)> onConnected;
    /// The other player dropped a disc in `column`.
    std::function<void(int column)> onMove;
    /// The other player has gone, or the picker was cancelled before anyone connected.
    std::function<void()> onEnded;

    /// `name` is how this player shows in the other's list.
    void showPicker(std::optional<std::string> name);
    bool sendMove(int column);
    /// Ends the connection (or takes the picker down); calls nothing back.
    void leave();
    bool isConnected() const { return _session != nullptr; }
    const ludora::Ref<ludora::LDPeerPickerController>& picker() const { return _picker; }

    /// The text of a move, and the column in a text; none for anything that is not a move.
    static std::string moveMessage(int column);
    static std::optional<int> columnOfMessage(std::string_view message);

    // The picker's delegate.
    void peerPickerControllerDidCancel(const ludora::Ref<ludora::LDPeerPickerController>& picker) override;
    void peerPickerControllerDidConnectPeerToSession(const ludora::Ref<ludora::LDPeerPickerController>& picker,
                                                     const std::string& peerID,
                                                     const ludora::Ref<ludora::LDSession>& session) override;
    ludora::Ref<ludora::LDSession>
    peerPickerControllerSessionForConnectionType(const ludora::Ref<ludora::LDPeerPickerController>& picker,
                                                 ludora::LDPeerPickerConnectionType type) override;

    // The session's messages and changes.
    void receiveDataFromPeerInSessionContext(const ludora::SysData& data, const std::string& peerID,
                                             const ludora::Ref<ludora::LDSession>& session, void* context) override;
    void sessionPeerDidChangeState(const ludora::Ref<ludora::LDSession>& session, const std::string& peerID,
                                   ludora::LDPeerConnectionState state) override;

private:
    void end();

    ludora::Ref<ludora::LDPeerPickerController> _picker;
    ludora::Ref<ludora::LDSession> _session;
    std::string _peer;
    std::optional<std::string> _name;
};

} // namespace fourinarow
