/*
 * Turns numbered Opus frames into samples to mix, and captured samples into Opus frames. Incoming
 * frames are decoded on arrival and kept in a map ordered by unwrapped sequence number; each pull
 * takes the one at the expected position and moves that position on by one. Arrival and playback
 * may run on different threads, so the lock covers the decoder as well as the map.
 */
#include "ludora/peer/LDSVoiceStream.h"

#include "ludora/host/audio/SysAudioDevice.h"

#include <opus.h>

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

constexpr std::size_t kStartFrames = 2;

} // namespace

float LDSVoiceLevel(const std::int16_t* samples, std::size_t count) {
    if (!count)
        return 0;
    double sum = 0;
    // Summed as double, since squares of 16-bit samples soon outgrow an int. A constant 16384
    // gives 0.5.
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / count) / 32768.0);
}

LDSVoiceStream::LDSVoiceStream() {
    int error = 0;
    _decoder = opus_decoder_create(SysAudioDevice::kSampleRate, 1, &error);
}

LDSVoiceStream::~LDSVoiceStream() {
    if (_decoder)
        opus_decoder_destroy(_decoder);
}

void LDSVoiceStream::push(std::uint16_t sequence, const std::uint8_t* frame, std::size_t length) {
    std::lock_guard guard(_lock);
    if (!_decoder || length == 0 || length > 1275)
        return;
    if (!_haveNext) {
        _next = sequence;
        _haveNext = true;
    }
    // The sequence number wraps; place it near the next expected one.
    std::int64_t position =
        _next + static_cast<std::int16_t>(static_cast<std::uint16_t>(sequence - static_cast<std::uint16_t>(_next)));
    // With 65535 expected, sequence 2 lands at 65538 and is kept, while 65533 lands two behind and
    // is dropped as late. A duplicate of a waiting frame is dropped as well.
    if (position < _next || _frames.count(position))
        return;
    std::vector<std::int16_t> samples(SysAudioDevice::kFrameSamples);
    int decoded = opus_decode(_decoder, frame, static_cast<opus_int32>(length), samples.data(),
                              static_cast<int>(samples.size()), 0);
    if (decoded <= 0)
        return;
    samples.resize(static_cast<std::size_t>(decoded));
    _frames[position] = std::move(samples);
    // If 10 to 25 are held and 26 arrives, 10 goes and playback continues at 11, so that a slow
    // reader skips ahead instead of falling further behind.
    while (_frames.size() > kMaximumFrames) {
        _frames.erase(_frames.begin());
        _next = _frames.begin()->first;
    }
}

bool LDSVoiceStream::pull(std::int32_t* mix, std::size_t count, float volume) {
    std::vector<std::int16_t> block;
    {
        std::lock_guard guard(_lock);
        if (!_playing && _frames.size() >= kStartFrames) {
            _playing = true;
            _next = _frames.begin()->first;
        }
        // Running dry ends playback, and two frames must gather again before it resumes. The
        // expected position stays, so frames older than it are still refused.
        if (!_playing || _frames.empty()) {
            _playing = false;
            _level = 0;
            return false;
        }
        auto found = _frames.find(_next);
        if (found != _frames.end()) {
            block = std::move(found->second);
            _frames.erase(found);
        } else {
            // A lost frame with later ones waiting: let the decoder fill the gap.
            block.resize(SysAudioDevice::kFrameSamples);
            int made = opus_decode(_decoder, nullptr, 0, block.data(), static_cast<int>(block.size()), 0);
            block.resize(made > 0 ? static_cast<std::size_t>(made) : 0);
        }
        ++_next;
        // Measured before the volume is applied, so a muted speaker still shows a level.
        _level = LDSVoiceLevel(block.data(), block.size());
    }
    std::size_t n = std::min(count, block.size());
    for (std::size_t i = 0; i < n; ++i)
        mix[i] += static_cast<std::int32_t>(block[i] * volume);
    return true;
}

float LDSVoiceStream::level() const {
    std::lock_guard guard(_lock);
    return _level;
}

LDSVoiceEncoder::LDSVoiceEncoder() {
    int error = 0;
    _encoder = opus_encoder_create(SysAudioDevice::kSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    // In bits per second: a 20 ms block comes to about 60 bytes.
    if (_encoder)
        opus_encoder_ctl(_encoder, OPUS_SET_BITRATE(24000));
}

LDSVoiceEncoder::~LDSVoiceEncoder() {
    if (_encoder)
        opus_encoder_destroy(_encoder);
}

std::vector<std::uint8_t> LDSVoiceEncoder::encode(const std::int16_t* samples, std::size_t count) {
    std::vector<std::uint8_t> frame(1275);
    if (!_encoder)
        return {};
    opus_int32 length =
        opus_encode(_encoder, samples, static_cast<int>(count), frame.data(), static_cast<opus_int32>(frame.size()));
    // Opus reports errors as negative lengths; they must not reach the resize below.
    if (length <= 0)
        return {};
    frame.resize(static_cast<std::size_t>(length));
    return frame;
}

} // namespace ludora
