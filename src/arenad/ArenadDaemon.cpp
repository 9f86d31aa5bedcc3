/*
 * Accepts clients on the thread that calls run() and gives each session a thread of its own. run()
 * opens the listener, hooks the notice centre and the push connection into the shared device and
 * enters the serve() loop, which starts sessions and joins finished ones. _lock guards the session
 * list, the finished flags and the time the last client left; terminate() closes the listener,
 * which ends the loop, and stops the sessions.
 */
#include "ArenadDaemon.h"

#include "ArenadDevice.h"
#include "ArenadPush.h"
#include "ArenadSession.h"

#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/ports/SysDistributedNotificationServer.h"

namespace ludora::arenad {

ArenadDaemon::ArenadDaemon(std::chrono::milliseconds idleTimeout)
    : _idleTimeout(idleTimeout)
    , _lastClientLeft(std::chrono::steady_clock::now()) {}

ArenadDaemon::~ArenadDaemon() {
    terminate();
    std::list<Running> sessions;
    {
        std::lock_guard guard(_lock);
        sessions.swap(_sessions);
    }
    // Joined after the lock is released, because each session thread takes it at its end.
    for (Running& running : sessions)
        running.thread.join();
}

int ArenadDaemon::run() {
    SysKernReturn error = SysKernSuccess;
    _listener = SysPortListener::open(LDDaemonServiceName, &error);
    if (!_listener) {
        if (error == SysBootstrapServiceActive)
            return 0; // another arenad serves this device
        SysLog::write("arenad: cannot listen (" + std::to_string(error) + ")");
        return 1;
    }
    // Opened only while holding the daemon's lock, so that no second daemon can post in its name.
    ArenadDevice& device = ArenadDevice::shared();
    auto notices = SysDistributedNotificationServer::open(LDDaemonNotificationCenterName);
    if (!notices)
        SysLog::write("arenad: cannot open the notice centre; the device's processes hear no notices");
    device.setNotices(notices.get());
    ArenadPush push(device);
    device.setAccountObserver([&push] { push.restart(); });
    struct Unhook {
        ArenadDevice& device;
        ~Unhook() {
            device.setAccountObserver(nullptr);
            device.setNotices(nullptr);
        }
    } unhook{device};
    // On return unhook goes first, then push and notices, so the device drops its hooks while the
    // objects behind them still exist.
    return serve();
}

int ArenadDaemon::serve() {
    for (;;) {
        auto link = _listener->accept(_idleTimeout);
        std::lock_guard guard(_lock);
        reapFinished();
        if (link) {
            auto session = std::make_shared<ArenadSession>(std::move(link), [this] { terminate(); });
            // The thread keeps a pointer to this entry; list elements do not move when others are
            // added or erased.
            Running& running = _sessions.emplace_back();
            running.session = session;
            running.thread = std::thread([this, session, entry = &running] {
                session->run();
                std::lock_guard guard(_lock);
                entry->finished = true;
                _lastClientLeft = std::chrono::steady_clock::now();
            });
            continue;
        }
        if (_listener->isClosed())
            return 0;
        // With a timeout of 60 s, a client leaving 10 s into an accept leaves only 50 s passed
        // when that accept times out, so the daemon stays for another round.
        if (_sessions.empty() && std::chrono::steady_clock::now() - _lastClientLeft >= _idleTimeout) {
            SysLog::write("arenad: idle, leaving");
            _listener->close();
            return 0;
        }
    }
}

void ArenadDaemon::terminate() {
    ArenadDevice::shared().link().interruptAll(); // an operation waiting for the service holds nobody up
    std::lock_guard guard(_lock);
    if (_listener)
        _listener->close();
    for (Running& running : _sessions)
        running.session->stop();
}

void ArenadDaemon::reapFinished() {
    for (auto running = _sessions.begin(); running != _sessions.end();) {
        if (!running->finished) {
            ++running;
            continue;
        }
        // The flag is set in the thread's last locked block, so joining with the lock held does
        // not wait for a thread that needs it.
        running->thread.join();
        running = _sessions.erase(running);
    }
}

} // namespace ludora::arenad
