/*
 * Keeps accounts, their e-mail addresses and their device tokens in the database, and turns rows
 * back into ArenetAccount values. Lookups by one key share a single query builder and row reader,
 * so they all return the same complete account. An account and its verified address are created in
 * one transaction; a token is then issued for it, and later requests trade that token back for the
 * account through its digest. Nothing here takes the database's lock or caches a row, so an
 * account value is a snapshot that later updates do not change.
 */
#include "ArenetAccounts.h"

#include "ludora/host/base/SysDigest.h"
#include "ludora/host/base/SysString.h"

#include <sodium.h>

#include <stdexcept>

namespace ludora::arenet {

namespace {

// Ties each state to its stored text and to the status that refuses it; 0 means the account may go
// on.
struct StateName {
    ArenetAccountState state;
    const char* name;
    int refusal;
};
// The names are what the state column holds. If one is changed here, rows already stored under the
// old name read back as Disabled.
constexpr StateName stateNames[] = {
    {ArenetAccountState::Active, "active", 0},          {ArenetAccountState::Underage, "underage", 0},
    {ArenetAccountState::Disabled, "disabled", 5046},   {ArenetAccountState::ChangePassword, "change-password", 5047},
    {ArenetAccountState::Authorize, "authorize", 5029}, {ArenetAccountState::Blocked, "blocked", 5048},
};

// readAccount reads these by position, so a column added or moved here must change there too. The
// coalesce makes an account that was never seen read as 0 rather than null.
constexpr const char* accountColumns =
    "id, player_id, name, alias, first_name, last_name, state, status, findable, coalesce(last_seen, 0)";

// The static runs sodium_init once, even with several threads arriving together. If it throws, the
// static stays unset and the next call tries again.
void startSodium() {
    static const bool started = [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot start");
        return true;
    }();
    (void)started;
}

ArenetAccount readAccount(const ArenetStatement& row) {
    ArenetAccount account;
    account.id = row.integer(0);
    account.playerID = row.text(1);
    account.name = row.text(2);
    account.alias = row.text(3);
    account.firstName = row.optionalText(4);
    account.lastName = row.optionalText(5);
    // An unknown state name locks the account instead of letting it through.
    account.state = ArenetAccounts::stateNamed(row.text(6)).value_or(ArenetAccountState::Disabled);
    account.status = row.optionalText(7);
    account.findable = row.integer(8) != 0;
    account.lastSeen = row.real(9);
    return account;
}

// The condition is pasted into the SQL, so it must be fixed text with exactly one placeholder; the
// value itself is bound. Only the first matching row is read.
template <class Value>
std::optional<ArenetAccount> findAccount(ArenetDatabase& database, const std::string& where, const Value& value) {
    auto row = database.prepare(std::string("SELECT ") + accountColumns + " FROM accounts WHERE " + where);
    row.with(value);
    if (!row.step())
        return std::nullopt;
    return readAccount(row);
}

// A fast, unsalted digest is enough here because a token is 32 random bytes and cannot be found by
// trying likely values, as a password could.
std::array<std::uint8_t, crypto_hash_sha256_BYTES> digestOf(std::string_view token) {
    std::array<std::uint8_t, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return digest;
}

// Draws ten-digit numbers from 1000000000 to 9999999999 until one is free: a random 9000000005
// leaves 5 after the modulo and gives "G:1000000005". create calls this inside its transaction, so
// the number is still free when it is inserted.
std::string newPlayerID(ArenetDatabase& database) {
    for (;;) {
        std::uint64_t number = 0;
        randombytes_buf(&number, sizeof number);
        std::string id = "G:" + std::to_string(1000000000ull + number % 9000000000ull);
        auto taken = database.prepare("SELECT 1 FROM accounts WHERE player_id = ?");
        taken.with(id);
        if (!taken.step())
            return id;
    }
}

} // namespace

int ArenetAccount::refusal() const {
    for (const auto& entry : stateNames)
        if (entry.state == state)
            return entry.refusal;
    // A state that is not in the table is refused with the status of Disabled.
    return 5046;
}

// The match is exact, including case. The caller decides what an unknown name means.
std::optional<ArenetAccountState> ArenetAccounts::stateNamed(std::string_view name) {
    for (const auto& entry : stateNames)
        if (name == entry.name)
            return entry.state;
    return std::nullopt;
}

const char* ArenetAccounts::nameOf(ArenetAccountState state) {
    for (const auto& entry : stateNames)
        if (entry.state == state)
            return entry.name;
    // Matches the fallback in refusal: a state outside the table is written as disabled.
    return "disabled";
}

std::string ArenetAccounts::hashPassword(const std::string& password, ArenetPasswordCost cost) {
    startSodium();
    // The text written here holds the salt and the cost settings beside the hash. Hashing one
    // password twice therefore gives different texts, and only verifyPassword can compare them.
    char hash[crypto_pwhash_STRBYTES];
    bool least = cost == ArenetPasswordCost::Least;
    // Argon2id needs a large block of memory, and the call fails when it cannot get it.
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                              least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory for the password hash");
    return hash;
}

bool ArenetAccounts::verifyPassword(const std::string& password, const std::string& hash) {
    startSodium();
    // The cost is read from the stored hash, so hashes made at either cost can be checked.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool ArenetAccounts::isEmailAddress(std::string_view text) {
    if (text.empty() || text.size() > 254)
        return false;
    auto at = text.find('@');
    // Refuses a missing "@", nothing before it, nothing after it, or a second one.
    if (at == 0 || at == std::string_view::npos || at + 1 >= text.size() || text.find('@', at + 1) != text.npos)
        return false;
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f)
            return false;
    return text.find('.', at) != std::string_view::npos;
}

ArenetAccount ArenetAccounts::create(ArenetDatabase& database, const std::string& name, const std::string& passwordHash,
                                     const std::string& alias) {
    if (!isEmailAddress(name))
        throw std::invalid_argument("the account name must be an e-mail address");
    if (alias.empty() || alias.size() > 64)
        throw std::invalid_argument("the alias must be 1 to 64 bytes");
    // The checks and both inserts share one transaction, so no account is left without its address
    // row. The refusals thrown inside reach the caller as std::invalid_argument.
    return database.transaction([&] {
        // The new name also becomes a verified address, so it must be free in both roles.
        if (byName(database, name) || byVerifiedEmail(database, name))
            throw std::invalid_argument("the address " + name + " belongs to another account");
        if (byAlias(database, alias))
            throw std::invalid_argument("the alias " + alias + " is taken");
        double now = SysDate::now().secondsSince1970;
        auto insert =
            database.prepare("INSERT INTO accounts (player_id, name, password, alias, created) VALUES (?, ?, ?, ?, ?)");
        // State, status and the other columns not named here are left to the table's defaults.
        insert.with(newPlayerID(database), name, passwordHash, alias, now);
        insert.run();
        // Must be read before the insert into emails, which would replace it with that row's id.
        std::int64_t id = database.lastInsertID();
        // Taken over the address exactly as given, so a different letter case gives a different
        // digest. If no digest can be made, an empty one is stored.
        auto digest = SysDigest::sha1(name.data(), name.size());
        auto email = database.prepare(
            "INSERT INTO emails (address, account, digest, verified, is_primary) VALUES (?, ?, ?, 1, 1)");
        email.with(name, id, digest ? SysHexString(digest->data(), digest->size()) : std::string());
        email.run();
        // Reading the row back fills in the defaults and the new player identifier. It was
        // inserted just above, so the lookup finds it.
        return *byID(database, id);
    });
}

std::optional<ArenetAccount> ArenetAccounts::byID(ArenetDatabase& database, std::int64_t id) {
    return findAccount(database, "id = ?", id);
}
std::optional<ArenetAccount> ArenetAccounts::byName(ArenetDatabase& database, std::string_view name) {
    return findAccount(database, "name = ?", name);
}
std::optional<ArenetAccount> ArenetAccounts::byPlayerID(ArenetDatabase& database, std::string_view playerID) {
    return findAccount(database, "player_id = ?", playerID);
}
std::optional<ArenetAccount> ArenetAccounts::byAlias(ArenetDatabase& database, std::string_view alias) {
    return findAccount(database, "alias = ?", alias);
}
std::optional<ArenetAccount> ArenetAccounts::byVerifiedEmail(ArenetDatabase& database, std::string_view address) {
    // An address that is unknown or not verified makes the inner query null, which equals no id,
    // so nothing is found.
    return findAccount(database, "id = (SELECT account FROM emails WHERE address = ? AND verified = 1)", address);
}

std::optional<std::string> ArenetAccounts::passwordHash(ArenetDatabase& database, std::int64_t account) {
    auto row = database.prepare("SELECT password FROM accounts WHERE id = ?");
    row.with(account);
    if (!row.step())
        return std::nullopt;
    return row.text(0);
}

void ArenetAccounts::setState(ArenetDatabase& database, std::int64_t account, ArenetAccountState state) {
    database.prepare("UPDATE accounts SET state = ? WHERE id = ?").with(nameOf(state), account).run();
}

void ArenetAccounts::setNames(ArenetDatabase& database, std::int64_t account, const std::optional<std::string>& first,
                              const std::optional<std::string>& last) {
    // Both columns are always written, so a missing value clears the stored name rather than
    // keeping it.
    database.prepare("UPDATE accounts SET first_name = ?, last_name = ? WHERE id = ?").with(first, last, account).run();
}

void ArenetAccounts::setAlias(ArenetDatabase& database, std::int64_t account, const std::string& alias) {
    if (alias.empty() || alias.size() > 64)
        throw std::invalid_argument("the alias must be 1 to 64 bytes");
    // The account may keep its own alias; only another holder is refused.
    if (auto holder = byAlias(database, alias); holder && holder->id != account)
        throw std::invalid_argument("the alias " + alias + " is taken");
    database.prepare("UPDATE accounts SET alias = ? WHERE id = ?").with(alias, account).run();
}

// Leaves the tokens alone. A caller that wants the old ones to end must also call revokeAll, as
// the password page does.
void ArenetAccounts::setPasswordHash(ArenetDatabase& database, std::int64_t account, const std::string& passwordHash) {
    database.prepare("UPDATE accounts SET password = ? WHERE id = ?").with(passwordHash, account).run();
}

void ArenetAccounts::setStatus(ArenetDatabase& database, std::int64_t account, const std::string& status) {
    database.prepare("UPDATE accounts SET status = ? WHERE id = ?").with(status, account).run();
}

void ArenetAccounts::touch(ArenetDatabase& database, std::int64_t account, double now) {
    database.prepare("UPDATE accounts SET last_seen = ? WHERE id = ?").with(now, account).run();
}

// The returned text is the only copy of the token: the table gets its digest, so a lost token can
// only be replaced. The 32 random bytes become 43 URL-safe characters.
std::string ArenetAccounts::issueToken(ArenetDatabase& database, std::int64_t account, double now) {
    startSodium();
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, secret, sizeof secret, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(secret, sizeof secret);
    std::string token = text;
    auto digest = digestOf(token);
    auto insert = database.prepare(
        "INSERT INTO tokens (digest, account, kind, created, password_checked, expires) VALUES (?, ?, ?, ?, ?, ?)");
    // The password counts as checked now, so call this only when the holder has just typed or set
    // it.
    insert.bindBlob(1, digest.data(), digest.size()).bind(2, account).bind(3, "device").bind(4, now).bind(5, now);
    // A null expiry means the token lasts until it is revoked; redeem accepts null for that
    // reason.
    insert.bindNull(6);
    insert.run();
    return token;
}

std::optional<ArenetTokenGrant> ArenetAccounts::redeem(ArenetDatabase& database, std::string_view token, double now) {
    // Issued tokens are 43 characters long, so an empty or very long one is refused without
    // hashing or a query.
    if (token.empty() || token.size() > 128)
        return std::nullopt;
    auto digest = digestOf(token);
    // The expiry must lie after now: a token whose expiry equals now is already refused.
    auto row = database.prepare("SELECT account, password_checked FROM tokens WHERE digest = ? AND kind = 'device' "
                                "AND (expires IS NULL OR expires > ?)");
    row.bindBlob(1, digest.data(), digest.size()).bind(2, now);
    if (!row.step())
        return std::nullopt;
    auto account = byID(database, row.integer(0));
    if (!account)
        return std::nullopt;
    // The account is returned whatever its state, so the caller still has to ask refusal().
    return ArenetTokenGrant{std::move(*account), row.real(1)};
}

void ArenetAccounts::notePasswordChecked(ArenetDatabase& database, std::string_view token, double now) {
    auto digest = digestOf(token);
    database.prepare("UPDATE tokens SET password_checked = ? WHERE digest = ?")
        .bind(1, now)
        .bindBlob(2, digest.data(), digest.size())
        .run();
}

void ArenetAccounts::revoke(ArenetDatabase& database, std::string_view token) {
    auto digest = digestOf(token);
    database.prepare("DELETE FROM tokens WHERE digest = ?").bindBlob(1, digest.data(), digest.size()).run();
}

// Takes in tokens of every kind, including the one the current request came with.
void ArenetAccounts::revokeAll(ArenetDatabase& database, std::int64_t account) {
    database.prepare("DELETE FROM tokens WHERE account = ?").with(account).run();
}

} // namespace ludora::arenet
