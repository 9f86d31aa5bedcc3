// A reliable 100-byte message and its echo between two real-time matches on loopback (framed by the match
// protocol, sealed and opened on every datagram), against the same exchange over bare ENet, in the same run.

#include "support/BenchReporter.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/multiplayer/LDMatchPacket.h"
#include "ludora/peer/LDSConnectivitySettings.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <arpa/inet.h>

#include <atomic>
#include <thread>

using namespace ludora;
using namespace ludora::bench;

namespace {

// Used by both benchmarks, so that their times are for the same payload.
constexpr std::size_t kMessageBytes = 100;

/// Echoes what one side receives, or counts the echoes on the other. Matches call it on their link thread.
struct Echo : LDMatchDelegate {
    // Set before the match gets its delegate, so the link thread finds it settled.
    bool echoes = false;
    // Atomic because the link thread raises it while the benchmark's thread sleeps on it.
    std::atomic<int> received{0};
    void matchDidReceiveDataFromPlayer(const Ref<LDMatch>& match, const SysData& data,
                                       const std::string& playerID) override {
        if (echoes) {
            Ref<SysError> error;
            match->sendDataToPlayersWithDataMode(data, {playerID}, LDMatchDataModeReliable, &error);
        } else {
            received.fetch_add(1);
            // Wakes the received.wait() in BM_MatchRoundTrip.
            received.notify_all();
        }
    }
};

/// One end: a match of its own player and the data by which the other end reaches it.
struct End {
    // Declared before `match`, which is constructed from it: members are initialised in the order
    // of their declaration.
    std::string player;
    Ref<LDMatch> match;
    SysData blob;
    explicit End(std::string id)
        : player(std::move(id))
        , match(make<LDMatch>(player)) {
        bool answered = false;
        match->getLocalConnectionDataWithCompletionHandler([&](std::optional<SysData> data, Ref<SysError>) {
            blob = data.value_or(SysData());
            answered = true;
        });
        // The constructor returns once the connection data is there or 5 seconds have passed; in
        // the latter case `blob` stays empty.
        SysMainQueue::runUntil([&] { return answered; }, std::chrono::seconds(5));
    }
    // Needs the other end's blob, so both ends must be constructed before either connects. Each
    // end has to call this for the other, and both give the same session token.
    void connect(const End& other) {
        SysDictionary peer = {{LDMatchPeerIDKey, other.player},
                              {LDMatchPeerBlobKey, other.blob},
                              {LDMatchSessionTokenKey, SysData::fromString("bench")}};
        match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket({peer}, 1, SysData::fromString("bench"),
                                                                          std::nullopt);
    }
};

void BM_MatchRoundTrip(benchmark::State& state) {
    // Two ends in one process, with no daemon: a lost opponent would otherwise look up players.
    ::setenv("LUDORA_ARENAD", "/nonexistent", 1);
    LDSConnectivitySettings::setLoopbackOnly(true);
    End a("G:bench-a"), b("G:bench-b");
    auto counter = std::make_shared<Echo>(), echo = std::make_shared<Echo>();
    echo->echoes = true;
    a.match->setDelegate(counter);
    b.match->setDelegate(echo);
    a.connect(b);
    b.connect(a);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each side has its own view of the connection, so both are asked. The main queue runs in
    // slices of 5 ms between the checks, for 10 seconds at most.
    while (!(a.match->connected(b.player) && b.match->connected(a.player)) &&
           std::chrono::steady_clock::now() < deadline)
        SysMainQueue::runOnce(std::chrono::milliseconds(5));
    if (!a.match->connected(b.player)) {
        state.SkipWithError("the matches did not connect");
        return;
    }
    // The connected states reach the delegates, and with them the go-ahead for data.
    SysMainQueue::runOnce(std::chrono::milliseconds(50));
    SysData message(std::vector<std::uint8_t>(kMessageBytes, 0x42));
    Ref<SysError> error;
    for (auto _ : state) {
        // Read before sending: an echo that came in before a later read would already be counted,
        // and the wait would then sleep for one that never comes. With 7 here, the echo makes it 8
        // and the wait returns. Only one message is under way at a time.
        int before = counter->received.load();
        a.match->sendDataToPlayersWithDataMode(message, {b.player}, LDMatchDataModeReliable, &error);
        counter->received.wait(before);
    }
    a.match->disconnect();
    b.match->disconnect();
}

void BM_BareENetRoundTrip(benchmark::State& state) {
    enet_initialize();
    ENetAddress any{};
    // The port stays 0, so the system picks a free one for each host; the server's is read back
    // below for the client to connect to.
    any.host = htonl(INADDR_LOOPBACK);
    ENetHost* server = enet_host_create(&any, 4, 1, 0, 0);
    ENetHost* client = enet_host_create(&any, 4, 1, 0, 0);
    ENetAddress serverAddress{};
    enet_socket_get_address(server->socket, &serverAddress);
    std::atomic<bool> stop{false};
    // An ENet host is not made for use by several threads at once: from here on this thread alone
    // drives the server, and the benchmark's thread drives the client.
    std::thread echo([&] {
        ENetEvent event;
        while (!stop)
            while (enet_host_service(server, &event, 50) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    // enet_packet_create copies the data, so the received packet can be destroyed
                    // afterwards. The reply belongs to ENet once it is sent.
                    ENetPacket* reply =
                        enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
                    enet_peer_send(event.peer, 0, reply);
                    // Sends the reply now; otherwise it would wait for the next enet_host_service,
                    // and the time would include that delay.
                    enet_host_flush(server);
                    enet_packet_destroy(event.packet);
                }
    });
    ENetPeer* peer = enet_host_connect(client, &serverAddress, 1, 0);
    ENetEvent event;
    bool connected = false;
    // The connection is only made while the client is serviced: up to 100 turns of 50 ms, so 5
    // seconds without events.
    for (int i = 0; i < 100 && !connected; ++i)
        connected = enet_host_service(client, &event, 50) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
    std::vector<std::uint8_t> message(kMessageBytes, 0x42);
    for (auto _ : state) {
        enet_peer_send(peer, 0, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(client);
        for (;;) {
            if (enet_host_service(client, &event, 1000) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
                break;
            }
        }
    }
    // The echo thread notices the flag after a service call of at most 50 ms without events. It
    // must be joined before the server it uses is destroyed.
    stop = true;
    echo.join();
    enet_host_destroy(client);
    enet_host_destroy(server);
}

} // namespace

// Wall-clock time, since much of a round trip passes on another thread while this one waits.
// UseRealTime also adds "/real_time" to the reported names, which main has to use when it asks for
// the ratio.
BENCHMARK(BM_MatchRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareENetRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = reporter.ratio("BM_MatchRoundTrip/real_time", "BM_BareENetRoundTrip/real_time");
    if (!ratio)
        return 1;
    recordFigure(SysFormat("peer_round_trip %.2f 2.5", *ratio),
                 SysFormat("(%zu-byte message, %.1f us bare)", kMessageBytes,
                           reporter.nanoseconds.at("BM_BareENetRoundTrip/real_time")));
    benchmark::Shutdown();
    return 0;
}
