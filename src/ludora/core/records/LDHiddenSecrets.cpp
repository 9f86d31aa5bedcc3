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

using SecretTest = bool (*)(std::string_view key);

SysValue hiding(const SysValue& value, SecretTest isSecret);

SysDictionary hidingSecrets(const SysDictionary& entries, SecretTest isSecret) {
    SysDictionary copy;
    for (const auto& [key, value] : entries)
        copy.emplace(key, isSecret(key) ? SysValue(LDHiddenSecretText) : hiding(value, isSecret));
    return copy;
}

SysValue hiding(const SysValue& value, SecretTest isSecret) {
    switch (value.kind()) {
    case SysValue::Kind::Dictionary:
        return hidingSecrets(*value.dictionary(), isSecret);
    case SysValue::Kind::Array: {
        SysArray items;
        for (const auto& item : *value.array())
            items.push_back(hiding(item, isSecret));
        return items;
    }
    case SysValue::Kind::Error: {
        Ref<SysError> error = value.error();
        if (!error->userInfo())
            return value;
        return SysError::make(error->domain(), error->code(), hidingSecrets(*error->userInfo(), isSecret));
    }
    default:
        return value;
    }
}

} // namespace

bool LDIsSecretKey(std::string_view key) {
    return key == "password" || containsIgnoringCase(key, "token") || containsIgnoringCase(key, "ticket");
}

SysValue LDHidingSecrets(const SysValue& value) {
    return hiding(value, &LDIsSecretKey);
}

std::string LDDescriptionHidingSecrets(const SysValue& value) {
    if (value.isNull())
        return "(null)";
    return LDHidingSecrets(value).description();
}

bool LDIsPushSecretKey(std::string_view key) {
    return key == "s" || key == "r" || key == "P" || LDIsSecretKey(key);
}

SysValue LDHidingPushSecrets(const SysValue& value) {
    return hiding(value, &LDIsPushSecretKey);
}

std::string LDDescriptionHidingPushSecrets(const SysValue& value) {
    if (value.isNull())
        return "(null)";
    return LDHidingPushSecrets(value).description();
}

} // namespace ludora
