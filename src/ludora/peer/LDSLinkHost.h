#pragma once

#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysValue.h"
#include "ludora/peer/LDSAddress.h"
#include "ludora/peer/LDSKeys.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludora {

/// What happened on a link; reported on the host's thread.
struct LDSLinkEvent {
    /// RelayBound: the relay took this end's binding; `data` is the address it saw (IPv4 (4), port (2)).
    enum class Kind { Up, Message, Down, RelayBound };
    Kind kind = Kind::Message;
    LDSPublicKey key{};
    /// What the peer proved to be (Up), or what it was expected as.
    std::string participantID;
    std::string displayName;
    std::uint8_t channel = 0;
    SysData data;
};

/// Who may link with this host, and how to reach them.
struct LDSExpectation {
    /// What the peer must say it is; empty accepts any name.
    std::string participantID;
    /// The secret that both sides must prove they know.
    std::string token;
    /// Where to send opening datagrams; empty waits for the peer to call.
    std::vector<LDSAddress> addresses;
};

/// What the address probe found for a host's socket.
struct LDSProbeResult {
    /// The socket's address as the probe saw it; none (all zero) when no probe answered.
    LDSAddress external;
    /// 0 unknown, 1 one outside address for every destination, 2 an outside port that changes with it.
    int natType = 0;
};

/// One UDP socket and the encrypted links that run over it.
///
/// Reliable and unreliable messages go through ENet. ENet's datagrams never reach the network as they are:
/// ENet sends each one to a private loopback socket of its link, from which it is sealed and sent to the
/// peer's real address; a received datagram is opened (or dropped) before ENet sees it, and ENet sees it
/// as coming from that private address. A link exists only with a peer that was expected, after both sides
/// proved the expected key and the session token in the opening exchange.
///
/// All network work runs on the host's own thread, which sleeps in poll() until a datagram, a timer or a
/// wake-up arrives. Sends are made at once on the caller's thread.
class LDSLinkHost : public SysObject {
public:
    static constexpr std::size_t kChannels = 3;
    /// The largest message that a link carries.
    static constexpr std::size_t kMaximumMessageBytes = 4 * 1024 * 1024;

    using Sink = std::function<void(std::vector<LDSLinkEvent>&)>;

    /// Binds to an ephemeral UDP port (on loopback only when `loopbackOnly`). Check `isOpen`.
    LDSLinkHost(LDSKeyPair keys, bool loopbackOnly);
    ~LDSLinkHost() override;
    void didConstruct() override;

    bool isOpen() const { return _wireFD >= 0; }
    const LDSKeyPair& keys() const { return _keys; }
    std::uint16_t port() const { return _port; }
    bool loopbackOnly() const { return _loopbackOnly; }
    /// This host's own participant name and display name, as its opening datagrams say.
    void setIdentity(std::string participantID, std::string displayName);

    /// Where events go; they wait until a sink is set.
    void setSink(Sink sink);
    /// Allows a link with `key` (replacing an earlier expectation) and starts calling it when addresses are known.
    void expect(const LDSPublicKey& key, LDSExpectation expectation);
    /// Also tries the link with `key` through a relay endpoint: binds this end there with `token` and, once bound,
    /// sends opening datagrams there too. The relay only forwards; the link stays sealed end to end. Datagrams
    /// from the endpoint count as the peer's. A later call replaces the endpoint.
    void relayVia(const LDSPublicKey& key, const LDSAddress& endpoint, std::string token);
    /// Asks the service's address probe (its first, then its second main server) where this host's socket is
    /// seen from, for up to `seconds`; `done` runs once, on the host's thread, with what was found by then.
    void probe(std::vector<LDSAddress> servers, double seconds, std::function<void(LDSProbeResult)> done);
    /// Admits any peer that proves `token`, under whatever name it gives (nearby sessions). Empty stops it.
    void setOpenAdmission(std::string token);
    /// Ends the link with `key` once its queued reliable messages are through; it reports Down when it had been Up.
    void disconnect(const LDSPublicKey& key);
    bool isUp(const LDSPublicKey& key) const;

    /// Sends one message on a channel; false when no link is up with `key` or the message is too large.
    bool send(const LDSPublicKey& key, std::uint8_t channel, const std::uint8_t* data, std::size_t length,
              bool reliable);

    /// The silence after which a link is dropped.
    void setDisconnectTimeout(double seconds);

    /// Runs `work` on the host's thread, outside its lock, soon.
    void post(std::function<void()> work);
    /// Runs `work` on the host's thread once `delay` has passed; answers an identifier for `cancel`.
    std::uint64_t after(SysClock::Duration delay, std::function<void()> work);
    void cancel(std::uint64_t timer);
    /// Calls `readable` on the host's thread whenever `fd` can be read. The host does not close it.
    void watch(int fd, std::function<void()> readable);
    void unwatch(int fd);
    bool isHostThread() const { return std::this_thread::get_id() == _threadID.load(); }

    /// Ends every link after its queued reliable messages, stops reporting, and lets the thread go once the
    /// links are closed or a short linger has passed. Never waits; may be called on the host's thread.
    void close();

    /// Counters for tests: datagrams dropped as forged, damaged, replayed or unexpected.
    std::uint64_t droppedDatagrams() const { return _dropped.load(); }

    struct Link;
    struct Loop;
    struct Probe;

private:
    friend struct Loop;
    void run();
    void wake();
    void openHost(bool loopbackOnly);
    /// One turn of ENet: reads what came and reports its events (called with the lock held).
    bool serviceENet(void* enet);

    LDSKeyPair _keys;
    bool _loopbackOnly;
    int _wireFD = -1;
    int _wakeFD = -1;
    std::uint16_t _port = 0;
    void* _enet = nullptr; // ENetHost
    std::atomic<std::uint64_t> _dropped{0};
    std::atomic<std::thread::id> _threadID{};
    /// How long the host's thread sleeps now, in milliseconds (-1: until woken).
    std::atomic<int> _sleep{-1};

    mutable std::recursive_mutex _lock;
    std::unique_ptr<Loop> _loop;
};

} // namespace ludora
