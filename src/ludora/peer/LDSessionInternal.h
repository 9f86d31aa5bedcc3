#pragma once

#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysError.h"
#include "ludora/peer/LDSAddress.h"
#include "ludora/peer/LDSKeys.h"
#include "ludora/peer/LDSessionDelegate.h"
#include "ludora/peer/LDSessionTypes.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ludora {

class LDConnection;
class LDSDiscovery;
struct LDSConnectionEvent;
struct LDSSighting;

/// Receives a session's voice frames, on the link host's thread.
class LDSVoiceReceiver {
public:
    virtual ~LDSVoiceReceiver() = default;
    virtual void receiveVoiceFrame(const std::string& channel, const std::string& peerID, std::uint16_t sequence,
                                   const std::uint8_t* frame, std::size_t length) = 0;
    virtual void voicePeerDidChangeState(const std::string& peerID, bool connected) {}
};

/// A peer-to-peer session: the links of a match, or a nearby session that finds its peers by multicast.
///
/// Callbacks are serial and never come from inside an operation; no lock of the session is held while one
/// runs, so a callback may send, convert, disconnect and destroy. A match's session calls back on its link
/// thread; a nearby session on the main thread. Events wait until someone can hear them: data until a data
/// handler is set, everything else until a delegate (or the private delegate) is set. After `reset` nothing
/// more is called.
class LDSessionInternal : public SysObject {
public:
    /// A nearby session. An absent identifier becomes the bundle identifier, an absent name the device's name.
    LDSessionInternal(std::optional<std::string> sessionID, std::optional<std::string> displayName,
                      WeakRef<LDSession> session, std::int32_t mode);
    /// The session of a match over its connection.
    LDSessionInternal(Ref<LDConnection> connection, WeakRef<LDSession> session, WeakRef<LDSessionDelegate> delegate);
    ~LDSessionInternal() override;
    void didConstruct() override;

    /// Disconnects (after queued reliable data) and stops every callback. Called on another thread while a
    /// callback runs, it returns once that callback has; on the thread of the callback itself it never waits.
    void reset();
    std::string description() const override;

    /// Like `reset`, the setters of the delegates and the data handler return only once a callback that runs on
    /// another thread (perhaps to the one replaced) has returned.
    void setDelegate(WeakRef<LDSessionDelegate> delegate);
    Ref<LDSessionDelegate> delegate() const;
    void setPrivateDelegate(WeakRef<LDSessionPrivateDelegate> delegate);
    Ref<LDSessionPrivateDelegate> privateDelegate() const;
    void setDataReceiveHandlerWithContext(WeakRef<LDSessionDataReceiveHandler> handler, void* context);

    const std::string& sessionID() const { return _sessionID; }
    const std::string& displayName() const { return _displayName; }
    std::string peerID() const;
    std::int32_t sessionMode() const { return _mode; }
    const Ref<LDConnection>& connection() const { return _connection; }

    void setDisconnectTimeout(double seconds);
    double disconnectTimeout() const;
    std::optional<std::string> displayNameForPeer(const std::string& peerID) const;

    /// Sends to each listed peer; an empty list sends to nobody. False, with the error, when the data is too
    /// large or a listed peer is not connected (the others still get it). In a match, reliable data for a peer
    /// whose link is still being made waits here and leaves, in order, once the link is up.
    bool sendDataToPeersWithDataMode(const SysData& data, const std::vector<std::string>& peers, std::int32_t mode,
                                     Ref<SysError>* error);
    /// Sends to every connected peer, and reliable data also to a match's peers still being linked with; true
    /// when there is none.
    bool sendDataToAllPeersWithDataMode(const SysData& data, std::int32_t mode, Ref<SysError>* error);

    void connectToPeerWithTimeout(const std::string& peerID, double timeout);
    void cancelConnectToPeer(const std::string& peerID);
    bool acceptConnectionFromPeer(const std::string& peerID, Ref<SysError>* error);
    void denyConnectionFromPeer(const std::string& peerID);
    void disconnectPeerFromAllPeers(const std::string& peerID);
    /// Reports each connected peer as disconnected here, then ends the links after their queued reliable data.
    void disconnectFromAllPeers();
    std::vector<std::string> peersWithConnectionState(std::int32_t state) const;

    bool isAvailable() const;
    void setAvailable(bool available);
    bool isBusy() const;
    void setBusy(bool busy);
    bool isPeerBusy(const std::string& peerID) const;
    /// Kept for callers; discovery and links work the same either way.
    void setWifiEnabled(bool enabled);
    bool wifiEnabled() const;

    // Voice channels share the session's links.
    void addVoiceReceiver(WeakRef<LDSVoiceReceiver> receiver);
    void sendVoiceFrame(const std::string& channel, std::uint16_t sequence, const std::uint8_t* frame,
                        std::size_t length);
    std::vector<std::string> connectedPeers() const;

private:
    struct Peer {
        std::string displayName;
        LDSPublicKey key{};
        bool haveKey = false;
        std::int32_t state = -1;
        bool connected = false;
        bool linked = false;
        bool visible = false;
        bool busy = false;
        bool outgoing = false;
        bool incoming = false;
        /// This side is closing the link it has with the peer (after a refusal, a cancel or a time-out).
        bool dropping = false;
        std::uint64_t inviteTimer = 0;
        SysClock::TimePoint lastSeen{};
        std::vector<LDSAddress> addresses;
    };
    struct Event {
        enum class Kind { State, Request, PeerFailed, SessionFailed, Busy, Data, Relay };
        Kind kind;
        std::string peerID;
        std::int32_t state = 0;
        Ref<SysError> error;
        SysData data;
        SysDictionary relay;
    };

    /// Marks a callback under way on this thread, from inside the lock where its callee was chosen.
    class Delivery;
    /// Waits, with `_lock` held once by `guard`, until no callback runs on another thread.
    void waitForDeliveriesElsewhere(std::unique_lock<std::recursive_mutex>& guard);
    void push(Event event);
    void schedulePump();
    void pump();
    void onConnectionEvents(std::vector<LDSConnectionEvent>& events);
    void takeConnectionEvents(std::vector<LDSConnectionEvent>& events);
    void onMatchEvent(LDSConnectionEvent& event);
    void onVoice(const LDSConnectionEvent& event);
    void notifyVoice(const std::string& peerID, bool connected);
    bool sendMessage(const std::string& peerID, const std::vector<std::uint8_t>& message, bool reliable);
    /// Sends what waited for the peer's link, until nothing is left; then later data goes straight out.
    void sendWaitingMessages(const std::string& peerID);
    /// Drops what waits for a peer whose link will not come (under `_lock`).
    void dropWaitingMessages(const std::string& peerID);

    // Nearby sessions (LDSessionInternalNearby.cpp).
    void startNearby();
    void onNearbyEvent(LDSConnectionEvent& event);
    void onSighting(const LDSSighting& sighting);
    void onSightingsExpired();
    void inviteTimedOut(const std::string& peerID);
    void failInvite(const std::string& peerID, Peer& peer, LDSessionErrorCode code);
    void updateDiscovery();
    std::string nearbyToken() const;

    std::int32_t _mode = LDSessionModePeer;
    bool _nearby = false;
    std::string _sessionID;
    std::string _displayName;
    WeakRef<LDSession> _session;
    Ref<LDConnection> _connection;
    std::unique_ptr<LDSDiscovery> _discovery;

    mutable std::recursive_mutex _lock;
    std::condition_variable_any _deliveryEnded;
    // The callbacks under way, each with its thread (one thread at a time, but a callback may nest another).
    std::vector<std::thread::id> _deliveries;
    WeakRef<LDSessionDelegate> _delegate;
    WeakRef<LDSessionPrivateDelegate> _privateDelegate;
    WeakRef<LDSessionDataReceiveHandler> _handler;
    void* _context = nullptr;
    double _disconnectTimeout = 10.0;
    bool _available = false;
    bool _busy = false;
    bool _wifiEnabled = true;
    bool _closed = false;
    bool _pumpScheduled = false;
    std::size_t _heldBytes = 0;
    std::map<std::string, Peer> _peers;
    /// Reliable messages for peers whose link is not up yet, oldest first; a peer stays listed until all of its
    /// messages have left, so that later ones cannot pass them. The bytes of all of them.
    std::map<std::string, std::deque<std::vector<std::uint8_t>>> _waiting;
    std::size_t _waitingBytes = 0;
    std::deque<Event> _events;
    std::vector<WeakRef<LDSVoiceReceiver>> _voiceReceivers;
};

} // namespace ludora
