#pragma once

// Starting the user's own loopback service when it does not answer.

#include "ArenadServiceAddress.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenad {

/// The arenet program: LUDORA_ARENET, else beside this program, else the installed prefix's bin/arenet (from
/// libexec/ludora), else the build tree's.
std::optional<std::filesystem::path> ArenadServiceProgramPath();

/// Starts `arenet serve` under the service's start lock unless another process started it meanwhile, and waits
/// until it takes connections (LUDORA_DAEMON_START_TIMEOUT seconds, default 10). False, with the reason, when it
/// cannot be started.
bool ArenadStartLoopbackService(const ArenadServiceAddress& address, std::string* failure);

/// Runs `arenet` with `arguments` and waits for it; its exit status, or none when it cannot be run.
std::optional<int> ArenadRunServiceTool(const std::vector<std::string>& arguments, std::string* output = nullptr);

} // namespace ludora::arenad
