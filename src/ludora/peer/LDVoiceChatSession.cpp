/*
 * Carries one named voice channel over a peer session: captured blocks are encoded and sent under
 * the channel's name, and arriving frames go into a stream for each peer, from which playback is
 * mixed. Sound flows only between startSession and stopSession, and sending also needs the channel
 * to be active. The calls from the session and the mixer share their state under _lock. Peer
 * states go through report, which records them and tells the delegate on a serial queue.
 */
#include "ludora/peer/LDVoiceChatSession.h"

#include "ludora/peer/LDSVoiceStream.h"

namespace ludora {

namespace {

// A played block at or above this level counts as speech.
constexpr float kSpeakingLevel = 0.02f;
// A speaker quiet for this many blocks (300 ms) has gone silent.
constexpr int kSilentBlocks = 15;

} // namespace

// The queue's label is built from _name because sessionName has been moved from by then, so _name
// must be declared ahead of _queue.
LDVoiceChatSession::LDVoiceChatSession(Ref<LDSessionInternal> session, std::string sessionName)
    : _session(std::move(session))
    , _name(std::move(sessionName))
    , _queue(SysQueue::serial("voice " + _name))
    , _encoder(std::make_unique<LDSVoiceEncoder>()) {}

LDVoiceChatSession::~LDVoiceChatSession() {
    LDSVoiceMixer::shared().remove(this);
}

void LDVoiceChatSession::setDelegate(WeakRef<LDVoiceChatSessionDelegate> delegate) {
    std::lock_guard guard(_lock);
    _delegate = std::move(delegate);
}

// Starting twice, or without a session, does nothing. _started is set before registering, since
// frames and peer changes that come while it is false are dropped.
void LDVoiceChatSession::startSession() {
    if (!_session)
        return;
    {
        std::lock_guard guard(_lock);
        if (_started)
            return;
        _started = true;
    }
    _session->addVoiceReceiver(weakSelf<LDVoiceChatSession>());
    LDSVoiceMixer::shared().add(weakSelf<LDVoiceChatSession>());
    // Peers connected before the start would otherwise go unreported until their state changed.
    for (const std::string& peerID : peerList())
        report(peerID, LDVoiceChatStateConnected);
}

// Clearing _started together with the streams keeps a late frame from creating a new one; whatever
// the session still delivers is dropped by that check.
void LDVoiceChatSession::stopSession() {
    std::vector<std::string> peers;
    {
        std::lock_guard guard(_lock);
        if (!_started)
            return;
        _started = false;
        for (const auto& [peerID, stream] : _streams)
            peers.push_back(peerID);
        _streams.clear();
    }
    LDSVoiceMixer::shared().remove(this);
    for (const std::string& peerID : peerList())
        report(peerID, LDVoiceChatStateDisconnected);
}

bool LDVoiceChatSession::isActiveSession() const {
    std::lock_guard guard(_lock);
    return _active;
}

// Governs sending only: an inactive channel still plays its peers.
void LDVoiceChatSession::setActiveSession(bool active) {
    std::lock_guard guard(_lock);
    _active = active;
}

float LDVoiceChatSession::sessionVolume() const {
    std::lock_guard guard(_lock);
    return _volume;
}

void LDVoiceChatSession::setSessionVolume(float volume) {
    std::lock_guard guard(_lock);
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

// Muting is local. The peer's stream is discarded and its frames are dropped on arrival, so
// unmuting begins with a fresh stream.
void LDVoiceChatSession::setMuteForPeer(bool mute, const std::string& peerID) {
    bool silenced = false;
    {
        std::lock_guard guard(_lock);
        if (mute) {
            _muted.insert(peerID);
            _streams.erase(peerID);
            // Nothing of a muted peer is played, so it is speaking no longer.
            auto state = _states.find(peerID);
            silenced = _started && state != _states.end() && state->second == LDVoiceChatStateSpeaking;
        } else {
            _muted.erase(peerID);
        }
    }
    // mixBlock visits only peers with a stream, so it would never notice that this one went quiet.
    if (silenced)
        report(peerID, LDVoiceChatStateSilent);
}

std::vector<std::string> LDVoiceChatSession::peerList() const {
    return _session ? _session->connectedPeers() : std::vector<std::string>();
}

// A peer's stream is made on its first frame. The push happens outside _lock on a shared copy,
// which stays valid if the peer is muted or disconnects meanwhile.
void LDVoiceChatSession::receiveVoiceFrame(const std::string& channel, const std::string& peerID,
                                           std::uint16_t sequence, const std::uint8_t* frame, std::size_t length) {
    std::shared_ptr<LDSVoiceStream> stream;
    {
        std::lock_guard guard(_lock);
        if (channel != _name || !_started || _muted.count(peerID))
            return;
        auto& slot = _streams[peerID];
        if (!slot)
            slot = std::make_shared<LDSVoiceStream>();
        stream = slot;
    }
    stream->push(sequence, frame, length);
}

void LDVoiceChatSession::voicePeerDidChangeState(const std::string& peerID, bool connected) {
    {
        std::lock_guard guard(_lock);
        if (!_started)
            return;
        if (!connected)
            _streams.erase(peerID);
    }
    report(peerID, connected ? LDVoiceChatStateConnected : LDVoiceChatStateDisconnected);
}

void LDVoiceChatSession::captureBlock(const std::int16_t* samples, std::size_t count) {
    std::uint16_t sequence;
    {
        std::lock_guard guard(_lock);
        if (!_started || !_active)
            return;
        // Taken before encoding, so a block that yields no frame still uses up a number.
        sequence = _sequence++;
    }
    std::vector<std::uint8_t> frame = _encoder->encode(samples, count);
    if (!frame.empty())
        _session->sendVoiceFrame(_name, sequence, frame.data(), frame.size());
}

// Mixes the peers' streams and works out who is speaking. One loud block is enough for Speaking,
// but Silent needs an unbroken run of quiet ones, so that short pauses do not flicker.
void LDVoiceChatSession::mixBlock(std::int32_t* mix, std::size_t count) {
    std::vector<std::pair<std::string, std::shared_ptr<LDSVoiceStream>>> streams;
    float volume;
    {
        std::lock_guard guard(_lock);
        if (!_started)
            return;
        volume = _volume;
        streams.assign(_streams.begin(), _streams.end());
    }
    for (const auto& [peerID, stream] : streams) {
        bool played = stream->pull(mix, count, volume);
        bool loud = played && stream->level() >= kSpeakingLevel;
        std::uint32_t state = 0;
        bool changed = false;
        {
            std::lock_guard guard(_lock);
            int& quiet = _quietBlocks[peerID];
            // After a loud block the count is 0; fourteen quiet blocks leave the peer speaking,
            // and the fifteenth makes it silent.
            quiet = loud ? 0 : quiet + 1;
            auto current = _states.find(peerID);
            bool speaking = current != _states.end() && current->second == LDVoiceChatStateSpeaking;
            if (loud && !speaking) {
                state = LDVoiceChatStateSpeaking;
                changed = true;
            } else if (speaking && quiet >= kSilentBlocks) {
                state = LDVoiceChatStateSilent;
                changed = true;
            }
        }
        // Called after the unlock, since report takes _lock itself.
        if (changed)
            report(peerID, state);
    }
}

// The state is recorded at once, so the next mixed block already compares with it, while the
// delegate hears of it later and in order. Repeats are not filtered here.
void LDVoiceChatSession::report(const std::string& peerID, std::uint32_t state) {
    {
        std::lock_guard guard(_lock);
        _states[peerID] = state;
    }
    _queue->async([weak = weakSelf<LDVoiceChatSession>(), peerID, state] {
        auto self = weak.lock();
        if (!self)
            return;
        Ref<LDVoiceChatSessionDelegate> delegate;
        {
            std::lock_guard guard(self->_lock);
            delegate = self->_delegate.lock();
        }
        if (delegate)
            delegate->ldVoiceChatSessionStateUpdateForPeer(self, state, peerID);
    });
}

} // namespace ludora
