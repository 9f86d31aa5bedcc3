#include "ludora/host/contacts/SysPhoneNumber.h"

#include <algorithm>
#include <cctype>

namespace ludora {

std::string SysPhoneNumberUnformatted(std::string_view text) {
    std::string number;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || std::string_view("+*#,;").find(c) != std::string_view::npos)
            number += c;
    return number;
}

std::optional<std::string> SysPhoneNumberFormatted(std::string_view text) {
    std::string number = SysPhoneNumberUnformatted(text);
    const bool digitsOnly =
        !number.empty() && std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    if (digitsOnly && number.size() == 7)
        return number.substr(0, 3) + "-" + number.substr(3);
    if (digitsOnly && number.size() == 10)
        return "(" + number.substr(0, 3) + ") " + number.substr(3, 3) + "-" + number.substr(6);
    if (digitsOnly && number.size() == 11 && number[0] == '1')
        return "1 (" + number.substr(1, 3) + ") " + number.substr(4, 3) + "-" + number.substr(7);
    if (number.size() == 12 && number.starts_with("+1") &&
        std::all_of(number.begin() + 1, number.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "+1 (" + number.substr(2, 3) + ") " + number.substr(5, 3) + "-" + number.substr(8);
    if (number.size() > 4 && number[0] == '+' &&
        std::all_of(number.begin() + 1, number.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // "+CC" (two digits) then groups of four, the first group taking what is left over
        std::string digits = number.substr(3), grouped = number.substr(0, 3);
        std::size_t first = digits.size() % 4 == 0 ? 4 : digits.size() % 4;
        if (digits.size() > 4 && first < 2)
            first += 4;
        grouped += " " + digits.substr(0, first);
        for (std::size_t at = first; at < digits.size(); at += 4)
            grouped += " " + digits.substr(at, 4);
        return grouped;
    }
    return std::nullopt;
}

} // namespace ludora
