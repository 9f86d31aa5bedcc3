#include "core/daemon/LDDataRequestFixture.h"

#include "ludora/core/LDDevice.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDNetworkActivityManager.h"
#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"

#include <regex>
#include <thread>

using namespace ludora;

namespace {

/// A sign-in under way, made the current one: a request that needs a signed-in player waits for its end.
std::shared_ptr<LDTestAuthentication> signInUnderWay() {
    auto authentication = std::make_shared<LDTestAuthentication>();
    authentication->authenticating = true;
    LDPlayerAuthentication::setCurrent(authentication);
    return authentication;
}

/// Sends a request that needs a signed-in player, its answers going to `record`.
Ref<LDTestRequest> sendNeedingSignIn(LDHandlerRecord& record) {
    auto request = make<LDTestRequest>();
    request->needsSignIn = true;
    request->setCompletionBlock(record.handler());
    request->send();
    return request;
}

} // namespace

TEST_F(LDDataRequestTest, SequenceNumbersRiseByOneAcrossClasses) {
    auto first = make<LDTestRequest>();
    auto second = make<LDGetStoreBagValuesRequest>();
    auto third = make<LDTestRequest>();
    EXPECT_EQ(second->sequenceNumber(), first->sequenceNumber() + 1);
    EXPECT_EQ(third->sequenceNumber(), first->sequenceNumber() + 2);
}

TEST_F(LDDataRequestTest, AnAnswerReachesTheHandlerOnceOnTheMainThread) {
    auto request = make<LDGetStoreBagValuesRequest>();
    request->keys = SysArray{"ld-a", "ld-b"};
    LDHandlerRecord record;
    request->setCompletionBlock(record.handler());
    request->send();
    EXPECT_TRUE(record.answers.empty()) << "never inside send";
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    EXPECT_TRUE(record.onMainThread);
    EXPECT_TRUE(record.answers[0]->result == SysValue("ok"));
    EXPECT_TRUE(request->isFinished());

    auto seen = daemon->requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key(), "LDGetStoreBagValuesRequest");
    EXPECT_TRUE(seen[0].header["header-store-bag-keys"] == SysValue(SysArray{"ld-a", "ld-b"}));
    EXPECT_TRUE(seen[0].header.contains("header-protocol-version"));
    EXPECT_TRUE(seen[0].body.empty()) << "no body is sent as empty data";
}

TEST_F(LDDataRequestTest, AFinishedRequestCanBeSentAgain) {
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    for (int round = 1; round <= 2; ++round) {
        request->setCompletionBlock(record.handler());
        request->send();
        ASSERT_TRUE(LDRunMainUntil([&] { return record.answers.size() == std::size_t(round); }));
    }
    EXPECT_EQ(daemon->requests().size(), 2u);
    EXPECT_EQ(request->serverHandlings, 2);
}

TEST_F(LDDataRequestTest, SignInIsAskedBeforeQueueing) {
    // Nobody signed in: error 6 and the notice, nothing sent.
    auto refused = make<LDTestRequest>();
    refused->needsSignIn = true;
    LDHandlerRecord record;
    refused->setCompletionBlock(record.handler());
    std::vector<Ref<SysError>> notices;
    auto subscription = SysNotificationCenter::defaultCenter().addObserver(
        LDDataRequestUnauthenticatedErrorNotificationName, refused.get(), [&](const SysNotification& notice) {
            if (const SysValue* error = notice.userInfo.count("error") ? &notice.userInfo.at("error") : nullptr)
                notices.push_back(error->error());
        });
    refused->send();
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    EXPECT_EQ(record.errorCode(), 6);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->code(), 6);

    // A handler-less request is dropped without a word.
    auto silent = make<LDTestRequest>();
    silent->needsSignIn = true;
    silent->send();
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(daemon->requests().empty());
}

TEST_F(LDDataRequestTest, AParkedRequestJoinsTheQueueAHundredMillisecondsAfterSignIn) {
    auto authentication = signInUnderWay();
    LDHandlerRecord record;
    auto request = sendNeedingSignIn(record);
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(LDDataRequest::requestQueue()->operationCount(), 0u) << "parked, not queued";

    authentication->authenticating = false;
    authentication->authenticated = true;
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName,
                                                authentication->player);
    SysMainQueue::drain();
    SysClock::advance(std::chrono::milliseconds(90));
    SysMainQueue::drain();
    EXPECT_EQ(LDDataRequest::requestQueue()->operationCount(), 0u) << "not before 100 ms";
    SysClock::advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    EXPECT_FALSE(record.answers[0]->error);
    EXPECT_EQ(daemon->requests().size(), 1u);
}

TEST_F(LDDataRequestTest, AParkedRequestIsRefusedWhenSignInFails) {
    auto authentication = signInUnderWay();
    LDHandlerRecord record;
    auto request = sendNeedingSignIn(record);
    authentication->authenticating = false;
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName,
                                                authentication->player);
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    EXPECT_EQ(record.errorCode(), 6);
    // A second notice finds the park gone.
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName,
                                                authentication->player);
    LDRunMainFor(std::chrono::milliseconds(150));
    EXPECT_EQ(record.answers.size(), 1u);
    EXPECT_TRUE(daemon->requests().empty());
}

TEST_F(LDDataRequestTest, AParkedRequestThatItsMakerLetsGoLivesOnOnlyForItsHandler) {
    auto authentication = signInUnderWay();
    LDHandlerRecord record;
    {
        auto answered = make<LDTestRequest>();
        answered->name = "parked-with-handler";
        answered->needsSignIn = true;
        answered->setCompletionBlock(record.handler());
        answered->send();
        auto dropped = make<LDTestRequest>();
        dropped->name = "parked-without-handler";
        dropped->needsSignIn = true;
        dropped->send();
    }
    authentication->authenticating = false;
    authentication->authenticated = true;
    SysNotificationCenter::defaultCenter().post(LDPlayerAuthenticationDidChangeNotificationName,
                                                authentication->player);
    SysMainQueue::drain();
    SysClock::advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    EXPECT_FALSE(record.answers[0]->error);
    LDRunMainFor(std::chrono::milliseconds(50));
    auto sent = daemon->requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].key(), "parked-with-handler");
}
TEST_F(LDDataRequestTest, ARequestCancelledWhileQueuedIsNeverSent) {
    auto queue = LDDataRequest::requestQueue();
    queue->setSuspended(true);
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    request->setCompletionBlock(record.handler());
    request->send();
    SysMainQueue::drain();
    request->cancel();
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    queue->setSuspended(false);
    ASSERT_TRUE(LDRunMainUntil([&] { return queue->operationCount() == 0; }));
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(record.answers.size(), 1u);
    EXPECT_EQ(record.errorCode(), 2);
    EXPECT_TRUE(daemon->requests().empty());
}

TEST_F(LDDataRequestTest, TheFirstAnswerWins) {
    // arenad answers twice and then cancels; the library cancels as well.
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, answerWith("first"));
        d.answer(r, answerWith("second"));
        d.cancel(r);
    });
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    ASSERT_TRUE(record.sendAndWait(request));
    request->cancel();
    request->cancelWithError(userErrorForCodeUnderlyingError(LDErrorCode::InvalidParameter));
    LDRunMainFor(std::chrono::milliseconds(100));
    ASSERT_EQ(record.answers.size(), 1u);
    EXPECT_TRUE(record.answers[0]->result == SysValue("first"));
    EXPECT_EQ(request->serverHandlings, 1) << "later answers reach no override either";
    EXPECT_TRUE(request->isCancelled()) << "a cancel after the end only marks the request";
}

TEST_F(LDDataRequestTest, ACancelFromArenadEndsTheRequestWithErrorTwo) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.cancel(r);
        d.answer(r, answerWith("too late"));
    });
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    ASSERT_TRUE(record.sendAndWait(request));
    LDRunMainFor(std::chrono::milliseconds(100));
    ASSERT_EQ(record.answers.size(), 1u);
    EXPECT_EQ(record.errorCode(), 2);
    EXPECT_EQ(record.answers[0]->error->domain(), LDErrorDomain);
    EXPECT_TRUE(record.onMainThread);
    EXPECT_TRUE(request->isCancelled());
    EXPECT_TRUE(request->isFinished());
}

TEST_F(LDDataRequestTest, CancellingAnExecutingRequestDropsTheLateAnswer) {
    auto held = HeldRequests::make();
    daemon->setScript(HeldRequests::script(held));
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    request->setCompletionBlock(record.handler());
    request->send();
    ASSERT_TRUE(daemon->waitForRequests(1));
    request->cancel();
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    daemon->answer(held->at(0), answerWith("late"));
    LDRunMainFor(std::chrono::milliseconds(100));
    ASSERT_EQ(record.answers.size(), 1u);
    EXPECT_EQ(record.errorCode(), 2);
    EXPECT_EQ(request->serverHandlings, 1);
}

TEST_F(LDDataRequestTest, AnswersForAnotherContextAreDropped) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        auto forged = answerWith("forged");
        d.answerBytes(r, SysKeyedArchiver::archivedData(forged).value(), r.context + 1);
        d.answerBytes(r, SysKeyedArchiver::archivedData(forged).value(), 0);
        d.answer(r, answerWith("own"));
    });
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    ASSERT_TRUE(record.sendAndWait(request));
    EXPECT_TRUE(record.answers[0]->result == SysValue("own"));
}

TEST_F(LDDataRequestTest, UnreadableOrEmptyAnswersAreErrors) {
    for (const SysData& bytes : {SysData(), SysData::fromString("not an archive at all")}) {
        daemon->setScript(
            [bytes](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answerBytes(r, bytes, r.context); });
        auto request = make<LDGetStoreBagValuesRequest>();
        LDHandlerRecord record;
        ASSERT_TRUE(record.sendAndWait(request));
        EXPECT_EQ(record.errorCode(), 1);
        EXPECT_TRUE(std::dynamic_pointer_cast<LDStoreBagResponse>(record.answers[0])) << "of the answer class";
    }
}

TEST_F(LDDataRequestTest, QueueingAnExecutingRequestLogsAndDoesNotSendTwice) {
    auto held = HeldRequests::make();
    daemon->setScript(HeldRequests::script(held));
    LDLogCapture captured(0x7F);
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    request->setCompletionBlock(record.handler());
    request->send();
    ASSERT_TRUE(daemon->waitForRequests(1));
    ASSERT_TRUE(request->isExecuting());
    request->addToQueue();
    request->send();
    LDRunMainFor(std::chrono::milliseconds(50));
    daemon->answer(held->at(0), answerWith("done"));
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    captured.stop();
    LDLogSetBitsForTesting(0);
    EXPECT_EQ(daemon->requests().size(), 1u);
    auto lines = captured.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("ignoring attempt to add LDDataRequest to operation queue while already executing") !=
               std::string::npos;
    }));
}

TEST_F(LDDataRequestTest, SendOffTheMainThreadGoesOnFromTheMainQueue) {
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    request->setCompletionBlock(record.handler());
    std::thread([request] { request->send(); }).join();
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    EXPECT_TRUE(record.onMainThread);
    EXPECT_FALSE(record.answers[0]->error);
}

TEST_F(LDDataRequestTest, OrderedRequestsLeaveInSendOrder) {
    daemon->setScript(nullptr); // none waits for an answer
    std::vector<Ref<LDTestRequest>> requests;
    for (int i = 0; i < 24; ++i) {
        auto request = make<LDTestRequest>();
        request->ordered = i % 3 != 2;
        request->name = request->ordered ? "ordered-" + std::to_string(i) : "free";
        request->send();
        requests.push_back(request);
    }
    ASSERT_TRUE(daemon->waitForRequests(requests.size()));
    std::vector<std::string> orderedKeys;
    for (const auto& seen : daemon->requests())
        if (seen.key() != "free")
            orderedKeys.push_back(seen.key());
    std::vector<std::string> expected;
    for (int i = 0; i < 24; ++i)
        if (i % 3 != 2)
            expected.push_back("ordered-" + std::to_string(i));
    EXPECT_EQ(orderedKeys, expected);
    for (auto& request : requests)
        request->cancel();
}

TEST_F(LDDataRequestTest, ARequestWithoutHandlerIsStillSentAndLeavesTheQueue) {
    auto request = make<LDTestRequest>();
    request->send();
    ASSERT_TRUE(daemon->waitForRequests(1));
    ASSERT_TRUE(LDRunMainUntil([&] { return request->isFinished(); }));
    EXPECT_TRUE(LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; }));
    EXPECT_EQ(request->serverHandlings, 1);
}

TEST_F(LDDataRequestTest, ADeviceWithoutTheServiceNeverReachesArenad) {
    LDDevice::setArenetUnsupportedForTesting(true);
    auto request = make<LDGetStoreBagValuesRequest>();
    LDHandlerRecord record;
    request->setCompletionBlock(record.handler());
    request->send();
    EXPECT_TRUE(record.answers.empty()) << "after send has returned";
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    LDDevice::setArenetUnsupportedForTesting(false);
    EXPECT_EQ(record.errorCode(), 16);
    EXPECT_TRUE(std::dynamic_pointer_cast<LDStoreBagResponse>(record.answers[0]));
    EXPECT_TRUE(daemon->requests().empty());
}
