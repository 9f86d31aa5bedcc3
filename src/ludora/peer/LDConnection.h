#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/peer/LDSAddress.h"
#include "ludora/peer/LDSKeys.h"
#include "ludora/peer/LDSLinkHost.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ludora {

class LDSLinkHost;
struct LDSLinkEvent;

/// What a connection reports to its session, on the link host's thread.
struct LDSConnectionEvent {
    enum class Kind { Up, Message, Down, Failed, Relay };
    Kind kind = Kind::Message;
    std::string peerID;
    std::string participantID;
    std::string displayName;
    std::uint8_t channel = 0;
    SysData data;
    Ref<SysError> error;
    SysDictionary relay;
};

/// The links of one match: this end's connection data, the players to link with, and the mapping between
/// players and session peers. It links players from the first connect call on, before any session exists,
/// and keeps what happens until a session takes it. Members introduce each other's peers, so that players
/// who were given only the inviter end as a full mesh.
class LDConnection : public SysObject {
public:
    using Listener = std::function<void(std::vector<LDSConnectionEvent>&)>;
    using ConnectionDataHandler = std::function<void(std::optional<SysData>, Ref<SysError>)>;

    /// The local player's identifier; none when nobody is signed in.
    explicit LDConnection(std::optional<std::string> participantID);
    ~LDConnection() override;
    void didConstruct() override;

    /// This end's connection data, once, asynchronously on the main queue; after the address probe, which the
    /// connection runs once from its start when the server addresses name probe servers. The same data each
    /// time after that.
    void getLocalConnectionDataWithCompletionHandler(ConnectionDataHandler handler);
    /// The external address in connection data: four bytes, all zero when it has none or is malformed.
    static SysData externalAddressForSelfConnectionData(const std::optional<SysData>& data);

    /// Links with each player (identifier to connection data). `sessionInfo` may hold `LDSSessionTokenData`
    /// (the token each of these players must prove) and `LDSSessionTicketData`. Never blocks; the outcome comes
    /// as peer states, or as a failure after the connect time-out.
    void connectParticipantsWithConnectionDataWithSessionInfo(const std::map<std::string, SysData>& participants,
                                                              const SysDictionary& sessionInfo);

    bool convertPeerIDToParticipantID(const std::string& peerID, std::string* participantID) const;
    bool convertParticipantIDToPeerID(const std::string& participantID, std::string* peerID) const;

    /// The match hands over what the service gave for a relay with `participantID`: this end's relay endpoint
    /// and its token. The link is then tried through the relay as well, with a connect time-out of its own from
    /// now; once the relay has taken this end's binding, the session hears of the update information (the
    /// address the relay saw). An update only adds to the information kept.
    void initiateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(const std::string& participantID,
                                                                                const std::optional<SysData>& data,
                                                                                const SysDictionary& relayInfo,
                                                                                bool* didInitiate = nullptr);
    void updateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(const std::string& participantID,
                                                                              const std::optional<SysData>& data,
                                                                              const SysDictionary& relayInfo,
                                                                              bool* didInitiate = nullptr);

    // For sessions.
    const Ref<LDSLinkHost>& linkHost() const { return _host; }
    const std::optional<std::string>& participantID() const { return _participantID; }
    std::string selfPeerID() const;
    /// Takes the events, those kept so far first, on the host's thread. Empty stops.
    void setListener(Listener listener);
    std::optional<LDSPublicKey> keyForPeer(const std::string& peerID) const;
    /// The peers of players being linked with or linked, and not dropped: those a session will hear of as
    /// connected unless their attempt fails.
    std::vector<std::string> awaitedPeers() const;
    /// Ends every link and attempt; reliable messages already queued go first.
    void disconnectAll();
    /// Ends the link with one peer here and asks every other member to do the same.
    void dropEverywhere(const std::string& peerID);
    /// A nearby session's peers name themselves by peer identifier; this maps them like players.
    void mapPeer(const std::string& peerID, const LDSPublicKey& key);
    /// Whether the connection links players with each other itself (a match) or leaves it to its session.
    void setMeshing(bool meshing) { _meshing = meshing; }

private:
    struct Participant {
        LDSPublicKey key{};
        SysData data;
        std::vector<LDSAddress> addresses;
        std::string token;
        bool linked = false;
        std::uint64_t relayTimer = 0;
        std::uint64_t failTimer = 0;
        SysDictionary relayInfo;
    };

    void connectOne(const std::string& participantID, const SysData& data, const std::string& token);
    void onLinkEvents(std::vector<LDSLinkEvent>& events);
    void onMessage(const std::string& participantID, const LDSLinkEvent& event, std::vector<LDSConnectionEvent>& out);
    void introduce(const std::string& participantID);
    void sendControl(const LDSPublicKey& key, const std::vector<std::uint8_t>& message);
    void emit(std::vector<LDSConnectionEvent> events);
    void unreadable(const std::string& participantID);
    void attemptStalled(const std::string& participantID, const LDSPublicKey& key);
    void attemptFailed(const std::string& participantID, const LDSPublicKey& key);
    void relayBound(const std::string& participantID, const LDSPublicKey& key, const SysData& seen);
    std::optional<SysData> encodedSelf() const;
    void probed(const LDSProbeResult& result);
    void answerConnectionData(ConnectionDataHandler handler);

    std::optional<std::string> _participantID;
    Ref<LDSLinkHost> _host;
    bool _meshing = true;

    mutable std::recursive_mutex _lock;
    std::map<std::string, Participant> _participants;
    std::map<std::string, std::string> _peerToParticipant;
    std::map<std::string, std::string> _participantToPeer;
    std::map<LDSPublicKey, std::string> _keyToParticipant;
    std::set<LDSPublicKey> _dropped;
    Listener _listener;
    /// Events that came before any session took them, and the bytes of their data.
    std::vector<LDSConnectionEvent> _kept;
    std::size_t _keptBytes = 0;
    /// What the address probe found, and the askers waiting for it.
    bool _probing = false;
    LDSAddress _external;
    int _natType = 0;
    std::vector<ConnectionDataHandler> _waitingForProbe;
};

} // namespace ludora
