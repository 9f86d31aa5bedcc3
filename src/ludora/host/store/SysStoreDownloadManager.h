#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One download of the device's software download manager, by its metadata.
struct SysStoreDownload {
    std::optional<std::int64_t> applicationIdentifier; // the item's store identifier
    std::optional<std::string> bundleIdentifier;
};

class SysStoreDownloadManager;

/// Told, on any thread, when the downloads have changed.
class SysStoreDownloadManagerObserver {
public:
    virtual ~SysStoreDownloadManagerObserver() = default;
    virtual void downloadManagerDownloadStatesDidChange(const Ref<SysStoreDownloadManager>& manager,
                                                        const std::vector<SysStoreDownload>& downloads) = 0;
};

/// The device's software downloads: "downloads.json" in the store folder, an
/// array of {"applicationIdentifier": 4711, "bundleIdentifier": "…"}. Observers
/// hear of every change to that file, from whichever process writes it.
class SysStoreDownloadManager : public SysObject {
public:
    /// The device's one manager, made on first use.
    static Ref<SysStoreDownloadManager> softwareDownloadManager();

    /// The downloads as the file has them now.
    std::vector<SysStoreDownload> downloads() const;
    /// Held weakly; the first observer starts watching the file.
    void addObserver(std::weak_ptr<SysStoreDownloadManagerObserver> observer);
    void removeObserver(const SysStoreDownloadManagerObserver* observer);

private:
    void startWatching();
    void watch(int descriptor);
    void tellObservers();

    std::mutex _lock;
    std::vector<std::weak_ptr<SysStoreDownloadManagerObserver>> _observers;
    bool _watching = false;
};

} // namespace ludora
