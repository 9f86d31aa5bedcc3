// Four in a row against the computer, a player nearby, online or by turns: the library's tutorial
// game. Start here.
//
//   fourinarow [--tablet]              in a window, laid out for a handset (or a tablet)
//   fourinarow --window N              the same, as the Nth (from 0) of windows side by side
//   fourinarow --tour DIR [--tablet]   no window: goes through every screen by touches and saves
//                                      a PNG of each into DIR
//   fourinarow --tour-sign-in DIR      no window, on a device where nobody has signed in: the
//                                      library's sign-in alert and account page, saved into DIR
//   fourinarow --autoplay              no window: plays the computer by touches until the
//                                      service has the results (the tests use it)
//   fourinarow --autoplay-nearby invite NAME | accept
//                                      no window: one side of a nearby game (the tests use it)
//   fourinarow --tour-turns DIR invite NAME | accept
//                                      no window: one side of a game by turns, played to its end,
//                                      with a PNG of each screen on the way saved into DIR
//   fourinarow --autoplay-turns invite NAME | accept
//                                      the same without pictures (the tests use it)
//   fourinarow --tour-online DIR invite NAME | accept
//                                      no window: one side of a game online, played to its end,
//                                      with a PNG of each screen on the way saved into DIR
//   fourinarow --autoplay-online invite NAME | accept
//                                      the same without pictures (the tests use it)
//
// The files, in the order to read them:
//   main.cpp            the game owns the loop; SDL2 gives the window and the events
//   Shell.cpp           the library's window over the game's picture, through SysSDLAdapter
//   GameController.cpp  the library's views and buttons, the turns of a game
//   Progress.cpp        signing in; scores and achievements for the service
//   Nearby.cpp          the peer picker and a session that carries the moves
//   Online.cpp          games online: the real-time matchmaker, the match, voice chat, invitations
//   OnlineMessage.cpp   the moves of a game online as the match's data, read with care
//   TurnBased.cpp       games by turns: the matchmaker, turns, invitations and outcomes
//   MatchData.cpp       the moves of a game by turns as the match's data, read with care
//   Picture.cpp         the game's own drawing with SDL2
//   Board.cpp, Opponent.cpp, Layout.cpp   the rules, the computer's search, where things stand
//   Tour.cpp            playing without a display, by touches
//   Seed.cpp            (not part of the tutorial) the made-up players of scripts/run
//
// The game is described to the service by bundle/ludora-game.json beside the program: arenad
// reads it when the game first signs in, so the leaderboards and achievements exist by then.

#include "Seed.h"
#include "Shell.h"
#include "Tour.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace fourinarow;

namespace {

int playInAWindow(bool tablet, int place) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fourinarow: no display (%s); try --tour DIR\n", SDL_GetError());
        return 1;
    }
    // A handset's screen at two pixels a point, a tablet's at one: both fit a desktop.
    double scale = tablet ? 1 : 2;
    Shell::setUpScreen(tablet, scale);
    int width = tablet ? 768 : 640, height = tablet ? 1024 : 960;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect desk;
    if (place >= 0 && SDL_GetDisplayUsableBounds(0, &desk) == 0) {
        // Windows side by side, as far as the desktop is wide; beyond that they overlap.
        x = desk.x + std::min(place * width, std::max(0, desk.w - width));
        y = desk.y;
    }
    SDL_Window* window = SDL_CreateWindow("Four in a Row", x, y, width, height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "fourinarow: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    {
        Shell shell(renderer, window);
        shell.game().start();
        // The game's loop: events first, then a frame when anything has changed. The library's work
        // runs inside the frame, and work that arrives from its threads wakes the wait.
        for (bool running = true; running;) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 16)) {
                do {
                    if (event.type == SDL_QUIT)
                        running = false;
                    shell.handle(event);
                } while (SDL_PollEvent(&event));
            }
            if (shell.needsFrame()) {
                shell.frame();
                SDL_RenderPresent(renderer);
            }
        }
        shell.game().showMenu();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    bool tablet = false;
    int place = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--tablet")
            tablet = true;
        else if (std::string(argv[i]) == "--window" && i + 1 < argc)
            place = std::max(0, std::atoi(argv[++i]));
        else
            args.push_back(argv[i]);
    }
    if (args.size() == 2 && args[0] == "--tour")
        return Tour::run(Tour::Kind::screens, tablet, args[1], {});
    if (args.size() == 2 && args[0] == "--tour-sign-in")
        return Tour::run(Tour::Kind::signIn, tablet, args[1], {});
    if (args.size() == 1 && args[0] == "--autoplay")
        return Tour::run(Tour::Kind::computer, tablet, {}, {});
    if (args.size() >= 2 && args[0] == "--autoplay-nearby" && (args[1] == "accept" || args.size() == 3))
        return Tour::run(Tour::Kind::nearby, tablet, {}, args[1] == "invite" ? args[2] : "");
    // The side of a game by turns: "invite NAME" or "accept".
    auto turnsSide = [&](std::size_t at) -> std::optional<std::string> {
        if (args.size() == at + 1 && args[at] == "accept")
            return std::string();
        if (args.size() == at + 2 && args[at] == "invite" && !args[at + 1].empty())
            return args[at + 1];
        return std::nullopt;
    };
    if (args.size() >= 2 && args[0] == "--tour-turns")
        if (auto side = turnsSide(2))
            return Tour::run(Tour::Kind::turns, tablet, args[1], *side);
    if (args.size() >= 1 && args[0] == "--autoplay-turns")
        if (auto side = turnsSide(1))
            return Tour::run(Tour::Kind::turns, tablet, {}, *side);
    if (args.size() >= 2 && args[0] == "--tour-online")
        if (auto side = turnsSide(2))
            return Tour::run(Tour::Kind::online, tablet, args[1], *side);
    if (args.size() >= 1 && args[0] == "--autoplay-online")
        if (auto side = turnsSide(1))
            return Tour::run(Tour::Kind::online, tablet, {}, *side);
    if (args.size() >= 5 && args[0] == "--seed")
        return Seed::player(args[1],
                            {std::atoll(args[2].c_str()), std::atoll(args[3].c_str()), std::atoll(args[4].c_str())},
                            {args.begin() + 5, args.end()});
    if (args.size() == 2 && args[0] == "--accept-friends")
        return Seed::acceptFriends(args[1]);
    if (!args.empty()) {
        std::fprintf(stderr, "usage: fourinarow [--tablet] [--tour DIR | --tour-sign-in DIR | --autoplay |\n"
                             "                  --tour-turns DIR invite NAME | --tour-turns DIR accept |\n"
                             "                  --tour-online DIR invite NAME | --tour-online DIR accept]\n");
        return 2;
    }
    return playInAWindow(tablet, place);
}
