/*
 * Shows the toolkit's windows through an SDL renderer and feeds them SDL's events. handleEvent
 * turns an event into toolkit input and offers it to the windows, and its answer tells the caller
 * whether they took it. drawFrame runs the main queue's work, then copies each visible window's
 * pixels into a texture of its own and draws it over what the game has drawn. needsFrame tells
 * whether there is something new to show, which lets run sleep between frames. A flag shared with
 * the main queue's handler lets work queued on other threads end that sleep.
 */
#include "ludora/host/sdl/SysSDLAdapter.h"

#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysPasteboard.h"
#include "ludora/host/ui/SysWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ludora {

namespace {

/// A line of the wheel, in points.
constexpr double WheelLine = 40;

// The KMOD masks cover the left and the right key, so either one sets the modifier.
unsigned modifiersOf(Uint16 mod) {
    unsigned modifiers = SysKeyModifierNone;
    if (mod & KMOD_SHIFT)
        modifiers |= SysKeyModifierShift;
    if (mod & KMOD_CTRL)
        modifiers |= SysKeyModifierControl;
    if (mod & KMOD_ALT)
        modifiers |= SysKeyModifierAlternate;
    if (mod & KMOD_GUI)
        modifiers |= SysKeyModifierCommand;
    return modifiers;
}

/// Fingers get identifiers of their own, above the mouse's 0.
int touchIdentifier(SDL_FingerID finger) {
    // Keeps the result within 1 to 1000000: finger 0 becomes 1 and finger 999999 becomes 1000000.
    // The unsigned cast keeps the remainder from being negative.
    return 1 + static_cast<int>(static_cast<unsigned long long>(finger) % 1000000);
}

} // namespace

// Borrows the renderer and the window; openWindow marks them as owned afterwards. The window may
// be null, and then text input, the clipboard and the opening of web addresses are left alone.
SysSDLAdapter::SysSDLAdapter(SDL_Renderer* renderer, SDL_Window* window)
    : _renderer(renderer)
    , _window(window)
    , _wakePending(std::make_shared<std::atomic<bool>>(false)) {
    // SDL's event queue is made here, on this thread, before any other thread may push the wake event: made
    // later (by the first subsystem that needs it, such as sound) it would be made while another thread pushes.
    _startedEvents = !SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    // SDL answers the largest Uint32 when it has no event numbers left; the handler below is then
    // not installed.
    _wakeEvent = SDL_RegisterEvents(1);
    // Work queued for the main queue from any thread wakes a loop asleep in SDL_WaitEvent.
    if (_wakeEvent != static_cast<Uint32>(-1) && SDL_WasInit(SDL_INIT_EVENTS)) {
        Uint32 type = _wakeEvent;
        // The handler holds a weak pointer and the event's number instead of `this`, so a call
        // that comes as the adapter goes away touches none of its members.
        std::weak_ptr<std::atomic<bool>> pending = _wakePending;
        SysMainQueue::setWorkArrivedHandler([type, pending] {
            auto flag = pending.lock();
            // Only the first work since the last frame pushes an event; later work finds the flag
            // set. drawFrame clears it.
            if (!flag || flag->exchange(true))
                return;
            SDL_Event wake{};
            wake.type = type;
            SDL_PushEvent(&wake);
        });
    }
    if (_window) {
        SDL_StartTextInput();
        // Copy and paste go through the system's clipboard while the adapter has a window.
        SysPasteboard::generalPasteboard()->setStorage({[]() -> std::optional<std::string> {
                                                            if (!SDL_HasClipboardText())
                                                                return std::nullopt;
                                                            char* text = SDL_GetClipboardText();
                                                            // Copied before SDL_free, because the text SDL
                                                            // returned belongs to the caller and must be
                                                            // released.
                                                            std::optional<std::string> copied =
                                                                text ? std::optional<std::string>(text) : std::nullopt;
                                                            SDL_free(text);
                                                            return copied;
                                                        },
                                                        [](const std::string& text) {
                                                            SDL_SetClipboardText(text.c_str());
                                                        }});
        SysApplication::setURLOpener(openWebAddress);
    }
}

// Opens web addresses alone and answers whether the system accepted one, which says nothing about
// the page loading. The scheme is compared in lower case, so "HTTPS" passes while "mailto" or an
// address without a colon does not.
bool SysSDLAdapter::openWebAddress(const std::string& url) {
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if ((scheme != "http" && scheme != "https") || url.compare(scheme.size(), 3, "://") != 0)
        return false;
    // Nothing that a program handed the address could read as something else.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

// Answers null when video, the window or both kinds of renderer fail; a window already made is
// then destroyed.
std::unique_ptr<SysSDLAdapter> SysSDLAdapter::openWindow(const std::string& title, double scale) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    DwRect screen = SysScreen::mainScreenBounds();
    // The window takes the toolkit screen's size in points times `scale`: 320 by 480 at 1.5 gives
    // 480 by 720.
    int width = static_cast<int>(std::lround(screen.size.width * scale));
    int height = static_cast<int>(std::lround(screen.size.height * scale));
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A software renderer stands in when the accelerated one cannot be made. It does not ask for
    // vertical sync; run paces the frames itself.
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    auto adapter = std::make_unique<SysSDLAdapter>(renderer, window);
    adapter->_ownsWindow = true;
    return adapter;
}

// The main queue's handler goes first so that no new wake is asked of a closing adapter. Textures
// go before the renderer, which frees its own textures when destroyed; a borrowed renderer lives
// on, so its textures have to be released here in any case.
SysSDLAdapter::~SysSDLAdapter() {
    SysMainQueue::setWorkArrivedHandler(nullptr);
    if (_window) {
        SysPasteboard::generalPasteboard()->setStorage({});
        SysApplication::setURLOpener(nullptr);
    }
    for (auto& [window, layer] : _layers)
        if (layer.texture)
            SDL_DestroyTexture(layer.texture);
    if (_ownsWindow) {
        SDL_DestroyRenderer(_renderer);
        SDL_DestroyWindow(_window);
    }
    if (_startedEvents)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The largest rectangle with the toolkit screen's proportions, centred in the output. A 320 by 480
// screen in a 1280 by 960 output gets a factor of min(4, 2) = 2, so it is 640 by 960 and starts at
// x 320. Empty when either size is unknown.
DwRect SysSDLAdapter::screenRectInOutput() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    DwSize screen = SysScreen::mainScreenBounds().size;
    if (width <= 0 || height <= 0 || screen.width <= 0 || screen.height <= 0)
        return {};
    double factor = std::min(width / screen.width, height / screen.height);
    DwSize shown{screen.width * factor, screen.height * factor};
    return {(width - shown.width) / 2, (height - shown.height) / 2, shown.width, shown.height};
}

// Undoes the scaling and centring of screenRectInOutput. With that example and a window of 640 by
// 480, the window point (320, 240) becomes the output pixel (640, 480) and then the screen point
// (160, 240). Points in the bars beside the screen are not clamped, so they may come out negative
// or beyond its size.
DwPoint SysSDLAdapter::screenPointForWindowPoint(double x, double y) const {
    // Window coordinates differ from output pixels on a high-density display.
    if (_window) {
        int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
        SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
        if (windowWidth > 0 && windowHeight > 0) {
            x *= double(outputWidth) / windowWidth;
            y *= double(outputHeight) / windowHeight;
        }
    }
    DwRect shown = screenRectInOutput();
    DwSize screen = SysScreen::mainScreenBounds().size;
    if (shown.size.width <= 0)
        return {x, y};
    double factor = shown.size.width / screen.width;
    return {(x - shown.origin.x) / factor, (y - shown.origin.y) / factor};
}

// Answers nullopt for events that mean nothing to the windows. It changes no state; which window
// gets the input is decided in sendToWindows.
std::optional<SysInputEvent> SysSDLAdapter::inputEventForSDLEvent(const SDL_Event& event) const {
    using Kind = SysInputEvent::Kind;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can make mouse events out of touches. Those are dropped, because the finger's own
        // events arrive as well and would count twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return std::nullopt;
        return SysInputEvent::touch(event.type == SDL_MOUSEBUTTONDOWN ? Kind::touchDown : Kind::touchUp,
                                    screenPointForWindowPoint(event.button.x, event.button.y));
    case SDL_MOUSEMOTION:
        // A mouse moving without its left button held is not a touch.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK))
            return std::nullopt;
        return SysInputEvent::touch(Kind::touchMove, screenPointForWindowPoint(event.motion.x, event.motion.y));
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // A game may have SDL copy the mouse as a finger too; the mouse itself is the touch then.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return std::nullopt;
        // Fingers come in units of the window (or of the output without one).
        int width = 0, height = 0;
        // Finger positions run from 0 to 1, so 0.5 in a window 640 wide is 320. Without a window,
        // screenPointForWindowPoint expects output pixels, hence the output's size.
        if (_window)
            SDL_GetWindowSize(_window, &width, &height);
        else
            SDL_GetRendererOutputSize(_renderer, &width, &height);
        Kind kind = event.type == SDL_FINGERDOWN ? Kind::touchDown
                    : event.type == SDL_FINGERUP ? Kind::touchUp
                                                 : Kind::touchMove;
        return SysInputEvent::touch(kind, screenPointForWindowPoint(event.tfinger.x * width, event.tfinger.y * height),
                                    touchIdentifier(event.tfinger.fingerId));
    }
    case SDL_MOUSEWHEEL: {
        // With flipped scrolling SDL reports the opposite sign; this turns it back, so the content
        // moves the same way for both settings.
        double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        int x = 0, y = 0;
        // The place comes from the mouse's current position, in window coordinates. One step away
        // from the player gives a vertical delta of -40.
        SDL_GetMouseState(&x, &y);
        // SDL's positive y is away from the player, which moves the content down.
        return SysInputEvent::wheelAt(screenPointForWindowPoint(x, y),
                                      {flip * event.wheel.x * WheelLine, -flip * event.wheel.y * WheelLine});
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // SDL's scan codes are the keys' USB HID usage codes, as the toolkit's are.
        auto key = static_cast<SysKeyCode>(event.key.keysym.scancode);
        unsigned modifiers = modifiersOf(event.key.keysym.mod);
        return event.type == SDL_KEYDOWN ? SysInputEvent::keyDownEvent(key, modifiers)
                                         : SysInputEvent::keyUpEvent(key, modifiers);
    }
    case SDL_TEXTINPUT:
        return SysInputEvent::textEvent(event.text.text);
    case SDL_TEXTEDITING:
        // What an input method is composing, shown marked until it is committed as text.
        return SysInputEvent::markedTextEvent(event.edit.text);
    default:
        return std::nullopt;
    }
}

// A touch stays with the window that took its touchDown, wherever the finger goes, until it is
// lifted or cancelled. Other input goes to the key window. False means that no window took the
// event.
bool SysSDLAdapter::sendToWindows(const SysInputEvent& event) {
    if (event.isTouch()) {
        if (event.kind != SysInputEvent::Kind::touchDown) {
            auto found = _touchWindows.find(event.touchID);
            // No window took this touch when it began, so the rest of it is not theirs either.
            if (found == _touchWindows.end())
                return false;
            // Locked before the erase below, which makes `found` invalid. The window may have gone
            // since the touch began; the answer is then false.
            auto window = found->second.lock();
            if (event.kind == SysInputEvent::Kind::touchUp || event.kind == SysInputEvent::Kind::touchCancel)
                _touchWindows.erase(found);
            return window && window->sendInputEvent(event);
        }
        // The newest window in front takes a touch first; the game gets what none of them takes.
        auto windows = SysWindow::windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (!(*it)->isHidden() && (*it)->sendInputEvent(event)) {
                _touchWindows[event.touchID] = *it;
                return true;
            }
        return false;
    }
    if (auto key = SysWindow::keyWindow())
        return key->sendInputEvent(event);
    return false;
}

// Window, app and display events are acted on but answered with false, so the game can handle them
// too. True is for the wake event and for input that a window took.
bool SysSDLAdapter::handleEvent(const SDL_Event& event) {
    // The work that woke the loop runs in the next frame, which clears the mark.
    if (event.type == _wakeEvent)
        return true;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            setBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            setBackground(false);
            // A window that comes back may have lost what it showed, so a new frame is asked for
            // even if no toolkit window changed.
            _outputChanged = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
            _outputChanged = true;
            break;
        default:
            break;
        }
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        setBackground(true);
        return false;
    case SDL_APP_WILLENTERFOREGROUND:
        setBackground(false);
        return false;
    case SDL_DISPLAYEVENT:
        // For this event data1 holds the new orientation.
        if (event.display.event == SDL_DISPLAYEVENT_ORIENTATION)
            changeOrientation(static_cast<SDL_DisplayOrientation>(event.display.data1));
        return false;
    default:
        break;
    }
    auto input = inputEventForSDLEvent(event);
    return input && sendToWindows(*input);
}

// Acts on a change only, so a minimize followed by the system's own background event posts one
// notification.
void SysSDLAdapter::setBackground(bool background) {
    if (background == _inBackground)
        return;
    _inBackground = background;
    if (background) {
        // Touches in progress end with the window out of sight.
        for (const auto& window : SysWindow::windows())
            window->cancelAllTouches();
        // Later moves and lifts of these fingers find no window and are answered with false; a new
        // touchDown starts afresh.
        _touchWindows.clear();
    }
    SysNotificationCenter::defaultCenter().post(background ? SysApplicationDidEnterBackgroundNotification
                                                           : SysApplicationWillEnterForegroundNotification);
}

void SysSDLAdapter::changeOrientation(SDL_DisplayOrientation orientation) {
    std::optional<SysInterfaceOrientation> turned;
    switch (orientation) {
    case SDL_ORIENTATION_PORTRAIT:
        turned = SysInterfaceOrientation::portrait;
        break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        turned = SysInterfaceOrientation::portraitUpsideDown;
        break;
    case SDL_ORIENTATION_LANDSCAPE:
        turned = SysInterfaceOrientation::landscapeLeft;
        break;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        turned = SysInterfaceOrientation::landscapeRight;
        break;
    default:
        break;
    }
    // An unknown orientation, or the one already shown, changes nothing.
    if (!turned || *turned == SysScreen::statusBarOrientation())
        return;
    // The key window turns when its controllers allow it; with none, only the status bar does.
    if (auto key = SysWindow::keyWindow()) {
        // A refusal leaves the screen as it was, with no new frame.
        if (!key->rotateToInterfaceOrientation(*turned))
            return;
    } else {
        SysScreen::setStatusBarOrientation(*turned);
        SysNotificationCenter::defaultCenter().post(SysApplicationDidChangeStatusBarOrientationNotification);
    }
    _outputChanged = true;
}

bool SysSDLAdapter::needsFrame() const {
    // A pending wake calls for a frame by itself, because the queued work runs in drawFrame.
    if (_outputChanged || _wakePending->load())
        return true;
    for (const auto& window : SysWindow::windows())
        if (window->needsRender() || !_layers.count(window.get()))
            return true;
    return false;
}

// Renders the window, uploads what changed and then draws the whole texture, even when nothing
// changed, because the output is cleared before each frame.
void SysSDLAdapter::drawWindow(const std::shared_ptr<SysWindow>& window, Layer& layer) {
    SysWindow::RenderResult drawn = window->render();
    const auto& buffer = window->buffer();
    // Without a buffer there are no pixels to show, so the window is passed over for this frame.
    if (!buffer)
        return;
    int width = buffer->pixelWidth(), height = buffer->pixelHeight();
    bool fresh = false;
    // A texture's size is fixed when it is made, so a buffer of another size needs a new one. If
    // that fails, the null texture makes the next frame try again.
    if (!layer.texture || layer.width != width || layer.height != height) {
        if (layer.texture)
            SDL_DestroyTexture(layer.texture);
        layer.texture =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        layer.width = width;
        layer.height = height;
        if (!layer.texture)
            return;
        SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_BLEND);
        // A new texture has no defined contents, so the whole buffer must be uploaded whatever the
        // window reports as changed.
        fresh = true;
    }
    if (fresh || drawn.changed) {
        // Only the part that changed travels, with straight alpha as SDL blends it.
        double scale = double(width) / std::max(1.0, SysScreen::mainScreenBounds().size.width);
        SDL_Rect region{0, 0, width, height};
        if (!fresh) {
            const DwRect& changed = drawn.changedRect;
            // Rounds outwards so that partly covered pixels are included, and clamps to the
            // texture. At a scale of 2, a change from 10.25 to 15.75 points covers pixels 20 to
            // 32.
            int left = std::max(0, static_cast<int>(std::floor(changed.origin.x * scale)));
            int top = std::max(0, static_cast<int>(std::floor(changed.origin.y * scale)));
            int right = std::min(width, static_cast<int>(std::ceil((changed.origin.x + changed.size.width) * scale)));
            int bottom =
                std::min(height, static_cast<int>(std::ceil((changed.origin.y + changed.size.height) * scale)));
            region = {left, top, right - left, bottom - top};
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (region.w > 0 && region.h > 0 && SDL_LockTexture(layer.texture, &region, &pixels, &pitch) == 0) {
            // Rows are `pitch` bytes apart, which can be more than the region's width needs.
            // Locked pixels do not hold the old contents, so the whole region has to be written.
            buffer->copyPixels(region.x, region.y, region.w, region.h, pixels, static_cast<std::size_t>(pitch), true);
            SDL_UnlockTexture(layer.texture);
        }
    }
    DwRect shown = screenRectInOutput();
    SDL_Rect target{static_cast<int>(std::lround(shown.origin.x)), static_cast<int>(std::lround(shown.origin.y)),
                    static_cast<int>(std::lround(shown.size.width)), static_cast<int>(std::lround(shown.size.height))};
    SDL_RenderCopy(_renderer, layer.texture, nullptr, &target);
}

// To be called after the game has drawn and before the renderer presents.
void SysSDLAdapter::drawFrame() {
    // Cleared before the drain: work that arrives during it sets the flag again and pushes a new
    // event. Clearing afterwards could wipe out that mark and leave the work waiting.
    _wakePending->store(false);
    SysMainQueue::drain();
    // Asked for after the drain, since the work just run may have opened or closed windows.
    auto windows = SysWindow::windows();
    // Layers of windows that are gone go with them.
    for (auto it = _layers.begin(); it != _layers.end();) {
        // The stored pointer is only compared, never followed, as its window may be gone.
        bool alive = std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == it->first; });
        if (alive) {
            ++it;
            continue;
        }
        if (it->second.texture)
            SDL_DestroyTexture(it->second.texture);
        it = _layers.erase(it);
    }
    // Drawn in list order, so later windows cover earlier ones; sendToWindows offers touches in
    // the reverse order to match.
    for (const auto& window : windows)
        if (!window->isHidden())
            drawWindow(window, _layers[window.get()]);
    _outputChanged = false;
}

// Runs until SDL quits, the adapter's window is asked to close, waiting for events fails or `done`
// answers true. Both functions may be empty.
void SysSDLAdapter::run(const std::function<bool()>& done, const std::function<void()>& drawGame) {
    // Other SDL windows of the process may close without ending the loop.
    auto closes = [this](const SDL_Event& event) {
        return event.type == SDL_QUIT ||
               (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE && _window &&
                event.window.windowID == SDL_GetWindowID(_window));
    };
    Uint64 lastFrame = 0;
    for (;;) {
        SDL_Event event;
        // Takes all waiting events before drawing, so a burst of moves costs one frame.
        while (SDL_PollEvent(&event)) {
            if (closes(event))
                return;
            handleEvent(event);
        }
        if (needsFrame()) {
            // While something moves, frames come at most sixty times a second, also without vertical sync.
            Uint64 now = SDL_GetTicks64();
            // With 5 ms gone since the last frame it waits 11 more; after 16 or more it does not
            // wait.
            if (now - lastFrame < 16)
                SDL_Delay(static_cast<Uint32>(16 - (now - lastFrame)));
            // Taken after the wait and before drawing, so the time spent drawing counts towards
            // the next 16 ms.
            lastFrame = SDL_GetTicks64();
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            // Leaves black bars where the screen does not fill the output, unless the game paints
            // there.
            SDL_RenderClear(_renderer);
            if (drawGame)
                drawGame();
            drawFrame();
            SDL_RenderPresent(_renderer);
        }
        // Asked once each turn and not during the sleep below, so whatever makes it true from
        // another thread should also wake the loop, for example by queueing work on the main
        // queue.
        if (done && done())
            return;
        // Asleep until an event, or work for the main queue, comes.
        if (!needsFrame()) {
            // A wake pushed between the check above and this call stays in SDL's queue, so the
            // wait returns at once. An error while waiting ends the loop.
            if (!SDL_WaitEvent(&event) || closes(event))
                return;
            handleEvent(event);
        }
    }
}

} // namespace ludora
