/*
 * Turns one request into one reply: it finds the operation, checks the size, decodes the body,
 * identifies the caller from the bearer token, checks access and runs the handler. Each stage
 * fills in the ArenetCall that the handler receives, and a failing stage answers at once with a
 * small property list that holds a status and perhaps a reason. The database lock is held just
 * while the caller is identified.
 */
#include "ArenetDispatcher.h"

#include "ArenetDevices.h"
#include "ArenetOperations.h"
#include "ArenetService.h"
#include "ArenetWire.h"

#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"

namespace ludora::arenet {

namespace {

// An empty reason and a null result are left out of the map instead of being sent as empty values.
// If the full answer cannot be encoded, the caller still gets a status, under HTTP 500.
ArenetOperationReply reply(int httpStatus, const ArenetAnswer& answer) {
    SysDictionary map{{"status", answer.status}};
    if (!answer.reason.empty())
        map.emplace("reason", answer.reason);
    if (!answer.result.isNull())
        map.emplace("result", answer.result);
    for (const auto& [key, value] : answer.extras)
        map.emplace(key, value);
    auto bytes = encodeAnswer(map);
    if (!bytes)
        return {500, ArenetDispatcher::statusOnly(ArenetStatus::Internal, "the answer cannot be written")};
    return {httpStatus, std::move(*bytes)};
}

ArenetOperationReply refuse(int httpStatus, int status, const std::string& reason) {
    return {httpStatus, ArenetDispatcher::statusOnly(status, reason)};
}

// Reads {"header": map, "body": any} from the bytes; false for anything else.
bool readBody(const SysData& bytes, ArenetCall& call) {
    if (bytes.empty())
        return true; // no header and no body
    // These bound the decoder's work on input from outside: nesting up to 32 levels and 100000
    // items, whatever the operation is. The operation's own size limit has been checked before
    // this point.
    SysReadLimits limits;
    limits.maxBytes = ArenetPhotoBodyLimit;
    limits.maxDepth = 32;
    limits.maxItems = 100000;
    auto value = SysPropertyList::valueFromData(bytes, SysPropertyList::Format::Binary, nullptr, limits);
    if (!value || !value->dictionary())
        return false;
    // Header and body are each optional, and other keys are ignored. A header that is present but
    // is not a map makes the whole request unreadable.
    if (const SysValue* header = (*value)["header"]) {
        if (!header->dictionary())
            return false;
        call.header = *header->dictionary();
    }
    if (const SysValue* body = (*value)["body"])
        call.body = *body;
    return true;
}

} // namespace

std::string ArenetDispatcher::bearerToken(const std::string& authorization) {
    static const std::string scheme = "Bearer ";
    // The scheme is matched exactly, case included. "Bearer abc" gives "abc", while "bearer abc"
    // and "Bearer " with nothing after it both give an empty token, which the dispatcher treats as
    // no token at all.
    if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0)
        return {};
    return authorization.substr(scheme.size());
}

SysData ArenetDispatcher::statusOnly(int status, const std::string& reason) {
    SysDictionary map{{"status", status}};
    if (!reason.empty())
        map.emplace("reason", reason);
    return SysPropertyList::dataFromValue(map, SysPropertyList::Format::Binary).value_or(SysData());
}

ArenetOperationReply ArenetDispatcher::answer(ArenetService& service, const ArenetOperationRequest& request) {
    const ArenetOperation* operation = ArenetOperations::find(request.key);
    if (!operation)
        return refuse(404, ArenetStatus::Internal, "unknown operation");
    // Checked before decoding, so an oversized body costs no parsing.
    if (request.body.size() > operation->bodyLimit)
        return refuse(413, ArenetStatus::InvalidParameter, "the body is too large");
    ArenetCall call{service, request.key};
    call.bundleID = request.bundleID;
    call.bundleVersion = request.bundleVersion;
    call.deviceID = request.deviceID;
    call.reachedHost = request.reachedHost;
    // Read once, so redeeming the token and the handler work from the same moment.
    call.now = SysDate::now().secondsSince1970;
    if (!readBody(request.body, call))
        return refuse(400, ArenetStatus::InvalidParameter, "the body is not an operation");
    try {
        call.token = bearerToken(request.authorization);
        if (!call.token.empty()) {
            // The guard ends with this block, before the handler runs. The lock is a plain
            // std::mutex, so a handler that takes it would deadlock if it were still held here.
            std::lock_guard guard(service.database().lock());
            // A token that does not redeem is not refused at this point: the account stays empty,
            // and an operation that needs no account still runs.
            if (auto grant = ArenetAccounts::redeem(service.database(), call.token, call.now)) {
                call.account = std::move(grant->account);
                call.passwordChecked = grant->passwordChecked;
                // Other players reach this device by the push token that the service keeps for it.
                ArenetDevices::note(service.database(), call.account->id, call.deviceID);
                service.relay().noteReached(call.account->id, call.deviceID, call.reachedHost);
            }
        }
        if (operation->access == ArenetAccess::Account) {
            if (!call.account)
                return refuse(401, ArenetStatus::NotAuthenticated, "no valid token");
            // A refusal of 0 means that the account may go on. Any other value is sent as the
            // status under HTTP 200, unlike the 401 for a missing or invalid token, because here
            // the caller was recognised.
            if (int refusal = call.account->refusal())
                return refuse(200, refusal,
                              std::string("the account is ") + ArenetAccounts::nameOf(call.account->state));
        }
        ArenetAnswer answer = operation->handler(call);
        return reply(answer.httpStatus, answer);
    } catch (const std::exception& error) {
        // The details go to the log, and the caller is told just that the service failed. Errors
        // from redeeming the token and noting the device land here as well as the handler's own.
        SysLog::write(std::string("arenet: ") + request.key + " failed: " + error.what());
        return refuse(200, ArenetStatus::Internal, "the service failed");
    }
}

} // namespace ludora::arenet
