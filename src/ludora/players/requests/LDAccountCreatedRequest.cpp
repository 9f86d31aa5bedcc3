#include "ludora/players/requests/LDAccountCreatedRequest.h"

#include "ludora/players/LDGame.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

std::optional<SysDictionary> LDAccountCreatedRequest::request() const {
    SysDictionary body;
    if (!playerID || !authToken)
        return body;
    body["LDAuthenticatedPlayerKeyV2"] = *playerID;
    body["LDAuthenticatedTokenKeyV2"] = *authToken;
    if (accountName)
        body["username"] = *accountName;
    if (alias)
        body["alias"] = *alias;
    body["finished"] = authenticateFinished;
    return body;
}

void LDAccountCreatedRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    auto answer = std::dynamic_pointer_cast<LDAuthenticateResponse>(response);
    if (authenticateFinished && answer) {
        if (answer->game)
            LDGame::currentGame()->setInternal(answer->game);
        auto player = LDLocalPlayer::localPlayer();
        if (auto record = answer->result.object<LDPlayerInternal>())
            player->setInternalWithFriends(record, record->friends);
        player->postChangeNotification();
    }
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
