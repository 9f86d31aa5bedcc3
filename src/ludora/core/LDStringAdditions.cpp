#include "ludora/core/LDStringAdditions.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysString.h"

namespace ludora {

std::string _ldUUIDString() {
    return SysUUIDString();
}

std::string _ldQuotedString(std::string_view text) {
    std::string trimmed = SysStringByTrimmingWhitespaceAndNewlines(text);
    if (trimmed.empty())
        return {};
    auto locale = SysLocale::current();
    return SysFormat(LDLocalizedString("OPEN_QUOTE_1_STRING_2_CLOSE_QUOTE_3_FORMAT"), locale->quotationBeginDelimiter(),
                     trimmed, locale->quotationEndDelimiter());
}

std::string _ldLocaleSensitiveUppercaseString(std::string_view text) {
    return SysStringUppercase(text, *SysLocale::current());
}

std::optional<std::string> stringByAddingPercentEscapesIncludingReservedCharacters(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    return SysStringByAddingPercentEscapes(text, "!*'();:@&=+$,/?#[]");
}

} // namespace ludora
