#include "ludora/core/records/LDHiddenSecrets.h"

#include "ludora/host/base/SysError.h"

#include <algorithm>
#include <cctype>

namespace ludora {

namespace {

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    auto found = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found != text.end();
}

SysDictionary hidingSecrets(const SysDictionary& entries) {
    SysDictionary copy;
    for (const auto& [key, value] : entries)
        copy.emplace(key, LDIsSecretKey(key) ? SysValue(LDHiddenSecretText) : LDHidingSecrets(value));
    return copy;
}

} // namespace

bool LDIsSecretKey(std::string_view key) {
    return key == "password" || containsIgnoringCase(key, "token") || containsIgnoringCase(key, "ticket");
}

SysValue LDHidingSecrets(const SysValue& value) {
    switch (value.kind()) {
    case SysValue::Kind::Dictionary:
        return hidingSecrets(*value.dictionary());
    case SysValue::Kind::Array: {
        SysArray items;
        for (const auto& item : *value.array())
            items.push_back(LDHidingSecrets(item));
        return items;
    }
    case SysValue::Kind::Error: {
        Ref<SysError> error = value.error();
        if (!error->userInfo())
            return value;
        return SysError::make(error->domain(), error->code(), hidingSecrets(*error->userInfo()));
    }
    default:
        return value;
    }
}

std::string LDDescriptionHidingSecrets(const SysValue& value) {
    if (value.isNull())
        return "(null)";
    return LDHidingSecrets(value).description();
}

} // namespace ludora
