#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ludora {

/// The one sound device of the process, shared by every voice channel and call: each captured 20 ms block goes
/// to every member, and what is played is the sum of the members. The device runs only while members exist.
class LDSVoiceMixer {
public:
    class Member {
    public:
        virtual ~Member() = default;
        /// A captured block, on the device's thread.
        virtual void captureBlock(const std::int16_t* samples, std::size_t count) {}
        /// Adds this member's sound to `mix`, on the device's thread.
        virtual void mixBlock(std::int32_t* mix, std::size_t count) {}
    };

    static LDSVoiceMixer& shared();

    void add(std::weak_ptr<Member> member);
    void remove(const Member* member);

private:
    void captured(const std::int16_t* samples, std::size_t count);
    void play(std::int16_t* samples, std::size_t count);
    std::vector<std::shared_ptr<Member>> members();

    std::mutex _lock;
    std::vector<std::weak_ptr<Member>> _members;
    std::vector<std::int16_t> _pending;
    bool _running = false;
};

} // namespace ludora
