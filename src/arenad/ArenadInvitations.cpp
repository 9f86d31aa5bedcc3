/*
 * Turns invitation notices into notifications posted through the device, and carries a player's
 * yes or no back to the service. ArenadHandleInvitationNotice goes by the notice's name and limits
 * new invitations and relay pushes to the game's bundle. ArenadAnswerBulletin works the other way,
 * checking the bytes it gets and passing them to ArenadForward as an "ld-answer-invitation"
 * operation. The two request handlers at the end give fixed answers.
 */
#include "ArenadInvitations.h"

#include "ArenadDevice.h"
#include "ArenadValues.h"

#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"

namespace ludora::arenad {

namespace {

// 65536 bytes; a bulletin of exactly that size is still read.
constexpr std::size_t LargestBulletin = 64 * 1024;

} // namespace

// The result tells whether the name is one handled here, not whether anything was posted: an
// invitation without a "bundle-id", or a relay push without a map, is dropped and still gives
// true.
bool ArenadHandleInvitationNotice(ArenadDevice& device, const std::string& name, const SysDictionary& userInfo) {
    if (name == "x-ld-invitation") {
        std::string bundle = ArenadText(userInfo, "bundle-id");
        if (bundle.empty())
            return true;
        SysDictionary notice{{"state", "received"},
                             {"invite-id", ArenadText(userInfo, "invite-id")},
                             {"player-id", ArenadText(userInfo, "player-id")},
                             {"alias", ArenadText(userInfo, "alias")},
                             {"message", ArenadText(userInfo, "message")},
                             {"x-ld-bundle-id", bundle}};
        // Passed on only when present, so the receiver can tell a missing "hosted" from a false
        // one.
        if (const SysValue* hosted = ArenadMember(userInfo, "hosted"))
            notice.emplace("hosted", hosted->boolValue());
        SysDistributedNotificationServer::Audience audience;
        audience.bundleIdentifier = bundle;
        device.post(ArenadInvitationNotification, notice, audience);
        return true;
    }
    if (name == "x-ld-relay") {
        // A relay push holds the session token and a relay token: only the game's own processes get it.
        std::string bundle = ArenadText(userInfo, "bundle-id");
        const SysValue* push = ArenadMember(userInfo, "push");
        if (bundle.empty() || !push || !push->dictionary())
            return true;
        SysDistributedNotificationServer::Audience audience;
        audience.bundleIdentifier = bundle;
        device.post("LDRelayPushNotification", *push->dictionary(), audience);
        return true;
    }
    if (name == "LDInviterCancelledGameInvite") {
        // The game's own notice goes on as it came; arenad's tells whoever shows the invitation to drop it.
        device.post(name, userInfo);
        // Posted without an audience, unlike the "received" notice; "invite-id" is what ties the
        // two together.
        device.post(ArenadInvitationNotification,
                    SysDictionary{{"state", "withdrawn"}, {"invite-id", ArenadText(userInfo, "invite-id")}});
        return true;
    }
    return false;
}

// False means the bytes held no usable answer and nothing was sent. True means the answer was
// forwarded, even if the service refused it or could not be reached, which is only logged.
bool ArenadAnswerBulletin(const SysData& bytes, const ArenadClient& client) {
    if (bytes.size() > LargestBulletin)
        return false;
    // The message carries the answer in the XML form; the binary form is read too.
    auto value = SysPropertyList::valueFromData(bytes, SysPropertyList::Format::XML);
    if (!value || !value->dictionary())
        value = SysPropertyList::valueFromData(bytes, SysPropertyList::Format::Binary);
    if (!value || !value->dictionary())
        return false;
    const SysDictionary& answer = *value->dictionary();
    const SysValue* accept = ArenadMember(answer, "accept");
    // A missing "accept" makes the bulletin unusable, so that it is not taken for a refusal of the
    // invitation.
    if (ArenadText(answer, "invite-id").empty() || !accept)
        return false;
    SysDictionary body{{"invite-id", ArenadText(answer, "invite-id")}, {"accept", accept->boolValue()}};
    // A reason that is no number is left out, and the answer goes to the service without it.
    if (const SysValue* reason = ArenadMember(answer, "reason"); reason && reason->isNumber())
        body.emplace("reason", reason->int64Value());
    ArenadDevice& device = ArenadDevice::shared();
    SysDictionary header{{"header-key", "ld-answer-invitation"}};
    ArenadForwarded forwarded = ArenadForward(device.link(), "ld-answer-invitation", header, SysValue(std::move(body)),
                                              device.callerFor(client));
    // ArenadForward sets `answer` on every path, so it needs no null check here.
    if (forwarded.answer->error)
        SysLog::write("arenad: the answer to an invitation was refused");
    return true;
}

// Answers true for every client without asking the device or the service.
Ref<LDResponse> ArenadIsPushEnabled(const SysDictionary&, const std::optional<SysValue>&, const ArenadClient&) {
    auto answer = LDResponse::response();
    answer->result = SysValue(true);
    return answer;
}

// Opens nothing and changes nothing: the request succeeds with an empty answer, and the log names
// the tool to use.
Ref<LDResponse> ArenadShowNotificationSettings(const SysDictionary&, const std::optional<SysValue>&,
                                               const ArenadClient&) {
    SysLog::write("arenad: notification settings are changed with arenactl notifications");
    return LDResponse::response();
}

} // namespace ludora::arenad
