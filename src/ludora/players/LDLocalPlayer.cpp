#include "ludora/players/LDLocalPlayer.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/look/theme/LDServiceApplication.h"
#include "ludora/players/LDAddressBook.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDSignInQuestions.h"
#include "ludora/players/requests/LDAuthenticatePlayerRequest.h"

namespace ludora {

namespace {

/// The request layer's view of the local player.
class LocalPlayerAuthentication : public LDPlayerAuthentication {
public:
    explicit LocalPlayerAuthentication(Ref<LDLocalPlayer> player)
        : _player(std::move(player)) {}
    bool isAuthenticated() const override { return _player->isAuthenticated(); }
    bool isAuthenticating() const override { return _player->isAuthenticating(); }
    Ref<SysObject> notificationObject() const override { return _player; }

private:
    Ref<LDLocalPlayer> _player;
};

} // namespace

Ref<LDLocalPlayer> LDLocalPlayer::localPlayer() {
    static auto* player = [] {
        auto* made = new Ref<LDLocalPlayer>(make<LDLocalPlayer>());
        LDPlayerAuthentication::setCurrent(std::make_shared<LocalPlayerAuthentication>(*made));
        LDSetServiceApplicationQuery([] { return LDGame::isArenet(); });
        return made;
    }();
    return *player;
}

LDLocalPlayer::LDLocalPlayer() = default;

LDLocalPlayer::~LDLocalPlayer() = default;

void LDLocalPlayer::didConstruct() {
    LDPlayer::didConstruct();
    observeDaemonNotices();
}

void LDLocalPlayer::observeDaemonNotices() {
    auto& center = SysNotificationCenter::defaultCenter();
    Ref<SysObject> daemon = LDDaemonNoticeCenter();
    WeakRef<LDLocalPlayer> weak = self<LDLocalPlayer>();
    auto on = [&](const char* name, void (LDLocalPlayer::*handler)(const SysNotification&), const SysObject* sender) {
        _subscriptions.push_back(center.addObserver(name, sender, [weak, handler](const SysNotification& notice) {
            if (auto player = weak.lock())
                (player.get()->*handler)(notice);
        }));
    };
    auto resetHandler = [](LDLocalPlayer& player, const SysNotification&) {
        player.reset();
    };
    _subscriptions.push_back(
        center.addObserver(LDLocalUserResetNotification, daemon.get(), [weak, resetHandler](const SysNotification& n) {
            if (auto player = weak.lock())
                resetHandler(*player, n);
        }));
    on(LDAcceptedGameInviteNotification, &LDLocalPlayer::daemonFetchGameInvite, daemon.get());
    on(LDPlayersToInviteNotification, &LDLocalPlayer::daemonFetchGameInvite, daemon.get());
    on(LDCancelledGameInviteNotification, &LDLocalPlayer::daemonCancelledGameInvite, daemon.get());
    on(LDAcceptGameInviteNotification, &LDLocalPlayer::daemonInviteeRespondedToGameInvite, daemon.get());
    on(LDDeclineGameInviteNotification, &LDLocalPlayer::daemonInviteeRespondedToGameInvite, daemon.get());
    on(LDInvalidatedCacheNotificationName, &LDLocalPlayer::invalidatedCache, daemon.get());
    on(LDAcceptedTurnBasedGameEventNotification, &LDLocalPlayer::daemonFetchTurnBasedEvent, daemon.get());
    _subscriptions.push_back(
        center.addObserver(SysApplicationWillEnterForegroundNotification, nullptr, [weak](const SysNotification&) {
            if (auto player = weak.lock())
                player->applicationWillEnterForeground();
        }));
    LDStartDaemonNoticeDelivery();
}

void LDLocalPlayer::setAuthenticatedPostNotification(bool authenticated, bool post) {
    _authenticated = authenticated;
    if (post)
        SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName,
                                                    self<LDLocalPlayer>());
}

std::optional<std::string> LDLocalPlayer::displayNameWithIdentifiableNameQuoteAlias(bool, bool) const {
    return LDLocalizedString("ME");
}

void LDLocalPlayer::setInternalWithFriends(Ref<LDPlayerInternal> internal,
                                           std::optional<std::vector<std::string>> friends) {
    setInternal(std::move(internal));
    setFriends(std::move(friends));
}

void LDLocalPlayer::setFriends(std::optional<std::vector<std::string>> friends) {
    _friendTestSet.clear();
    if (friends)
        _friendTestSet.insert(friends->begin(), friends->end());
    LDPlayer::setFriends(std::move(friends));
}

bool LDLocalPlayer::isPlayerAFriend(const Ref<LDPlayer>& player) const {
    if (!player)
        return false;
    auto identifier = player->playerID();
    return identifier && _friendTestSet.count(*identifier) > 0;
}

void LDLocalPlayer::addPlayerAsFriend(const Ref<LDPlayer>& player) {
    if (!player || isPlayerAFriend(player))
        return;
    auto identifier = player->playerID();
    if (!identifier)
        return;
    _friendTestSet.insert(*identifier);
    auto list = friends().value_or(std::vector<std::string>{});
    list.push_back(*identifier);
    LDPlayer::setFriends(std::move(list));
}

void LDLocalPlayer::reset() {
    setAuthenticated(false);
    auto record = LDPlayerInternal::internalRepresentation();
    record->accountName = accountName();
    setInternal(std::move(record));
    auto me = self<LDLocalPlayer>();
    SysQueue::main()->async([me] { me->postChangeNotification(); });
}

std::optional<std::string> LDLocalPlayer::daemonAccountName() {
    return LDDaemonTextAnswer(LDSendGetAccountName, LDDataRequest::requestPort());
}

bool LDLocalPlayer::hasAuthenticatedAccount() {
    std::int32_t answer = 0;
    LDSendHasAuthenticatedAccount(LDDataRequest::requestPort(), &answer); // a failed call leaves the answer 0
    return (answer & 0xFF) != 0;
}

Ref<LDAddressBook> LDLocalPlayer::addressBook() {
    if (!_addressBook)
        _addressBook = make<LDAddressBook>();
    return _addressBook;
}

bool LDLocalPlayer::hasEmailAddress(const std::string& address) const {
    if (auto entries = emails())
        for (const auto& entry : *entries)
            if (entry && entry->address == address)
                return true;
    return false;
}

bool LDLocalPlayer::alertUserInStoreDemoModeEnabled() const {
    if (!LDPreferences::sharedPreferences()->isStoreDemoModeEnabled())
        return false;
    if (auto alert = LDSignInQuestions::current().alertStoreDemoMode)
        alert();
    return true;
}

} // namespace ludora
