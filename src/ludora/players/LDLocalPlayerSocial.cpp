// The local player's social operations: status, e-mail, friend requests,
// friends and recommendations.

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/store/SysStoreDevice.h"
#include "ludora/players/LDFriendRequest.h"
#include "ludora/players/LDGameRecommendation.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDSignInQuestions.h"
#include "ludora/players/requests/LDAddEmailRequest.h"
#include "ludora/players/requests/LDGetFriendRecommendationsDataRequest.h"
#include "ludora/players/requests/LDGetGameRecommendationsDataRequest.h"
#include "ludora/players/requests/LDGetIncomingFriendRequestsDataRequest.h"
#include "ludora/players/requests/LDRemoveFriendsDataRequest.h"
#include "ludora/players/requests/LDSendFriendRequestDataRequest.h"
#include "ludora/players/requests/LDSetStatusRequest.h"

namespace ludora {

namespace {

/// The service status under an e-mail answer's error that asks for the account's password again.
constexpr std::int64_t kPasswordNeededStatus = 5000;

void callOnMain(const LDPlayer::ErrorHandler& handler, const Ref<SysError>& error) {
    if (handler)
        SysQueue::main()->async([handler, error] { handler(error); });
}

SysArray textsOf(const std::vector<std::string>& texts) {
    return SysArray(texts.begin(), texts.end());
}

Ref<LDSendFriendRequestDataRequest> friendRequest(LDFriendRequestRecipientType type, SysValue recipients,
                                                  const std::optional<std::string>& message) {
    auto request = make<LDSendFriendRequestDataRequest>();
    request->recipientType = type;
    request->recipients = std::move(recipients);
    request->message = message;
    return request;
}

} // namespace

void LDLocalPlayer::setStatus(std::optional<std::string> status) {
    setStatusWithCompletionHandler(std::move(status), nullptr);
}

void LDLocalPlayer::setStatusWithCompletionHandler(std::optional<std::string> status, ErrorHandler handler) {
    auto kept = this->status();
    LDPlayer::setStatus(status);
    auto request = make<LDSetStatusRequest>();
    request->status = std::move(status);
    auto me = self<LDLocalPlayer>();
    request->setCompletionBlock([me, kept, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (answer->error)
            me->LDPlayer::setStatus(kept);
        if (handler)
            handler(answer->error);
        me->postChangeNotification();
    });
    request->send();
}

void LDLocalPlayer::addEmailWithCompletionHandler(const std::string& address, ErrorHandler handler) {
    if (isUnderage()) {
        callOnMain(handler, userErrorForCodeUnderlyingError(LDErrorCode::Underage));
        return;
    }
    auto request = make<LDAddEmailRequest>();
    request->email = address;
    auto me = self<LDLocalPlayer>();
    request->setCompletionBlock([me, address, handler](const Ref<LDResponse>& answer) {
        auto underlying = answer->error ? answer->error->underlyingError() : nullptr;
        if (!underlying || underlying->code() != kPasswordNeededStatus)
            return callOnMain(handler, answer->error);
        // The service wants the password again: once it has been given, the address goes again.
        me->authenticateCurrentAccountWithCompletionHandler([address, handler](const Ref<SysError>& error) {
            if (error)
                return callOnMain(handler, error);
            auto again = make<LDAddEmailRequest>();
            again->email = address;
            again->setCompletionBlock([handler](const Ref<LDResponse>& second) { callOnMain(handler, second->error); });
            again->send();
        });
    });
    request->send();
}

void LDLocalPlayer::loadProfilePiecesWithCompletionHandler(std::uint32_t pieces, ErrorHandler handler) {
    LDPlayer::loadProfilePiecesWithCompletionHandler(pieces & ~std::uint32_t(16), std::move(handler));
}

void LDLocalPlayer::loadFriendRecommendationsWithCompletionHandler(FriendRecommendationsHandler handler) {
    auto request = make<LDGetFriendRecommendationsDataRequest>();
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (!handler)
            return;
        if (answer->error) {
            handler(std::nullopt, std::nullopt, answer->error);
            return;
        }
        auto records =
            LDFieldCoding<std::optional<std::vector<Ref<LDFriendRecommendationInternal>>>>::fromValue(&answer->result);
        if (!records || records->empty()) {
            // No recommendation is an answer, not a failure.
            handler(std::nullopt, std::nullopt, nullptr);
            return;
        }
        std::vector<std::string> identifiers;
        for (const auto& record : *records)
            identifiers.push_back(record->playerID.value_or(std::string()));
        loadPlayersForIdentifiersWithPiecesWithCompletionHandler(
            identifiers, 2,
            [handler, records](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>& error) {
                handler(players, records, error);
            });
    });
    request->send();
}

std::optional<std::string> LDLocalPlayer::melodexAccountName() {
    return SysStoreDevice::currentDevice()->activeAccountName();
}

void LDLocalPlayer::loadGameRecommendationsWithCompletionHandler(GameRecommendationsHandler handler) {
    if (!melodexAccountName()) {
        if (handler)
            SysQueue::main()->async([handler = std::move(handler)] { handler(std::nullopt, nullptr); });
        return;
    }
    auto request = make<LDGetGameRecommendationsDataRequest>();
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (!handler)
            return;
        SysQueue::global()->async([handler, answer] {
            std::optional<std::vector<Ref<LDGameRecommendation>>> recommendations;
            if (const SysArray* items = answer->result.array())
                for (const auto& item : *items)
                    if (auto record = item.object<LDGameRecommendationInternal>()) {
                        if (!recommendations)
                            recommendations.emplace();
                        recommendations->push_back(make<LDGameRecommendation>(record));
                    }
            SysQueue::main()->async(
                [handler, recommendations, error = answer->error] { handler(recommendations, error); });
        });
    });
    request->send();
}

void LDLocalPlayer::loadFriendRequests(FriendRequestsHandler handler) {
    auto request = make<LDGetIncomingFriendRequestsDataRequest>();
    auto me = self<LDLocalPlayer>();
    request->setCompletionBlock([me, handler = std::move(handler)](const Ref<LDResponse>& answer) {
        SysQueue::global()->async([me, handler, answer] {
            std::optional<std::vector<Ref<LDFriendRequest>>> requests;
            if (const SysArray* records = answer->result.array())
                for (const auto& item : *records)
                    if (auto record = item.object<LDFriendRequestInternal>()) {
                        if (!requests)
                            requests.emplace();
                        requests->push_back(make<LDFriendRequest>(record));
                    }
            SysQueue::main()->async([me, handler, requests, error = answer->error] {
                me->_friendRequests = requests;
                if (handler)
                    handler(requests, error);
            });
        });
    });
    request->send();
}

Ref<LDFriendRequest> LDLocalPlayer::friendRequestForPlayerID(const std::string& playerID) const {
    if (_friendRequests)
        for (const auto& request : *_friendRequests)
            if (request->playerID() == playerID)
                return request;
    return nullptr;
}

void LDLocalPlayer::removeFriendRequestForPlayerID(const std::string& playerID) {
    auto found = friendRequestForPlayerID(playerID);
    if (!found)
        return;
    std::vector<Ref<LDFriendRequest>> rest;
    for (const auto& request : *_friendRequests)
        if (request != found)
            rest.push_back(request);
    _friendRequests = std::move(rest);
}

void LDLocalPlayer::removeFriendBlock(const Ref<LDPlayer>& player, ErrorHandler handler) {
    auto request = make<LDRemoveFriendsDataRequest>();
    request->player = player;
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (handler)
            handler(answer->error);
    });
    request->send();
}

void LDLocalPlayer::sendFriendRequest(const Ref<LDSendFriendRequestDataRequest>& request,
                                      FriendRequestResultsHandler handler) {
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (handler)
            handler(answer->result, answer->error);
    });
    request->send();
}

void LDLocalPlayer::sendFriendRequestToPlayersBlock(const std::optional<std::string>& message,
                                                    const std::vector<Ref<LDPlayer>>& players,
                                                    FriendRequestResultsHandler handler) {
    SysArray recipients(players.begin(), players.end());
    sendFriendRequest(friendRequest(LDFriendRequestRecipientType::Players, std::move(recipients), message),
                      std::move(handler));
}

void LDLocalPlayer::sendFriendRequestToAliasesBlock(const std::optional<std::string>& message,
                                                    const std::vector<std::string>& aliases,
                                                    FriendRequestResultsHandler handler) {
    sendFriendRequest(friendRequest(LDFriendRequestRecipientType::Aliases, textsOf(aliases), message),
                      std::move(handler));
}

void LDLocalPlayer::sendFriendRequestToEmailAddressesBlock(const std::optional<std::string>& message,
                                                           const std::vector<std::string>& addresses,
                                                           FriendRequestResultsHandler handler) {
    sendFriendRequest(friendRequest(LDFriendRequestRecipientType::EmailAddresses, textsOf(addresses), message),
                      std::move(handler));
}

void LDLocalPlayer::sendFriendRequestToAliasesPlayersEmailAddressesRidBlock(const std::optional<std::string>& message,
                                                                            const std::vector<std::string>& aliases,
                                                                            const std::vector<std::string>& playerIDs,
                                                                            const std::vector<std::string>& addresses,
                                                                            std::optional<std::int64_t> rid,
                                                                            FriendRequestResultsHandler handler) {
    if (aliases.empty() && playerIDs.empty() && addresses.empty()) {
        LD_LOG(LDLogBitError, "nothing to send, so doing nothing");
        return;
    }
    SysDictionary mix;
    if (!aliases.empty())
        mix[LDFriendRequestAliases] = textsOf(aliases);
    if (!playerIDs.empty())
        mix[LDFriendRequestPlayerIDs] = textsOf(playerIDs);
    if (!addresses.empty())
        mix[LDFriendRequestEmailAddresses] = textsOf(addresses);
    auto request = friendRequest(LDFriendRequestRecipientType::Mixed, std::move(mix), message);
    request->rid = rid;
    sendFriendRequest(request, std::move(handler));
}

void LDLocalPlayer::sendFriendRequestToEmailMessageWithCompletionHandler(const std::string& address,
                                                                         const std::optional<std::string>& message,
                                                                         ErrorHandler handler) {
    auto request = friendRequest(LDFriendRequestRecipientType::EmailAddresses, SysArray{address}, message);
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (handler)
            handler(answer->error);
    });
    alertAndSendFriendRequestDestination(request, address);
}

void LDLocalPlayer::sendFriendRequestToAliasMessageWithCompletionHandler(const std::string& alias,
                                                                         const std::optional<std::string>& message,
                                                                         ErrorHandler handler) {
    auto request = friendRequest(LDFriendRequestRecipientType::Aliases, SysArray{alias}, message);
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (handler)
            handler(answer->error);
    });
    alertAndSendFriendRequestDestination(request, alias);
}

void LDLocalPlayer::sendFriendRequestToPlayerWithMessageWithCompletionHandler(const Ref<LDPlayer>& player,
                                                                              const std::optional<std::string>& message,
                                                                              ErrorHandler handler) {
    auto request = friendRequest(LDFriendRequestRecipientType::Players, SysArray{SysValue(player)}, message);
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& answer) {
        if (handler)
            handler(answer->error);
    });
    alertAndSendFriendRequestDestination(request, player ? player->alias().value_or(std::string()) : std::string());
}

std::uint64_t LDLocalPlayer::alertAndSendFriendRequestDestination(Ref<LDSendFriendRequestDataRequest> request,
                                                                  const std::string& destination) {
    // An earlier request still waiting is dropped unsent: its confirmation can no longer send anything.
    _pendingFriendRequest = std::move(request);
    std::uint64_t confirmation = ++_friendRequestConfirmation;
    if (auto confirm = LDSignInQuestions::current().confirmFriendRequest)
        confirm(confirmation, destination);
    return confirmation;
}

void LDLocalPlayer::answerFriendRequestConfirmation(std::uint64_t confirmation, bool send) {
    if (confirmation != _friendRequestConfirmation || !_pendingFriendRequest)
        return;
    auto request = std::move(_pendingFriendRequest);
    _pendingFriendRequest = nullptr;
    if (send)
        request->send();
}

} // namespace ludora
