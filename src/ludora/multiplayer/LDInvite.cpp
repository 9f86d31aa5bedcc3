/*
 * Turns arenad's invite dictionary into an LDInvite. The text fields pass through one
 * type-checking helper, the inviting player is built from the originator entry, and only the
 * finished object is tested for the values an invite needs. A rejected one is written to the log
 * through its description.
 */
#include "ludora/multiplayer/LDInvite.h"

#include "ludora/core/LDLog.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

namespace {

// A missing key and a value that is not text give the same empty result, so the factory needs just
// one test per field.
std::optional<std::string> textIn(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->second.string())
        return std::nullopt;
    return *found->second.string();
}

} // namespace

Ref<LDInvite> LDInvite::inviteWithDictionary(const SysDictionary& dictionary) {
    auto invite = make<LDInvite>();
    invite->setInviteID(textIn(dictionary, LDInviteIDKey));
    invite->setInviteDictionary(dictionary);
    invite->setMessage(textIn(dictionary, LDInviteMessageKey));
    Ref<LDPlayerInternal> originator;
    if (auto found = dictionary.find(LDInviteOriginatorPlayerKey); found != dictionary.end()) {
        originator = found->second.object<LDPlayerInternal>();
        // The invitation kept by arenad carries the record as plain fields: they fill a record here, so
        // that the inviter's row knows its identifier and alias.
        if (const SysDictionary* fields = found->second.dictionary(); !originator && fields) {
            originator = LDPlayerInternal::internalRepresentation();
            for (const auto& [key, value] : *fields)
                originator->setValueForKey(value, key);
        }
    }
    // Without an originator entry the player is built around a null record, so that gap alone does
    // not reject the invite.
    invite->setInvitingPlayer(make<LDPlayer>(originator));
    invite->setInviter(textIn(dictionary, "peer-id"));
    // Without this key the invite keeps its default, not hosted.
    if (auto found = dictionary.find(LDServerHostedKey); found != dictionary.end())
        invite->setHosted(found->second.boolValue());
    if (invite->inviteID() && invite->invitingPlayer() && invite->inviter())
        return invite;
    LD_LOG(LDLogBitError, "invalid invite: %@", invite->description());
    return nullptr;
}

std::string LDInvite::description() const {
    return SysFormat("{\n\t inviteID = %@\n\t inviter = %@\n\t message = %@\n\t hosted = %d\n\t cancelled = %d\n}",
                     _inviteID, _inviter, _message, _hosted ? 1 : 0, _cancelled ? 1 : 0);
}

} // namespace ludora
