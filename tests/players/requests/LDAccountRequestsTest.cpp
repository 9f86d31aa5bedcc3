#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/records/LDAccountURLResponse.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/players/LDSetupAssistantSupport.h"
#include "ludora/players/requests/LDAccountCreatedRequest.h"
#include "ludora/players/requests/LDAccountEditedRequest.h"
#include "ludora/players/requests/LDAccountURLRequest.h"
#include "ludora/players/requests/LDSetupAccountRequest.h"
#include "ludora/players/requests/LDUserCancelledAuthenticateRequest.h"

#include <set>

namespace ludora {
namespace {

/// The local player lives as long as the process: each test starts from a signed-out player, so that an
/// account signed in or edited by an earlier test (or an earlier repeat) is not taken for this one's.
class LDAccountRequestsTest : public LDLocalPlayerFixture {
protected:
    void SetUp() override {
        LDLocalPlayerFixture::SetUp();
        LDLocalPlayer::localPlayer()->reset();
        SysMainQueue::drain();
    }
};

/// Sends `request` and waits for its answer.
Ref<LDResponse> sendAndWait(const Ref<LDDataRequest>& request) {
    Ref<LDResponse> answer;
    request->setCompletionBlock([&](const Ref<LDResponse>& r) { answer = r; });
    request->send();
    EXPECT_TRUE(LDRunMainUntil([&] { return answer != nullptr; }));
    return answer;
}

TEST_F(LDAccountRequestsTest, TheAccountPagesComeFromTheStoreBag) {
    auto bag = LDStoreBagResponse::response();
    bag->result = SysDictionary{{"ld-account-setup-page", "https://example.org/setup"},
                                {"ld-account-edit-page", "https://example.org/edit"}};
    answer("LDGetStoreBagValuesRequest", bag);
    auto answer = std::dynamic_pointer_cast<LDAccountURLResponse>(sendAndWait(make<LDAccountURLRequest>()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->setupURL, "https://example.org/setup");
    EXPECT_EQ(answer->editURL, "https://example.org/edit");
    EXPECT_FALSE(answer->reportURL);
    auto sent = requestsFor("LDGetStoreBagValuesRequest");
    ASSERT_EQ(sent.size(), 1u) << "sent signed out";
    EXPECT_EQ(sent[0].header["header-store-bag-keys"],
              SysValue(SysArray{"ld-account-setup-page", "ld-account-authorize", "ld-account-edit-page",
                                "ld-report-concern-page", "ld-password-change", "ld-player-id-hash-mod",
                                "ld-player-id-hash-add"}));
}

TEST_F(LDAccountRequestsTest, ACreatedAccountSignsInOnlyWhenFinished) {
    auto player = LDLocalPlayer::localPlayer();
    auto created = LDAuthenticateResponse::response();
    created->result = playerRecord("G:8", "new");
    answer("LDAccountCreatedRequest", created);
    for (bool finished : {false, true}) {
        auto request = make<LDAccountCreatedRequest>();
        request->playerID = "G:8";
        request->authToken = "t0k3n";
        request->authenticateFinished = finished;
        sendAndWait(request);
        EXPECT_EQ(player->playerID().has_value(), finished);
    }
    auto body = bodyOf(requestsFor("LDAccountCreatedRequest").back());
    EXPECT_EQ(body["LDAuthenticatedPlayerKeyV2"], SysValue("G:8"));
    EXPECT_EQ(body["finished"], SysValue(true));
    EXPECT_FALSE(body.count("alias"));
}

TEST_F(LDAccountRequestsTest, AnEditedAccountChangesTheRecordOnlyOnSuccess) {
    auto player = signIn(playerRecord("G:1", "ada"));
    answer("LDAccountEditedRequest", resultAnswer({}, userErrorForCodeUnderlyingError(LDErrorCode::Unknown)));
    auto failed = make<LDAccountEditedRequest>();
    failed->alias = "lady";
    sendAndWait(failed);
    EXPECT_EQ(player->alias(), "ada");

    answer("LDAccountEditedRequest", resultAnswer({}));
    auto edited = make<LDAccountEditedRequest>();
    edited->alias = "lady";
    edited->lastName = "Lovelace";
    sendAndWait(edited);
    EXPECT_EQ(player->alias(), "lady");
    EXPECT_EQ(player->lastName(), "Lovelace");
    EXPECT_FALSE(player->firstName());
    EXPECT_EQ(bodyOf(requestsFor("LDAccountEditedRequest").back()),
              (SysDictionary{{"alias", "lady"}, {"last-name", "Lovelace"}}));
}

TEST_F(LDAccountRequestsTest, ACancelledSignInLearnsWhetherPromptsAreOff) {
    answer("LDUserCancelledAuthenticateRequest", resultAnswer(true));
    auto request = make<LDUserCancelledAuthenticateRequest>();
    sendAndWait(request);
    EXPECT_TRUE(request->loginDisabled);
    EXPECT_TRUE(bodyOf(requestsFor("LDUserCancelledAuthenticateRequest").back()).empty());
}

TEST_F(LDAccountRequestsTest, TheSetUpAssistantsAccountSetUpSendsItsParametersAndHandsOverTheAnswer) {
    auto refused = LDResponse::response();
    refused->error = userErrorForCodeUnderlyingError(LDErrorCode::InvalidCredentials);
    answer("LDSetupAccountHandler", refused);
    std::vector<Ref<SysError>> errors;
    _ldSetupAccountWithParamatersCompletionHandler(SysDictionary{{"username", "ada"}},
                                                   [&](const Ref<SysError>& error) { errors.push_back(error); });
    ASSERT_TRUE(LDRunMainUntil([&] { return errors.size() == 1; }));
    ASSERT_TRUE(errors[0]);
    EXPECT_EQ(errors[0]->code(), static_cast<std::int64_t>(LDErrorCode::InvalidCredentials));

    answer("LDSetupAccountHandler", LDResponse::response());
    _ldSetupAccountWithParamatersCompletionHandler(SysDictionary{{"username", "bob"}}, nullptr);
    _ldSetupAccountWithParamatersCompletionHandler(SysDictionary{{"username", "cy"}},
                                                   [&](const Ref<SysError>& error) { errors.push_back(error); });
    ASSERT_TRUE(LDRunMainUntil([&] { return errors.size() == 2; }));
    EXPECT_FALSE(errors[1]);
    ASSERT_TRUE(LDRunMainUntil([&] { return requestsFor("LDSetupAccountHandler").size() == 3; }))
        << "without a handler the set-up is still sent";
    std::set<std::string> names;
    for (const auto& request : requestsFor("LDSetupAccountHandler"))
        names.insert(*bodyOf(request)["username"].string());
    EXPECT_EQ(names, (std::set<std::string>{"ada", "bob", "cy"}));
}

TEST_F(LDAccountRequestsTest, NoParameterOfAnAccountSetUpShowsInItsDescription) {
    auto request = make<LDSetupAccountRequest>();
    request->parameters = SysDictionary{{"appleID", "ada@example.org"}, {"nested", SysDictionary{{"pin", "1234"}}}};
    auto text = request->description();
    EXPECT_EQ(text.find("ada@example.org"), std::string::npos);
    EXPECT_EQ(text.find("1234"), std::string::npos);
    EXPECT_NE(text.find("LDSetupAccountHandler"), std::string::npos);
}

} // namespace
} // namespace ludora
