/*
 * Keeps process-wide state and game hooks behind static methods: flags and counters live in
 * file-scope variables, callbacks in function-local slots. The launch-snapshot flag and the
 * network indicator are atomics, while the status bar style and the interaction count are plain
 * variables without locking. Calls that go through a hook do nothing, or answer false, while its
 * slot is empty. The path methods read the process's own link afresh on each call.
 */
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
// Begins not yet matched by an end, so pairs may nest: after two begins and one end it is 1 and
// touches stay ignored. It never drops below zero.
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
    // Counts calls, not changes of value: setting true twice adds two. The flag is stored first,
    // so a thread that sees the new count also sees this value or a later one.
    gIndicatorChanges.fetch_add(1);
}
std::uint64_t SysApplication::networkActivityIndicatorChanges() {
    return gIndicatorChanges.load();
}

namespace {

std::function<bool(const std::string&)>& urlOpener() {
    // Allocated once and never freed, so the slot stays usable while static objects are destroyed
    // at exit.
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

namespace {

std::function<bool(const std::string&, bool)>& applicationLauncher() {
    static auto* launcher = new std::function<bool(const std::string&, bool)>;
    return *launcher;
}

std::function<void(bool)>& networkPrompter() {
    static auto* prompter = new std::function<void(bool)>;
    return *prompter;
}

} // namespace

bool SysApplication::launchApplicationWithIdentifierSuspended(const std::string& identifier, bool suspended) {
    // A copy, so that a launcher may replace itself while it runs.
    auto launcher = applicationLauncher();
    // An empty std::function tests false, which skips a call that would throw
    // std::bad_function_call.
    return launcher && launcher(identifier, suspended);
}

void SysApplication::setApplicationLauncher(
    std::function<bool(const std::string& identifier, bool suspended)> launcher) {
    applicationLauncher() = std::move(launcher);
}

void SysApplication::showNetworkPromptsIfNecessary(bool flag) {
    // Runs a copy, as the launcher does, so the prompter may replace itself while it runs.
    if (auto prompter = networkPrompter())
        prompter(flag);
}

void SysApplication::setNetworkPrompter(std::function<void(bool flag)> prompter) {
    networkPrompter() = std::move(prompter);
}

std::filesystem::path SysApplication::executablePath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    // A link that cannot be read gives an empty path, which systemRootDirectory tests for.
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
    // Eviction comes first, so observers of the notice run after the caches were emptied.
    SysCache::evictAllCaches();
    SysNotificationCenter::defaultCenter().post(SysApplicationDidReceiveMemoryWarningNotification);
}

std::filesystem::path SysApplication::systemRootDirectory() {
    auto executable = executablePath();
    if (executable.empty())
        return "/usr";
    // Drops the file name, then its folder: /opt/game/bin/game gives /opt/game.
    return executable.parent_path().parent_path();
}

} // namespace ludora
