#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

struct OpusDecoder;
struct OpusEncoder;

namespace ludora {

/// One remote speaker: Opus frames in, 20 ms blocks of samples out, through a small jitter buffer that
/// starts after two frames, conceals a lost frame, drops late ones and never holds more than 16.
class LDSVoiceStream {
public:
    static constexpr std::size_t kMaximumFrames = 16;

    LDSVoiceStream();
    ~LDSVoiceStream();
    LDSVoiceStream(const LDSVoiceStream&) = delete;
    LDSVoiceStream& operator=(const LDSVoiceStream&) = delete;

    void push(std::uint16_t sequence, const std::uint8_t* frame, std::size_t length);
    /// Adds the next block, times `volume`, to `mix`; false (adding nothing) while there is nothing to play.
    bool pull(std::int32_t* mix, std::size_t count, float volume);
    /// The loudness of the last block played, 0 to 1.
    float level() const;

private:
    mutable std::mutex _lock;
    OpusDecoder* _decoder = nullptr;
    std::map<std::int64_t, std::vector<std::int16_t>> _frames;
    std::int64_t _next = 0;
    bool _haveNext = false;
    bool _playing = false;
    float _level = 0;
};

/// Turns 20 ms blocks of samples into Opus frames.
class LDSVoiceEncoder {
public:
    LDSVoiceEncoder();
    ~LDSVoiceEncoder();
    LDSVoiceEncoder(const LDSVoiceEncoder&) = delete;
    LDSVoiceEncoder& operator=(const LDSVoiceEncoder&) = delete;
    /// The frame of one block; empty when it cannot be encoded.
    std::vector<std::uint8_t> encode(const std::int16_t* samples, std::size_t count);

private:
    OpusEncoder* _encoder = nullptr;
};

/// The loudness of samples, 0 to 1 (root mean square).
float LDSVoiceLevel(const std::int16_t* samples, std::size_t count);

} // namespace ludora
