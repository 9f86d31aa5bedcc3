/*
 * Keeps one player's record and answers questions about the player from it. Installing a record
 * swaps the pointer under a lock and derives the last-played game from it. The name, e-mail and
 * photo getters read the record directly and so belong on the main thread, while the identifier is
 * copied under the lock for callers on other threads. A profile load sends a request, installs the
 * record that comes back and schedules a delayed change notice. Friend checks and friend requests
 * are passed on to the local player.
 */
#include "ludora/players/LDPlayer.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/players/LDAddressBook.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/requests/LDGetProfilesRequest.h"

namespace ludora {

namespace {

// Queues the call even when already on the main thread, so the handler runs after the caller has
// returned. The arguments are captured by copy and stay valid until then; an empty handler queues
// nothing.
template <class Handler, class... Args> void callOnMain(Handler handler, Args... args) {
    if (!handler)
        return;
    SysQueue::main()->async([handler = std::move(handler), args...] { handler(args...); });
}

Ref<SysError> errorOf(LDErrorCode code) {
    return userErrorForCodeUnderlyingError(code);
}

} // namespace

// The initializer gives `_internal` an empty record first, so it is non-null before `setInternal`
// compares and swaps it. Being called from a constructor, `setInternal` runs as LDPlayer's own
// version, not a subclass's override.
LDPlayer::LDPlayer(Ref<LDPlayerInternal> internal)
    : _internal(LDPlayerInternal::internalRepresentation()) {
    setInternal(std::move(internal));
}

LDPlayer::~LDPlayer() {
    _changeNotice.cancel();
}

// The cache reference is allocated once, on first use, and never deleted, so no static destructor
// tears it down at exit while other code may still use it.
SysCache& LDPlayer::sharedCache() {
    static auto* cache = new Ref<SysCache>(make<SysCache>("org.ludora.playercache"));
    return **cache;
}

void LDPlayer::setInternal(Ref<LDPlayerInternal> internal) {
    if (!internal)
        internal = LDPlayerInternal::internalRepresentation();
    // Installing the record already held does nothing: a record edited in place and passed in
    // again does not rebuild the last-played game.
    if (internal == _internal)
        return;
    {
        // `playerID()` may be copying the identifier on another thread, so the pointer must not
        // change under it. The reads below need no lock, because only the main thread replaces the
        // record.
        std::lock_guard guard(_internalLock);
        _internal.swap(internal); // the old record is let go outside the lock
    }
    Ref<LDGame> game = _internal->lastPlayedGame ? make<LDGame>(_internal->lastPlayedGame) : nullptr;
    // Two games are compared by value; if either is missing, the pointers are compared, so two
    // missing games count as the same. An equal game keeps the LDGame object that
    // `lastPlayedGame()` already hands out.
    const bool same = game && _lastPlayedGame ? game->isEqual(*_lastPlayedGame) : game == _lastPlayedGame;
    if (!same)
        _lastPlayedGame = std::move(game);
}

std::optional<std::string> LDPlayer::playerID() const {
    std::lock_guard guard(_internalLock);
    return _internal->playerID;
}

LDPlayerStats LDPlayer::stats() const {
    return {_internal->numberOfFriends,       _internal->numberOfFriendsInCommon, _internal->numberOfGames,
            _internal->numberOfGamesInCommon, _internal->numberOfAchievements,    _internal->numberOfAchievementPoints};
}

bool LDPlayer::isFriend() const {
    return LDLocalPlayer::localPlayer()->isPlayerAFriend(std::const_pointer_cast<LDPlayer>(self<LDPlayer>()));
}

// Any two LDPlayer objects with the same identifier are equal, whatever their subclass. Each
// identifier is copied under its own lock, one after the other, so comparing a player with itself,
// or two players in opposite orders on two threads, cannot deadlock on these locks.
bool LDPlayer::isEqual(const SysObject& other) const {
    auto* player = dynamic_cast<const LDPlayer*>(&other);
    if (!player)
        return false;
    auto mine = playerID();
    auto theirs = player->playerID();
    return mine && theirs && *mine == *theirs;
}

// Agrees with `isEqual`: equal identifiers give equal hashes. Players without an identifier all
// share 0, though none of them equals another.
std::size_t LDPlayer::hash() const {
    auto identifier = playerID();
    return identifier ? SysStringHash(*identifier) : 0;
}

std::string LDPlayer::description() const {
    return SysObject::description() + SysFormat("(playerID:%@ alias:%@ status:%@)", playerID(), alias(), status());
}

// Looks at the first entry only: if that entry is null the result is none, even when a later one
// has an address.
std::optional<std::string> LDPlayer::email() const {
    if (!_internal->emailAddresses || _internal->emailAddresses->empty() || !_internal->emailAddresses->front())
        return std::nullopt;
    return _internal->emailAddresses->front()->address;
}

std::optional<std::vector<Ref<LDPlayerEmailInternal>>> LDPlayer::emails() const {
    if (!_internal->emailAddresses || _internal->emailAddresses->empty())
        return std::nullopt;
    return _internal->emailAddresses;
}

// A missing name becomes an empty string, which is what the callers below test for before falling
// back to the alias.
std::string LDPlayer::identifiableNameIncludingSurname(bool includingSurname) const {
    auto name = LDAddressBook::fullNameWithFirstNameLastName(_internal->firstName,
                                                             includingSurname ? _internal->lastName : std::nullopt);
    return name.value_or(std::string());
}

// Quoting applies to the alias alone. With a known full name, (true, true) returns that name
// unquoted; without one it returns the quoted alias, and (false, false) returns the bare alias.
std::optional<std::string> LDPlayer::displayNameWithIdentifiableNameQuoteAlias(bool identifiableName,
                                                                               bool quoteAlias) const {
    if (identifiableName) {
        std::string name = identifiableNameIncludingSurname(true);
        if (!name.empty())
            return name;
    }
    auto nickname = alias();
    if (nickname && quoteAlias)
        return _ldQuotedString(*nickname);
    return nickname;
}

std::optional<std::string> LDPlayer::sortName() const {
    std::string name = identifiableNameIncludingSurname(true);
    if (name.empty()) {
        auto nickname = alias();
        if (!nickname)
            return std::nullopt;
        name = *nickname;
    }
    return SysStringByTrimmingWhitespaceAndNewlines(name);
}

// Sizes 0 and 65537 both give "list", 1 gives "large" and 65536 "leaderboard". An unlisted value
// such as 2 gives "pad-detail" on a pad and "detail" elsewhere.
std::string LDPlayer::photoKeyForSize(std::int32_t size) {
    switch (size) {
    case LDPhotoSizeSmall:
    case LDPhotoSizeList:
        return LDPhotoListKey;
    case LDPhotoSizeNormal:
        return LDPhotoNormalKey;
    case LDPhotoSizeLeaderboard:
        return LDPhotoLeaderboardKey;
    default:
        return SysScreen::isPad() ? LDPhotoDetailPadKey : LDPhotoDetailKey;
    }
}

std::optional<std::string> LDPlayer::photoURLForSize(std::int32_t size) const {
    if (!_internal->photos)
        return std::nullopt;
    auto found = _internal->photos->find(photoKeyForSize(size));
    if (found == _internal->photos->end() || !found->second.string())
        return std::nullopt;
    return *found->second.string();
}

bool LDPlayer::hasPhoto() const {
    return _internal->photos && !_internal->photos->empty();
}

void LDPlayer::photoCountWithCompletionHandler(const std::function<void(std::uint32_t)>& handler) const {
    if (handler)
        handler(_internal->photos ? static_cast<std::uint32_t>(_internal->photos->size()) : 0);
}

void LDPlayer::loadProfilePiecesWithCompletionHandler(std::uint32_t pieces, ErrorHandler handler) {
    auto identifier = playerID();
    if (!identifier) {
        // The error goes through the main queue rather than a direct call, so the handler does not
        // run inside this method.
        callOnMain(std::move(handler), errorOf(LDErrorCode::InvalidPlayer));
        return;
    }
    auto request = make<LDGetProfilesRequest>();
    request->playerIDs = {*identifier};
    request->profilePieces = pieces;
    // The completion block holds the player strongly, so it is still there to receive its record
    // when the answer arrives.
    auto me = self<LDPlayer>();
    request->setCompletionBlock([me, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (const SysArray* records = answer->result.array()) {
            // The first item that decodes to a player record is installed and the rest are
            // ignored, as one identifier was asked for. This happens before the handler runs, so
            // the handler sees the new record; an answer without one leaves the old record in
            // place.
            for (const auto& item : *records)
                if (auto record = item.object<LDPlayerInternal>()) {
                    me->setInternal(record);
                    me->postChangeNotification();
                    break;
                }
        }
        if (handler)
            handler(answer->error);
    });
    request->send();
}

void LDPlayer::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) {
    if (!alert || alert->tag() != LDPlayerFriendRequestAlertTag || buttonIndex == alert->cancelButtonIndex())
        return;
    // An alert without a text field still sends the request, with no message.
    Ref<SysTextField> field = alert->textFieldAtIndex(0);
    std::optional<std::string> message = field ? field->text() : std::nullopt;
    LDLocalPlayer::localPlayer()->sendFriendRequestToPlayersBlock(message, {self<LDPlayer>()}, nullptr);
}

void LDPlayer::postChangeNotification() {
    // Each call drops the pending timer and starts a new one: calls at 0, 0.05 and 0.08 s post
    // once, at about 0.18 s. Calls that keep coming less than 0.1 s apart keep putting the notice
    // off.
    _changeNotice.cancel();
    auto me = self<LDPlayer>();
    _changeNotice = SysQueue::main()->after(
        0.1, [me] { SysNotificationCenter::defaultCenter().post(LDPlayerDidChangeNotificationName, me); });
}

void LDPlayer::sendFriendRequestWithMessageWithCompletionHandler(const std::optional<std::string>& message,
                                                                 ErrorHandler handler) {
    LDLocalPlayer::localPlayer()->sendFriendRequestToPlayerWithMessageWithCompletionHandler(self<LDPlayer>(), message,
                                                                                            std::move(handler));
}

} // namespace ludora
