/*
 * Sends one operation to the service as a binary property list and turns whatever comes back, or
 * the lack of it, into an answer object of the class that the key's shape asks for. ArenadForward
 * checks the encoded size before the link is used, then sorts the reply by outcome, by whether its
 * body can be read, and by status, in that order. ArenadAnswerFromReply makes the records and maps
 * the service's status to an error. Requests that fail earlier leave through a shared lambda, and
 * sign-in answers get their player limits on both routes.
 */
#include "ArenadForwarding.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/records/LDAuthenticateResponse.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/base/SysPropertyList.h"

namespace ludora::arenad {

namespace {

// The player limits every sign-in answer carries when the service names none.
constexpr std::uint32_t DefaultPeerToPeerPlayers = 4;
constexpr std::uint32_t DefaultHostedPlayers = 16;
constexpr std::uint32_t DefaultTurnBasedPlayers = 16;

// Puts the reason into a copy of the error's user info and makes a new error from it, so domain
// and code stay those that userErrorForCodeUnderlyingError chose.
Ref<SysError> libraryError(LDErrorCode code, const std::string& reason) {
    Ref<SysError> error = userErrorForCodeUnderlyingError(code);
    SysDictionary info = error->userInfo().value_or(SysDictionary());
    info[SysLocalizedFailureReasonErrorKey] = reason;
    return SysError::make(error->domain(), error->code(), std::move(info));
}

// A service status for an HTTP status whose body told none.
std::optional<std::int64_t> statusOfHTTP(unsigned http) {
    if (http == 200)
        return 0;
    if (http == 401)
        return 5000;
    // For any other HTTP status, 500 for instance, the body's own "status" has to decide; if it
    // has none, ArenadForward makes the error.
    return std::nullopt;
}

// Also runs with an empty reply when a sign-in fails, so that even a failed answer carries usable
// limits.
void fillSignInAnswer(LDAuthenticateResponse& answer, const SysDictionary& reply) {
    SysValue all(reply);
    if (const SysValue* limits = all["limits"]; limits && limits->dictionary()) {
        SysValue table(*limits->dictionary());
        auto take = [&](const char* key, std::uint32_t& into) {
            // A limit of 0 or -1, or one that is no number, leaves the field untouched, and the
            // default below then fills it if it is still zero.
            if (const SysValue* value = table[key]; value && value->isNumber() && value->int64Value() > 0)
                into = static_cast<std::uint32_t>(value->int64Value());
        };
        take("maxPlayersP2P", answer.maxPlayersP2P);
        take("maxPlayersHosted", answer.maxPlayersHosted);
        take("maxPlayersTurnBased", answer.maxPlayersTurnBased);
    }
    if (!answer.maxPlayersP2P)
        answer.maxPlayersP2P = DefaultPeerToPeerPlayers;
    if (!answer.maxPlayersHosted)
        answer.maxPlayersHosted = DefaultHostedPlayers;
    if (!answer.maxPlayersTurnBased)
        answer.maxPlayersTurnBased = DefaultTurnBasedPlayers;
    if (auto* player = answer.result.object<LDInternalRepresentation>().get()) {
        if (auto id = player->valueForKey("playerID"); id && id->string())
            answer.playerID = *id->string();
    }
}

} // namespace

Ref<SysError> ArenadUnreachableError(const std::string& reason) {
    return SysError::make(SysURLErrorDomain, SysURLErrorNotConnectedToInternet,
                          SysDictionary{{SysLocalizedDescriptionKey, SysValue("The service cannot be reached.")},
                                        {SysLocalizedFailureReasonErrorKey, SysValue(reason)}});
}

// `status` must not be null. It comes in with what the HTTP status implied and leaves with the
// body's "status" if that is a number, so the body wins: HTTP 401 with a body status of 0 ends
// without an error.
Ref<LDResponse> ArenadAnswerFromReply(const ArenadAnswerShape& shape, const SysDictionary& reply,
                                      std::optional<std::int64_t>* status) {
    Ref<LDResponse> answer = shape.answer();
    SysValue all(reply);
    const SysValue* code = all["status"];
    if (code && code->isNumber())
        *status = code->int64Value();
    if (*status && **status != 0) {
        const SysValue* reason = all["reason"];
        answer->error = userErrorForServerCodeReason(
            **status, reason && reason->string() ? std::optional<std::string>(*reason->string()) : std::nullopt);
    }
    // The result is taken over even when an error was set above, so an answer can carry both.
    if (const SysValue* result = all["result"]) {
        answer->result = ArenadRecordsFromValue(*result, shape.result);
        // The named entries are turned into records in a copy of the map, which then replaces the
        // result. Entries the service left out are skipped, and entries the shape does not name
        // stay as they came.
        if (const SysDictionary* map = answer->result.dictionary(); map && !shape.resultEntries.empty()) {
            SysDictionary entries = *map;
            for (const auto& [key, kind] : shape.resultEntries)
                if (auto entry = entries.find(key); entry != entries.end())
                    entry->second = ArenadRecordsFromValue(entry->second, kind);
            answer->result = SysValue(std::move(entries));
        }
    }
    for (const auto& [key, kind] : shape.extras)
        if (const SysValue* extra = all[key])
            answer->setValueForKey(ArenadRecordsFromValue(*extra, kind), key);
    // This has to follow the result conversion above, because the player ID is read from the
    // record that it made.
    if (auto* signIn = dynamic_cast<LDAuthenticateResponse*>(answer.get()))
        fillSignInAnswer(*signIn, reply);
    return answer;
}

ArenadForwarded ArenadForward(ArenadLink& link, std::string_view key, const SysDictionary& header,
                              const std::optional<SysValue>& body, const ArenadCaller& caller,
                              const ArenadLink::Sent& sent) {
    const ArenadAnswerShape& shape = ArenadAnswerShapeForKey(key);
    ArenadForwarded forwarded;
    // Common exit for requests that are not sent, failed exchanges and unreadable bodies. It runs
    // `sent` so that a caller holding back its next request is released. The link is handed `sent`
    // as well, so after an exchange this may be the second call.
    auto failWith = [&](Ref<SysError> error) {
        forwarded.answer = shape.answer();
        forwarded.answer->error = std::move(error);
        if (auto* signIn = dynamic_cast<LDAuthenticateResponse*>(forwarded.answer.get()))
            fillSignInAnswer(*signIn, {});
        if (sent)
            sent();
        return forwarded;
    };

    // A body the service cannot carry is the caller's fault: nothing is sent.
    SysDictionary operation{{"header", SysValue(header)}};
    // A null body is left out just like a missing one, so the service cannot tell the two apart.
    if (body && !body->isNull())
        operation["body"] = *body;
    auto bytes = SysPropertyList::dataFromValue(SysValue(std::move(operation)), SysPropertyList::Format::Binary);
    // The limit is held against the encoded bytes, header included. For ordinary keys it is
    // 1048576 bytes, and an operation of exactly that size still passes.
    std::size_t largest = key == "ld-set-profile-image" ? ArenadLargestPhotoBody : ArenadLargestBody;
    if (!bytes)
        return failWith(libraryError(LDErrorCode::InvalidParameter, "the request cannot be carried"));
    if (bytes->size() > largest)
        return failWith(libraryError(LDErrorCode::InvalidParameter, "the request is too large"));

    ArenadLink::Request request;
    request.target = "/v1/op/" + std::string(key);
    request.body.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!caller.token.empty())
        request.headers.emplace_back("Authorization", "Bearer " + caller.token);
    request.headers.emplace_back("X-Ludora-Bundle", caller.identity.bundleIdentifier);
    request.headers.emplace_back("X-Ludora-Bundle-Version", caller.identity.bundleVersion);
    request.headers.emplace_back("X-Ludora-Device", caller.deviceIdentifier);
    ArenadLink::Reply reply = link.exchange(request, sent);

    if (reply.outcome == ArenadLink::Reply::Outcome::Unreachable) {
        SysLog::write("arenad: " + std::string(key) + ": " + reply.failure);
        // Must be set before failWith runs, since that returns a copy of `forwarded` and a later
        // change would not reach the caller.
        forwarded.unreachable = true;
        auto answer = failWith(ArenadUnreachableError(reply.failure));
        return answer;
    }
    if (reply.outcome == ArenadLink::Reply::Outcome::Failed) {
        SysLog::write("arenad: " + std::string(key) + ": " + reply.failure);
        return failWith(libraryError(LDErrorCode::CommunicationsFailure, reply.failure));
    }
    auto value =
        SysPropertyList::valueFromData(SysData(reply.body.data(), reply.body.size()), SysPropertyList::Format::Binary);
    // An empty body with a status other than 200 passes on with an empty reply, so that the HTTP
    // status decides: 401 becomes 5000, 413 an InvalidParameter error. An empty body with 200 is a
    // failure, and so is a body that holds no map, whatever the status.
    if (value && value->dictionary())
        forwarded.reply = *value->dictionary();
    else if (!reply.body.empty() || reply.status == 200)
        return failWith(libraryError(LDErrorCode::CommunicationsFailure,
                                     "unreadable answer (HTTP " + std::to_string(reply.status) + ")"));
    forwarded.status = statusOfHTTP(reply.status);
    forwarded.answer = ArenadAnswerFromReply(shape, forwarded.reply, &forwarded.status);
    // A 503 whose body is a map without a numeric "status" ends here: the error is added, while
    // the result and extras already taken from the map stay on the answer.
    if (!forwarded.status) {
        std::string reason = "HTTP " + std::to_string(reply.status);
        LDErrorCode code = reply.status == 413 ? LDErrorCode::InvalidParameter : LDErrorCode::CommunicationsFailure;
        forwarded.answer->error = libraryError(code, reason);
    }
    // The -1 in the log stands for an answer without any status.
    if (forwarded.answer->error)
        SysLog::write("arenad: " + std::string(key) + " answered with status " +
                      std::to_string(forwarded.status.value_or(-1)));
    return forwarded;
}

} // namespace ludora::arenad
