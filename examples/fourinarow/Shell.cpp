/*
 * Carries points between the turned interface, the upright screen and the renderer's output.
 * Drawing goes outward: the picture passes its points through outputPoint. Presses go inward:
 * those the adapter leaves are turned into screen points, then window points, for the game.
 */
#include "Shell.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysScreen.h"

using namespace ludora;

namespace fourinarow {

void Shell::setUpScreen(bool tablet, double scale) {
    SysScreen::setMainScreenBounds(tablet ? DwSize{768, 1024} : DwSize{320, 480});
    SysScreen::setUserInterfaceIdiom(tablet ? SysUserInterfaceIdiom::pad : SysUserInterfaceIdiom::phone);
    SysScreen::setMainScreenScale(scale);
}

// The picture's callback holds this Shell's address, so the Shell must stay where it was built.
Shell::Shell(SDL_Renderer* renderer, SDL_Window* window)
    : _window(make<SysWindow>())
    , _game(make<GameController>())
    , _adapter(renderer, window)
    , _picture(renderer, [this](double x, double y) { return outputPoint(x, y); }) {
    _window->makeKeyAndVisible();
    _window->setRootViewController(_game);
}

SDL_FPoint Shell::outputPoint(double x, double y) const {
    // The window's points turn with the interface; the screen's stay as the device stands.
    DwPoint screen = _window->screenPointForWindowPoint({x, y});
    DwRect shown = _adapter.screenRectInOutput();
    // The width alone sets the scale for both axes: 320 points shown 640 pixels wide give 2, so
    // screen point (10, 20) lands 20 pixels right of and 40 below the shown corner.
    double factor = shown.size.width / SysScreen::mainScreenBounds().size.width;
    return {float(shown.origin.x + screen.x * factor), float(shown.origin.y + screen.y * factor)};
}

void Shell::handle(const SDL_Event& event) {
    if (_adapter.handleEvent(event))
        return;
    // A press that no view took is the game's: on the board it drops a disc.
    std::optional<DwPoint> pressed;
    // SDL can also send a touch as a mouse press; skipping those keeps one touch from counting
    // twice.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
        event.button.which != SDL_TOUCH_MOUSEID)
        pressed = _adapter.screenPointForWindowPoint(event.button.x, event.button.y);
    // SDL gives finger positions as fractions from 0 to 1, so 0.5 across a width of 640 becomes
    // 320. With no window, the renderer's output size stands in.
    if (event.type == SDL_FINGERDOWN) {
        int width = 0, height = 0;
        if (_adapter.window())
            SDL_GetWindowSize(_adapter.window(), &width, &height);
        else
            SDL_GetRendererOutputSize(_adapter.renderer(), &width, &height);
        pressed = _adapter.screenPointForWindowPoint(event.tfinger.x * width, event.tfinger.y * height);
    }
    if (pressed)
        _game->tapAt(_window->windowPointForScreenPoint(*pressed));
}

bool Shell::needsFrame() const {
    return _adapter.needsFrame() || _game->needsPicture();
}

void Shell::frame() {
    SDL_Renderer* renderer = _adapter.renderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The library's queue runs first, so the picture shows what its answers changed.
    SysMainQueue::drain();
    _picture.draw(_window->bounds().size, _game->layout(), _game->board(), _game->lastColumn());
    _game->pictureDrawn();
    _adapter.drawFrame();
}

} // namespace fourinarow
