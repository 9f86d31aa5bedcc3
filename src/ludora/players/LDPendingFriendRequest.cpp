#include "ludora/players/LDPendingFriendRequest.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

namespace {

std::optional<std::string> textOf(const SysDictionary& push, const char* key) {
    auto found = push.find(key);
    if (found == push.end() || !found->second.string())
        return std::nullopt;
    return *found->second.string();
}

/// A number, or a text read as one; nothing for other kinds.
const SysValue* numberOrTextOf(const SysDictionary& push, const char* key) {
    auto found = push.find(key);
    if (found == push.end())
        return nullptr;
    const SysValue& value = found->second;
    return value.isNumber() || value.string() || value.kind() == SysValue::Kind::Bool ? &value : nullptr;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isValidUTF8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        if (byte < 0x80)
            extra = 0;
        else if ((byte >> 5) == 0x6 && byte >= 0xC2)
            extra = 1;
        else if ((byte >> 4) == 0xE)
            extra = 2;
        else if ((byte >> 3) == 0x1E && byte <= 0xF4)
            extra = 3;
        else
            return false;
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += extra + 1;
    }
    return true;
}

/// Percent escapes decoded as UTF-8; none for a broken escape or bytes that are no UTF-8.
std::optional<std::string> percentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (!isValidUTF8(decoded))
        return std::nullopt;
    return decoded;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

LDPendingFriendRequest::LDPendingFriendRequest(const SysDictionary& push) {
    recipient = textOf(push, LDFriendRequestPushRecipientID);
    if (!recipient) {
        recipient = textOf(push, LDFriendRequestPushRecipient);
        if (recipient) {
            auto kind = textOf(push, LDFriendRequestPushRecipientKind);
            if (kind == "email")
                recipientKind = LDPendingFriendRequestRecipientKind::Email;
            else if (kind == "facebook")
                recipientKind = LDPendingFriendRequestRecipientKind::Facebook;
        }
    }
    originator = textOf(push, LDFriendRequestPushOriginatorID);
    originatorEmail = textOf(push, LDFriendRequestPushOriginatorEmail);
    message = textOf(push, LDFriendRequestPushMessage);
    requestID = textOf(push, LDFriendRequestPushRequestID);
    handle = textOf(push, LDFriendRequestPushHandle);
    if (const SysValue* count = numberOrTextOf(push, LDFriendRequestPushCount)) {
        shouldBadge = true;
        friendRequestCount = static_cast<std::uint32_t>(count->int64Value());
    }
    if (const SysValue* flag = numberOrTextOf(push, LDFriendRequestQuelboAccount))
        quelboAccount = flag->boolValue();
}

std::optional<SysDictionary> LDPendingFriendRequest::pushDictionaryForQuery(const std::optional<std::string>& query) {
    if (!query)
        return std::nullopt;
    std::optional<SysDictionary> pairs;
    for (const auto& component : split(*query, '&')) {
        auto parts = split(component, '=');
        if (parts.size() != 2 || component.empty())
            continue;
        auto value = percentDecoded(parts[1]);
        if (!value)
            continue;
        if (!pairs)
            pairs.emplace();
        (*pairs)[parts[0]] = std::move(*value);
    }
    return pairs;
}

Ref<LDPendingFriendRequest> LDPendingFriendRequest::createWithURLQuery(const std::optional<std::string>& query) {
    return make<LDPendingFriendRequest>(pushDictionaryForQuery(query).value_or(SysDictionary{}));
}

std::string LDPendingFriendRequest::description() const {
    return SysFormat("<%p> %@  (recipient:%@ originator:%@ originatorEmail:%@ requestID:%@ message:%@, handle:%@, "
                     "count:%d)",
                     static_cast<const void*>(this), className(), recipient, originator, originatorEmail, requestID,
                     message, handle, friendRequestCount);
}

} // namespace ludora
