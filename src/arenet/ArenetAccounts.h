#pragma once

// Accounts, their passwords and their tokens. Passwords are kept only as
// Argon2id hashes and tokens only as SHA-256 digests, so the database alone
// signs nobody in. Call every function with the database's lock held, except
// the password hashing ones, which are slow on purpose and need no database.

#include "ArenetDatabase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora::arenet {

/// What an account may do. Every state but Active and Underage stops sign-in with its own status.
enum class ArenetAccountState { Active, Underage, Disabled, ChangePassword, Authorize, Blocked };

struct ArenetAccount {
    std::int64_t id = 0;
    std::string playerID;
    std::string name; // the account name, its primary e-mail address
    std::string alias;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    ArenetAccountState state = ArenetAccountState::Active;
    std::optional<std::string> status;
    bool findable = true;
    double lastSeen = 0;

    bool isUnderage() const { return state == ArenetAccountState::Underage; }
    /// The status that refuses the account's sign-in and operations; 0 when it may go on.
    int refusal() const;
};

/// How much work a password hash takes: the interactive cost, or the least one (tests only).
enum class ArenetPasswordCost { Interactive, Least };

/// The token's account, and when its holder last typed the password.
struct ArenetTokenGrant {
    ArenetAccount account;
    double passwordChecked = 0;
};

class ArenetAccounts {
public:
    static std::optional<ArenetAccountState> stateNamed(std::string_view name);
    static const char* nameOf(ArenetAccountState state);

    /// The Argon2id hash of a password, in the self-describing text form.
    static std::string hashPassword(const std::string& password, ArenetPasswordCost cost);
    static bool verifyPassword(const std::string& password, const std::string& hash);

    /// Adds an account; its name is also its verified primary e-mail address. Throws
    /// std::invalid_argument naming what is wrong (a taken name or alias, a bad address).
    static ArenetAccount create(ArenetDatabase& database, const std::string& name, const std::string& passwordHash,
                                const std::string& alias);
    static std::optional<ArenetAccount> byID(ArenetDatabase& database, std::int64_t id);
    static std::optional<ArenetAccount> byName(ArenetDatabase& database, std::string_view name);
    static std::optional<ArenetAccount> byPlayerID(ArenetDatabase& database, std::string_view playerID);
    static std::optional<ArenetAccount> byAlias(ArenetDatabase& database, std::string_view alias);
    /// The account whose verified address this is.
    static std::optional<ArenetAccount> byVerifiedEmail(ArenetDatabase& database, std::string_view address);
    static std::optional<std::string> passwordHash(ArenetDatabase& database, std::int64_t account);
    static void setState(ArenetDatabase& database, std::int64_t account, ArenetAccountState state);
    static void setNames(ArenetDatabase& database, std::int64_t account, const std::optional<std::string>& first,
                         const std::optional<std::string>& last);
    /// Throws std::invalid_argument when another account has the alias or it is not 1 to 64 bytes.
    static void setAlias(ArenetDatabase& database, std::int64_t account, const std::string& alias);
    static void setPasswordHash(ArenetDatabase& database, std::int64_t account, const std::string& passwordHash);
    static void setStatus(ArenetDatabase& database, std::int64_t account, const std::string& status);
    static void touch(ArenetDatabase& database, std::int64_t account, double now);

    /// A new random token for the account: what a device shows for every operation.
    static std::string issueToken(ArenetDatabase& database, std::int64_t account, double now);
    /// The account of a device token; nothing for an unknown, revoked or expired one.
    static std::optional<ArenetTokenGrant> redeem(ArenetDatabase& database, std::string_view token, double now);
    /// Notes that the token's holder typed the account's password just now.
    static void notePasswordChecked(ArenetDatabase& database, std::string_view token, double now);
    static void revoke(ArenetDatabase& database, std::string_view token);
    /// Revokes every token of the account (its password changed, or it was disabled by the operator).
    static void revokeAll(ArenetDatabase& database, std::int64_t account);

    /// A plausible e-mail address: one "@", something on both sides, no spaces or controls, at most 254 bytes.
    static bool isEmailAddress(std::string_view text);
};

} // namespace ludora::arenet
