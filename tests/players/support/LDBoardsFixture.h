#pragma once

// The fixture of the tests of games, leaderboards, scores and achievements: the
// players' scripted daemon and a signed-in local player, with helpers that read
// what a request sent and answer it with records.

#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/players/requests/LDGetTopGamesListDataRequest.h"

namespace ludora {

/// The body that a request sent, as a dictionary.
inline SysDictionary LDSentBody(const LDScriptedDaemon::Request& request) {
    std::optional<SysValue> body = SysPropertyList::valueFromData(request.body, SysPropertyList::Format::XML);
    return body && body->dictionary() ? *body->dictionary() : SysDictionary{};
}

/// An answer whose result is the array of `records`, with `error` when given.
template <class T> Ref<LDResponse> LDAnswerOfRecords(const std::vector<Ref<T>>& records, std::int64_t error = 0) {
    SysArray items;
    for (const auto& record : records)
        items.emplace_back(record);
    auto response = LDResponse::response();
    response->result = std::move(items);
    if (error)
        response->error = userErrorForCodeUnderlyingError(error);
    return response;
}

inline Ref<LDResponse> LDAnswerOfError(std::int64_t error) {
    return LDResponse::responseWithError(userErrorForCodeUnderlyingError(error));
}

/// The local player's identifier in these tests.
inline constexpr const char* LDBoardsLocalPlayerID = "G:me";

class LDBoardsTest : public LDLocalPlayerFixture {
protected:
    void SetUp() override {
        LDLocalPlayerFixture::SetUp();
        reachDaemon();
        if (!LDLocalPlayer::localPlayer()->isAuthenticated())
            signIn(playerRecord(LDBoardsLocalPlayerID, "Me"));
        LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
        daemon->clearRequests();
        daemon->setScript(
            [](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, resultAnswer("ok")); });
    }

    /// Each suite has a daemon of its own: the first request after a change may find the
    /// old one gone (error 1), and the next meets the new one.
    void reachDaemon() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto request = make<LDGetTopGamesListDataRequest>();
            Ref<LDResponse> answer;
            request->setCompletionBlock([&answer](const Ref<LDResponse>& response) { answer = response; });
            request->send();
            if (!LDRunMainUntil([&] { return answer != nullptr; }) || !answer->error)
                return;
        }
    }

    /// Keeps every request unanswered; the test answers what `sent` gives.
    void holdRequests() {
        daemon->setScript([](LDScriptedDaemon&, const LDScriptedDaemon::Request&) {});
    }

    /// The request `index` once it has come.
    LDScriptedDaemon::Request sent(std::size_t index) {
        EXPECT_TRUE(daemon->waitForRequests(index + 1));
        auto all = daemon->requests();
        return index < all.size() ? all[index] : LDScriptedDaemon::Request{};
    }
};

} // namespace ludora
