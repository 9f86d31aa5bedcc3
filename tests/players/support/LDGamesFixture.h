#pragma once

#include "ludora/players/LDLocalPlayer.h"

// The fixture of the model's tests: the shared scripted daemon, a signed-in
// player, and helpers that read what a request sent and answer it with records.

#include "core/daemon/LDDataRequestFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysPropertyList.h"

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

class LDGamesTest : public LDDataRequestTest {
protected:
    void SetUp() override {
        LDDataRequestTest::SetUp();
        // The local player registers its own answer when it is first made; the test's goes after it.
        LDLocalPlayer::localPlayer();
        auth = make<LDTestAuthentication>();
        auth->authenticated = true;
        LDPlayerAuthentication::setCurrent(auth);
    }

    /// Keeps every request unanswered; the test answers through `held`.
    std::shared_ptr<HeldRequests> holdRequests() {
        auto held = HeldRequests::make();
        daemon->setScript(HeldRequests::script(held));
        return held;
    }

    /// The request `index` once it has come.
    LDScriptedDaemon::Request sent(std::size_t index) {
        EXPECT_TRUE(daemon->waitForRequests(index + 1));
        auto all = daemon->requests();
        return index < all.size() ? all[index] : LDScriptedDaemon::Request{};
    }

    Ref<LDTestAuthentication> auth;
};

} // namespace ludora
