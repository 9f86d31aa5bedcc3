// The adapter in a real window on a virtual display, driven by real pointer and key events from
// outside the process. Skipped where the virtual display cannot be started.

#include "ludora/host/sdl/SysSDLAdapter.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysPasteboard.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysUIDriver.h"

#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ludora {
namespace {

using testing::VirtualDisplay;
using testing::xdotool;

class PressView : public SysView {
public:
    using SysView::SysView;
    int began = 0, ended = 0;
    void touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { ++began; }
    void touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { ++ended; }
};

TEST(SysSDLWindow, ARealClickReachesTheViewAndTheWindowShowsIt) {
    VirtualDisplay screen;
    if (screen.display.empty())
        GTEST_SKIP() << "no virtual display (Xvfb) here";
#if defined(__SANITIZE_ADDRESS__)
    // The display's client libraries (and the message bus that SDL's video opens) keep blocks for the
    // life of the process, and some come from libraries loaded and dropped again, which the leak
    // checker cannot name. What the toolkit allocates meanwhile is checked by the other tests.
    __lsan::ScopedDisabler displayLibraries;
#endif
    ::setenv("DISPLAY", screen.display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();

    {
        SysUIDriver driver; // 320 × 480 points
        auto button = make<PressView>(DwRect{100, 200, 120, 80});
        button->setBackgroundColor(SysColor::colorWithRGBA(1, 0.5, 0, 1));
        driver.window()->addSubview(button);
        auto screens = SysSDLAdapter::openWindow("Ludora", 2);
        ASSERT_TRUE(screens) << SDL_GetError();
        SDL_SetWindowPosition(screens->window(), 0, 0);

        // A first frame, then the player's click in the middle of the view.
        screens->run([&] { return true; });
        std::thread player([&] {
            xdotool(screen.display, {"mousemove", "--sync", "320", "480"});
            xdotool(screen.display, {"click", "1"});
        });
        // Should the click never come, the loop still ends.
        SDL_TimerID stop = SDL_AddTimer(
            10000,
            [](Uint32, void*) -> Uint32 {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                return 0;
            },
            nullptr);
        screens->run([&] { return button->ended > 0; });
        SDL_RemoveTimer(stop);
        player.join();
        EXPECT_EQ(button->began, 1);
        EXPECT_EQ(button->ended, 1);

        // What the window shows: the view, two pixels a point, and the black around it.
        SDL_SetRenderDrawColor(screens->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(screens->renderer());
        screens->drawFrame();
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(screens->renderer(), &width, &height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 960);
        std::vector<Uint32> pixels(std::size_t(width) * height);
        ASSERT_EQ(
            SDL_RenderReadPixels(screens->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4), 0)
            << SDL_GetError();
        SDL_RenderPresent(screens->renderer());
        Uint32 middle = pixels[std::size_t(480) * width + 320];
        EXPECT_EQ((middle >> 16) & 0xFF, 0xFFu) << std::hex << middle;
        EXPECT_NEAR(int((middle >> 8) & 0xFF), 128, 2) << std::hex << middle;
        EXPECT_EQ(middle & 0xFF, 0u);
        EXPECT_EQ(pixels[std::size_t(100) * width + 100] & 0xFFFFFF, 0u);

        // Copy and paste reach the display's clipboard.
        SysPasteboard::generalPasteboard()->setString("Grüße 😀");
        char* held = SDL_GetClipboardText();
        EXPECT_STREQ(held, "Grüße 😀");
        SDL_free(held);
        SDL_SetClipboardText("from another program");
        EXPECT_EQ(SysPasteboard::generalPasteboard()->string(), "from another program");
    }
    SDL_Quit();
}

} // namespace
} // namespace ludora
