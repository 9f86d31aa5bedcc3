#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// The number as it is dialled: its digits and the characters "+", "*", "#", "," and ";" only.
std::string SysPhoneNumberUnformatted(std::string_view text);
/// The number written for reading, "(555) 123-4567", "1 (555) 123-4567", "+1 (555) 123-4567",
/// "123-4567" or "+44 20 7946 0958" (other international numbers in groups); none for a number of
/// no form known here.
std::optional<std::string> SysPhoneNumberFormatted(std::string_view text);

} // namespace ludora
