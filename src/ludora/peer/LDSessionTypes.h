#pragma once

#include <cstdint>

namespace ludora {

/// How a session finds others. Nearby sessions advertise, search, or both.
enum LDSessionMode : std::int32_t {
    LDSessionModeAdvertise = 0,
    LDSessionModeSearch = 1,
    LDSessionModePeer = 2,
};

/// A peer's state as the session reports it.
enum LDPeerConnectionState : std::int32_t {
    LDPeerStateAvailable = 0,
    LDPeerStateUnavailable = 1,
    LDPeerStateConnected = 2,
    LDPeerStateDisconnected = 3,
    LDPeerStateConnecting = 4,
};

/// How a message travels. Any other value is carried like a reliable one.
enum LDSessionSendDataMode : std::int32_t {
    LDSessionSendDataReliable = 0,
    LDSessionSendDataUnreliable = 1,
};

/// The error domain of sessions; the same text as the library's `LDSessionErrorDomain`.
inline constexpr const char* LDSSessionErrorDomain = "org.ludora.session";

/// The codes of LDSSessionErrorDomain.
enum LDSessionErrorCode : std::int32_t {
    LDSessionInvalidParameterError = 30500,
    LDSessionPeerNotFoundError = 30501,
    LDSessionConnectionRefusedError = 30502,
    LDSessionTimedOutError = 30503,
    LDSessionCancelledError = 30504,
    LDSessionConnectionFailedError = 30505,
    LDSessionConnectionClosedError = 30506,
    LDSessionDataTooBigError = 30507,
    LDSessionNotConnectedError = 30508,
    LDSessionSystemError = 30509,
    LDSessionInProgressError = 30510,
};

// Keys of the session information given with participants to connect.
inline constexpr const char* LDSSessionTokenData = "LDSSessionTokenData";
inline constexpr const char* LDSSessionTicketData = "LDSSessionTicketData";

// The relay dictionaries handed to a match, and their fields.
inline constexpr const char* LDSRelayInitiateInfo = "LDSRelayInitiateInfo";
inline constexpr const char* LDSRelayUpdateInfo = "LDSRelayUpdateInfo";
inline constexpr const char* LDSRelayType = "LDSRelayType";
inline constexpr const char* LDSRelayParameter_SelfBlob = "LDSRelayParameter_SelfBlob";
inline constexpr const char* LDSRelayParameter_SelfExternalAddr = "LDSRelayParameter_SelfExternalAddr";
inline constexpr const char* LDSRelayParameter_SelfNatType = "LDSRelayParameter_SelfNatType";
inline constexpr const char* LDSRelayParameter_PeerBlob = "LDSRelayParameter_PeerBlob";
inline constexpr const char* LDSRelayParameter_PeerExternalAddr = "LDSRelayParameter_PeerExternalAddr";
inline constexpr const char* LDSRelayParameter_PeerNatType = "LDSRelayParameter_PeerNatType";
inline constexpr const char* LDSRelayParameter_ConnectionID = "LDSRelayParameter_ConnectionID";
inline constexpr const char* LDSRelayParameter_TransactionID = "LDSRelayParameter_TransactionID";
inline constexpr const char* LDSRelayParameter_Token = "LDSRelayParameter_Token";
inline constexpr const char* LDSRelayParameter_SelfRelayIP = "LDSRelayParameter_SelfRelayIP";
inline constexpr const char* LDSRelayParameter_SelfRelayPort = "LDSRelayParameter_SelfRelayPort";
inline constexpr const char* LDSRelayParameter_PeerRelayIP = "LDSRelayParameter_PeerRelayIP";
inline constexpr const char* LDSRelayParameter_PeerRelayPort = "LDSRelayParameter_PeerRelayPort";
inline constexpr const char* LDSRelayParameter_SelfRelayNatIP = "LDSRelayParameter_SelfRelayNatIP";
inline constexpr const char* LDSRelayParameter_SelfRelayNatPort = "LDSRelayParameter_SelfRelayNatPort";
inline constexpr const char* LDSRelayParameter_PeerRelayNatIP = "LDSRelayParameter_PeerRelayNatIP";
inline constexpr const char* LDSRelayParameter_PeerRelayNatPort = "LDSRelayParameter_PeerRelayNatPort";
inline constexpr const char* LDSRelayParameter_ClientData = "LDSRelayParameter_ClientData";

/// A voice channel's report about one peer.
enum LDVoiceChatState : std::uint32_t {
    LDVoiceChatStateConnected = 0,
    LDVoiceChatStateDisconnected = 1,
    LDVoiceChatStateSpeaking = 2,
    LDVoiceChatStateSilent = 3,
};

/// Trace levels of the session and voice layers; set by the library's facades from preferences.
extern std::uint32_t gLDSessionTrace;
extern std::uint32_t gLDVoiceTrace;

} // namespace ludora
