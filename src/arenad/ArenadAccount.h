#pragma once

// The device's account, as arenad holds it: who is signed in and the token
// that proves it, the last sign-in answer (for signing in while the service
// cannot be reached) and the per-game switches of the sign-in prompts. It
// lives in one file that only the user can read, replaced whole on every
// change. A password is never kept.

#include "ludora/host/base/SysValue.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace ludora::arenad {

/// The signed-in account.
struct ArenadHeldAccount {
    std::string playerID;
    std::string token;
    std::string accountName;
    std::string alias;
    /// The player's record as the last sign-in answered it (a map of the record's fields).
    SysDictionary player;
};

/// An account whose sign-in the service refused until a page of its own has run (authorising it, changing its
/// password): who it is, and for authorising the token that the page wants. Kept in memory only, for the
/// store bag's answer while that page runs.
struct ArenadWaitingAccount {
    std::string playerID;
    std::string token;
    std::string accountName;
};

class ArenadAccount {
public:
    /// The device's account file: "arenad/account" in the device folder.
    static ArenadAccount& shared();
    explicit ArenadAccount(std::filesystem::path file);

    std::optional<ArenadHeldAccount> held() const;
    /// Keeps a new account (or the same one with a fresh token), replacing the held one.
    void hold(ArenadHeldAccount account);
    /// Replaces only the token of the held account.
    void refreshToken(const std::string& token);
    /// Forgets the account; the prompt switches stay. Answers whether one was held.
    bool forget();

    /// The account that the last refused sign-in named; none once an account is held or forgotten.
    std::optional<ArenadWaitingAccount> waiting() const;
    void setWaiting(ArenadWaitingAccount account);

    /// The push token that the service gave this device at its last sign-in; kept in memory only, and kept
    /// when the account is forgotten, since the set-up page is given it too.
    std::optional<SysData> pushToken() const;
    void setPushToken(SysData token);

    /// The game record of a game's last sign-in (a map), for signing in offline.
    std::optional<SysDictionary> game(const std::string& bundleIdentifier) const;
    void setGame(const std::string& bundleIdentifier, SysDictionary game);

    /// Whether sign-in prompts are off for the game.
    bool promptsOff(const std::string& bundleIdentifier) const;
    /// A plain cancel counts; after a few the prompts go off. `disable` turns them off at once. Answers the switch.
    bool cancelled(const std::string& bundleIdentifier, bool disable);
    /// Prompts back on for the game (a sign-in with a password succeeded there, or a tool asked).
    void promptsOn(const std::string& bundleIdentifier);
    /// Forgets what arenad keeps for the game.
    void forgetGame(const std::string& bundleIdentifier);

    const std::filesystem::path& file() const { return _file; }

private:
    void load();
    void save() const;

    std::filesystem::path _file;
    mutable std::mutex _lock;
    std::optional<ArenadHeldAccount> _held;
    std::optional<ArenadWaitingAccount> _waiting;
    std::optional<SysData> _pushToken;
    SysDictionary _games;
    std::set<std::string> _promptsOff;
    std::map<std::string, std::int64_t> _cancels;
};

/// Writes `bytes` to `path` so that a reader sees the old file or the new one, readable by the user only.
bool ArenadWritePrivateFile(const std::filesystem::path& path, const SysData& bytes);

} // namespace ludora::arenad
