// The commands of invitations: the device's user answers them here, outside
// the game, as the game itself cannot.

#include "ArenactlClient.h"
#include "ArenactlCommands.h"

#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/host/base/SysPropertyList.h"

#include <iostream>

namespace ludora::arenactl {

namespace {

// Launches arenad if need be, since none of the invitation commands can do its work without it.
std::optional<ArenactlClient> connectedClient(std::ostream& err) {
    ArenactlClient client;
    std::string failure;
    if (!client.connect(true, &failure)) {
        err << "arenactl: " << failure << "\n";
        return std::nullopt;
    }
    return client;
}

std::string textOf(const SysValue& entry, const char* key) {
    const SysValue* value = entry[key];
    return value && value->string() ? *value->string() : std::string();
}

// The invitations waiting here; none, with the reason printed, when arenad or the service failed.
std::optional<SysArray> pendingInvitations(const ArenactlClient& client, std::ostream& err) {
    Ref<LDResponse> answer = client.ask("ld-get-pending-invitations");
    if (!answer) {
        err << "arenactl: arenad gave no answer\n";
        return std::nullopt;
    }
    if (answer->error) {
        err << "arenactl: " << answer->error->localizedDescription() << " (" << answer->error->domain() << " "
            << answer->error->code() << ")\n";
        return std::nullopt;
    }
    const SysArray* list = answer->result.array();
    // A result that is not an array counts as an empty list. Callers can therefore read an empty
    // optional as failure, already reported, and an empty array as nothing waiting.
    return list ? *list : SysArray();
}

bool holds(const SysArray& invitations, const std::string& inviteID) {
    for (const SysValue& invitation : invitations)
        if (textOf(invitation, "invite-id") == inviteID)
            return true;
    return false;
}

} // namespace

int listInvitations(std::ostream& out, std::ostream& err) {
    auto client = connectedClient(err);
    if (!client)
        return 1;
    auto invitations = pendingInvitations(*client, err);
    if (!invitations)
        return 1;
    // A missing field leaves its column empty rather than dropping it, so the fields after it keep
    // their places.
    for (const SysValue& invitation : *invitations)
        out << textOf(invitation, "invite-id") << "\t" << textOf(invitation, "bundle-id") << "\t"
            << textOf(invitation, "alias") << "\t" << textOf(invitation, "message") << "\n";
    return 0;
}

int answerInvitation(const std::string& inviteID, bool accept, int reason, std::ostream& out, std::ostream& err) {
    auto client = connectedClient(err);
    if (!client)
        return 1;
    auto before = pendingInvitations(*client, err);
    if (!before)
        return 1;
    // The answer sent below brings no reply, so success is judged by the identifier being listed
    // before and gone after. Without this first check a mistyped identifier, absent from both
    // lists, would be reported as answered.
    if (!holds(*before, inviteID)) {
        err << "arenactl: no invitation " << inviteID << " waits for an answer\n";
        return 1;
    }
    // Accepting sends two keys, invite-id and accept. Declining with reason 2 sends accept as
    // false and adds reason as 2.
    SysDictionary answer{{"invite-id", inviteID}, {"accept", accept}};
    if (!accept)
        answer.emplace("reason", reason);
    auto bytes = SysPropertyList::dataFromValue(SysValue(std::move(answer)), SysPropertyList::Format::XML);
    // Goes straight to the request port instead of through ask, so success here means only that
    // the message was sent.
    if (!bytes || LDSendBulletinResponse(client->requestPort(), *bytes) != SysKernSuccess) {
        err << "arenactl: arenad did not take the answer\n";
        return 1;
    }
    // arenad passes the answer on before it reads the next request, so this sees its outcome.
    auto after = pendingInvitations(*client, err);
    if (!after)
        return 1;
    // An invitation that is still listed was not settled, even though arenad took the message.
    if (holds(*after, inviteID)) {
        err << "arenactl: the service did not take the answer\n";
        return 1;
    }
    out << (accept ? "accepted " : "declined ") << inviteID << "\n";
    return 0;
}

int setPlayersToInvite(const std::string& bundleIdentifier, const std::vector<std::string>& players, std::ostream& out,
                       std::ostream& err) {
    auto client = connectedClient(err);
    if (!client)
        return 1;
    // Builds an array with one element for each identifier, in the order they were given.
    SysArray list(players.begin(), players.end());
    SysDictionary body{{"playersToInvite", std::move(list)}, {"bundle-id", bundleIdentifier}};
    Ref<LDResponse> answer = client->ask("ld-set-players-to-invite", SysValue(std::move(body)));
    // Null is tested first, and the choice of message below repeats that test, so error is read
    // only from an answer that exists.
    if (!answer || answer->error) {
        err << "arenactl: " << (answer ? answer->error->localizedDescription() : std::string("arenad gave no answer"))
            << "\n";
        return 1;
    }
    out << "players to invite set for " << bundleIdentifier << "\n";
    return 0;
}

} // namespace ludora::arenactl
