#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// A new UUID in its 36-character text form.
std::string _ldUUIDString();

/// `text` without white space at its ends, between the current locale's quotation marks, in the user's
/// language's form; "" when nothing is left.
std::string _ldQuotedString(std::string_view text);

/// `text` upper-cased by the rules of the current locale.
std::string _ldLocaleSensitiveUppercaseString(std::string_view text);

/// `text`'s UTF-8 bytes percent-escaped for use inside a URL's component: "!*'();:@&=+$,/?#[]" and "%" are
/// escaped as well as what URLs never allow. None for an empty text.
std::optional<std::string> stringByAddingPercentEscapesIncludingReservedCharacters(std::string_view text);

} // namespace ludora
