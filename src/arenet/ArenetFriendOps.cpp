// Friends: requests, answers to them, friend lists, recommendations and the
// address-book match.

#include "ArenetOperations.h"
#include "ArenetRecords.h"
#include "ArenetService.h"
#include "ArenetWire.h"

#include "ludora/core/records/LDFriendRecommendationInternal.h"
#include "ludora/core/records/LDFriendRequestInternal.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace ludora::arenet {

namespace {

// Bounds the sum of the three recipient lists in requestFriends, not each list alone.
constexpr std::size_t mostRecipients = 100;
// Counted in bytes of the stored string, so a text with multi-byte characters reaches it with
// fewer than 1000 characters.
constexpr std::size_t longestMessage = 1000;
constexpr std::size_t mostDigests = 10000;

// Tells both players that their friend lists changed.
void postFriendsChanged(ArenetService& service, std::int64_t account, std::int64_t other) {
    // Both accounts get the same userInfo, since a friendship is stored as one row for each side
    // and so changes both lists.
    SysDictionary userInfo{{"LDBagKey", "ld-get-friend-player-ids"}};
    service.push().post(account, "LDInvalidatedCacheNotificationName", userInfo);
    service.push().post(other, "LDInvalidatedCacheNotificationName", userInfo);
}

// The status of one friend request to `recipient` (none when not found), after sending it.
int sendRequest(ArenetCall& call, const std::optional<ArenetAccount>& recipient, int notFound,
                const std::optional<std::string>& message, const std::optional<std::string>& email) {
    // The caller looks the recipient up and picks the status for a miss: InvalidPlayer for player
    // ids and aliases, NoVerifiedAddress for email addresses.
    if (!recipient)
        return notFound;
    if (recipient->id == call.caller().id)
        return ArenetStatus::InvalidParameter;
    // An existing friendship counts as success but stores nothing, so no request is left pending
    // between two friends.
    if (ArenetRecords::areFriends(call.service, call.caller().id, recipient->id))
        return 0;
    // There is one row per sender and recipient. Asking again replaces the message, email and date
    // of the pending request instead of adding a second one, so the repeated request takes its
    // place in the recipient's list by its new date.
    call.service.database()
        .prepare("INSERT INTO friend_requests (sender, recipient, message, email, date) VALUES (?, ?, ?, ?, ?) "
                 "ON CONFLICT (sender, recipient) DO UPDATE SET message = excluded.message, email = excluded.email, "
                 "date = excluded.date")
        .with(call.caller().id, recipient->id, message, email, call.now)
        .run();
    return 0;
}

// One verified address is enough, so the first row found settles it. The database lock must
// already be held.
bool hasVerifiedAddress(ArenetDatabase& database, std::int64_t account) {
    auto row = database.prepare("SELECT 1 FROM emails WHERE account = ? AND verified = 1");
    row.with(account);
    return row.step();
}

// Accepts hex digits of either case; sendContacts converts them to upper case before it stores or
// compares them.
bool isDigest(const std::string& text) {
    return text.size() == 40 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// A missing field and an unknown player id both come back empty, so the operations below answer
// InvalidPlayer for either. They call this with the database lock held.
std::optional<ArenetAccount> playerNamed(ArenetCall& call, const char* field = "player-id") {
    auto identifier = call.text(field);
    if (!identifier)
        return std::nullopt;
    return ArenetAccounts::byPlayerID(call.service.database(), *identifier);
}

} // namespace

// The call as a whole succeeds even when some recipients fail: each recipient gets its own status,
// and only an overlong message or too many recipients refuses everything before anything is
// stored.
ArenetAnswer requestFriends(ArenetCall& call) {
    auto message = call.text("msg");
    if (message && message->size() > longestMessage)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the message is too long");
    // The limit passed is one above the allowed number, which leaves room for the sum below to
    // show an excess. 60 player ids and 41 aliases make 101 and are refused, although neither list
    // is too long by itself.
    auto players = call.texts("player-ids", mostRecipients + 1);
    auto aliases = call.texts("aliases", mostRecipients + 1);
    auto addresses = call.texts("email-addresses", mostRecipients + 1);
    std::size_t total =
        (players ? players->size() : 0) + (aliases ? aliases->size() : 0) + (addresses ? addresses->size() : 0);
    if (total > mostRecipients)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "too many recipients");
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    SysDictionary results;
    auto statusOf = [](int status) {
        return SysValue(SysDictionary{{"status", status}});
    };
    // All requests of the call are stored in one transaction. A recipient who cannot be asked
    // yields a status, not an exception, so it does not undo the others.
    database.transaction([&] {
        if (players) {
            SysArray list;
            // One status is added per entry, in the order read, so the client can match results to
            // recipients by position. An entry given twice merely updates the row of the first. A
            // list that was not sent gets no result key at all.
            for (const auto& identifier : *players)
                list.push_back(statusOf(sendRequest(call, ArenetAccounts::byPlayerID(database, identifier),
                                                    ArenetStatus::InvalidPlayer, message, std::nullopt)));
            results.emplace("player-id-results", std::move(list));
        }
        if (aliases) {
            SysArray list;
            for (const auto& alias : *aliases)
                list.push_back(statusOf(sendRequest(call, ArenetAccounts::byAlias(database, alias),
                                                    ArenetStatus::InvalidPlayer, message, std::nullopt)));
            results.emplace("alias-results", std::move(list));
        }
        if (addresses) {
            // A request by address goes out in the sender's name: without a verified address of the sender's own
            // none is sent.
            bool senderVerified = hasVerifiedAddress(database, call.caller().id);
            SysArray list;
            // An address that belongs to no verified account gets the same status as every address
            // of a sender without a verified one. On a match the address is stored with the
            // request, and getIncomingFriendRequests passes it on to the recipient.
            for (const auto& address : *addresses)
                list.push_back(statusOf(senderVerified
                                            ? sendRequest(call, ArenetAccounts::byVerifiedEmail(database, address),
                                                          ArenetStatus::NoVerifiedAddress, message, address)
                                            : ArenetStatus::NoVerifiedAddress));
            results.emplace("email-address-results", std::move(list));
        }
    });
    return ArenetAnswer::success(std::move(results));
}

ArenetAnswer getIncomingFriendRequests(ArenetCall& call) {
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    // Oldest request first. The column numbers read below follow the order of this SELECT.
    auto rows = database.prepare("SELECT sender, message, email, date FROM friend_requests WHERE recipient = ? "
                                 "ORDER BY date");
    rows.with(call.caller().id);
    std::vector<Ref<LDFriendRequestInternal>> requests;
    while (rows.step()) {
        auto request = LDFriendRequestInternal::internalRepresentation();
        // The row holds the internal account number; the client is given the player id instead.
        request->playerID = call.service.playerIDOf(rows.integer(0));
        request->message = rows.optionalText(1);
        // Requests made by player id or alias were stored without an email, so this one can be
        // absent.
        request->email = rows.optionalText(2);
        request->date = SysDate{rows.real(3)};
        requests.push_back(std::move(request));
    }
    return ArenetAnswer::success(wireRecords(requests));
}

ArenetAnswer acceptFriendRequest(ArenetCall& call) {
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    auto sender = playerNamed(call);
    if (!sender)
        return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
    // Without this check a caller could become the friend of any player just by naming that
    // player.
    auto pending = database.prepare("SELECT 1 FROM friend_requests WHERE sender = ? AND recipient = ?");
    pending.with(sender->id, call.caller().id);
    if (!pending.step())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "that player sent no friend request");
    // A friendship is two rows, one from each side, and friend lists are looked up from one side
    // only. The transaction keeps both rows and the removal of the requests together, so no half
    // friendship can remain.
    database.transaction([&] {
        auto befriend = database.prepare("INSERT OR IGNORE INTO friends (account, friend, since) VALUES (?, ?, ?)");
        befriend.with(call.caller().id, sender->id, call.now).run();
        // The statement is used twice, so it has to be reset before the swapped pair is bound.
        befriend.reset();
        befriend.with(sender->id, call.caller().id, call.now).run();
        // Clears the requests of both directions: if the two players had asked each other,
        // accepting one request settles the other as well.
        database
            .prepare("DELETE FROM friend_requests WHERE (sender = ? AND recipient = ?) OR (sender = ? AND "
                     "recipient = ?)")
            .with(sender->id, call.caller().id, call.caller().id, sender->id)
            .run();
    });
    // Posted after the transaction, so that a client that fetches its list again on this notice
    // finds the new friend.
    postFriendsChanged(call.service, call.caller().id, sender->id);
    return {};
}

ArenetAnswer rejectFriendRequest(ArenetCall& call) {
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    auto sender = playerNamed(call);
    if (!sender)
        return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
    // Removes only the request from that player to the caller; one sent the other way stays
    // pending. Nothing checks that a row existed, so rejecting twice succeeds, and no notice is
    // posted.
    database.prepare("DELETE FROM friend_requests WHERE sender = ? AND recipient = ?")
        .with(sender->id, call.caller().id)
        .run();
    return {};
}

ArenetAnswer removeFriend(ArenetCall& call) {
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    auto other = playerNamed(call);
    if (!other)
        return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
    // Removing someone who is not a friend succeeds quietly, so a repeated call does no harm and
    // posts no notices.
    if (!ArenetRecords::areFriends(call.service, call.caller().id, other->id))
        return {};
    // Both rows of the friendship go in one statement; with one left, the other player would still
    // list the caller.
    database.prepare("DELETE FROM friends WHERE (account = ? AND friend = ?) OR (account = ? AND friend = ?)")
        .with(call.caller().id, other->id, other->id, call.caller().id)
        .run();
    postFriendsChanged(call.service, call.caller().id, other->id);
    return {};
}

ArenetAnswer getFriendPlayerIDs(ArenetCall& call) {
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    const SysValue* common = call.field("common-friends");
    // The subject is the caller unless another player is named. Naming one's own player id is the
    // same as naming nobody.
    std::optional<ArenetAccount> subject = call.caller();
    if (auto identifier = call.text("player-id"); identifier && *identifier != call.caller().playerID)
        subject = ArenetAccounts::byPlayerID(service.database(), *identifier);
    if (!subject)
        return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
    auto theirs = ArenetRecords::friendPlayerIDs(service, subject->id);
    bool self = subject->id == call.caller().id;
    SysArray identifiers;
    // This branch needs no friendship with the subject, because it returns only players who are
    // already the caller's own friends. If theirs is A, B, C and the caller's is B, C, D, the
    // answer is B, C in the order of theirs. For the caller's own list the flag is ignored.
    if (common && common->boolValue() && !self) {
        auto mine = ArenetRecords::friendPlayerIDs(service, call.caller().id);
        std::set<std::string> own(mine.begin(), mine.end());
        for (const auto& identifier : theirs)
            if (own.count(identifier))
                identifiers.emplace_back(identifier);
    } else {
        // Only a player and that player's friends may see the whole list.
        if (!self && !ArenetRecords::areFriends(service, call.caller().id, subject->id))
            return ArenetAnswer::failure(ArenetStatus::Forbidden, "the friends of strangers are theirs");
        for (const auto& identifier : theirs)
            identifiers.emplace_back(identifier);
    }
    return ArenetAnswer::success(std::move(identifiers));
}

ArenetAnswer findFriendsMeta(ArenetCall& call) {
    // What the friend-request screen shows for the friend finder (the import page of the contacts).
    ArenetAnswer answer;
    // The same fixed answer for every caller: no field of the call is read and the database is not
    // touched.
    answer.result = SysDictionary{{"friend-finder-visible", 1},
                                  {"button-title", "Find Friends in Contacts"},
                                  {"button-usage-help", "See which of your contacts already play."},
                                  {"section-title", "Add Friends"}};
    return answer;
}

// Joins the friends table to itself: a yields the caller's friends, b the friends of those, and
// each row in a group stands for one friend in common. If the caller has friends 2 and 3, both are
// friends of 4 and only 3 is a friend of 5, then 4 comes first with a count of 2 and 5 follows
// with 1. The caller, present friends and dismissed players are left out. Equal counts are ordered
// by account number, and at most 20 rows return.
ArenetAnswer getFriendRecommendations(ArenetCall& call) {
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    // Friends of friends who are not friends yet, by the number of friends in common.
    auto rows =
        database.prepare("SELECT b.friend, count(*) AS common FROM friends a JOIN friends b ON b.account = a.friend "
                         "WHERE a.account = ?1 AND b.friend != ?1 "
                         "AND b.friend NOT IN (SELECT friend FROM friends WHERE account = ?1) "
                         "AND b.friend NOT IN (SELECT player FROM dismissed_recommendations WHERE account = ?1) "
                         "GROUP BY b.friend ORDER BY common DESC, b.friend LIMIT 20");
    // The query names ?1 in several places, and this one value fills them all.
    rows.with(call.caller().id);
    std::vector<Ref<LDFriendRecommendationInternal>> recommendations;
    while (rows.step()) {
        auto recommendation = LDFriendRecommendationInternal::internalRepresentation();
        recommendation->playerID = call.service.playerIDOf(rows.integer(0));
        recommendation->reasonID = "common-friends";
        std::int64_t common = rows.integer(1);
        recommendation->reason = std::to_string(common) + (common == 1 ? " friend" : " friends") + " in common";
        // The rid is the account number of the recommended player, so it stays the same from one
        // answer to the next.
        recommendation->rid = rows.integer(0);
        recommendations.push_back(std::move(recommendation));
    }
    return ArenetAnswer::success(wireRecords(recommendations));
}

ArenetAnswer dismissFriendRecommendations(ArenetCall& call) {
    auto identifiers = call.texts("player-ids", mostRecipients).value_or(std::vector<std::string>());
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    database.transaction([&] {
        // Unknown player ids are skipped and repeated ones ignored, so the call succeeds in any
        // case. The rows written here are what getFriendRecommendations uses to leave these
        // players out.
        for (const auto& identifier : identifiers)
            if (auto player = ArenetAccounts::byPlayerID(database, identifier))
                database.prepare("INSERT OR IGNORE INTO dismissed_recommendations (account, player) VALUES (?, ?)")
                    .with(call.caller().id, player->id)
                    .run();
    });
    return {};
}

ArenetAnswer sendContacts(ArenetCall& call) {
    auto digests = call.texts("added-emails", mostDigests + 1).value_or(std::vector<std::string>());
    if (digests.size() > mostDigests)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "too many addresses");
    auto removed = call.texts("removed-emails", mostDigests + 1).value_or(std::vector<std::string>());
    if (removed.size() > mostDigests)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "too many addresses");
    // Digests are stored and looked up in upper case, so that one sent as ab... and again as AB...
    // counts as the same contact.
    auto upper = [](std::string digest) {
        std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::toupper(c); });
        return digest;
    };
    // The two flags are independent: a client can ask for matches without having its contacts
    // stored, or store them without asking for matches.
    const SysValue* persist = call.field("persist");
    const SysValue* wanted = call.field("return-player-ids");
    ArenetAnswer answer;
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    if (persist && persist->boolValue()) {
        // The caller's contacts, kept by digest only (an address book lists one address more than once).
        database.transaction([&] {
            // Removals run before additions, so a digest present in both lists ends up stored.
            // They need no isDigest test, since a malformed one matches no stored row.
            for (const auto& digest : removed)
                database.prepare("DELETE FROM contact_digests WHERE account = ? AND digest = ?")
                    .with(call.caller().id, upper(digest))
                    .run();
            for (const auto& digest : digests)
                if (isDigest(digest))
                    database.prepare("INSERT OR IGNORE INTO contact_digests (account, digest) VALUES (?, ?)")
                        .with(call.caller().id, upper(digest))
                        .run();
        });
    }
    if (!wanted || !wanted->boolValue())
        return answer;
    // Only players who let themselves be found, by a verified address.
    auto row = database.prepare("SELECT a.player_id FROM emails e JOIN accounts a ON a.id = e.account "
                                "WHERE e.digest = ? AND e.verified = 1 AND a.findable = 1 AND a.id != ?");
    // A set, because one player may have several verified addresses in the same address book. It
    // also makes the answer come out sorted by player id, not in the order of the contacts.
    std::set<std::string> found;
    // Matches only the digests added in this call, not those kept from earlier ones. The statement
    // is prepared once and reset after each digest so that the next can be bound.
    for (const std::string& digest : digests) {
        row.with(upper(digest), call.caller().id);
        while (row.step())
            found.insert(row.text(0));
        row.reset();
    }
    SysArray identifiers;
    for (const auto& identifier : found)
        identifiers.emplace_back(identifier);
    answer.result = std::move(identifiers);
    return answer;
}

// Reads nothing and changes nothing; the default answer is the same bare success that
// rejectFriendRequest and removeFriend return.
ArenetAnswer acknowledge(ArenetCall& call) {
    return {};
}

} // namespace ludora::arenet
