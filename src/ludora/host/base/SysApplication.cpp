#include "ludora/host/base/SysApplication.h"

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysNotificationCenter.h"

#include <atomic>
#include <system_error>

namespace ludora {

namespace {
std::atomic<bool> gDrawingLaunchSnapshot{false};
std::atomic<bool> gIndicatorVisible{false};
std::atomic<std::uint64_t> gIndicatorChanges{0};
int gIgnoringInteraction = 0;
SysStatusBarStyle gStatusBarStyle = SysStatusBarStyle::standard;
bool gStatusBarStyleAnimated = false;
} // namespace

Ref<SysBundle> SysApplication::mainBundle() {
    return SysBundle::mainBundle();
}

bool SysApplication::isDrawingLaunchSnapshot() {
    return gDrawingLaunchSnapshot.load();
}
void SysApplication::setDrawingLaunchSnapshot(bool drawing) {
    gDrawingLaunchSnapshot.store(drawing);
}

bool SysApplication::isNetworkActivityIndicatorVisible() {
    return gIndicatorVisible.load();
}
void SysApplication::setNetworkActivityIndicatorVisible(bool visible) {
    gIndicatorVisible.store(visible);
    gIndicatorChanges.fetch_add(1);
}
std::uint64_t SysApplication::networkActivityIndicatorChanges() {
    return gIndicatorChanges.load();
}

namespace {

std::function<bool(const std::string&)>& urlOpener() {
    static auto* opener = new std::function<bool(const std::string&)>;
    return *opener;
}

} // namespace

bool SysApplication::openURL(const std::string& url) {
    const auto& opener = urlOpener();
    return opener && opener(url);
}

void SysApplication::setURLOpener(std::function<bool(const std::string& url)> opener) {
    urlOpener() = std::move(opener);
}

std::filesystem::path SysApplication::executablePath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

SysStatusBarStyle SysApplication::statusBarStyle() {
    return gStatusBarStyle;
}

void SysApplication::setStatusBarStyleAnimated(SysStatusBarStyle style, bool animated) {
    gStatusBarStyle = style;
    gStatusBarStyleAnimated = animated;
}

bool SysApplication::statusBarStyleChangeAnimated() {
    return gStatusBarStyleAnimated;
}

void SysApplication::beginIgnoringInteractionEvents() {
    ++gIgnoringInteraction;
}

void SysApplication::endIgnoringInteractionEvents() {
    if (gIgnoringInteraction > 0)
        --gIgnoringInteraction;
}

bool SysApplication::isIgnoringInteractionEvents() {
    return gIgnoringInteraction > 0;
}

void SysApplication::didReceiveMemoryWarning() {
    SysCache::evictAllCaches();
    SysNotificationCenter::defaultCenter().post(SysApplicationDidReceiveMemoryWarningNotification);
}

std::filesystem::path SysApplication::systemRootDirectory() {
    auto executable = executablePath();
    if (executable.empty())
        return "/usr";
    return executable.parent_path().parent_path();
}

} // namespace ludora
