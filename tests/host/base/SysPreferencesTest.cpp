/*
 * Exercises a key-value store that keeps one file per domain and answers reads from memory. Writes
 * reach the file at once, but a change made to the file by someone else shows only after
 * synchronize. The fixture relies on this: it deletes the test domain's file and then
 * synchronizes, so that no test sees another's values. Further cases cover two processes writing
 * together, files that cannot be read, domain names, change notices and the defaults that search
 * several domains.
 */
#include "ludora/host/base/SysPreferences.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysDictionaryFile.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/base/SysUserDefaults.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace ludora;

namespace {

constexpr const char* kDomain = "org.ludora.test-preferences";

class SysPreferencesTest : public testing::Test {
protected:
    void SetUp() override {
        // The order matters: synchronizing before the file is gone could load the old values
        // again. A file that does not exist is no error for remove.
        std::filesystem::remove(SysPreferences::fileForDomain(kDomain));
        SysPreferences::synchronize(kDomain);
    }
};

} // namespace

TEST_F(SysPreferencesTest, ValuesKeepTheirKindsThroughTheFile) {
    SysDictionary nested{{"list", SysValue(SysArray{SysValue(1), SysValue("two")})}};
    // The values sit close together on purpose: true beside 1, and 2^64-1, which fits only an
    // unsigned 64-bit integer. A format that merged them would lose the kind.
    SysPreferences::Changes changes{
        {"flag", SysValue(true)}, {"one", SysValue(1)},    {"big", SysValue(std::uint64_t{18446744073709551615u})},
        {"real", SysValue(2.5)},  {"text", SysValue("x")}, {"nested", SysValue(nested)}};
    ASSERT_TRUE(SysPreferences::setValues(changes, kDomain));

    // What another process reads from the file.
    auto file = SysReadDictionaryFile(SysPreferences::fileForDomain(kDomain));
    ASSERT_TRUE(file);
    // A change holds an optional value, where nullopt means removal. All of these are set, so they
    // can be dereferenced.
    for (const auto& [key, value] : changes) {
        ASSERT_TRUE(file->count(key)) << key;
        EXPECT_EQ(file->at(key).kind(), value->kind()) << key;
        EXPECT_EQ(file->at(key), *value) << key;
    }
    // The integer 1 must not pass as true here, although a looser reading would accept it.
    EXPECT_EQ(file->at("flag").strictBool(), true);
    EXPECT_FALSE(file->at("one").strictBool());
}

TEST_F(SysPreferencesTest, RemovingAKeyAndRefusingWhatJSONCannotHold) {
    ASSERT_TRUE(SysPreferences::setValue("keep", SysValue(3), kDomain));
    // JSON has no type for raw bytes. The refused write must leave nothing behind in memory
    // either, so the key reads as absent.
    EXPECT_FALSE(SysPreferences::setValue("bytes", SysValue(SysData::fromString("ab")), kDomain));
    EXPECT_FALSE(SysPreferences::copyValue("bytes", kDomain));
    // Bytes that are no UTF-8 text are refused, not written as something else.
    EXPECT_FALSE(SysPreferences::setValue("text", SysValue(std::string("\xff\xfe")), kDomain));
    EXPECT_FALSE(SysPreferences::copyValue("text", kDomain));
    EXPECT_EQ(SysPreferences::copyValue("keep", kDomain), SysValue(3));
    ASSERT_TRUE(SysPreferences::setValue("keep", std::nullopt, kDomain));
    EXPECT_FALSE(SysPreferences::copyValue("keep", kDomain));
}

TEST_F(SysPreferencesTest, SynchronizeSeesAnotherWriterOnlyAfterwards) {
    ASSERT_TRUE(SysPreferences::setValue("key", SysValue("old"), kDomain));
    // Same size, written by someone else: the replaced file is noticed.
    ASSERT_TRUE(SysJSON::writeFile(SysPreferences::fileForDomain(kDomain), SysDictionary{{"key", SysValue("new")}}));
    EXPECT_EQ(SysPreferences::copyValue("key", kDomain), SysValue("old"));
    SysPreferences::synchronize(kDomain);
    EXPECT_EQ(SysPreferences::copyValue("key", kDomain), SysValue("new"));
}

TEST_F(SysPreferencesTest, TwoProcessesWritingAtOnceLoseNoKeys) {
    constexpr int kKeys = 40;
    // This read before the fork means that both children start from a domain already in use. Each
    // write must then merge with what the file holds by now, or one child would wipe out the
    // other's keys.
    SysPreferences::copyValue("warm", kDomain);
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            // The write stands before "&& ok" in the expression, so a failed write is remembered
            // but does not stop the later ones.
            bool ok = true;
            for (int i = 0; i < kKeys; ++i)
                ok = SysPreferences::setValue("p" + std::to_string(child) + "-" + std::to_string(i), SysValue(i),
                                              kDomain) &&
                     ok;
            // _exit ends the child without running the exit handlers and buffer flushes it
            // inherited from the test process.
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A failure in a child cannot reach this process's test results, so it travels back as the
        // exit status.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The children's writes changed the file, not this process's memory. After this, all 80 keys
    // must be there.
    SysPreferences::synchronize(kDomain);
    for (int child = 0; child < 2; ++child)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(SysPreferences::copyValue("p" + std::to_string(child) + "-" + std::to_string(i), kDomain),
                      SysValue(i));
}

TEST_F(SysPreferencesTest, UnreadableFilesReadAsEmptyDomains) {
    // In turn: no JSON at all, JSON whose top level is not a dictionary, extreme nesting, and a
    // dictionary whose key "a" holds 200 nested arrays. The last one has the very key looked up
    // below, so it must be the whole file that is rejected.
    const std::string hostile[] = {"not json", "[1, 2]", std::string(100000, '[') + std::string(100000, ']'),
                                   "{\"a\": " + std::string(200, '[') + std::string(200, ']') + "}"};
    for (const auto& text : hostile) {
        std::ofstream(SysPreferences::fileForDomain(kDomain), std::ios::trunc) << text;
        SysPreferences::synchronize(kDomain);
        EXPECT_FALSE(SysPreferences::copyValue("a", kDomain)) << text.substr(0, 20);
    }
    // A write over a broken file starts a fresh domain.
    EXPECT_TRUE(SysPreferences::setValue("a", SysValue(1), kDomain));
    EXPECT_EQ(SysPreferences::copyValue("a", kDomain), SysValue(1));
}

TEST_F(SysPreferencesTest, DomainNamesStayInsideThePreferencesFolder) {
    // Comparing the parent folder catches both a name that climbs out and one that adds a level
    // below.
    auto folder = SysDeviceFolder() / "Preferences";
    for (const char* name : {"../escape", "..", "a/b", ""})
        EXPECT_EQ(SysPreferences::fileForDomain(name).parent_path(), folder) << name;
}

TEST_F(SysPreferencesTest, PostChangeNamesDomainAndKey) {
    std::vector<SysDictionary> seen;
    // The handle must stay in scope, since the observer ends with it. The notice is delivered
    // before postChange returns, so it can be checked at once.
    auto subscription = SysNotificationCenter::defaultCenter().addObserver(
        SysPreferencesDidChangeNotification, nullptr, [&](const SysNotification& n) { seen.push_back(n.userInfo); });
    SysPreferences::postChange(kDomain, "key");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].at(SysPreferencesDomainKey), SysValue(kDomain));
    EXPECT_EQ(seen[0].at(SysPreferencesKeyKey), SysValue("key"));
}

TEST_F(SysPreferencesTest, UserDefaultsSearchTheirDomainThenTheirSuites) {
    SysUserDefaults defaults("org.ludora.test-own");
    std::filesystem::remove(SysPreferences::fileForDomain("org.ludora.test-own"));
    defaults.addSuiteNamed(kDomain);
    // The own domain has no "Mode" yet, so the suite answers, and the text "YES" counts as true.
    // Once the own domain holds false, that wins: a stored false is an answer, not a reason to
    // search on.
    ASSERT_TRUE(SysPreferences::setValue("Mode", SysValue("YES"), kDomain));
    EXPECT_TRUE(defaults.boolForKey("Mode"));
    ASSERT_TRUE(SysPreferences::setValue("Mode", SysValue(false), "org.ludora.test-own"));
    EXPECT_FALSE(defaults.boolForKey("Mode"));
    EXPECT_FALSE(defaults.boolForKey("Absent"));
}
