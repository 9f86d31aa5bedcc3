#pragma once

// The made-up players' records for scripts/run (Seed.cpp).

#include <cstdint>
#include <string>
#include <vector>

namespace fourinarow::Seed {

int player(const std::string& account, const std::vector<std::int64_t>& scores,
           const std::vector<std::string>& friends);
int acceptFriends(const std::string& account);

} // namespace fourinarow::Seed
