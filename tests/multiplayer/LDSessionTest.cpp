#include "peer/LDSRecorder.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/multiplayer/LDSession.h"
#include "ludora/multiplayer/LDTraceSwitch.h"
#include "ludora/multiplayer/LDVoiceChatService.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/peer/LDSessionInternal.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

using namespace ludora;
using namespace ludora::test;

TEST(LDTraceSwitch, ReadsTextsNumbersAndBooleans) {
    struct Case {
        std::optional<SysValue> value;
        std::uint32_t level;
        bool complaint;
    };
    const Case cases[] = {
        {SysValue("3"), 3, false},
        {SysValue("TrUe"), 1, false},
        {SysValue("yes"), 1, false},
        {SysValue("YES"), 1, false},
        {SysValue("0"), 0, false},
        {SysValue("nope"), 0, false},
        {SysValue(7), 7, false},
        {SysValue(true), 1, false},
        {SysValue(false), 0, false},
        {SysValue(2.5), 0, true},
        {SysValue(std::uint64_t(1) << 40), 0, true},
        {SysValue(SysArray{}), 0, true},
        {std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        bool complained = false;
        EXPECT_EQ(LDTraceLevelFromValue(c.value, [&](LDTraceSwitchProblem) { complained = true; }), c.level)
            << (c.value ? c.value->description() : "none");
        EXPECT_EQ(complained, c.complaint) << (c.value ? c.value->description() : "none");
    }
}

TEST(LDSession, WithoutALibrarySessionEveryOperationAnswersNothing) {
    auto session = make<LDSession>();
    Ref<SysError> error;
    EXPECT_FALSE(session->sendDataToAllPeersWithDataMode(SysData::fromString("x"), 0, &error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(session->acceptConnectionFromPeer("p", &error));
    EXPECT_EQ(session->sessionMode(), 0);
    EXPECT_TRUE(session->peersWithConnectionState(LDPeerStateAvailable).empty());
    EXPECT_FALSE(session->connection());
    EXPECT_FALSE(session->privateImpl());
}

TEST(LDSession, ForwardsResultsAndErrorsAndCallbacksNameTheFacade) {
    EXPECT_STREQ(LDSessionErrorDomain, LDSSessionErrorDomain);
    EXPECT_STREQ(LDVoiceChatServiceErrorDomain, LDSVoiceChatServiceErrorDomain);
    LDSConnectivitySettings::setLoopbackOnly(true);
    std::string sessionID = "org.ludora.facade." + std::to_string(std::random_device{}());
    auto a = make<LDSession>(sessionID, std::string("Alice"), LDSessionModePeer);
    auto b = make<LDSession>(sessionID, std::string("Bob"), LDSessionModePeer);
    ASSERT_TRUE(a->privateImpl());
    EXPECT_EQ(a->connection(), a->privateImpl()->connection());
    EXPECT_EQ(a->description(), a->privateImpl()->description());

    Ref<SysError> error;
    EXPECT_FALSE(a->sendDataToPeersWithDataMode(SysData::fromString("x"), {"stranger"}, 0, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), LDSessionErrorDomain);
    EXPECT_EQ(error->code(), LDSessionNotConnectedError);

    struct Namer : LDSessionPrivateDelegate {
        std::vector<Ref<LDSession>> sessions;
        void sessionPeerDidChangeState(const Ref<LDSession>& session, const std::string&,
                                       LDPeerConnectionState) override {
            sessions.push_back(session);
        }
    };
    auto namer = std::make_shared<Namer>();
    a->setPrivateDelegate(namer);
    a->setAvailable(true);
    b->setAvailable(true);
    ASSERT_TRUE(SysMainQueue::runUntil([&] { return !namer->sessions.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(namer->sessions.front(), a);
    EXPECT_EQ(a->displayNameForPeer(b->peerID()), "Bob");
}

TEST(LDVoiceChatService, OneObjectFromEveryThreadAndNothingBeforeAClient) {
    Ref<LDVoiceChatService> fromOther;
    std::thread other([&] { fromOther = LDVoiceChatService::defaultVoiceChatService(); });
    Ref<LDVoiceChatService> here = LDVoiceChatService::defaultVoiceChatService();
    other.join();
    EXPECT_EQ(here, fromOther);
    EXPECT_TRUE(LDVoiceChatService::isVoIPAllowed());

    std::vector<std::string> lines;
    SysLog::setSink([&](std::string_view line) { lines.emplace_back(line); });
    Ref<SysError> error;
    EXPECT_FALSE(here->startVoiceChatWithParticipantID("G:9", &error));
    SysLog::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("(null), startVoiceChatWithParticipantID with G:9"), std::string::npos) << lines[0];
    EXPECT_FALSE(here->client());
    EXPECT_EQ(here->inputMeterLevel(), 0.0f);
}
