/*
 * Answers questions about an error from its domain, code and user information. Lookups go through
 * userInfoValue(), which gives null for a missing dictionary and a missing key alike, so its
 * callers need one check.
 */
#include "ludora/host/base/SysError.h"

namespace ludora {

// The pointer refers into this error and is valid only while it lives.
const SysValue* SysError::userInfoValue(std::string_view key) const {
    if (!_userInfo)
        return nullptr;
    auto found = _userInfo->find(key);
    return found == _userInfo->end() ? nullptr : &found->second;
}

std::string SysError::localizedDescription() const {
    if (const SysValue* text = userInfoValue(SysLocalizedDescriptionKey); text && text->string())
        return *text->string();
    // For example, "(SysURLErrorDomain error -1001.)" ends the text of a timeout that brings no
    // description.
    return "The operation couldn't be completed. (" + _domain + " error " + std::to_string(_code) + ".)";
}

Ref<SysError> SysError::underlyingError() const {
    const SysValue* value = userInfoValue(SysUnderlyingErrorKey);
    return value ? value->error() : nullptr;
}

std::string SysError::description() const {
    std::string out = "Error Domain=" + _domain + " Code=" + std::to_string(_code);
    out += _userInfo ? " UserInfo=" + SysDescribe(*_userInfo) : " \"(null)\"";
    return out;
}

bool SysError::isEqual(const SysObject& other) const {
    // An object of an unrelated class gives a null cast and so compares unequal.
    auto* error = dynamic_cast<const SysError*>(&other);
    return error && *this == *error;
}

bool SysError::operator==(const SysError& other) const {
    return _domain == other._domain && _code == other._code && _userInfo == other._userInfo;
}

} // namespace ludora
