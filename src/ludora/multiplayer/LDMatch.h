#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/multiplayer/LDMatchDelegate.h"
#include "ludora/multiplayer/LDMatchEventQueue.h"
#include "ludora/multiplayer/LDMatchPacket.h"
#include "ludora/peer/LDSessionDelegate.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ludora {

class LDConnection;
class LDPlayer;
class LDSession;
class LDVoiceChat;

/// A real-time match: the remote players joined to this device through one peer-to-peer session.
///
/// The session starts delivering before the game has set a delegate, so the match keeps a record per player:
/// reliable data waits there and a state change is remembered, and both are handed over when a delegate is set.
/// Delegates are held weakly and must live in a `Ref`. Public operations may be called from any thread.
class LDMatch : public SysObject, public LDSessionDelegate, public LDSessionDataReceiveHandler {
public:
    using ConnectionDataHandler = std::function<void(std::optional<SysData> data, Ref<SysError> error)>;

    /// A match of the local player.
    LDMatch();
    /// A match whose own end is the player `localPlayerID` (the local player's identifier in the library).
    explicit LDMatch(std::optional<std::string> localPlayerID);
    ~LDMatch() override;
    void didConstruct() override;

    // For games.
    /// The players whose state is Connected, in no fixed order.
    std::vector<std::string> playerIDs() const;
    Ref<LDMatchDelegate> delegate() const;
    /// Stores the delegate and hands it what waited: the deferred states and data of connected players, and the
    /// departure of players who left before any delegate was set. Called on another thread while a call into a
    /// delegate runs (perhaps into the one replaced), it returns only once that call has; on the thread of the
    /// call itself it does not wait.
    void setDelegate(WeakRef<LDMatchDelegate> delegate);
    /// How many players the match still waits for.
    std::uint32_t expectedPlayerCount() const;
    /// Sends to the listed players who have a peer; false (without an error) before the first connect.
    bool sendDataToPlayersWithDataMode(const SysData& data, const std::vector<std::string>& playerIDs,
                                       std::int32_t mode, Ref<SysError>* error);
    bool sendDataToAllPlayersWithDataMode(const SysData& data, std::int32_t mode, Ref<SysError>* error);
    void disconnect();
    /// A new voice channel on the match's session; none while multiplayer games are restricted.
    Ref<LDVoiceChat> voiceChatWithName(const std::string& name);

    // For the rest of the library.
    /// The players that have a record.
    std::vector<std::string> allIDs() const;
    bool connected(const std::string& playerID) const;
    std::optional<std::string> playerFromPeer(const std::string& peerID) const;
    std::optional<std::string> peerFromPlayer(const std::string& playerID) const;
    Ref<LDMatchDelegate> inviteDelegate() const;
    /// Waits for calls under way on other threads as `setDelegate` does.
    void setInviteDelegate(WeakRef<LDMatchDelegate> delegate);
    std::map<std::string, SysData> playerPushTokens() const;
    void setPushTokenForPlayer(const std::string& playerID, SysData pushToken);
    std::uint8_t version() const;
    void setVersion(std::uint8_t version);
    Ref<LDSession> session() const;
    /// Stores the session and becomes its delegate and data handler.
    void setSession(Ref<LDSession> session);
    const Ref<LDConnection>& connection() const { return _connection; }
    std::optional<SysData> selfBlob() const;
    void setSelfBlob(std::optional<SysData> blob);
    std::vector<Ref<LDPlayer>> reinvitedPlayers() const;
    std::vector<std::string> opponentIDs() const;
    /// A copy of one player's record; none without one.
    std::optional<LDMatchEventQueue> playerEventQueue(const std::string& playerID) const;

    // Framing.
    /// The framed bytes of a packet of `type`, with the next sequence number.
    SysData packetData(std::uint8_t type, const SysData& data);
    /// Sends an invite-data message to every peer, reliably.
    bool sendInviteDataError(const SysData& data, Ref<SysError>* error);
    void sendVersionData(const SysData& data);
    void sendVersionDataToPeer(const SysData& data, const std::string& peerID);

    // Connecting and re-inviting.
    /// This device's connection data; the handler runs on the main queue.
    void getLocalConnectionDataWithCompletionHandler(ConnectionDataHandler handler);
    /// On the invitee side: the inviter's record, before the inviter is otherwise known.
    void preLoadInviterSessionToken(const std::string& playerID, const std::optional<SysData>& sessionToken);
    /// Records each peer and links with them. A dictionary without "peer-id" or "peer-blob" is logged and left
    /// out. `selfBlob` must be known first.
    void connectToPeersWithDictionariesVersionSessionTokenRvxTicket(const std::vector<SysDictionary>& peers,
                                                                    std::uint8_t version,
                                                                    const std::optional<SysData>& sessionToken,
                                                                    const std::optional<SysData>& rvxTicket);
    /// The inviter's auto-matching added `count` players; a negative count is ignored.
    void inviteeComboMatched(std::int32_t count);
    void conditionallyReinvitePlayerSessionToken(const std::optional<std::string>& playerID,
                                                 const std::optional<SysData>& sessionToken);
    void reinviteeAcceptedNotification(const SysNotification& notice);
    void reinviteeDeclinedNotification(const SysNotification& notice);
    void conditionallyRelaunchPlayer(const std::string& playerID);

    // Relays.
    void relayPushNotification(const SysNotification& notice);
    void relayPush(const SysDictionary& push);
    void preemptRelay(const std::string& playerID);
    void acceptRelayResponsePlayerID(const SysDictionary& response, const std::string& playerID);
    void initRelayResponsePlayerID(const SysDictionary& response, const std::string& playerID);
    bool shouldStartRelay(const std::string& playerID);
    void requestRelayInitForPlayer(const std::string& playerID);
    void requestRelayUpdateForPlayer(const std::string& playerID);
    void initRelayConnectionForPlayer(const std::string& playerID);
    void updateRelayConnectionForPlayer(const std::string& playerID);
    void initRelayInfoFromPushForPlayer(const SysDictionary& push, const std::string& playerID);
    void updateRelayInfoForPlayer(const SysDictionary& push, const std::string& playerID);
    void initRelayInfoFromServerResponseForPlayer(const SysDictionary& response, const std::string& playerID);
    void initRelayInfoFromCallbackForPlayer(const SysDictionary& info, const std::string& playerID);
    void updateRelayInfoFromCallbackForPlayer(const SysDictionary& info, const std::string& playerID);
    static std::optional<SysData> dataFromBase64String(const std::string& text);

    // From the session, on its thread.
    void sessionPeerDidChangeState(const Ref<LDSession>& session, const std::string& peerID,
                                   LDPeerConnectionState state) override;
    void sessionConnectionWithPeerFailedWithError(const Ref<LDSession>& session, const std::string& peerID,
                                                  const Ref<SysError>& error) override;
    void sessionDidFailWithError(const Ref<LDSession>& session, const Ref<SysError>& error) override;
    void sessionInitiateRelayForPeer(const Ref<LDSession>& session, const SysDictionary& relay,
                                     const std::string& peerID) override;
    void sessionUpdateRelayForPeer(const Ref<LDSession>& session, const SysDictionary& relay,
                                   const std::string& peerID) override;
    void receiveDataFromPeerInSessionContext(const SysData& data, const std::string& peerID,
                                             const Ref<LDSession>& session, void* context) override;

private:
    /// Marks a call into a delegate under way on this thread. Begun inside the match lock, in the hold where the
    /// delegate was chosen, so that a setter on another thread either comes first or waits for the call.
    class Delivery {
    public:
        explicit Delivery(Ref<LDMatch> match);
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        Ref<LDMatch> _match;
    };
    /// The delegate, or the invite delegate, with a delivery begun in the same hold when there is one.
    Ref<LDMatchDelegate> delegateForDelivery(std::optional<Delivery>& delivery, bool invite = false);
    /// Waits, with the match lock held once by `guard`, until no delivery runs on another thread.
    void waitForDeliveriesElsewhere(std::unique_lock<std::recursive_mutex>& guard);

    void peerDidChangeState(const std::string& peerID, LDMatchPlayerState state);
    void deliverRawData(const SysData& data, const std::string& playerID);
    void deliverGameData(const SysData& data, const std::string& playerID, bool reliable);
    void sendDataFromPlayer(const SysData& data, const std::string& playerID);
    void queueDataForPlayer(const SysData& data, const std::string& playerID);
    void sendQueuedPacketsForPlayer(const std::string& playerID);
    void updateStateForPlayerState(const std::string& playerID, LDMatchPlayerState state);
    void sendStateCallbackForPlayerState(const std::string& playerID, LDMatchPlayerState state);
    void deferStateCallbackForPlayerState(const std::string& playerID, LDMatchPlayerState state);
    void sendReinviteForPlayer(const Ref<LDPlayer>& player, const SysData& pushToken,
                               const std::optional<SysData>& sessionToken);
    void observeReinviteAnswers();
    bool isReinvited(const std::string& playerID) const;
    SysDictionary relayStartInfo(const LDMatchEventQueue& record) const;
    SysDictionary relayUpdateInfo(const LDMatchEventQueue& record) const;
    /// The relay's fields for the connection (the start's or the update's) and the peer's relay data; false
    /// when the player is no longer in the match.
    bool relayForConnection(const std::string& playerID, bool update, SysDictionary& info,
                            std::optional<SysData>& peerBlob) const;
    /// Copies `fields` (record key, source key, whether the source is Base64 text) into a record.
    void copyRelayFields(const SysDictionary& source, const std::string& playerID,
                         const std::vector<std::pair<const char*, const char*>>& fields, bool base64);

    const Ref<LDConnection> _connection;
    const std::optional<std::string> _localPlayerID;

    /// The match lock: records, states, kept data, connection information, the expected count, the delegates,
    /// the version, the session, this end's connection data and the push tokens.
    mutable std::recursive_mutex _lock;
    WeakRef<LDMatchDelegate> _delegate;
    WeakRef<LDMatchDelegate> _inviteDelegate;
    std::condition_variable_any _deliveryEnded;
    // The deliveries under way, each with its thread (a delivery may nest another on the same thread).
    std::vector<std::thread::id> _deliveries;
    Ref<LDSession> _session;
    std::uint32_t _expectedPlayerCount = 0;
    std::map<std::string, LDMatchEventQueue> _playerEventQueues;
    /// Players whose disconnection was booked; a further disconnection of theirs is not news until they connect
    /// or are connected to again.
    std::set<std::string> _departedPlayers;
    std::optional<SysData> _selfBlob;
    std::uint8_t _version = 1;
    std::map<std::string, SysData> _playerPushTokens;

    mutable std::mutex _counterLock;
    std::uint32_t _packetSequenceNumber = 0;

    mutable std::mutex _reinviteLock;
    std::vector<Ref<LDPlayer>> _reinvitedPlayers;
    SysSubscription _acceptedSubscription;
    SysSubscription _declinedSubscription;

    /// Taken only inside the match lock.
    mutable std::mutex _opponentLock;
    std::vector<std::string> _opponentIDs;

    SysSubscription _relaySubscription;
};

} // namespace ludora
