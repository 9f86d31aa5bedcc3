/*
 * Covers the matchmaker's work around the searches: cancelling the running one, asking how busy
 * matching is, and giving the peer library its servers and options. The activity queries and the
 * settings load follow one path: build a request, attach a block that turns the response into the
 * handler's arguments, and send it. Settings are loaded at construction and again by each
 * peer-to-peer search, which goes on only from the load's handler. Cancelling just marks the
 * search and cancels its request; the caller hears of it later, when that request answers.
 */
#include "ludora/multiplayer/LDMatchmaker.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/multiplayer/LDMatchmakerSearch.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/multiplayer/requests/LDMatchFlowRateRequest.h"
#include "ludora/peer/LDSConnectivitySettings.h"

namespace ludora {

namespace {

// Shared by both activity queries, which differ only in the request they build. A null result is
// reported as 0 together with the response's error, so a 0 means no activity only when the error
// is none.
void sendActivityRequest(const Ref<LDGameMatchFlowRateRequest>& request, LDMatchmaker::ActivityHandler handler) {
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& response) {
        if (handler)
            handler(response->result.isNull() ? 0 : response->result.int64Value(), response->error);
    });
    request->send();
}

} // namespace

LDMatchmaker::~LDMatchmaker() = default;

void LDMatchmaker::didConstruct() {
    // No handler, so a failure here stays silent; a peer-to-peer search loads the settings again
    // and reports its own failure.
    loadConnectivitySettingsWithCompletionHandler(nullptr);
}

Ref<LDMatchPlayersDataRequest> LDMatchmaker::matchPlayersDataRequest() const {
    return _search ? _search->dataRequest : nullptr;
}

void LDMatchmaker::cancel() {
    // A cancelled search stays in _search until its request has answered. Without the flag test, a
    // second call in that time would cancel and count it again.
    if (!_search || _search->cancelled)
        return;
    cancelSearch(_search);
    LDUsageCounters::increment("match.cancel");
}

void LDMatchmaker::localPlayerAcceptedGameInvite(const SysNotification&) {
    cancel();
}

void LDMatchmaker::queryPlayerGroupActivityWithCompletionHandler(std::uint32_t playerGroup, ActivityHandler handler) {
    auto request = make<LDMatchFlowRateRequest>();
    request->playerGroup = playerGroup;
    sendActivityRequest(request, std::move(handler));
    LDUsageCounters::increment("match.queryGroup");
}

void LDMatchmaker::queryActivityWithCompletionHandler(ActivityHandler handler) {
    sendActivityRequest(make<LDGameMatchFlowRateRequest>(), std::move(handler));
    LDUsageCounters::increment("match.query");
}

void LDMatchmaker::loadConnectivitySettingsWithCompletionHandler(ErrorHandler handler) {
    auto request = make<LDGetStoreBagValuesRequest>();
    request->keys = SysArray{LDNatProbeMain0Key, LDNatProbeMain1Key, LDNatProbeCohortKey,        LDRVXKey,
                             LDICETimeoutKey,    LDNATTimeoutKey,    LDConnectionBlobMaxBytesKey};
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& response) {
        // An error leaves the present settings alone. A successful answer without a dictionary is
        // applied as an empty one.
        if (!response->error) {
            const SysDictionary* values = response->result.dictionary();
            setConnectivitySettings(values ? *values : SysDictionary{});
        }
        // Must come after the settings are applied: the peer-to-peer search asks for its
        // connection data from this handler.
        if (handler)
            handler(response->error);
    });
    request->send();
}

void LDMatchmaker::setConnectivitySettings(const SysDictionary& storeBagValues) {
    // A key that is absent and a key with a null value both count as lacking.
    auto valueOf = [&](const char* key) -> const SysValue* {
        auto found = storeBagValues.find(key);
        return found == storeBagValues.end() || found->second.isNull() ? nullptr : &found->second;
    };
    // The addresses end at the first one that the bag lacks.
    SysDictionary addresses;
    const std::pair<const char*, const char*> addressKeys[] = {
        {LDNatProbeMain0Key, LDSNatProbeServerMain0Address},
        {LDNatProbeMain1Key, LDSNatProbeServerMain1Address},
        {LDNatProbeCohortKey, LDSNatProbeServerCohortAddress},
        {LDRVXKey, LDSRVXServerAddress},
    };
    for (const auto& [bagKey, settingKey] : addressKeys) {
        // With main0 and cohort present but main1 lacking, only main0 is passed on.
        const SysValue* value = valueOf(bagKey);
        if (!value)
            break;
        addresses[settingKey] = *value;
    }
    SysDictionary options;
    const std::pair<const char*, const char*> optionKeys[] = {
        {LDICETimeoutKey, LDSICETimeout},
        {LDNATTimeoutKey, LDSNATCheckTimeout},
        {LDConnectionBlobMaxBytesKey, LDSConnectionBlobMaxBytes},
    };
    // Options are independent of one another: a lacking one is skipped and the rest are still
    // read.
    for (const auto& [bagKey, settingKey] : optionKeys)
        if (const SysValue* value = valueOf(bagKey))
            options[settingKey] = *value;
    LDSConnectivitySettings::setServerAddresses(addresses);
    LDSConnectivitySettings::setClientOptions(options);
}

} // namespace ludora
