#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ludora {

/// Notification banners for games: a small panel with the service's icon, a title and a message
/// that slides down over the game for a moment. Banners are shown one at a time, in the order they
/// were asked for, and never take a touch from the game.
class LDNotificationBanner {
public:
    /// Queues a banner and returns at once; the handler (optional) runs on the main thread once the
    /// banner has slid out again. Either text may be none. Call on the main thread.
    static void showBannerWithTitleMessageCompletionHandler(std::optional<std::string> title,
                                                            std::optional<std::string> message,
                                                            std::function<void()> completionHandler);

    /// Lets the library's own banners (the welcome after a sign-in, a completed achievement) be
    /// shown through this class. Banners shown by the game need nothing of it.
    static void install();
};

} // namespace ludora
