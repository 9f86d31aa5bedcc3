#pragma once

#include "ludora/host/base/SysValue.h"

#include <optional>
#include <string>

namespace ludora {

class LDPlayer;

// Keys of arenad's invite dictionary.
inline constexpr const char* LDInviteMessageKey = "message";
inline constexpr const char* LDInviteOriginatorPlayerKey = "originatorPlayer";
/// Also the body key of a hosted match search.
inline constexpr const char* LDServerHostedKey = "server-based";

/// An invitation that the user accepted outside the game, as arenad keeps it.
/// The whole dictionary travels on into the accept request.
class LDInvite : public SysObject {
public:
    /// An invite from arenad's dictionary; none (with an Error log line) unless it
    /// holds "invite-id" and "peer-id".
    static Ref<LDInvite> inviteWithDictionary(const SysDictionary& dictionary);

    const std::optional<std::string>& inviteID() const { return _inviteID; }
    void setInviteID(std::optional<std::string> value) { _inviteID = std::move(value); }
    /// A session token; the library itself never sets it.
    const std::optional<SysData>& sessionToken() const { return _sessionToken; }
    void setSessionToken(std::optional<SysData> value) { _sessionToken = std::move(value); }
    const std::optional<SysDictionary>& inviteDictionary() const { return _inviteDictionary; }
    void setInviteDictionary(std::optional<SysDictionary> value) { _inviteDictionary = std::move(value); }
    const std::optional<std::string>& message() const { return _message; }
    void setMessage(std::optional<std::string> value) { _message = std::move(value); }
    /// The inviting player's identifier.
    const std::optional<std::string>& inviter() const { return _inviter; }
    void setInviter(std::optional<std::string> value) { _inviter = std::move(value); }
    /// For a server-hosted match.
    bool isHosted() const { return _hosted; }
    void setHosted(bool value) { _hosted = value; }
    /// The inviter has withdrawn the invitation.
    bool isCancelled() const { return _cancelled; }
    void setCancelled(bool value) { _cancelled = value; }
    const Ref<LDPlayer>& invitingPlayer() const { return _invitingPlayer; }
    void setInvitingPlayer(Ref<LDPlayer> value) { _invitingPlayer = std::move(value); }

    std::string description() const override;

private:
    std::optional<std::string> _inviteID;
    std::optional<SysData> _sessionToken;
    std::optional<SysDictionary> _inviteDictionary;
    std::optional<std::string> _message;
    std::optional<std::string> _inviter;
    bool _hosted = false;
    bool _cancelled = false;
    Ref<LDPlayer> _invitingPlayer;
};

} // namespace ludora
