#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace ludora {

/// The processes of this user whose program is arenad and whose environment names the device folder `home`.
std::vector<pid_t> LDArenadProcessesOf(const std::string& home);

} // namespace ludora
