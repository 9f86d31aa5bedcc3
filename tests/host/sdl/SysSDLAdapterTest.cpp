/*
 * Drives a SysSDLAdapter with hand-made SDL events and reads the pixels it leaves, using a
 * software renderer over a surface in memory so that no window is needed. SysUIDriver supplies the
 * toolkit's window, GameSurface the game's renderer, and the adapter joins them: drawFrame puts
 * the views over what the game painted, and handleEvent says whether an event was the toolkit's
 * (true) or is left to the game (false). Each test declares the driver, the surface and the
 * adapter in this order, so the adapter goes first at the end, while the renderer it was given
 * still exists.
 */
#include "ludora/host/sdl/SysSDLAdapter.h"

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

#include <thread>

namespace ludora {
namespace {

/// Notes where it was touched, in its own coordinates.
class TouchView : public SysView {
public:
    using SysView::SysView;
    std::vector<std::string> log;
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override { note("began", touches); }
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override { note("moved", touches); }
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override { note("ended", touches); }

private:
    // Takes the first touch of the set and cuts its position to whole points, which gives the log
    // short, exact strings such as "began 40,20".
    void note(const char* what, const SysTouchSet& touches) {
        DwPoint p = touches.front()->locationInView(self<SysView>());
        log.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

/// A game's renderer over a surface of `width` × `height` pixels, painted in the game's blue.
class GameSurface {
public:
    // The software renderer draws straight into the surface's memory, which is what lets pixel()
    // read the result. SDL counts its subsystem starts, so each one here is matched by a quit in
    // the destructor.
    GameSurface(int width, int height) {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    // The renderer goes before the surface it draws into.
    ~GameSurface() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // The adapter draws over what is already there, so the game has to be painted anew before each
    // drawFrame whose pixels are checked.
    void paintTheGame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
        SDL_RenderClear(renderer);
    }
    /// 0xAARRGGBB.
    Uint32 pixel(int x, int y) const {
        // SDL may hold drawing commands back in a batch; without the flush the surface could still
        // show the state before them.
        SDL_RenderFlush(renderer);
        // The pitch is a row's length in bytes, which may exceed the width; divided by 4 it counts
        // pixels of 32 bits.
        return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// The event starts zeroed, so its `which` is not SDL_TOUCH_MOUSEID and it passes as a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    return event;
}

TEST(SysSDLAdapter, TheScreensLieScaledOverTheGameWhichShowsWhereNothingCovers) {
    SysUIDriver driver; // a handset of 320 × 480 points at scale 1
    auto red = make<SysView>(DwRect{10, 10, 100, 50});
    red->setBackgroundColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    driver.window()->addSubview(red);
    auto half = make<SysView>(DwRect{200, 300, 100, 100});
    half->setBackgroundColor(SysColor::colorWithRGBA(1, 1, 1, 0.5));
    driver.window()->addSubview(half);

    // Wider than the screen's proportions: 2 pixels a point, centred with bands at the sides.
    GameSurface game(1000, 960);
    SysSDLAdapter screens(game.renderer, nullptr);
    // The height allows 960 / 480 = 2 pixels a point and the width 1000 / 320 = 3.125; the smaller
    // one counts. The screen is then 640 wide, and (1000 - 640) / 2 = 180 is left on each side.
    EXPECT_EQ(screens.screenRectInOutput(), (DwRect{180, 0, 640, 960}));
    game.paintTheGame();
    screens.drawFrame();
    // Tests name a place as 180 + 2 * x, 2 * y for the point x, y. Point 50, 30 lies inside the
    // red view and is pixel 280, 60.
    EXPECT_EQ(game.pixel(180 + 2 * 50, 2 * 30), 0xFFFF0000u) << "the view, scaled";
    EXPECT_EQ(game.pixel(180 + 2 * 150, 2 * 200), 0xFF0000FFu) << "the game where no view is";
    EXPECT_EQ(game.pixel(50, 500), 0xFF0000FFu) << "the band beside the screen";
    // White at half over blue gives red 0.5 * 255, about 128, while blue stays at 255. The
    // tolerance of 3 leaves room for rounding in the blend.
    Uint32 blended = game.pixel(180 + 2 * 250, 2 * 350);
    EXPECT_NEAR(int((blended >> 16) & 0xFF), 128, 3) << std::hex << blended;
    EXPECT_NEAR(int(blended & 0xFF), 255, 3) << "white at half over blue";

    // A change travels alone and shows in the next frame.
    red->setBackgroundColor(SysColor::colorWithRGBA(0, 1, 0, 1));
    // The change alone makes a frame due, and drawing it settles that again.
    EXPECT_TRUE(screens.needsFrame());
    game.paintTheGame();
    screens.drawFrame();
    EXPECT_EQ(game.pixel(180 + 2 * 50, 2 * 30), 0xFF00FF00u);
    EXPECT_FALSE(screens.needsFrame()) << "at rest nothing is due";
}

TEST(SysSDLAdapter, ThePointerReachesTheViewUnderItAndTheRestIsTheGames) {
    SysUIDriver driver;
    auto view = make<TouchView>(DwRect{10, 10, 100, 50});
    driver.window()->addSubview(view);
    GameSurface game(1000, 960);
    SysSDLAdapter screens(game.renderer, nullptr);

    // Pixel 280, 60 is point 50, 30 of the screen; the view starts at 10, 10, so it notes 40, 20.
    EXPECT_TRUE(screens.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 180 + 2 * 50, 2 * 30)));
    SDL_Event drag{};
    drag.type = SDL_MOUSEMOTION;
    // The held button must be in the motion's state, for that is what tells a drag from hovering.
    drag.motion.state = SDL_BUTTON_LMASK;
    drag.motion.x = 180 + 2 * 60;
    drag.motion.y = 2 * 32;
    EXPECT_TRUE(screens.handleEvent(drag));
    EXPECT_TRUE(screens.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 180 + 2 * 60, 2 * 32)));
    EXPECT_EQ(view->log, (std::vector<std::string>{"began 40,20", "moved 50,22", "ended 50,22"}));

    EXPECT_FALSE(screens.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 180 + 2 * 200, 2 * 300)))
        << "nothing covers that point";
    // The release follows its press: the touch was never the toolkit's, so its end goes to the
    // game as well.
    EXPECT_FALSE(screens.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 180 + 2 * 200, 2 * 300)));
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(screens.handleEvent(hover)) << "a pointer moving with no button is no touch";
    EXPECT_EQ(view->log.size(), 3u);
}

// Besides other schemes, the list holds near misses of a web address: one slash, a missing colon,
// and a space or line break inside.
TEST(SysSDLAdapter, OnlyWebAddressesGoToTheBrowser) {
    // Each of these is refused before SDL is asked, so no browser starts here.
    for (const char* url :
         {"", "file:///etc/passwd", "javascript:alert(1)", "mailto:ann@example.org", "http:/x", "https//example.org",
          "https://example.org/a b", "https://example.org/\n-x", "ftp://example.org/"})
        EXPECT_FALSE(SysSDLAdapter::openWebAddress(url)) << url;
}

TEST(SysSDLAdapter, EventsBecomeTheToolkitsEvents) {
    SysUIDriver driver;
    GameSurface game(640, 960);
    SysSDLAdapter screens(game.renderer, nullptr);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    auto touch = screens.inputEventForSDLEvent(finger);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->kind, SysInputEvent::Kind::touchDown);
    // SDL gives finger positions as fractions of the output: 0.5 * 640 = 320 and 0.25 * 960 = 240
    // pixels. At 2 pixels a point and without bands that is 160, 120.
    EXPECT_EQ(touch->location, (DwPoint{160, 120}));
    EXPECT_NE(touch->touchID, 0) << "a finger is not the mouse";

    SDL_Event madeUp = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    madeUp.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(screens.inputEventForSDLEvent(madeUp)) << "SDL's copy of a touch comes as a finger already";
    SDL_Event mouseFinger = finger;
    mouseFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(screens.inputEventForSDLEvent(mouseFinger)) << "and its copy of the mouse comes as the mouse already";

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    auto scroll = screens.inputEventForSDLEvent(wheel);
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->kind, SysInputEvent::Kind::wheel);
    EXPECT_LT(scroll->wheelDelta.y, 0) << "the wheel away from the player shows what is above";

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_LEFT;
    // SDL tells left and right modifier keys apart; the toolkit's modifiers name only the kind.
    key.key.keysym.mod = KMOD_LSHIFT | KMOD_LCTRL;
    auto pressed = screens.inputEventForSDLEvent(key);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->key, SysKeyCode::left);
    EXPECT_EQ(pressed->modifiers, unsigned(SysKeyModifierShift | SysKeyModifierControl));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL keeps the text as UTF-8 in a fixed array. Characters of 2 and 4 bytes show that it
    // arrives whole and is not cut at a byte.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é😀");
    auto typed = screens.inputEventForSDLEvent(text);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text, "é😀");

    // Text still being composed arrives as marked text, so that the toolkit can tell it from text
    // already entered.
    SDL_Event composing{};
    composing.type = SDL_TEXTEDITING;
    std::snprintf(composing.edit.text, sizeof composing.edit.text, "%s", "にほ");
    auto marked = screens.inputEventForSDLEvent(composing);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->kind, SysInputEvent::Kind::markedText);
    EXPECT_EQ(marked->text, "にほ");
}

TEST(SysSDLAdapter, MinimisingIsTheBackgroundAndWorkFromAnotherThreadWakesTheLoop) {
    SysUIDriver driver;
    GameSurface game(320, 480);
    SysSDLAdapter screens(game.renderer, nullptr);
    std::vector<std::string> notices;
    auto background =
        SysNotificationCenter::defaultCenter().addObserver(SysApplicationDidEnterBackgroundNotification, nullptr,
                                                           [&](const SysNotification&) { notices.push_back("bg"); });
    auto foreground =
        SysNotificationCenter::defaultCenter().addObserver(SysApplicationWillEnterForegroundNotification, nullptr,
                                                           [&](const SysNotification&) { notices.push_back("fg"); });
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    // Minimising comes twice but counts once: the notice marks the change of state, not the event.
    for (Uint8 change : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        window.window.event = change;
        EXPECT_FALSE(screens.handleEvent(window)) << "the game sees its window's events too";
    }
    EXPECT_EQ(notices, (std::vector<std::string>{"bg", "fg"}));

    // Drawing first and then emptying SDL's queue clears away earlier work and events, so the
    // event polled below can only come from the work queued next.
    screens.drawFrame();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    bool ran = false;
    // The join makes sure that the block is queued, and the wake-up posted, before the poll, which
    // does not wait.
    std::thread([&] { SysQueue::main()->async([&] { ran = true; }); }).join();
    SDL_Event wake;
    ASSERT_EQ(SDL_PollEvent(&wake), 1) << "queued work wakes a loop asleep in SDL";
    // The wake-up is the adapter's own event, so it is kept from the game, and it makes a frame
    // due.
    EXPECT_TRUE(screens.handleEvent(wake));
    EXPECT_TRUE(screens.needsFrame());
    screens.drawFrame();
    // The queued block has run by the time drawFrame returns, so a game loop that only draws
    // frames still serves the main queue.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(screens.needsFrame());
}

} // namespace
} // namespace ludora

namespace ludora {
namespace {

TEST(SysSDLAdapter, TurningTheDisplayTurnsTheKeyWindowAndTellsTheGame) {
    SysUIDriver driver;
    GameSurface game(320, 480);
    SysSDLAdapter screens(game.renderer, nullptr);
    int notices = 0;
    auto turned = SysNotificationCenter::defaultCenter().addObserver(
        SysApplicationDidChangeStatusBarOrientationNotification, nullptr, [&](const SysNotification&) { ++notices; });
    SDL_Event display{};
    display.type = SDL_DISPLAYEVENT;
    display.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    display.display.data1 = SDL_ORIENTATION_LANDSCAPE;
    // The adapter acts on the turn and still returns false, since the game may want to lay itself
    // out anew too.
    EXPECT_FALSE(screens.handleEvent(display));
    EXPECT_EQ(SysScreen::statusBarOrientation(), SysInterfaceOrientation::landscapeLeft);
    // The orientation is already new here, but the window's bounds are checked only after half a
    // second of the driver's time; 320 × 480 then reads 480 × 320.
    driver.advance(0.5);
    EXPECT_EQ(driver.window()->bounds().size, (DwSize{480, 320})) << "the window's interface lies on its side";
    screens.handleEvent(display);
    EXPECT_EQ(notices, 1) << "the same orientation again changes nothing";
}

} // namespace
} // namespace ludora
