#include "ludora/players/LDNotificationBanners.h"

#include <mutex>

namespace ludora {

namespace {

struct Registration {
    std::mutex lock;
    LDNotificationBanners banners;
};

Registration& registration() {
    static auto* shared = new Registration;
    return *shared;
}

} // namespace

LDNotificationBanners LDNotificationBanners::current() {
    std::lock_guard guard(registration().lock);
    return registration().banners;
}

void LDNotificationBanners::setCurrent(LDNotificationBanners banners) {
    std::lock_guard guard(registration().lock);
    registration().banners = std::move(banners);
}

void LDNotificationBanners::showBanner(std::optional<std::string> title, std::optional<std::string> message) {
    if (auto show = current().show)
        show(std::move(title), std::move(message));
}

} // namespace ludora
