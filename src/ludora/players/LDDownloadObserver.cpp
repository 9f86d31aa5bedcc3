#include "ludora/players/LDDownloadObserver.h"

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"

namespace ludora {

Ref<LDDownloadObserver> LDDownloadObserver::sharedObserver() {
    static auto* observer = new Ref<LDDownloadObserver>(make<LDDownloadObserver>());
    return *observer;
}

LDDownloadObserver::LDDownloadObserver()
    : _downloadManager(SysStoreDownloadManager::softwareDownloadManager()) {}

void LDDownloadObserver::didConstruct() {
    _downloadManager->addObserver(std::static_pointer_cast<LDDownloadObserver>(shared_from_this()));
}

LDDownloadObserver::~LDDownloadObserver() {
    if (_downloadManager)
        _downloadManager->removeObserver(this);
}

Ref<SysStoreDownloadManager> LDDownloadObserver::downloadManager() const {
    std::lock_guard guard(_lock);
    return _downloadManager;
}

void LDDownloadObserver::setDownloadManager(Ref<SysStoreDownloadManager> manager) {
    std::lock_guard guard(_lock);
    _downloadManager = std::move(manager);
}

bool LDDownloadObserver::isDownloadingGame(const Ref<LDGame>& game) const {
    Ref<SysStoreDownloadManager> manager = downloadManager();
    if (!game || !manager)
        return false;
    for (const SysStoreDownload& download : manager->downloads()) {
        if (game->tolvID() && download.applicationIdentifier == game->tolvID())
            return true;
        if (game->bundleIdentifier() && download.bundleIdentifier == game->bundleIdentifier())
            return true;
    }
    return false;
}

void LDDownloadObserver::downloadManagerDownloadStatesDidChange(const Ref<SysStoreDownloadManager>& manager,
                                                                const std::vector<SysStoreDownload>& downloads) {
    SysQueue::main()->async(
        [] { SysNotificationCenter::defaultCenter().post(LDGameDownloadsStateDidChangeNotification); });
}

} // namespace ludora
