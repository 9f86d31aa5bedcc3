#pragma once

// The fixture of the local player's tests: a scripted daemon that answers each key as
// the test says, the local player, and helpers to sign it in.

#include "core/daemon/LDRequestTestSupport.h"
#include "core/daemon/LDScriptedDaemon.h"

#include "ludora/core/records/LDAuthenticateResponse.h"
#include "ludora/host/base/SysLocale.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/requests/LDAuthenticatePlayerRequest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace ludora {

/// A player record with an identifier and an alias.
inline Ref<LDPlayerInternal> playerRecord(const std::string& identifier, const std::string& alias) {
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = identifier;
    record->alias = alias;
    return record;
}

inline Ref<LDAuthenticateResponse> signInAnswer(Ref<LDPlayerInternal> record, Ref<SysError> error = nullptr) {
    auto answer = LDAuthenticateResponse::response();
    answer->result = record;
    answer->error = std::move(error);
    answer->maxPlayersP2P = 4;
    answer->maxPlayersHosted = 16;
    answer->maxPlayersTurnBased = 16;
    return answer;
}

inline Ref<LDResponse> resultAnswer(SysValue result, Ref<SysError> error = nullptr) {
    auto answer = LDResponse::response();
    answer->result = std::move(result);
    answer->error = std::move(error);
    return answer;
}

class LDLocalPlayerFixture : public testing::Test {
public:
    /// The daemon's answer to a request, from its body.
    using Answer = std::function<Ref<LDResponse>(const SysDictionary& body)>;

protected:
    static void SetUpTestSuite() {
        setenv("LUDORA_ARENAD", "/nonexistent", 1); // never start a real daemon here
        daemon = new LDScriptedDaemon();
        // The library learns of a daemon's end on a queue of its own, and a request sent to the one that
        // the previous suite (or repeat) shut down is lost with it: meet this suite's daemon afresh.
        LDDataRequest::_resetRequestPort();
    }
    static void TearDownTestSuite() {
        delete daemon;
        daemon = nullptr;
        unsetenv("LUDORA_ARENAD");
    }
    void SetUp() override {
        SysLocale::setPreferredLanguages({"en"});
        daemon->clearRequests();
        auto answers = _answers;
        daemon->setScript([answers](LDScriptedDaemon& d, const LDScriptedDaemon::Request& request) {
            Answer answer;
            {
                std::lock_guard guard(answers->lock);
                auto found = answers->byKey.find(request.key());
                if (found != answers->byKey.end())
                    answer = found->second;
                if (answers->held.count(request.key())) {
                    answers->heldRequests.push_back(request);
                    return;
                }
            }
            d.answer(request, answer ? answer(bodyOf(request)) : LDResponse::response());
        });
    }
    void TearDown() override {
        LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
        // The next test finds the local player as a test of its own process does: signed out, with
        // no sign-in begun and no handler of this test kept.
        auto player = LDLocalPlayer::localPlayer();
        player->resetSignInForTesting();
        player->reset();
        player->setInternalWithFriends(LDPlayerInternal::internalRepresentation(), std::nullopt);
        SysMainQueue::drain();
        SysLocale::setPreferredLanguages({});
    }

    /// Answers every request of `key` so from now on.
    void answer(const std::string& key, Answer answer) {
        std::lock_guard guard(_answers->lock);
        _answers->byKey[key] = std::move(answer);
    }
    void answer(const std::string& key, Ref<LDResponse> response) {
        answer(key, [response](const SysDictionary&) { return response; });
    }
    /// Keeps requests of `key` unanswered until `release`.
    void hold(const std::string& key) {
        std::lock_guard guard(_answers->lock);
        _answers->held.insert(key);
    }
    /// Answers the held requests as `key` is answered now, oldest first.
    void release(const std::string& key) {
        std::vector<LDScriptedDaemon::Request> held;
        Answer answer;
        {
            std::lock_guard guard(_answers->lock);
            _answers->held.erase(key);
            held.swap(_answers->heldRequests);
            answer = _answers->byKey[key];
        }
        for (const auto& request : held)
            daemon->answer(request, answer ? answer(bodyOf(request)) : LDResponse::response());
    }

    static SysDictionary bodyOf(const LDScriptedDaemon::Request& request) {
        if (request.body.empty())
            return {};
        auto value = SysPropertyList::valueFromData(request.body, SysPropertyList::Format::XML);
        return value && value->dictionary() ? *value->dictionary() : SysDictionary{};
    }
    /// Runs the main queue until the daemon has seen `count` requests.
    static bool seen(std::size_t count) {
        return LDRunMainUntil([count] { return daemon->requests().size() >= count; });
    }
    /// The requests of `key` seen so far.
    static std::vector<LDScriptedDaemon::Request> requestsFor(const std::string& key) {
        std::vector<LDScriptedDaemon::Request> found;
        for (const auto& request : daemon->requests())
            if (request.key() == key)
                found.push_back(request);
        return found;
    }

    /// Signs the local player in with `record` and waits for the game's handler.
    Ref<LDLocalPlayer> signIn(Ref<LDPlayerInternal> record) {
        answer("ld-authenticate-user", signInAnswer(std::move(record)));
        auto player = LDLocalPlayer::localPlayer();
        // The local player keeps the handler for later sign-ins, so it must not point into this frame.
        auto done = std::make_shared<bool>(false);
        player->authenticateWithCompletionHandler([done](const Ref<SysError>&) { *done = true; });
        EXPECT_TRUE(LDRunMainUntil([&] { return *done; }));
        return player;
    }

    /// Sends one sign-in request that arenad answers with `response`, and waits for its answer.
    void signInAnswered(Ref<LDResponse> response) {
        answer("ld-authenticate-user", std::move(response));
        auto request = make<LDAuthenticatePlayerRequest>();
        bool done = false;
        request->setCompletionBlock([&done](const Ref<LDResponse>&) { done = true; });
        request->send();
        ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    }

    static inline LDScriptedDaemon* daemon = nullptr;

private:
    struct Answers {
        std::mutex lock;
        std::map<std::string, Answer> byKey;
        std::set<std::string> held;
        std::vector<LDScriptedDaemon::Request> heldRequests;
    };
    std::shared_ptr<Answers> _answers = std::make_shared<Answers>();
};

/// A handler's arguments, kept for the test to look at. The local player keeps the game's sign-in
/// handler for later sign-ins, so the handler holds what it writes: called after the record has gone,
/// it writes nowhere that matters.
struct LDErrorRecord {
    struct Calls {
        int calls = 0;
        Ref<SysError> error;
    };
    std::shared_ptr<Calls> seen = std::make_shared<Calls>();
    int& calls = seen->calls;
    Ref<SysError>& error = seen->error;

    LDPlayer::ErrorHandler handler() {
        return [seen = seen](const Ref<SysError>& e) {
            ++seen->calls;
            seen->error = e;
        };
    }
    std::int64_t code() const { return error ? error->code() : 0; }
};

} // namespace ludora
