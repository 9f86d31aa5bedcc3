#pragma once

// What the port sources and the launcher use of the process's port table.

#include "ludora/host/ports/SysPort.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ludora {

/// Calls `wake` (on the thread that delivers) each time a message arrives on a
/// receive right, and once at once when messages are already waiting. An empty
/// function stops it. False for a name that is no receive right.
bool SysPortSetArrivalHandler(SysPortName receiveRight, std::function<void()> wake);
/// Takes the next message of a receive right without waiting.
bool SysPortTryReceive(SysPortName receiveRight, SysReceivedMessage& message);

/// Calls `onDeath` once, on the thread that sees it, when the send right's port
/// dies; at once when it is already dead or unknown. Answers a token for SysPortUnwatchDeath.
std::uint64_t SysPortWatchDeath(SysPortName sendRight, std::function<void()> onDeath);
void SysPortUnwatchDeath(SysPortName sendRight, std::uint64_t token);

/// What a process tells the daemon of itself unless it says otherwise: its main bundle.
SysPortClientIdentity SysPortMainBundleIdentity();
/// The launcher registered for a service, if any.
bool SysPortLauncherFor(const std::string& serviceName, std::vector<std::string>* arguments);
/// Starts the daemon of a service and waits until it listens (or gives up).
SysKernReturn SysPortStartDaemon(const std::string& serviceName);

} // namespace ludora
