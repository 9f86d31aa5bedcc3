// The picker does the finding and the asking; once it hands over the peer and its session, the game
// owns the session. Both sides agree without a word on who starts: the lower peer identifier.

#include "Nearby.h"

#include "Board.h"

using namespace ludora;

namespace fourinarow {

void Nearby::showPicker(std::optional<std::string> name) {
    leave();
    _name = std::move(name);
    _picker = make<LDPeerPickerController>();
    _picker->setDelegate(self<Nearby>());
    _picker->show();
}

Ref<LDSession> Nearby::peerPickerControllerSessionForConnectionType(const Ref<LDPeerPickerController>&,
                                                                    LDPeerPickerConnectionType) {
    // The game's bundle identifier names the session, so only this game's players see each other.
    return make<LDSession>(std::nullopt, _name, LDSessionModePeer);
}

void Nearby::peerPickerControllerDidConnectPeerToSession(const Ref<LDPeerPickerController>& picker,
                                                         const std::string& peerID, const Ref<LDSession>& session) {
    picker->dismiss();
    _session = session;
    _peer = peerID;
    _session->setDelegate(self<Nearby>());
    _session->setDataReceiveHandlerWithContext(self<Nearby>(), nullptr);
    // Nobody else may join a game in progress.
    _session->setAvailable(false);
    std::string name = _session->displayNameForPeer(peerID).value_or("Your opponent");
    if (onConnected)
        onConnected(name, _session->peerID() < peerID);
}

void Nearby::peerPickerControllerDidCancel(const Ref<LDPeerPickerController>&) {
    _picker = nullptr;
    if (onEnded)
        onEnded();
}

std::string Nearby::moveMessage(int column) {
    return "move " + std::to_string(column);
}

std::optional<int> Nearby::columnOfMessage(std::string_view message) {
    // Exactly "move " and one column; anything else from the other side is ignored.
    if (message.size() != 6 || message.substr(0, 5) != "move " || message[5] < '0' ||
        message[5] >= '0' + Board::columns)
        return std::nullopt;
    return message[5] - '0';
}

bool Nearby::sendMove(int column) {
    if (!_session)
        return false;
    Ref<SysError> error;
    return _session->sendDataToPeersWithDataMode(SysData::fromString(moveMessage(column)), {_peer},
                                                 LDSessionSendDataReliable, &error);
}

void Nearby::receiveDataFromPeerInSessionContext(const SysData& data, const std::string& peerID,
                                                 const Ref<LDSession>& session, void*) {
    if (session != _session || peerID != _peer)
        return;
    if (auto column = columnOfMessage(data.view()); column && onMove)
        onMove(*column);
}

void Nearby::sessionPeerDidChangeState(const Ref<LDSession>& session, const std::string& peerID,
                                       LDPeerConnectionState state) {
    if (session == _session && peerID == _peer && state == LDPeerStateDisconnected)
        end();
}

void Nearby::end() {
    leave();
    if (onEnded)
        onEnded();
}

void Nearby::leave() {
    if (_picker && _picker->isVisible())
        _picker->dismiss();
    _picker = nullptr;
    if (Ref<LDSession> session = std::move(_session)) {
        session->disconnectFromAllPeers();
        session->setDataReceiveHandlerWithContext({}, nullptr);
        session->setDelegate({});
    }
    _peer.clear();
}

} // namespace fourinarow
