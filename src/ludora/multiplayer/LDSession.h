#pragma once

#include "ludora/peer/LDSessionDelegate.h"
#include "ludora/peer/LDSessionTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDConnection;
class LDSessionInternal;

/// A peer-to-peer session: nearby play with the peer picker, and the carrier of every real-time match. It only
/// forwards to the peer library's session, which calls the delegate and the data handler on its own threads
/// (a nearby session on the main thread). A session made with no arguments has no library session: every
/// operation then does nothing and answers nothing, false or 0.
class LDSession : public SysObject {
public:
    LDSession();
    /// A nearby session. No identifier means the bundle identifier; no name the device's name.
    LDSession(std::optional<std::string> sessionID, std::optional<std::string> displayName, std::int32_t sessionMode);
    /// A match's session over its connection.
    LDSession(Ref<LDConnection> connection, WeakRef<LDSessionDelegate> delegate);
    ~LDSession() override;
    void didConstruct() override;

    std::string description() const override;
    void setDelegate(WeakRef<LDSessionDelegate> delegate);
    Ref<LDSessionDelegate> delegate() const;
    std::string sessionID() const;
    std::string displayName() const;
    std::string peerID() const;
    std::int32_t sessionMode() const;
    void setDisconnectTimeout(double seconds);
    double disconnectTimeout() const;
    std::optional<std::string> displayNameForPeer(const std::string& peerID) const;
    bool sendDataToPeersWithDataMode(const SysData& data, const std::vector<std::string>& peers, std::int32_t mode,
                                     Ref<SysError>* error);
    bool sendDataToAllPeersWithDataMode(const SysData& data, std::int32_t mode, Ref<SysError>* error);
    void setDataReceiveHandlerWithContext(WeakRef<LDSessionDataReceiveHandler> handler, void* context);
    void connectToPeerWithTimeout(const std::string& peerID, double timeout);
    void cancelConnectToPeer(const std::string& peerID);
    bool acceptConnectionFromPeer(const std::string& peerID, Ref<SysError>* error);
    void denyConnectionFromPeer(const std::string& peerID);
    void disconnectPeerFromAllPeers(const std::string& peerID);
    void disconnectFromAllPeers();
    std::vector<std::string> peersWithConnectionState(std::int32_t state) const;
    bool isAvailable() const;
    void setAvailable(bool available);
    bool isBusy() const;
    void setBusy(bool busy);
    bool isPeerBusy(const std::string& peerID) const;
    void setWifiEnabled(bool enabled);
    bool wifiEnabled() const;
    void setPrivateDelegate(WeakRef<LDSessionPrivateDelegate> delegate);
    Ref<LDSessionPrivateDelegate> privateDelegate() const;
    Ref<LDConnection> connection() const;

    /// The peer library's session itself.
    const Ref<LDSessionInternal>& privateImpl() const { return _impl; }

private:
    struct Pending;
    std::unique_ptr<Pending> _pending;
    Ref<LDSessionInternal> _impl;
};

/// Reads "ld_session_trace" into gLDSessionTrace, once per process; the first session does it.
void LDSessionReadTraceSwitch();

} // namespace ludora
