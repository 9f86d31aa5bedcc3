/*
 * Runs the client side of the ports library against an EchoServer on threads of the same process,
 * over a real socket. The fixture points LUDORA_HOME at a fresh folder; a test then starts the
 * server, looks the service up, trades the service port for a request port by a rendezvous, and
 * sends messages laid out byte by byte. Replies come back either through the blocking
 * SysPortSendReceive or through a SysPortSource whose handler runs on a queue. Signal carries what
 * such handlers saw back to the test's thread. The server has to listen before the look-up, except
 * where a launcher or a refusal is what is tested.
 */
#include "EchoServer.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/ports/SysPortSocket.h"
#include "ludora/host/ports/SysPortWire.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sys/stat.h>

using namespace ludora;
using namespace ludora::test;
using namespace std::chrono_literals;

namespace {

// Each test gets its own device folder and its own service name, so that links
// of one test never meet the server of another.
class PortTest : public ::testing::Test {
protected:
    // mkdtemp writes the chosen name over the X's, so the template must be a writable array and
    // not a string literal. LUDORA_HOME is set before a test body runs, so every look-up and
    // listener in it uses this folder.
    void SetUp() override {
        static int counter = 0;
        char folder[] = "/tmp/ludora-ports-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        _home = folder;
        ::setenv("LUDORA_HOME", folder, 1);
        // The counter is static because the fixture is built anew for each test: the first test to
        // run in a process uses echo-1, the next echo-2.
        service = "echo-" + std::to_string(++counter);
    }
    // The error_code form of remove_all does not throw, so a folder that cannot be removed does
    // not fail the test.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(_home, ignored);
    }

    SysPortName lookUp() {
        SysPortName port = SysPortNull;
        EXPECT_EQ(SysBootstrapLookUp(service, &port), SysKernSuccess);
        return port;
    }

    // Sends the rendezvous message to the service port and takes the request port out of the
    // reply's single descriptor. SysPortNull means that the reply had another shape, so callers
    // that depend on the port compare with it.
    SysPortName rendezvous(SysPortName servicePort) {
        auto request = headerMessage(0x1513, servicePort, 0, EchoRendezvous);
        SysReceivedMessage reply;
        EXPECT_EQ(SysPortSendReceive(request, {}, SysPortThreadReplyPort(), 1024, reply), SysKernSuccess);
        // A reply with one descriptor is 24 bytes of header, 4 of descriptor count and 12 of
        // descriptor, 40 together. The check also keeps the reads at 28 and 38 inside the bytes.
        if (reply.bytes.size() != 40)
            return SysPortNull;
        EXPECT_EQ(reply.bytes[38], SysMsgTypeMoveSend);
        return SysPortLoad32(reply.bytes, 28);
    }

    std::string service;
    std::filesystem::path _home;
};

// Lays out a complex message: a 24-byte header, the count at 24, then 12 bytes for each piece from
// 28 on. Two pieces give 52 bytes, with the second descriptor at 40, its size at 44 and its type
// at 51. The pieces themselves are not in the result; the caller hands the same list to the send
// call, and the sizes must agree. No reply port is set, so a caller wanting an answer adds one.
std::vector<std::uint8_t> messageWithOutOfLine(SysPortName destination, std::int32_t id,
                                               const std::vector<SysData>& pieces) {
    auto bytes = headerMessage(SysMsgBitsComplex | SysMsgTypeCopySend, destination, 0, id, 28 + 12 * pieces.size());
    SysPortStore32(bytes, 24, static_cast<std::uint32_t>(pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::size_t at = 28 + 12 * i;
        SysPortStore32(bytes, at + 4, static_cast<std::uint32_t>(pieces[i].size()));
        bytes[at + 9] = 1;
        bytes[at + 11] = SysMsgOOLDescriptor;
    }
    return bytes;
}

// A fixed seed gives the same bytes on every run, and different seeds tell the pieces apart, so
// swapped pieces would be noticed.
SysData randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    SysData data;
    data.bytes.resize(size);
    for (auto& byte : data.bytes)
        byte = static_cast<std::uint8_t>(generator());
    return data;
}

// Waits for a condition that another thread makes true.
struct Signal {
    std::mutex lock;
    std::condition_variable changed;
    int count = 0;
    // The count changes under the lock that waitFor holds while it tests its condition, so a raise
    // cannot slip in between the test and the sleep.
    void raise() {
        std::lock_guard guard(lock);
        ++count;
        changed.notify_all();
    }
    // Compares a running count instead of waiting for a wake-up, so a raise that came before the
    // call still counts. The result is false if the timeout passes first.
    bool waitFor(int wanted, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, timeout, [&] { return count >= wanted; });
    }
};

TEST_F(PortTest, HelloCarriesTheIdentityAndLargeOutOfLineBytesArriveIntact) {
    SysPortSetClientIdentity({"org.example.game", "2.1", "/games/Racer.app"});
    EchoServer server(service);
    ASSERT_TRUE(server.isListening());
    // The rendezvous returns only after the server has answered, so the identity sent in the hello
    // can be read right after it.
    SysPortName requestPort = rendezvous(lookUp());
    ASSERT_NE(requestPort, SysPortNull);
    EXPECT_EQ(server.lastIdentity().bundleIdentifier, "org.example.game"); // the hello precedes every message
    EXPECT_EQ(server.lastIdentity().bundleVersion, "2.1");
    EXPECT_EQ(server.lastIdentity().resourceFolder, "/games/Racer.app");

    // The pieces are 5 MiB, nothing and 3 MiB: the empty one in the middle must keep its
    // descriptor without shifting the bytes of the one after it. Together they stay well under the
    // 16 MiB given to the receive.
    std::vector<SysData> pieces = {randomBytes(5 << 20, 1), SysData(), randomBytes(3 << 20, 2)};
    auto request = messageWithOutOfLine(requestPort, EchoReply, pieces);
    // The kind of right made for the reply port sits in the second byte of the bits, and
    // messageWithOutOfLine leaves it out.
    SysPortStore32(request, 0, SysPortLoad32(request, 0) | (SysMsgTypeMakeSendOnce << 8));
    SysReceivedMessage reply;
    ASSERT_EQ(SysPortSendReceive(request, pieces, SysPortThreadReplyPort(), 16 << 20, reply), SysKernSuccess);
    EXPECT_EQ(reply.header().id, EchoReply + 100);
    EXPECT_EQ(reply.header().localPort, SysPortThreadReplyPort());
    ASSERT_EQ(SysPortLoad32(reply.bytes, 24), 3u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The received descriptor holds an address and a size, which outOfLine turns into a view
        // of the bytes. The address is taken from the reply, since the request never filled one
        // in.
        std::size_t at = 28 + 12 * i;
        auto bytes = reply.outOfLine(SysPortLoad32(reply.bytes, at), SysPortLoad32(reply.bytes, at + 4));
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), pieces[i].bytes.begin(), pieces[i].bytes.end())) << i;
    }
    EXPECT_EQ(server.helloCount(), 1u); // one connection for the process, however many ports
}

TEST_F(PortTest, UntilTheProcessNamesItselfTheHelloCarriesTheMainBundle) {
    // The identity and the connection belong to the process, and other tests set them. The
    // threadsafe style runs the binary again for the child, which therefore starts with no
    // identity set and no link open, and its changes to the main bundle end with it. The verdict
    // comes back as the exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto bundle = SysBundle::mainBundle();
            bundle->setInfoDictionaryValue(SysBundleIdentifierKey, "org.example.bundled");
            bundle->setInfoDictionaryValue(SysBundleVersionKey, std::string(5000, '7')); // more than a hello holds
            EchoServer server(service);
            bool named = rendezvous(lookUp()) != SysPortNull &&
                         server.lastIdentity().bundleIdentifier == "org.example.bundled" &&
                         server.lastIdentity().bundleVersion == std::string(4096, '7');
            std::exit(named ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(PortTest, MalformedSendsAreRefusedBeforeTheyLeave) {
    EchoServer server(service);
    SysPortName requestPort = rendezvous(lookUp());
    SysData piece = SysData::fromString("four");
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<SysData> pieces;
        SysKernReturn expected;
    };
    // The message has 24 bytes while its size field, at offset 4, says 28.
    auto wrongSize = headerMessage(0x13, requestPort, 0, EchoReply);
    SysPortStore32(wrongSize, 4, 28);
    // The piece "four" has 4 bytes. The first descriptor starts at 28 and its size field is at 32,
    // so this makes it claim 5.
    auto sizeMismatch = messageWithOutOfLine(requestPort, EchoReply, {piece});
    SysPortStore32(sizeMismatch, 32, 5);
    Case cases[] = {
        {"header size differs from the bytes", wrongSize, {}, SysMsgSendInvalidHeader},
        {"too short for a header", std::vector<std::uint8_t>(20), {}, SysMsgSendInvalidHeader},
        {"unknown destination", headerMessage(0x13, 0x7FFFFFF0, 0, EchoReply), {}, SysMsgSendInvalidDest},
        {"reply port that is no receive right",
         headerMessage(0x1513, requestPort, 0x7FFFFFF0, EchoReply),
         {},
         SysMsgSendInvalidHeader},
        {"descriptor size differs from its bytes", sizeMismatch, {piece}, SysMsgSendInvalidData},
        {"bytes without a descriptor", headerMessage(0x13, requestPort, 0, EchoReply), {piece}, SysMsgSendInvalidData},
    };
    // The expected codes tell the faults apart: a bad header or reply port, an unknown
    // destination, and descriptors that disagree with the pieces handed over.
    for (const Case& c : cases)
        EXPECT_EQ(SysPortSend(c.bytes, c.pieces), c.expected) << c.what;
}

TEST_F(PortTest, ServerGoneDuringSyncCallGivesSendOnceNoticeAndDeathWatchFiresOnce) {
    EchoServer server(service);
    SysPortName requestPort = rendezvous(lookUp());
    Signal died;
    // The queue is serial so that an empty sync on it later can prove that no handler is still
    // waiting to run.
    auto queue = SysQueue::serial("watch");
    auto watch = SysPortSource::deadName(requestPort, queue, [&] { died.raise(); });
    Signal cancelled;
    watch->setCancelHandler([&] { cancelled.raise(); });
    watch->resume();

    SysReceivedMessage reply;
    auto request = headerMessage(0x1513, requestPort, 0, EchoVanish);
    // The server drops the connection without a reply, yet the call succeeds: the unused send-once
    // right yields a notification on the reply port, so the caller does not wait for ever.
    ASSERT_EQ(SysPortSendReceive(request, {}, SysPortThreadReplyPort(), 1024, reply), SysKernSuccess);
    EXPECT_EQ(reply.header().id, SysMsgSendOnceNotification);
    EXPECT_TRUE(died.waitFor(1));

    // A send to a dead name must fail at once; the time limit would catch one that tries to reach
    // the server again first.
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SysPortSend(headerMessage(0x13, requestPort, 0, EchoReply)), SysMsgSendInvalidDest);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    watch->cancel();
    // Cancelling twice is allowed and must run the cancel handler once, as the count below checks.
    watch->cancel();
    EXPECT_TRUE(cancelled.waitFor(1));
    // Whatever was queued before this runs first, so a second death or cancel notice already in
    // the queue would show in the counts.
    queue->sync([] {});
    EXPECT_EQ(died.count, 1);
    EXPECT_EQ(cancelled.count, 1);
}

// Here one port dies while its connection stays up, unlike a lost server, where everything reached
// through the link dies together.
TEST_F(PortTest, DeathWatchOnAPortTheServerGivesUp) {
    EchoServer server(service);
    SysPortName servicePort = lookUp();
    SysPortName first = rendezvous(servicePort);
    SysPortName second = rendezvous(servicePort);
    // Each rendezvous yields a port of its own; were the names equal, the kill below would take
    // away the port meant to survive.
    ASSERT_NE(first, second);
    Signal died;
    auto watch = SysPortSource::deadName(first, SysQueue::global(), [&] { died.raise(); });
    watch->resume();
    // The server gives up the port a message came on, so this message ends its own destination.
    // The send itself still succeeds, and the death is learnt only through the watch.
    ASSERT_EQ(SysPortSend(headerMessage(0x13, first, 0, EchoKillPort)), SysKernSuccess);
    EXPECT_TRUE(died.waitFor(1));
    EXPECT_EQ(SysPortSend(headerMessage(0x13, first, 0, EchoReply)), SysMsgSendInvalidDest);
    // The connection and the other port live on.
    SysReceivedMessage reply;
    EXPECT_EQ(SysPortSendReceive(headerMessage(0x1513, second, 0, EchoReply), {}, SysPortThreadReplyPort(), 64, reply),
              SysKernSuccess);
    EXPECT_EQ(reply.header().id, EchoReply + 100);
    watch->cancel();
}

TEST_F(PortTest, TheServerLearnsOfTheDeathOfTheClientsPortsItWasGiven) {
    EchoServer server(service);
    SysPortName requestPort = rendezvous(lookUp());
    SysPortName given, kept, givenLater;
    ASSERT_EQ(SysPortAllocateReceiveRight(&given), SysKernSuccess);
    ASSERT_EQ(SysPortAllocateReceiveRight(&kept), SysKernSuccess);
    ASSERT_EQ(SysPortAllocateReceiveRight(&givenLater), SysKernSuccess);
    // Naming a port as reply port is what makes it known to the server. `kept` is left out on
    // purpose, so its death concerns nobody there.
    for (SysPortName reply : {given, givenLater}) {
        SysReceivedMessage answer;
        ASSERT_EQ(SysPortSendReceive(headerMessage(0x1513, requestPort, 0, EchoReply), {}, reply, 64, answer),
                  SysKernSuccess);
    }
    ASSERT_EQ(SysPortDestroyReceiveRight(given), SysKernSuccess);
    EXPECT_EQ(server.waitForDiedPort(given, 5s), std::vector<SysPortName>{given});
    // A port the server never saw is not told of; frames keep their order, so the later one shows that.
    ASSERT_EQ(SysPortDestroyReceiveRight(kept), SysKernSuccess);
    ASSERT_EQ(SysPortDestroyReceiveRight(givenLater), SysKernSuccess);
    // The list holds every name said so far. A notice about `kept` would have been sent before
    // this one and would stand between the two.
    EXPECT_EQ(server.waitForDiedPort(givenLater, 5s), (std::vector<SysPortName>{given, givenLater}));
    // The connection lives on.
    SysReceivedMessage reply;
    EXPECT_EQ(
        SysPortSendReceive(headerMessage(0x1513, requestPort, 0, EchoReply), {}, SysPortThreadReplyPort(), 64, reply),
        SysKernSuccess);
}

TEST_F(PortTest, ServicePortReconnectsAfterRestartButOldNamesStayDead) {
    SysPortName servicePort;
    SysPortName oldRequestPort;
    {
        EchoServer server(service);
        servicePort = lookUp();
        oldRequestPort = rendezvous(servicePort);
        server.stop();
    }
    // The link notices the loss on its own thread; a send before that may still go out, so wait for the death.
    Signal died;
    // The loss may be noticed before or after the watch is set, so a watch on a name already dead
    // has to fire as well.
    auto watch = SysPortSource::deadName(oldRequestPort, SysQueue::global(), [&] { died.raise(); });
    watch->resume();
    ASSERT_TRUE(died.waitFor(1));

    EchoServer restarted(service);
    // The service port was looked up before the restart and is used again without a new look-up:
    // it stands for the service, while a request port stands for one connection's port.
    SysPortName newRequestPort = rendezvous(servicePort);
    ASSERT_NE(newRequestPort, SysPortNull);
    EXPECT_NE(newRequestPort, oldRequestPort);
    // The new daemon hands out the same number on its side; the old name must not come back to life.
    EXPECT_EQ(SysPortSend(headerMessage(0x13, oldRequestPort, 0, EchoReply)), SysMsgSendInvalidDest);
    EXPECT_EQ(SysPortSend(headerMessage(0x13, newRequestPort, 0, EchoReply)), SysKernSuccess);
    SysPortName again;
    EXPECT_EQ(SysBootstrapLookUp(service, &again), SysKernSuccess);
    // Looking the same service up again gives the name already held, not a second one.
    EXPECT_EQ(again, servicePort);
}

TEST_F(PortTest, ReceiveSourceTakesEveryMessageInOrderAndLateOnesHarmNobody) {
    EchoServer server(service);
    SysPortName requestPort = rendezvous(lookUp());
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    std::mutex lock;
    std::vector<std::int32_t> seen;
    Signal arrived;
    // Counts the handlers now running. fetch_add returns the value before the addition, so
    // anything but 0 means that another call had not finished. A source must not overlap its own
    // handler, even on the global queue.
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    auto source = SysPortSource::receive(replyPort, SysQueue::global(), [&](SysReceivedMessage& message) {
        if (running.fetch_add(1) != 0)
            overlapped = true;
        {
            std::lock_guard guard(lock);
            // The number lies after the header, the count and one descriptor: 24 + 4 + 12 = 40.
            seen.push_back(static_cast<std::int32_t>(SysPortLoad32(message.bytes, 40)));
        }
        running.fetch_sub(1);
        arrived.raise();
    });
    source->resume();

    // Builds a message of 44 bytes: one port descriptor at 28 and the number at 40. The server
    // sends it on to the port in the descriptor, so the answer reaches replyPort without a reply
    // port in the header.
    auto send = [&](std::uint32_t number) {
        auto bytes = headerMessage(SysMsgBitsComplex | SysMsgTypeCopySend, requestPort, 0, EchoToDescriptor, 44);
        SysPortStore32(bytes, 24, 1);
        SysPortStore32(bytes, 28, replyPort);
        // The descriptor starts at 28 and the kind of right is its byte 10, hence 38. A send right
        // is made anew from the receive right for every message.
        bytes[38] = SysMsgTypeMakeSend;
        SysPortStore32(bytes, 40, number);
        return SysPortSend(bytes);
    };
    constexpr int count = 200;
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(send(static_cast<std::uint32_t>(i)), SysKernSuccess);
    ASSERT_TRUE(arrived.waitFor(count));
    EXPECT_FALSE(overlapped);
    // Comparing with 0 to 199 in sequence finds a lost, doubled or misplaced message alike.
    std::vector<std::int32_t> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(seen, expected);

    source->cancel();
    ASSERT_EQ(SysPortDestroyReceiveRight(replyPort), SysKernSuccess);
    EXPECT_EQ(send(1), SysMsgSendInvalidData); // the right is gone: no send right can be made from it
    // A plain round trip shows that the refused send left the connection usable.
    SysReceivedMessage reply;
    EXPECT_EQ(
        SysPortSendReceive(headerMessage(0x1513, requestPort, 0, EchoReply), {}, SysPortThreadReplyPort(), 64, reply),
        SysKernSuccess);
}

// Needs no server: both ports belong to this process, yet the message must look as if it had come
// from outside.
TEST_F(PortTest, MessagesToOwnReceiveRightsArriveInReceivedForm) {
    SysPortName port, replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&port), SysKernSuccess);
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    SysData piece = SysData::fromString("payload");
    auto bytes = messageWithOutOfLine(port, 42, {piece});
    // Replaces the bits the helper wrote, adding the reply right; offset 12 then takes the reply
    // port's name.
    SysPortStore32(bytes, 0, SysMsgBitsComplex | SysMsgTypeCopySend | (SysMsgTypeMakeSendOnce << 8));
    SysPortStore32(bytes, 12, replyPort);
    // Sent before any source exists, so the message has to wait on the port until the source below
    // is resumed.
    ASSERT_EQ(SysPortSend(bytes, std::vector<SysData>{piece}), SysKernSuccess);
    Signal got;
    SysReceivedMessage received;
    auto source = SysPortSource::receive(port, SysQueue::global(), [&](SysReceivedMessage& message) {
        received = message;
        got.raise();
    });
    source->resume();
    ASSERT_TRUE(got.waitFor(1));
    // On arrival the right to be made has become a right handed over, and the ports change places:
    // the remote port is where to answer, the local port the one it came in on.
    EXPECT_EQ(received.header().bits, SysMsgBitsComplex | SysMsgTypeMoveSendOnce);
    EXPECT_EQ(received.header().remotePort, replyPort);
    EXPECT_EQ(received.header().localPort, port);
    auto bytesBack = received.outOfLine(SysPortLoad32(received.bytes, 28), SysPortLoad32(received.bytes, 32));
    ASSERT_TRUE(bytesBack);
    EXPECT_EQ(std::string(bytesBack->begin(), bytesBack->end()), "payload");
    // "payload" has 7 bytes, so 8 from address 0 reach one past them.
    EXPECT_FALSE(received.outOfLine(0, 8)); // past the end
    source->cancel();
    SysPortDestroyReceiveRight(port);
    SysPortDestroyReceiveRight(replyPort);
}

TEST_F(PortTest, StartingADaemonThatNeverListensTimesOutAndOneThatExitsFails) {
    ::setenv("LUDORA_DAEMON_START_TIMEOUT", "0.3", 1);
    // The process lives for 2 seconds without listening and the timeout is 0.3, so finishing
    // within 2 seconds shows that the timeout ended the wait, not the end of the process.
    SysBootstrapRegisterLauncher(service, {"/bin/sleep", "2"});
    SysPortName port;
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SysBootstrapLookUp(service, &port), SysBootstrapStartTimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    // Registering again under the same name takes the place of the first command. This one exits
    // at once, which is told apart from a timeout.
    SysBootstrapRegisterLauncher(service, {"/bin/true"});
    EXPECT_EQ(SysBootstrapLookUp(service, &port), SysBootstrapStartFailed);
    EXPECT_EQ(SysBootstrapLookUp("unregistered-" + service, &port), SysBootstrapUnknownService);
    ::unsetenv("LUDORA_DAEMON_START_TIMEOUT");
}

TEST_F(PortTest, SocketFolderThatOthersMayEnterIsRefused) {
    std::filesystem::path run;
    // Asking for the folder also makes sure that it exists, so its mode can be read before any
    // service is used.
    ASSERT_EQ(SysPortRunFolder(&run), SysKernSuccess);
    struct stat facts;
    ASSERT_EQ(::stat(run.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0700u);
    ::chmod(run.c_str(), 0755);
    SysPortName port;
    // The mode is now 0755. Both sides check it: the client's look-up and the server's listener.
    EXPECT_EQ(SysBootstrapLookUp(service, &port), SysBootstrapNotPrivileged);
    EXPECT_EQ(SysPortListener::open(service), nullptr);
    // A service name becomes part of a socket path, so one that would climb out of the folder is
    // refused as unknown.
    EXPECT_EQ(SysPortSocketPath("../escape", &run), SysBootstrapUnknownService);
}

TEST_F(PortTest, OnlyOneListenerPerService) {
    EchoServer first(service);
    ASSERT_TRUE(first.isListening());
    SysKernReturn error = SysKernSuccess;
    // The first server is alive during this call, so its socket must be left alone and the caller
    // told that the service is active.
    EXPECT_EQ(SysPortListener::open(service, &error), nullptr);
    EXPECT_EQ(error, SysBootstrapServiceActive);
}

} // namespace
