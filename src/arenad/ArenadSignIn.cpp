#include "ArenadSignIn.h"

#include "ArenadDevice.h"
#include "ArenadValues.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/records/LDAuthenticateResponse.h"
#include "ludora/host/base/SysLog.h"

namespace ludora::arenad {

namespace {

constexpr const char* SignInKey = "ld-authenticate-user";

std::optional<std::string> textIn(const std::optional<SysValue>& body, std::string_view key) {
    const SysValue* value = body ? (*body)[key] : nullptr;
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

Ref<LDAuthenticateResponse> signInAnswer(Ref<LDResponse> answer) {
    auto signIn = std::dynamic_pointer_cast<LDAuthenticateResponse>(answer);
    if (signIn)
        signIn->authToken.reset(); // the device's token stays in arenad
    return signIn;
}

Ref<LDResponse> failure(LDErrorCode code, const std::string& reason, const std::string& bundle) {
    Ref<SysError> error = userErrorForCodeUnderlyingError(code);
    SysDictionary info = error->userInfo().value_or(SysDictionary());
    info[SysLocalizedFailureReasonErrorKey] = reason;
    auto answer = LDAuthenticateResponse::responseWithError(SysError::make(LDErrorDomain, error->code(), info));
    answer->loginDisabled = ArenadDevice::shared().account().promptsOff(bundle);
    answer->maxPlayersP2P = 4;
    answer->maxPlayersHosted = 16;
    answer->maxPlayersTurnBased = 16;
    return answer;
}

SysDictionary headerFor(const SysDictionary& header, const char* key) {
    SysDictionary copy = header;
    copy["header-key"] = key;
    return copy;
}

// The sign-in that the service accepted: the account, the player and the game, kept for next time.
void keep(const ArenadForwarded& forwarded, const ArenadClient& client, std::string token) {
    ArenadDevice& device = ArenadDevice::shared();
    SysValue reply(forwarded.reply);
    const SysValue* result = reply["result"];
    if (!result || !result->dictionary())
        return;
    const SysDictionary& player = *result->dictionary();
    if (const SysValue* pushToken = reply["pushToken"]; pushToken && pushToken->data() && !pushToken->data()->empty())
        device.account().setPushToken(*pushToken->data());
    ArenadHeldAccount account{ArenadText(player, "playerID"), std::move(token),
                              ArenadText(forwarded.reply, "accountName"), ArenadText(player, "alias"), player};
    if (account.accountName.empty())
        account.accountName = ArenadText(player, "accountName");
    if (account.playerID.empty() || account.token.empty())
        return;
    auto before = device.account().held();
    bool changed = !before || before->playerID != account.playerID || before->token != account.token;
    device.account().hold(account);
    if (const SysValue* game = reply["game"]; game && game->dictionary())
        device.account().setGame(client.identity.bundleIdentifier, *game->dictionary());
    device.account().promptsOn(client.identity.bundleIdentifier);
    // Another player took the device: the processes that showed the earlier one sign it out.
    if (before && before->playerID != account.playerID)
        device.post(ArenadLocalUserResetNotice, {}, {client.processID, std::nullopt});
    if (changed)
        device.accountChanged();
}

Ref<LDResponse> withCredentials(const std::string& username, const std::string& password, bool validateOnly,
                                const SysDictionary& header, const ArenadClient& client) {
    ArenadDevice& device = ArenadDevice::shared();
    auto held = device.account().held();
    const std::string& bundle = client.identity.bundleIdentifier;
    // A password check is for the account that is signed in, and for no other.
    if (validateOnly && (!held || held->accountName != username))
        return failure(LDErrorCode::InvalidCredentials, "not the signed-in account", bundle);
    SysDictionary body{{"username", username}, {"password", password}, {"validatePasswordOnly", validateOnly}};
    // The held token goes too: the service replaces it with the new one, and checks a password against its account.
    ArenadForwarded forwarded =
        ArenadForward(device.link(), SignInKey, headerFor(header, SignInKey), body, device.callerFor(client));
    // The account waits for a page of its own: the store bag names it while that page runs.
    if (!validateOnly && (forwarded.status == 5029 || forwarded.status == 5047))
        device.account().setWaiting({ArenadText(forwarded.reply, "playerID"),
                                     ArenadText(forwarded.reply, "pendingToken"),
                                     ArenadText(forwarded.reply, "accountName")});
    // A new token is kept whatever else the answer says (a game the service does not know is still a sign-in).
    std::string token = ArenadText(forwarded.reply, "token");
    if (!token.empty()) {
        if (validateOnly)
            device.account().refreshToken(token);
        else
            keep(forwarded, client, token);
    }
    return signInAnswer(forwarded.answer);
}

// Signing in with what arenad kept, when the service cannot say.
Ref<LDResponse> offline(const ArenadHeldAccount& held, const ArenadClient& client, Ref<SysError> error) {
    auto answer = LDAuthenticateResponse::responseWithError(std::move(error));
    answer->result = ArenadRecordsFromValue(SysValue(held.player), &ArenadPlayerKind());
    answer->playerID = held.playerID;
    answer->accountName = held.accountName;
    if (auto game = ArenadDevice::shared().account().game(client.identity.bundleIdentifier))
        answer->game = ArenadRecordsFromValue(SysValue(*game), &ArenadGameKind()).object<LDGameInternal>();
    answer->maxPlayersP2P = 4;
    answer->maxPlayersHosted = 16;
    answer->maxPlayersTurnBased = 16;
    return answer;
}

Ref<LDResponse> silently(const SysDictionary& header, const ArenadClient& client) {
    ArenadDevice& device = ArenadDevice::shared();
    const std::string& bundle = client.identity.bundleIdentifier;
    auto held = device.account().held();
    if (!held)
        return failure(LDErrorCode::NotAuthenticated, "no account on this device", bundle);
    ArenadForwarded forwarded =
        ArenadForward(device.link(), SignInKey, headerFor(header, SignInKey), std::nullopt, device.callerFor(client));
    if (forwarded.unreachable)
        return offline(*held, client, forwarded.answer->error);
    if (forwarded.status == 5000) {
        // The service no longer takes the token (revoked, or the account gone): the device holds no account.
        SysLog::write("arenad: the service refused the device's token; the account is forgotten");
        if (device.account().forget())
            device.accountChanged();
        device.post(ArenadLocalUserResetNotice, {}, {client.processID, std::nullopt});
    } else if (forwarded.status == 0) {
        std::string token = ArenadText(forwarded.reply, "token");
        keep(forwarded, client, token.empty() ? held->token : token);
    }
    auto answer = signInAnswer(forwarded.answer);
    if (answer && answer->error && answer->error->is(LDErrorDomain, 6))
        answer->loginDisabled = device.account().promptsOff(bundle);
    return answer;
}

} // namespace

Ref<LDResponse> signIn(const SysDictionary& header, const std::optional<SysValue>& body, const ArenadClient& client) {
    auto username = textIn(body, "username");
    auto password = textIn(body, "password");
    if (!username || !password)
        return silently(header, client);
    const SysValue* validate = body ? (*body)["validatePasswordOnly"] : nullptr;
    return withCredentials(*username, *password, validate && validate->boolValue(), header, client);
}

Ref<LDResponse> setupAccount(const SysDictionary& header, const std::optional<SysValue>& body,
                             const ArenadClient& client) {
    auto username = textIn(body, "username");
    if (!username)
        username = textIn(body, "accountName");
    auto password = textIn(body, "password");
    auto answer = LDResponse::response();
    if (!username || !password) {
        answer->error = userErrorForCodeUnderlyingError(LDErrorCode::InvalidParameter);
        return answer;
    }
    // The device tool sets up the device's account, not a game's: it signs in naming no game, as the service
    // expects of such a caller (else it answers that it does not know the tool's own identifier as a game).
    ArenadClient tool = client;
    tool.identity.bundleIdentifier.clear();
    tool.identity.bundleVersion.clear();
    answer->error = withCredentials(*username, *password, false, header, tool)->error;
    return answer;
}

Ref<LDResponse> accountCreated(const SysDictionary& header, const std::optional<SysValue>& body,
                               const ArenadClient& client) {
    ArenadDevice& device = ArenadDevice::shared();
    const std::string& bundle = client.identity.bundleIdentifier;
    auto playerID = textIn(body, "LDAuthenticatedPlayerKeyV2");
    auto token = textIn(body, "LDAuthenticatedTokenKeyV2");
    if (!playerID || !token || playerID->empty() || token->empty())
        return failure(LDErrorCode::InvalidParameter, "a player and a token are needed", bundle);
    // The page's word is not enough: the service must take the token, and for that player.
    ArenadCaller caller = device.callerFor(client);
    caller.token = *token;
    ArenadForwarded forwarded =
        ArenadForward(device.link(), SignInKey, headerFor(header, SignInKey), std::nullopt, caller);
    if (forwarded.status == 0) {
        SysValue reply(forwarded.reply);
        const SysValue* result = reply["result"];
        std::string answered = result && result->dictionary() ? ArenadText(*result->dictionary(), "playerID") : "";
        if (answered != *playerID)
            return failure(LDErrorCode::InvalidCredentials, "the token is another player's", bundle);
        std::string fresh = ArenadText(forwarded.reply, "token");
        keep(forwarded, client, fresh.empty() ? *token : fresh);
    }
    return signInAnswer(forwarded.answer);
}

Ref<LDResponse> signOut(const SysDictionary& header, const std::optional<SysValue>& body, const ArenadClient& client) {
    ArenadDevice& device = ArenadDevice::shared();
    auto held = device.account().held();
    auto answer = LDResponse::response();
    if (held) {
        // The service forgets the token too; the device forgets the account whatever it answers.
        ArenadForwarded forwarded =
            ArenadForward(device.link(), "ld-logout-user", header, body, device.callerFor(client));
        if (forwarded.answer->error && !forwarded.unreachable)
            SysLog::write("arenad: the service did not take the sign-out; the device forgets the account anyway");
        device.account().forget();
        device.accountChanged();
    }
    // Every other process of the device signs out; the sender has done so already.
    device.post(ArenadLocalUserResetNotice, {}, {client.processID, std::nullopt});
    return answer;
}

Ref<LDResponse> accountEdited(const SysDictionary& header, const std::optional<SysValue>& body,
                              const ArenadClient& client) {
    ArenadAccount& account = ArenadDevice::shared().account();
    auto held = account.held();
    if (!held)
        return failure(LDErrorCode::NotAuthenticated, "no account on this device", client.identity.bundleIdentifier);
    // The page has changed them at the service already; what is kept for signing in offline follows.
    constexpr std::pair<const char*, const char*> fields[] = {
        {"alias", "alias"}, {"username", "accountName"}, {"first-name", "firstName"}, {"last-name", "lastName"}};
    for (const auto& [key, field] : fields)
        if (auto value = textIn(body, key))
            held->player[field] = *value;
    held->alias = ArenadText(held->player, "alias");
    if (auto name = textIn(body, "username"))
        held->accountName = *name;
    account.hold(std::move(*held));
    return LDResponse::response();
}

Ref<LDResponse> userCancelled(const SysDictionary& header, const std::optional<SysValue>& body,
                              const ArenadClient& client) {
    const SysValue* disable = body ? (*body)["disable"] : nullptr;
    bool off =
        ArenadDevice::shared().account().cancelled(client.identity.bundleIdentifier, disable && disable->boolValue());
    auto answer = LDResponse::response();
    answer->result = off;
    return answer;
}

} // namespace ludora::arenad
