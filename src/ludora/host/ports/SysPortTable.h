#pragma once

// The process's port names: its receive rights, its send rights and the
// connections that the send rights ride on. Private to the ports folder.

#include "ludora/host/ports/SysPort.h"
#include "ludora/host/ports/SysPortWire.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ludora {

/// One life of a connection to a service's daemon. Once broken it stays broken;
/// a new connection is a new link, so its names never revive the old ones.
struct SysPortLink {
    SysPortLink() = default;
    SysPortLink(const SysPortLink&) = delete;
    SysPortLink& operator=(const SysPortLink&) = delete;
    /// Closes the socket only when nobody can write to it any more, so that its number is never reused under a writer.
    ~SysPortLink();

    int socket = -1;
    std::string service;
    std::mutex writing;
    bool broken = false;                               // under the table's lock
    std::map<SysPortName, SysPortName> localForWire;   // the daemon's names and ours for them
    std::map<SysPortName, std::uint32_t> owedSendOnce; // replies the daemon owes to our receive rights
    std::set<SysPortName> handedOut;                   // our receive rights that the daemon holds rights to
};

struct SysPortReceiveRight {
    std::deque<SysReceivedMessage> messages;
    std::function<void()> onArrival;
};

struct SysPortSendRight {
    std::shared_ptr<SysPortLink> link; // none for a service port, which follows its service's current link
    std::string service;
    SysPortName wire = SysPortNull;
    bool dead = false;
    std::map<std::uint64_t, std::function<void()>> deathWatchers;
};

class SysPortTable {
public:
    static SysPortTable& shared();

    std::mutex lock;
    std::condition_variable arrived;
    std::map<SysPortName, SysPortReceiveRight> receiveRights;
    std::map<SysPortName, SysPortSendRight> sendRights;
    std::map<std::string, SysPortName> servicePorts;
    std::map<std::string, std::shared_ptr<SysPortLink>> links;
    std::optional<SysPortClientIdentity> identity; // none: the main bundle's
    std::uint64_t nextWatchToken = 1;

    /// A name never handed out before. Under `lock`.
    SysPortName newName();
    /// Our send right for a daemon's name on a link, made when new. Under `lock`.
    SysPortName sendRightForWire(const std::shared_ptr<SysPortLink>& link, SysPortName wire);

    /// The service's live link, connecting (and starting its daemon when `start`) when there is none.
    SysKernReturn linkForService(const std::string& service, bool start, std::shared_ptr<SysPortLink>* link);

    /// Takes one frame that came from a link's daemon: a message goes to its receive
    /// right, a port's death kills our send rights to it. False for a frame that
    /// breaks the protocol; the link must then end. Takes `lock`.
    bool takeFrame(const std::shared_ptr<SysPortLink>& link, SysPortFrame& frame);
    /// Puts a message on a receive right and wakes whoever waits. Takes `lock`.
    void deliver(SysPortName receiveRight, SysReceivedMessage message);
    /// Ends a link: its send rights die, the replies it owed become send-once notices. Takes `lock`.
    void breakLink(const std::shared_ptr<SysPortLink>& link);

private:
    SysPortName _nextName = 0x100;
    std::mutex _connecting;
};

} // namespace ludora
