#include "ludora/host/audio/SysSDLAudioDevice.h"

#include <SDL.h>

namespace ludora {

struct SysSDLAudioDevice::Callbacks {
    static void captured(void* context, Uint8* stream, int length) {
        auto* device = static_cast<SysSDLAudioDevice*>(context);
        CaptureSink sink;
        {
            std::lock_guard guard(device->_lock);
            sink = device->_capture;
        }
        if (sink)
            sink(reinterpret_cast<const std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
    }
    static void play(void* context, Uint8* stream, int length) {
        auto* device = static_cast<SysSDLAudioDevice*>(context);
        SDL_memset(stream, 0, static_cast<std::size_t>(length));
        PlaybackSource source;
        {
            std::lock_guard guard(device->_lock);
            source = device->_playback;
        }
        if (source)
            source(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
        device->mixOverlays(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
    }
};

namespace {

SDL_AudioSpec wanted(SDL_AudioCallback callback, void* context) {
    SDL_AudioSpec format{};
    format.freq = SysAudioDevice::kSampleRate;
    format.format = AUDIO_S16SYS;
    format.channels = 1;
    format.samples = static_cast<Uint16>(SysAudioDevice::kFrameSamples);
    format.callback = callback;
    format.userdata = context;
    return format;
}

} // namespace

Ref<SysSDLAudioDevice> SysSDLAudioDevice::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    if (SDL_GetNumAudioDevices(0) <= 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return make<SysSDLAudioDevice>();
}

SysSDLAudioDevice::~SysSDLAudioDevice() {
    stopCapture();
    stopPlayback();
}

bool SysSDLAudioDevice::startCapture(CaptureSink sink) {
    {
        std::lock_guard guard(_lock);
        _capture = std::move(sink);
        if (_captureDevice)
            return true;
    }
    SDL_AudioSpec want = wanted(Callbacks::captured, this), have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!id)
        return false;
    std::lock_guard guard(_lock);
    _captureDevice = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SysSDLAudioDevice::stopCapture() {
    SDL_AudioDeviceID id;
    {
        std::lock_guard guard(_lock);
        id = _captureDevice;
        _captureDevice = 0;
        _capture = nullptr;
    }
    if (id)
        SDL_CloseAudioDevice(id);
}

bool SysSDLAudioDevice::startPlayback(PlaybackSource source) {
    {
        std::lock_guard guard(_lock);
        _playback = std::move(source);
    }
    return openPlayback();
}

void SysSDLAudioDevice::overlayStarted() {
    openPlayback();
}

bool SysSDLAudioDevice::openPlayback() {
    {
        std::lock_guard guard(_lock);
        if (_playbackDevice)
            return true;
    }
    SDL_AudioSpec want = wanted(Callbacks::play, this), have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!id)
        return false;
    std::unique_lock guard(_lock);
    if (_playbackDevice) {
        // Opened meanwhile on another thread.
        guard.unlock();
        SDL_CloseAudioDevice(id);
        return true;
    }
    _playbackDevice = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SysSDLAudioDevice::stopPlayback() {
    SDL_AudioDeviceID id;
    {
        std::lock_guard guard(_lock);
        id = _playbackDevice;
        _playbackDevice = 0;
        _playback = nullptr;
    }
    if (id)
        SDL_CloseAudioDevice(id);
}

} // namespace ludora
