#include "ludora/players/requests/LDAccountEditedRequest.h"

#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

std::optional<SysDictionary> LDAccountEditedRequest::request() const {
    SysDictionary body;
    if (alias)
        body["alias"] = *alias;
    if (accountName)
        body["username"] = *accountName;
    if (firstName)
        body["first-name"] = *firstName;
    if (lastName)
        body["last-name"] = *lastName;
    return body;
}

void LDAccountEditedRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response && !response->error) {
        auto player = LDLocalPlayer::localPlayer();
        auto& record = *player->internal();
        if (alias)
            record.alias = alias;
        if (accountName)
            record.accountName = accountName;
        if (firstName)
            record.firstName = firstName;
        if (lastName)
            record.lastName = lastName;
        player->postChangeNotification();
    }
    LDDataRequest::handleResponseFromServer(response);
}

} // namespace ludora
