#pragma once

#include "ludora/host/base/SysValue.h"

#include <string>
#include <string_view>

namespace ludora::arenad {

/// A member of a dictionary, or nullptr.
inline const SysValue* ArenadMember(const SysDictionary& map, std::string_view key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

/// A member that is a text, or the empty text.
inline std::string ArenadText(const SysDictionary& map, std::string_view key) {
    const SysValue* value = ArenadMember(map, key);
    return value && value->string() ? *value->string() : std::string();
}

} // namespace ludora::arenad
