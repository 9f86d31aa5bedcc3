#pragma once

// arenad's notices as the local player receives them: they are posted on the
// default notification centre with the daemon's notice centre as object, and
// the local player observes only that object, so its own re-posts never loop.

#include "ludora/host/base/SysObject.h"

namespace ludora {

inline constexpr const char* LDLocalUserResetNotification = "LDLocalUserReset";
inline constexpr const char* LDAcceptedGameInviteNotification = "LDAcceptedGameInvite";
inline constexpr const char* LDPlayersToInviteNotification = "LDPlayersToInviteNotification";
inline constexpr const char* LDCancelledGameInviteNotification = "LDInviterCancelledGameInvite";
inline constexpr const char* LDAcceptGameInviteNotification = "LDInviteeAcceptedGameInvite";
inline constexpr const char* LDDeclineGameInviteNotification = "LDInviteeDeclinedGameInvite";
inline constexpr const char* LDAcceptedTurnBasedGameEventNotification = "LDAcceptedTurnBasedGameEvent";
inline constexpr const char* LDInvalidatedCacheNotificationName = "LDInvalidatedCacheNotificationName";
inline constexpr const char* LDFriendRequestCountNotification = "LDFriendRequestCountNotification";

// Their user-information keys.
inline constexpr const char* LDBundleIDKey = "x-ld-bundle-id";
inline constexpr const char* LDInviteIDKey = "invite-id";
inline constexpr const char* LDBagKey = "LDBagKey";
inline constexpr const char* LDPhotosChangedKey = "LDPhotosChangedKey";
inline constexpr const char* LDDeclineReasonKey = "y";
inline constexpr const char* LDFriendRequestCountKey = "LDFriendRequestCount";

/// The object with which arenad's notices arrive.
Ref<SysObject> LDDaemonNoticeCenter();
/// Starts delivering arenad's notices, on the main thread. Later calls do nothing.
void LDStartDaemonNoticeDelivery();

} // namespace ludora
