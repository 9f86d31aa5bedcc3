/*
 * Connects the sound device to a list of weakly held members. The first member added starts the
 * device and the removal of the last one stops it; in between, the device's callbacks cut captured
 * samples into whole blocks for the members and sum what they play. One lock guards the list, the
 * leftover samples and the running flag, and it is released before members or the device are
 * called.
 */
#include "ludora/peer/LDSVoiceMixer.h"

#include "ludora/host/audio/SysAudioDevice.h"

#include <algorithm>

namespace ludora {

LDSVoiceMixer& LDSVoiceMixer::shared() {
    // Never deleted, so the `this` that the device callbacks capture stays valid while the process
    // exits.
    static auto* mixer = new LDSVoiceMixer;
    return *mixer;
}

void LDSVoiceMixer::add(std::weak_ptr<Member> member) {
    bool start;
    {
        std::lock_guard guard(_lock);
        _members.push_back(std::move(member));
        start = !_running;
        _running = true;
    }
    if (!start)
        return;
    Ref<SysAudioDevice> device = SysAudioDevice::shared();
    device->startCapture([this](const std::int16_t* samples, std::size_t count) { captured(samples, count); });
    device->startPlayback([this](std::int16_t* samples, std::size_t count) { play(samples, count); });
}

void LDSVoiceMixer::remove(const Member* member) {
    bool stop;
    {
        std::lock_guard guard(_lock);
        // Expired entries go too: a member that calls this from its own destructor can no longer
        // be locked, so comparing pointers would miss it.
        std::erase_if(_members, [member](const std::weak_ptr<Member>& m) {
            auto locked = m.lock();
            return !locked || locked.get() == member;
        });
        stop = _running && _members.empty();
        if (stop)
            _running = false;
    }
    if (!stop)
        return;
    Ref<SysAudioDevice> device = SysAudioDevice::shared();
    device->stopCapture();
    device->stopPlayback();
}

std::vector<std::shared_ptr<LDSVoiceMixer::Member>> LDSVoiceMixer::members() {
    std::lock_guard guard(_lock);
    std::vector<std::shared_ptr<Member>> live;
    for (const auto& weak : _members)
        if (auto member = weak.lock())
            live.push_back(member);
    return live;
}

void LDSVoiceMixer::captured(const std::int16_t* samples, std::size_t count) {
    std::vector<std::vector<std::int16_t>> blocks;
    {
        std::lock_guard guard(_lock);
        _pending.insert(_pending.end(), samples, samples + count);
        // Two and a half blocks pending give two blocks; the half stays for the next capture.
        while (_pending.size() >= SysAudioDevice::kFrameSamples) {
            blocks.emplace_back(_pending.begin(), _pending.begin() + SysAudioDevice::kFrameSamples);
            _pending.erase(_pending.begin(), _pending.begin() + SysAudioDevice::kFrameSamples);
        }
    }
    // This takes the lock itself, and the mutex is not recursive, so the scope above must have
    // ended.
    auto live = members();
    for (const auto& block : blocks)
        for (const auto& member : live)
            member->captureBlock(block.data(), block.size());
}

void LDSVoiceMixer::play(std::int16_t* samples, std::size_t count) {
    std::vector<std::int32_t> mix(count, 0);
    for (const auto& member : members())
        member->mixBlock(mix.data(), count);
    // Clamped once, after the 32-bit sum: 30000 + 30000 - 30000 stays 30000, while clamping at
    // every step would give 2767.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(mix[i], -32768, 32767));
}

} // namespace ludora
