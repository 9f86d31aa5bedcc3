#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludora {

// Mailbox texts as people type and paste them: a bare address ("ada@example.org"), a name with the
// address in angle brackets ("Ada Lovelace <ada@example.org>", the name maybe in quotes) or an
// address with a comment ("ada@example.org (Ada)"). A nickname is a bare address without an at sign.

/// The address alone, trimmed; none for a text without one.
std::optional<std::string> SysMailAddressBare(std::string_view text);
/// The display name, or else the comment, without its quotes; none when the text has neither.
std::optional<std::string> SysMailAddressDisplayName(std::string_view text);
/// `"name" <address>`, the name's quotes and backslashes escaped; the address alone when the name is empty.
std::string SysMailAddressWithDisplayName(std::string_view name, std::string_view address);
/// Whether the two texts name the same mailbox (or nickname): their bare addresses are equal when
/// letter case is ignored. A text without an address equals nothing.
bool SysMailAddressesAreEqual(std::string_view a, std::string_view b);

} // namespace ludora
