#pragma once

// Notices from a device's daemon to every process of the device that listens.
//
// The daemon owns a notice socket in the device's run folder; each listening
// process keeps one connection to it and reconnects by itself when the daemon
// comes back, so delivery works before any request, while the daemon is down
// (nothing arrives then) and after it restarts. Only the daemon posts: a
// listener's connection carries nothing towards it but a greeting.

#include "ludora/host/base/SysValue.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace ludora {

/// One process's view of a daemon's notice centre, found by name.
class SysDistributedNotificationCenter : public SysObject {
public:
    /// The centre of `name`; the same object for every call with that name.
    static Ref<SysDistributedNotificationCenter> notificationCenterForName(std::string_view name);

    const std::string& name() const { return _name; }

    /// Starts delivery. From then on every notice of the daemon is posted on the
    /// default notification centre, on the main queue, with this centre as its
    /// object. Later calls do nothing.
    void startDelivery();
    /// Whether a connection to the daemon is open now (for diagnosis and tests).
    bool isConnected() const { return _connected.load(); }

    explicit SysDistributedNotificationCenter(std::string name)
        : _name(std::move(name)) {}

private:
    void deliver();
    bool listenOnce();

    std::string _name;
    std::atomic<bool> _started{false};
    std::atomic<bool> _connected{false};
};

} // namespace ludora
