#pragma once

// The keys of the account that arenad serves itself, or carries to the service
// and then keeps what the answer says: signing in (with a password, silently
// with the held account, or offline from what was kept), the account that a
// web page made, signing out and the cancelled sign-in prompt.

#include "ArenadDispatch.h"

namespace ludora::arenad {

/// "ld-authenticate-user".
Ref<LDResponse> signIn(const SysDictionary& header, const std::optional<SysValue>& body, const ArenadClient& client);
/// "LDSetupAccountHandler": signs the device in with the parameters' "username" and "password".
Ref<LDResponse> setupAccount(const SysDictionary& header, const std::optional<SysValue>& body,
                             const ArenadClient& client);
/// "LDAccountCreatedRequest": checks the token with the service, then keeps the account.
Ref<LDResponse> accountCreated(const SysDictionary& header, const std::optional<SysValue>& body,
                               const ArenadClient& client);
/// "ld-logout-user": forgets the account and tells the device's other processes.
Ref<LDResponse> signOut(const SysDictionary& header, const std::optional<SysValue>& body, const ArenadClient& client);
/// "LDAccountEditedRequest": the account page changed the player's names; the kept account follows.
Ref<LDResponse> accountEdited(const SysDictionary& header, const std::optional<SysValue>& body,
                              const ArenadClient& client);
/// "LDUserCancelledAuthenticateRequest": answers whether the game's prompts are now off.
Ref<LDResponse> userCancelled(const SysDictionary& header, const std::optional<SysValue>& body,
                              const ArenadClient& client);

/// The notice that the device's account is gone.
inline constexpr const char* ArenadLocalUserResetNotice = "LDLocalUserReset";

} // namespace ludora::arenad
