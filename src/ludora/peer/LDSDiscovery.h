#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/peer/LDSAddress.h"
#include "ludora/peer/LDSKeys.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ludora {

class LDSLinkHost;

/// One nearby session as its announcement describes it.
struct LDSSighting {
    std::string sessionID;
    std::string displayName;
    LDSPublicKey key{};
    /// The sender's address with the port of its links.
    LDSAddress address;
    bool busy = false;
    /// The session stopped advertising.
    bool leaving = false;
};

/// Finds nearby sessions by multicast on the local network (or on loopback only), with no daemon or account.
/// Announcements are plain: they name a session and its key, and the links that follow prove the key.
///
///     "LDN1" | flags (1: busy, 2: leaving, 4: answer me) | link port (2) | key (32) | session id | display name
///
/// (texts with 16-bit lengths). Runs on the link host's thread.
class LDSDiscovery {
public:
    static constexpr const char* kGroup = "239.255.76.68";
    static constexpr std::uint16_t kPort = 47912;
    static constexpr auto kInterval = std::chrono::seconds(1);
    /// A session not heard from for this long is gone.
    static constexpr auto kExpiry = std::chrono::milliseconds(3500);

    struct Announcement {
        std::string sessionID;
        std::string displayName;
        bool busy = false;
    };

    LDSDiscovery(Ref<LDSLinkHost> host, std::function<void(const LDSSighting&)> sighting, std::function<void()> tick);
    ~LDSDiscovery();

    bool isOpen() const;
    /// What to announce; none stops announcing (after one leaving announcement).
    void setAnnouncement(std::optional<Announcement> announcement);
    void setListening(bool listening);

    /// Reads one announcement; none for anything else.
    static std::optional<LDSSighting> parse(const std::uint8_t* data, std::size_t length, const LDSAddress& from);

    struct State;

private:
    std::shared_ptr<State> _state;
    std::shared_ptr<std::function<void()>> _beat;
};

} // namespace ludora
