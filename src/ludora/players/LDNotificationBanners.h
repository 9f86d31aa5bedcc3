#pragma once

// The call from the players up to the screens that show notification banners: the welcome
// banner after a sign-in and the banner of a completed achievement. The screens register it;
// until they do, nothing is shown.

#include <functional>
#include <optional>
#include <string>

namespace ludora {

struct LDNotificationBanners {
    /// Queues a banner of the title and the message (either may be none), on the main thread.
    std::function<void(std::optional<std::string> title, std::optional<std::string> message)> show;

    /// The registered call (a copy; any thread).
    static LDNotificationBanners current();
    static void setCurrent(LDNotificationBanners banners);
    /// Shows a banner through the registered call; nothing when none is registered.
    static void showBanner(std::optional<std::string> title, std::optional<std::string> message);
};

} // namespace ludora
