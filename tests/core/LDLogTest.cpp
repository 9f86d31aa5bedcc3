/*
 * Captures log lines through a replaced sink and checks which messages are written and how they
 * look. A message goes out when at least one of its bits is enabled, with a title naming its bits,
 * then the indent, then the text. Sink, enabled bits and indent level outlive a single test, so
 * tests set the bits they need and the fixture restores the sink and the indent. The last test
 * runs in a child process because the filter is read once per process.
 */
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

using namespace ludora;

namespace {

class LDLogTest : public testing::Test {
protected:
    void SetUp() override {
        SysLog::setSink([this](std::string_view line) {
            std::lock_guard guard(_lock);
            _lines.emplace_back(line);
        });
    }
    // The sink holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed. Leftover indent would shift the lines of later tests.
    void TearDown() override {
        SysLog::setSink(nullptr);
        while (LDLogIndentLevel() > 0)
            LDLogPopIndent();
    }
    // Hands out a copy made under the lock, so callers can look at it while the sink goes on
    // adding lines.
    std::vector<std::string> lines() {
        std::lock_guard guard(_lock);
        return _lines;
    }

private:
    std::mutex _lock;
    std::vector<std::string> _lines;
};

} // namespace

TEST_F(LDLogTest, DisabledBitsNeitherWriteNorBuildTheMessage) {
    LDLogSetBitsForTesting(LDLogBitError);
    int made = 0;
    LDLog(LDLogBitDefault, "f", [&](const char*) {
        ++made;
        return std::string("x");
    });
    // The lambda is called in the argument list itself, so the count stays 0 only if LD_LOG tests
    // the bits before evaluating its arguments.
    LD_LOG(LDLogBitMatch | LDLogBitHTTP, "%@", [&] {
        ++made;
        return "y";
    }());
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(lines().empty());
}

TEST_F(LDLogTest, TitlesNameEveryGivenBitInBitOrder) {
    LDLogSetBitsForTesting(LDLogBitError | LDLogBitMatch);
    struct Case {
        std::uint32_t bits;
        const char* prefix;
    };
    // Default is not enabled, yet it is named beside Error: one enabled bit lets the message
    // through, and the title lists what the caller gave. Bits without a name, 128 and the highest
    // one, are left out.
    const Case cases[] = {
        {LDLogBitError, "<Error> "},
        {LDLogBitMatch | LDLogBitError, "<Error,Match> "},
        {LDLogBitDefault | LDLogBitError, "<Default,Error> "},
        {LDLogBitError | 128 | 0x80000000u, "<Error> "},
        {127, "<Default,Error,Match,Daemon,Cache,Perf,HTTP> "},
    };
    for (const auto& c : cases) {
        LDLog(c.bits, "fn", [](const char* function) { return std::string(function) + " text"; });
        ASSERT_FALSE(lines().empty());
        EXPECT_EQ(lines().back(), std::string(c.prefix) + "fn text") << c.bits;
    }
    EXPECT_EQ(lines().size(), std::size(cases));
}

TEST_F(LDLogTest, CallSitesNameFileLineAndFunction) {
    LDLogSetBitsForTesting(LDLogBitError);
    // The logging call must stay on the very next line, or the expected number no longer matches.
    int line = __LINE__ + 1;
    LD_LOG(LDLogBitError, "failed with %d: %@", 7, std::string("reason"));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], "<Error> LDLogTest.cpp:" + std::to_string(line) + " - TestBody - failed with 7: reason");
}

TEST_F(LDLogTest, IndentNeverGoesBelowZero) {
    LDLogSetBitsForTesting(LDLogBitDefault);
    LDLogPopIndent();
    EXPECT_EQ(LDLogIndentLevel(), 0);
    LDLogPushIndent();
    LDLogPushIndent();
    LDLog(LDLogBitDefault, "f", [](const char*) { return std::string("deep"); });
    LDLogPopIndent();
    LDLogPopIndent();
    LDLogPopIndent();
    LDLog(LDLogBitDefault, "f", [](const char*) { return std::string("flat"); });
    ASSERT_EQ(lines().size(), 2u);
    // Two levels add eight spaces to the one that follows the title.
    EXPECT_EQ(lines()[0], "<Default>         deep");
    EXPECT_EQ(lines()[1], "<Default> flat");
}

// The filter is made once per process from the log preferences; a change made
// while the process runs waits for the next one. Run in a fresh process, since
// this one's filter may long be made.
TEST(LDLogFilter, ReadsTheLogPreferencesOncePerProcess) {
    // This style starts the test program afresh for the child, which therefore has no filter made
    // by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto prefs = LDPreferences::sharedPreferences();
    std::uint32_t saved = prefs->logFilter();
    prefs->setLogFilter(LDLogBitError | LDLogBitHTTP);
    EXPECT_EXIT(
        {
            bool first = LDLogBits() == (LDLogBitError | LDLogBitHTTP);
            LDPreferences::sharedPreferences()->setLogFilter(LDLogBitMatch);
            bool later = LDLogBits() == (LDLogBitError | LDLogBitHTTP);
            std::error_code ignored;
            std::filesystem::remove_all(SysDeviceFolder(), ignored);
            std::exit(first && later ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    prefs->setLogFilter(saved);
}
