#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

// Keys of the friend-request body and of its answer's result.
inline constexpr const char* LDFriendRequestMessage = "msg";
inline constexpr const char* LDFriendRequestAliases = "aliases";
inline constexpr const char* LDFriendRequestPlayerIDs = "player-ids";
inline constexpr const char* LDFriendRequestEmailAddresses = "email-addresses";
inline constexpr const char* LDFriendRequestPlayerIDResults = "player-id-results";
inline constexpr const char* LDFriendRequestAliasResults = "alias-results";
inline constexpr const char* LDFriendRequestEmailAddressResults = "email-address-results";

/// What the recipients of a friend request are.
enum class LDFriendRequestRecipientType : std::int32_t { Players = 0, Aliases = 1, EmailAddresses = 2, Mixed = 3 };

/// Sends one friend request to many recipients. The service answers per
/// recipient; each refused one becomes an error that names it, gathered under
/// LDErrorUnderlyingErrors in the answer's error (or in its underlying server
/// error when the answer had no error of its own).
class LDSendFriendRequestDataRequest : public LDDataRequest {
public:
    LDFriendRequestRecipientType recipientType = LDFriendRequestRecipientType::Players;
    /// Players (LDPlayer objects), aliases, addresses, or for the mix a dictionary of
    /// "aliases", "player-ids" and "email-addresses".
    SysValue recipients;
    std::optional<std::string> message;
    /// From the answer: the per-recipient results.
    SysValue results;
    std::optional<std::int64_t> rid;

    std::string key() const override { return "ld-request-friends"; }
    std::optional<SysDictionary> request() const override;
    void handleResponseFromServer(const Ref<LDResponse>& response) override;

    /// Adds the errors of one kind of recipient to `errors` under `key`.
    static void processResultsErrorDictForKeyRecipients(const SysArray& results, SysDictionary& errors,
                                                        const std::string& key, const SysArray& recipients);
    /// The error that the handler receives for `response`.
    Ref<SysError> errorForResponse(const LDResponse& response) const;
};

} // namespace ludora
