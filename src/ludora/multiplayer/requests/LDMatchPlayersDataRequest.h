#pragma once

#include "ludora/core/daemon/LDDataRequest.h"

#include <cstdint>

namespace ludora {

class LDMatchRequest;

/// Body key: the device's client data of a peer-to-peer search.
inline constexpr const char* LDMatchClientDataKey = "client-data";

/// One match search. arenad answers once players are matched; the answer's
/// fields are kept here for the completion handler to read. A cancel also
/// tells the service to stop matching, whether the search had left or not.
class LDMatchPlayersDataRequest : public LDDataRequest {
public:
    /// The match parameters; the matchmaker gives a copy of the game's request.
    Ref<LDMatchRequest> matchRequest;
    bool serverHosted = false;
    /// Players already in the match, the local player counted; 0 sends none.
    std::int32_t connectedPeers = 0;
    /// This device's connection data (peer-to-peer only).
    std::optional<SysData> connectionData;
    // From the answer; each none when the answer lacks it.
    std::optional<std::string> rid;
    std::optional<SysArray> matches;
    std::optional<SysData> sessionToken;
    std::optional<SysData> rvxTicket;
    std::optional<SysArray> relayPushes;
    /// The match protocol version this side offers.
    std::uint8_t matchVersion = 0;

    std::string key() const override { return "ld-request-match"; }
    std::optional<SysDictionary> header() const override;
    std::optional<SysDictionary> request() const override;
    bool keepsSendOrder() const override { return true; }
    void handleResponseFromServer(const Ref<LDResponse>& response) override;
    void cancelWithError(Ref<SysError> error) override;

private:
    std::uint64_t playerGroup() const;
};

} // namespace ludora
