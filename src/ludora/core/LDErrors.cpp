#include "ludora/core/LDErrors.h"

#include "ludora/core/LDLocalization.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ludora {

namespace {

struct Description {
    std::int64_t code;
    const char* key;
};

constexpr Description kDescriptions[] = {
    {2, "ERROR_CANCELLED_DESCRIPTION"},
    {3, "ERROR_COMMUNICATIONSFAILURE_DESCRIPTION"},
    {4, "ERROR_USERDENIED_DESCRIPTION"},
    {5, "ERROR_INVALIDCREDENTIALS_DESCRIPTION"},
    {6, "ERROR_NOTAUTHENTICATED_DESCRIPTION"},
    {7, "ERROR_AUTHENTICATIONINPROGRESS_DESCRIPTION"},
    {8, "ERROR_INVALIDPLAYER_DESCRIPTION"},
    {9, "ERROR_SCORENOTSET_DESCRIPTION"},
    {10, "ERROR_PARENTALCONTROLSBLOCKED_DESCRIPTION"},
    {13, "ERROR_MATCHREQUESTINVALID_DESCRIPTION"},
    {14, "ERROR_UNDERAGE_DESCRIPTION"},
    {15, "ERROR_GAMEUNRECOGNIZED_DESCRIPTION"},
    {16, "ARENET_IS_NOT_SUPPORTED"},
    {17, "ERROR_INVALIDPARAMETER_DESCRIPTION"},
    {18, "ERROR_UNEXPECTEDCONNECTION_DESCRIPTION"},
};

/// Status codes of the service that do not mean a communications failure.
struct StatusMapping {
    LDErrorCode code;
    std::initializer_list<std::int64_t> statuses;
};

const StatusMapping kStatusMappings[] = {
    {LDErrorCode::NotAuthenticated, {5000, 5029, 5032, 5033, 5046, 5047, 5048}},
    {LDErrorCode::InvalidPlayer, {5005}},
    {LDErrorCode::GameUnrecognized, {5010, 5019}},
    {LDErrorCode::InvalidCredentials, {5011, 5012, 5023, 5034, 5072, 5073}},
    {LDErrorCode::Unknown, {5020, 5051, 5052}},
    {LDErrorCode::InvalidParameter,
     {5035, 5036, 5037, 5038, 5053, 5054, 5056, 5059, 5060, 5061, 5062, 5063, 5064, 5065, 5066, 5071}},
};

} // namespace

const char* LDErrorDescriptionKey(std::int64_t code) {
    for (const auto& entry : kDescriptions)
        if (entry.code == code)
            return entry.key;
    return "ERROR_UNKNOWN_DESCRIPTION";
}

LDErrorCode LDErrorCodeForServerCode(std::int64_t status) {
    if (status >= 5000 && status <= 5073)
        for (const auto& mapping : kStatusMappings)
            if (std::find(mapping.statuses.begin(), mapping.statuses.end(), status) != mapping.statuses.end())
                return mapping.code;
    return LDErrorCode::CommunicationsFailure;
}

Ref<SysError> userErrorForCodeUnderlyingError(std::int64_t code, Ref<SysError> underlyingError) {
    SysDictionary userInfo;
    const char* key = LDErrorDescriptionKey(code);
    // The lookup answers the key itself when the table lacks it; an error then goes without a description
    // of its own, so that the user reads the host's general one rather than the bare key.
    std::string text = LDGetLocalizedStringFromTableInBundle(key, {}, LDLudoraBundle());
    if (!text.empty() && text != key)
        userInfo[SysLocalizedDescriptionKey] = text;
    if (underlyingError)
        userInfo[SysUnderlyingErrorKey] = SysValue(std::move(underlyingError));
    return SysError::make(LDErrorDomain, code, std::move(userInfo));
}

Ref<SysError> userErrorForServerError(const Ref<SysError>& serverError) {
    if (!serverError)
        return nullptr;
    auto code = static_cast<std::int64_t>(LDErrorCodeForServerCode(serverError->code()));
    return userErrorForCodeUnderlyingError(code, serverError);
}

Ref<SysError> userErrorForServerCodeReason(std::int64_t status, const std::optional<std::string>& reason) {
    return userErrorForServerError(serverErrorForCodeWithReason(status, reason));
}

Ref<SysError> serverErrorForCodeWithUserInfo(std::int64_t status, std::optional<SysDictionary> userInfo) {
    return SysError::make(LDServerErrorDomain, status, std::move(userInfo));
}

Ref<SysError> serverErrorForCodeWithReason(std::int64_t status, const std::optional<std::string>& reason) {
    if (!reason)
        return serverErrorForCodeWithUserInfo(status, std::nullopt);
    return serverErrorForCodeWithUserInfo(status, SysDictionary{{SysLocalizedFailureReasonErrorKey, *reason}});
}

} // namespace ludora
