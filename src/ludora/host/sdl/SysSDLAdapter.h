#pragma once

// The one header of the library that shows a third party's: a game that uses SDL2 hands its
// renderer and its events here.

#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/ui/SysInputEvent.h"

#include <SDL.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ludora {

class SysWindow;

/// Puts the toolkit's windows over a game's SDL renderer: once a frame it lets the main queue run,
/// draws what changed and lays the screens over the game's picture, scaled from the screen's size in
/// points to the renderer's output with the proportions kept; it turns SDL's events into the
/// toolkit's and says which it used. Main thread only, like SDL's video functions.
///
///     SysSDLAdapter screens(renderer, window);
///     // in the game's loop:
///     if (!screens.handleEvent(event)) gameHandles(event);
///     drawTheGame(); screens.drawFrame(); SDL_RenderPresent(renderer);
class SysSDLAdapter {
public:
    /// Over the game's own renderer and window (none for a renderer of a surface). Both stay the game's.
    SysSDLAdapter(SDL_Renderer* renderer, SDL_Window* window);
    /// Opens a window of its own, sized to the main screen at `scale` window pixels a point, with its
    /// renderer. None, with SDL's error in SDL_GetError, when SDL cannot.
    static std::unique_ptr<SysSDLAdapter> openWindow(const std::string& title, double scale = 1);
    ~SysSDLAdapter();
    SysSDLAdapter(const SysSDLAdapter&) = delete;
    SysSDLAdapter& operator=(const SysSDLAdapter&) = delete;

    /// Opens a web address (http or https, nothing else) in the system's browser through SDL; false for
    /// any other address, or when SDL cannot. While an adapter with a window lives it is the toolkit's
    /// opener (`SysApplication::openURL`), so the service's pages can send the player to the browser.
    static bool openWebAddress(const std::string& url);

    SDL_Renderer* renderer() const { return _renderer; }
    SDL_Window* window() const { return _window; }

    /// Hands one event to the toolkit: true when it used it, false when it is the game's.
    bool handleEvent(const SDL_Event& event);
    /// The toolkit's event for an SDL event of the pointer, a finger, the wheel or the keyboard, with
    /// locations in points of the screen; none for others (and for the mouse events SDL makes up
    /// from touches, which come as fingers too).
    std::optional<SysInputEvent> inputEventForSDLEvent(const SDL_Event& event) const;

    /// Runs the main queue, renders the windows that changed and draws all of them over the frame.
    /// Call it after the game has drawn and before it presents.
    void drawFrame();
    /// Whether a frame would show anything new: work on the main queue, a window that changed or
    /// moves, or a resized output. A game that draws only on change may sleep otherwise.
    bool needsFrame() const;

    /// In the adapter's own window: runs until the window is closed or `done` answers true, asleep
    /// while nothing happens. `drawGame`, when given, draws the game's picture under the screens.
    void run(const std::function<bool()>& done = nullptr, const std::function<void()>& drawGame = nullptr);

    /// Where the screen lies in the renderer's output, in output pixels.
    DwRect screenRectInOutput() const;
    /// A point of the SDL window (or of the output, without a window) in points of the screen.
    DwPoint screenPointForWindowPoint(double x, double y) const;

private:
    struct Layer {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    bool sendToWindows(const SysInputEvent& event);
    void drawWindow(const std::shared_ptr<SysWindow>& window, Layer& layer);
    void changeOrientation(SDL_DisplayOrientation orientation);
    void setBackground(bool background);

    SDL_Renderer* _renderer;
    SDL_Window* _window;
    bool _ownsWindow = false;
    std::map<const SysWindow*, Layer> _layers;
    /// The window that took each touch that is down, by the toolkit's touch identifier.
    std::map<int, std::weak_ptr<SysWindow>> _touchWindows;
    bool _mouseDown = false;
    bool _inBackground = false;
    bool _outputChanged = true;
    Uint32 _wakeEvent = 0;
    bool _startedEvents = false;
    std::shared_ptr<std::atomic<bool>> _wakePending;
};

} // namespace ludora
