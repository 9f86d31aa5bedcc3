/*
 * Carries out the tool's account, game, switch, daemon and notice commands. Those for accounts and
 * games share one path: a client is connected, one keyed request is asked, and a missing or failed
 * answer becomes status 1 before any result is printed. The switches are written to the shared
 * preferences first and arenad is merely told afterwards, so they can be set while it is down.
 * Stopping uses the service port alone, and watching runs the main queue itself to receive
 * notices.
 */
#include "ArenactlCommands.h"

#include "ArenactlClient.h"

#include "ludora/core/LDPreferences.h"
#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/ports/SysDistributedNotificationCenter.h"

#include <iostream>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace ludora::arenactl {

namespace {

// Failures are printed here, so callers need only pick their status. Commands that depend on an
// answer pass true to launch arenad, while the switches and the watch pass false and carry on
// without it.
std::optional<ArenactlClient> connected(bool start, std::ostream& err) {
    ArenactlClient client;
    std::string failure;
    if (!client.connect(start, &failure)) {
        err << "arenactl: " << failure << "\n";
        return std::nullopt;
    }
    return client;
}

// Prints the answer's error, if any; answers the exit status.
int reportAnswer(const Ref<LDResponse>& answer, std::ostream& err) {
    // Null covers a timeout, a failed send and an unreadable reply alike.
    if (!answer) {
        err << "arenactl: arenad gave no answer\n";
        return 1;
    }
    if (!answer->error)
        return 0;
    err << "arenactl: " << answer->error->localizedDescription() << " (" << answer->error->domain() << " "
        << answer->error->code() << ")\n";
    return 1;
}

// A missing key or a value of another type becomes empty text, so a partial answer can still be
// printed.
std::string text(const SysValue* value) {
    return value && value->string() ? *value->string() : std::string();
}

const char* onOff(bool value) {
    return value ? "on" : "off";
}

// Reads the password's line; from a terminal without showing what is typed.
bool readPassword(std::istream& input, std::string& password, std::ostream& err) {
    // Input from a pipe, or from a stream other than std::cin, is read as it comes, without a
    // prompt or any change to the terminal.
    if (&input != &std::cin || !::isatty(STDIN_FILENO))
        return bool(std::getline(input, password));
    termios before = {};
    bool quiet = ::tcgetattr(STDIN_FILENO, &before) == 0;
    if (quiet) {
        termios hidden = before;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // From here quiet means that the echo was really switched off, so the old settings are put
        // back only in that case. TCSAFLUSH also drops whatever was typed ahead of the prompt.
        quiet = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0;
    }
    err << "password: " << std::flush;
    bool read = bool(std::getline(input, password));
    if (quiet)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    // The user's Enter is not shown while the echo is off, so the line is ended here.
    err << "\n";
    return read;
}

} // namespace

int showStatus(std::ostream& out, std::ostream& err) {
    auto client = connected(true, err);
    if (!client)
        return 1;
    Ref<LDResponse> answer = client->ask("ArenactlStatusRequest");
    if (int status = reportAnswer(answer, err))
        return status;
    const SysValue& result = answer->result;
    out << "service: " << text(result["service"]) << "\n";
    const SysValue* signedIn = result["signedIn"];
    // A missing signedIn counts as nobody signed in. That is still status 0, as the question was
    // answered.
    if (!signedIn || !signedIn->boolValue()) {
        out << "nobody is signed in\n";
        return 0;
    }
    out << "signed in: " << text(result["alias"]) << " (account " << text(result["accountName"]) << ", player "
        << text(result["playerID"]) << ")\n";
    return 0;
}

int notificationSwitches(const Switches& changes, std::ostream& out, std::ostream& err) {
    Ref<LDPreferences> preferences = LDPreferences::sharedPreferences();
    bool changed = false;
    // An empty optional leaves its switch as it stands. With only sounds given as false,
    // setNotificationSoundsEnabled(false) is the one setter called, and changed becomes true.
    auto apply = [&](const std::optional<bool>& value, void (LDPreferences::*set)(bool)) {
        if (value) {
            ((*preferences).*set)(*value);
            changed = true;
        }
    };
    apply(changes.badges, &LDPreferences::setNotificationBadgesEnabled);
    apply(changes.sounds, &LDPreferences::setNotificationSoundsEnabled);
    apply(changes.alerts, &LDPreferences::setNotificationAlertsEnabled);
    apply(changes.center, &LDPreferences::setNotificationCenterEnabled);
    if (changed) {
        // arenad rereads the switches; one that is not running reads them when it starts.
        if (auto client = connected(false, err))
            LDSendUpdateNotifications(client->requestPort());
    }
    // Read back from the preferences, so switches that were not given are shown too. The status
    // stays 0 even if arenad could not be told.
    out << "badges: " << onOff(preferences->notificationBadgesEnabled()) << "\n"
        << "sounds: " << onOff(preferences->notificationSoundsEnabled()) << "\n"
        << "alerts: " << onOff(preferences->notificationAlertsEnabled()) << "\n"
        << "notification centre: " << onOff(preferences->isNotificationCenterEnabled()) << "\n";
    return 0;
}

int setupAccount(const std::string& username, std::istream& passwordInput, std::ostream& out, std::ostream& err) {
    std::string password;
    // Checked before arenad is contacted, so an empty password never launches it. Status 2 keeps
    // this input error apart from the 1 of a failed request.
    if (!readPassword(passwordInput, password, err) || password.empty()) {
        err << "arenactl: give the password on standard input\n";
        return 2;
    }
    auto client = connected(true, err);
    if (!client)
        return 1;
    SysDictionary parameters{{"username", username}, {"password", password}};
    // Comes after parameters has taken its copy; done earlier, the request would carry zero
    // characters instead of the password.
    password.assign(password.size(), '\0');
    if (int status = reportAnswer(client->ask("LDSetupAccountHandler", SysValue(std::move(parameters))), err))
        return status;
    // Asks arenad afresh, so the account printed is the one it now reports, and the exit status is
    // that of this second request.
    return showStatus(out, err);
}

int signOut(std::ostream& out, std::ostream& err) {
    auto client = connected(true, err);
    if (!client)
        return 1;
    if (int status = reportAnswer(client->ask("ld-logout-user", SysValue(SysDictionary())), err))
        return status;
    out << "signed out\n";
    return 0;
}

int forgetGame(const std::string& bundleIdentifier, std::ostream& out, std::ostream& err) {
    auto client = connected(true, err);
    if (!client)
        return 1;
    // The identifier sits one level down, under game, whereas setPlayersToInvite puts bundle-id at
    // the top of its body.
    SysDictionary body{{"game", SysDictionary{{"bundle-id", bundleIdentifier}}}};
    if (int status = reportAnswer(client->ask("ld-remove-game", SysValue(std::move(body))), err))
        return status;
    out << "forgot " << bundleIdentifier << "\n";
    return 0;
}

int stopDaemon(std::ostream& out, std::ostream& err) {
    SysPortName servicePort = SysPortNull;
    // Looked up directly, because connecting with start set would launch arenad only to stop it.
    // Finding nothing to stop counts as success.
    if (SysBootstrapLookUp(LDDaemonServiceName, &servicePort) != SysKernSuccess) {
        out << "arenad is not running\n";
        return 0;
    }
    if (LDSendTerminate(servicePort) != SysKernSuccess) {
        err << "arenactl: arenad did not take the message\n";
        return 1;
    }
    // Says that the message was sent; nothing here waits for the process to end.
    out << "arenad stops\n";
    return 0;
}

int watchNotices(std::optional<int> count, std::ostream& out, std::ostream& err) {
    auto center = SysDistributedNotificationCenter::notificationCenterForName(LDDaemonNotificationCenterName);
    int seen = 0;
    // Registered before startDelivery, so the first notice delivered already has an observer. The
    // handler captures seen and out by reference and so belongs to this call.
    auto subscription =
        SysNotificationCenter::defaultCenter().addObserver("", center.get(), [&](const SysNotification& notice) {
            out << notice.name << " " << SysDescribe(notice.userInfo) << std::endl;
            ++seen;
        });
    SysPortSetClientIdentity({ArenactlBundleIdentifier, "1", ""});
    center->startDelivery();
    // Say so once arenad counts this process among its listeners, so that nothing posted after it is missed.
    if (auto client = connected(false, err)) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Each round asks for the status and looks for this process's number in listeners. If the
        // number is 412 and the answer lists 88 and 412, heard turns true and the loop ends
        // without the pause.
        for (bool heard = false; !heard && std::chrono::steady_clock::now() < deadline;) {
            Ref<LDResponse> answer = client->ask("ArenactlStatusRequest");
            if (const SysValue* listeners = answer ? answer->result["listeners"] : nullptr;
                listeners && listeners->array())
                for (const SysValue& process : *listeners->array())
                    heard = heard || process.int64Value() == ::getpid();
            if (!heard)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        out << "watching" << std::endl;
    } else {
        out << "watching; arenad is not running" << std::endl;
    }
    // The count is tested between turns of the main queue. With a count of 3 the loop ends at the
    // first test that finds seen at 3 or more; without one it has no end of its own.
    while (!count || seen < *count)
        SysMainQueue::runOnce(std::chrono::seconds(1));
    return 0;
}

} // namespace ludora::arenactl
