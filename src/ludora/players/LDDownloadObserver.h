#pragma once

#include "ludora/host/store/SysStoreDownloadManager.h"
#include "ludora/players/LDGame.h"

#include <mutex>

namespace ludora {

/// Posted on the main queue, with no object, when the device's downloads change.
inline constexpr const char* LDGameDownloadsStateDidChangeNotification = "LDGameDownloadsStateDidChangeNotification";

/// Watches the device's software downloads for the process: whether a game is
/// being downloaded, and a notice whenever the downloads change.
class LDDownloadObserver : public SysObject, public SysStoreDownloadManagerObserver {
public:
    static Ref<LDDownloadObserver> sharedObserver();

    LDDownloadObserver();
    ~LDDownloadObserver() override;
    void didConstruct() override;

    /// Whether a download names the game's store identifier or its bundle identifier.
    bool isDownloadingGame(const Ref<LDGame>& game) const;

    Ref<SysStoreDownloadManager> downloadManager() const;
    void setDownloadManager(Ref<SysStoreDownloadManager> manager);

    void downloadManagerDownloadStatesDidChange(const Ref<SysStoreDownloadManager>& manager,
                                                const std::vector<SysStoreDownload>& downloads) override;

private:
    mutable std::mutex _lock;
    Ref<SysStoreDownloadManager> _downloadManager;
};

} // namespace ludora
