#pragma once

// Turns one POST /v1/op/<key> into its answer: reads the body, checks the
// token, runs the handler of the key and writes the answer map. Every request
// gets an answer map, whatever went wrong.

#include "ludora/host/base/SysValue.h"

#include <string>

namespace ludora::arenet {

class ArenetService;

struct ArenetOperationRequest {
    std::string key;
    std::string authorization; // the whole Authorization header
    std::string bundleID;
    std::string bundleVersion;
    std::string deviceID;
    /// The IPv4 address (network byte order) that the client's connection reached; 0 when unknown.
    std::uint32_t reachedHost = 0;
    SysData body;
};

struct ArenetOperationReply {
    int httpStatus = 200;
    SysData body; // the answer map in the binary form
};

class ArenetDispatcher {
public:
    static ArenetOperationReply answer(ArenetService& service, const ArenetOperationRequest& request);
    /// The bearer token of an Authorization header; empty when there is none.
    static std::string bearerToken(const std::string& authorization);
    /// An answer map that carries only a status.
    static SysData statusOnly(int status, const std::string& reason);
};

} // namespace ludora::arenet
