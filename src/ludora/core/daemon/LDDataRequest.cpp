#include "ludora/core/daemon/LDDataRequest.h"

#include "ludora/core/LDDevice.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/daemon/LDOrderedSendLine.h"
#include "ludora/core/records/LDHiddenSecrets.h"

#include <atomic>

namespace ludora {

namespace {

std::atomic<std::int32_t>& sequenceCounter() {
    static auto* counter = new std::atomic<std::int32_t>(0);
    return *counter;
}

bool perfLogging() {
    return (LDLogBits() & LDLogBitPerf) != 0;
}

} // namespace

LDDataRequest::LDDataRequest()
    : _sequenceNumber(sequenceCounter().fetch_add(1) + 1) {}

LDDataRequest::~LDDataRequest() {
    if (_replySource)
        _replySource->cancel();
}

std::optional<SysDictionary> LDDataRequest::header() const {
    SysDictionary header;
    header[LDDataRequestHeaderKey] = key();
    header[LDDataRequestHeaderProtocolVersion] = protocolVersion();
    if (const auto& capabilities = LDDevice::currentDevice()->screenCapabilities())
        header[LDDataRequestHeaderScreenCapabilities] = *capabilities;
    return header;
}

Ref<LDResponse> LDDataRequest::responseWithError(Ref<SysError> error) const {
    Ref<LDResponse> response = responseClass()();
    response->error = std::move(error);
    return response;
}

void LDDataRequest::setCompletionBlock(CompletionHandler handler) {
    std::lock_guard guard(_lock);
    _completionBlock = std::move(handler);
}

bool LDDataRequest::hasCompletionBlock() const {
    std::lock_guard guard(_lock);
    return static_cast<bool>(_completionBlock);
}

double LDDataRequest::startTime() const {
    std::lock_guard guard(_lock);
    return _startTime;
}

void LDDataRequest::setStartTime(double seconds) {
    std::lock_guard guard(_lock);
    _startTime = seconds;
}

bool LDDataRequest::isExecuting() const {
    std::lock_guard guard(_lock);
    return _isExecuting;
}

bool LDDataRequest::isFinished() const {
    std::lock_guard guard(_lock);
    return _isFinished;
}

bool LDDataRequest::isCancelled() const {
    std::lock_guard guard(_lock);
    return _isCancelled;
}

std::string LDDataRequest::description() const {
    std::optional<SysDictionary> header, body;
    bool taken = false;
    {
        std::lock_guard guard(_lock);
        if (_sentHeader || _sentBody) {
            header = _sentHeader;
            body = _sentBody;
            taken = true;
        }
    }
    if (!taken) {
        header = this->header();
        body = request();
    }
    return SysFormat("key: %@\t\theader:%@\trequest:%@", key(), LDDescriptionHidingSecrets(SysValue(header)),
                     LDDescriptionHidingSecrets(SysValue(body)));
}

std::uint64_t LDDataRequest::currentRound() const {
    std::lock_guard guard(_lock);
    return _round;
}

void LDDataRequest::send() {
    if (!SysQueue::isMainThread()) {
        auto keep = self<LDDataRequest>();
        SysQueue::main()->async([keep] { keep->LDDataRequest::send(); });
        return;
    }
    {
        // A request on its way keeps its round; queueing it again is refused below.
        std::lock_guard guard(_lock);
        if (!_isExecuting) {
            ++_round;
            _sentToPort = SysPortNull;
            _answered = false;
        }
    }
    if (!LDDevice::currentDevice()->isArenetSupported()) {
        LD_LOG(LDLogBitError, "Arenet not supported.");
        deliver(responseWithError(userErrorForCodeUnderlyingError(LDErrorCode::NotSupported)), currentRound());
        return;
    }
    if (authenticationRequired()) {
        auto authentication = LDPlayerAuthentication::current();
        if (!authentication || !authentication->isAuthenticated()) {
            if (authentication && authentication->isAuthenticating())
                park(authentication);
            else
                handleUnauthenticatedError();
            return;
        }
    }
    queueInRound();
}

void LDDataRequest::addToQueue() {
    {
        std::lock_guard guard(_lock);
        if (!_isExecuting) {
            ++_round;
            _sentToPort = SysPortNull;
            _answered = false;
        }
    }
    queueInRound();
}

void LDDataRequest::queueInRound() {
    auto refuse = [] {
        LD_LOG(LDLogBitDefault, "ignoring attempt to add LDDataRequest to operation queue while already executing");
    };
    if (isExecuting())
        return refuse();
    // Taken here, on the main thread, while nothing else changes the objects they are made of.
    std::optional<SysDictionary> header = this->header();
    std::optional<SysDictionary> body = request();
    std::uint64_t round;
    {
        std::lock_guard guard(_lock);
        if (_isExecuting)
            return refuse();
        _isFinished = false;
        _isCancelled = false;
        _sentHeader = std::move(header);
        _sentBody = std::move(body);
        round = _round;
    }
    stateDidChange("isFinished");
    stateDidChange("isCancelled");
    auto me = self<LDDataRequest>();
    if (keepsSendOrder())
        LDOrderedSendLine::shared().enqueue(me, round);
    requestQueue()->addOperation(me);
}

void LDDataRequest::park(const Ref<LDPlayerAuthentication>& authentication) {
    // A request with a handler is held by its park: a caller may send and let go, and the handler must
    // still run. The hold ends with the first notice, which every sign-in posts when it ends. A request
    // without a handler owes nobody an answer; it lives only as long as its maker keeps it.
    std::function<void(const SysNotification&)> didChange;
    if (hasCompletionBlock()) {
        auto keep = self<LDDataRequest>();
        didChange = [keep](const SysNotification&) {
            keep->playerAuthenticationDidChange();
        };
    } else {
        WeakRef<LDDataRequest> weak = self<LDDataRequest>();
        didChange = [weak](const SysNotification&) {
            if (auto request = weak.lock())
                request->playerAuthenticationDidChange();
        };
    }
    _park = SysNotificationCenter::defaultCenter().addObserver(LDPlayerAuthenticationDidChangeNotificationName,
                                                               authentication->notificationObject().get(),
                                                               std::move(didChange), SysQueue::main());
}

void LDDataRequest::playerAuthenticationDidChange() {
    _park.cancel();
    auto authentication = LDPlayerAuthentication::current();
    if (authentication && authentication->isAuthenticated()) {
        auto keep = self<LDDataRequest>();
        SysQueue::main()->after(0.1, [keep] { keep->addToQueue(); });
    } else {
        handleUnauthenticatedError();
    }
}

void LDDataRequest::handleUnauthenticatedError() {
    if (!hasCompletionBlock())
        return;
    deliver(responseWithError(userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated)), currentRound());
}

void LDDataRequest::deliver(Ref<LDResponse> response, std::uint64_t round) {
    auto keep = self<LDDataRequest>();
    SysQueue::main()->async([keep, response = std::move(response), round] {
        if (keep->claimAnswer(round))
            keep->handleResponseFromServer(response);
    });
}

bool LDDataRequest::claimAnswer(std::uint64_t round) {
    std::lock_guard guard(_lock);
    if (round != _round || _answered)
        return false;
    _answered = true;
    return true;
}

void LDDataRequest::handleResponseFromServer(const Ref<LDResponse>& answer) {
    auto keep = self<LDDataRequest>();
    Ref<LDResponse> response =
        answer ? answer : responseWithError(userErrorForCodeUnderlyingError(LDErrorCode::Unknown));
    if (response->error)
        LD_LOG(LDLogBitError, "Error for request %@ : %@", description(), response->description());
    CompletionHandler handler;
    {
        std::lock_guard guard(_lock);
        handler = std::move(_completionBlock);
        _completionBlock = nullptr;
    }
    if (handler) {
        handler(response);
        if (response->error &&
            response->error->is(LDErrorDomain, static_cast<std::int64_t>(LDErrorCode::NotAuthenticated)))
            SysNotificationCenter::defaultCenter().post(LDDataRequestUnauthenticatedErrorNotificationName, keep,
                                                        SysDictionary{{"error", response->error}});
    }
    finish();
}

void LDDataRequest::finish() {
    Ref<SysPortSource> source;
    bool wasExecuting;
    double started;
    {
        std::lock_guard guard(_lock);
        source = std::move(_replySource);
        _replySource = nullptr;
        wasExecuting = _isExecuting;
        if (wasExecuting) {
            _isExecuting = false;
            _isFinished = true;
        } else {
            _isCancelled = true;
        }
        started = _startTime;
    }
    if (source)
        source->cancel();
    if (wasExecuting) {
        stateDidChange("isExecuting");
        stateDidChange("isFinished");
    } else {
        stateDidChange("isCancelled");
    }
    if (perfLogging()) {
        double now = SysAbsoluteTimeNow();
        LD_LOG(LDLogBitPerf, "FINISHED <%p, %@> (%.4f) DELTA (%.4f)", static_cast<const void*>(this), key(), now,
               now - started);
    }
}

void LDDataRequest::cancelWithError(Ref<SysError> error) {
    auto keep = self<LDDataRequest>();
    // The send that the cancel finds on the main queue is the one it ends: a send called
    // just before from another thread reaches the main queue first.
    SysQueue::main()->async([keep, error = std::move(error)] {
        std::uint64_t round = keep->currentRound();
        if (keep->claimAnswer(round))
            keep->handleResponseFromServer(keep->responseWithError(error));
        keep->SysOperation::cancel();
        {
            std::lock_guard guard(keep->_lock);
            // A handler that sent the request again has begun a new round that this cancel does not reach.
            if (keep->_round != round)
                return;
            keep->_isCancelled = true;
        }
        keep->stateDidChange("isCancelled");
    });
}

void LDDataRequest::cancel() {
    cancelWithError(userErrorForCodeUnderlyingError(LDErrorCode::Cancelled));
}

void LDDataRequest::wasCancelledByServer() {
    cancel();
}

void LDDataRequest::start() {
    bool skip = false, needsWork = false;
    std::uint64_t round = 0;
    double started = 0;
    {
        std::lock_guard guard(_lock);
        if (_isCancelled || _isFinished) {
            _isFinished = true;
            skip = true;
        } else {
            _isExecuting = true;
            _startTime = perfLogging() ? SysAbsoluteTimeNow() : 0;
            started = _startTime;
            needsWork = !_replySource;
            round = _round;
        }
    }
    if (skip) {
        stateDidChange("isFinished");
        if (keepsSendOrder()) // lets the requests behind it in the line go on
            LDOrderedSendLine::shared().ready(self<LDDataRequest>(), currentRound());
        return;
    }
    stateDidChange("isExecuting");
    if (started != 0)
        LD_LOG(LDLogBitPerf, "BEGIN SEND <%p, %@> (%.4f)", static_cast<const void*>(this), key(), started);
    if (needsWork) {
        auto me = self<LDDataRequest>();
        if (keepsSendOrder())
            LDOrderedSendLine::shared().ready(me, round);
        else
            responseQueue()->async([me] { me->performWork(); });
    }
    if (started != 0) {
        double now = SysAbsoluteTimeNow();
        LD_LOG(LDLogBitPerf, "END SEND <%p, %@> (%.4f) DELTA (%.4f)", static_cast<const void*>(this), key(), now,
               now - started);
    }
}

bool LDDataRequest::isServedBy(const SysPortSource* source) const {
    std::lock_guard guard(_lock);
    return source && _replySource.get() == source;
}

} // namespace ludora
