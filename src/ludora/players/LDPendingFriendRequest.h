#pragma once

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

// Keys of a friend request's push message (and of the query of its URL).
inline constexpr const char* LDFriendRequestPushRecipientID = "ri";
inline constexpr const char* LDFriendRequestPushRecipient = "r";
inline constexpr const char* LDFriendRequestPushRecipientKind = "rk";
inline constexpr const char* LDFriendRequestPushOriginatorID = "oi";
inline constexpr const char* LDFriendRequestPushOriginatorEmail = "oe";
inline constexpr const char* LDFriendRequestPushMessage = "om";
inline constexpr const char* LDFriendRequestPushRequestID = "rid";
inline constexpr const char* LDFriendRequestPushHandle = "h";
inline constexpr const char* LDFriendRequestPushCount = "rc";
inline constexpr const char* LDFriendRequestQuelboAccount = "pb";
inline constexpr const char* LDFriendRequestPushAcceptorID = "ai";

/// What a friend request's recipient is.
enum class LDPendingFriendRequestRecipientKind : std::int32_t { PlayerID = 0, Email = 1, Facebook = 2 };

/// A friend request announced by a push message or by a URL. The values come from
/// outside: one of a kind that its field cannot take counts as missing.
class LDPendingFriendRequest : public SysObject {
public:
    LDPendingFriendRequest() = default;
    explicit LDPendingFriendRequest(const SysDictionary& push);
    static Ref<LDPendingFriendRequest> createWithURLQuery(const std::optional<std::string>& query);
    /// The query's pairs, percent escapes decoded; none when it has no well-formed pair.
    static std::optional<SysDictionary> pushDictionaryForQuery(const std::optional<std::string>& query);

    std::optional<std::string> recipient;
    LDPendingFriendRequestRecipientKind recipientKind = LDPendingFriendRequestRecipientKind::PlayerID;
    std::optional<std::string> originator;
    std::optional<std::string> originatorEmail;
    std::optional<std::string> requestID;
    std::optional<std::string> message;
    std::optional<std::string> handle;
    bool shouldBadge = false;
    std::uint32_t friendRequestCount = 0;
    bool quelboAccount = false;

    std::string description() const override;
};

} // namespace ludora
