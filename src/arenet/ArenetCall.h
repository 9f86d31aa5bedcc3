#pragma once

// One operation as a handler sees it, and the answer it gives.

#include "ArenetAccounts.h"

#include "ludora/host/base/SysValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora::arenet {

class ArenetService;
struct ArenetGame;

struct ArenetCall {
    ArenetService& service;
    std::string key;
    /// The account of the caller's token; none when the caller holds no valid token.
    std::optional<ArenetAccount> account;
    std::string token;
    double passwordChecked = 0; // when the token's holder last typed the password
    SysDictionary header;       // the library's request header
    SysValue body;              // the request's body; null when there is none
    std::string bundleID;       // the calling game, as arenad says
    std::string bundleVersion;
    std::string deviceID;
    /// The IPv4 address (network byte order) at which the caller reached the service; 0 when unknown.
    std::uint32_t reachedHost = 0;
    double now = 0;

    /// The account, for operations that the table lets through only with one.
    const ArenetAccount& caller() const { return *account; }
    /// The body's member, or nullptr when the body is no dictionary or lacks it.
    const SysValue* field(std::string_view name) const { return body[name]; }
    std::optional<std::string> text(std::string_view name) const;
    /// A list of texts; members of another kind are skipped. None when absent or no list.
    std::optional<std::vector<std::string>> texts(std::string_view name, std::size_t most = 1000) const;
};

struct ArenetAnswer {
    int status = 0;       // 0, or the service's status code
    std::string reason;   // for logs
    SysValue result;      // a record's map, a list of them or a plain value
    SysDictionary extras; // named extras beside the result
    int httpStatus = 200;

    /// A successful answer that carries `result`.
    static ArenetAnswer success(SysValue result) {
        ArenetAnswer answer;
        answer.result = std::move(result);
        return answer;
    }
    static ArenetAnswer failure(int status, std::string reason) {
        ArenetAnswer answer;
        answer.status = status;
        answer.reason = std::move(reason);
        return answer;
    }
};

// The statuses that the service answers with, by what went wrong.
namespace ArenetStatus {
inline constexpr int NotAuthenticated = 5000; // no account, or the password must be typed again
inline constexpr int InvalidPlayer = 5005;
inline constexpr int UnknownGame = 5010;
inline constexpr int WrongPassword = 5011;
inline constexpr int Internal = 5020;
inline constexpr int TooManyTries = 5034;
inline constexpr int InvalidParameter = 5035;
inline constexpr int InvalidAddress = 5036;
inline constexpr int AddressTaken = 5037;
inline constexpr int Forbidden = 5053;
inline constexpr int NoVerifiedAddress = 5050;
} // namespace ArenetStatus

} // namespace ludora::arenet
