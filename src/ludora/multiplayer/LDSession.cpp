/*
 * Wraps the peer library's session object and forwards calls to it. Construction takes two steps:
 * a constructor with arguments parks them in _pending, then didConstruct turns them into _impl,
 * because the library session needs a weak reference to this object. After that _impl is not
 * replaced, and the methods test it before use, so a session built without arguments stays inert
 * instead of crashing. The destructor resets the library session. The first session constructed
 * also reads the process-wide trace level.
 */
#include "ludora/multiplayer/LDSession.h"

#include "ludora/multiplayer/LDTraceSwitch.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSessionInternal.h"

#include <cstdio>

namespace ludora {

// Constructor arguments held until didConstruct. The nearby flag decides which fields count:
// sessionID, displayName and mode when it is true, connection and delegate when it is false.
struct LDSession::Pending {
    bool nearby = false;
    std::optional<std::string> sessionID;
    std::optional<std::string> displayName;
    std::int32_t mode = LDSessionModePeer;
    Ref<LDConnection> connection;
    WeakRef<LDSessionDelegate> delegate;
};

// The work sits in the initializer of a function-local static, so it runs once even when several
// threads create their first session together. A preference changed later is not seen until the
// process starts again.
void LDSessionReadTraceSwitch() {
    static const bool once = [] {
        gLDSessionTrace = LDTraceLevelFromValue(LDTracePreference("ld_session_trace"), [](LDTraceSwitchProblem what) {
            if (what == LDTraceSwitchProblem::UnusableType)
                std::printf("LDSession: cannot use the type of ld_session_trace\n");
            else
                std::printf("LDSession: cannot convert the number of ld_session_trace\n");
        });
        // Level 0 prints nothing. A numeric preference of -1 passes the conversion as a signed
        // 32-bit value and is printed here as 4294967295.
        if (gLDSessionTrace)
            std::printf("LDSession: ld_session_trace is enabled (%u)\n", gLDSessionTrace);
        return true;
    }();
    (void)once;
}

// Leaves _pending null, which is what makes didConstruct return early and _impl stay null for the
// life of the object.
LDSession::LDSession() {
    LDSessionReadTraceSwitch();
}

LDSession::LDSession(std::optional<std::string> sessionID, std::optional<std::string> displayName,
                     std::int32_t sessionMode)
    : _pending(std::make_unique<Pending>()) {
    LDSessionReadTraceSwitch();
    // Selects the nearby form in didConstruct; without it the empty connection would be used and
    // the three values below ignored.
    _pending->nearby = true;
    _pending->sessionID = std::move(sessionID);
    _pending->displayName = std::move(displayName);
    _pending->mode = sessionMode;
}

// Leaves nearby at its default of false, which is how didConstruct knows to build the session over
// the connection.
LDSession::LDSession(Ref<LDConnection> connection, WeakRef<LDSessionDelegate> delegate)
    : _pending(std::make_unique<Pending>()) {
    LDSessionReadTraceSwitch();
    _pending->connection = std::move(connection);
    _pending->delegate = std::move(delegate);
}

// Must run before the session is used, since _impl is null until then. It is kept apart from the
// constructors because it hands out a weak reference to this object. That reference is weak so
// that the library session, which _impl owns, does not keep its owner alive in a cycle.
void LDSession::didConstruct() {
    if (!_pending)
        return;
    WeakRef<LDSession> self = weakSelf<LDSession>();
    if (_pending->nearby)
        _impl = make<LDSessionInternal>(_pending->sessionID, _pending->displayName, self, _pending->mode);
    else
        _impl = make<LDSessionInternal>(_pending->connection, self, _pending->delegate);
    // Frees the parked arguments, and with them this object's extra reference to the connection. A
    // second call would find _pending null and leave _impl alone.
    _pending.reset();
}

// Resets explicitly instead of just dropping _impl: privateImpl() hands out the shared reference,
// so the library session can outlive this object.
LDSession::~LDSession() {
    if (_impl)
        _impl->reset();
}

std::string LDSession::description() const {
    return _impl ? _impl->description() : SysObject::description();
}

// Nearby sessions are built without a delegate, so they get theirs here. Without a library session
// the delegate is dropped, not remembered for later.
void LDSession::setDelegate(WeakRef<LDSessionDelegate> delegate) {
    if (_impl)
        _impl->setDelegate(std::move(delegate));
}

Ref<LDSessionDelegate> LDSession::delegate() const {
    return _impl ? _impl->delegate() : nullptr;
}

std::string LDSession::sessionID() const {
    return _impl ? _impl->sessionID() : std::string();
}

std::string LDSession::displayName() const {
    return _impl ? _impl->displayName() : std::string();
}

std::string LDSession::peerID() const {
    return _impl ? _impl->peerID() : std::string();
}

// The 0 given without a library session is a plain fallback; the mode passed to the nearby
// constructor is not kept in this class after didConstruct.
std::int32_t LDSession::sessionMode() const {
    return _impl ? _impl->sessionMode() : 0;
}

void LDSession::setDisconnectTimeout(double seconds) {
    if (_impl)
        _impl->setDisconnectTimeout(seconds);
}

double LDSession::disconnectTimeout() const {
    return _impl ? _impl->disconnectTimeout() : 0;
}

std::optional<std::string> LDSession::displayNameForPeer(const std::string& peerID) const {
    return _impl ? _impl->displayNameForPeer(peerID) : std::nullopt;
}

// Without a library session this returns false and leaves *error as it was, so false alone does
// not mean that an error object was set.
bool LDSession::sendDataToPeersWithDataMode(const SysData& data, const std::vector<std::string>& peers,
                                            std::int32_t mode, Ref<SysError>* error) {
    return _impl && _impl->sendDataToPeersWithDataMode(data, peers, mode, error);
}

bool LDSession::sendDataToAllPeersWithDataMode(const SysData& data, std::int32_t mode, Ref<SysError>* error) {
    return _impl && _impl->sendDataToAllPeersWithDataMode(data, mode, error);
}

// The context pointer is passed on as it is; this class neither copies nor frees what it points
// to, so its owner must keep it valid while the handler is in use.
void LDSession::setDataReceiveHandlerWithContext(WeakRef<LDSessionDataReceiveHandler> handler, void* context) {
    if (_impl)
        _impl->setDataReceiveHandlerWithContext(std::move(handler), context);
}

void LDSession::connectToPeerWithTimeout(const std::string& peerID, double timeout) {
    if (_impl)
        _impl->connectToPeerWithTimeout(peerID, timeout);
}

void LDSession::cancelConnectToPeer(const std::string& peerID) {
    if (_impl)
        _impl->cancelConnectToPeer(peerID);
}

// As with sending, false can come from a missing library session, and *error is then untouched.
bool LDSession::acceptConnectionFromPeer(const std::string& peerID, Ref<SysError>* error) {
    return _impl && _impl->acceptConnectionFromPeer(peerID, error);
}

void LDSession::denyConnectionFromPeer(const std::string& peerID) {
    if (_impl)
        _impl->denyConnectionFromPeer(peerID);
}

void LDSession::disconnectPeerFromAllPeers(const std::string& peerID) {
    if (_impl)
        _impl->disconnectPeerFromAllPeers(peerID);
}

void LDSession::disconnectFromAllPeers() {
    if (_impl)
        _impl->disconnectFromAllPeers();
}

std::vector<std::string> LDSession::peersWithConnectionState(std::int32_t state) const {
    return _impl ? _impl->peersWithConnectionState(state) : std::vector<std::string>();
}

// False covers both an unavailable session and one without a library session; callers that must
// tell them apart can test privateImpl().
bool LDSession::isAvailable() const {
    return _impl && _impl->isAvailable();
}

void LDSession::setAvailable(bool available) {
    if (_impl)
        _impl->setAvailable(available);
}

bool LDSession::isBusy() const {
    return _impl && _impl->isBusy();
}

void LDSession::setBusy(bool busy) {
    if (_impl)
        _impl->setBusy(busy);
}

bool LDSession::isPeerBusy(const std::string& peerID) const {
    return _impl && _impl->isPeerBusy(peerID);
}

void LDSession::setWifiEnabled(bool enabled) {
    if (_impl)
        _impl->setWifiEnabled(enabled);
}

bool LDSession::wifiEnabled() const {
    return _impl && _impl->wifiEnabled();
}

void LDSession::setPrivateDelegate(WeakRef<LDSessionPrivateDelegate> delegate) {
    if (_impl)
        _impl->setPrivateDelegate(std::move(delegate));
}

Ref<LDSessionPrivateDelegate> LDSession::privateDelegate() const {
    return _impl ? _impl->privateDelegate() : nullptr;
}

Ref<LDConnection> LDSession::connection() const {
    return _impl ? _impl->connection() : nullptr;
}

} // namespace ludora
