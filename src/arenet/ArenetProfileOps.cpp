// Profiles: loading players, and the player's own status and e-mail address.

#include "ArenetOperations.h"
#include "ArenetRecords.h"
#include "ArenetService.h"
#include "ArenetWire.h"

#include "ludora/host/base/SysDigest.h"
#include "ludora/host/base/SysString.h"

#include <set>

namespace ludora::arenet {

namespace {
constexpr std::size_t mostPlayers = 500;
// In bytes, as std::string::size counts them.
constexpr std::size_t longestStatus = 1000;
// Adding an address needs the password typed within this many seconds.
constexpr double passwordFreshness = 600;
} // namespace

// Answers one record for each known player, in the order of first mention. Unknown identifiers are
// left out without an error, so the answer can be shorter than the question and must be matched by
// identifier, not by position.
ArenetAnswer getProfileInfo(ArenetCall& call) {
    auto identifiers = call.texts("player-ids", mostPlayers);
    if (!identifiers)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "player-ids is missing");
    const SysValue* mask = call.field("profilePieces");
    // Without a mask only the identity pieces are loaded; of a given mask the low 32 bits count.
    auto pieces = static_cast<std::uint32_t>(mask ? mask->uint64Value() : ArenetPieces::Identity);
    std::lock_guard guard(call.service.database().lock());
    SysArray records;
    std::set<std::string> seen;
    for (const std::string& identifier : *identifiers) {
        // A repeated identifier is skipped before the database is asked: a, b, a gives the records
        // of a and b.
        if (!seen.insert(identifier).second)
            continue;
        if (auto subject = ArenetAccounts::byPlayerID(call.service.database(), identifier))
            records.emplace_back(wireRecord(*ArenetRecords::player(call.service, call.caller(), *subject, pieces)));
    }
    ArenetAnswer answer;
    answer.result = std::move(records);
    return answer;
}

ArenetAnswer setPlayerStatus(ArenetCall& call) {
    if (call.caller().isUnderage())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "an underage player cannot set a status");
    // A missing status is treated as an empty one, so such a call replaces the old status with
    // empty text.
    std::string status = call.text("player-status").value_or("");
    if (status.size() > longestStatus)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the status is too long");
    std::lock_guard guard(call.service.database().lock());
    ArenetAccounts::setStatus(call.service.database(), call.caller().id, status);
    return {};
}

// The checks that need no database come first; the lock is then held from the search for an owner
// to the end of the transaction, so that no other holder of the lock can take the address in
// between.
ArenetAnswer addEmail(ArenetCall& call) {
    if (call.caller().isUnderage())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "an underage player cannot add an address");
    auto address = call.text("email");
    if (!address || !ArenetAccounts::isEmailAddress(*address))
        return ArenetAnswer::failure(ArenetStatus::InvalidAddress, "not an e-mail address");
    // Exactly 600 seconds after the password was checked still passes.
    if (call.now - call.passwordChecked > passwordFreshness)
        return ArenetAnswer::failure(ArenetStatus::NotAuthenticated, "type the password again");
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    auto owner = database.prepare("SELECT account FROM emails WHERE address = ?");
    owner.with(*address);
    // No row means the address is free, and a row of the caller's own does not count as taken, so
    // adding the same address again works.
    bool taken = owner.step() && owner.integer(0) != call.caller().id;
    // An address can also be in use as another account's name without a row in emails, so both
    // places are searched.
    auto named = ArenetAccounts::byName(database, *address);
    if (taken || (named && named->id != call.caller().id))
        return ArenetAnswer::failure(ArenetStatus::AddressTaken, "the address belongs to another account");
    // Kept as hexadecimal text beside the address; if no digest can be made, empty text is stored
    // and the address is still added.
    auto digest = SysDigest::sha1(address->data(), address->size());
    database.transaction([&] {
        // One address to an account: the new one takes the place of the old. No mail is sent, so it
        // stays unverified unless it is the account's own name.
        bool own = named && named->id == call.caller().id;
        // Shares a transaction with the insert below, so that the old address is not given up
        // without the new one being stored.
        database.prepare("DELETE FROM emails WHERE account = ?").with(call.caller().id).run();
        database.prepare("INSERT INTO emails (address, account, digest, verified, is_primary) VALUES (?, ?, ?, ?, 1)")
            .with(*address, call.caller().id, digest ? SysHexString(digest->data(), digest->size()) : std::string(),
                  own ? 1 : 0)
            .run();
    });
    return {};
}

} // namespace ludora::arenet
