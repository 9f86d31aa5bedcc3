#pragma once

// What joins the game to SDL2: the library's window and the game's screen over one SDL renderer, a
// real window's or a picture's in memory. Shows: `SysSDLAdapter`, which runs the library once a frame,
// takes the input the library's views want and lays their pixels over the game's own.

#include "GameController.h"
#include "Picture.h"

#include "ludora/host/sdl/SysSDLAdapter.h"
#include "ludora/host/ui/SysWindow.h"

namespace fourinarow {

class Shell {
public:
    /// The screen the library lays out for: a handset's 320 x 480 points or a tablet's 768 x 1024, at
    /// `scale` pixels a point. Call it before anything of the library draws.
    static void setUpScreen(bool tablet, double scale);

    /// Over `renderer` (and its `window`, none for a picture in memory).
    Shell(SDL_Renderer* renderer, SDL_Window* window);

    /// One event: the library's views take what lands on them, the board gets the rest.
    void handle(const SDL_Event& event);
    /// Whether something changed that a new frame would show.
    bool needsFrame() const;
    /// Draws the game, then the library's views over it. Present afterwards.
    void frame();

    GameController& game() { return *_game; }
    ludora::SysSDLAdapter& adapter() { return _adapter; }
    const ludora::Ref<ludora::SysWindow>& window() const { return _window; }

private:
    SDL_FPoint outputPoint(double x, double y) const;

    ludora::Ref<ludora::SysWindow> _window;
    ludora::Ref<GameController> _game;
    ludora::SysSDLAdapter _adapter;
    Picture _picture;
};

} // namespace fourinarow
