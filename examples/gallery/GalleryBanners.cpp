// Notification banners as they slide over a game: title and message, a title alone, a message
// alone and a title too long for its line.

#include "Gallery.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/screens/banners/LDNotificationBannerView.h"

using namespace ludora;

namespace gallery {

std::vector<Section> bannerSections() {
    return {{"Notification banners", [](double width) {
                 struct Kind {
                     std::optional<std::string> title, message;
                     const char* caption;
                 };
                 const Kind kinds[] = {
                     {"Achievement earned", "You opened the old chest", "title and message"},
                     {"Welcome back, Ann", std::nullopt, "title only"},
                     {std::nullopt, "Your friend wants a rematch", "message only"},
                     {"A title far too long to fit on the banner's one line", "and its message", "long title"},
                 };
                 Grid grid(width, 480, 76);
                 for (const Kind& kind : kinds) {
                     // A banner lives in the banners' window until it is placed elsewhere.
                     auto banner = make<LDNotificationBannerView>(kind.title, kind.message);
                     DwSize size = banner->bounds().size; // wider on a tablet
                     auto ground = make<SysView>(DwRect{0, 0, size.width + 16, 72});
                     ground->setBackgroundColor(SysColor::colorWithRGBA(0.1, 0.3, 0.16, 1));
                     banner->setFrame({8, 6, size.width, size.height});
                     ground->addSubview(banner);
                     banner->layoutIfNeeded();
                     grid.add(ground, kind.caption);
                 }
                 return grid.view();
             }}};
}

} // namespace gallery
