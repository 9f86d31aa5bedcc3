// A score report through the library, the device's daemon and the service, while 1,000 further devices hold
// their push connections to the same service, against the same report with none. The further devices are
// accounts of their own, each with a token made straight in the service's database, each on a WebSocket of
// its own that keeps reading (and so answers the service's pings), all on one thread of this process.

#include "support/BenchPlayer.h"
#include "support/BenchProcesses.h"
#include "support/BenchReporter.h"

#include "arenet/ArenetAccounts.h"
#include "arenet/ArenetDatabase.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysDate.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysString.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDScore.h"

#include <benchmark/benchmark.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace ludora;
using namespace ludora::bench;

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

constexpr int furtherDevices = 1'000;
// Written beside the measured ratio in the figure line. Nothing here compares the two, so a ratio
// above it still ends with status 0.
constexpr double limit = 1.5;
const char* const game = "org.example.tiles";
const char* const password = "a long password for the benchmark";

/// Accounts of their own for the further devices, each with a device token; answers the tokens.
std::vector<std::string> makeDeviceAccounts(const std::filesystem::path& data) {
    std::vector<std::string> tokens;
    arenet::ArenetDatabase database(data / "arenet.db");
    std::lock_guard guard(database.lock());
    // One transaction around all the inserts spares the database a commit for every row.
    database.transaction([&] {
        auto account = database.prepare(
            "INSERT INTO accounts (id, player_id, name, password, alias, created) VALUES (?, ?, ?, '-', ?, 0)");
        double now = SysDate::now().secondsSince1970;
        for (int i = 0; i < furtherDevices; ++i) {
            std::int64_t id = 2'000'000 + i;
            std::string number = std::to_string(i);
            account.with(id, "G:device" + number, "d" + number + "@bench.example", "Device " + number).run();
            account.reset();
            tokens.push_back(arenet::ArenetAccounts::issueToken(database, id, now));
        }
    });
    return tokens;
}

/// The further devices' push connections, on one thread. Each trusts only the service's own certificate.
class PushCrowd {
public:
    PushCrowd(const std::string& address, std::string fingerprint)
        : _tls(net::ssl::context::tls_client)
        , _fingerprint(std::move(fingerprint)) {
        // Only the part after the last colon is kept, as the port: "localhost:8443" gives "8443".
        // The host is always the loopback address.
        auto colon = address.rfind(':');
        _host = "127.0.0.1";
        _port = address.substr(colon + 1);
        _tls.set_verify_mode(net::ssl::verify_peer);
        // The callback's result replaces OpenSSL's own verdict, the unnamed bool, so a self-signed
        // certificate passes when its digest matches.
        _tls.set_verify_callback([this](bool, net::ssl::verify_context& context) {
            // Only the service's own certificate, by its fingerprint; the chain above it does not matter.
            if (X509_STORE_CTX_get_error_depth(context.native_handle()) != 0)
                return true;
            X509* certificate = X509_STORE_CTX_get_current_cert(context.native_handle());
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
                return false;
            return SysHexString(digest, length, true) == _fingerprint;
        });
    }
    ~PushCrowd() {
        // Stopping the context makes run() return although reads are still pending; without it the
        // join would wait for as long as a connection stays open. The thread must have ended
        // before the members its handlers use are destroyed.
        _context.stop();
        if (_thread.joinable())
            _thread.join();
    }

    /// Opens one connection a token and waits until the service has taken them all; false when one failed.
    bool open(const std::vector<std::string>& tokens) {
        auto endpoints = tcp::resolver(_context).resolve(_host, _port);
        // This only starts the connections. No handler runs before the thread below calls run(),
        // so _devices is filled without a lock, and the pending connects give run() work, without
        // which it would return at once.
        for (std::size_t i = 0; i < tokens.size(); ++i)
            connect(endpoints, tokens[i], "bench-device-" + std::to_string(i));
        _thread = std::thread([this] { _context.run(); });
        std::unique_lock lock(_lock);
        // Each token is counted once, in _open or in _failed: 1,000 tokens with 3 failures are
        // settled at 997 + 3. After 120 seconds the wait gives up, and _open then falls short of
        // the number of tokens.
        _changed.wait_for(lock, std::chrono::seconds(120),
                          [&] { return _open + _failed == static_cast<int>(tokens.size()); });
        std::fprintf(stderr, "%d push connections open, %d failed\n", _open, _failed);
        return _open == static_cast<int>(tokens.size());
    }
    /// Whether every connection is still open.
    bool allOpen() {
        // _open is not lowered when a connection closes later, hence the separate _closed count.
        std::lock_guard guard(_lock);
        return _failed == 0 && _closed == 0;
    }

private:
    using Socket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
    // The handlers hold a Device by shared pointer, so that its socket and buffer outlive the
    // operations using them.
    struct Device {
        explicit Device(net::io_context& context, net::ssl::context& tls)
            : socket(context, tls) {}
        Socket socket;
        beast::flat_buffer buffer;
    };

    // TCP connect, TLS handshake and WebSocket handshake follow one another, each started from the
    // handler of the one before. The first error ends the chain in failed(); success leads to
    // read().
    void connect(const tcp::resolver::results_type& endpoints, const std::string& token, const std::string& id) {
        auto device = std::make_shared<Device>(_context, _tls);
        _devices.push_back(device);
        beast::get_lowest_layer(device->socket)
            .async_connect(endpoints, [this, device, token, id](beast::error_code error, auto) {
                if (error)
                    return failed(error);
                device->socket.next_layer().async_handshake(
                    net::ssl::stream_base::client, [this, device, token, id](beast::error_code error) {
                        if (error)
                            return failed(error);
                        // No deadline on the TCP layer: a read may wait for as long as the service
                        // has nothing to push.
                        beast::get_lowest_layer(device->socket).expires_never();
                        // The stream stores the decorator and calls it when it builds the upgrade
                        // request, so it must be set before the handshake and holds its own copies
                        // of token and id.
                        device->socket.set_option(websocket::stream_base::decorator([token, id](auto& request) {
                            request.set(beast::http::field::authorization, "Bearer " + token);
                            request.set("X-Ludora-Device", id);
                        }));
                        device->socket.async_handshake(_host + ":" + _port, "/v1/push",
                                                       [this, device](beast::error_code error) {
                                                           if (error)
                                                               return failed(error);
                                                           // Counted before the first read starts, so a
                                                           // connection is in _open before it can be in
                                                           // _closed.
                                                           changeCount(_open);
                                                           read(device);
                                                       });
                    });
            });
    }
    // Each handler starts the next read, which returns at once, so the chain does not deepen the
    // stack. An error ends it for this connection.
    void read(const std::shared_ptr<Device>& device) {
        device->socket.async_read(device->buffer, [this, device](beast::error_code error, std::size_t) {
            if (error) {
                changeCount(_closed);
                return;
            }
            // async_read appends to the buffer, which would otherwise grow with every message.
            device->buffer.clear();
            read(device);
        });
    }
    void failed(beast::error_code error) {
        {
            // The inner block releases the lock before changeCount takes it, since one thread
            // cannot lock a std::mutex twice. Only the first failure is printed, not up to 1,000
            // of them.
            std::lock_guard guard(_lock);
            if (_failed == 0)
                std::fprintf(stderr, "a push connection failed: %s\n", error.message().c_str());
        }
        changeCount(_failed);
    }
    void changeCount(int& count) {
        std::lock_guard guard(_lock);
        ++count;
        _changed.notify_all();
    }

    net::io_context _context;
    net::ssl::context _tls;
    std::string _fingerprint;
    std::string _host;
    std::string _port;
    std::vector<std::shared_ptr<Device>> _devices;
    std::thread _thread;
    // Guards the three counters, which the connection thread raises and the benchmark's thread
    // reads.
    std::mutex _lock;
    std::condition_variable _changed;
    int _open = 0;
    int _failed = 0;
    int _closed = 0;
};

bool signIn() {
    auto answer = benchSignIn(game, "bench@example.org", password);
    if (answer && *answer)
        std::fprintf(stderr, "%s\n", (*answer)->description().c_str());
    // True only for an answer that holds no error; no answer at all counts as a failure too.
    return answer && !*answer;
}

// Shared by the warm-up and both runs, so each report carries a higher value than the one before:
// the warm-up takes 1 to 20, the first measured report 21.
std::int64_t nextValue = 1;

/// Reports one score and waits for its answer; the failure's text, or none.
std::optional<std::string> reportScore() {
    auto score = make<LDScore>("classic");
    score->setValue(nextValue++);
    Ref<SysError> failure;
    bool answered = false;
    score->reportScoreWithCompletionHandler([&](const Ref<SysError>& error) {
        failure = error;
        answered = true;
    });
    if (!runMainQueueUntil([&] { return answered; }))
        return std::string("no answer");
    if (failure)
        return failure->description();
    return std::nullopt;
}

void reportScores(benchmark::State& state) {
    for (auto _ : state)
        if (auto failure = reportScore()) {
            state.SkipWithError(failure->c_str());
            break;
        }
}

// Benchmarks are plain functions, so they reach the crowd, a local of main, through this pointer.
// It is set before the second benchmark is registered.
PushCrowd* crowd = nullptr;
std::vector<std::string> crowdTokens;

void BM_ReportAlone(benchmark::State& state) {
    reportScores(state);
}

void BM_ReportBesideAThousandDevices(benchmark::State& state) {
    // Google Benchmark may call this function several times to settle its iteration count, and
    // each call checks the connections anew.
    if (!crowd->allOpen()) {
        state.SkipWithError("a push connection closed");
        return;
    }
    reportScores(state);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // This process holds every further device's socket.
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0) {
        // Raises the soft limit to the hard one, which needs no privilege; a soft limit of 1,024,
        // for example, would leave little room beside 1,000 sockets.
        descriptors.rlim_cur = descriptors.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &descriptors);
    }
    // Stays 1 unless the figure is recorded, so every early way out reports failure.
    int status = 1;
    {
        BenchService service(R"({"bundle-id": "org.example.tiles", "name": "Tiles",
            "leaderboards": [{"id": "classic", "title": "Classic"}]})",
                             "bench@example.org", "Bench", password);
        if (service.prepared())
            crowdTokens = makeDeviceAccounts(service.data());
        bool ready = service.serve() && signIn();
        // The first reports warm the daemon's connection and the service's database up, for both runs alike.
        for (int i = 0; ready && i < 20; ++i)
            ready = !reportScore();
        if (ready) {
            FigureReporter reporter;
            benchmark::RegisterBenchmark("BM_ReportAlone", BM_ReportAlone)->Unit(benchmark::kMillisecond);
            // The run without the crowd has to finish before the first further device connects.
            benchmark::RunSpecifiedBenchmarks(&reporter);
            std::string fingerprint;
            std::ifstream(service.data() / "certificate.sha256") >> fingerprint;
            PushCrowd devices(service.address(), fingerprint);
            crowd = &devices;
            if (devices.open(crowdTokens)) {
                // Without this the second run would repeat BM_ReportAlone, now with the crowd
                // connected. The reporter is the same for both runs, so that it can relate their
                // times.
                benchmark::ClearRegisteredBenchmarks();
                benchmark::RegisterBenchmark("BM_ReportBesideAThousandDevices", BM_ReportBesideAThousandDevices)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RunSpecifiedBenchmarks(&reporter);
                auto ratio = reporter.ratio("BM_ReportBesideAThousandDevices", "BM_ReportAlone");
                // Checked once more, because a connection lost during the run would leave a figure
                // for a smaller crowd. A ratio of 1.234 is recorded as "devices_growth 1.23 1.5".
                if (ratio && devices.allOpen()) {
                    recordFigure(SysFormat("devices_growth %.2f %g", *ratio, limit));
                    status = 0;
                }
            }
            crowd = nullptr;
        }
    }
    benchmark::Shutdown();
    return status;
}
