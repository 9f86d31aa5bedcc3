#pragma once

// The push connection: one WebSocket to the service while the device holds an
// account, reconnecting by itself (after 1, 2, 4 … at most 30 seconds), whose
// notices arenad posts to the device's processes.

#include "ludora/host/base/SysValue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

namespace ludora::arenad {

class ArenadConnection;
class ArenadDevice;

class ArenadPush {
public:
    explicit ArenadPush(ArenadDevice& device);
    ~ArenadPush();
    ArenadPush(const ArenadPush&) = delete;
    ArenadPush& operator=(const ArenadPush&) = delete;

    /// The account changed: the connection starts again with the new token (or ends without one).
    void restart();

    /// Posts one pushed notice to the processes it is for. Notices for a game (those with "x-ld-bundle-id") go only
    /// to that game's processes: invitees' answers carry what connects to them.
    static void deliver(ArenadDevice& device, const SysDictionary& notice);
    /// One message of the push connection as it arrived: a notice in the binary form; anything else is dropped.
    static void receive(ArenadDevice& device, std::string_view bytes);

private:
    void run();
    /// One connection until it ends; answers whether it was established.
    bool listen(const std::string& token);
    /// Waits `delay`, or less when the account changes or the push stops. Answers whether the account changed.
    bool pause(std::chrono::milliseconds delay, std::uint64_t generation);

    ArenadDevice& _device;
    std::mutex _lock;
    std::condition_variable _changed;
    bool _stopping = false;
    std::uint64_t _generation = 0;
    ArenadConnection* _current = nullptr;
    std::thread _thread;
};

} // namespace ludora::arenad
