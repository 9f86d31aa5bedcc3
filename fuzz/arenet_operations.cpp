// Hands outside bytes to the service as one operation request, the way its HTTP session does once the request
// line and headers are read: the input is the operation's key, a line feed and the body. The caller holds a
// signed-in account's token and names a game the service knows, so that the operations get past their checks.
// Every request gets an answer map with a status, whatever it holds.
//
// The service keeps its database in a folder of the run's own.
#include "arenet/ArenetAccounts.h"
#include "arenet/ArenetDispatcher.h"
#include "arenet/ArenetGames.h"
#include "arenet/ArenetService.h"

#include "ludora/host/base/SysDate.h"
#include "ludora/host/base/SysPropertyList.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace ludora;
using namespace ludora::arenet;

namespace {

constexpr const char* Bundle = "org.example.tiles";

struct Fixture {
    std::unique_ptr<ArenetService> service;
    std::int64_t account = 0;
    std::string token;
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static char name[] = "/tmp/ludora-fuzz-arenet-XXXXXX";
    if (!::mkdtemp(name))
        std::abort();
    std::atexit([] { std::filesystem::remove_all(name); });
    std::filesystem::path folder(name);
    Fixture& shared = fixture();
    shared.service =
        std::make_unique<ArenetService>(ArenetServiceOptions{folder, "https://127.0.0.1:9", ArenetPasswordCost::Least});
    std::filesystem::path game = folder / "game.json";
    std::ofstream(game) << R"({"bundle-id": "org.example.tiles", "name": "Tiles",
        "leaderboards": [{"id": "classic", "title": "Classic", "order": "high-to-low", "format": "integer"}],
        "achievements": [{"id": "first-win", "title": "First Win", "points": 10}]})";
    ArenetDatabase& database = shared.service->database();
    ArenetGames::loadFile(database, game);
    std::lock_guard guard(database.lock());
    ArenetAccounts::create(database, "fuzz@example.org",
                           ArenetAccounts::hashPassword("secret", ArenetPasswordCost::Least), "Fuzz");
    ArenetAccounts::create(database, "other@example.org",
                           ArenetAccounts::hashPassword("secret", ArenetPasswordCost::Least), "Other");
    shared.account = ArenetAccounts::byName(database, "fuzz@example.org")->id;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Fixture& shared = fixture();
    ArenetDatabase& database = shared.service->database();
    {
        // An operation before may have signed the account out, or changed its state.
        std::lock_guard guard(database.lock());
        double now = SysDate::now().secondsSince1970;
        ArenetAccounts::setState(database, shared.account, ArenetAccountState::Active);
        if (shared.token.empty() || !ArenetAccounts::redeem(database, shared.token, now))
            shared.token = ArenetAccounts::issueToken(database, shared.account, now);
    }
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(bytes, '\n', size));
    std::size_t keyLength = end ? static_cast<std::size_t>(end - bytes) : size;
    ArenetOperationRequest request;
    request.key.assign(reinterpret_cast<const char*>(bytes), keyLength);
    request.authorization = "Bearer " + shared.token;
    request.bundleID = Bundle;
    request.bundleVersion = "1.0";
    request.deviceID = "fuzz-device";
    request.reachedHost = 0x0100007f;
    if (end)
        request.body = SysData(end + 1, size - keyLength - 1);
    ArenetOperationReply reply = ArenetDispatcher::answer(*shared.service, request);
    auto answer = SysPropertyList::valueFromData(reply.body, SysPropertyList::Format::Binary);
    const SysValue* status = answer ? (*answer)["status"] : nullptr;
    if (!status || !status->isNumber() || reply.httpStatus < 100 || reply.httpStatus > 599)
        std::abort();
    return 0;
}
