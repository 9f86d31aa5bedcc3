// The account set-up request's parameters never show in a log line.

#include "core/daemon/LDRequestTestSupport.h"

#include <gtest/gtest.h>

using namespace ludora;

TEST(LDSetupAccountMask, EveryParameterIsHiddenAndOtherRequestsKeepTheirs) {
    auto setup = make<LDTestRequest>();
    setup->name = "LDSetupAccountHandler";
    setup->body = SysDictionary{{"username", "ann@example.org"}, {"password", "pw-1"}, {"phone", "5550123"}};
    std::string text = setup->description();
    for (const char* secret : {"ann@example.org", "pw-1", "5550123"})
        EXPECT_EQ(text.find(secret), std::string::npos) << text;
    EXPECT_NE(text.find("username"), std::string::npos) << text; // which parameters came may show

    auto other = make<LDTestRequest>();
    other->body = SysDictionary{{"username", "ann@example.org"}, {"password", "pw-1"}};
    text = other->description();
    EXPECT_NE(text.find("ann@example.org"), std::string::npos) << text;
    EXPECT_EQ(text.find("pw-1"), std::string::npos) << text;
}
