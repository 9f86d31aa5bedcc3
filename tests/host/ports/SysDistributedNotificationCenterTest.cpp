// A daemon's notice centre and a process's view of it, both in this process:
// delivery that starts before the daemon, notices on the main queue with the
// centre as object, the audience of a notice, and a daemon that comes back.

#include "support/TemporaryFolder.h"

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ports/SysDistributedNotificationCenter.h"
#include "ludora/host/ports/SysDistributedNotificationServer.h"
#include "ludora/host/ports/SysPortSocket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace ludora;
using namespace std::chrono_literals;

namespace {

// Waits until the server counts this process among its listeners.
bool heard(SysDistributedNotificationServer& server) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        for (pid_t process : server.listeners())
            if (process == ::getpid())
                return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(SysDistributedNotificationCenter, DeliversOnTheMainQueueToWhomItIsForAlsoAfterTheDaemonCameBack) {
    test::TemporaryFolder device;
    const char* before = std::getenv("LUDORA_HOME");
    std::string kept = before ? before : "";
    ::setenv("LUDORA_HOME", device.path().c_str(), 1);
    SysPortSetClientIdentity({"org.example.listener", "1", ""});

    auto center = SysDistributedNotificationCenter::notificationCenterForName("test.notices");
    EXPECT_EQ(center, SysDistributedNotificationCenter::notificationCenterForName("test.notices"));
    std::vector<SysNotification> received;
    bool onMain = true;
    auto subscription =
        SysNotificationCenter::defaultCenter().addObserver("", center.get(), [&](const SysNotification& notice) {
            onMain = onMain && SysQueue::isMainThread();
            received.push_back(notice);
        });
    center->startDelivery(); // before any daemon
    center->startDelivery(); // a second call changes nothing

    auto server = SysDistributedNotificationServer::open("test.notices");
    ASSERT_TRUE(server);
    ASSERT_TRUE(heard(*server));
    EXPECT_TRUE(center->isConnected());
    SysDictionary info{{"x-ld-bundle-id", "org.example.listener"}, {"n", 1}, {"d", SysData::fromString("ab")}};
    EXPECT_EQ(server->post("One", info), 1u);
    EXPECT_EQ(server->post("NotForMe", {}, {std::nullopt, std::string("org.example.other")}), 0u);
    EXPECT_EQ(server->post("NotToTheSender", {}, {::getpid(), std::nullopt}), 0u);
    EXPECT_EQ(server->post("Two", {}, {std::nullopt, std::string("org.example.listener")}), 1u);
    ASSERT_TRUE(SysMainQueue::runUntil([&] { return received.size() >= 2; }, 5s));
    EXPECT_EQ(received[0].name, "One");
    EXPECT_EQ(received[0].object, center);
    EXPECT_EQ(SysValue(received[0].userInfo), SysValue(info));
    EXPECT_EQ(received[1].name, "Two");
    EXPECT_TRUE(onMain);

    // The daemon leaves and another starts: the centre finds it by itself.
    server.reset();
    server = SysDistributedNotificationServer::open("test.notices");
    ASSERT_TRUE(server);
    ASSERT_TRUE(heard(*server));
    EXPECT_EQ(server->post("Three", {}), 1u);
    ASSERT_TRUE(SysMainQueue::runUntil([&] { return received.size() >= 3; }, 5s));
    EXPECT_EQ(received[2].name, "Three");
    SysMainQueue::runUntil([] { return false; }, 100ms);
    EXPECT_EQ(received.size(), 3u); // nothing that was not for it

    server.reset();
    if (before)
        ::setenv("LUDORA_HOME", kept.c_str(), 1);
}

} // namespace
