// Real screens in a real window on a virtual display, driven by the pointer and the keyboard from
// outside the process: a clear screen over the game's own picture, a presented list that is
// dragged, a pushed screen with a field that is typed into, an alert answered with the pointer,
// the way back. Skipped where the virtual display cannot be started.

#include "ludora/host/sdl/SysSDLAdapter.h"

#include "ludora/host/base/SysClock.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationButton.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"

#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ludora {
namespace {

using testing::VirtualDisplay;
using testing::xdotool;

inline const SysAction<> openScores{"openScores"};

/// The game's own picture, under the screens.
constexpr SDL_Color gameColour{30, 90, 160, 255};

/// A long list of players; a row pushes the player's screen.
class ScoreRows : public SysTableViewDataSource, public SysTableViewDelegate {
public:
    std::function<void(std::size_t)> onSelect;
    bool endedDragging = false;

    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return 200; }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        Ref<SysTableViewCell> cell = table->dequeueReusableCellWithIdentifier("player");
        if (!cell)
            cell = make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "player");
        cell->textLabel()->setText("Player " + std::to_string(path.row() + 1));
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath& path) override {
        if (onSelect)
            onSelect(path.row());
    }
    void scrollViewDidEndDraggingWillDecelerate(const Ref<SysScrollView>&, bool) override { endedDragging = true; }
};

/// A player's screen: a message field whose Return asks, in an alert, whether to send it.
class MessageScreen : public SysViewController, public SysTextFieldDelegate, public SysAlertViewDelegate {
public:
    Ref<SysTextField> field;
    std::optional<int> answer;

    void loadView() override {
        auto view = make<SysView>();
        view->setBackgroundColor(SysColor::colorWithWhiteAlpha(0.94, 1));
        field = make<SysTextField>(DwRect{20, 30, 280, 31});
        field->setBorderStyle(SysTextBorderStyle::roundedRect);
        field->setPlaceholder("Say something");
        field->setDelegate(std::static_pointer_cast<MessageScreen>(self<SysViewController>()));
        view->addSubview(field);
        setView(view);
    }
    bool textFieldShouldReturn(const Ref<SysTextField>& f) override {
        auto alert = make<SysAlertView>("Send it?", "“" + f->searchText() + "”",
                                        std::static_pointer_cast<MessageScreen>(self<SysViewController>()), "Cancel",
                                        std::vector<std::string>{"Send"});
        alert->show();
        return false;
    }
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>&, int index) override { answer = index; }
};

/// The window of the test, its loop and its pictures.
class Scene {
public:
    explicit Scene(std::string display)
        : _display(std::move(display)) {}

    SysUIDriver driver; // 320 × 480 points, two window pixels a point
    std::unique_ptr<SysSDLAdapter> screens;
    int gameTouches = 0;

    /// Runs `player` (the outside program's moves) beside the loop until `done` holds, or gives up
    /// after ten seconds of no progress; then lets every animation end and draws.
    bool play(const std::vector<std::vector<std::string>>& player, const std::function<bool()>& done) {
        std::thread moves([&] {
            for (const auto& arguments : player)
                xdotool(_display, arguments);
        });
        bool reached = pump(done);
        moves.join();
        settle();
        return reached;
    }

    /// The pointer's moves for a click at a point of the screen.
    static std::vector<std::vector<std::string>> clickAt(DwPoint point) {
        auto [x, y] = pixel(point);
        return {{"mousemove", "--sync", x, y}, {"click", "1"}};
    }
    static std::pair<std::string, std::string> pixel(DwPoint point) {
        return {std::to_string(std::lround(point.x * 2)), std::to_string(std::lround(point.y * 2))};
    }

    /// Draws a frame, saves it as a PNG and answers the colour at a point of the screen.
    SDL_Color saveFrame(const std::string& name, DwPoint probe) {
        SDL_Renderer* renderer = screens->renderer();
        drawFrame();
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
        SDL_Color probed{};
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0) {
            std::uint32_t word = 0;
            std::memcpy(&word, &pixels[(std::size_t(std::lround(probe.y * 2)) * width + std::lround(probe.x * 2)) * 4],
                        4);
            probed = {Uint8(word >> 16), Uint8(word >> 8), Uint8(word), 255};
            Ref<DwImage> image = DwImage::createWithPixels(width, height, DwPixelFormat::opaqueRGB, std::move(pixels),
                                                           std::size_t(width) * 4, 2);
            std::string bytes = image ? image->pngData() : std::string();
            std::ofstream("sdl-scene-" + name + ".png", std::ios::binary)
                .write(bytes.data(), std::streamsize(bytes.size()));
        }
        SDL_RenderPresent(renderer);
        return probed;
    }

private:
    void drawFrame() {
        SDL_Renderer* renderer = screens->renderer();
        SDL_SetRenderDrawColor(renderer, gameColour.r, gameColour.g, gameColour.b, 255);
        SDL_RenderClear(renderer);
        SDL_Rect sun{440, 640, 120, 120};
        SDL_SetRenderDrawColor(renderer, 250, 210, 60, 255);
        SDL_RenderFillRect(renderer, &sun);
        screens->drawFrame();
    }

    /// One event: the toolkit's, or else the game's. False for the give-up mark.
    bool handle(const SDL_Event& event) {
        if (event.type == _giveUp)
            return false;
        if (!screens->handleEvent(event) && event.type == SDL_MOUSEBUTTONDOWN)
            ++gameTouches;
        return true;
    }

    bool pump(const std::function<bool()>& done) {
        _giveUp = SDL_RegisterEvents(1);
        Uint32 mark = _giveUp;
        SDL_TimerID timer = SDL_AddTimer(
            10000,
            [](Uint32, void* type) -> Uint32 {
                SDL_Event event{};
                event.type = Uint32(reinterpret_cast<std::uintptr_t>(type));
                SDL_PushEvent(&event);
                return 0;
            },
            reinterpret_cast<void*>(std::uintptr_t(mark)));
        bool reached = false;
        for (bool going = true; going;) {
            SDL_Event event;
            while (going && SDL_PollEvent(&event))
                going = handle(event);
            if (screens->needsFrame()) {
                drawFrame();
                SDL_RenderPresent(screens->renderer());
            }
            if (done()) {
                reached = true;
                break;
            }
            if (going && !screens->needsFrame() && SDL_WaitEvent(&event))
                going = handle(event);
        }
        SDL_RemoveTimer(timer);
        return reached;
    }

    /// Every slide, glide and fade ends at once: the clock moves on.
    void settle() {
        SysClock::advance(SysSeconds(5));
        driver.runMainQueue();
        for (int frame = 0; frame < 3 && screens->needsFrame(); ++frame) {
            drawFrame();
            SDL_RenderPresent(screens->renderer());
            driver.runMainQueue();
        }
    }

    std::string _display;
    Uint32 _giveUp = 0;
};

bool sameColour(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

TEST(SysSDLScene, RealScreensDrivenByThePointerAndKeysOverTheGame) {
    VirtualDisplay display;
    if (display.display.empty())
        GTEST_SKIP() << "no virtual display (Xvfb) here";
#if defined(__SANITIZE_ADDRESS__)
    // As in the window's own test: the display's client libraries keep blocks for good.
    __lsan::ScopedDisabler displayLibraries;
#endif
    ::setenv("DISPLAY", display.display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
    {
        Scene s(display.display);
        s.screens = SysSDLAdapter::openWindow("Ludora", 2);
        ASSERT_TRUE(s.screens) << SDL_GetError();
        SDL_SetWindowPosition(s.screens->window(), 0, 0);

        // A clear screen of the game's over its picture, with one button of its own.
        auto overlay = make<SysViewController>();
        auto open = make<SysButton>(DwRect{100, 40, 120, 44});
        open->setBackgroundColor(SysColor::colorWithRGBA(0.8, 0.1, 0.2, 1));
        open->setTitleForState("Scores", SysControlStateNormal);
        overlay->view()->addSubview(open);
        s.driver.window()->setRootViewController(overlay);

        auto rows = std::make_shared<ScoreRows>();
        auto list = make<SysViewController>();
        auto table = make<SysTableView>(DwRect{0, 0, 320, 416});
        table->setDataSource(rows);
        table->setDelegate(rows);
        list->setView(table);
        list->setTitle("Scores");
        auto navigation = make<SysNavigationController>(list);
        WeakRef<SysViewController> weakOverlay = overlay;
        list->navigationItem()->setRightBarButtonItem(
            make<SysBarButtonItem>(SysBarButtonSystemItem::done, [weakOverlay](const Ref<SysBarButtonItem>&) {
                if (Ref<SysViewController> o = weakOverlay.lock())
                    o->dismissViewControllerAnimatedCompletion(true);
            }));
        WeakRef<SysNavigationController> weakNavigation = navigation;
        Ref<MessageScreen> message;
        rows->onSelect = [&](std::size_t row) {
            message = make<MessageScreen>();
            message->setTitle("Player " + std::to_string(row + 1));
            if (auto n = weakNavigation.lock())
                n->pushViewControllerAnimated(message, true);
        };
        auto opener = make<SysResponder>();
        opener->handleAction(openScores, std::function<void()>([&] {
                                 overlay->presentViewControllerAnimatedCompletion(navigation, true);
                             }));
        open->addTargetActionForControlEvents(opener, openScores, SysControlEventTouchUpInside);

        const DwPoint gameSpot{250, 350}; // on the game's sun, which no screen covers
        ASSERT_TRUE(s.play({}, [] { return true; }));
        EXPECT_TRUE(sameColour(s.saveFrame("1-game", gameSpot), SDL_Color{250, 210, 60, 255}))
            << "the game shows through the clear screen";

        // A click that no view takes is the game's.
        ASSERT_TRUE(s.play(Scene::clickAt(gameSpot), [&] { return s.gameTouches == 1; }));

        ASSERT_TRUE(s.play(Scene::clickAt(s.driver.screenCenter(open)),
                           [&] { return overlay->presentedViewController() == navigation; }));
        s.saveFrame("2-list", gameSpot);
        EXPECT_EQ(s.gameTouches, 1);

        // A drag that starts on a row scrolls the list and selects nothing.
        std::vector<std::vector<std::string>> drag;
        auto [x, y0] = Scene::pixel({160, 400});
        drag.push_back({"mousemove", "--sync", x, y0});
        drag.push_back({"mousedown", "1"});
        for (int y = 380; y >= 120; y -= 20) {
            auto [px, py] = Scene::pixel({160, double(y)});
            drag.push_back({"mousemove", "--sync", px, py});
        }
        drag.push_back({"mouseup", "1"});
        ASSERT_TRUE(s.play(drag, [&] { return rows->endedDragging; }));
        EXPECT_GT(table->contentOffset().y, 150);
        EXPECT_FALSE(table->indexPathForSelectedRow());
        EXPECT_EQ(message, nullptr);
        s.saveFrame("3-scrolled", gameSpot);

        // A click on a row pushes the player's screen.
        std::vector<Ref<SysTableViewCell>> cells = table->visibleCells();
        ASSERT_GE(cells.size(), 3u);
        Ref<SysTableViewCell> cell = cells[cells.size() / 2];
        std::optional<SysIndexPath> chosen = table->indexPathForCell(cell);
        ASSERT_TRUE(chosen);
        ASSERT_TRUE(s.play(Scene::clickAt(s.driver.screenCenter(cell)),
                           [&] { return message && navigation->topViewController() == message; }));
        EXPECT_EQ(message->title(), "Player " + std::to_string(chosen->row() + 1));
        s.saveFrame("4-pushed", gameSpot);

        // Typed into with the keys, and Return asks in an alert.
        ASSERT_TRUE(s.play(Scene::clickAt(s.driver.screenCenter(message->field)),
                           [&] { return message->field->isFirstResponder(); }));
        ASSERT_TRUE(s.play({{"type", "--delay", "20", "Hello there"}},
                           [&] { return message->field->searchText() == "Hello there"; }));
        s.saveFrame("5-typed", gameSpot);
        ASSERT_TRUE(s.play({{"key", "Return"}}, [&] { return s.driver.shownAlerts().size() == 1; }));
        s.saveFrame("6-alert", gameSpot);
        Ref<SysButton> send = s.driver.shownAlerts().front()->buttonAtIndex(1);
        ASSERT_TRUE(send);
        ASSERT_TRUE(s.play(Scene::clickAt(s.driver.screenCenter(send)), [&] { return message->answer.has_value(); }));
        EXPECT_EQ(message->answer, 1);

        // Back to the list, and then away to the game.
        ASSERT_TRUE(s.play(Scene::clickAt(s.driver.screenCenter(navigation->navigationBar()->backButton())),
                           [&] { return navigation->topViewController() == list; }));
        s.saveFrame("7-back", gameSpot);
        Ref<SysView> done = s.driver.find("Done");
        ASSERT_TRUE(done);
        ASSERT_TRUE(s.play(Scene::clickAt(s.driver.screenCenter(done)),
                           [&] { return overlay->presentedViewController() == nullptr; }));
        // Where the list's bar was last drawn as it sank, the game shows again.
        EXPECT_TRUE(sameColour(s.saveFrame("8-game-again", {100, 470}), gameColour));
        ASSERT_TRUE(s.play(Scene::clickAt(gameSpot), [&] { return s.gameTouches == 2; }));
        s.screens.reset();
    }
    SDL_Quit();
}

} // namespace
} // namespace ludora
