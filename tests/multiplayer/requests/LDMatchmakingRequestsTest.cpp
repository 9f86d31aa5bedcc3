// The keys, extra header entries and bodies of the invitation, matchmaking,
// flow-rate and notification requests, as arenad receives them.

#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/requests/LDAcceptGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDCancelGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDCancelMatchPlayerDataRequest.h"
#include "ludora/multiplayer/requests/LDClearInvitationSendRequest.h"
#include "ludora/multiplayer/requests/LDGameMatchFlowRateRequest.h"
#include "ludora/multiplayer/requests/LDGetAcceptedGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDGetInviteSessionTokenDataRequest.h"
#include "ludora/multiplayer/requests/LDGetPlayersToInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDInvitationSendRequest.h"
#include "ludora/multiplayer/requests/LDIsPushEnabledRequest.h"
#include "ludora/multiplayer/requests/LDMatchFlowRateRequest.h"
#include "ludora/multiplayer/requests/LDMatchPlayersDataRequest.h"
#include "ludora/multiplayer/requests/LDRemovePlayersFromGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDSendGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDSetPlayersToInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDShowNotificationSettingsRequest.h"
#include "ludora/multiplayer/requests/LDTargetCancelInviteRequest.h"
#include "ludora/peer/LDSConnectionData.h"
#include "ludora/players/LDPlayer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace ludora {
namespace {

template <class Request> Ref<Request> with(std::function<void(Request&)> set = nullptr) {
    auto request = make<Request>();
    if (set)
        set(*request);
    return request;
}

Ref<LDPlayer> playerWithID(const char* identifier) {
    auto player = make<LDPlayer>();
    player->internal()->playerID = identifier;
    return player;
}

/// Connection data whose external address is 203.0.113.7, as the peer library encodes it.
SysData connectionData() {
    LDSConnectionData data;
    data.external.host = htonl(0xCB007107);
    data.external.port = 4000;
    data.addresses.push_back(LDSAddress::loopback(4001));
    return *data.encode(1024);
}

const SysData kExternal(std::vector<std::uint8_t>{203, 0, 113, 7});
const SysData kNoAddress(std::vector<std::uint8_t>{0, 0, 0, 0});
const SysData kToken = SysData::fromString("tok");

/// The header entries beyond those that every request carries.
SysDictionary extraHeaderEntries(const LDDataRequest& request) {
    SysDictionary header = request.header().value_or(SysDictionary{});
    SysDictionary base = make<LDIsPushEnabledRequest>()->header().value_or(SysDictionary{});
    for (const auto& [key, value] : base)
        header.erase(key);
    return header;
}

Ref<LDMatchRequest> matchRequest(std::uint32_t group, std::optional<std::uint32_t> attributes) {
    auto request = make<LDMatchRequest>();
    request->setMinPlayers(2);
    request->setMaxPlayers(4);
    request->setPlayerGroup(group);
    if (attributes)
        request->setPlayerAttributes(*attributes);
    return request;
}

Ref<LDInvite> invite() {
    return LDInvite::inviteWithDictionary(SysDictionary{{"invite-id", "i1"},
                                                        {"peer-id", "G:inviter"},
                                                        {"session-token", kToken},
                                                        {"peer-push-token", SysData::fromString("push")},
                                                        {"peer-nat-type", 2},
                                                        {"peer-nat-ip", kExternal},
                                                        {"peer-blob", SysData::fromString("blob")},
                                                        {"message", "hi"}});
}

TEST(LDMatchmakingRequests, KeysHeadersAndBodies) {
    const SysData blob = connectionData();
    const struct {
        Ref<LDDataRequest> request;
        const char* key;
        SysDictionary header;
        std::optional<SysDictionary> body;
    } cases[] = {
        {with<LDSendGameInviteDataRequest>([&](auto& r) {
             r.players = {playerWithID("G:1"), playerWithID("G:2")};
             r.message = "play?";
             r.connectionData = blob;
             r.sessionToken = kToken;
         }),
         "ld-invitation-initiate",
         {{"session-token", kToken}, {"message", "play?"}},
         SysDictionary{{"peers", SysArray{SysDictionary{{"raw-id", "G:1"}}, SysDictionary{{"raw-id", "G:2"}}}},
                       {"blob-type", 1},
                       {"self-blob", blob},
                       {"self-nat-ip", kExternal},
                       {"session-token", kToken}}},
        {with<LDSendGameInviteDataRequest>([&](auto& r) {
             r.players = {playerWithID("G:1")};
             r.hosted = true;
         }),
         "ld-invitation-initiate",
         {{"hosted", true}},
         SysDictionary{{"peers", SysArray{SysDictionary{{"raw-id", "G:1"}}}},
                       {"blob-type", 0},
                       {"self-blob", SysData()},
                       {"self-nat-ip", kNoAddress}}},
        {with<LDRemovePlayersFromGameInviteDataRequest>([&](auto& r) { r.players = {playerWithID("G:1")}; }),
         "ld-invitation-cancel",
         {},
         SysDictionary{{"peers", SysArray{"G:1"}}, {"reason", 0}}},
        {with<LDRemovePlayersFromGameInviteDataRequest>(), "ld-invitation-cancel", {}, std::nullopt},
        {with<LDCancelGameInviteDataRequest>(), "ld-invitation-cancel", {{"cancel", true}}, std::nullopt},
        {with<LDAcceptGameInviteDataRequest>([&](auto& r) {
             r.invite = invite();
             r.connectionData = blob;
             r.inviteVersion = 1;
         }),
         "ld-invitation-accept",
         {{"invite-version", 1u}},
         SysDictionary{{"session-token", kToken},
                       {"self-blob", blob},
                       {"self-nat-ip", kExternal},
                       {"peer-id", "G:inviter"},
                       {"peer-push-token", SysData::fromString("push")},
                       {"peer-nat-type", 2},
                       {"peer-nat-ip", kExternal},
                       {"peer-blob", SysData::fromString("blob")}}},
        {with<LDAcceptGameInviteDataRequest>([&](auto& r) { r.invite = invite(); }),
         "ld-invitation-accept",
         {},
         SysDictionary{{"session-token", kToken},
                       {"self-blob", SysData()},
                       {"self-nat-ip", kNoAddress},
                       {"blob-type", 0},
                       {"peer-id", "G:inviter"},
                       {"peer-push-token", SysData::fromString("push")},
                       {"peer-nat-type", 2},
                       {"peer-nat-ip", kExternal},
                       {"peer-blob", SysData::fromString("blob")}}},
        {with<LDGetAcceptedGameInviteDataRequest>(), "ld-get-accepted-invite", {}, std::nullopt},
        {with<LDSetPlayersToInviteDataRequest>([](auto& r) {
             r.bundleIdentifier = "com.example.game";
             r.players = SysArray{"G:1"};
         }),
         "ld-set-players-to-invite",
         {},
         SysDictionary{{"playersToInvite", SysArray{"G:1"}}, {"bundle-id", "com.example.game"}}},
        {with<LDSetPlayersToInviteDataRequest>([](auto& r) { r.players = SysArray{"G:1"}; }),
         "ld-set-players-to-invite",
         {},
         std::nullopt},
        {with<LDGetPlayersToInviteDataRequest>(), "ld-get-players-to-invite", {}, std::nullopt},
        {with<LDGetInviteSessionTokenDataRequest>(), "ld-get-invite-session-token", {}, std::nullopt},
        {with<LDMatchPlayersDataRequest>([&](auto& r) {
             r.matchRequest = matchRequest(7, 0x2a);
             r.connectionData = blob;
             r.matchVersion = 1;
             r.connectedPeers = 3;
             r.rid = "r1";
         }),
         "ld-request-match",
         {{"bucket-id", 7u}, {"rid", "r1"}},
         SysDictionary{{"bucket-id", 7u},
                       {"min-peers", 2u},
                       {"max-peers", 4u},
                       {"flags", "0x0000002a"},
                       {"client-data", SysDictionary{{"client-data-version", 1},
                                                     {"match-version", 1u},
                                                     {"conn-blob", blob},
                                                     {"nat-ip", kExternal}}},
                       {"num-players", 3}}},
        {with<LDMatchPlayersDataRequest>([&](auto& r) { r.matchRequest = matchRequest(1, 0); }),
         "ld-request-match",
         {{"bucket-id", 1u}},
         SysDictionary{{"bucket-id", 1u},
                       {"min-peers", 2u},
                       {"max-peers", 4u},
                       {"flags", "00000000"},
                       {"client-data", SysDictionary{{"client-data-version", 1}, {"match-version", 0u}}}}},
        {with<LDMatchPlayersDataRequest>([&](auto& r) {
             r.matchRequest = matchRequest(1, std::nullopt);
             r.serverHosted = true;
             r.connectedPeers = 3;
             r.connectionData = blob;
         }),
         "ld-request-match",
         {{"bucket-id", 1u}},
         SysDictionary{{"bucket-id", 1u}, {"min-peers", 2u}, {"max-peers", 4u}, {"server-based", 1}}},
        {with<LDCancelMatchPlayerDataRequest>(), "ld-cancel-match", {}, SysDictionary{}},
        {with<LDGameMatchFlowRateRequest>(), "ld-get-flow-rate", {}, SysDictionary{}},
        {with<LDMatchFlowRateRequest>([](auto& r) { r.playerGroup = 9; }),
         "ld-get-flow-rate",
         {},
         SysDictionary{{"bucket-id", 9u}}},
        {with<LDIsPushEnabledRequest>(), "LDIsPushEnabledRequest", {}, SysDictionary{}},
        {with<LDShowNotificationSettingsRequest>(), "LDShowNotificationSettingsRequest", {}, SysDictionary{}},
        {with<LDInvitationSendRequest>([&](auto& r) {
             r.sessionToken = kToken;
             r.peers = SysArray{SysDictionary{{"id", "G:1"}}};
             r.reason = 3;
             r.message = "again";
         }),
         "ld-invitation-send",
         {{"message", "again"}},
         SysDictionary{{"session-token", kToken}, {"peers", SysArray{SysDictionary{{"id", "G:1"}}}}, {"reason", 3u}}},
        {with<LDClearInvitationSendRequest>([&](auto& r) {
             r.sessionToken = kToken;
             r.playerID = "G:1";
             r.pushTokens = {SysData::fromString("a"), SysData::fromString("b"), SysData::fromString("a")};
         }),
         "ld-invitation-send",
         {},
         SysDictionary{{"session-token", kToken},
                       {"reason", 1u},
                       {"peers", SysArray{SysDictionary{{"id", "G:1"}, {"push-token", SysData::fromString("a")}},
                                          SysDictionary{{"id", "G:1"}, {"push-token", SysData::fromString("b")}}}}}},
        {with<LDClearInvitationSendRequest>([&](auto& r) {
             r.sessionToken = kToken;
             r.playerID = "G:1";
         }),
         "ld-invitation-send",
         {},
         SysDictionary{{"session-token", kToken}, {"reason", 1u}, {"peers", SysArray{}}}},
        {with<LDTargetCancelInviteRequest>([&](auto& r) {
             r.sessionToken = kToken;
             r.playerID = "G:1";
             r.pushToken = SysData::fromString("a");
         }),
         "ld-target-cancel-invitation",
         {},
         SysDictionary{{"session-token", kToken},
                       {"reason", 4u},
                       {"peers", SysArray{SysDictionary{{"id", "G:1"}, {"push-token", SysData::fromString("a")}}}}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.request->key(), c.key);
        EXPECT_EQ(extraHeaderEntries(*c.request), c.header) << c.key;
        EXPECT_EQ(c.request->request(), c.body) << c.key;
    }
}

TEST(LDMatchmakingRequests, FlagsAndOrdering) {
    EXPECT_FALSE(make<LDIsPushEnabledRequest>()->authenticationRequired());
    EXPECT_FALSE(make<LDShowNotificationSettingsRequest>()->authenticationRequired());
    EXPECT_TRUE(make<LDSendGameInviteDataRequest>()->authenticationRequired());
    EXPECT_TRUE(make<LDMatchPlayersDataRequest>()->keepsSendOrder());
    EXPECT_TRUE(make<LDCancelMatchPlayerDataRequest>()->keepsSendOrder());
    EXPECT_FALSE(make<LDSendGameInviteDataRequest>()->keepsSendOrder());
}

} // namespace
} // namespace ludora
