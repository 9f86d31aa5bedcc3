// The search request against the scripted daemon: the answer's fields, and
// the cancel that follows it onto the wire.

#include "multiplayer/LDMultiplayerFixture.h"

#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/requests/LDMatchPlayersDataRequest.h"

namespace ludora {
namespace {

using LDMatchPlayersDataRequestTest = LDMultiplayerTest;

Ref<LDMatchPlayersDataRequest> search() {
    auto request = make<LDMatchPlayersDataRequest>();
    request->matchRequest = make<LDMatchRequest>();
    request->serverHosted = true;
    return request;
}

TEST_F(LDMatchPlayersDataRequestTest, AnswerFieldsAreKeptForTheHandler) {
    const SysArray matches{SysDictionary{{"player-id", "G:2"}}};
    const SysArray pushes{SysDictionary{{"c", 2}}};
    const struct {
        SysDictionary result;
        bool full;
    } cases[] = {
        {{{"rid", "r7"},
          {"matches", matches},
          {"session-token", SysData::fromString("s")},
          {"ticket", SysData::fromString("t")},
          {"relay-pushes", pushes}},
         true},
        {{{"matches", matches}}, false}, // no ticket, no token: those fields stay none
    };
    for (const auto& c : cases) {
        answer("ld-request-match", LDAnswerWithResult(c.result));
        auto request = search();
        request->rid = "stale";
        bool answered = false;
        request->setCompletionBlock([&](const Ref<LDResponse>&) {
            answered = true;
            EXPECT_EQ(request->matches, matches);
            EXPECT_EQ(request->rid.has_value(), c.full);
            EXPECT_EQ(request->sessionToken.has_value(), c.full);
            EXPECT_EQ(request->rvxTicket.has_value(), c.full);
            EXPECT_EQ(request->relayPushes.has_value(), c.full);
            if (c.full) {
                EXPECT_EQ(request->rid, "r7");
                EXPECT_EQ(request->rvxTicket, SysData::fromString("t"));
                EXPECT_EQ(request->relayPushes, pushes);
            }
        });
        request->send();
        ASSERT_TRUE(LDRunMainUntil([&] { return answered; }));
    }
    // The second search sent the "rid" that the test left on it.
    auto sent = requestsFor("ld-request-match");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].header.at("rid"), SysValue("stale"));
}

TEST_F(LDMatchPlayersDataRequestTest, ACancelAlwaysTellsTheServiceAfterTheSearch) {
    hold("ld-request-match");
    auto sentFirst = search();
    Ref<LDResponse> answer;
    sentFirst->setCompletionBlock([&](const Ref<LDResponse>& response) { answer = response; });
    sentFirst->send();
    ASSERT_TRUE(seen(1));
    sentFirst->cancel();
    ASSERT_TRUE(LDRunMainUntil([&] { return answer != nullptr; }));
    EXPECT_EQ(answer->error ? answer->error->code() : 0, 2);

    auto neverSent = search(); // a cancel before any send still reaches the service
    neverSent->cancel();
    ASSERT_TRUE(seen(3));
    EXPECT_EQ(keysSeen(), (std::vector<std::string>{"ld-request-match", "ld-cancel-match", "ld-cancel-match"}));
    EXPECT_TRUE(daemon->requests()[1].body.empty() || bodyOf(daemon->requests()[1]).empty());
    release("ld-request-match");
}

} // namespace
} // namespace ludora
