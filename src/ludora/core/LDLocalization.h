#pragma once

#include "ludora/host/base/SysBundle.h"

#include <optional>
#include <string>
#include <string_view>

namespace ludora {

/// The library's own resources: "<system root>/share/ludora" of an installed library, else the resource
/// folder of the build tree, else the folder named by LUDORA_RESOURCES. Made once.
Ref<SysBundle> LDLudoraBundle();

/// The text of `key` in `table` (empty: the default table) of `bundle`; the key itself when the table lacks
/// it; one space while the application draws its launch snapshot. Every text of the library comes this way.
std::string LDGetLocalizedStringFromTableInBundle(std::string_view key, std::string_view table,
                                                  const Ref<SysBundle>& bundle);

/// The text of `key` in the default table of the library's bundle.
inline std::string LDLocalizedString(std::string_view key) {
    return LDGetLocalizedStringFromTableInBundle(key, {}, LDLudoraBundle());
}

/// The text of `key` in `table` (empty: "Localizable") of `bundle` in `language` ("de", "de-DE"), or by the
/// host's own choice of language when none is given. The language is matched against the bundle's own
/// localisations; `value` answers for a key that the table lacks.
std::string _ldLocalizedStringForKeyValueTableLanguage(const Ref<SysBundle>& bundle, std::string_view key,
                                                       std::string_view value, std::string_view table,
                                                       const std::optional<std::string>& language);

} // namespace ludora
