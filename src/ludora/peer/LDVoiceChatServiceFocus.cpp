/*
 * Runs the signalling of voice calls: a call is an entry in _calls, keyed by its id, from the
 * invitation until it is denied, replaced or ended. Calls from the game and messages from the
 * other side both change that table under _lock, then release it before they send or touch the
 * mixer. Messages leave through send on the calling thread, while notices to the client go through
 * later onto a serial queue. The service is in the mixer while at least one call runs, which is
 * when sound flows.
 */
#include "ludora/peer/LDVoiceChatServiceFocus.h"

#include "ludora/peer/LDSVoiceStream.h"

#include <random>

namespace ludora {

namespace {

Ref<SysError> voiceError(LDVoiceChatServiceErrorCode code) {
    return SysError::make(LDSVoiceChatServiceErrorDomain, code);
}

// A null out means that the caller does not want the reason; its false return still tells of the
// failure.
void setError(Ref<SysError>* out, LDVoiceChatServiceErrorCode code) {
    if (out)
        *out = voiceError(code);
}

} // namespace

// Allocated once and never freed, so threads that still use the service while the process exits do
// not find it destroyed.
Ref<LDVoiceChatServiceFocus> LDVoiceChatServiceFocus::defaultVoiceChatService() {
    static auto* shared = new Ref<LDVoiceChatServiceFocus>(make<LDVoiceChatServiceFocus>());
    return *shared;
}

LDVoiceChatServiceFocus::LDVoiceChatServiceFocus()
    : _queue(SysQueue::serial("voice chat service"))
    , _encoder(std::make_unique<LDSVoiceEncoder>()) {
    std::random_device random;
    // Starts at a random id from 1 to 0x40000000. Each side numbers its own calls, and an
    // invitation whose id is already in the receiver's table is ignored, so equal starting points
    // would make calls collide.
    _nextCall = static_cast<std::int32_t>(random() & 0x3fffffff) + 1;
}

LDVoiceChatServiceFocus::~LDVoiceChatServiceFocus() {
    LDSVoiceMixer::shared().remove(this);
}

void LDVoiceChatServiceFocus::setWrapperService(WeakRef<LDVoiceChatService> wrapper) {
    std::lock_guard guard(_lock);
    _wrapper = std::move(wrapper);
}

// Held weakly: the service does not keep the game's client alive. Once it is gone, messages and
// notices are dropped and new calls fail with LDVoiceChatServiceNoClientError.
void LDVoiceChatServiceFocus::setClient(WeakRef<LDVoiceChatClient> client) {
    std::lock_guard guard(_lock);
    _client = std::move(client);
}

Ref<LDVoiceChatClient> LDVoiceChatServiceFocus::client() const {
    std::lock_guard guard(_lock);
    return _client.lock();
}

// Queues a notice to the client. It runs without _lock, so the client may call back into the
// service from it, and onMessage can queue one while it holds the lock. Client and wrapper are
// looked up when the notice runs, so a client set in the meantime is the one that hears it.
void LDVoiceChatServiceFocus::later(std::function<void(LDVoiceChatClient&, const Ref<LDVoiceChatService>&)> call) {
    // The weak reference keeps waiting notices from prolonging the service's life; they lapse if
    // it has gone.
    _queue->async([weak = weakSelf<LDVoiceChatServiceFocus>(), call = std::move(call)] {
        auto self = weak.lock();
        if (!self)
            return;
        Ref<LDVoiceChatClient> client;
        Ref<LDVoiceChatService> wrapper;
        {
            std::lock_guard guard(self->_lock);
            client = self->_client.lock();
            wrapper = self->_wrapper.lock();
        }
        if (client)
            call(*client, wrapper);
    });
}

// Puts the nine-byte header before the sound and hands the message to the client on the calling
// thread. _lock is held only for the lookup, as the client may call back in. Without a client the
// message is dropped.
void LDVoiceChatServiceFocus::send(Kind kind, std::int32_t callID, const std::string& participantID, bool realTime,
                                   const std::vector<std::uint8_t>& sound) {
    Ref<LDVoiceChatClient> client;
    Ref<LDVoiceChatService> wrapper;
    std::uint16_t sequence = 0;
    {
        std::lock_guard guard(_lock);
        client = _client.lock();
        wrapper = _wrapper.lock();
        // Only sound is numbered, call by call, and the count wraps from 65535 to 0. Signalling
        // carries sequence 0.
        if (auto found = _calls.find(callID); found != _calls.end() && kind == Kind::Sound)
            sequence = found->second.sequence++;
    }
    if (!client)
        return;
    // High bytes go first: id 0x01020304 is sent as 01 02 03 04, and sequence 258 as 01 02.
    auto id = static_cast<std::uint32_t>(callID);
    std::vector<std::uint8_t> bytes = {'V',
                                       'C',
                                       static_cast<std::uint8_t>(kind),
                                       static_cast<std::uint8_t>(id >> 24),
                                       static_cast<std::uint8_t>(id >> 16),
                                       static_cast<std::uint8_t>(id >> 8),
                                       static_cast<std::uint8_t>(id),
                                       static_cast<std::uint8_t>(sequence >> 8),
                                       static_cast<std::uint8_t>(sequence)};
    bytes.insert(bytes.end(), sound.begin(), sound.end());
    SysData data(std::move(bytes));
    // If the client declines to carry real-time data, the same bytes go by the signalling path, so
    // the sound still gets there.
    if (!realTime || !client->voiceChatServiceSendRealTimeDataToParticipantID(wrapper, data, participantID))
        client->voiceChatServiceSendDataToParticipantID(wrapper, data, participantID);
}

// Enters an outgoing call and invites the participant. True means that the call was placed, not
// answered: it runs only once an Accept comes back.
bool LDVoiceChatServiceFocus::startVoiceChatWithParticipantID(const std::string& participantID, Ref<SysError>* error) {
    std::int32_t callID;
    {
        std::lock_guard guard(_lock);
        if (!_client.lock()) {
            setError(error, LDVoiceChatServiceNoClientError);
            return false;
        }
        if (participantID.empty()) {
            setError(error, LDVoiceChatServiceInvalidParameterError);
            return false;
        }
        // An unanswered invitation from this participant counts as a call too, so starting one
        // fails until that is gone.
        for (const auto& [id, call] : _calls)
            if (call.participantID == participantID) {
                setError(error, LDVoiceChatServiceCallInProgressError);
                return false;
            }
        // Receivers ignore ids of zero or less, so the mask clears the sign bit and 0 is passed
        // over, as are ids still in the table.
        do
            callID = _nextCall++ & 0x7fffffff;
        while (callID == 0 || _calls.count(callID));
        // Entered before the invitation leaves, so that an answer arriving at once finds its call.
        _calls[callID] = Call{participantID};
    }
    send(Kind::Invite, callID, participantID);
    return true;
}

// Ends the call with this participant in whatever state it is, an unanswered one included; without
// one, nothing happens. The client here is told that the call stopped, with a null error.
void LDVoiceChatServiceFocus::stopVoiceChatWithParticipantID(const std::string& participantID) {
    std::optional<std::int32_t> callID;
    {
        std::lock_guard guard(_lock);
        for (const auto& [id, call] : _calls)
            if (call.participantID == participantID)
                callID = id;
    }
    if (!callID)
        return;
    // The id was copied out because send and callEnded lock _lock themselves, and a std::mutex
    // cannot be locked twice by one thread.
    send(Kind::Stop, *callID, participantID);
    callEnded(*callID, true, nullptr, false);
}

// Only an incoming call that is not yet running can be accepted. A second accept, or the id of a
// call placed from here, gives LDVoiceChatServiceUnknownCallError.
bool LDVoiceChatServiceFocus::acceptCallID(std::int64_t callID, Ref<SysError>* error) {
    std::string participantID;
    {
        std::lock_guard guard(_lock);
        auto found = _calls.find(static_cast<std::int32_t>(callID));
        if (found == _calls.end() || !found->second.incoming || found->second.running) {
            setError(error, LDVoiceChatServiceUnknownCallError);
            return false;
        }
        participantID = found->second.participantID;
    }
    // The answer goes out before the call is marked running, so captureBlock cannot send sound for
    // it ahead of the Accept.
    send(Kind::Accept, static_cast<std::int32_t>(callID), participantID);
    callStarted(static_cast<std::int32_t>(callID));
    return true;
}

// Turns down an unanswered invitation. The client gets no notice, as the decision was its own, and
// an id that does not fit is ignored.
void LDVoiceChatServiceFocus::denyCallID(std::int64_t callID) {
    std::string participantID;
    {
        std::lock_guard guard(_lock);
        auto found = _calls.find(static_cast<std::int32_t>(callID));
        if (found == _calls.end() || !found->second.incoming || found->second.running)
            return;
        participantID = found->second.participantID;
        _calls.erase(found);
    }
    send(Kind::Deny, static_cast<std::int32_t>(callID), participantID);
}

// Both entry points parse alike, because the kind byte and not the path tells sound from
// signalling. Sound that fell back to the signalling path is therefore still played.
void LDVoiceChatServiceFocus::receivedData(const SysData& data, const std::string& participantID) {
    onMessage(data, participantID);
}

void LDVoiceChatServiceFocus::receivedRealTimeData(const SysData& data, const std::string& participantID) {
    onMessage(data, participantID);
}

// Reads one message and moves its call on. Apart from Invite, a message counts only if the call
// exists and the sender is its other party, so one participant cannot answer or stop another's
// call. What does not fit the call's state is dropped without a reply.
void LDVoiceChatServiceFocus::onMessage(const SysData& data, const std::string& participantID) {
    const std::uint8_t* bytes = data.data();
    // Nine bytes are the bare header, which is all that signalling needs.
    if (data.size() < 9 || bytes[0] != 'V' || bytes[1] != 'C')
        return;
    // A kind outside 1 to 5 matches no case below and has no effect.
    auto kind = static_cast<Kind>(bytes[2]);
    // Widened to unsigned first, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int.
    auto callID = static_cast<std::int32_t>((std::uint32_t(bytes[3]) << 24) | (std::uint32_t(bytes[4]) << 16) |
                                            (std::uint32_t(bytes[5]) << 8) | bytes[6]);
    auto sequence = static_cast<std::uint16_t>((bytes[7] << 8) | bytes[8]);
    std::unique_lock guard(_lock);
    auto found = _calls.find(callID);
    bool known = found != _calls.end() && found->second.participantID == participantID;
    switch (kind) {
    case Kind::Invite:
        if (found != _calls.end() || callID <= 0)
            return;
        // A participant has one unanswered invitation at most: a later one replaces it, as if the earlier had
        // been withdrawn, so that invitations cannot pile up.
        for (auto it = _calls.begin(); it != _calls.end();) {
            if (it->second.participantID != participantID || !it->second.incoming || it->second.running) {
                ++it;
                continue;
            }
            it = _calls.erase(it);
            // Only queued here, so holding _lock does no harm. The serial queue delivers this
            // notice before the one for the new invitation, and the null error tells it from a
            // refusal.
            later([participantID](LDVoiceChatClient& client, const Ref<LDVoiceChatService>& wrapper) {
                client.voiceChatServiceDidNotStartWithParticipantIDError(wrapper, participantID, nullptr);
            });
        }
        // The second field marks the call as incoming, which acceptCallID and denyCallID require.
        _calls[callID] = Call{participantID, true};
        guard.unlock();
        later([participantID, callID](LDVoiceChatClient& client, const Ref<LDVoiceChatService>& wrapper) {
            client.voiceChatServiceDidReceiveInvitationFromParticipantIDCallID(wrapper, participantID, callID);
        });
        return;
    case Kind::Accept:
        // Only the side that placed the call takes an Accept, and only once; a repeat would
        // replace the stream in use.
        if (!known || found->second.incoming || found->second.running)
            return;
        guard.unlock();
        callStarted(callID);
        return;
    case Kind::Deny:
        if (!known || found->second.incoming)
            return;
        guard.unlock();
        callEnded(callID, true, voiceError(LDVoiceChatServiceCallDeclinedError), true);
        return;
    case Kind::Stop: {
        if (!known)
            return;
        // Read under the lock: once it is left, another thread may end the call and free its entry.
        bool running = found->second.running;
        guard.unlock();
        // Stopped before it ran, the call is reported as not started; afterwards, as stopped.
        callEnded(callID, true, nullptr, !running);
        return;
    }
    case Kind::Sound:
        if (known && found->second.running && found->second.stream) {
            // The copied pointer keeps the stream alive if the call ends after the unlock. A
            // message of 49 bytes pushes the 40 after the header.
            auto stream = found->second.stream;
            guard.unlock();
            stream->push(sequence, bytes + 9, data.size() - 9);
        }
        return;
    }
}

// Both sides come here, the called one from acceptCallID and the caller on an Accept. The lock was
// released in between, so the call may have ended already; then nothing starts and nobody is told.
void LDVoiceChatServiceFocus::callStarted(std::int32_t callID) {
    std::string participantID;
    {
        std::lock_guard guard(_lock);
        auto found = _calls.find(callID);
        if (found == _calls.end())
            return;
        found->second.running = true;
        found->second.stream = std::make_shared<LDSVoiceStream>();
        participantID = found->second.participantID;
    }
    updateMixer();
    later([participantID](LDVoiceChatClient& client, const Ref<LDVoiceChatService>& wrapper) {
        client.voiceChatServiceDidStartWithParticipantID(wrapper, participantID);
    });
}

// Whoever erases the entry gives the notice. A second ending of the same call finds nothing and
// stays silent, so the client does not hear of it twice.
void LDVoiceChatServiceFocus::callEnded(std::int32_t callID, bool notify, Ref<SysError> error, bool notStarted) {
    std::string participantID;
    {
        std::lock_guard guard(_lock);
        auto found = _calls.find(callID);
        if (found == _calls.end())
            return;
        participantID = found->second.participantID;
        _calls.erase(found);
    }
    updateMixer();
    if (!notify)
        return;
    later([participantID, error, notStarted](LDVoiceChatClient& client, const Ref<LDVoiceChatService>& wrapper) {
        if (notStarted)
            client.voiceChatServiceDidNotStartWithParticipantIDError(wrapper, participantID, error);
        else
            client.voiceChatServiceDidStopWithParticipantIDError(wrapper, participantID, error);
    });
}

// Joins or leaves the mixer only on a change: the first running call adds the service, a second
// alters nothing, and the end of the last removes it. The mixer is called after the unlock,
// because captureBlock and mixBlock take _lock too.
void LDVoiceChatServiceFocus::updateMixer() {
    bool want = false, add = false, remove = false;
    {
        std::lock_guard guard(_lock);
        for (const auto& [id, call] : _calls)
            want |= call.running;
        add = want && !_inMixer;
        remove = !want && _inMixer;
        _inMixer = want;
    }
    if (add)
        LDSVoiceMixer::shared().add(weakSelf<LDVoiceChatServiceFocus>());
    if (remove)
        LDSVoiceMixer::shared().remove(this);
}
} // namespace ludora
