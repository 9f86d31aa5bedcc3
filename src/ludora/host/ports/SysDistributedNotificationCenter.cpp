#include "ludora/host/ports/SysDistributedNotificationCenter.h"

#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ports/SysNoticeWire.h"
#include "ludora/host/ports/SysPortSocket.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <map>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace ludora {

namespace {

struct Centers {
    std::mutex lock;
    std::map<std::string, Ref<SysDistributedNotificationCenter>, std::less<>> byName;
};
Centers& centers() {
    static auto* all = new Centers;
    return *all;
}

// Waits until something in the run folder named `name` appears. False when the watch broke.
bool waitForSocket(int watch, const std::string& name) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t got = ::read(watch, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        for (char* at = buffer; at < buffer + got;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF))
                return false;
            if (event->len > 0 && name == event->name)
                return true;
            at += sizeof(inotify_event) + event->len;
        }
    }
}

const SysValue* member(const SysDictionary& map, std::string_view key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

Ref<SysDistributedNotificationCenter>
SysDistributedNotificationCenter::notificationCenterForName(std::string_view name) {
    Centers& all = centers();
    std::lock_guard guard(all.lock);
    auto found = all.byName.find(name);
    if (found == all.byName.end())
        found = all.byName.emplace(std::string(name), make<SysDistributedNotificationCenter>(std::string(name))).first;
    return found->second;
}

void SysDistributedNotificationCenter::startDelivery() {
    if (_started.exchange(true))
        return;
    // The thread lives as long as the process; the centre is never destroyed, so it may hold it.
    std::thread([center = self<SysDistributedNotificationCenter>()] { center->deliver(); }).detach();
}

// The delivery thread: connected to the daemon while it runs, waiting for its socket to appear while it does not.
void SysDistributedNotificationCenter::deliver() {
    std::filesystem::path run;
    std::filesystem::path path;
    if (SysPortRunFolder(&run) != SysKernSuccess || SysPortSocketPath(_name, &path) != SysKernSuccess) {
        SysLog::write("notices of " + _name + ": the device's run folder cannot be used");
        return;
    }
    int watch = ::inotify_init1(IN_CLOEXEC);
    // Watching starts before the first try, so a daemon that starts in between is not missed.
    if (watch < 0 || ::inotify_add_watch(watch, run.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF) < 0) {
        SysLog::write("notices of " + _name + ": cannot watch the run folder");
        return;
    }
    std::string file = path.filename().string();
    for (;;) {
        auto began = std::chrono::steady_clock::now();
        if (listenOnce()) {
            // The daemon went away; it may be back already. One that drops us at once is not hammered.
            if (std::chrono::steady_clock::now() - began < std::chrono::seconds(1))
                std::this_thread::sleep_for(std::chrono::seconds(1));
            continue;
        }
        if (!waitForSocket(watch, file)) {
            SysLog::write("notices of " + _name + ": the run folder went away");
            ::close(watch);
            return;
        }
    }
}

// One connection: answers false when nobody listens, true once a connection has ended.
bool SysDistributedNotificationCenter::listenOnce() {
    std::filesystem::path path;
    if (SysPortSocketPath(_name, &path) != SysKernSuccess)
        return false;
    int socket = SysPortConnect(path);
    if (socket < 0)
        return false;
    SysPortClientIdentity identity = SysPortCurrentClientIdentity();
    SysDictionary greeting{{"version", SysValue(SysNoticeWireVersion)},
                           {"bundle-id", SysValue(identity.bundleIdentifier)}};
    if (!SysNoticeWriteFrame(socket, greeting)) {
        ::close(socket);
        return true;
    }
    _connected = true;
    auto center = self<SysDistributedNotificationCenter>();
    while (auto notice = SysNoticeReadFrame(socket)) {
        const SysValue* name = member(*notice, "name");
        if (!name || !name->string())
            continue;
        const SysValue* info = member(*notice, "userInfo");
        SysDictionary userInfo = info && info->dictionary() ? *info->dictionary() : SysDictionary();
        SysQueue::main()->async([center, name = *name->string(), userInfo = std::move(userInfo)]() mutable {
            SysNotificationCenter::defaultCenter().post(name, center, std::move(userInfo));
        });
    }
    _connected = false;
    ::close(socket);
    return true;
}

} // namespace ludora
