#include "ludora/players/requests/LDSendFriendRequestDataRequest.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/players/LDPlayer.h"

namespace ludora {

namespace {

const char* resultsKeyOf(LDFriendRequestRecipientType type) {
    switch (type) {
    case LDFriendRequestRecipientType::Aliases:
        return LDFriendRequestAliasResults;
    case LDFriendRequestRecipientType::EmailAddresses:
        return LDFriendRequestEmailAddressResults;
    default:
        return LDFriendRequestPlayerIDResults;
    }
}

SysArray arrayUnder(const SysValue& dictionary, const char* key) {
    const SysValue* member = dictionary[key];
    return member && member->array() ? *member->array() : SysArray{};
}

std::string kindName(const SysValue& value) {
    if (value.array())
        return "SysArray";
    if (value.dictionary())
        return "SysDictionary";
    return value.isNull() ? "(null)" : "SysValue";
}

} // namespace

std::optional<SysDictionary> LDSendFriendRequestDataRequest::request() const {
    SysDictionary body;
    if (rid)
        body["rid"] = *rid;
    if (message)
        body[LDFriendRequestMessage] = *message;
    switch (recipientType) {
    case LDFriendRequestRecipientType::Aliases:
        body[LDFriendRequestAliases] = recipients;
        break;
    case LDFriendRequestRecipientType::EmailAddresses:
        body[LDFriendRequestEmailAddresses] = recipients;
        break;
    case LDFriendRequestRecipientType::Mixed:
        if (const SysDictionary* mix = recipients.dictionary())
            for (const auto& [name, value] : *mix)
                body[name] = value;
        break;
    default: {
        SysArray identifiers;
        if (const SysArray* players = recipients.array())
            for (const auto& item : *players)
                if (auto player = item.object<LDPlayer>())
                    identifiers.emplace_back(player->playerID());
        body[LDFriendRequestPlayerIDs] = std::move(identifiers);
    }
    }
    return body;
}

void LDSendFriendRequestDataRequest::handleResponseFromServer(const Ref<LDResponse>& response) {
    if (response) {
        if (recipientType == LDFriendRequestRecipientType::Mixed) {
            results = response->result;
        } else {
            const SysValue* kind = response->result[resultsKeyOf(recipientType)];
            results = kind ? *kind : SysValue();
        }
        response->error = errorForResponse(*response);
    }
    LDDataRequest::handleResponseFromServer(response);
}

void LDSendFriendRequestDataRequest::processResultsErrorDictForKeyRecipients(const SysArray& results,
                                                                             SysDictionary& errors,
                                                                             const std::string& key,
                                                                             const SysArray& recipients) {
    SysArray list;
    auto found = errors.find(key);
    const bool madeHere = found == errors.end();
    if (!madeHere && found->second.array())
        list = *found->second.array();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const SysValue* status = results[i][LDErrorCodeKey];
        std::int64_t code = status ? status->int64Value() : 0;
        // A result beyond the recipients sent names nobody, so it cannot become a recipient's error.
        if (code == 0 || i >= recipients.size())
            continue;
        list.emplace_back(
            serverErrorForCodeWithUserInfo(code, SysDictionary{{LDErrorInvalidRecipient, recipients[i]}}));
    }
    if (!madeHere || !list.empty())
        errors[key] = std::move(list);
}

Ref<SysError> LDSendFriendRequestDataRequest::errorForResponse(const LDResponse& response) const {
    SysDictionary errors;
    auto expect = [&](bool ok, const char* expected) {
        if (!ok)
            LD_LOG(LDLogBitError, "Unexpected result type. Got %@ expected %@", kindName(results), expected);
        return ok;
    };
    switch (recipientType) {
    case LDFriendRequestRecipientType::Players:
    case LDFriendRequestRecipientType::Aliases:
    case LDFriendRequestRecipientType::EmailAddresses:
        if (expect(results.array() != nullptr, "SysArray"))
            processResultsErrorDictForKeyRecipients(*results.array(), errors, resultsKeyOf(recipientType),
                                                    recipients.array() ? *recipients.array() : SysArray{});
        break;
    case LDFriendRequestRecipientType::Mixed:
        if (expect(results.dictionary() != nullptr, "SysDictionary")) {
            processResultsErrorDictForKeyRecipients(arrayUnder(results, LDFriendRequestEmailAddressResults), errors,
                                                    LDFriendRequestEmailAddressResults,
                                                    arrayUnder(recipients, LDFriendRequestEmailAddresses));
            processResultsErrorDictForKeyRecipients(arrayUnder(results, LDFriendRequestAliasResults), errors,
                                                    LDFriendRequestAliasResults,
                                                    arrayUnder(recipients, LDFriendRequestAliases));
            processResultsErrorDictForKeyRecipients(arrayUnder(results, LDFriendRequestPlayerIDResults), errors,
                                                    LDFriendRequestPlayerIDResults,
                                                    arrayUnder(recipients, LDFriendRequestPlayerIDs));
        }
        break;
    default:
        LD_LOG(LDLogBitError, "invalid recipientType: %d", static_cast<std::int32_t>(recipientType));
    }
    if (errors.empty())
        return response.error;
    if (response.error) {
        SysDictionary info = response.error->userInfo() ? *response.error->userInfo() : SysDictionary{};
        info[LDErrorUnderlyingErrors] = errors;
        return make<SysError>(response.error->domain(), response.error->code(), std::move(info));
    }
    const SysArray& first = *errors.begin()->second.array();
    std::int64_t code = first.front().error()->code();
    return userErrorForServerError(
        serverErrorForCodeWithUserInfo(code, SysDictionary{{LDErrorUnderlyingErrors, errors}}));
}

} // namespace ludora
