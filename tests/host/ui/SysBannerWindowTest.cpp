/*
 * Checks that a banner window can be shown and drawn while the driver's window stays key and
 * touches pass it by, that it turns about its centre, and that dropping the last reference removes
 * it from the window list.
 */
#include "ludora/host/ui/SysBannerWindow.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ludora {
namespace {

TEST(SysBannerWindow, ItShowsAboveTheGameButNeverTakesTheKeyOrATouch) {
    SysUIDriver driver;
    auto banner = make<SysBannerWindow>(DwRect{0, 0, 320, 60});
    auto notice = make<SysView>(DwRect{0, 0, 320, 60});
    notice->setBackgroundColor(SysColor::whiteColor());
    banner->addSubview(notice);
    banner->makeKeyAndVisible();
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(SysWindow::keyWindow(), driver.window());
    banner->makeKeyWindow();
    EXPECT_FALSE(banner->isKeyWindow());
    EXPECT_FALSE(banner->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, {100, 30})))
        << "touches go on to what is under it";
    EXPECT_TRUE(banner->render().changed) << "it draws its notice";

    // Turned for a landscape game: a quarter turn about its centre.
    banner->setTransform(DwTransform::rotation(std::numbers::pi / 2));
    DwPoint corner = banner->screenPointForWindowPoint({0, 0});
    // The centre is 160, 30, so the corner lies at -160, -30 from it. A quarter turn makes that
    // 30, -160, and adding the centre back gives 190, -130.
    EXPECT_NEAR(corner.x, 190, 1e-9);
    EXPECT_NEAR(corner.y, -130, 1e-9);

    WeakRef<SysWindow> weak = banner;
    notice = nullptr;
    // The test held the last strong reference: being visible does not keep a banner alive.
    banner = nullptr;
    EXPECT_TRUE(weak.expired());
    for (const Ref<SysWindow>& w : SysWindow::windows())
        EXPECT_EQ(dynamic_cast<SysBannerWindow*>(w.get()), nullptr);
    EXPECT_EQ(SysWindow::windows().size(), 1u) << "it goes away when released";
}

} // namespace
} // namespace ludora
