#pragma once

#include "ludora/host/base/SysObject.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ludora {

class SysBundle;

/// How the status bar is drawn over the top of the screen.
enum class SysStatusBarStyle : std::int32_t { standard = 0, blackTranslucent = 1, blackOpaque = 2 };

/// Facts of the running application that the library reads, and the few
/// things of the host's own that it sets.
class SysApplication {
public:
    /// The game's bundle; see SysBundle::mainBundle.
    static Ref<SysBundle> mainBundle();

    /// True while the application draws the picture shown as it starts; the
    /// library then shows no real texts. A game that draws one sets it.
    static bool isDrawingLaunchSnapshot();
    static void setDrawingLaunchSnapshot(bool drawing);

    /// The status-bar network activity indicator. Settable from any thread.
    static bool isNetworkActivityIndicatorVisible();
    static void setNetworkActivityIndicatorVisible(bool visible);
    /// How many times the indicator has been set, for tests that must see that it was not touched.
    static std::uint64_t networkActivityIndicatorChanges();

    /// The status bar's style; the game draws the bar and reads it. Main thread only.
    static SysStatusBarStyle statusBarStyle();
    static void setStatusBarStyleAnimated(SysStatusBarStyle style, bool animated);
    /// Whether the last change of the style asked to animate.
    static bool statusBarStyleChangeAnimated();

    /// Touches are ignored application-wide while at least one begin has no end yet (during a
    /// wait or an animation): a window then swallows every touch, its own and the game's, that
    /// begins meanwhile. Main thread only.
    static void beginIgnoringInteractionEvents();
    /// An end without a begin does nothing.
    static void endIgnoringInteractionEvents();
    static bool isIgnoringInteractionEvents();

    /// Memory runs low: empties every memory cache, then posts the memory-warning notice on this
    /// thread. A game calls it when its platform warns it.
    static void didReceiveMemoryWarning();

    /// Hands an address to whatever the game opens addresses with (a browser of the system) and
    /// answers whether it took it; without an opener nothing is opened. Main thread only.
    static bool openURL(const std::string& url);
    /// The game's opener; none takes it away.
    static void setURLOpener(std::function<bool(const std::string& url)> opener);

    /// Asks whatever the game starts other applications with to bring up the one with bundle
    /// identifier `identifier`, in the foreground unless `suspended`, and answers whether it
    /// did; without a launcher nothing is started. Main thread only.
    static bool launchApplicationWithIdentifierSuspended(const std::string& identifier, bool suspended);
    /// The game's launcher; none takes it away.
    static void setApplicationLauncher(std::function<bool(const std::string& identifier, bool suspended)> launcher);

    /// Lets the game show the prompts it has about the network (joining one, turning it on)
    /// where it has any to show; `flag` is handed on as it is. Without a prompter, or where the
    /// prompter finds nothing to ask, nothing happens. Main thread only.
    static void showNetworkPromptsIfNecessary(bool flag);
    /// The game's prompter; none takes it away.
    static void setNetworkPrompter(std::function<void(bool flag)> prompter);

    /// The running executable.
    static std::filesystem::path executablePath();
    /// The prefix the running program lives in: the folder above the executable's folder.
    static std::filesystem::path systemRootDirectory();
};

} // namespace ludora
