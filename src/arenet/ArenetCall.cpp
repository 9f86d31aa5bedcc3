/*
 * Reads typed members out of a request's body, giving a handler nothing where the member is absent
 * or of another kind.
 */
#include "ArenetCall.h"

namespace ludora::arenet {

std::optional<std::string> ArenetCall::text(std::string_view name) const {
    const SysValue* value = field(name);
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

std::optional<std::vector<std::string>> ArenetCall::texts(std::string_view name, std::size_t most) const {
    const SysValue* value = field(name);
    if (!value || !value->array())
        return std::nullopt;
    std::vector<std::string> list;
    for (const SysValue& item : *value->array()) {
        // The limit counts texts kept, not items seen: with `most` 2, the list 7, "a", "b", "c"
        // gives "a" and "b".
        if (list.size() >= most)
            break;
        if (const std::string* text = item.string())
            list.push_back(*text);
    }
    return list;
}

} // namespace ludora::arenet
