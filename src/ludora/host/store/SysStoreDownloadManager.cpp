#include "ludora/host/store/SysStoreDownloadManager.h"

#include "ludora/host/store/SysStoreFolder.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace ludora {

Ref<SysStoreDownloadManager> SysStoreDownloadManager::softwareDownloadManager() {
    static auto* manager = new Ref<SysStoreDownloadManager>(make<SysStoreDownloadManager>());
    return *manager;
}

std::vector<SysStoreDownload> SysStoreDownloadManager::downloads() const {
    std::vector<SysStoreDownload> downloads;
    std::optional<SysValue> file = SysStoreReadFile("downloads.json");
    if (!file || !file->array())
        return downloads;
    for (const SysValue& entry : *file->array()) {
        SysStoreDownload download;
        if (const SysValue* identifier = entry["applicationIdentifier"];
            identifier && (identifier->kind() == SysValue::Kind::Int || identifier->kind() == SysValue::Kind::UInt))
            download.applicationIdentifier = identifier->int64Value();
        if (const SysValue* bundle = entry["bundleIdentifier"]; bundle && bundle->string())
            download.bundleIdentifier = *bundle->string();
        downloads.push_back(std::move(download));
    }
    return downloads;
}

void SysStoreDownloadManager::addObserver(std::weak_ptr<SysStoreDownloadManagerObserver> observer) {
    bool start = false;
    {
        std::lock_guard guard(_lock);
        _observers.push_back(std::move(observer));
        start = !_watching;
        _watching = true;
    }
    if (start)
        startWatching();
}

void SysStoreDownloadManager::removeObserver(const SysStoreDownloadManagerObserver* observer) {
    std::lock_guard guard(_lock);
    std::erase_if(_observers, [observer](const auto& held) {
        auto locked = held.lock();
        return !locked || locked.get() == observer;
    });
}

void SysStoreDownloadManager::startWatching() {
    std::error_code ignored;
    std::filesystem::create_directories(SysStoreFolder(), ignored);
    int descriptor = ::inotify_init1(IN_CLOEXEC);
    if (descriptor < 0)
        return;
    // Writers replace the file by renaming, or write it in place.
    if (::inotify_add_watch(descriptor, SysStoreFolder().c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) < 0) {
        ::close(descriptor);
        return;
    }
    // The manager lives for the process; the watcher sleeps in `read` and
    // never holds anything that a returning `main` would wait for.
    std::thread([this, descriptor] { watch(descriptor); }).detach();
}

void SysStoreDownloadManager::watch(int descriptor) {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t length = ::read(descriptor, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            return;
        bool changed = false;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if (event->len && std::strcmp(event->name, "downloads.json") == 0)
                changed = true;
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        if (changed)
            tellObservers();
    }
}

void SysStoreDownloadManager::tellObservers() {
    std::vector<Ref<SysStoreDownloadManagerObserver>> observers;
    {
        std::lock_guard guard(_lock);
        for (const auto& held : _observers)
            if (auto observer = held.lock())
                observers.push_back(std::move(observer));
    }
    std::vector<SysStoreDownload> now = downloads();
    auto manager = self<SysStoreDownloadManager>();
    for (const auto& observer : observers)
        observer->downloadManagerDownloadStatesDidChange(manager, now);
}

} // namespace ludora
