/*
 * Runs link hosts in pairs over loopback, in one process, and checks how they open a link, refuse
 * a peer, carry messages and report an end. Each `Endpoint` has its own host, whose sink moves
 * events into an inbox; the test's thread takes them from there by kind, with a deadline. A test
 * first lets both ends expect each other, then waits for `Up` at both where a link should form,
 * and only then sends. Where the path itself matters, an `LDSUDPProxy` stands between the ends and
 * loses, holds or cuts the traffic.
 */
#include "LDSPeerTestSupport.h"
#include "LDSUDPProxy.h"

#include "ludora/peer/LDSLinkHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ludora;
using namespace ludora::test;

namespace {

struct Endpoint {
    Ref<LDSLinkHost> host;
    // Shared with the sink: close() never waits, so a delivery already under way may end after the endpoint.
    std::shared_ptr<Inbox<LDSLinkEvent>> events = std::make_shared<Inbox<LDSLinkEvent>>();

    explicit Endpoint(std::string name) {
        host = make<LDSLinkHost>(LDSKeyPair::generate(), true);
        host->setIdentity(name, name + " display");
        // Events come in batches; each is put on its own, so that `next` can pick them by kind.
        host->setSink([events = events](std::vector<LDSLinkEvent>& list) {
            for (auto& event : list)
                events->put(std::move(event));
        });
    }
    ~Endpoint() { host->close(); }

    // What this end's host is told about `other`: the name and token to demand, and where to call.
    // Without `call` the address list stays empty, so this end can only wait for the other to
    // open.
    LDSExpectation expectationFor(const Endpoint& other, std::string participant, std::string token,
                                  bool call = true) const {
        LDSExpectation expectation{std::move(participant), std::move(token), {}};
        if (call)
            expectation.addresses.push_back(LDSAddress::loopback(other.host->port()));
        return expectation;
    }
    // Takes out the first event of `kind` and leaves the others queued, so waiting for a `Message`
    // doesn't lose a `Down` that came before it. It also means that these waits don't check the
    // order between kinds.
    std::optional<LDSLinkEvent> next(LDSLinkEvent::Kind kind,
                                     std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        return events->take([kind](const LDSLinkEvent& event) { return event.kind == kind; }, deadline);
    }
    // The receiver is named by its public key, not by an address. The answer is only the sending
    // host's; arrival has to be checked with the receiver's `next`.
    bool send(const Endpoint& to, std::string_view text, bool reliable = true, std::uint8_t channel = 0) {
        return host->send(to.host->keys().publicKey, channel, reinterpret_cast<const std::uint8_t*>(text.data()),
                          text.size(), reliable);
    }
};

// Sends one datagram as it stands from a throwaway socket, past the hosts' own sealing. An empty
// `bytes` still sends a datagram, one of length zero.
void sendRaw(std::uint16_t port, const std::vector<std::uint8_t>& bytes) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to;
    LDSAddress::loopback(port).toSocket(to);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    ::close(fd);
}

} // namespace

// Both expectations carry an address, so the two openings can cross on the way.
TEST(LDSLinkHost, BothEndsCallingAtOnceGiveOneEncryptedLink) {
    Endpoint a("alice"), b("bob");
    a.host->expect(b.host->keys().publicKey, a.expectationFor(b, "bob", "token-1"));
    b.host->expect(a.host->keys().publicKey, b.expectationFor(a, "alice", "token-1"));

    auto upA = a.next(LDSLinkEvent::Kind::Up);
    auto upB = b.next(LDSLinkEvent::Kind::Up);
    ASSERT_TRUE(upA && upB);
    EXPECT_EQ(upA->participantID, "bob");
    // `a` was told only the name "bob"; the display name must have come from `b`.
    EXPECT_EQ(upA->displayName, "bob display");
    EXPECT_EQ(upB->participantID, "alice");

    // An ordinary message, an empty one, which must still arrive as a message, and an unreliable
    // one on channel 1.
    ASSERT_TRUE(a.send(b, "first"));
    ASSERT_TRUE(a.send(b, ""));
    ASSERT_TRUE(a.send(b, "third", false, 1));
    std::vector<std::string> got;
    for (int i = 0; i < 3; ++i) {
        auto message = b.next(LDSLinkEvent::Kind::Message);
        ASSERT_TRUE(message);
        got.emplace_back(message->data.view());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"first", "", "third"}));
    // A second Up would mean a second link.
    EXPECT_FALSE(a.next(LDSLinkEvent::Kind::Up, std::chrono::milliseconds(300)));
}

// Only `b` calls, since `a` gets no address, so `a` alone decides. The first case has the right
// token under the wrong name, the second the right name with the wrong token.
TEST(LDSLinkHost, APeerWithoutTheTokenOrUnderAnotherNameIsRefused) {
    struct Case {
        const char* claimedName;
        const char* token;
    };
    for (Case c : {Case{"mallory", "token-2"}, Case{"bob", "wrong"}}) {
        Endpoint a("alice"), b(c.claimedName);
        a.host->expect(b.host->keys().publicKey, a.expectationFor(b, "bob", "token-2", false));
        b.host->expect(a.host->keys().publicKey, b.expectationFor(a, "alice", c.token));
        EXPECT_FALSE(a.next(LDSLinkEvent::Kind::Up, std::chrono::milliseconds(800))) << c.claimedName << c.token;
        // Shows that something did reach `a` and was turned away; without this, a call that never
        // arrived would pass the test too.
        EXPECT_GT(a.host->droppedDatagrams(), 0u);
    }
}

TEST(LDSLinkHost, GarbageAndForgedDatagramsChangeNothing) {
    Endpoint a("alice"), b("bob");
    a.host->expect(b.host->keys().publicKey, a.expectationFor(b, "bob", "t"));
    b.host->expect(a.host->keys().publicKey, b.expectationFor(a, "alice", "t"));
    ASSERT_TRUE(a.next(LDSLinkEvent::Kind::Up) && b.next(LDSLinkEvent::Kind::Up));

    // Read once the link is up, as the opening may already have added to the count.
    std::uint64_t before = b.host->droppedDatagrams();
    // From nothing at all to 1500 bytes, so that both the length checks and the checks of the
    // content are met.
    std::vector<std::vector<std::uint8_t>> junk = {{},
                                                   {'D'},
                                                   {'H', 1},
                                                   std::vector<std::uint8_t>(40, 'D'),
                                                   std::vector<std::uint8_t>(200, 'H'),
                                                   std::vector<std::uint8_t>(1500, 0x5a)};
    for (const auto& bytes : junk)
        sendRaw(b.host->port(), bytes);
    ASSERT_TRUE(a.send(b, "still here"));
    auto message = b.next(LDSLinkEvent::Kind::Message);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->data.view(), "still here");
    // Six datagrams go out and the count must grow by at least five: from 2, say, to 7. It is
    // polled because the host may still be working through them.
    EXPECT_TRUE(eventually([&] { return b.host->droppedDatagrams() >= before + junk.size() - 1; }));
    EXPECT_TRUE(b.host->isUp(a.host->keys().publicKey));
}

TEST(LDSLinkHost, ThroughALossyReorderingReplayingPathReliableMessagesArriveOnceInOrder) {
    Endpoint a("alice"), b("bob");
    // A tenth lost and a tenth held back each way, every datagram that is sent on at once doubled,
    // and old ones replayed.
    LDSUDPProxy proxy(LDSAddress::loopback(b.host->port()), {0.10, 0.10, true, true});
    // The proxy is the only address that `a` has, and `b` gets none below, so the link can't form
    // around the faults.
    LDSExpectation toB{"bob", "lossy", {proxy.address()}};
    a.host->expect(b.host->keys().publicKey, toB);
    b.host->expect(a.host->keys().publicKey, b.expectationFor(a, "alice", "lossy", false));
    ASSERT_TRUE(a.next(LDSLinkEvent::Kind::Up) && b.next(LDSLinkEvent::Kind::Up));

    constexpr int kCount = 200;
    for (int i = 0; i < kCount; ++i)
        ASSERT_TRUE(a.send(b, std::to_string(i)));
    // Each text is its own index, so a gap, a swap or a repeat shows at once: were 7 lost, the
    // turn for 7 would get "8".
    for (int i = 0; i < kCount; ++i) {
        auto message = b.next(LDSLinkEvent::Kind::Message, std::chrono::seconds(20));
        ASSERT_TRUE(message) << i;
        ASSERT_EQ(message->data.view(), std::to_string(i));
    }
    // A repeat of the last message would have no later turn to show in, hence this extra wait.
    EXPECT_FALSE(b.next(LDSLinkEvent::Kind::Message, std::chrono::milliseconds(300)));
    EXPECT_GT(b.host->droppedDatagrams(), 0u); // the replays
}

TEST(LDSLinkHost, AMessageOfAMebibyteArrivesAndALargerThanTheLimitIsRefused) {
    Endpoint a("alice"), b("bob");
    a.host->expect(b.host->keys().publicKey, a.expectationFor(b, "bob", "big"));
    b.host->expect(a.host->keys().publicKey, b.expectationFor(a, "alice", "big"));
    ASSERT_TRUE(a.next(LDSLinkEvent::Kind::Up) && b.next(LDSLinkEvent::Kind::Up));

    std::string big(1 << 20, 'x');
    // Marks the even run of 'x' with the low byte of the position: 0 at 0, 0xFD at 4093, 0xFA at
    // 8186. Pieces joined in the wrong order would then differ from `big`.
    for (std::size_t i = 0; i < big.size(); i += 4093)
        big[i] = static_cast<char>(i);
    ASSERT_TRUE(a.send(b, big));
    auto message = b.next(LDSLinkEvent::Kind::Message, std::chrono::seconds(20));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->data.view(), big);
    // The refusal comes from the sender's own host, as the answer of `send`.
    EXPECT_FALSE(a.send(b, std::string(LDSLinkHost::kMaximumMessageBytes + 17, 'y')));
}

TEST(LDSLinkHost, DataSentJustBeforeADisconnectArrivesAndAKilledPeerIsReportedOnce) {
    Endpoint a("alice"), b("bob");
    // Short, so that the silent peer below is given up within the test's waits.
    a.host->setDisconnectTimeout(0.5);
    a.host->expect(b.host->keys().publicKey, a.expectationFor(b, "bob", "bye"));
    b.host->expect(a.host->keys().publicKey, b.expectationFor(a, "alice", "bye"));
    ASSERT_TRUE(a.next(LDSLinkEvent::Kind::Up) && b.next(LDSLinkEvent::Kind::Up));

    ASSERT_TRUE(b.send(a, "last words"));
    // Follows the send at once, so the message may still be under way; disconnecting must not
    // throw it away.
    b.host->disconnect(a.host->keys().publicKey);
    auto message = a.next(LDSLinkEvent::Kind::Message);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->data.view(), "last words");
    EXPECT_TRUE(a.next(LDSLinkEvent::Kind::Down));

    // A peer that goes silent without a word: the path to it is cut.
    Endpoint c("carol");
    // A proxy without faults, held by pointer so that it can be destroyed in mid-test. Both hosts
    // live on, and neither gets to say goodbye.
    auto proxy = std::make_unique<LDSUDPProxy>(LDSAddress::loopback(c.host->port()), LDSUDPProxy::Faults{});
    a.host->expect(c.host->keys().publicKey, LDSExpectation{"carol", "bye", {proxy->address()}});
    c.host->expect(a.host->keys().publicKey, c.expectationFor(a, "alice", "bye", false));
    // Can only be carol's: bob's `Up` was taken at the start.
    ASSERT_TRUE(a.next(LDSLinkEvent::Kind::Up));
    auto cut = std::chrono::steady_clock::now();
    proxy.reset();
    EXPECT_TRUE(a.next(LDSLinkEvent::Kind::Down, std::chrono::seconds(10)));
    // The lower bound shows that the timeout ran and nothing else ended the link. It lies below
    // the 500 ms set above because the last datagram may have been heard shortly before the cut.
    EXPECT_GE(std::chrono::steady_clock::now() - cut, std::chrono::milliseconds(400));
    // Longer than the timeout, so a second report from another round of it would be seen.
    EXPECT_FALSE(a.next(LDSLinkEvent::Kind::Down, std::chrono::milliseconds(700)));
}

TEST(LDSLinkHost, AnOpeningThatTookAnotherPathLeavesBothEndsOnThePathOfENet) {
    // The low end calls ENet; the high end calls every address that it has of the low end: here two paths.
    Endpoint one("one"), two("two");
    // The keys are new on each run, so either endpoint may turn out to be the low one; the names
    // expected below follow from this.
    bool oneIsLow = one.host->keys().publicKey < two.host->keys().publicKey;
    Endpoint& low = oneIsLow ? one : two;
    Endpoint& high = oneIsLow ? two : one;
    using Verdict = LDSUDPProxy::Verdict;
    // The length check also makes it possible for the gate below to read the flags in `bytes[2]`.
    auto isHello = [](const std::vector<std::uint8_t>& bytes) {
        return bytes.size() > 2 && bytes[0] == LDSHello::kType;
    };
    // Atomic because each proxy calls its gate on its own thread while the test's thread reads and
    // sets these.
    std::atomic<bool> answering{false};
    std::atomic<int> highHellos{0}, lowData{0}, answers{0}, highDataOnSecond{0};
    LDSUDPProxy first(LDSAddress::loopback(low.host->port()), {});
    LDSUDPProxy second(LDSAddress::loopback(low.host->port()), {});
    // The first path carries one opening each way and ENet's connect and verify. The low end's acknowledgement of
    // the verify waits, and so does all of the high end once the low end is up.
    first.setGate([&](const std::vector<std::uint8_t>& bytes, bool toServer) {
        // From the high end: the first opening passes and later ones wait; other datagrams pass
        // until `answering` is set.
        if (toServer)
            return (isHello(bytes) ? ++highHellos > 1 : answering.load()) ? Verdict::Hold : Verdict::Pass;
        if (isHello(bytes)) {
            // Counts only replies sent after `answering` was set, so the answer to the first
            // opening isn't taken for the one to the late opening.
            answers += answering && (bytes[2] & LDSHello::kFlagReply);
            return Verdict::Pass;
        }
        return ++lowData > 1 ? Verdict::Hold : Verdict::Pass;
    });
    // The high end's opening on the second path arrives once the low end is up.
    second.setGate([&](const std::vector<std::uint8_t>& bytes, bool toServer) {
        // Goes on counting after `release`, since the gate is still asked then and only its
        // verdict is ignored.
        highDataOnSecond += toServer && !isHello(bytes);
        return toServer ? Verdict::Hold : Verdict::Pass;
    });
    // Without addresses the low end can't call, so the high end chooses the paths.
    low.host->expect(high.host->keys().publicKey, LDSExpectation{oneIsLow ? "two" : "one", "paths", {}});
    high.host->expect(low.host->keys().publicKey,
                      LDSExpectation{oneIsLow ? "one" : "two", "paths", {first.address(), second.address()}});
    ASSERT_TRUE(low.next(LDSLinkEvent::Kind::Up));
    // Makes sure that an opening is waiting on the second path before it is let go.
    ASSERT_TRUE(eventually([&] { return second.kept() > 0; }));

    // The low end answers the late opening; the high end must stay where the low end's ENet datagrams come from.
    // (Had it moved to the second path, its ENet would say so there before the acknowledgement is let through.)
    answering = true;
    second.release();
    // Ends on either outcome, the low end's answer or the high end's move, so a wrong move doesn't
    // just run into the deadline here.
    ASSERT_TRUE(eventually([&] { return answers > 0 || highDataOnSecond > 0; }));
    first.release();
    // Needs the acknowledgement that the first path held until now.
    ASSERT_TRUE(high.next(LDSLinkEvent::Kind::Up, std::chrono::seconds(5)));
    ASSERT_TRUE(low.send(high, "low to high"));
    ASSERT_TRUE(high.send(low, "high to low"));
    auto atHigh = high.next(LDSLinkEvent::Kind::Message);
    auto atLow = low.next(LDSLinkEvent::Kind::Message);
    ASSERT_TRUE(atHigh && atLow);
    EXPECT_EQ(atHigh->data.view(), "low to high");
    EXPECT_EQ(atLow->data.view(), "high to low");
}
