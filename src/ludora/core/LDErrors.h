#pragma once

#include "ludora/host/base/SysError.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

/// Every error that reaches a game's completion handler.
inline constexpr const char* LDErrorDomain = "LDErrorDomain";
/// A raw status code of the online service.
inline constexpr const char* LDServerErrorDomain = "LDServerErrorDomain";
/// Errors of the peer-to-peer session.
inline constexpr const char* LDSessionErrorDomain = "org.ludora.session";
/// Errors of the voice chat service.
inline constexpr const char* LDVoiceChatServiceErrorDomain = "LDVoiceChatServiceErrorDomain";

/// The codes of LDErrorDomain.
enum class LDErrorCode : std::int64_t {
    Unknown = 1,
    Cancelled = 2,
    CommunicationsFailure = 3,
    UserDenied = 4,
    InvalidCredentials = 5,
    NotAuthenticated = 6,
    AuthenticationInProgress = 7,
    InvalidPlayer = 8,
    ScoreNotSet = 9,
    ParentalControlsBlocked = 10,
    Reserved11 = 11,
    Reserved12 = 12,
    MatchRequestInvalid = 13,
    Underage = 14,
    GameUnrecognized = 15,
    NotSupported = 16,
    InvalidParameter = 17,
    UnexpectedConnection = 18,
};

/// User-information key: the server errors of the recipients that a friend request did not reach.
inline constexpr const char* LDErrorUnderlyingErrors = "LDErrorUnderlyingErrors";
/// User-information key of such a server error: the recipient.
inline constexpr const char* LDErrorInvalidRecipient = "LDErrorInvalidRecipient";
// Keys of the service's answers.
inline constexpr const char* LDErrorCodeKey = "status";
inline constexpr const char* LDErrorInfoKey = "error-info";
inline constexpr const char* LDErrorMessageKey = "message";

/// The strings-table key of a code's description.
const char* LDErrorDescriptionKey(std::int64_t code);
/// The library's code for a status code of the service.
LDErrorCode LDErrorCodeForServerCode(std::int64_t status);

/// An error of LDErrorDomain with `code`, its description in the user's language at this moment, and
/// `underlyingError` when one is given. Its user information exists even when empty.
Ref<SysError> userErrorForCodeUnderlyingError(std::int64_t code, Ref<SysError> underlyingError = nullptr);
inline Ref<SysError> userErrorForCodeUnderlyingError(LDErrorCode code, Ref<SysError> underlyingError = nullptr) {
    return userErrorForCodeUnderlyingError(static_cast<std::int64_t>(code), std::move(underlyingError));
}
/// The user error for a server error's code, with the server error as underlying error. The server error's
/// domain is not examined. None for none.
Ref<SysError> userErrorForServerError(const Ref<SysError>& serverError);
/// The user error of a status code and the service's reason, if any.
Ref<SysError> userErrorForServerCodeReason(std::int64_t status, const std::optional<std::string>& reason);
/// An error of LDServerErrorDomain with the status code and the given user information.
Ref<SysError> serverErrorForCodeWithUserInfo(std::int64_t status, std::optional<SysDictionary> userInfo);
/// An error of LDServerErrorDomain; the reason, when given, as its failure reason.
Ref<SysError> serverErrorForCodeWithReason(std::int64_t status, const std::optional<std::string>& reason);

} // namespace ludora
