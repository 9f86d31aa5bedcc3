#pragma once

#include "ludora/core/daemon/LDDataRequest.h"
#include "ludora/core/records/LDAuthenticateResponse.h"

namespace ludora {

/// Signs the local player in: with an account name and password, or silently
/// with the account that the device's daemon holds. Its answer updates the local
/// player, the current game and the preferences before the handler runs.
class LDAuthenticatePlayerRequest : public LDDataRequest {
public:
    /// The account name to sign in with; the answer's account name replaces it.
    std::optional<std::string> username;
    std::optional<std::string> password;
    /// Only checks the password: the answer changes nothing outside the request.
    bool validatePasswordOnly = false;
    /// From the answer: an alert that the sign-in asks to show.
    std::optional<SysDictionary> alertDictionary;
    /// From the answer: sign-in prompts are switched off.
    bool loginDisabled = false;

    std::string key() const override { return "ld-authenticate-user"; }
    /// The credentials when both are set; no body otherwise.
    std::optional<SysDictionary> request() const override;
    /// The answers made here are of a class of their own, so that they are told from the daemon's.
    LDResponseClass responseClass() const override;
    bool authenticationRequired() const override { return false; }
    bool shouldProcessInBackground() const override { return true; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;

private:
    void applyAnswer(LDAuthenticateResponse& answer);
};

} // namespace ludora
