#include "ludora/core/records/LDAccountURLResponse.h"
#include "ludora/core/records/LDAuthenticateResponse.h"
#include "ludora/core/records/LDLeaderboardResponse.h"

#include <gtest/gtest.h>

using namespace ludora;

TEST(LDAnswer, OnlyAnErrorDecodesWithoutResult) {
    SysCoder coder;
    coder.encodeObject("error", SysError::make("LDErrorDomain", 3));
    auto answer = LDResponse::response();
    answer->result = "stale";
    answer->timeToLive = 9;
    answer->initWithCoder(coder);
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->code(), 3);
    EXPECT_TRUE(answer->result.isNull());
    EXPECT_EQ(answer->timeToLive, 0);
}

TEST(LDAnswer, ResponseWithErrorIsOfTheAskedClass) {
    auto error = SysError::make("LDErrorDomain", 1);
    Ref<LDAuthenticateResponse> answer = LDAuthenticateResponse::responseWithError(error);
    EXPECT_EQ(answer->className(), "LDAuthenticateResponse");
    EXPECT_EQ(answer->error, error);
    EXPECT_FALSE(answer->sandboxed || answer->loginDisabled || answer->shouldUsePipelining);
    EXPECT_EQ(answer->maxPlayersP2P + answer->maxPlayersHosted + answer->maxPlayersTurnBased, 0u);
    EXPECT_FALSE(answer->game);
}

TEST(LDAnswer, AccountPagesComeFromTheStoreBag) {
    auto bag = LDStoreBagResponse::response();
    bag->result = SysDictionary{{"ld-account-setup-page", "https://s/setup"},
                                {"ld-account-authorize", "https://s/auth"},
                                {"ld-account-edit-page", "https://s/edit"},
                                {"ld-report-concern-page", "https://s/report"}};
    bag->playerID = "G:1";
    bag->authToken = "tok";
    bag->accountName = "ann";
    bag->pushToken = SysData::fromString("push");
    auto pages = LDAccountURLResponse::responseWithStoreBagResponse(bag);
    EXPECT_EQ(pages->setupURL, "https://s/setup");
    EXPECT_EQ(pages->authorizeURL, "https://s/auth");
    EXPECT_EQ(pages->editURL, "https://s/edit");
    EXPECT_EQ(pages->reportURL, "https://s/report");
    EXPECT_EQ(pages->passwordURL, std::nullopt);
    EXPECT_EQ(pages->playerID, "G:1");
    EXPECT_EQ(pages->authToken, "tok");
    EXPECT_EQ(pages->accountName, "ann");
    EXPECT_EQ(pages->pushToken, SysData::fromString("push"));
    EXPECT_TRUE(pages->result == bag->result);
    EXPECT_FALSE(pages->error);

    auto failed = LDStoreBagResponse::responseWithError(SysError::make("LDErrorDomain", 3));
    auto failedPages = LDAccountURLResponse::responseWithStoreBagResponse(failed);
    EXPECT_EQ(failedPages->error, failed->error);
    EXPECT_EQ(failedPages->setupURL, std::nullopt);
}

TEST(LDAnswer, DescriptionsKeepTheirTextsAndHideSecrets) {
    auto answer = LDAuthenticateResponse::response();
    answer->authToken = "SECRET-AUTH";
    answer->playerID = "G:42";
    answer->result = SysDictionary{{"nested", SysDictionary{{"password", "SECRET-PW"}, {"SessionTicket", "SECRET-T"}}},
                                   {"list", SysArray{SysDictionary{{"pushToken", "SECRET-PUSH"}}}}};
    answer->error = SysError::make("LDErrorDomain", 3, SysDictionary{{"authToken", "SECRET-ERR"}});
    std::string text = answer->description();
    EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    EXPECT_NE(text.find("<hidden>"), std::string::npos);
    EXPECT_NE(text.find(" playerID:G:42"), std::string::npos) << text;
    EXPECT_NE(text.find(" { result: "), std::string::npos) << text;
    EXPECT_NE(text.find(" { game: (null)@ }"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("<LDAuthenticateResponse ", 0), 0u) << text;

    auto leaderboard = LDLeaderboardResponse::response();
    EXPECT_NE(leaderboard->description().find(" { scores: (null) localSCore: (null) }"), std::string::npos)
        << leaderboard->description();
}
