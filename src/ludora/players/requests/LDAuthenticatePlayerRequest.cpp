#include "ludora/players/requests/LDAuthenticatePlayerRequest.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

namespace {

/// The answers that the library makes itself (cancelled, no daemon, unreadable): they carry no
/// settings of the service, so they must not overwrite any.
class LDLibraryAuthenticateResponse : public LDAuthenticateResponse {};

bool signsOut(const Ref<SysError>& error) {
    if (!error || error->domain() != LDErrorDomain)
        return false;
    auto code = static_cast<LDErrorCode>(error->code());
    return code == LDErrorCode::InvalidCredentials || code == LDErrorCode::NotAuthenticated ||
           code == LDErrorCode::GameUnrecognized;
}

} // namespace

std::optional<SysDictionary> LDAuthenticatePlayerRequest::request() const {
    if (!username || !password)
        return std::nullopt;
    return SysDictionary{
        {"username", *username}, {"password", *password}, {"validatePasswordOnly", validatePasswordOnly}};
}

LDResponseClass LDAuthenticatePlayerRequest::responseClass() const {
    return [] {
        return Ref<LDResponse>(make<LDLibraryAuthenticateResponse>());
    };
}

void LDAuthenticatePlayerRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    auto answer = std::dynamic_pointer_cast<LDAuthenticateResponse>(response);
    if (!answer) { // an answer of another class carries its error only
        answer = make<LDLibraryAuthenticateResponse>();
        answer->error = response ? response->error : userErrorForCodeUnderlyingError(LDErrorCode::Unknown);
    }
    if (!validatePasswordOnly)
        applyAnswer(*answer);
    LDDataRequest::handleResponseFromServer(answer);
}

void LDAuthenticatePlayerRequest::applyAnswer(LDAuthenticateResponse& answer) {
    const bool madeHere = dynamic_cast<LDLibraryAuthenticateResponse*>(&answer) != nullptr;
    auto player = LDLocalPlayer::localPlayer();
    const bool wasSignedIn = player->isAuthenticated();
    alertDictionary = answer.alertDictionary;
    loginDisabled = answer.loginDisabled;
    if (!madeHere)
        LDGame::currentGame()->setSandboxed(answer.sandboxed);
    if (answer.accountName) {
        username = answer.accountName;
        player->internal()->accountName = answer.accountName;
    }
    if (!madeHere) {
        auto preferences = LDPreferences::sharedPreferences();
        // A failed sign-in says nothing of the limits: keeping them keeps match requests possible.
        if (!answer.error) {
            preferences->setMaxDefaultPlayersP2P(answer.maxPlayersP2P);
            preferences->setMaxDefaultPlayersHosted(answer.maxPlayersHosted);
            preferences->setMaxDefaultPlayersTurnBased(answer.maxPlayersTurnBased);
        }
        preferences->setHTTPShouldUsePipelining(answer.shouldUsePipelining);
    }
    auto record = answer.result.object<LDPlayerInternal>();
    if (record)
        player->setInternalWithFriends(record, record->friends);
    if (answer.game)
        LDGame::currentGame()->setInternal(answer.game);

    bool signedIn = player->playerID() && player->alias() && !signsOut(answer.error);
    // An error without a player proves nothing: the record left from an earlier sign-in must
    // not sign in a player who has been signed out since.
    if (answer.error && !record && !wasSignedIn)
        signedIn = false;
    if (!signedIn && !answer.error)
        answer.error = userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated);
    player->setAuthenticated(signedIn);
    player->postChangeNotification();
}

} // namespace ludora
