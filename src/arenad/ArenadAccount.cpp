/*
 * Keeps the account state in memory under one lock and mirrors most of it to a binary property
 * list. The constructor loads the file once; after that callers read memory, and a change to the
 * saved state rewrites the whole file through save() before the lock is released. The waiting
 * account and the push token are not saved. ArenadWritePrivateFile does the replacement: it fills
 * a neighbouring file, flushes it and renames it over the old one.
 */
#include "ArenadAccount.h"

#include "ArenadValues.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ludora::arenad {

namespace {

// Plain cancels of the sign-in after which a game's prompts go off.
constexpr std::int64_t CancelsBeforePromptsOff = 3;

} // namespace

bool ArenadWritePrivateFile(const std::filesystem::path& path, const SysData& bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    ::chmod(path.parent_path().c_str(), 0700);
    std::filesystem::path fresh = path;
    fresh += ".new";
    // O_TRUNC drops what an interrupted write left under this name, and O_NOFOLLOW makes the open
    // fail if the name is a symbolic link. Writers of one path share the name, so they must take
    // turns, as ArenadAccount does through its lock.
    int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // A file left by an older writer may have been made with wider rights.
    bool written = ::fchmod(fd, 0600) == 0;
    // write may take only part: of 10 bytes it may take 4, and the next turn asks for 6 from
    // offset 4. Empty data skips the loop and yields an empty file.
    for (std::size_t at = 0; written && at < bytes.size();) {
        ssize_t put = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (put < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, since the offset would not move and the loop would
        // not end.
        written = put > 0;
        at += written ? static_cast<std::size_t>(put) : 0;
    }
    // Flushed before the rename, so that after a crash the final name does not lead to data that
    // never reached the disk.
    written = written && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(fresh.c_str(), path.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

ArenadAccount& ArenadAccount::shared() {
    static auto* account = new ArenadAccount(SysDeviceFolder() / "arenad" / "account");
    return *account;
}

ArenadAccount::ArenadAccount(std::filesystem::path file)
    : _file(std::move(file)) {
    load();
}

void ArenadAccount::load() {
    std::ifstream in(_file, std::ios::binary);
    if (!in)
        return;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto value = SysPropertyList::valueFromData(SysData(std::move(bytes)), SysPropertyList::Format::Binary);
    const SysDictionary* saved = value ? value->dictionary() : nullptr;
    if (!saved) {
        // The members stay empty, and the next save() replaces the unreadable file.
        SysLog::write("arenad: the account file cannot be read; no account is held");
        return;
    }
    SysValue all(*saved);
    if (const SysValue* account = all["account"]; account && account->dictionary()) {
        const SysDictionary& map = *account->dictionary();
        ArenadHeldAccount held{ArenadText(map, "playerID"), ArenadText(map, "token"), ArenadText(map, "accountName"),
                               ArenadText(map, "alias")};
        if (const SysValue* player = ArenadMember(map, "player"); player && player->dictionary())
            held.player = *player->dictionary();
        // An account without a player ID or a token is dropped, while the games and switches below
        // still load.
        if (!held.playerID.empty() && !held.token.empty())
            _held = std::move(held);
    }
    if (const SysValue* games = all["games"]; games && games->dictionary())
        _games = *games->dictionary();
    if (const SysValue* off = all["promptsOff"]; off && off->array())
        for (const SysValue& bundle : *off->array())
            if (bundle.string())
                _promptsOff.insert(*bundle.string());
    if (const SysValue* cancels = all["cancels"]; cancels && cancels->dictionary())
        for (const auto& [bundle, count] : *cancels->dictionary())
            _cancels[bundle] = count.int64Value();
}

// Called under the lock.
void ArenadAccount::save() const {
    SysDictionary all;
    if (_held)
        all["account"] = SysDictionary{{"playerID", _held->playerID},
                                       {"token", _held->token},
                                       {"accountName", _held->accountName},
                                       {"alias", _held->alias},
                                       {"player", _held->player}};
    all["games"] = _games;
    SysArray off;
    for (const std::string& bundle : _promptsOff)
        off.emplace_back(bundle);
    all["promptsOff"] = std::move(off);
    SysDictionary cancels;
    for (const auto& [bundle, count] : _cancels)
        cancels.emplace(bundle, count);
    all["cancels"] = std::move(cancels);
    auto bytes = SysPropertyList::dataFromValue(SysValue(std::move(all)), SysPropertyList::Format::Binary);
    // A failure is only logged: the change stays in memory, and the next save() writes the full
    // state again.
    if (!bytes || !ArenadWritePrivateFile(_file, *bytes))
        SysLog::write("arenad: the account file cannot be written");
}

std::optional<ArenadHeldAccount> ArenadAccount::held() const {
    std::lock_guard guard(_lock);
    return _held;
}

void ArenadAccount::hold(ArenadHeldAccount account) {
    std::lock_guard guard(_lock);
    _held = std::move(account);
    _waiting.reset();
    save();
}

void ArenadAccount::refreshToken(const std::string& token) {
    std::lock_guard guard(_lock);
    // An empty token must not replace a good one: load() would drop the account at the next start.
    if (!_held || token.empty())
        return;
    _held->token = token;
    save();
}

bool ArenadAccount::forget() {
    std::lock_guard guard(_lock);
    bool had = _held.has_value();
    _held.reset();
    _waiting.reset();
    _games.clear();
    save();
    return had;
}

std::optional<ArenadWaitingAccount> ArenadAccount::waiting() const {
    std::lock_guard guard(_lock);
    return _waiting;
}

void ArenadAccount::setWaiting(ArenadWaitingAccount account) {
    std::lock_guard guard(_lock);
    _waiting = std::move(account);
}

std::optional<SysData> ArenadAccount::pushToken() const {
    std::lock_guard guard(_lock);
    return _pushToken;
}

void ArenadAccount::setPushToken(SysData token) {
    std::lock_guard guard(_lock);
    _pushToken = std::move(token);
}

std::optional<SysDictionary> ArenadAccount::game(const std::string& bundleIdentifier) const {
    std::lock_guard guard(_lock);
    auto found = _games.find(bundleIdentifier);
    // load() takes the map's entries unchecked, so one that is no dictionary counts as missing
    // here.
    if (found == _games.end() || !found->second.dictionary())
        return std::nullopt;
    return *found->second.dictionary();
}

void ArenadAccount::setGame(const std::string& bundleIdentifier, SysDictionary game) {
    std::lock_guard guard(_lock);
    _games[bundleIdentifier] = std::move(game);
    save();
}

bool ArenadAccount::promptsOff(const std::string& bundleIdentifier) const {
    std::lock_guard guard(_lock);
    return _promptsOff.count(bundleIdentifier) > 0;
}

bool ArenadAccount::cancelled(const std::string& bundleIdentifier, bool disable) {
    std::lock_guard guard(_lock);
    // With disable false, the first two cancels make the count 1 and 2; the third makes 3, which
    // turns the prompts off and drops the count. A later cancel counts from 1 again, but the
    // answer stays true. With disable true no count is added.
    if (disable || ++_cancels[bundleIdentifier] >= CancelsBeforePromptsOff) {
        _promptsOff.insert(bundleIdentifier);
        _cancels.erase(bundleIdentifier);
    }
    save();
    return _promptsOff.count(bundleIdentifier) > 0;
}

void ArenadAccount::promptsOn(const std::string& bundleIdentifier) {
    std::lock_guard guard(_lock);
    if (!_promptsOff.erase(bundleIdentifier) && !_cancels.erase(bundleIdentifier))
        return;
    // When the first erase above succeeds, the second is skipped, so a count made while the
    // prompts were off is removed here.
    _cancels.erase(bundleIdentifier);
    save();
}

void ArenadAccount::forgetGame(const std::string& bundleIdentifier) {
    std::lock_guard guard(_lock);
    _games.erase(bundleIdentifier);
    _promptsOff.erase(bundleIdentifier);
    _cancels.erase(bundleIdentifier);
    save();
}

} // namespace ludora::arenad
