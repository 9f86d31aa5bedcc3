#include "ludora/players/LDPendingFriendRequest.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysString.h"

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

/// Percent escapes decoded as UTF-8; none for a broken escape or bytes that are no UTF-8.
std::optional<std::string> percentDecoded(const std::string& text) {
    std::optional<std::string> decoded = SysStringByRemovingPercentEscapes(text);
    if (!decoded || !SysStringIsValidUTF8(*decoded))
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
