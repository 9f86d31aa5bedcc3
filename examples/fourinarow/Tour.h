#pragma once

// Playing without a display: the same game over a picture in memory, driven by touches as a player's
// finger would give them, with pictures of the screens on the way.

#include <string>

namespace fourinarow {

namespace Tour {

enum class Kind {
    /// Every screen, for a handset or a tablet, saved as PNG files.
    screens,
    /// One game against the computer, until the service has the results.
    computer,
    /// One side of a nearby game: invites the player named, or accepts an invitation.
    nearby,
    /// One side of a game by turns: invites the friend named (or accepts the invitation that comes),
    /// plays to the end and looks at the list; PNG files of the screens when a folder is given.
    turns,
    /// One side of a game online: invites the friend named in the real-time matchmaker (or is asked
    /// about the invitation that comes, and accepts), plays to the end with the voice switched on; PNG
    /// files of the screens when a folder is given.
    online,
    /// On a device where nobody has signed in yet: the library's sign-in alert and its account page,
    /// saved as PNG files; then the game goes on signed out.
    signIn,
};

/// The exit status: 0 when everything went as it should.
int run(Kind kind, bool tablet, const std::string& folder, const std::string& invite);

} // namespace Tour

} // namespace fourinarow
