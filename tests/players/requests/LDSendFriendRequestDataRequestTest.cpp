#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/players/requests/LDSendFriendRequestDataRequest.h"

namespace ludora {
namespace {

using LDSendFriendRequestTest = LDLocalPlayerFixture;

SysArray statuses(std::initializer_list<std::int64_t> codes) {
    SysArray results;
    for (auto code : codes)
        results.emplace_back(SysDictionary{{"status", code}});
    return results;
}

/// Sends `request` and answers it with `response`; answers the error the handler got.
Ref<SysError> sendAnswered(LDSendFriendRequestTest& test, const Ref<LDSendFriendRequestDataRequest>& request) {
    Ref<SysError> error;
    bool done = false;
    request->setCompletionBlock([&](const Ref<LDResponse>& answer) {
        error = answer->error;
        done = true;
    });
    request->send();
    EXPECT_TRUE(LDRunMainUntil([&] { return done; }));
    return error;
}

TEST_F(LDSendFriendRequestTest, RefusedRecipientsBecomeErrorsThatNameThem) {
    signIn(playerRecord("G:1", "me"));
    auto p1 = make<LDPlayer>(playerRecord("G:2", "p1"));
    auto p2 = make<LDPlayer>(playerRecord("G:3", "p2"));
    auto offline = make<SysError>(SysURLErrorDomain, SysURLErrorNotConnectedToInternet);
    for (bool ownError : {false, true}) {
        answer("ld-request-friends",
               resultAnswer(SysDictionary{{"player-id-results", statuses({0, 5012})}}, ownError ? offline : nullptr));
        auto request = make<LDSendFriendRequestDataRequest>();
        request->recipients = SysArray{SysValue(p1), SysValue(p2)};
        request->message = "hi";
        Ref<SysError> error = sendAnswered(*this, request);
        ASSERT_TRUE(error);
        const SysValue* errors;
        if (ownError) {
            EXPECT_EQ(error->domain(), SysURLErrorDomain) << "the answer's own error keeps its domain and code";
            EXPECT_EQ(error->code(), SysURLErrorNotConnectedToInternet);
            errors = error->userInfoValue(LDErrorUnderlyingErrors);
        } else {
            EXPECT_EQ(error->domain(), LDErrorDomain);
            EXPECT_EQ(error->code(), static_cast<std::int64_t>(LDErrorCodeForServerCode(5012)));
            ASSERT_TRUE(error->underlyingError());
            EXPECT_EQ(error->underlyingError()->code(), 5012);
            errors = error->underlyingError()->userInfoValue(LDErrorUnderlyingErrors);
        }
        ASSERT_TRUE(errors && errors->dictionary());
        const SysValue* list = (*errors)["player-id-results"];
        ASSERT_TRUE(list && list->array());
        ASSERT_EQ(list->array()->size(), 1u);
        auto refused = list->array()->front().error();
        EXPECT_EQ(refused->code(), 5012);
        EXPECT_EQ(refused->userInfoValue(LDErrorInvalidRecipient)->object<LDPlayer>(), p2);
    }
    auto body = bodyOf(requestsFor("ld-request-friends").front());
    EXPECT_EQ(body["player-ids"], SysValue(SysArray{"G:2", "G:3"}));
    EXPECT_EQ(body["msg"], SysValue("hi"));
}

TEST_F(LDSendFriendRequestTest, AllAcceptedLeavesTheAnswersErrorAlone) {
    signIn(playerRecord("G:1", "me"));
    answer("ld-request-friends", resultAnswer(SysDictionary{{"alias-results", statuses({0, 0})}}));
    auto request = make<LDSendFriendRequestDataRequest>();
    request->recipientType = LDFriendRequestRecipientType::Aliases;
    request->recipients = SysArray{"bob", "eve"};
    EXPECT_EQ(sendAnswered(*this, request), nullptr);
    EXPECT_EQ(request->results, SysValue(statuses({0, 0})));
}

TEST_F(LDSendFriendRequestTest, UnexpectedResultsAndKindsAddNoErrors) {
    signIn(playerRecord("G:1", "me"));
    // Aliases answered with a dictionary where an array belongs; a recipient type that does not exist.
    answer("ld-request-friends", resultAnswer(SysDictionary{{"alias-results", SysDictionary{{"x", 1}}},
                                                            {"player-id-results", statuses({5012})}}));
    auto aliases = make<LDSendFriendRequestDataRequest>();
    aliases->recipientType = LDFriendRequestRecipientType::Aliases;
    aliases->recipients = SysArray{"bob"};
    EXPECT_EQ(sendAnswered(*this, aliases), nullptr);
    auto odd = make<LDSendFriendRequestDataRequest>();
    odd->recipientType = static_cast<LDFriendRequestRecipientType>(7);
    odd->recipients = SysArray{SysValue(make<LDPlayer>(playerRecord("G:2", "p")))};
    EXPECT_EQ(sendAnswered(*this, odd), nullptr);
    EXPECT_EQ(bodyOf(requestsFor("ld-request-friends").back())["player-ids"], SysValue(SysArray{"G:2"}));
}

TEST_F(LDSendFriendRequestTest, MoreResultsThanRecipientsNameNobody) {
    signIn(playerRecord("G:1", "me"));
    answer("ld-request-friends", resultAnswer(SysDictionary{{"email-address-results", statuses({0, 5050})}}));
    auto request = make<LDSendFriendRequestDataRequest>();
    request->recipientType = LDFriendRequestRecipientType::EmailAddresses;
    request->recipients = SysArray{"a@example.org"};
    EXPECT_EQ(sendAnswered(*this, request), nullptr);
}

TEST_F(LDSendFriendRequestTest, AMixedSendNamesOnlyTheKindsItHas) {
    auto player = signIn(playerRecord("G:1", "me"));
    int calls = 0;
    player->sendFriendRequestToAliasesPlayersEmailAddressesRidBlock(
        "hi", {}, {}, {}, 9, [&](const SysValue&, const Ref<SysError>&) { ++calls; });
    answer("ld-request-friends", resultAnswer(SysDictionary{{"email-address-results", statuses({5050})}}));
    Ref<SysError> error;
    player->sendFriendRequestToAliasesPlayersEmailAddressesRidBlock("hi", {}, {}, {"x@example.org"}, 9,
                                                                    [&](const SysValue&, const Ref<SysError>& e) {
                                                                        ++calls;
                                                                        error = e;
                                                                    });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 1; }));
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 1) << "nothing to send: no request and no handler";
    auto sent = requestsFor("ld-request-friends");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bodyOf(sent[0]),
              (SysDictionary{{"rid", 9}, {"msg", "hi"}, {"email-addresses", SysArray{"x@example.org"}}}));
    ASSERT_TRUE(error && error->underlyingError());
    auto errors = error->underlyingError()->userInfoValue(LDErrorUnderlyingErrors);
    ASSERT_TRUE(errors);
    EXPECT_TRUE((*errors)["email-address-results"]);
}

TEST_F(LDSendFriendRequestTest, OnlyTheLatestConfirmationCanSend) {
    auto player = signIn(playerRecord("G:1", "me"));
    LDErrorRecord single;
    player->sendFriendRequestToAliasMessageWithCompletionHandler("ann", "hi", single.handler());
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(requestsFor("ld-request-friends").empty()) << "nothing goes before the user confirms";

    auto toBob = make<LDSendFriendRequestDataRequest>();
    toBob->recipientType = LDFriendRequestRecipientType::Aliases;
    toBob->recipients = SysArray{"bob"};
    auto toEve = make<LDSendFriendRequestDataRequest>();
    toEve->recipientType = LDFriendRequestRecipientType::EmailAddresses;
    toEve->recipients = SysArray{"eve@example.org"};
    bool eveAnswered = false;
    toEve->setCompletionBlock([&](const Ref<LDResponse>&) { eveAnswered = true; });
    auto bob = player->alertAndSendFriendRequestDestination(toBob, "bob");
    auto eve = player->alertAndSendFriendRequestDestination(toEve, "eve@example.org");

    player->answerFriendRequestConfirmation(bob, true);
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(requestsFor("ld-request-friends").empty()) << "confirming the replaced alert sends nobody";

    player->answerFriendRequestConfirmation(eve, true);
    ASSERT_TRUE(LDRunMainUntil([&] { return eveAnswered; }));
    auto sent = requestsFor("ld-request-friends");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bodyOf(sent[0])["email-addresses"], SysValue(SysArray{"eve@example.org"}));
    player->answerFriendRequestConfirmation(eve, true);
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_EQ(requestsFor("ld-request-friends").size(), 1u) << "answered once";
    EXPECT_EQ(single.calls, 0) << "a dropped request never answers";
}

} // namespace
} // namespace ludora
