#pragma once

// Invitations as the device's user sees them outside the game. The service
// tells the device of an invitation that waits for its answer; arenad announces
// it (and its withdrawal) to the game's processes with a notice of its own, and
// takes the user's answer as a bulletin response (message 66005) whose bytes
// are a binary structured value {"invite-id": text, "accept": bool, "reason":
// 1 to 4 when declining}.

#include "ArenadDispatch.h"

namespace ludora::arenad {

class ArenadDevice;

/// The notice arenad posts when an invitation arrives or is withdrawn. Its user information holds "state"
/// ("received" or "withdrawn") and "invite-id"; a received one also "player-id", "alias", "message" and "hosted".
inline constexpr const char* ArenadInvitationNotification = "LDArenadInvitationNotification";

/// Handles the service's notices of invitations and relays. Answers false for a notice that is none of them.
bool ArenadHandleInvitationNotice(ArenadDevice& device, const std::string& name, const SysDictionary& userInfo);

/// Passes the user's answer of a bulletin response to the service. False when the bytes hold no answer.
bool ArenadAnswerBulletin(const SysData& bytes, const ArenadClient& client);

/// "LDIsPushEnabledRequest": notices of the service reach this device.
Ref<LDResponse> ArenadIsPushEnabled(const SysDictionary& header, const std::optional<SysValue>& body,
                                    const ArenadClient& client);
/// "LDShowNotificationSettingsRequest": the device has no settings screen; the switches are arenactl's.
Ref<LDResponse> ArenadShowNotificationSettings(const SysDictionary& header, const std::optional<SysValue>& body,
                                               const ArenadClient& client);

} // namespace ludora::arenad
