// The request layer against the real arenad. Each scene runs in a process of its
// own (re-executed), with a device folder of its own, so each gets its own daemon.

#include "core/daemon/LDArenadProcesses.h"
#include "core/daemon/LDRequestTestSupport.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDNetworkActivityManager.h"
#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ludora;

namespace {

/// A request that arenad answers after `delay` seconds with its body, or with the error `errorCode`.
class LDDelayedEchoRequest : public LDTestRequest {
public:
    LDDelayedEchoRequest(double delay, std::int64_t errorCode = 0) {
        name = "LDDelayedEchoRequest";
        body = SysDictionary{{"delay", delay}};
        if (errorCode)
            (*body)["error-code"] = errorCode;
    }
};

void stopArenad(const std::string& home) {
    for (pid_t pid : LDArenadProcessesOf(home))
        ::kill(pid, SIGKILL);
}

/// Writes the scene's failures where the parent's report shows them.
void reportFailures() {
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed())
            std::fprintf(stderr, "%s:%d: %s\n", result->GetTestPartResult(i).file_name(),
                         result->GetTestPartResult(i).line_number(), result->GetTestPartResult(i).message());
}

/// Runs `scene` in a fresh process with a device folder of its own; it passes when nothing in it failed.
void runScene(const std::function<void()>& scene) {
    if (!LDDaemonProgramPath())
        GTEST_SKIP() << "arenad is not built";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string home = (std::filesystem::temp_directory_path() / "ludora-scene-XXXXXX").string();
            if (!::mkdtemp(home.data()))
                std::exit(2);
            ::setenv("LUDORA_HOME", home.c_str(), 1);
            ::setenv("LUDORA_ARENAD_DIAGNOSTICS", "1", 1);
            if (auto bundle = SysApplication::mainBundle())
                bundle->setInfoDictionaryValue("LDNetworkActivityManagerEnabled", true);
            scene();
            bool failed = testing::Test::HasFailure();
            reportFailures();
            stopArenad(home);
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
            std::exit(failed ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

TEST(LDRequestScenes, AStoreBagRequestStartsArenadAndAnswersOnce) {
    runScene([] {
        ASSERT_TRUE(LDArenadProcessesOf(std::getenv("LUDORA_HOME")).empty());
        auto request = make<LDGetStoreBagValuesRequest>();
        request->keys = SysArray{"ld-account-authorize"};
        LDHandlerRecord record;
        ASSERT_TRUE(record.sendAndWait(request));
        LDRunMainFor(std::chrono::milliseconds(100));
        ASSERT_EQ(record.answers.size(), 1u);
        EXPECT_TRUE(record.onMainThread);
        auto answer = std::dynamic_pointer_cast<LDStoreBagResponse>(record.answers[0]);
        ASSERT_TRUE(answer) << record.answers[0]->description();
        EXPECT_FALSE(answer->error) << answer->description();
        ASSERT_TRUE(answer->result.dictionary());
        EXPECT_TRUE(answer->result["ld-account-authorize"] && answer->result["ld-account-authorize"]->string());
        EXPECT_EQ(LDArenadProcessesOf(std::getenv("LUDORA_HOME")).size(), 1u);
    });
}

TEST(LDRequestScenes, KillingArenadGivesEachOpenRequestErrorOne) {
    runScene([] {
        std::vector<Ref<LDDelayedEchoRequest>> requests;
        std::vector<LDHandlerRecord> records(3);
        for (int i = 0; i < 3; ++i) {
            auto request = make<LDDelayedEchoRequest>(20.0);
            request->inBackground = i == 0;
            request->setCompletionBlock(records[i].handler());
            request->send();
            requests.push_back(request);
        }
        std::string home = std::getenv("LUDORA_HOME");
        ASSERT_TRUE(LDRunMainUntil([&] {
            return !LDArenadProcessesOf(home).empty() && LDDataRequest::requestQueue()->operationCount() == 3 &&
                   std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->isExecuting(); });
        }));
        LDRunMainFor(std::chrono::milliseconds(200)); // the messages are on their way
        stopArenad(home);
        ASSERT_TRUE(LDRunMainUntil(
            [&] { return std::all_of(records.begin(), records.end(), [](auto& r) { return !r.answers.empty(); }); }));
        LDRunMainFor(std::chrono::milliseconds(100));
        for (auto& record : records) {
            ASSERT_EQ(record.answers.size(), 1u);
            EXPECT_EQ(record.errorCode(), 1);
        }

        auto next = make<LDGetStoreBagValuesRequest>();
        LDHandlerRecord nextRecord;
        ASSERT_TRUE(nextRecord.sendAndWait(next));
        EXPECT_FALSE(nextRecord.answers[0]->error) << nextRecord.answers[0]->description();
    });
}

TEST(LDRequestScenes, WithNoArenadToBeHadTheSendFailsWithErrorOneOverTheKernelsCode) {
    runScene([] {
        ::setenv("LUDORA_ARENAD", "/nonexistent", 1); // nothing can be started
        LDLogCapture captured(LDLogBitError);
        auto request = make<LDGetStoreBagValuesRequest>();
        LDHandlerRecord record;
        ASSERT_TRUE(record.sendAndWait(request));
        LDRunMainFor(std::chrono::milliseconds(50));
        captured.stop();
        ASSERT_EQ(record.answers.size(), 1u);
        EXPECT_TRUE(std::dynamic_pointer_cast<LDStoreBagResponse>(record.answers[0]));
        ASSERT_EQ(record.errorCode(), 1);
        Ref<SysError> kernel = record.answers[0]->error->underlyingError();
        ASSERT_TRUE(kernel);
        EXPECT_EQ(kernel->domain(), SysKernelErrorDomain);
        EXPECT_NE(kernel->code(), 0);
        EXPECT_TRUE(request->isFinished());
        auto lines = captured.lines();
        std::string expected = SysFormat("FAILURE SENDING REQUEST (%d)", kernel->code());
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("<Error> ", 0) == 0 && line.find(expected) != std::string::npos;
        })) << expected;
    });
}

TEST(LDRequestScenes, EnteringTheBackground) {
    runScene([] {
        auto ordinary = make<LDDelayedEchoRequest>(1.0);
        auto lasting = make<LDDelayedEchoRequest>(0.2);
        lasting->inBackground = true;
        LDHandlerRecord ordinaryRecord, lastingRecord;
        ordinary->setCompletionBlock(ordinaryRecord.handler());
        lasting->setCompletionBlock(lastingRecord.handler());
        ordinary->send();
        lasting->send();
        ASSERT_TRUE(LDRunMainUntil([&] { return ordinary->isExecuting() && lasting->isExecuting(); }));
        LDNetworkActivityManager::sharedManager()->beginNetworkActivity();
        EXPECT_TRUE(SysApplication::isNetworkActivityIndicatorVisible());
        SysNotificationCenter::defaultCenter().post(SysApplicationDidEnterBackgroundNotification);
        ASSERT_TRUE(LDRunMainUntil([&] { return !ordinaryRecord.answers.empty() && !lastingRecord.answers.empty(); }));
        EXPECT_EQ(ordinaryRecord.errorCode(), 2);
        EXPECT_FALSE(lastingRecord.answers[0]->error) << lastingRecord.answers[0]->description();
        EXPECT_FALSE(SysApplication::isNetworkActivityIndicatorVisible());
        EXPECT_EQ(LDNetworkActivityManager::sharedManager()->count(), 0);
    });
}

TEST(LDRequestScenes, AFailedRequestLogsNeitherPasswordNorToken) {
    runScene([] {
        LDLogCapture captured(0x7F);
        auto request = make<LDDelayedEchoRequest>(0.0, 3);
        (*request->body)["password"] = "hunter2-SECRET";
        (*request->body)["authToken"] = "tok-SECRET";
        LDHandlerRecord record;
        ASSERT_TRUE(record.sendAndWait(request));
        captured.stop();
        EXPECT_EQ(record.errorCode(), 3);
        auto lines = captured.lines();
        bool logged = false;
        for (const std::string& line : lines) {
            logged = logged || line.find("Error for request") != std::string::npos;
            EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        }
        EXPECT_TRUE(logged);
    });
}
