#pragma once

// A daemon in the test's own process that answers as a script says: late,
// twice, for another request, with bytes that are no answer, or not at all.

#include "ludora/core/records/LDResponse.h"
#include "ludora/host/ports/SysPortListener.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ludora {

class LDScriptedDaemon {
public:
    struct Request {
        SysPortName replyPort;
        SysPortName requestPort; // the request port it came to, in the daemon's names
        std::uint64_t context;
        SysDictionary header;
        SysData body;
        std::string key() const;
    };
    /// Runs on the daemon's thread for each data request; it may answer now, later or never.
    using Script = std::function<void(LDScriptedDaemon& daemon, const Request& request)>;

    explicit LDScriptedDaemon(Script script = nullptr);
    /// Replaces the script for the requests still to come.
    void setScript(Script script);
    /// Forgets the requests seen so far.
    void clearRequests();
    ~LDScriptedDaemon();

    void answer(const Request& request, const Ref<LDResponse>& response);
    void answerBytes(const Request& request, const SysData& bytes, std::uint64_t context);
    void cancel(const Request& request);
    void showNetworkIndicator(const Request& request, std::int32_t show);
    /// Drops the client's connection, as a daemon that died would.
    void dropClient();
    /// Hands out a new request port at each rendezvous, not the client's one port again.
    void setNewRequestPortEachRendezvous(bool fresh);
    /// Lets one request port die, as a daemon that gave it up would; the others stay.
    void killRequestPort(SysPortName requestPort);

    std::vector<Request> requests() const;
    /// The other messages that came, by id, with their out-of-line data, in the order they came.
    struct Message {
        std::int32_t id;
        std::optional<SysData> data;
    };
    std::vector<Message> otherMessages() const;
    /// Waits (on the real clock, up to five seconds) until `count` other messages of `id` have come.
    bool waitForMessages(std::int32_t id, std::size_t count);
    /// Waits (on the real clock, up to five seconds) until `count` data requests have come.
    bool waitForRequests(std::size_t count);

private:
    void run();
    void send(const std::vector<std::uint8_t>& fixed, const std::vector<SysData>& outOfLine = {});

    Script script() const;

    Script _script;
    std::unique_ptr<SysPortListener> _listener;
    mutable std::mutex _lock;
    std::condition_variable _arrived;
    std::shared_ptr<SysPortServerLink> _link;
    std::vector<Request> _requests;
    std::vector<Message> _otherMessages;
    bool _freshPorts = false;
    std::vector<SysPortName> _livePorts;
    std::thread _thread;
};

} // namespace ludora
