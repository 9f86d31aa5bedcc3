// arenactl: the device's command-line tool. It stands in for the system's own
// components: who is signed in, the notification switches, setting up an
// account, forgetting a game, answering invitations and stopping the daemon.
// It speaks to arenad over the same ports as the library, so only the device's
// own user can use it.

#include "ArenactlCommands.h"

#include "programs/ProgramCommandLine.h"

#include <csignal>
#include <iostream>

namespace {

// Keeps "off" apart from "not given": on yields true, off yields false, and other text, such as
// the empty text of an option that was not typed, yields nothing and leaves that switch unchanged.
std::optional<bool> readSwitch(const std::string& text) {
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // Writing to a pipe whose reader has gone then fails as a stream error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    using namespace ludora::arenactl;
    CLI::App app{"The device's tool for arenad. LUDORA_HOME names the device.", "arenactl"};
    ludora::programs::programDescribe(app);
    // One command at a time; a missing one is reported after parsing (programParse).
    app.require_subcommand(0, 1);

    app.add_subcommand("status", "Who is signed in, and which service the device uses");

    auto* switches = app.add_subcommand("notifications", "Show the notification switches, or set them (on or off)");
    // The options keep references to these strings until parsing fills them. A std::map does not
    // move its elements when others are added, so the references stay good; a container that
    // relocates them would break this.
    std::map<std::string, std::string> given;
    for (const char* name : {"badges", "sounds", "alerts", "center"})
        switches->add_option(std::string("--") + name, given[name])->check(CLI::IsMember({"on", "off"}));

    auto* setup = app.add_subcommand("setup-account", "Sign the device in; the password is read from standard input");
    std::string username;
    setup->add_option("username", username, "The account name")->required();

    app.add_subcommand("sign-out", "Forget the device's account");

    auto* forget = app.add_subcommand("forget-game", "Forget a game's history");
    // Also filled by invite-players. As at most one subcommand is accepted, the two cannot
    // overwrite each other; accept and decline share inviteID in the same way.
    std::string bundle;
    forget->add_option("bundle-id", bundle, "The game's bundle identifier")->required();

    app.add_subcommand("stop", "Stop arenad");

    auto* watch = app.add_subcommand("watch", "Print arenad's notices as they come");
    // Zero stands for "not given". The check refuses a typed 0, so the two cannot be confused.
    int count = 0;
    watch->add_option("--count", count, "Leave after this many notices")->check(CLI::PositiveNumber);

    app.add_subcommand("invitations", "List the invitations that wait for this device's answer");
    auto* accept = app.add_subcommand("accept", "Accept an invitation");
    auto* decline = app.add_subcommand("decline", "Decline an invitation");
    std::string inviteID;
    accept->add_option("invite-id", inviteID, "The invitation, as listed")->required();
    decline->add_option("invite-id", inviteID, "The invitation, as listed")->required();
    // Used when decline comes without --reason.
    int reason = 1;
    decline->add_option("--reason", reason, "1 the player says no; 2 incompatible, 3 no answer, 4 cannot connect")
        ->check(CLI::Range(1, 4));
    auto* invite = app.add_subcommand("invite-players", "Choose the players a game invites when it next looks");
    std::vector<std::string> players;
    invite->add_option("bundle-id", bundle, "The game's bundle identifier")->required();
    // Being required, it takes at least one identifier, so the command cannot be run with no
    // players.
    invite->add_option("player-ids", players, "The players' identifiers")->required();

    // A value means that the run ends here with that status. The variables bound above hold what
    // was typed only once this has passed.
    if (auto status = ludora::programs::programParse(app, argc, argv))
        return *status;

    if (app.got_subcommand("status"))
        return showStatus(std::cout, std::cerr);
    if (app.got_subcommand(switches))
        return notificationSwitches({readSwitch(given["badges"]), readSwitch(given["sounds"]),
                                     readSwitch(given["alerts"]), readSwitch(given["center"])},
                                    std::cout, std::cerr);
    if (app.got_subcommand(setup))
        return setupAccount(username, std::cin, std::cout, std::cerr);
    if (app.got_subcommand("sign-out"))
        return signOut(std::cout, std::cerr);
    if (app.got_subcommand(forget))
        return forgetGame(bundle, std::cout, std::cerr);
    if (app.got_subcommand("stop"))
        return stopDaemon(std::cout, std::cerr);
    // With --count 3 the watch ends after three notices; the untouched 0 becomes no count, and the
    // watch goes on.
    if (app.got_subcommand(watch))
        return watchNotices(count > 0 ? std::optional<int>(count) : std::nullopt, std::cout, std::cerr);
    if (app.got_subcommand("invitations"))
        return listInvitations(std::cout, std::cerr);
    // The 0 is never sent, as answerInvitation adds the reason only when declining.
    if (app.got_subcommand(accept))
        return answerInvitation(inviteID, true, 0, std::cout, std::cerr);
    if (app.got_subcommand(decline))
        return answerInvitation(inviteID, false, reason, std::cout, std::cerr);
    if (app.got_subcommand(invite))
        return setPlayersToInvite(bundle, players, std::cout, std::cerr);
    // Reached when none of the tests above matched, so a subcommand added to the parser needs its
    // own test here or it ends with the usage status.
    return ludora::programs::ProgramStatusUsage;
}
