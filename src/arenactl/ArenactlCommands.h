#pragma once

// What the device tool does: each command prints to `out`, reports problems to
// `err`, and answers the program's exit status.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenactl {

/// Who is signed in on the device, and which service it uses.
int showStatus(std::ostream& out, std::ostream& err);
/// The notification switches: printed, after setting those that are given.
struct Switches {
    std::optional<bool> badges, sounds, alerts, center;
};
int notificationSwitches(const Switches& changes, std::ostream& out, std::ostream& err);
/// Signs the device in; the password is read from `passwordInput`'s first line, never from the command line.
int setupAccount(const std::string& username, std::istream& passwordInput, std::ostream& out, std::ostream& err);
/// Forgets the device's account; the device's other processes are told.
int signOut(std::ostream& out, std::ostream& err);
/// Forgets a game's history at the service and what arenad kept of it.
int forgetGame(const std::string& bundleIdentifier, std::ostream& out, std::ostream& err);
/// Stops arenad, if it runs.
int stopDaemon(std::ostream& out, std::ostream& err);
/// Prints arenad's notices, one a line, until `count` have come (for ever when none).
int watchNotices(std::optional<int> count, std::ostream& out, std::ostream& err);

} // namespace ludora::arenactl

namespace ludora::arenactl {

/// Prints the invitations that wait for this device's answer, one a line: identifier, game, inviter, message.
int listInvitations(std::ostream& out, std::ostream& err);
/// Accepts or declines one of them; `reason` is why it is declined (1 the player said no, 2 to 4 the device
/// cannot take part).
int answerInvitation(const std::string& inviteID, bool accept, int reason, std::ostream& out, std::ostream& err);
/// Chooses players whom the game invites when it next looks.
int setPlayersToInvite(const std::string& bundleIdentifier, const std::vector<std::string>& players, std::ostream& out,
                       std::ostream& err);

} // namespace ludora::arenactl
