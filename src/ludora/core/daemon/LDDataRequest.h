#pragma once

#include "ludora/core/daemon/LDPlayerAuthentication.h"
#include "ludora/core/records/LDResponse.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysOperation.h"
#include "ludora/host/base/SysOperationQueue.h"
#include "ludora/host/ports/SysPort.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace ludora {

// Header keys of the daemon's protocol.
inline constexpr const char* LDDataRequestHeaderKey = "header-key";
inline constexpr const char* LDDataRequestHeaderProtocolVersion = "header-protocol-version";
inline constexpr const char* LDDataRequestHeaderScreenCapabilities = "header-screen-capabilities";
inline constexpr const char* LDDataRequestHeaderURLKey = "header-url";
inline constexpr const char* LDDataRequestHeaderStoreBagKeys = "header-store-bag-keys";
inline constexpr const char* LDDataRequestHeaderCacheKey = "header-cache-key";
inline constexpr const char* LDDataRequestHeaderCacheTypeKey = "header-cache-type";
inline constexpr const char* LDDataRequestHeaderInvalidateCacheKeys = "header-invalidate-cache-keys";
inline constexpr const char* LDDataRequestHeaderCachePriorityKey = "header-cache-priority";

/// Posted on the main queue when a request was refused because nobody is signed
/// in; the object is the request, the user information {"error": the error}.
inline constexpr const char* LDDataRequestUnauthenticatedErrorNotificationName =
    "LDDataRequestUnauthenticatedErrorNotificationName";

/// Makes the empty answer of a request class (for the answers that the library makes itself).
using LDResponseClass = std::function<Ref<LDResponse>()>;
template <class Answer> LDResponseClass LDResponseClassOf() {
    return [] {
        return Answer::response();
    };
}

/// One service operation of arenad. A caller makes the request, sets its fields
/// and a completion handler, and calls `send`. The handler runs exactly once per
/// send, on the main queue, with arenad's answer or with an error answer made
/// here; the first answer wins and later ones are dropped. A finished request
/// may be sent again.
class LDDataRequest : public SysOperation {
public:
    using CompletionHandler = std::function<void(const Ref<LDResponse>& response)>;

    LDDataRequest();
    ~LDDataRequest() override;

    // What a request class overrides.
    /// The operation's name for arenad; the class's name unless the class says otherwise.
    virtual std::string key() const { return className(); }
    /// The header: "header-key" and the protocol entries. Taken on the main thread when queued.
    virtual std::optional<SysDictionary> header() const;
    /// The body; an empty dictionary unless the class says otherwise, none to send no body.
    /// Taken on the main thread when queued.
    virtual std::optional<SysDictionary> request() const { return SysDictionary{}; }
    virtual LDResponseClass responseClass() const { return LDResponseClassOf<LDResponse>(); }
    virtual bool authenticationRequired() const { return true; }
    /// Requests that survive the application's move to the background.
    virtual bool shouldProcessInBackground() const { return false; }
    /// Requests of this kind leave for arenad in the order of their `send`, and none waits for an answer.
    virtual bool keepsSendOrder() const { return false; }
    /// Turns answer data into an answer; unreadable or empty data gives error 1 of the answer class.
    virtual Ref<LDResponse> demarshalResponseData(const std::optional<SysData>& data);
    /// Delivers an answer on the main queue: logs an error, runs the handler, finishes.
    virtual void handleResponseFromServer(const Ref<LDResponse>& response);
    /// The caller's entry. Any thread; off the main thread it goes on from the main queue.
    virtual void send();
    /// Any thread: the handler runs with `error` on the main queue and the request ends.
    virtual void cancelWithError(Ref<SysError> error);
    /// `cancelWithError` with error 2.
    void cancel() override;
    /// arenad cancelled the request: the same as `cancel`.
    void wasCancelledByServer();

    void setCompletionBlock(CompletionHandler handler);
    bool hasCompletionBlock() const;
    std::int32_t sequenceNumber() const { return _sequenceNumber; }
    double startTime() const;
    void setStartTime(double seconds);

    bool isConcurrent() const override { return true; }
    bool isExecuting() const override;
    bool isFinished() const override;
    bool isCancelled() const override;
    /// "key: …\t\theader:…\trequest:…", secrets hidden.
    std::string description() const override;

    // The process's shared state.
    /// The protocol version text, of the test variant when the preferences ask for test protocols.
    static std::string protocolVersion();
    static bool useTestProtocol();
    static SysPortName bootstrapPort();
    /// This process's request port on arenad, made by the rendezvous when there is none.
    static SysPortName requestPort();
    static Ref<SysQueue> responseQueue();
    static Ref<SysOperationQueue> requestQueue();
    /// Forgets the request port (and the network activity); the next request meets arenad afresh.
    static void _resetRequestPort();
    /// Forgets `port` as the request port, unless another has replaced it already.
    static void _forgetRequestPort(SysPortName port);
    /// Cancels the requests in the queue with `error`: all when `force`, else those that
    /// do not survive the background; other operations only when `force`.
    static void _cancelActiveRequestsWithErrorForce(const Ref<SysError>& error, bool force);
    /// Cancels with `error` only the requests in the queue whose message went to `requestPort`
    /// and that are still waiting for their answer.
    static void _cancelRequestsSentToPortWithError(SysPortName requestPort, const Ref<SysError>& error);

    /// Called by the queue.
    void start() override;

protected:
    /// Puts the request on the queue, taking its header and body now. Main thread.
    void addToQueue();
    /// Answers error 6, when there is a handler.
    void handleUnauthenticatedError();
    void finish();
    /// A new answer of `responseClass` carrying `error`.
    Ref<LDResponse> responseWithError(Ref<SysError> error) const;

private:
    friend class LDOrderedSendLine;
    friend class LDReplyPortServer;

    void queueInRound();
    void park(const Ref<LDPlayerAuthentication>& authentication);
    void playerAuthenticationDidChange();
    std::uint64_t currentRound() const;
    /// Hands an answer of round `round` to the main queue; there it is dropped unless it is that round's first.
    void deliver(Ref<LDResponse> response, std::uint64_t round);
    bool claimAnswer(std::uint64_t round);
    /// The work on the background queue: reply port, serialising, message 66000.
    void performWork();
    void failSend(SysKernReturn code, std::uint64_t round);
    /// Whether `source` is the request's reply source now.
    bool isServedBy(const SysPortSource* source) const;

    const std::int32_t _sequenceNumber;
    mutable std::mutex _lock; // guards everything below
    bool _isExecuting = false;
    bool _isFinished = false;
    bool _isCancelled = false;
    bool _answered = false;
    std::uint64_t _round = 0;
    double _startTime = 0;
    CompletionHandler _completionBlock;
    Ref<SysPortSource> _replySource;
    SysPortName _sentToPort = SysPortNull; // the request port of the round's message, once sent
    std::optional<SysDictionary> _sentHeader;
    std::optional<SysDictionary> _sentBody;
    SysSubscription _park;
};

} // namespace ludora
