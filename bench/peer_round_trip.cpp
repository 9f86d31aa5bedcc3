// A reliable 100-byte message and its echo between two match sessions on loopback, sealed and opened on every
// datagram, against the same exchange over bare ENet, measured in the same run.

#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/peer/LDSessionInternal.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <arpa/inet.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

using namespace ludora;

namespace {

constexpr std::size_t kMessageBytes = 100;

/// Echoes what one side receives, or counts the echoes on the other.
struct Echo : LDSessionDataReceiveHandler {
    Ref<LDSessionInternal> session;
    bool echoes = false;
    std::atomic<int> received{0};
    void receiveDataFromPeerInSessionContext(const SysData& data, const std::string& peer, const Ref<LDSession>&,
                                             void*) override {
        if (echoes) {
            Ref<SysError> error;
            session->sendDataToPeersWithDataMode(data, {peer}, LDSessionSendDataReliable, &error);
        } else {
            received.fetch_add(1);
            received.notify_all();
        }
    }
};

SysData connectionData(const Ref<LDConnection>& connection) {
    std::optional<SysData> data;
    connection->getLocalConnectionDataWithCompletionHandler([&](std::optional<SysData> d, Ref<SysError>) { data = d; });
    SysMainQueue::runUntil([&] { return data.has_value(); }, std::chrono::seconds(5));
    return data.value_or(SysData());
}

void BM_SessionRoundTrip(benchmark::State& state) {
    LDSConnectivitySettings::setLoopbackOnly(true);
    auto a = make<LDConnection>("G:bench-a"), b = make<LDConnection>("G:bench-b");
    SysDictionary token = {{LDSSessionTokenData, SysData::fromString("bench")}};
    a->connectParticipantsWithConnectionDataWithSessionInfo({{"G:bench-b", connectionData(b)}}, token);
    b->connectParticipantsWithConnectionDataWithSessionInfo({{"G:bench-a", connectionData(a)}}, token);
    auto counter = std::make_shared<Echo>(), echo = std::make_shared<Echo>();
    auto sessionA = make<LDSessionInternal>(a, WeakRef<LDSession>(), WeakRef<LDSessionDelegate>());
    auto sessionB = make<LDSessionInternal>(b, WeakRef<LDSession>(), WeakRef<LDSessionDelegate>());
    echo->session = sessionB;
    echo->echoes = true;
    sessionA->setDataReceiveHandlerWithContext(counter, nullptr);
    sessionB->setDataReceiveHandlerWithContext(echo, nullptr);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((sessionA->connectedPeers().empty() || sessionB->connectedPeers().empty()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (sessionA->connectedPeers().empty()) {
        state.SkipWithError("the sessions did not link");
        return;
    }
    std::string peer = sessionA->connectedPeers().front();
    SysData message(std::vector<std::uint8_t>(kMessageBytes, 0x42));
    Ref<SysError> error;
    for (auto _ : state) {
        int before = counter->received.load();
        sessionA->sendDataToPeersWithDataMode(message, {peer}, LDSessionSendDataReliable, &error);
        counter->received.wait(before);
    }
    sessionA->reset();
    sessionB->reset();
}

void BM_BareENetRoundTrip(benchmark::State& state) {
    enet_initialize();
    ENetAddress any{};
    any.host = htonl(INADDR_LOOPBACK);
    ENetHost* server = enet_host_create(&any, 4, 1, 0, 0);
    ENetHost* client = enet_host_create(&any, 4, 1, 0, 0);
    ENetAddress serverAddress{};
    enet_socket_get_address(server->socket, &serverAddress);
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        ENetEvent event;
        while (!stop)
            while (enet_host_service(server, &event, 50) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    ENetPacket* reply =
                        enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
                    enet_peer_send(event.peer, 0, reply);
                    enet_host_flush(server);
                    enet_packet_destroy(event.packet);
                }
    });
    ENetPeer* peer = enet_host_connect(client, &serverAddress, 1, 0);
    ENetEvent event;
    bool connected = false;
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
    stop = true;
    echo.join();
    enet_host_destroy(client);
    enet_host_destroy(server);
}

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

BENCHMARK(BM_SessionRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareENetRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto session = reporter.nanoseconds.find("BM_SessionRoundTrip/real_time");
    auto bare = reporter.nanoseconds.find("BM_BareENetRoundTrip/real_time");
    if (session == reporter.nanoseconds.end() || bare == reporter.nanoseconds.end() || bare->second <= 0)
        return 1;
    double ratio = session->second / bare->second;
    std::printf("peer_round_trip %.2f 2.5 (%zu-byte message, %.1f us bare)\n", ratio, kMessageBytes, bare->second);
    if (const char* figures = std::getenv("LUDORA_FIGURES"); figures && *figures) {
        if (FILE* file = std::fopen(figures, "a")) {
            std::fprintf(file, "peer_round_trip %.2f 2.5\n", ratio);
            std::fclose(file);
        }
    }
    benchmark::Shutdown();
    return 0;
}
