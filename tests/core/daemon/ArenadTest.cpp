// arenad as a program: started by the first look-up, serving the messages of
// the library, surviving bad clients and leaving when idle or told to.

#include "core/daemon/LDArenadProcesses.h"
#include "core/daemon/LDArenadRequest.h"
#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/core/records/LDAnswerClassRegistry.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ports/SysPortInternal.h"
#include "ludora/host/ports/SysPortSocket.h"
#include "ludora/host/ports/SysPortWire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this. `LeavesWhenIdle` passes it on, so that the
// arenad it spawns sees the LUDORA_ variables.
extern char** environ;

using namespace ludora;
using namespace std::chrono_literals;

namespace {

// Gives each test a fresh folder as LUDORA_HOME, and so an arenad of its own. Tests that talk to
// it call `connect` first; the two ports it fills in also tell `TearDown` whether there is a
// daemon to end.
class ArenadTest : public ::testing::Test {
protected:
    // Sets the environment before anything looks arenad up, because the daemon takes it over when
    // it is started. The idle time is long enough that it does not leave in the middle of a test.
    void SetUp() override {
        char folder[] = "/tmp/ludora-arenad-XXXXXX";
        // mkdtemp writes the real name over the X's, so `folder` is usable only after this call.
        ASSERT_NE(::mkdtemp(folder), nullptr);
        home = folder;
        ::setenv("LUDORA_HOME", folder, 1);
        ::setenv("LUDORA_DAEMON_IDLE", "30", 1);
        // No service listens there: what arenad forwards fails at once, and it starts none.
        ::setenv("LUDORA_SERVICE", "https://127.0.0.1:9", 1);
        ASSERT_TRUE(LDDaemonProgramPath()) << "arenad is not built";
    }
    // With a port still null, as in a test that never connected, there is nothing to stop and only
    // the folder is removed.
    void TearDown() override {
        // Leave no daemon behind: tell it to go and wait until its connection is gone.
        if (servicePort != SysPortNull && requestPort != SysPortNull) {
            std::mutex lock;
            std::condition_variable changed;
            bool died = false;
            // Watching starts before the message is sent, so the death is not missed. The handler
            // refers to locals of this block, which is why the watch is cancelled before they go.
            auto watch = SysPortSource::deadName(requestPort, SysQueue::global(), [&] {
                std::lock_guard guard(lock);
                died = true;
                changed.notify_all();
            });
            watch->resume();
            LDSendTerminate(servicePort);
            std::unique_lock guard(lock);
            // The predicate also covers a daemon that died before the wait began.
            EXPECT_TRUE(changed.wait_for(guard, 5s, [&] { return died; }));
            // Released before the cancel, so that a handler waiting for the lock can finish.
            guard.unlock();
            watch->cancel();
        }
        ::unsetenv("LUDORA_SERVICE");
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    // The look-up starts arenad if none is running; the rendezvous then yields the request port
    // that belongs to this process.
    void connect() {
        ASSERT_EQ(LDDaemonLookUpServicePort(&servicePort), SysKernSuccess);
        ASSERT_EQ(LDSendRendezvous(servicePort, &requestPort), SysKernSuccess);
    }

    std::filesystem::path home;
    SysPortName servicePort = SysPortNull;
    // Must name the daemon that is running now, since `TearDown` waits for this port to die.
    SysPortName requestPort = SysPortNull;
};

TEST_F(ArenadTest, StartsOnLookUpAndAnswersTheAccountQuestions) {
    connect();
    // Starts at a value that is no valid answer, so the 0 below must have been written by the
    // call. The buffers are filled with 'x' for the same reason.
    std::int32_t hasAccount = -1;
    EXPECT_EQ(LDSendHasAuthenticatedAccount(requestPort, &hasAccount), SysKernSuccess);
    EXPECT_EQ(hasAccount, 0);
    char text[1024];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(LDSendGetAccountName(requestPort, text), SysKernSuccess);
    // Nobody has signed in within this fresh folder, so the name comes back empty, and the call
    // still succeeds.
    EXPECT_EQ(text[0], '\0');
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(LDSendGetAuthenticatedPlayerID(requestPort, text), SysKernSuccess);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(LDSendUpdateNotifications(requestPort), SysKernSuccess);
    EXPECT_EQ(LDSendBulletinResponse(requestPort, SysData::fromString("<dict/>")), SysKernSuccess);
    SysPortName again = SysPortNull;
    EXPECT_EQ(LDSendRendezvous(servicePort, &again), SysKernSuccess);
    EXPECT_EQ(again, requestPort); // the same request port for the same process
}

// Sends 50 requests without waiting in between, then compares the contexts that come back with the
// order of sending.
TEST_F(ArenadTest, EveryDataRequestIsAnsweredInOrderWithItsContext) {
    connect();
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::uint64_t> contexts;
    // The handler runs on another queue than the test, so `contexts` is touched only under the
    // lock.
    auto source = SysPortSource::receive(replyPort, SysQueue::global(), [&](SysReceivedMessage& message) {
        ASSERT_EQ(message.header().id, LDMessageDataResult);
        ASSERT_EQ(message.fixedSize(), 60u);
        std::lock_guard guard(lock);
        // The 64-bit context travels as two 32-bit halves, the low one first. For i = 3 it is
        // 0x30000000003: 3 at offset 48 and 0x300 at offset 52.
        contexts.push_back(SysPortLoad32(message.bytes, 48) | std::uint64_t(SysPortLoad32(message.bytes, 52)) << 32);
        changed.notify_all();
    });
    source->resume();
    constexpr std::uint64_t count = 50;
    // The number goes into both halves of the context, so a lost or swapped half would show.
    for (std::uint64_t i = 0; i < count; ++i) {
        // Headers that no handler knows, some not even readable: each still gets its answer.
        SysData header = SysData::fromString(i % 2 ? "not a structured value" : "");
        ASSERT_EQ(LDSendDataRequest(requestPort, replyPort, (i << 40) | i, header, SysData()), SysKernSuccess);
    }
    std::unique_lock guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, 5s, [&] { return contexts.size() == count; }));
    // Comparing by position proves the order, beyond the fact that each request was answered.
    for (std::uint64_t i = 0; i < count; ++i)
        EXPECT_EQ(contexts[i], (i << 40) | i);
    // The lock is given up first so that a running handler can end; then the source goes, and
    // after it the port that it reads from.
    guard.unlock();
    source->cancel();
    SysPortDestroyReceiveRight(replyPort);
}

TEST_F(ArenadTest, StoreBagAnswersTheAskedKeysAndUnknownKeysGetAnError) {
    connect();
    // Asks for one key that exists and one that does not. The unknown one is simply left out,
    // which is why the result has a single entry and no error.
    SysDictionary header{{"header-store-bag-keys", SysArray{"ld-account-setup-page", "no-such-key"}}};
    auto answer = LDAskArenad(requestPort, "LDGetStoreBagValuesRequest", std::nullopt, header, 5s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->className(), "LDStoreBagResponse");
    EXPECT_FALSE(answer->error);
    ASSERT_TRUE(answer->result.dictionary());
    const SysDictionary& values = *answer->result.dictionary();
    EXPECT_EQ(values.size(), 1u);
    ASSERT_TRUE(values.count("ld-account-setup-page"));
    // The page's address is built on LUDORA_SERVICE as set in `SetUp`, and is answered although
    // nothing listens there.
    EXPECT_EQ(*values.at("ld-account-setup-page").string(), "https://127.0.0.1:9/account/setup");

    // A name that arenad does not know, and that is no service operation either, is answered with
    // an error from the library's own domain.
    auto unknown = LDAskArenad(requestPort, "NoSuchOperation", std::nullopt, {}, 5s);
    ASSERT_TRUE(unknown);
    ASSERT_TRUE(unknown->error);
    EXPECT_EQ(unknown->error->domain(), "LDErrorDomain");

    // A service operation goes to the service, which cannot be reached: the offline error, at once.
    auto offline = LDAskArenad(requestPort, "ld-no-such-operation", std::nullopt, {}, 5s);
    ASSERT_TRUE(offline);
    ASSERT_TRUE(offline->error);
    EXPECT_TRUE(offline->error->is(SysURLErrorDomain, SysURLErrorNotConnectedToInternet));
}

TEST_F(ArenadTest, SynchronousCallsAreAnsweredBesideARequestThatTakesLong) {
    ::setenv("LUDORA_ARENAD_DIAGNOSTICS", "1", 1); // for the echo, a request that takes as long as it asks
    // arenad is started here and inherits the variable; it is unset right after, so that daemons
    // of later tests start without it.
    connect();
    ::unsetenv("LUDORA_ARENAD_DIAGNOSTICS");
    SysPortName replyPort;
    ASSERT_EQ(SysPortAllocateReceiveRight(&replyPort), SysKernSuccess);
    auto header = SysPropertyList::dataFromValue(SysDictionary{{"header-key", "LDDelayedEchoRequest"}},
                                                 SysPropertyList::Format::Binary);
    auto body = SysPropertyList::dataFromValue(SysDictionary{{"delay", 30.0}}, SysPropertyList::Format::XML);
    ASSERT_TRUE(header && body);
    // The echo would take 30 s. Its answer is never read; the request only has to be under way
    // while the calls below are made.
    ASSERT_EQ(LDSendDataRequest(requestPort, replyPort, 1, *header, *body), SysKernSuccess);
    auto started = std::chrono::steady_clock::now();
    std::int32_t hasAccount = -1;
    EXPECT_EQ(LDSendHasAuthenticatedAccount(requestPort, &hasAccount), SysKernSuccess);
    SysPortName again = SysPortNull;
    EXPECT_EQ(LDSendRendezvous(servicePort, &again), SysKernSuccess);
    // Calls that queued behind the echo would need about 30 s, so a limit of 10 s tells the two
    // cases apart even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "the calls waited for the request";
    SysPortDestroyReceiveRight(replyPort);
}

TEST_F(ArenadTest, ARequestWhoseReplyPortDiedBeforeItCameEndsAtOnce) {
    // A client may send a request on one thread while another gives up its reply port, and the port's death can
    // reach arenad first. This client writes its frames itself, in that order.
    ::setenv("LUDORA_ARENAD_DIAGNOSTICS", "1", 1); // for the echo, a request that takes as long as it asks
    connect();
    ::unsetenv("LUDORA_ARENAD_DIAGNOSTICS");
    std::filesystem::path socketPath;
    ASSERT_EQ(SysPortSocketPath(LDDaemonServiceName, &socketPath), SysKernSuccess);
    // A second, raw connection beside the library's own, so that the test alone decides the order
    // of the frames.
    int fd = SysPortConnect(socketPath);
    ASSERT_GE(fd, 0);
    auto write = [&](SysPortFrameKind kind, std::vector<std::span<const std::uint8_t>> parts) {
        return SysPortWriteFrame(fd, kind, parts);
    };
    // The next message for `port`, within 10 s.
    auto messageFor = [&](SysPortName port) -> std::optional<std::vector<std::uint8_t>> {
        // Reads on past frames of other kinds and messages for other ports. A message shorter than
        // its 24-byte header is passed over too, before its port is read at offset 8.
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            SysPortFrame frame;
            if (::poll(&ready, 1, 10000) != 1 || !SysPortReadFrame(fd, frame))
                return std::nullopt;
            if (frame.kind == SysPortFrameKind::Message && frame.body.size() >= 24 &&
                SysPortLoad32(frame.body, 8) == port)
                return frame.body;
        }
    };
    // The hello has to be the first frame of a connection; arenad takes messages only after it.
    SysPortHello hello;
    hello.processID = static_cast<std::uint32_t>(::getpid());
    auto helloBytes = SysPortEncodeHello(hello);
    ASSERT_TRUE(write(SysPortFrameKind::Hello, {helloBytes}));

    // Names this client picks for its own ports. They only need to differ, so that `messageFor`
    // can tell the replies apart.
    constexpr SysPortName rendezvousReply = 0x900, deadReply = 0x901, liveReply = 0x902;
    // A bare header: type bits at 0, size at 4, destination at 8, reply port at 12 and message ID
    // at 20. The reply port's type sits in the second byte of the bits, hence the shift by 8.
    std::vector<std::uint8_t> rendezvous(24);
    SysPortStore32(rendezvous, 0, SysMsgTypeCopySend | SysMsgTypeMakeSendOnce << 8);
    SysPortStore32(rendezvous, 4, 24);
    SysPortStore32(rendezvous, 8, SysPortServiceWireName);
    SysPortStore32(rendezvous, 12, rendezvousReply);
    SysPortStore32(rendezvous, 20, LDMessageRendezvous);
    ASSERT_TRUE(write(SysPortFrameKind::Message, {rendezvous}));
    auto reply = messageFor(rendezvousReply);
    ASSERT_TRUE(reply && reply->size() >= 40);
    // The reply carries a port: 24 bytes of header, 4 for the descriptor count, and then the
    // port's name at 28.
    SysPortName rawRequestPort = SysPortLoad32(*reply, 28);

    auto header = SysPropertyList::dataFromValue(SysValue(SysDictionary{{"header-key", "LDDelayedEchoRequest"}}),
                                                 SysPropertyList::Format::Binary);
    ASSERT_TRUE(header);
    // Builds a data request by hand: the header, a count of three descriptors at 24, the reply
    // port at 28, the two out-of-line parts at 40 and 52, then the byte-order record at 64, the
    // context at 72 and both sizes again at 80 and 84.
    auto dataRequest = [&](SysPortName replyPort, double delay) {
        auto body =
            SysPropertyList::dataFromValue(SysValue(SysDictionary{{"delay", delay}}), SysPropertyList::Format::XML);
        std::vector<std::uint8_t> fixed(88);
        SysPortStore32(fixed, 0, SysMsgBitsComplex | SysMsgTypeCopySend);
        SysPortStore32(fixed, 4, 88);
        SysPortStore32(fixed, 8, rawRequestPort);
        SysPortStore32(fixed, 20, LDMessageDataRequest);
        SysPortStore32(fixed, 24, 3);
        SysPortStore32(fixed, 28, replyPort);
        fixed[38] = SysMsgTypeMakeSend;
        fixed[39] = SysMsgPortDescriptor;
        // An out-of-line descriptor gives the start and the size of its bytes within what follows
        // the fixed part. With a header of 70 bytes and a body of 200, the first says 0 and 70,
        // the second 70 and 200.
        SysPortStore32(fixed, 40, 0);
        SysPortStore32(fixed, 44, static_cast<std::uint32_t>(header->size()));
        fixed[51] = SysMsgOOLDescriptor;
        SysPortStore32(fixed, 52, static_cast<std::uint32_t>(header->size()));
        SysPortStore32(fixed, 56, static_cast<std::uint32_t>(body->size()));
        fixed[63] = SysMsgOOLDescriptor;
        std::memcpy(fixed.data() + 64, SysNDRStandard.bytes, sizeof SysNDRStandard);
        // The reply port doubles as the context, so the answer can be traced to its request. The
        // upper half stays zero.
        SysPortStore32(fixed, 72, static_cast<std::uint32_t>(replyPort));
        SysPortStore32(fixed, 80, static_cast<std::uint32_t>(header->size()));
        SysPortStore32(fixed, 84, static_cast<std::uint32_t>(body->size()));
        // Header and body must follow in this order, because the second descriptor starts where
        // the header ends.
        return write(SysPortFrameKind::Message, {fixed, header->bytes, body->bytes});
    };
    // The death notice is just the port's name in 4 bytes. It is sent before the request that
    // names this port, which is the order under test.
    std::vector<std::uint8_t> death(4);
    SysPortStore32(death, 0, deadReply);
    ASSERT_TRUE(write(SysPortFrameKind::PortDied, {death}));
    // Requests that arenad answers itself are answered in order: the second waits for the first to end.
    ASSERT_TRUE(dataRequest(deadReply, 30.0));
    ASSERT_TRUE(dataRequest(liveReply, 0.0));
    // If arenad sat out the 30 s for the dead port, this wait of 10 s would end empty.
    auto answer = messageFor(liveReply);
    ASSERT_TRUE(answer) << "the request for the dead port was held";
    EXPECT_EQ(SysPortLoad32(*answer, 20), static_cast<std::uint32_t>(LDMessageDataResult));
    EXPECT_EQ(SysPortLoad32(*answer, 48), liveReply) << "its context";
    ::close(fd);
}

// Each bad client uses a connection of its own, while the one opened by `connect` stays open and
// is tried again at the end.
TEST_F(ArenadTest, OutlivesClientsThatSendGarbage) {
    connect();
    std::filesystem::path socketPath;
    ASSERT_EQ(SysPortSocketPath(LDDaemonServiceName, &socketPath), SysKernSuccess);
    const std::vector<std::vector<std::uint8_t>> garbage = {
        {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0},                 // a frame longer than any allowed
        {12, 0, 0, 0, 9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8},    // an unknown kind
        {16, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, // a message before the hello
        {},                                                   // nothing: connect and leave
    };
    for (const auto& bytes : garbage) {
        int fd = SysPortConnect(socketPath);
        ASSERT_GE(fd, 0);
        // arenad may already have closed its end; MSG_NOSIGNAL turns the resulting SIGPIPE into a
        // mere error, and the outcome of the send does not matter here.
        if (!bytes.empty())
            ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::close(fd);
    }
    // A client whose hello is fine but whose message lies about its descriptors.
    int fd = SysPortConnect(socketPath);
    ASSERT_GE(fd, 0);
    auto hello = SysPortEncodeHello({});
    // 40 bytes are a header of 24, a count of 4 and one descriptor of 12. The descriptor claims
    // 1000 bytes behind it, but the frame ends there.
    std::vector<std::uint8_t> lying(40);
    SysPortStore32(lying, 0, SysMsgBitsComplex | 0x13);
    SysPortStore32(lying, 4, 40);
    SysPortStore32(lying, 8, SysPortServiceWireName);
    SysPortStore32(lying, 24, 1);
    SysPortStore32(lying, 32, 1000); // out-of-line bytes that are not there
    lying[39] = SysMsgOOLDescriptor;
    std::span<const std::uint8_t> helloParts[] = {hello};
    std::span<const std::uint8_t> lyingParts[] = {lying};
    EXPECT_TRUE(SysPortWriteFrame(fd, SysPortFrameKind::Hello, helloParts));
    EXPECT_TRUE(SysPortWriteFrame(fd, SysPortFrameKind::Message, lyingParts));
    char byte;
    // recv blocks until arenad acts, and 0 means that it closed the connection without having sent
    // anything.
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0); // dropped
    ::close(fd);

    std::int32_t hasAccount = -1;
    // The earlier connection still works, so only the misbehaving clients were dropped.
    EXPECT_EQ(LDSendHasAuthenticatedAccount(requestPort, &hasAccount), SysKernSuccess);
    EXPECT_EQ(hasAccount, 0);
}

TEST_F(ArenadTest, AfterTheDaemonLeftTheServicePortStartsANewOne) {
    connect();
    SysPortName oldRequestPort = requestPort;
    std::mutex lock;
    std::condition_variable changed;
    // A count and not a flag, so that the last check can tell one death notice from several.
    int deaths = 0;
    auto watch = SysPortSource::deadName(oldRequestPort, SysQueue::global(), [&] {
        std::lock_guard guard(lock);
        ++deaths;
        changed.notify_all();
    });
    watch->resume();
    ASSERT_EQ(LDSendTerminate(servicePort), SysKernSuccess);
    {
        // The block gives the lock back once the death is seen. The handler needs the same mutex,
        // and so does the guard at the end of the test.
        std::unique_lock guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, 5s, [&] { return deaths == 1; }));
    }
    std::int32_t hasAccount = -1;
    // The old name stays dead: a message to it fails and is not passed on to a new daemon.
    EXPECT_EQ(LDSendHasAuthenticatedAccount(oldRequestPort, &hasAccount), SysMsgSendInvalidDest);

    // The service port is the same as before, and using it is enough to start a new arenad. The
    // result goes into the member so that `TearDown` ends this daemon and not the old one.
    ASSERT_EQ(LDSendRendezvous(servicePort, &requestPort), SysKernSuccess);
    EXPECT_NE(requestPort, oldRequestPort);
    EXPECT_EQ(LDSendHasAuthenticatedAccount(requestPort, &hasAccount), SysKernSuccess);
    EXPECT_EQ(hasAccount, 0);
    watch->cancel();
    std::lock_guard guard(lock);
    EXPECT_EQ(deaths, 1);
}

// Spawns arenad directly and not through a look-up, so that it is this process's child and can be
// waited for. No port is filled in, which leaves `TearDown` no daemon to stop.
TEST_F(ArenadTest, LeavesWhenIdle) {
    auto program = LDDaemonProgramPath();
    ::setenv("LUDORA_DAEMON_IDLE", "0.3", 1);
    pid_t child;
    char* argv[] = {const_cast<char*>(program->c_str()), nullptr};
    ASSERT_EQ(::posix_spawn(&child, program->c_str(), nullptr, nullptr, argv, environ), 0);
    auto deadline = std::chrono::steady_clock::now() + 5s;
    int status = 0;
    pid_t done = 0;
    // waitpid with WNOHANG gives 0 while the child runs and its ID once it has ended, so the loop
    // checks about every 20 ms for up to 5 s.
    while (done == 0 && std::chrono::steady_clock::now() < deadline) {
        done = ::waitpid(child, &status, WNOHANG);
        if (done == 0)
            std::this_thread::sleep_for(20ms);
    }
    // A daemon that stayed is killed and reaped so that it does not outlive the test; `done`
    // remains 0, and the assertion below still fails.
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_EQ(done, child) << "arenad did not leave";
    // It must have left by itself with status 0; an end by signal does not count.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace

TEST_F(ArenadTest, StartsThatMeetGetOneDaemon) {
    LDDaemonRegisterLauncher();
    std::vector<std::thread> starters;
    // Sized before the threads start and never resized. Each thread writes only its own element,
    // so no lock is needed, and -1 marks a result that was not set.
    std::vector<SysKernReturn> results(4, -1);
    for (std::size_t i = 0; i < results.size(); ++i)
        starters.emplace_back([&, i] { results[i] = SysPortStartDaemon(LDDaemonServiceName); });
    for (auto& starter : starters)
        starter.join();
    for (SysKernReturn result : results)
        EXPECT_EQ(result, SysKernSuccess);
    // All four starts report success, yet one process serves this folder: a start that finds
    // another already under way counts as done.
    EXPECT_EQ(LDArenadProcessesOf(home.native()).size(), 1u);
    connect(); // and the one that runs serves
}
