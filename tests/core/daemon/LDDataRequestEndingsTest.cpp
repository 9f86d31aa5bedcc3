#include "core/daemon/LDDataRequestFixture.h"

#include "ludora/core/LDDevice.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDNetworkActivityManager.h"
#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"

#include <filesystem>
#include <regex>
#include <thread>

using namespace ludora;

TEST_F(LDDataRequestTest, WhenTheDaemonDiesEveryOpenRequestGetsErrorOne) {
    auto held = HeldRequests::make();
    daemon->setScript(HeldRequests::script(held));
    std::vector<Ref<LDTestRequest>> requests;
    std::vector<LDHandlerRecord> records(3);
    for (int i = 0; i < 3; ++i) {
        auto request = make<LDTestRequest>();
        request->inBackground = i == 0; // survives the background, not the daemon's death
        request->setCompletionBlock(records[i].handler());
        request->send();
        requests.push_back(request);
    }
    ASSERT_TRUE(daemon->waitForRequests(3));
    daemon->dropClient();
    ASSERT_TRUE(LDRunMainUntil(
        [&] { return std::all_of(records.begin(), records.end(), [](auto& r) { return !r.answers.empty(); }); }));
    LDRunMainFor(std::chrono::milliseconds(50));
    for (auto& record : records) {
        ASSERT_EQ(record.answers.size(), 1u);
        EXPECT_EQ(record.errorCode(), 1);
    }

    daemon->setScript(
        [](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, answerWith("again")); });
    auto next = make<LDTestRequest>();
    LDHandlerRecord record;
    ASSERT_TRUE(record.sendAndWait(next));
    EXPECT_TRUE(record.answers[0]->result == SysValue("again"));
}

TEST_F(LDDataRequestTest, AReplacedRequestPortThatDiesEndsOnlyTheRequestsSentToIt) {
    daemon->setNewRequestPortEachRendezvous(true);
    auto held = HeldRequests::make();
    daemon->setScript(HeldRequests::script(held));
    auto early = make<LDTestRequest>();
    early->inBackground = true; // still waiting on the old port after the move to the background
    LDHandlerRecord earlyRecord, lateRecord;
    early->setCompletionBlock(earlyRecord.handler());
    early->send();
    ASSERT_TRUE(daemon->waitForRequests(1));
    SysNotificationCenter::defaultCenter().post(SysApplicationDidEnterBackgroundNotification);
    auto late = make<LDTestRequest>();
    late->setCompletionBlock(lateRecord.handler());
    late->send();
    ASSERT_TRUE(daemon->waitForRequests(2));
    auto first = held->at(0), second = held->at(1);
    ASSERT_NE(first.requestPort, second.requestPort) << "the second request met the daemon afresh";

    daemon->killRequestPort(first.requestPort);
    ASSERT_TRUE(LDRunMainUntil([&] { return !earlyRecord.answers.empty(); }));
    EXPECT_EQ(earlyRecord.errorCode(), 1);
    daemon->answer(second, answerWith("still here"));
    ASSERT_TRUE(LDRunMainUntil([&] { return !lateRecord.answers.empty(); }));
    EXPECT_TRUE(lateRecord.answers[0]->result == SysValue("still here")) << "not ended by the old port's death";
}

namespace {

int openDescriptors() {
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

} // namespace

TEST_F(LDDataRequestTest, EachDeathOfTheDaemonLeavesNoDescriptorBehind) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, answerWith("ok")); });
    auto meetAndDrop = [&] {
        auto request = make<LDTestRequest>();
        LDHandlerRecord record;
        ASSERT_TRUE(record.sendAndWait(request));
        SysPortName port = LDDataRequest::requestPort();
        daemon->dropClient();
        // The death is noticed once the port is forgotten.
        ASSERT_TRUE(LDRunMainUntil([&] { return LDDataRequest::requestPort() != port; }));
    };
    meetAndDrop();
    int before = openDescriptors();
    for (int i = 0; i < 6; ++i)
        meetAndDrop();
    EXPECT_LE(openDescriptors(), before + 1) << "a connection to a dead daemon stayed open";
}

TEST_F(LDDataRequestTest, ARequestWhosePortDiedBeforeItsMessageLeftMeetsTheDaemonAfresh) {
    // Warm up, so that the process holds a request port.
    auto first = make<LDTestRequest>();
    LDHandlerRecord firstRecord;
    ASSERT_TRUE(firstRecord.sendAndWait(first));
    // The port is gone before its death is noticed: no watch fires for a right that is simply dropped.
    SysPortName port = LDDataRequest::requestPort();
    ASSERT_EQ(SysPortDeallocate(port), SysKernSuccess);

    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, answerWith("met")); });
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    ASSERT_TRUE(record.sendAndWait(request));
    EXPECT_TRUE(record.answers[0]->result == SysValue("met")) << "not error 1";
    EXPECT_NE(LDDataRequest::requestPort(), port);
}

TEST_F(LDDataRequestTest, EnteringTheBackgroundCancelsAllButTheBackgroundCapable) {
    auto held = HeldRequests::make();
    daemon->setScript([held](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.showNetworkIndicator(r, 7);
        HeldRequests::script(held)(d, r);
    });
    auto ordinary = make<LDTestRequest>();
    auto lasting = make<LDTestRequest>();
    lasting->inBackground = true;
    LDHandlerRecord ordinaryRecord, lastingRecord;
    ordinary->setCompletionBlock(ordinaryRecord.handler());
    lasting->setCompletionBlock(lastingRecord.handler());
    ordinary->send();
    lasting->send();
    ASSERT_TRUE(daemon->waitForRequests(2));
    // The count is kept only when the manager was made enabled (it is when this test runs alone).
    auto activity = LDNetworkActivityManager::sharedManager();
    bool counting = activity->isEnabled();
    if (counting) {
        ASSERT_TRUE(LDRunMainUntil([&] { return activity->count() == 2; }));
        EXPECT_TRUE(SysApplication::isNetworkActivityIndicatorVisible());
    }

    SysNotificationCenter::defaultCenter().post(SysApplicationDidEnterBackgroundNotification);
    ASSERT_TRUE(LDRunMainUntil([&] { return !ordinaryRecord.answers.empty(); }));
    EXPECT_EQ(ordinaryRecord.errorCode(), 2);
    EXPECT_EQ(activity->count(), 0);
    EXPECT_FALSE(SysApplication::isNetworkActivityIndicatorVisible()) << "the activity indicator is off";
    EXPECT_TRUE(lastingRecord.answers.empty());

    // The background-capable request still learns of the daemon's death.
    daemon->dropClient();
    ASSERT_TRUE(LDRunMainUntil([&] { return !lastingRecord.answers.empty(); }));
    EXPECT_EQ(lastingRecord.errorCode(), 1);
    EXPECT_EQ(ordinaryRecord.answers.size(), 1u);
}

TEST_F(LDDataRequestTest, BackgroundCapableRequestsCompleteInTheBackground) {
    auto held = HeldRequests::make();
    daemon->setScript(HeldRequests::script(held));
    auto lasting = make<LDTestRequest>();
    lasting->inBackground = true;
    LDHandlerRecord record;
    lasting->setCompletionBlock(record.handler());
    lasting->send();
    ASSERT_TRUE(daemon->waitForRequests(1));
    SysNotificationCenter::defaultCenter().post(SysApplicationDidEnterBackgroundNotification);
    LDRunMainFor(std::chrono::milliseconds(30));
    daemon->answer(held->at(0), answerWith("signed in"));
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    EXPECT_TRUE(record.answers[0]->result == SysValue("signed in"));
}

TEST_F(LDDataRequestTest, AFailedRequestLogsNoSecret) {
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        auto failed = LDResponse::responseWithError(
            SysError::make(LDErrorDomain, 3, SysDictionary{{"SessionToken", "SECRET-IN-ERROR"}}));
        failed->result = SysDictionary{{"echo", SysDictionary{{"authToken", "SECRET-IN-ANSWER"}}}};
        d.answer(r, failed);
    });
    LDLogCapture captured(0x7F);
    auto request = make<LDTestRequest>();
    request->body = SysDictionary{{"password", "SECRET-PASSWORD"},
                                  {"account", SysDictionary{{"refreshToken", "SECRET-TOKEN"}}},
                                  {"tickets", SysArray{SysDictionary{{"TICKET", "SECRET-TICKET"}}}},
                                  {"alias", "visible-alias"}};
    LDHandlerRecord record;
    ASSERT_TRUE(record.sendAndWait(request));
    captured.stop();
    LDLogSetBitsForTesting(0);
    EXPECT_EQ(record.errorCode(), 3);
    // Hidden in the log only: arenad gets the body as it is.
    auto seen = daemon->requests();
    ASSERT_EQ(seen.size(), 1u);
    auto body = SysPropertyList::valueFromData(seen[0].body, SysPropertyList::Format::XML);
    ASSERT_TRUE(body);
    EXPECT_TRUE((*body)["password"] && *(*body)["password"] == SysValue("SECRET-PASSWORD"));
    auto lines = captured.lines();
    bool sawFailure = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        if (line.find("Error for request") != std::string::npos) {
            sawFailure = true;
            EXPECT_NE(line.find("visible-alias"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(sawFailure);
}

TEST_F(LDDataRequestTest, PerfLinesFollowTheRequestFromStartToFinish) {
    LDLogCapture captured(LDLogBitPerf);
    auto request = make<LDTestRequest>();
    request->name = "perf-request";
    LDHandlerRecord record;
    request->setCompletionBlock(record.handler());
    request->send();
    ASSERT_TRUE(LDRunMainUntil([&] { return request->isFinished(); }));
    captured.stop();
    LDLogSetBitsForTesting(0);
    EXPECT_GT(request->startTime(), 0) << "taken while the Perf bit was on";

    const std::string who = "<" + SysFormat("%p", static_cast<const void*>(request.get())) + ", perf-request> ";
    const std::string time = R"(\(\d+\.\d{4}\))";
    const std::string delta = time + R"( DELTA \(-?\d+\.\d{4}\))";
    auto escaped = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"([<>.()])"), R"(\$&)");
    };
    const std::vector<std::regex> expected = {
        std::regex("BEGIN SEND " + escaped(who) + time + "$"),
        std::regex("RESPONSE TIME " + escaped(who) + delta + "$"),
        std::regex("FINISHED " + escaped(who) + delta + "$"),
    };
    auto lines = captured.lines();
    std::size_t next = 0;
    bool sawEnd = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("<Perf> ", 0), 0u) << line;
        if (std::regex_search(line, std::regex("END SEND " + escaped(who) + delta + "$")))
            sawEnd = true;
        else if (next < expected.size() && std::regex_search(line, expected[next]))
            ++next;
    }
    EXPECT_EQ(next, expected.size()) << "BEGIN SEND, RESPONSE TIME and FINISHED, in this order";
    EXPECT_TRUE(sawEnd);

    // Without the bit no time is taken.
    auto quiet = make<LDTestRequest>();
    quiet->send();
    ASSERT_TRUE(LDRunMainUntil([&] { return quiet->isFinished(); }));
    EXPECT_EQ(quiet->startTime(), 0);
    EXPECT_EQ(quiet->description().rfind("key: test-request\t\theader:{", 0), 0u) << quiet->description();
    EXPECT_NE(quiet->description().find("}\trequest:{"), std::string::npos) << quiet->description();
}

TEST_F(LDDataRequestTest, ACancelRightAfterASendFromAnotherThreadEndsThatSend) {
    auto request = make<LDTestRequest>();
    LDHandlerRecord record;
    request->setCompletionBlock(record.handler());
    std::thread([request] {
        request->send();
        request->cancel();
    }).join();
    ASSERT_TRUE(LDRunMainUntil([&] { return !record.answers.empty(); }));
    LDRunMainFor(std::chrono::milliseconds(50));
    ASSERT_EQ(record.answers.size(), 1u);
    EXPECT_EQ(record.errorCode(), 2);
    EXPECT_TRUE(request->isCancelled());
}

namespace {

/// An operation of another kind that stays in the queue until it is cancelled.
class LDWaitingOperation : public SysOperation {
public:
    bool isConcurrent() const override { return true; }
    bool isExecuting() const override { return _running; }
    bool isFinished() const override { return _done; }
    void start() override {
        _running = true;
        stateDidChange("isExecuting");
    }
    void cancel() override {
        SysOperation::cancel();
        _running = false;
        _done = true;
        stateDidChange("isFinished");
    }

private:
    std::atomic<bool> _running{false}, _done{false};
};

} // namespace

TEST_F(LDDataRequestTest, OtherOperationsAreCancelledOnlyByForce) {
    auto operation = make<LDWaitingOperation>();
    LDDataRequest::requestQueue()->addOperation(operation);
    ASSERT_TRUE(LDRunMainUntil([&] { return operation->isExecuting(); }));
    auto error = userErrorForCodeUnderlyingError(LDErrorCode::Cancelled);
    LDDataRequest::_cancelActiveRequestsWithErrorForce(error, false);
    EXPECT_FALSE(operation->isCancelled());
    LDDataRequest::_cancelActiveRequestsWithErrorForce(error, true);
    EXPECT_TRUE(operation->isCancelled());
    EXPECT_TRUE(LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; }));
}
