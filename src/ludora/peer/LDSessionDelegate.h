#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/peer/LDSessionTypes.h"

#include <string>

namespace ludora {

/// The public session that callbacks name. The peer library only hands it back; it never looks inside.
class LDSession;

/// What a session tells its delegate. Every operation is optional.
class LDSessionDelegate {
public:
    virtual ~LDSessionDelegate() = default;
    virtual void sessionPeerDidChangeState(const Ref<LDSession>& session, const std::string& peerID,
                                           LDPeerConnectionState state) {}
    virtual void sessionDidReceiveConnectionRequestFromPeer(const Ref<LDSession>& session, const std::string& peerID) {}
    virtual void sessionConnectionWithPeerFailedWithError(const Ref<LDSession>& session, const std::string& peerID,
                                                          const Ref<SysError>& error) {}
    virtual void sessionDidFailWithError(const Ref<LDSession>& session, const Ref<SysError>& error) {}
    /// A match's session asks for a relay, or reports one ("LDSRelayInitiateInfo" or "LDSRelayUpdateInfo").
    virtual void sessionInitiateRelayForPeer(const Ref<LDSession>& session, const SysDictionary& relay,
                                             const std::string& peerID) {}
    virtual void sessionUpdateRelayForPeer(const Ref<LDSession>& session, const SysDictionary& relay,
                                           const std::string& peerID) {}
};

/// The delegate of the peer picker: the four calls above, and busy peers.
class LDSessionPrivateDelegate : public LDSessionDelegate {
public:
    virtual void sessionPeerDidBecomeBusy(const Ref<LDSession>& session, const std::string& peerID) {}
};

/// Receives every message that a session's peers send.
class LDSessionDataReceiveHandler {
public:
    virtual ~LDSessionDataReceiveHandler() = default;
    virtual void receiveDataFromPeerInSessionContext(const SysData& data, const std::string& peerID,
                                                     const Ref<LDSession>& session, void* context) = 0;
};

} // namespace ludora
