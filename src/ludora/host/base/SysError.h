#pragma once

#include "ludora/host/base/SysValue.h"

#include <optional>
#include <string>

namespace ludora {

/// A failure: a domain, a code and optional user information (absent differs from empty).
class SysError : public SysObject {
public:
    SysError(std::string domain, std::int64_t code, std::optional<SysDictionary> userInfo = std::nullopt)
        : _domain(std::move(domain))
        , _code(code)
        , _userInfo(std::move(userInfo)) {}

    static Ref<SysError> make(std::string domain, std::int64_t code,
                              std::optional<SysDictionary> userInfo = std::nullopt) {
        return std::make_shared<SysError>(std::move(domain), code, std::move(userInfo));
    }

    const std::string& domain() const { return _domain; }
    std::int64_t code() const { return _code; }
    const std::optional<SysDictionary>& userInfo() const { return _userInfo; }
    /// A member of the user information, or nullptr.
    const SysValue* userInfoValue(std::string_view key) const;

    std::string localizedDescription() const;
    Ref<SysError> underlyingError() const;

    std::string description() const override;
    bool isEqual(const SysObject& other) const override;
    bool operator==(const SysError& other) const;

    bool is(std::string_view domain, std::int64_t code) const { return _domain == domain && _code == code; }

private:
    std::string _domain;
    std::int64_t _code;
    std::optional<SysDictionary> _userInfo;
};

// User-information keys that the host gives meaning to.
inline constexpr const char* SysLocalizedDescriptionKey = "SysLocalizedDescription";
inline constexpr const char* SysUnderlyingErrorKey = "SysUnderlyingError";
inline constexpr const char* SysLocalizedFailureReasonErrorKey = "SysLocalizedFailureReason";

// Domains of the host's own errors.
/// Result codes of the port layer (the codes of kernel messages).
inline constexpr const char* SysKernelErrorDomain = "SysKernelErrorDomain";
/// Failures of URL loading.
inline constexpr const char* SysURLErrorDomain = "SysURLErrorDomain";
inline constexpr std::int64_t SysURLErrorUnknown = -1;
inline constexpr std::int64_t SysURLErrorCancelled = -999;
inline constexpr std::int64_t SysURLErrorTimedOut = -1001;
inline constexpr std::int64_t SysURLErrorCannotFindHost = -1003;
inline constexpr std::int64_t SysURLErrorCannotConnectToHost = -1004;
inline constexpr std::int64_t SysURLErrorNetworkConnectionLost = -1005;
inline constexpr std::int64_t SysURLErrorResourceUnavailable = -1008;
inline constexpr std::int64_t SysURLErrorNotConnectedToInternet = -1009;
inline constexpr std::int64_t SysURLErrorBadServerResponse = -1011;
inline constexpr std::int64_t SysURLErrorSecureConnectionFailed = -1200;
inline constexpr std::int64_t SysURLErrorServerCertificateUntrusted = -1202;
/// Failures of the operating system, with errno as code.
inline constexpr const char* SysPOSIXErrorDomain = "SysPOSIXErrorDomain";

} // namespace ludora
