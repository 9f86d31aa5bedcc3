#include "ArenadDispatch.h"

#include "ArenadCodec.h"
#include "ArenadDevice.h"
#include "ArenadEcho.h"
#include "ArenadImages.h"
#include "ArenadInvitations.h"
#include "ArenadMatchmaking.h"
#include "ArenadSignIn.h"
#include "ArenadStatus.h"
#include "ArenadStoreBag.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysLog.h"

#include <cstdlib>

namespace ludora::arenad {

namespace {

Ref<LDResponse> failure(LDErrorCode code, std::string reason) {
    SysDictionary info{{SysLocalizedFailureReasonErrorKey, SysValue(std::move(reason))}};
    return LDResponse::responseWithError(
        SysError::make(LDErrorDomain, static_cast<std::int64_t>(code), std::move(info)));
}

Ref<LDResponse> forward(std::string_view key, const SysDictionary& header, const std::optional<SysValue>& body,
                        const ArenadClient& client, const ArenadDispatch::Sent& sent) {
    ArenadDevice& device = ArenadDevice::shared();
    return ArenadForward(device.link(), key, header, body, device.callerFor(client), sent).answer;
}

// "ld-remove-game": the service forgets the game's history, and arenad what it kept for the game.
Ref<LDResponse> removeGame(const SysDictionary& header, const std::optional<SysValue>& body,
                           const ArenadClient& client) {
    Ref<LDResponse> answer = forward("ld-remove-game", header, body, client, nullptr);
    const SysValue* game = body ? (*body)["game"] : nullptr;
    const SysValue* bundle = game ? (*game)["bundle-id"] : nullptr;
    if (bundle && bundle->string())
        ArenadDevice::shared().account().forgetGame(*bundle->string());
    return answer;
}

constexpr std::string_view ServiceKeyPrefix = "ld-";

} // namespace

const ArenadDispatch& ArenadDispatch::shared() {
    static auto* dispatch = new ArenadDispatch;
    return *dispatch;
}

ArenadDispatch::ArenadDispatch() {
    _handlers.emplace("LDGetStoreBagValuesRequest", storeBagValues);
    _handlers.emplace("ld-authenticate-user", signIn);
    _handlers.emplace("ld-logout-user", signOut);
    _handlers.emplace("ld-remove-game", removeGame);
    _handlers.emplace("LDSetupAccountHandler", setupAccount);
    _handlers.emplace("LDAccountCreatedRequest", accountCreated);
    _handlers.emplace("LDAccountEditedRequest", accountEdited);
    _handlers.emplace("LDUserCancelledAuthenticateRequest", userCancelled);
    // The device shows no notices of its own, so there are none to clear.
    _handlers.emplace("LDClearNotificationsDataRequest", [](const SysDictionary&, const std::optional<SysValue>&,
                                                            const ArenadClient&) { return LDResponse::response(); });
    _handlers.emplace("LDLoadImageRequest", loadImage);
    _handlers.emplace("LDCachePhotoRequest", cachePhoto);
    _handlers.emplace(ArenadStatusKey, deviceStatus);
    _handlers.emplace("LDIsPushEnabledRequest", ArenadIsPushEnabled);
    // Only the device's user answers an invitation, through a bulletin response; never a game.
    _handlers.emplace("ld-answer-invitation",
                      [](const SysDictionary&, const std::optional<SysValue>&, const ArenadClient&) {
                          return failure(LDErrorCode::InvalidParameter, "an invitation is answered outside the game");
                      });
    _handlers.emplace("LDShowNotificationSettingsRequest", ArenadShowNotificationSettings);
    // The echo serves no game; a daemon answers it only when started for diagnosis.
    if (const char* diagnostics = std::getenv("LUDORA_ARENAD_DIAGNOSTICS"); diagnostics && *diagnostics == '1')
        _handlers.emplace("LDDelayedEchoRequest", delayedEcho);
}

std::string ArenadDispatch::keyOf(const SysData& headerBytes) {
    auto header = readRequestHeader(headerBytes);
    if (!header)
        return {};
    auto found = header->find("header-key");
    return found != header->end() && found->second.string() ? *found->second.string() : std::string();
}

bool ArenadDispatch::changesAccount(std::string_view key) {
    return key == "ld-authenticate-user" || key == "ld-logout-user" || key == "LDAccountCreatedRequest" ||
           key == "LDSetupAccountHandler";
}

bool ArenadDispatch::answersAtOnce(std::string_view key) {
    return key == "LDGetStoreBagValuesRequest" || key == "LDClearNotificationsDataRequest";
}

SysData ArenadDispatch::answer(const SysData& headerBytes, const SysData& bodyBytes, const ArenadClient& client,
                               const Sent& sent) const {
    Ref<LDResponse> answer;
    auto header = readRequestHeader(headerBytes);
    const std::string* key = nullptr;
    if (header)
        if (auto found = header->find("header-key"); found != header->end())
            key = found->second.string();
    if (!key) {
        answer = failure(LDErrorCode::InvalidParameter, "unreadable request header");
    } else if (auto handler = _handlers.find(*key); handler != _handlers.end()) {
        // A picture may take a while and changes nothing: the next request need not wait for it.
        if (sent && *key == "LDLoadImageRequest")
            sent();
        answer = handler->second(*header, readRequestBody(bodyBytes), client);
    } else if (*key == "ld-request-match") {
        answer = ArenadRequestMatch(*header, readRequestBody(bodyBytes), client, sent);
    } else if (*key == "ld-cancel-match" || *key == "ld-set-profile-image") {
        // The next request waits until the service has answered this one: the search that a cancel makes way
        // for could otherwise be ended by it, and the profile that follows a new photo could be read before
        // the photo is stored, without its new addresses.
        answer = forward(*key, *header, readRequestBody(bodyBytes), client, nullptr);
    } else if (key->compare(0, ServiceKeyPrefix.size(), ServiceKeyPrefix) == 0) {
        answer = forward(*key, *header, readRequestBody(bodyBytes), client, sent);
    } else {
        SysLog::write("arenad: unknown request " + *key);
        answer = failure(LDErrorCode::Unknown, "unknown request " + *key);
    }
    if (!answer)
        answer = failure(LDErrorCode::Unknown, "no answer");
    return archiveAnswer(answer);
}

} // namespace ludora::arenad
