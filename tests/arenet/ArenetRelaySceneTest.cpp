// Two matched players whose direct links are blocked connect through the service's relay and exchange data:
// once with the relay set up at once (preemptively, the other side learning of it from its push), once after
// the direct attempts stalled and both sides asked for it. Each side plays its match's part by hand: it
// asks the service, hands the answer or push to its connection, and reports the update.

#include "ArenetTestService.h"

#include "peer/LDSPeerTestSupport.h"

#include "ludora/host/base/SysBase64.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSConnectionData.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/peer/LDSLinkHost.h"
#include "ludora/peer/LDSMessages.h"
#include "ludora/peer/LDSessionTypes.h"

#include <gtest/gtest.h>

#include <thread>

namespace ludora::arenet::test {
namespace {

using ludora::test::Inbox;
using Kind = LDSConnectionEvent::Kind;

// Drives two LDConnection ends through one match against a service in the same process. SetUp
// signs both players in, opens their push channels and matches them, which leaves the session
// token that the later requests carry. The test then connects both ends, has the relay asked for
// and started, and passes each end's binding on as the other's peer data before it waits for the
// link to come up. What a connection reports goes through its listener into an inbox, from which
// each step takes the event it needs. The steps must run in that order, and the test ends by
// checking that both inboxes are empty.
constexpr const char* password = "a long password";

// One player of the match. The device is borrowed from the fixture, while the connection and the
// push channel belong to the side. SetUp fills them in, so the helpers below can be used only
// after it has succeeded.
struct Side {
    ArenetTestDevice* device = nullptr;
    std::string playerID;
    Ref<LDConnection> connection;
    // Shared with the connection's listener, which its link thread may still call while the side goes.
    std::shared_ptr<Inbox<LDSConnectionEvent>> events = std::make_shared<Inbox<LDSConnectionEvent>>();
    std::unique_ptr<ArenetTestPush> push;

    // Builds the connection data that the other end needs to reach this one: the link's public key
    // and the local addresses at the link's port. It reads the link host directly, so the
    // connection must exist, and it dereferences the encoded result without a check.
    SysData blob() const {
        LDSConnectionData data;
        data.key = connection->linkHost()->keys().publicKey;
        data.addresses = LDSLocalAddresses(connection->linkHost()->port(), true);
        return *data.encode(1024);
    }
    LDSPublicKey key() const { return connection->linkHost()->keys().publicKey; }
    // Takes the matching event out of the inbox instead of just looking at it. Without that, the
    // stall reports would still be there at the end and fail the check for leftover events.
    bool hasRelay(const char* which) {
        return events
            ->take(
                [&](const LDSConnectionEvent& event) { return event.kind == Kind::Relay && event.relay.count(which); })
            .has_value();
    }
};

// Looks a key up without inserting it, and gives a null value for a missing one. A field that the
// service left out therefore reaches the connection as null under its key, instead of failing
// here.
SysValue fieldOf(const SysDictionary& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? SysValue() : found->second;
}

// The parameter says whether the relay is set up preemptively. It changes two things: the timeout
// chosen in SetUp, and the way the test body starts the relay. The rest of the scene is the same
// for both values.
class ArenetRelaySceneTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // These settings are static and not tied to a connection, so they are in place before the
        // first LDConnection is made below.
        LDSConnectivitySettings::setLoopbackOnly(true);
        LDSConnectivitySettings::setDirectLinksBlocked(true);
        // Without a preemptive relay the direct attempts must stall first; soon, for the test.
        LDSConnectivitySettings::setClientOptions({{LDSICETimeout, preemptive() ? 10.0 : 0.3}});

        service.loadGame(tilesGameJSON());
        ann.playerID = service.addAccount("ann@example.org", password, "Ann");
        bob.playerID = service.addAccount("bob@example.org", password, "Bob");
        annDevice.device = "ann-phone";
        bobDevice.device = "bob-phone";
        ann.device = &annDevice;
        bob.device = &bobDevice;
        for (Side* side : {&ann, &bob}) {
            // A fatal failure in SetUp makes gtest skip the test body but still run TearDown,
            // which must then cope with sides that have no connection yet.
            ASSERT_EQ(side->device->signIn(side == &ann ? "ann@example.org" : "bob@example.org", password).status(), 0);
            side->connection = make<LDConnection>(side->playerID);
            // The listener holds its own reference to the inbox and not to the Side, so a late
            // call from the link thread still finds it alive. It is set before anything connects,
            // and so sees the events from the first one on.
            side->connection->setListener([inbox = side->events](std::vector<LDSConnectionEvent>& events) {
                for (LDSConnectionEvent& event : events)
                    inbox->put(std::move(event));
            });
            side->push = std::make_unique<ArenetTestPush>(service.port(), service.fingerprint(), side->device->token,
                                                          side->device->device);
        }
        // The push channels register in their own time. The scene reads its relay pushes from
        // them, so both must be counted by the service before anything can cause a push.
        ASSERT_TRUE(ludora::test::eventually([&] {
            return service.service().push().connectionCount(accountOf(annDevice)) > 0 &&
                   service.service().push().connectionCount(accountOf(bobDevice)) > 0;
        }));

        // With both limits at 2 the match is full as soon as the second player asks. Ann's request
        // finds nobody and is answered with an ID to wait on, Bob's completes the match and gets
        // the session token, and Ann then collects the result under her ID. Swapping the two
        // requests would swap the two kinds of answer.
        SysDictionary search{{"bucket-id", 0}, {"min-peers", 2}, {"max-peers", 2}};
        auto first = annDevice.call("ld-request-match", search);
        ASSERT_TRUE(first["waiting"].string());
        auto second = bobDevice.call("ld-request-match", search);
        ASSERT_TRUE(second.result()["session-token"]);
        // Taken from Bob's answer and used for both players: it stands for the match, not for one
        // of them, and the relay finds the pair's allocation by it.
        token = *second.result()["session-token"]->data();
        ASSERT_EQ(annDevice.call("ld-await-match", SysDictionary{{"rid", *first["waiting"].string()}}).status(), 0);
    }

    void TearDown() override {
        for (Side* side : {&ann, &bob})
            if (side->connection) {
                // The listener goes first, so that what disconnectAll causes is no longer reported
                // to an inbox.
                side->connection->setListener(nullptr);
                side->connection->disconnectAll();
            }
        // Undoes the static settings, which would otherwise carry over into whichever test runs
        // next in this process.
        LDSConnectivitySettings::setDirectLinksBlocked(false);
        LDSConnectivitySettings::setClientOptions({});
    }

    bool preemptive() const { return GetParam(); }

    // Push connections are counted by account, while a device knows just its token, so the token
    // is looked up in the database. The lock covers this lookup alone and is released before the
    // caller asks for the count. The result is dereferenced, so the device must be signed in.
    std::int64_t accountOf(const ArenetTestDevice& device) {
        std::lock_guard guard(service.service().database().lock());
        return ArenetAccounts::redeem(service.service().database(), device.token, 0)->account.id;
    }

    /// Asks the service for the relay to `to`, and hands this end's answer to the connection.
    void askForRelay(Side& from, Side& to) {
        SysDictionary body{{"session-token", token},
                           {"self-nat-ip", SysData(std::vector<std::uint8_t>(4))},
                           {"self-blob", from.blob()},
                           {"peer-id", to.playerID},
                           {"peer-push-token", SysData::fromString("push")},
                           {"peer-nat-type", 0},
                           {"peer-nat-ip", SysData(std::vector<std::uint8_t>(4))},
                           {"peer-blob", to.blob()}};
        auto reply = from.device->call("ld-invitation-relay-initiate", body);
        ASSERT_EQ(reply.status(), 0);
        const SysDictionary& answer = *reply.result().dictionary();
        // Renames the service's fields to the connection's keys. No ends are swapped here: the
        // answer is written from the asker's view, so "self" is already the endpoint that `from`
        // has to bind.
        SysDictionary start{
            {LDSRelayType, fieldOf(answer, "relay-type")},
            {LDSRelayParameter_ConnectionID, fieldOf(answer, "relay-connection-id")},
            {LDSRelayParameter_TransactionID, fieldOf(answer, "relay-transaction-id-alloc")},
            {LDSRelayParameter_Token, fieldOf(answer, "relay-token-alloc-req")},
            {LDSRelayParameter_SelfRelayIP, fieldOf(answer, "self-relay-ip")},
            {LDSRelayParameter_SelfRelayPort, fieldOf(answer, "self-relay-port")},
            {LDSRelayParameter_PeerRelayIP, fieldOf(answer, "peer-relay-ip")},
            {LDSRelayParameter_PeerRelayPort, fieldOf(answer, "peer-relay-port")},
        };
        // Starts out false, so the check below passes only if the connection itself reports that
        // it began the relay.
        bool initiated = false;
        from.connection->initiateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(to.playerID, to.blob(),
                                                                                                start, &initiated);
        EXPECT_TRUE(initiated);
    }

    /// The next relay push of a command for `side`, as arenad hands it on.
    static std::optional<SysDictionary> pushFor(Side& side, int command) {
        // Notices that do not fit are used up, not put back. In the stalled run a start push
        // (command 2) that nobody read is dropped while waiting for an update (command 6), so
        // pushes must be asked for in the order they arrive. The ten seconds start again with
        // every notice.
        while (auto notice = side.push->next(std::chrono::seconds(10))) {
            SysValue all(*notice);
            if (*all["name"]->string() != "x-ld-relay")
                continue;
            SysDictionary push = *(*all["userInfo"])["push"]->dictionary();
            if (fieldOf(push, "c").int64Value() == command)
                return push;
        }
        return std::nullopt;
    }

    // A push carries raw bytes as base64 text, whereas the direct answer in askForRelay holds them
    // as data. Types and ports are numbers in both and need no decoding. The field must be present
    // and valid, because both results are dereferenced unchecked.
    static SysValue decoded(const SysDictionary& push, const char* key) {
        return *SysBase64::decode(*fieldOf(push, key).string());
    }

    /// Takes the start push for `side` from `from` and hands it to the connection.
    void startFromPush(Side& side, Side& from) {
        auto push = pushFor(side, 2);
        ASSERT_TRUE(push);
        EXPECT_EQ(*fieldOf(*push, "I").string(), from.playerID);
        // The push is written from the receiver's view: the small letters h and o are this side's
        // own endpoint, the capitals H and O the other's. Mixing them up would make both ends bind
        // the same endpoint.
        SysDictionary start{
            {LDSRelayType, fieldOf(*push, "t")},
            {LDSRelayParameter_ConnectionID, decoded(*push, "k")},
            {LDSRelayParameter_TransactionID, decoded(*push, "q")},
            {LDSRelayParameter_Token, decoded(*push, "r")},
            {LDSRelayParameter_SelfRelayIP, decoded(*push, "h")},
            {LDSRelayParameter_SelfRelayPort, fieldOf(*push, "o")},
            {LDSRelayParameter_PeerRelayIP, decoded(*push, "H")},
            {LDSRelayParameter_PeerRelayPort, fieldOf(*push, "O")},
        };
        side.connection->initiateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(from.playerID,
                                                                                                from.blob(), start);
    }

    /// Reports this end's binding to the service, as the match does with the update information.
    void reportUpdate(Side& from, Side& to) {
        // Waits for the event with the update information and takes it by that key, so that
        // another Relay event, such as a stall report, is not mistaken for it.
        auto event = from.events->take([](const LDSConnectionEvent& event) {
            return event.kind == Kind::Relay && event.relay.count(LDSRelayUpdateInfo);
        });
        ASSERT_TRUE(event) << from.playerID << " heard of no binding";
        const SysDictionary& update = *event->relay.at(LDSRelayUpdateInfo).dictionary();
        // On loopback no address translation lies between the socket and the relay, so the port
        // the relay saw must equal the link's local port. A difference would mean that the binding
        // was sent from some other socket.
        EXPECT_EQ(fieldOf(update, LDSRelayParameter_SelfRelayNatPort).int64Value(), from.connection->linkHost()->port())
            << "the relay saw this end's own socket";
        SysDictionary body{{"session-token", token},
                           {"peer-id", to.playerID},
                           {"relay-connection-id", fieldOf(update, LDSRelayParameter_ConnectionID)},
                           {"self-relay-nat-ip", fieldOf(update, LDSRelayParameter_SelfRelayNatIP)},
                           {"self-relay-nat-port", fieldOf(update, LDSRelayParameter_SelfRelayNatPort)},
                           {"self-relay-blob", fieldOf(update, LDSRelayParameter_ClientData)}};
        ASSERT_EQ(from.device->call("ld-invitation-relay-update", body).status(), 0);
        auto push = pushFor(to, 6);
        ASSERT_TRUE(push);
        // Here the view changes: what `from` reported as its own address, port and client data is
        // handed to `to` as the peer's. One call informs one end, so the test makes it in both
        // directions.
        to.connection->updateRelayWithParticipantWithConnectionDataWithRelayInfoDidInitiate(
            from.playerID, from.blob(),
            {{LDSRelayParameter_PeerRelayNatIP, decoded(*push, "U")},
             {LDSRelayParameter_PeerRelayNatPort, fieldOf(*push, "V")},
             {LDSRelayParameter_ClientData, decoded(*push, "L")}});
    }

    // Wraps the text as a data message and sends it to the link that the other side's public key
    // names. The result says whether the link took the message; whether it arrived is checked by
    // received().
    static void send(Side& from, Side& to, const std::string& text) {
        auto message = LDSMessageWriter(LDSMessageKind::Data)
                           .bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())
                           .result();
        EXPECT_TRUE(
            from.connection->linkHost()->send(to.key(), LDSReliableChannel, message.data(), message.size(), true));
    }

    static std::optional<std::string> received(Side& side) {
        auto event = side.events->take([](const LDSConnectionEvent& event) { return event.kind == Kind::Message; });
        if (!event)
            return std::nullopt;
        // Drops the one byte that the message writer puts in front of the text, so that the result
        // compares equal to what send() was given.
        return std::string(event->data.view().substr(1));
    }

    // Declared first because the devices below are built from its port and fingerprint. Members
    // are destroyed in reverse order, so the sides go before the devices they point to, and the
    // service goes last.
    ArenetTestService service;
    ArenetTestDevice annDevice{service.port(), service.fingerprint()};
    ArenetTestDevice bobDevice{service.port(), service.fingerprint()};
    Side ann, bob;
    SysData token;
};

TEST_P(ArenetRelaySceneTest, MatchedPlayersConnectThroughTheRelayAndExchangeData) {
    // Both ends name each other and give the same session token. Direct links are blocked, so
    // these attempts cannot succeed by themselves and the link has to come from the relay steps
    // below.
    ann.connection->connectParticipantsWithConnectionDataWithSessionInfo({{bob.playerID, bob.blob()}},
                                                                         {{LDSSessionTokenData, token}});
    bob.connection->connectParticipantsWithConnectionDataWithSessionInfo({{ann.playerID, ann.blob()}},
                                                                         {{LDSSessionTokenData, token}});
    if (preemptive()) {
        // Ann's side asks at once; Bob learns of the relay from his push only.
        askForRelay(ann, bob);
        startFromPush(bob, ann);
    } else {
        // Both attempts stall and both sides ask: they get the one relay.
        ASSERT_TRUE(ann.hasRelay(LDSRelayInitiateInfo));
        ASSERT_TRUE(bob.hasRelay(LDSRelayInitiateInfo));
        askForRelay(ann, bob);
        askForRelay(bob, ann);
    }
    // Both ends have been started by now, each with its own endpoint and token, so each can hear
    // of its binding.
    reportUpdate(ann, bob);
    reportUpdate(bob, ann);

    for (Side* side : {&ann, &bob}) {
        // Up is awaited on both sides before anything is sent, since a message needs a link that
        // stands at both ends.
        auto up = side->events->take([](const LDSConnectionEvent& event) { return event.kind == Kind::Up; });
        ASSERT_TRUE(up) << side->playerID << " never connected";
        EXPECT_EQ(up->participantID, side == &ann ? bob.playerID : ann.playerID);
    }
    send(ann, bob, "over the relay");
    EXPECT_EQ(received(bob), "over the relay");
    send(bob, ann, "and back");
    EXPECT_EQ(received(ann), "and back");

    auto relay = service.service().relay().find(token, ann.playerID, bob.playerID);
    ASSERT_TRUE(relay);
    EXPECT_TRUE(relay->self.bound && relay->peer.bound) << "the link ran through the relay";
    // In the stalled run both sides asked, so a count of 1 shows that the second request joined
    // the first one's allocation.
    EXPECT_EQ(service.service().relay().allocationCount(), 1u);
    // Each side's events have been taken one by one: update information, Up and one message, which
    // makes three, and in the stalled run the stall report as a fourth. Anything left over is an
    // event that the scene did not expect.
    EXPECT_EQ(ann.events->size() + bob.events->size(), 0u) << "no failure, nothing else";
}

// Names the two runs by what they do, so a failure reads as .../Preemptive or
// .../AfterTheDirectAttemptStalled instead of .../0 or .../1.
INSTANTIATE_TEST_SUITE_P(Relays, ArenetRelaySceneTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Preemptive" : "AfterTheDirectAttemptStalled";
                         });

} // namespace
} // namespace ludora::arenet::test
