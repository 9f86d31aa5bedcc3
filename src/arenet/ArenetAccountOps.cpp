// Accounts and sign-in: "ld-authenticate-user" and "ld-logout-user".

#include "ArenetDevices.h"
#include "ArenetOperations.h"
#include "ArenetRecords.h"
#include "ArenetService.h"
#include "ArenetTurnEvents.h"
#include "ArenetWire.h"

namespace ludora::arenet {

namespace {

// Texts of the alert that goes with a refused sign-in, by status.
SysDictionary refusalAlert(int status) {
    const char* body = "This account cannot sign in now.";
    switch (status) {
    case 5029:
        body = "This account must be authorized before it can sign in.";
        break;
    case 5046:
        body = "This account has been disabled.";
        break;
    case 5047:
        body = "The password of this account must be changed before it can sign in.";
        break;
    case 5048:
        body = "This account has been blocked.";
        break;
    }
    return {{"title", "Arenet"}, {"body", body}, {"button", "OK"}};
}

ArenetAnswer refused(const ArenetAccount& account) {
    int status = account.refusal();
    auto answer = ArenetAnswer::failure(status, std::string("the account is ") + ArenetAccounts::nameOf(account.state));
    answer.extras.emplace("alertDictionary", refusalAlert(status));
    return answer;
}

// A refusal after the right password names the account, so that the device can open the page that clears it:
// the password page by the account's name, the authorise page with a token of its own. That token is not the
// device's (it does not sign the device in); it opens only the authorise page while the account waits.
ArenetAnswer refusedWithPassword(ArenetCall& call, const ArenetAccount& account) {
    ArenetAnswer answer = refused(account);
    if (account.state != ArenetAccountState::Authorize && account.state != ArenetAccountState::ChangePassword)
        return answer;
    answer.extras.emplace("playerID", account.playerID);
    answer.extras.emplace("accountName", account.name);
    if (account.state == ArenetAccountState::Authorize) {
        std::lock_guard guard(call.service.database().lock());
        answer.extras.emplace("pendingToken",
                              ArenetAccounts::issueToken(call.service.database(), account.id, call.now));
    }
    return answer;
}

struct Credentials {
    std::string username;
    std::string password;
    bool validateOnly = false;
};

std::optional<Credentials> credentialsOf(const ArenetCall& call) {
    auto username = call.text("username");
    auto password = call.text("password");
    if (!username || !password)
        return std::nullopt;
    const SysValue* validate = call.field("validatePasswordOnly");
    return Credentials{*username, *password, validate && validate->boolValue()};
}

// Checks a name and password, slowing a name down after repeated misses. On success `account` is filled.
std::optional<ArenetAnswer> checkPassword(ArenetCall& call, const Credentials& credentials,
                                          std::optional<ArenetAccount>& account) {
    ArenetService& service = call.service;
    if (credentials.username.size() > 254 || credentials.password.size() > 1024)
        return ArenetAnswer::failure(ArenetStatus::WrongPassword, "wrong name or password");
    if (service.throttle().waitFor(credentials.username, call.now) > 0) {
        auto answer = ArenetAnswer::failure(ArenetStatus::TooManyTries, "too many wrong passwords; wait a while");
        answer.httpStatus = 429;
        return answer;
    }
    std::optional<std::string> hash;
    {
        std::lock_guard guard(service.database().lock());
        account = ArenetAccounts::byName(service.database(), credentials.username);
        if (!account)
            account = ArenetAccounts::byVerifiedEmail(service.database(), credentials.username);
        if (account)
            hash = ArenetAccounts::passwordHash(service.database(), account->id);
    }
    // An unknown name costs as much as a wrong password, so the time taken tells nothing.
    static const std::string* decoy =
        new std::string(ArenetAccounts::hashPassword("decoy", service.options().passwordCost));
    bool right = ArenetAccounts::verifyPassword(credentials.password, hash ? *hash : *decoy) && hash;
    if (!right) {
        service.throttle().failed(credentials.username, call.now);
        account.reset();
        return ArenetAnswer::failure(ArenetStatus::WrongPassword, "wrong name or password");
    }
    service.throttle().succeeded(credentials.username);
    return std::nullopt;
}

// The answer of a sign-in that went through: the player, the game and the limits.
ArenetAnswer signedIn(ArenetCall& call, const ArenetAccount& account, const std::string& newToken) {
    ArenetService& service = call.service;
    ArenetDatabase& database = service.database();
    ArenetAnswer answer;
    auto player = ArenetRecords::player(service, account, account, ArenetPieces::All);
    player->friends = ArenetRecords::friendPlayerIDs(service, account.id);
    answer.result = wireRecord(*player);
    if (!newToken.empty())
        answer.extras.emplace("token", newToken);
    answer.extras.emplace("accountName", account.name);
    answer.extras.emplace("playerID", account.playerID);
    answer.extras.emplace(
        "limits", SysDictionary{{"maxPlayersP2P", 4u}, {"maxPlayersHosted", 16u}, {"maxPlayersTurnBased", 16u}});
    answer.extras.emplace("sandboxed", false);
    ArenetAccounts::touch(database, account.id, call.now);
    // The device learns its push token here: the service's pages are given it.
    if (auto device = ArenetDevices::note(database, account.id, call.deviceID))
        answer.extras.emplace("pushToken", device->pushToken);
    // A caller that names no game (a tool of the device setting up its account) signs in without one.
    if (call.bundleID.empty())
        return answer;
    auto game = service.games().find(database, call.bundleID);
    if (!game) {
        answer.status = ArenetStatus::UnknownGame;
        answer.reason = "the service does not know the game " + call.bundleID;
        answer.extras.emplace("game", wireRecord(*ArenetRecords::unknownGame(call.bundleID, call.bundleVersion)));
        return answer;
    }
    ArenetTurnEvents::announce(service, account.id, game->bundleID);
    ArenetRecords::notePlayed(service, account.id, game->bundleID, call.now);
    // What waits for the game on this device is announced again: the library looks only when told.
    ArenetPending::repeatNotices(service, account.id, call.deviceID, game->bundleID);
    answer.extras.emplace("game", wireRecord(*ArenetRecords::game(service, *game, call.bundleVersion, account.id)));
    return answer;
}

// Every sign-in answer, refusals too, carries the player limits and the environment: the library sets them from
// whatever answer comes.
ArenetAnswer withSettings(ArenetAnswer answer) {
    answer.extras.emplace(
        "limits", SysDictionary{{"maxPlayersP2P", 4u}, {"maxPlayersHosted", 16u}, {"maxPlayersTurnBased", 16u}});
    answer.extras.emplace("sandboxed", false);
    return answer;
}

ArenetAnswer signIn(ArenetCall& call) {
    ArenetService& service = call.service;
    auto credentials = credentialsOf(call);
    if (!credentials) {
        // The silent sign-in: the device's token is its only credential.
        if (!call.account) {
            auto answer = ArenetAnswer::failure(ArenetStatus::NotAuthenticated, "no account on this device");
            answer.httpStatus = 401;
            return answer;
        }
        if (call.account->refusal())
            return refused(*call.account);
        std::lock_guard guard(service.database().lock());
        return signedIn(call, *call.account, "");
    }
    std::optional<ArenetAccount> account;
    if (auto failure = checkPassword(call, *credentials, account))
        return *failure;
    if (account->refusal())
        return refusedWithPassword(call, *account);
    std::lock_guard guard(service.database().lock());
    if (credentials->validateOnly) {
        // A check of the password changes nothing but the device's token: a fresh one, which also says
        // that the password was typed just now. A device that names its account may check only that one.
        if (call.account && call.account->id != account->id)
            return ArenetAnswer::failure(ArenetStatus::WrongPassword, "not the account of this device");
        if (!call.token.empty())
            ArenetAccounts::revoke(service.database(), call.token);
        ArenetAnswer answer;
        answer.extras.emplace("token", ArenetAccounts::issueToken(service.database(), account->id, call.now));
        return answer;
    }
    // The device's earlier token, if any, is replaced by the new one.
    if (!call.token.empty())
        ArenetAccounts::revoke(service.database(), call.token);
    std::string token = ArenetAccounts::issueToken(service.database(), account->id, call.now);
    return signedIn(call, *account, token);
}

} // namespace

ArenetAnswer authenticateUser(ArenetCall& call) {
    return withSettings(signIn(call));
}

ArenetAnswer logoutUser(ArenetCall& call) {
    if (!call.token.empty()) {
        std::lock_guard guard(call.service.database().lock());
        ArenetAccounts::revoke(call.service.database(), call.token);
    }
    return {};
}

} // namespace ludora::arenet
