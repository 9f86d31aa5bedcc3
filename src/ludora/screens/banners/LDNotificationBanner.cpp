/*
 * Shows a banner by making an LDNotificationBannerView, which queues itself, and lets the
 * library's own code reach the same path. After `install`, the function kept in
 * LDNotificationBanners ends in `showBannerWithTitleMessageCompletionHandler`, directly on the
 * main thread and by way of the main queue from elsewhere.
 */
#include "ludora/screens/banners/LDNotificationBanner.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/players/LDNotificationBanners.h"
#include "ludora/screens/banners/LDNotificationBannerView.h"

namespace ludora {

void LDNotificationBanner::showBannerWithTitleMessageCompletionHandler(std::optional<std::string> title,
                                                                       std::optional<std::string> message,
                                                                       std::function<void()> completionHandler) {
    auto banner = make<LDNotificationBannerView>(std::move(title), std::move(message));
    banner->showWithCompletionHandler(std::move(completionHandler));
}

void LDNotificationBanner::install() {
    LDNotificationBanners banners;
    banners.show = [](std::optional<std::string> title, std::optional<std::string> message) {
        // Banners are the main thread's; a call from elsewhere is carried there.
        if (SysQueue::isMainThread()) {
            showBannerWithTitleMessageCompletionHandler(std::move(title), std::move(message), nullptr);
            return;
        }
        // The block owns both texts until the main queue runs it, and has to be mutable to move
        // them on from there.
        SysQueue::main()->async([title = std::move(title), message = std::move(message)]() mutable {
            showBannerWithTitleMessageCompletionHandler(std::move(title), std::move(message), nullptr);
        });
    };
    LDNotificationBanners::setCurrent(std::move(banners));
}

} // namespace ludora
